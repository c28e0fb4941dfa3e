/*
 * Fills and queries the shared table that maps display strings of parameters to raw values. Each
 * key holds one owned delegate; assign() wraps a string list and optional value list in a
 * NormalDelegate, whether the strings are fixed here, read from a list file named by a setting, or
 * taken from the preset name lists of categories. Every lookup goes through delegate(), and both
 * directions of conversion find rows through rowIn(). A list file or name list that cannot be read
 * becomes the single "/ERROR" entry instead of an error.
 */
#include "psdata/psitemstringtable.h"

#include "catalogue/psids.h"
#include "psdata/settings.h"

#include <QFile>
#include <QTextStream>

namespace kyv::ted::data {

using kyv::vyro::sysex::PS::PsUtility;
namespace PS = kyv::vyro::sysex::PS;

PsItemStringTable PsItemStringTable::s_instance;

namespace {

// Reads the text as an unsigned 32-bit decimal number of digits only (no sign, no
// blanks); anything else is not a number.
bool readDecimal(const QString &text, unsigned int *value)
{
    // At most ten digits pass; the 64-bit sum then refuses what does not fit 32 bits, e.g.
    // "4294967296" has ten digits but fails the check after the loop.
    if (text.isEmpty() || text.size() > 10)
        return false;
    quint64 v = 0;
    for (const QChar c : text) {
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            return false;
        v = v * 10 + static_cast<quint64>(c.unicode() - '0');
    }
    if (v > 0xFFFFFFFFull)
        return false;
    *value = static_cast<unsigned int>(v);
    return true;
}

QString settingText(const QString &key)
{
    // Without settings the compiled-in defaults and empty paths apply.
    if (!Settings::s_current)
        return QString();
    return (*Settings::s_current)[key].toString();
}

}  // namespace

namespace {

PsItemStringTable::Key stringTableKey(PS::ParamId id)
{
    return PsItemStringTable::Key(id.category, id.id);
}

}  // namespace

void PsItemStringTable::initialize()
{
    // Strings and values pair by position, 16 raw units apart: "-64 (-inf dB)" is raw 0, "0 (-3
    // dB)" is raw 64, "48 (+12 dB)" is raw 112.
    const QStringList gains = {
        QStringLiteral("-64 (-inf dB)"), QStringLiteral("-48 (-18 dB)"), QStringLiteral("-32 (-12 dB)"),
        QStringLiteral("-16 (-6 dB)"),   QStringLiteral("0 (-3 dB)"),    QStringLiteral("16 (+3 dB)"),
        QStringLiteral("32 (+6 dB)"),    QStringLiteral("48 (+12 dB)"),
    };
    const QList<unsigned int> gainValues = {0, 16, 32, 48, 64, 80, 96, 112};
    const QStringList zeroToThree = {QStringLiteral("0"), QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("3")};
    const QStringList zeroToOne = {QStringLiteral("0"), QStringLiteral("1")};

    // The values start at 1, so raw 0 has no row here and psValueToString() fails for it.
    assign(stringTableKey(PsId::WaveParam::WaveFormat),
           {QStringLiteral("Store"), QStringLiteral("PCM"), QStringLiteral("PCM Reverse"), QStringLiteral("DPCM"),
            QStringLiteral("DPCM Reverse"), QStringLiteral("EDPCM"), QStringLiteral("EDPCM Reverse"),
            QStringLiteral("NDPCM")},
           {1, 2, 3, 4, 5, 6, 7, 8});
    assign(stringTableKey(PsId::Split::KffGain), gains, gainValues);
    assign(stringTableKey(PsId::Inst::KffGain), gains, gainValues);
    // Without values a string's raw value is its position: "Thru" is 0, "DSP" 1, "Common" 2.
    assign(stringTableKey(PsId::Drum::InstrumentsLineSelect), {QStringLiteral("Thru"), QStringLiteral("DSP"), QStringLiteral("Common")});
    assign(stringTableKey(PsId::Split::WaveSplitsWaveStartType), zeroToThree);
    assign(stringTableKey(PsId::Inst::WaveStartType), zeroToThree);
    assign(stringTableKey(PsId::Split::WaveSplitsWaveLoopType), zeroToOne);
    assign(stringTableKey(PsId::Inst::WaveLoopType), zeroToOne);
    assign(stringTableKey(PsId::Split::WaveSplitsTvaEnvNumber), zeroToThree);
    assign(stringTableKey(PsId::Split::WaveSplitsTvfEnvNumber), zeroToThree);
    // Here the text and the raw value differ: "1" stands for raw 0 and "2" for raw 1, because
    // psValue() finds the text in the list before trying it as a number.
    assign(stringTableKey(PsId::Melody::DcoNumber), {QStringLiteral("1"), QStringLiteral("2")});
    assign(stringTableKey(PsId::Melody::EditVibratoType),
           {QStringLiteral("Sine"), QStringLiteral("Triangle"), QStringLiteral("Saw"), QStringLiteral("Square")});
}

void PsItemStringTable::assignDelegate(Key key, Delegate *delegate)
{
    Q_ASSERT(delegate);
    if (!delegate)
        return;
    // insert() replaces an earlier delegate for the key, and the old one is freed once no other
    // shared pointer holds it, so a raw pointer from delegate() must not be kept across a
    // reassignment.
    m_delegates.insert(key, QSharedPointer<Delegate>(delegate));
}

void PsItemStringTable::assign(Key key, QStringList strings, QList<unsigned int> values)
{
    auto *d = new NormalDelegate;
    d->assign(std::move(strings), std::move(values));
    assignDelegate(key, d);
}

void PsItemStringTable::assign(Key key, QStringList strings)
{
    assign(key, std::move(strings), QList<unsigned int>());
}

QStringList PsItemStringTable::loadStringListFromFile(const QString &path)
{
    QFile file(path);
    // An empty path counts as unreadable without an open attempt, thanks to the short-circuit.
    if (path.isEmpty() || !file.open(QIODevice::ReadOnly | QIODevice::Text))
        return {PsDataList::errorName()};
    QStringList lines;
    QTextStream in(&file);
    // readLine() drops the line end; a blank line in the file becomes an empty string in the list.
    while (!in.atEnd())
        lines.append(in.readLine());
    return lines;
}

void PsItemStringTable::assignListFile(Key key, const char *settingKey, const QString &defaultPath)
{
    // A non-empty setting overrides the compiled-in resource path.
    QString path = settingText(QLatin1String(settingKey));
    if (path.isEmpty())
        path = defaultPath;
    assign(key, loadStringListFromFile(path));
}

void PsItemStringTable::assignLfoWaveList(Key key)
{
    assignListFile(key, "LfoWaveListPath", QStringLiteral(":/list/lfowave.lst"));
}

void PsItemStringTable::assignFilterTableList(Key key)
{
    assignListFile(key, "FilterTableListPath", QStringLiteral(":/list/filter_table.lst"));
}

void PsItemStringTable::assignTableList(Key key)
{
    assignListFile(key, "TableListPath", QStringLiteral(":/list/table.lst"));
}

PsDataList PsItemStringTable::readPsList(Category category, bool preset)
{
    const QString key = Settings::generatePsDataKey(
        category, preset ? Settings::PsDataType::PresetList : Settings::PsDataType::UserList);
    const QString path = settingText(key);
    PsDataList list;
    try {
        // A category without a list has no file to open (opening none would warn).
        if (path.isEmpty())
            throw QFile::OpenError;
        list.load(path);
    } catch (QFile::FileError) {
        // A fresh list replaces whatever a failed load left, so the result is unmarked, ungrouped
        // and holds only "/ERROR", which hasReadList() reads as no list.
        list = PsDataList();
        list.names() = QStringList{PsDataList::errorName()};
    }
    return list;
}

PsDataList PsItemStringTable::getPresetPsList(Category category)
{
    return readPsList(category, true);
}

PsDataList PsItemStringTable::getUserPsList(Category category)
{
    return readPsList(category, false);
}

void PsItemStringTable::assignPsList(Key key, Category category)
{
    // Only the names are used, so groups and marks are dropped and each name's raw value is its
    // row.
    assign(key, getPresetPsList(category).names());
}

void PsItemStringTable::assignMultiPsList(Key key, QList<Category> categories)
{
    QStringList strings;
    QList<unsigned int> values;
    for (const Category category : categories) {
        // Values restart at 0 for each category, so with two categories of three names the values
        // are 0, 1, 2, 0, 1, 2; rowIn() uses the first match, so raw 1 always maps to the first
        // category's row.
        const QString suffix = QLatin1Char('.') + PsUtility::categoryInfo(category).name.toLower();
        const QStringList names = getPresetPsList(category).names();
        for (int i = 0; i < names.size(); ++i) {
            strings.append(names.at(i) + suffix);
            values.append(static_cast<unsigned int>(i));
        }
    }
    assign(key, strings, values);
}

PsItemStringTable::Delegate *PsItemStringTable::delegate(Key key) const
{
    const auto it = m_delegates.constFind(key);
    // The pointer stays owned by the table; null means the key has no list.
    return it == m_delegates.constEnd() ? nullptr : it->data();
}

QStringList PsItemStringTable::getList(Key key) const
{
    Delegate *d = delegate(key);
    return d ? d->getStringList() : QStringList();
}

bool PsItemStringTable::existPsValueList(Key key) const
{
    Delegate *d = delegate(key);
    // False also for a delegate whose raw values are just positions, so this does not tell whether
    // a delegate exists.
    return d && !d->getPsValueList().isEmpty();
}

QList<unsigned int> PsItemStringTable::getPsValueList(Key key) const
{
    Delegate *d = delegate(key);
    return d ? d->getPsValueList() : QList<unsigned int>();
}

QList<PsItemStringTable::Range> PsItemStringTable::getRangedPsValueList(Key key) const
{
    Delegate *d = delegate(key);
    return d ? d->getRangedPsValueList() : QList<Range>();
}

bool PsItemStringTable::hasDelegateSpecialDefaultValue(Key key) const
{
    Delegate *d = delegate(key);
    return d && d->hasSpecialDefaultValue();
}

unsigned int PsItemStringTable::delegateSpecialDefaultValue(Key key) const
{
    Delegate *d = delegate(key);
    return d ? d->specialDefaultValue() : 0;
}

void PsItemStringTable::setDelegateMode(Key key, const PsDataContainer *container, QVector<unsigned short> blocks,
                                        int index)
{
    // A key without a delegate ignores the mode.
    if (Delegate *d = delegate(key))
        d->setMode(container, std::move(blocks), index);
}

bool PsItemStringTable::readsOtherValues(Key key) const
{
    Delegate *d = delegate(key);
    return d && d->readsOtherValues();
}

bool PsItemStringTable::hasReadList(Key key) const
{
    const QStringList strings = getList(key);
    // Only a list of exactly one "/ERROR" counts as unread; "/ERROR" among other names is a read
    // list.
    return !strings.isEmpty() && !(strings.size() == 1 && strings.first() == PsDataList::errorName());
}

unsigned int PsItemStringTable::psValue(Key key, const QString &text, bool *ok, bool *fromNumber) const
{
    // Starts as success; each failure path below clears it.
    if (ok)
        *ok = true;
    if (fromNumber)
        *fromNumber = false;
    Delegate *d = delegate(key);
    if (!d) {
        if (ok)
            *ok = false;
        return 0;
    }
    const QStringList strings = d->getStringList();
    // Without strings there is nothing to look up: "12" gives 12.
    if (strings.isEmpty()) {
        // Read as decimal; a text that is not a number is 0, and still a success.
        return text.toUInt(nullptr, 10);
    }
    // indexOf() gives the first row holding the text, so a string repeated in the list always
    // reads back as its first row.
    const qsizetype position = strings.indexOf(text);
    if (position < 0) {
        unsigned int number = 0;
        // A number is tried only after the list, so a list holding "5" at some row reads "5" as
        // that row's value, not as 5.
        if (readDecimal(text, &number)) {
            if (fromNumber)
                *fromNumber = true;
            return number;
        }
        if (ok)
            *ok = false;
        return 0;
    }
    const QList<unsigned int> values = d->getPsValueList();
    if (values.isEmpty())
        return static_cast<unsigned int>(position);
    // A delegate whose value list is shorter than its strings breaks its contract; do
    // not read past the end.
    if (position >= values.size()) {
        if (ok)
            *ok = false;
        return 0;
    }
    return values.at(position);
}

qsizetype PsItemStringTable::row(Key key, unsigned int value) const
{
    Delegate *d = delegate(key);
    // The string count bounds the row, so a value or range beyond the list's end gives -1.
    return d ? rowIn(d, d->getStringList().size(), value) : -1;
}

QString PsItemStringTable::psValueToString(Key key, unsigned int value, bool *ok) const
{
    if (ok)
        *ok = true;
    Delegate *d = delegate(key);
    const QStringList strings = d ? d->getStringList() : QStringList();
    // The same rowIn() as row(), so the string returned is the one at row(key, value).
    const qsizetype position = d ? rowIn(d, strings.size(), value) : -1;
    if (position < 0) {
        if (ok)
            *ok = false;
        return QString();
    }
    return strings.at(position);
}

QString PsItemStringTable::rowString(Key key, unsigned int value, bool *ok) const
{
    Delegate *d = delegate(key);
    const QStringList strings = d ? d->getStringList() : QStringList();
    const qsizetype position = d ? rowIn(d, strings.size(), value) : -1;
    // The row counts only if it is the first holding its string: for strings "/NA", "A", "/NA"
    // without values, raw 2 finds row 2 but "/NA" first sits at row 0, so the result is empty and
    // ok false.
    const bool own = position >= 0 && strings.indexOf(strings.at(position)) == position;
    if (ok)
        *ok = own;
    return own ? strings.at(position) : QString();
}

qsizetype PsItemStringTable::rowIn(Delegate *d, qsizetype rows, unsigned int value)
{
    const QList<unsigned int> values = d->getPsValueList();
    // A 64-bit position holds both -1 and the full range of a signed 32-bit value before the
    // bounds check.
    qint64 position = -1;
    if (values.isEmpty()) {
        // The position is the value itself, read as a signed 32-bit number: values
        // above 0x7FFFFFFF are negative positions and fail.
        position = static_cast<qint32>(value);
    } else {
        const QList<Range> ranges = d->getRangedPsValueList();
        if (ranges.isEmpty()) {
            // The first equal value wins, so duplicate raw values map to the earliest row.
            position = values.indexOf(value);
        } else {
            // Ranges count only when the value list is not empty; they are tried in order, the
            // first range holding the value gives the row, and the row is the range's index.
            for (qsizetype i = 0; i < ranges.size(); ++i) {
                if (ranges.at(i).first <= value && value <= ranges.at(i).second) {
                    position = i;
                    break;
                }
            }
        }
    }
    // Without values and with three strings, raw 5 gives position 5, which is past the end, so -1.
    return position < 0 || position >= rows ? -1 : qsizetype(position);
}

}  // namespace kyv::ted::data
