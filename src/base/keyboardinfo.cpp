/*
 * Implements the shared part of a keyboard model description. Two descriptions are built lazily
 * into a process-wide list. Name and revision lookups scan that list. The current-keyboard holder
 * falls back to the list's first entry when no model is set. Category queries all go through
 * getDci(), a linear search of the record table, and return its null record for an absent
 * category. The LCD progress steps come from the model's all-data block sizes, and each step names
 * one image resource. Tone-area questions are passed to ToneAreaConverter together with the
 * model's mx number.
 */
#include "base/keyboardinfo.h"

#include "base/datacategory.h"
#include "base/phrasedatacategory.h"
#include "base/mx852info.h"
#include "base/mx852info2.h"
#include "base/toneareaconverter.h"

#include <QCoreApplication>
#include <QFile>
#include <QMutex>
#include <QMutexLocker>

#include <atomic>

namespace kyv::vyro::data {

CurrentKeyboardInfo KeyboardInfo::sm_nowKeyboard;

// Nothing set yet means the first description in keyboardInfoList(), so callers never see null
// from here.
const KeyboardInfo *CurrentKeyboardInfo::get() const
{
    const KeyboardInfo *info = m_info.load(std::memory_order_acquire);
    return info ? info : KeyboardInfo::keyboardInfoList().constFirst();
}

KeyboardInfo::KeyboardInfo(QObject *parent)
    : QObject(parent)
{
    // The descriptions are process-wide and may first be asked for on a worker thread;
    // they belong with the application's thread like the rest of the shared objects.
    QCoreApplication *app = QCoreApplication::instance();
    // Only a parentless object is moved. A parented object stays with its parent's thread, and
    // nothing moves when there is no application yet.
    if (!parent && app && thread() != app->thread())
        moveToThread(app->thread());
}

qint32 KeyboardInfo::phraseEntireDataSizeForPackage() const
{
    // Each phrase area takes 4 bytes from the package total. With 10 phrase areas the result is 40
    // below the base, and a model without the phrase category keeps the full base.
    return 0x1FFF8 - 4 * getAreaCount(phraseDataCategory());
}

QString KeyboardInfo::emptyDataDirName() const
{
    return mxNumber();
}

QList<const KeyboardInfo *> KeyboardInfo::keyboardInfoList()
{
    static QList<const KeyboardInfo *> list;
    static QMutex mutex;
    static std::atomic<bool> initialized{false};
    // Double-checked initialization. The acquire load skips the mutex once the list is built. The
    // relaxed reload inside the lock stops a second thread from appending the descriptions twice.
    // The release store publishes the filled list.
    if (!initialized.load(std::memory_order_acquire)) {
        QMutexLocker locker(&mutex);
        if (!initialized.load(std::memory_order_relaxed)) {
            list.append(mx852Info());
            list.append(mx852Info2());
            initialized.store(true, std::memory_order_release);
        }
    }
    return list;
}

const KeyboardInfo *KeyboardInfo::fromNameAndRevision(const QString &name, quint32 revision)
{
    const QString wanted = name.trimmed();
    for (const KeyboardInfo *info : keyboardInfoList()) {
        // Both sides are trimmed, so "ZQ-M4   " matches "ZQ-M4". The first description whose range
        // holds the revision wins.
        if (info->unifiedModelName().trimmed() != wanted)
            continue;
        const QPair<quint32, quint32> range = info->revisionRange();
        if (range.first <= revision && revision <= range.second)
            return info;
    }
    return nullptr;
}

const KeyboardInfo *KeyboardInfo::fromName(const QString &name)
{
    // Revision 1 stands for a name-only lookup, so this finds the first description with that name
    // whose range includes 1.
    return fromNameAndRevision(name, 1);
}

void KeyboardInfo::appendCategory(const DataCategory *category, qint32 areaMinNum, qint32 areaCount, quint32 dataVersion)
{
    // The flag is always 1 for a record added here.
    m_categoryInfoList.append({category, areaMinNum, areaCount, 1, dataVersion});
}

KeyboardDataCategoryInfo KeyboardInfo::getDci(const DataCategory *category) const
{
    if (!category)
        return {};
    for (const KeyboardDataCategoryInfo &info : m_categoryInfoList)
        if (info.category == category)
            return info;
    return {};
}

qint32 KeyboardInfo::getAreaMinNum(const DataCategory *category) const
{
    return getDci(category).areaMinNum;
}

qint32 KeyboardInfo::getAreaCount(const DataCategory *category) const
{
    return getDci(category).areaCount;
}

qint32 KeyboardInfo::getAreaMaxNum(const DataCategory *category) const
{
    const KeyboardDataCategoryInfo info = getDci(category);
    if (info.isNull())
        return -1;
    // Example: a minimum of 1 and a count of 20 give 20. A record with a count of 0 gives one less
    // than its minimum.
    return info.areaMinNum + info.areaCount - 1;
}

quint32 KeyboardInfo::getDataVersion(const DataCategory *category) const
{
    return getDci(category).dataVersion;
}

quint32 KeyboardInfo::getDataVersion(PS::Category category) const
{
    // Index 0 picks the data category that serves the parameter-set category. If that lookup
    // yields null, getDci() returns the null record and the version is 0.
    return getDataVersion(DataCategory::fromPsId(category, 0));
}

void KeyboardInfo::setDataVersion(const DataCategory *category, quint32 version)
{
    for (KeyboardDataCategoryInfo &info : m_categoryInfoList) {
        // Only the first record of the category changes. A null or absent category changes
        // nothing.
        if (info.category && info.category == category) {
            info.dataVersion = version;
            return;
        }
    }
}

QList<QPair<QString, int>> KeyboardInfo::getCategoryNameAndAreaNumList() const
{
    QList<QPair<QString, int>> result;
    for (const KeyboardDataCategoryInfo &info : m_categoryInfoList)
        result.append({info.category ? info.category->id() : QString(), info.areaCount});
    return result;
}

namespace {

// Only the phrase category has size limits.
bool keyboardInfoIsPhraseCategory(const DataCategory *category)
{
    return qobject_cast<const PhraseDataCategory *>(category) != nullptr;
}

}  // namespace

qint32 KeyboardInfo::areaSizeLimit(const DataCategory *category) const
{
    // A limit applies only when the category asks for checking and is the phrase category.
    // Everything else is unlimited (-1).
    if (category && category->areaSizeLimitCheckingRequired() && keyboardInfoIsPhraseCategory(category))
        return phraseAreaSizeLimit();
    return -1;
}

qint32 KeyboardInfo::entireDataSizeForPackage(const DataCategory *category) const
{
    if (category && category->entireDataSizeCheckingRequired() && keyboardInfoIsPhraseCategory(category))
        return phraseEntireDataSizeForPackage();
    return -1;
}

QStringList KeyboardInfo::getPresetDataList(const DataCategory *category) const
{
    const QString listName = category ? category->presetDataListResourceName() : QString();
    if (listName.isEmpty())
        return {};
    QFile file(QStringLiteral(":/") + mxNumber() + QLatin1Char('/') + listName);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    QStringList names;
    // One name per line, trimmed and read as Latin-1. A blank line adds an empty name.
    while (!file.atEnd())
        names.append(QString::fromLatin1(file.readLine().trimmed()));
    return names;
}

QList<quint32> KeyboardInfo::allDataLcdProgresses() const
{
    constexpr quint32 progressMax = 70;
    const QList<quint32> sizes = allDataBlockSizes();
    quint64 total = 0;
    for (quint32 size : sizes)
        total += size;

    QList<quint32> steps;
    quint64 before = 0;
    for (quint32 size : sizes) {
        // A layout of empty blocks has no share to show; it stays at the first image.
        const double share = total ? double(before) / double(total) : 0.0;
        steps.append(quint32(share * progressMax + 0.5));
        before += size;
    }
    steps.append(progressMax);
    return steps;
}

QStringList KeyboardInfo::lcdResourcePathList(bool save) const
{
    const QString kind = save ? QStringLiteral("save") : QStringLiteral("load");
    QStringList paths;
    for (quint32 step : allDataLcdProgresses())
        paths.append(QStringLiteral(":/lcd/all_%1_%2.lcd").arg(kind).arg(step));
    return paths;
}

QList<QByteArray> KeyboardInfo::lcdResouceList(bool save) const
{
    QList<QByteArray> images;
    for (const QString &path : lcdResourcePathList(save)) {
        QFile file(path);
        // An empty array keeps the list aligned with the paths when an image cannot be read.
        images.append(file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray());
    }
    return images;
}

int KeyboardInfo::toneAreaToTimbreArea(int tone) const
{
    return ToneAreaConverter::toneAreaToTimbreArea(mxNumber(), tone);
}

PS::Category KeyboardInfo::toneAreaToTimbreCategory(int tone) const
{
    return ToneAreaConverter::toneAreaToTimbreCategory(mxNumber(), tone);
}

int KeyboardInfo::timbreAreaToToneArea(PS::Category category, int area) const
{
    return ToneAreaConverter::timbreAreaToToneArea(mxNumber(), category, area);
}

int KeyboardInfo::correspondingArea(PS::Category dataCategory, int area, PS::Category target) const
{
    // Only a tone target maps the area. That mapping can give -1 when the table does not list the
    // area.
    if (target == PS::Tone)
        return timbreAreaToToneArea(dataCategory, area);
    return area;
}

void KeyboardInfo::convertToUiCategory(PS::Category category, int area, PS::Category *uiCategory, int *uiArea) const
{
    PS::Category resultCategory = category;
    int resultArea = area;
    // Only tone areas are rewritten, to the timbre category and area that the table gives. An
    // output pointer that is null is skipped.
    if (category == PS::Tone) {
        resultCategory = toneAreaToTimbreCategory(area);
        resultArea = toneAreaToTimbreArea(area);
    }
    if (uiCategory)
        *uiCategory = resultCategory;
    if (uiArea)
        *uiArea = resultArea;
}

}  // namespace kyv::vyro::data

#include "moc_keyboardinfo.cpp"
