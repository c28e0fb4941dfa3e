/*
 * Supplies the split lists of the solo-synth oscillators from text resources in a folder named by
 * the current keyboard's mxNumber. reloadList fills one process-wide set of tables the first time
 * any accessor runs. For each oscillator it stores a list of names and a list of UI numbers, and
 * for each oscillator and UI number the actual split number, type and wave-or-split value. It also
 * reads a reverse map from a second file. Each instance picks its oscillator through setMode, so
 * getStringList and getPsValueList return matching lists.
 */
#include "paramedit/synthoscsplituinumberdelegate.h"

#include "base/keyboardinfo.h"

#include <QFile>
#include <QIODevice>
#include <QMutex>
#include <QMutexLocker>

#include <atomic>

namespace kyv::ted::gui {

namespace {

// The oscillators are 0 to 5. Index 4 has no split file and is skipped, and splitFileName gives it
// no name either.
constexpr int SPLIT_UI_OSCILLATORS = 6;
constexpr int SPLIT_UI_EXT_OSCILLATOR = 4;
// A split row needs five tab-separated fields: UI number, name, split number, type and
// wave-or-split. A reverse row needs two.
constexpr qsizetype SPLIT_UI_ROW_FIELDS = 5;
constexpr qsizetype SPLIT_UI_REVERSE_FIELDS = 2;

struct SplitUiTables {
    QHash<int, QStringList> names;
    QHash<int, QList<unsigned int>> uiNumbers;
    QHash<SynthOscSplitUiNumberDelegate::OscKey, unsigned int> actualNumbers;
    QHash<SynthOscSplitUiNumberDelegate::OscKey, unsigned int> types;
    QHash<SynthOscSplitUiNumberDelegate::OscKey, unsigned int> waveOrSplits;
    QHash<unsigned int, unsigned int> splitReverse;
};

SplitUiTables &splitUiTables()
{
    // A function-local static, so the tables are built on first use. reloadList controls the
    // filling.
    static SplitUiTables tables;
    return tables;
}

// The fields of one line: trimmed, split at tabs, empty fields kept.
QStringList splitUiFields(const QByteArray &line)
{
    // Trimming also removes the line's newline before the line is split at tabs.
    return QString::fromLatin1(line).trimmed().split(QLatin1Char('\t'), Qt::KeepEmptyParts);
}

}  // namespace

QString SynthOscSplitUiNumberDelegate::splitFileName(int oscillator)
{
    switch (oscillator) {
    case 0:
    case 1:
        return QStringLiteral("SynthOscSplits.txt");
    case 2:
    case 3:
        return QStringLiteral("PcmOscSplits.txt");
    case 5:
        return QStringLiteral("NoiseOscSplits.txt");
    default:
        return {};
    }
}

QList<SynthOscSplitUiNumberDelegate::SplitRow> SynthOscSplitUiNumberDelegate::readSplitRows(QIODevice *device)
{
    QList<SplitRow> rows;
    if (!device)
        return rows;
    while (!device->atEnd()) {
        const QStringList fields = splitUiFields(device->readLine());
        // Shorter lines, such as blank ones, are skipped. Extra fields are ignored, and a field
        // that is not a number reads as 0.
        if (fields.size() < SPLIT_UI_ROW_FIELDS)
            continue;
        rows.append({fields.at(0).toUInt(nullptr, 10), fields.at(1), fields.at(2).toUInt(nullptr, 10),
                     fields.at(3).toUInt(nullptr, 10), fields.at(4).toUInt(nullptr, 10)});
    }
    return rows;
}

QList<QPair<unsigned int, unsigned int>> SynthOscSplitUiNumberDelegate::readReversePairs(QIODevice *device)
{
    QList<QPair<unsigned int, unsigned int>> pairs;
    if (!device)
        return pairs;
    while (!device->atEnd()) {
        const QStringList fields = splitUiFields(device->readLine());
        if (fields.size() < SPLIT_UI_REVERSE_FIELDS)
            continue;
        pairs.append({fields.at(0).toUInt(nullptr, 10), fields.at(1).toUInt(nullptr, 10)});
    }
    return pairs;
}

void SynthOscSplitUiNumberDelegate::reloadList()
{
    // Double-checked initialization. Once the release store below has published the filled tables,
    // the acquire load lets later calls return without taking the mutex. The second check under
    // the lock stops a thread that waited from filling the tables twice.
    static std::atomic<bool> init{false};
    static QMutex m;
    if (init.load(std::memory_order_acquire))
        return;
    QMutexLocker lock(&m);
    if (init.load(std::memory_order_relaxed))
        return;

    SplitUiTables &tables = splitUiTables();
    const QString folder = QStringLiteral(":/") + kyv::vyro::data::KeyboardInfo::sm_nowKeyboard->mxNumber()
                           + QLatin1Char('/');
    for (int oscillator = 0; oscillator < SPLIT_UI_OSCILLATORS; ++oscillator) {
        if (oscillator == SPLIT_UI_EXT_OSCILLATOR)
            continue;
        QFile file(folder + splitFileName(oscillator));
        QStringList names;
        QList<unsigned int> numbers;
        // A missing or unreadable file still inserts empty lists for its oscillator.
        if (file.open(QIODevice::ReadOnly)) {
            for (const SplitRow &row : readSplitRows(&file)) {
                numbers.append(row.uiNumber);
                names.append(row.name);
                // If a file repeats a UI number, the hashes keep the last row's values, while the
                // name and number lists keep both rows.
                const OscKey key(oscillator, row.uiNumber);
                tables.actualNumbers.insert(key, row.splitNumber);
                tables.types.insert(key, row.type);
                tables.waveOrSplits.insert(key, row.waveOrSplit);
            }
        }
        tables.names.insert(oscillator, names);
        tables.uiNumbers.insert(oscillator, numbers);
    }
    QFile reverse(folder + QStringLiteral("SplitsReverseList.txt"));
    if (reverse.open(QIODevice::ReadOnly))
        for (const auto &pair : readReversePairs(&reverse))
            tables.splitReverse.insert(pair.first, pair.second);

    // Set only after every table is filled. A file that failed to open is not tried again on a
    // later call.
    init.store(true, std::memory_order_release);
}

QStringList SynthOscSplitUiNumberDelegate::getStringList()
{
    reloadList();
    return splitUiTables().names.value(m_oscillator);
}

QList<unsigned int> SynthOscSplitUiNumberDelegate::getPsValueList()
{
    reloadList();
    return splitUiTables().uiNumbers.value(m_oscillator);
}

void SynthOscSplitUiNumberDelegate::setMode(const kyv::ted::data::PsDataContainer *, QVector<unsigned short> blocks,
                                            int)
{
    // The first block index is the oscillator. With no blocks it is -1, which has no entry, so the
    // lists come back empty.
    m_oscillator = blocks.isEmpty() ? -1 : int(blocks.first());
}

const QHash<int, QStringList> &SynthOscSplitUiNumberDelegate::nameLists()
{
    reloadList();
    return splitUiTables().names;
}

const QHash<int, QList<unsigned int>> &SynthOscSplitUiNumberDelegate::uiNumberLists()
{
    reloadList();
    return splitUiTables().uiNumbers;
}

const QHash<SynthOscSplitUiNumberDelegate::OscKey, unsigned int> &SynthOscSplitUiNumberDelegate::actualNumbers()
{
    reloadList();
    return splitUiTables().actualNumbers;
}

const QHash<SynthOscSplitUiNumberDelegate::OscKey, unsigned int> &SynthOscSplitUiNumberDelegate::types()
{
    reloadList();
    return splitUiTables().types;
}

const QHash<SynthOscSplitUiNumberDelegate::OscKey, unsigned int> &SynthOscSplitUiNumberDelegate::waveOrSplits()
{
    reloadList();
    return splitUiTables().waveOrSplits;
}

const QHash<unsigned int, unsigned int> &SynthOscSplitUiNumberDelegate::splitReverseHash()
{
    reloadList();
    return splitUiTables().splitReverse;
}

}  // namespace kyv::ted::gui
