/*
 * Answers category and parameter questions from the generated table rows. A compile-time index
 * turns the sparse category numbers into row numbers. Every lookup goes through tableOf, so a
 * number that is no category gives an empty answer. The category records, the keyword map and each
 * category's name-to-id map are built lazily on first use and then kept for the life of the
 * process.
 */
#include "catalogue/psutility.h"

#include "catalogue/pstables.h"

#include <QHash>

#include <array>
#include <mutex>

namespace kyv::vyro::sysex::PS {

namespace {

using detail::CategoryTable;
using detail::kCategoryCount;
using detail::kCategoryTables;

// Index into kCategoryTables for each category number 0..48, -1 for the gaps.
constexpr std::array<int, 49> makeCategoryIndex()
{
    std::array<int, 49> index{};
    for (int &i : index)
        i = -1;
    // Row i of kCategoryTables is taken to hold category numbers[i], so this list must follow the
    // table's row order; for example, Split (12) is the eleventh entry and maps to row 10, while 1
    // stays -1.
    const int numbers[kCategoryCount] = {0,  2,  3,  4,  5,  6,  7,  8,  9,  10, 12, 13, 14, 15, 16,
                                         17, 18, 19, 31, 33, 34, 36, 37, 38, 39, 40, 41, 42, 48};
    for (int i = 0; i < kCategoryCount; ++i)
        index[numbers[i]] = i;
    return index;
}
constexpr std::array<int, 49> kCategoryIndex = makeCategoryIndex();

const CategoryTable *tableOf(Category category)
{
    const qint32 n = category;
    // Negative numbers, NoCategory (49) and the gaps all give nullptr.
    if (n < 0 || n >= static_cast<qint32>(kCategoryIndex.size()) || kCategoryIndex[n] < 0)
        return nullptr;
    return &kCategoryTables[kCategoryIndex[n]];
}

const PsCategoryInfo &emptyRecord()
{
    // The default record has category System, an empty name, zero counts and a null attribTable,
    // which PsGetParameterAttrib turns into its dummy.
    static const PsCategoryInfo empty;
    return empty;
}

// The category records are built once, all together, on first use; the function-local
// static makes the first use from several threads safe.
const std::array<PsCategoryInfo, kCategoryCount> &records()
{
    static const std::array<PsCategoryInfo, kCategoryCount> built = [] {
        std::array<PsCategoryInfo, kCategoryCount> r;
        for (int i = 0; i < kCategoryCount; ++i) {
            const CategoryTable &t = kCategoryTables[i];
            r[i] = PsCategoryInfo{t.category,     QString::fromLatin1(t.name), t.presetCount, t.userCount,
                                  t.storeCount,   t.fourthCount,               t.attribTable, t.entries};
        }
        return r;
    }();
    return built;
}

// One name table per category, each filled on its own first use.
const QHash<QString, unsigned int> &nameTable(int tableIndex)
{
    // tableIndex must be a row number from 0 to 28; callers derive it from a tableOf pointer.
    static std::array<std::once_flag, kCategoryCount> once;
    static std::array<QHash<QString, unsigned int>, kCategoryCount> tables;
    std::call_once(once[tableIndex], [tableIndex] {
        const CategoryTable &t = kCategoryTables[tableIndex];
        QHash<QString, unsigned int> &h = tables[tableIndex];
        h.reserve(t.entries);
        for (int id = 0; id < t.entries; ++id)
            if (t.names[id])
                h.insert(QString::fromLatin1(t.names[id]), static_cast<unsigned int>(id));
    });
    return tables[tableIndex];
}

}  // namespace

bool PsUtility::isCategory(qint32 number)
{
    return tableOf(static_cast<Category>(number)) != nullptr;
}

const PsCategoryInfo &PsUtility::categoryInfo(Category category)
{
    const CategoryTable *t = tableOf(category);
    if (!t)
        return emptyRecord();
    // The pointer difference is the row number, which also indexes records().
    return records()[static_cast<size_t>(t - kCategoryTables)];
}

QList<PsCategoryInfo> PsUtility::categoryList()
{
    static const QList<PsCategoryInfo> list(records().begin(), records().end());
    return list;
}

Category PsUtility::stringToCategory(const QString &keyword)
{
    static const QHash<QString, Category> keywords = [] {
        QHash<QString, Category> h;
        for (const CategoryTable &t : kCategoryTables)
            h.insert(QString::fromLatin1(t.keyword), t.category);
        return h;
    }();
    // Keywords are matched after upper-casing, so "tone" finds Tone; an unknown keyword gives
    // NoCategory.
    return keywords.value(keyword.toUpper(), NoCategory);
}

QString PsUtility::memTypeToString(MemType memType)
{
    switch (memType) {
    case User:
        return QStringLiteral("User");
    case Preset:
        return QStringLiteral("Preset");
    case Store:
        return QStringLiteral("Store");
    case Reset:
        return QStringLiteral("Reset");
    // MemTypeNone and MemTypeUnset land here.
    default:
        return QStringLiteral("##ERROR##");
    }
}

QString PsUtility::keyword(Category category)
{
    const CategoryTable *t = tableOf(category);
    return t ? QString::fromLatin1(t->keyword) : QString();
}

QString PsUtility::bitPlaceCsvPath(Category category)
{
    const CategoryTable *t = tableOf(category);
    if (!t)
        return QString();
    // For example, LayerTone's keyword "LAYERTONE" gives ":/bitplace/layertone.csv".
    return QStringLiteral(":/bitplace/") + QString::fromLatin1(t->keyword).toLower() + QStringLiteral(".csv");
}

QString PsUtility::idToString(Category category, unsigned int id)
{
    const CategoryTable *t = tableOf(category);
    if (!t || id >= static_cast<unsigned int>(t->entries) || !t->names[id])
        return QString();
    return QString::fromLatin1(t->names[id]);
}

unsigned int PsUtility::stringToId(Category category, const QString &name)
{
    const CategoryTable *t = tableOf(category);
    if (!t)
        return 0;
    // An unknown category or an unknown name gives 0, the same value as id 0.
    return nameTable(static_cast<int>(t - kCategoryTables)).value(name, 0u);
}

QList<unsigned int> PsUtility::validIdList(Category category)
{
    QList<unsigned int> ids;
    const CategoryTable *t = tableOf(category);
    if (!t)
        return ids;
    // Collects the ids that have a name, in ascending order; unnamed ids inside the range are
    // skipped.
    for (int id = 0; id < t->entries; ++id)
        if (t->names[id])
            ids.append(static_cast<unsigned int>(id));
    return ids;
}

}  // namespace kyv::vyro::sysex::PS

using namespace kyv::vyro::sysex::PS;

extern "C" const ParameterAttrib &PsGetParameterAttrib(Category category, unsigned int id)
{
    static const ParameterAttrib dummy{0, 0, 0, 0, 0, 0, {}};
    const PsCategoryInfo &info = PsUtility::categoryInfo(category);
    // An unknown category arrives here as the empty record, whose null table also selects the
    // dummy.
    if (!info.attribTable || id >= static_cast<unsigned int>(info.attribEntries))
        return dummy;
    return info.attribTable[id];
}
