#include "toneeditor/shell/psfilestore.h"

#include "base/wholefilewriter.h"
#include "psdata/psdatacontainer.h"
#include "psdata/psdatalist.h"
#include "psdata/pstextfile.h"
#include "psdata/setvaluefit.h"
#include "ui/messagedialog.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <algorithm>

namespace kyv::ted::gui {

namespace PS = kyv::vyro::sysex::PS;
using kyv::ted::data::PsDataContainer;
using kyv::ted::data::PsDataList;
using kyv::ted::data::PsTextFile;
using kyv::ted::data::Settings;

namespace {

QByteArray psFileStoreBytes(const QString &path)
{
    QFile file(path);
    return PsTextFile::openForReading(file, QIODevice::ReadOnly, PsTextFile::MaxSetFileBytes) ? file.readAll()
                                                                                              : QByteArray();
}

// Why a set file that is there was not read: not a regular file, too large, or refused
// by the system (its permissions). A file that is no regular file is never opened here.
QString psFileStoreReadProblem(const QString &path)
{
    const QString refusal = PsTextFile::readRefusal(path, PsTextFile::MaxSetFileBytes);
    if (!refusal.isEmpty())
        return refusal;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return QStringLiteral("not readable: ") + file.errorString();
    return QStringLiteral("not readable");
}

// The row count a setting gives: none when the setting is absent or empty (no rows), else
// a whole decimal number from 0 up. False for anything else ("-1", "abc", "1e9").
bool psFileStoreRowCount(const QVariant &value, qulonglong &count)
{
    count = 0;
    const QString text = value.isValid() ? value.toString().trimmed() : QString();
    if (text.isEmpty())
        return true;
    bool ok = false;
    const qulonglong number = text.toULongLong(&ok, 10);
    if (!ok || text.startsWith(QLatin1Char('-')))
        return false;
    count = number;
    return true;
}

// Holds a set's loaded() back while its file is read and tells it once the values stand as
// they are kept: a page is never shown a text the reading replaces (a box given a word its
// list lacks, or a number it takes for a position, would show and log another value).
class PsFileStoreLoadedOnceRead
{
public:
    explicit PsFileStoreLoadedOnceRead(PsDataContainer *set)
        : m_set(set)
        , m_wasBlocked(set->blockSignals(true))
    { }
    ~PsFileStoreLoadedOnceRead()
    {
        m_set->blockSignals(m_wasBlocked);
        if (!m_read || m_wasBlocked)
            return;
        // Told as a load tells it: what its listeners store meanwhile is kept silently.
        m_set->changeLoadingState(true);
        emit m_set->loaded();
        m_set->changeLoadingState(false);
    }
    PsFileStoreLoadedOnceRead(const PsFileStoreLoadedOnceRead &) = delete;
    PsFileStoreLoadedOnceRead &operator=(const PsFileStoreLoadedOnceRead &) = delete;
    // The file was read: loaded() is told when this goes.
    void read() { m_read = true; }

private:
    PsDataContainer *m_set;
    bool m_wasBlocked;
    bool m_read = false;
};

}  // namespace

Settings::PsDataType::E memTypeComboBoxIndexToListPathDataType(int index)
{
    return index != 0 ? Settings::PsDataType::UserList : Settings::PsDataType::PresetList;
}

Settings::PsDataType::E memTypeComboBoxIndexToPsNumberDataType(int index)
{
    return index != 0 ? Settings::PsDataType::UserNumber : Settings::PsDataType::PresetNumber;
}

PS::MemType memTypeComboBoxTextToMemType(const QString &text)
{
    const QString wanted = text.toLower();
    for (int i = 0; i < 4; ++i) {
        const auto memType = static_cast<PS::MemType>(i);
        if (wanted == PS::PsUtility::memTypeToString(memType).toLower())
            return memType;
    }
    return static_cast<PS::MemType>(4);
}

bool isUsablePsBaseName(const QString &baseName)
{
    return !baseName.isEmpty() && baseName != PsDataList::naName() && baseName != QLatin1String(".") &&
        baseName != QLatin1String("..") && !baseName.contains(QLatin1Char('/')) &&
        !baseName.contains(QLatin1Char('\\')) &&
        std::none_of(baseName.cbegin(), baseName.cend(),
                     [](QChar c) { return c.category() == QChar::Other_Control; });
}

PsFileStore::PsFileStore(Category category, PsFileProblem problem)
    : m_category(category)
    , m_problem(std::move(problem))
{ }

QString PsFileStore::folder() const
{
    if (!Settings::s_current)
        return QString();
    return (*Settings::s_current)[Settings::generatePsDataKey(m_category, Settings::PsDataType::Directory)]
        .toString();
}

QString PsFileStore::filePath(const QString &baseName) const
{
    return QDir(folder()).absoluteFilePath(PsDataContainer::baseNameToFileName(m_category, baseName));
}

QString PsFileStore::readRefusal(const QString &path)
{
    if (!QFileInfo::exists(path))
        return QStringLiteral("no such file");
    return PsTextFile::readRefusal(path, PsTextFile::MaxSetFileBytes);
}

bool PsFileStore::holdsNoValues(const PsDataContainer &container, const QString &path)
{
    return container.data().isEmpty() && QFileInfo(path).size() > 0;
}

PsFileStore::Reading PsFileStore::load(PsDataContainer *container, const QString &baseName,
                                       const QString &bufferedPath, MemType memType, int number)
{
    if (!container || baseName == PsDataList::naName())
        return {};
    if (!isUsablePsBaseName(baseName)) {
        // Listed, but never a path: the container keeps its values as on an empty slot.
        if (!baseName.isEmpty())
            m_problem(QStringLiteral("Not a File Name: ") + baseName, QString());
        return {};
    }
    const QString path = bufferedPath.isEmpty() ? filePath(baseName) : bufferedPath;
    PsFileStoreLoadedOnceRead loaded(container);
    try {
        container->load(path, baseName, memType, number);
    } catch (...) {
        container->clear(false);
        if (!QFileInfo::exists(path)) {
            m_problem(QStringLiteral("File Not Found: ") + path, QString());
            return {};
        }
        // A file that is there but cannot be read leaves the set emptied: the user is told
        // why, not only the log.
        const QString reason = psFileStoreReadProblem(path);
        m_problem(QStringLiteral("Cannot Read: %1 (%2)").arg(path, reason), QString());
        Reading reading;
        reading.note =
            QStringLiteral(
                "%1 cannot be read (%2); it is shown greyed with the default values, which are not sent.")
                .arg(QFileInfo(path).fileName(), reason);
        m_notes.append(reading.note);
        return reading;
    }
    loaded.read();
    return checkValues(container, path);
}

PsFileStore::Reading PsFileStore::copyFrom(PsDataContainer *container, const QString &path,
                                           const QString &baseName, MemType memType, int number)
{
    PsFileStoreLoadedOnceRead loaded(container);
    try {
        container->load(path, baseName, memType, number);
    } catch (...) {
        m_problem(QStringLiteral("Cannot Copy From: ") + path, QString());
        return {};
    }
    loaded.read();
    if (holdsNoValues(*container, path)) {
        Reading reading;
        reading.noValues = true;
        return reading;
    }
    return checkValues(container, path);
}

PsFileStore::Reading PsFileStore::checkValues(PsDataContainer *container, const QString &path)
{
    Reading reading;
    reading.read = true;
    const QString file = QFileInfo(path).fileName();
    if (holdsNoValues(*container, path)) {
        m_problem(QStringLiteral("No Values In: ") + path, QString());
        reading.noValues = true;
        reading.note = file + QStringLiteral(" holds no set values; it is shown with the default values.");
        m_notes.append(reading.note);
        return reading;
    }
    const QStringList fitted = data::fitValuesToRanges(container, data::SetValueLists::ByItems);
    if (fitted.isEmpty())
        return reading;
    m_problem(QStringLiteral("Values Read Otherwise In: ") + path + QStringLiteral(": ") +
                  fitted.join(QStringLiteral(", ")),
              QString());
    reading.fitted = true;
    reading.note = data::fittedValuesNote(file, fitted);
    m_notes.append(reading.note);
    return reading;
}

QString PsFileStore::takeNotes()
{
    if (m_notesHeld > 0)
        return QString();
    const QString text = m_notes.join(QLatin1Char('\n'));
    m_notes.clear();
    return text;
}

bool PsFileStore::save(const PsDataContainer &container, const QString &baseName) const
{
    if (!isUsablePsBaseName(baseName)) {
        m_problem(QStringLiteral("Not a File Name: ") + baseName, QString());
        return false;
    }
    const QString path = filePath(baseName);
    try {
        // Written beside the file and renamed over it: a failed write leaves it whole.
        container.save(path);
    } catch (...) {
        m_problem(QStringLiteral("Cannot Write: ") + path, path);
        return false;
    }
    return true;
}

bool PsFileStore::saveBytes(const QString &baseName, const QByteArray &bytes) const
{
    const QString target = filePath(baseName);
    const QString refusal = PsTextFile::writeRefusal(target, PsTextFile::MaxSetFileBytes);
    if (!refusal.isEmpty()) {
        m_problem(QStringLiteral("Cannot Write: %1 (%2)").arg(target, refusal), target);
        return false;
    }
    QDir().mkpath(QFileInfo(target).absolutePath());
    // Written whole or not at all: a failed write leaves the saved file as it was.
    if (!vyro::etc::WholeFileWriter::writeFile(target, bytes).isEmpty()) {
        m_problem(QStringLiteral("Cannot Write: ") + target, target);
        return false;
    }
    return true;
}

PsFileStore::Import PsFileStore::import(
    const QString &path, MemType memType, int number,
    const std::function<bool(const QString &baseName, const QString &fileName, bool differs)> &replace,
    bool *noValues) const
{
    const QFileInfo source(path);
    const QString baseName = source.completeBaseName();
    const QString refusal = readRefusal(path);
    if (!refusal.isEmpty() || !isUsablePsBaseName(baseName)) {
        m_problem(QStringLiteral("Cannot Import: ") + path +
                      (refusal.isEmpty() ? QString() : QStringLiteral(" (%1)").arg(refusal)),
                  QString());
        return Import::Refused;
    }
    PsDataContainer imported(m_category);
    try {
        imported.load(path, baseName, memType, number);
    } catch (...) {
        m_problem(QStringLiteral("Cannot Import: ") + path, QString());
        return Import::Refused;
    }
    if (holdsNoValues(imported, path)) {
        m_problem(QStringLiteral("No Values In: ") + path, QString());
        if (noValues)
            *noValues = true;
        return Import::Refused;
    }

    // The list reads its sets from the set folder, so a file from elsewhere is saved
    // there first, or its row would find nothing.
    const QString target = filePath(baseName);
    const QFileInfo targetInfo(target);
    if (targetInfo.exists() && targetInfo.canonicalFilePath() == source.canonicalFilePath())
        return Import::InPlace;
    if (targetInfo.exists() &&
        !replace(baseName, targetInfo.fileName(), psFileStoreBytes(target) != psFileStoreBytes(path)))
        return Import::Canceled;
    try {
        imported.save(target);
    } catch (...) {
        m_problem(QStringLiteral("Cannot Write: ") + target, target);
        return Import::Refused;
    }
    return Import::Saved;
}

PsFileStore::Listing PsFileStore::readList(PsDataList &list, const QString &listPath,
                                           Settings::PsDataType::E countKind) const
{
    const QString countKey = Settings::generatePsDataKey(m_category, countKind);
    const QVariant countValue = Settings::s_current ? (*Settings::s_current)[countKey] : QVariant();
    qulonglong count = 0;
    const bool counted = psFileStoreRowCount(countValue, count);
    // A count beyond the keyboard's sets would only make rows no transfer can reach, and
    // millions of them hold the window for good.
    const uint limit = Settings::rowLimit(m_category, countKind);
    const bool tooMany = count > limit;
    if (tooMany)
        count = limit;
    const QString refusal = PsTextFile::readRefusal(listPath, PsTextFile::MaxListFileBytes);
    if (!refusal.isEmpty())
        m_problem(QStringLiteral("Cannot Read the List: %1 (%2)").arg(listPath, refusal), QString());
    try {
        list.load(listPath);
    } catch (...) {
        // An unreadable list is an empty, writable one.
        list = PsDataList();
    }
    Listing listing;
    listing.rows = int(count);
    listing.readOnly = list.isMarked() || !refusal.isEmpty();
    if (count > 0)
        list.appendNa(int(count), PsDataList::Overflow::AppendOneNa);
    if (!counted) {
        m_problem(QStringLiteral("Not a Row Count: %1 is \"%2\"; the list shows no rows")
                      .arg(countKey, vyro::gui::MessageDialog::oneLine(countValue.toString())),
                  QString());
    } else if (tooMany) {
        // Told after the read: a list longer than the rows shows all of its names.
        m_problem(QStringLiteral("Too Many Rows: %1 is %2; this category has at most %3, and the list "
                                 "shows %4 rows")
                      .arg(countKey)
                      .arg(countValue.toString())
                      .arg(limit)
                      .arg(list.names().size()),
                  QString());
    }
    return listing;
}

void PsFileStore::writeMissingList(const PsDataList &list, const QString &listPath, bool showUser) const
{
    if (listPath.isEmpty() || QFileInfo::exists(listPath))
        return;
    try {
        list.save(listPath);
    } catch (...) {
        // The list is shown all the same; only its file is missing.
        m_problem(QStringLiteral("Cannot Write the List: ") + listPath, showUser ? listPath : QString());
    }
}

bool PsFileStore::list(PsDataList &list, int row, const QString &baseName, const QString &listPath) const
{
    if (row < 0 || row >= list.names().size() || !isUsablePsBaseName(baseName)) {
        m_problem(QStringLiteral("Cannot List: ") + baseName, QString());
        return false;
    }
    QString &slot = list.names()[row];
    const QString previous = slot;
    slot = baseName;
    try {
        list.save(listPath);
    } catch (...) {
        // The list stays the one on disk.
        list.names()[row] = previous;
        m_problem(QStringLiteral("Cannot Write the List: ") + listPath, listPath);
        return false;
    }
    return true;
}

QString PsFileStore::newNameProblem(const QString &baseName) const
{
    // Typed names become paths: no folders, no empty-slot mark.
    if (!isUsablePsBaseName(baseName))
        return vyro::gui::MessageDialog::oneLine(baseName) + QStringLiteral(" cannot be a file name.");
    if (QFileInfo::exists(filePath(baseName)))
        return baseName + QStringLiteral(" is already exists.");
    return QString();
}

QString PsFileStore::noRowText(Settings::PsDataType::E countKind, const QString &memTypeText, int rows) const
{
    if (rows > 0)
        return QStringLiteral("Select a row of the list first.");
    const QString key = Settings::generatePsDataKey(m_category, countKind);
    const QString file = Settings::s_current ? Settings::s_current->mainIniPath() : QString();
    return QStringLiteral("The %1 list has no rows: the setting \"%2\"%3 gives it rows.")
        .arg(memTypeText, key,
             file.isEmpty() ? QString() : QStringLiteral(" in ") + QDir::toNativeSeparators(file));
}

}  // namespace kyv::ted::gui
