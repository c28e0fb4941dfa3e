/*
 * Tests the category catalogue in PsUtility: keyword parsing, per-category info and the empty
 * record shared by unknown numbers, the ordered category list and its agreement with keywords,
 * memory type names, and bit placement resource paths. A final test calls the lazily built lookups
 * from several threads at once and counts any result that differs from the single-threaded one.
 */
#include "catalogue/psutility.h"

#include <gtest/gtest.h>

#include <QFile>

#include <atomic>
#include <thread>
#include <vector>

using namespace kyv::vyro::sysex::PS;

TEST(Categories, KeywordLookup)
{
    // Case is ignored, but leading or trailing spaces and extra characters are not; "NONE" gives
    // NoCategory, while "ALL" maps to All.
    const struct { const char *text; qint32 expected; } cases[] = {
        {"SYSTEM", System},   {"system", System},     {"SyStEm", System},   {"LAYERTONE", LayerTone},
        {"layerTone", LayerTone}, {"lcdcontroller", LcdController}, {"Keyscanner", Keyscanner},
        {" SYSTEM", NoCategory}, {"SYSTEM_", NoCategory}, {"SYSTEM ", NoCategory}, {"", NoCategory},
        {"NONE", NoCategory}, {"ALL", All},
    };
    for (const auto &c : cases)
        EXPECT_EQ(PsUtility::stringToCategory(QString::fromLatin1(c.text)), c.expected) << c.text;
}

TEST(Categories, RecordsOfCategoriesAndOtherNumbers)
{
    // entries is the length of the attribute table; the four counts are the sizes of the number
    // groups, which add up for Tone to the 674 checked below.
    const struct { qint32 number; const char *name; int preset, user, store, fourth, entries; } cases[] = {
        {0, "System", 0, 1, 0, 0, 70},          {2, "Patch", 100, 1, 100, 21, 205},
        {3, "Tone", 426, 3, 220, 25, 19},       {7, "Drawbar", 0, 0, 0, 0, 8},
        {17, "Keyscanner", 6, 1, 0, 0, 6},      {31, "All", 0, 0, 17, 0, 2},
        {42, "Spec", 1, 1, 0, 1, 83},           {48, "LcdController", 0, 1, 0, 0, 2},
    };
    for (const auto &c : cases) {
        const PsCategoryInfo &info = PsUtility::categoryInfo(Category(c.number));
        EXPECT_EQ(info.category, c.number);
        EXPECT_EQ(info.name, QLatin1String(c.name));
        EXPECT_EQ(info.presetCount, c.preset) << c.name;
        EXPECT_EQ(info.userCount, c.user) << c.name;
        EXPECT_EQ(info.storeCount, c.store) << c.name;
        EXPECT_EQ(info.fourthCount, c.fourth) << c.name;
        EXPECT_EQ(info.attribEntries, c.entries) << c.name;
        EXPECT_NE(info.attribTable, nullptr);
    }

    // Every number without a record, 1000 and -1 included, must return this same zeroed record
    // with a null table.
    const PsCategoryInfo &empty = PsUtility::categoryInfo(Category(1));
    for (qint32 n : {1, 11, 20, 32, 43, 49, 1000, -1}) {
        const PsCategoryInfo &info = PsUtility::categoryInfo(Category(n));
        EXPECT_EQ(&info, &empty) << n;
        EXPECT_EQ(info.category, 0);
        EXPECT_TRUE(info.name.isEmpty());
        EXPECT_EQ(info.presetCount + info.userCount + info.storeCount + info.fourthCount, 0);
        EXPECT_EQ(info.attribTable, nullptr);
    }
}

TEST(Categories, ListInAscendingOrder)
{
    const QList<PsCategoryInfo> list = PsUtility::categoryList();
    // The list holds 29 categories in strictly ascending number order, from System to
    // LcdController.
    ASSERT_EQ(list.size(), 29);
    EXPECT_EQ(list.first().name, QStringLiteral("System"));
    EXPECT_EQ(list.last().name, QStringLiteral("LcdController"));
    for (int i = 1; i < list.size(); ++i)
        EXPECT_LT(list[i - 1].category, list[i].category);
    // A second call yields the same categories with the same table pointers, so both calls draw on
    // the same records.
    const QList<PsCategoryInfo> again = PsUtility::categoryList();
    ASSERT_EQ(again.size(), list.size());
    for (int i = 0; i < list.size(); ++i) {
        EXPECT_EQ(again[i].category, list[i].category);
        EXPECT_EQ(again[i].attribTable, list[i].attribTable);
        // The display name lower-cased is the keyword lower-cased, which names the resources.
        EXPECT_EQ(list[i].name.toLower(), PsUtility::keyword(list[i].category).toLower());
    }
    // Tone numbers: presets, user, store, then the fourth group.
    const PsCategoryInfo &tone = PsUtility::categoryInfo(Tone);
    // 426 presets + 3 user + 220 store + 25 fourth = 674.
    EXPECT_EQ(tone.presetCount + tone.userCount + tone.storeCount + tone.fourthCount, 674);
}

TEST(Categories, MemTypeNames)
{
    // Only 0..3 have names; any other value, negative ones included, gives the error text.
    const struct { qint32 type; const char *name; } cases[] = {
        {0, "User"}, {1, "Preset"}, {2, "Store"}, {3, "Reset"}, {4, "##ERROR##"}, {-1, "##ERROR##"}, {99, "##ERROR##"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(PsUtility::memTypeToString(MemType(c.type)), QLatin1String(c.name)) << c.type;
}

TEST(Categories, BitPlaceCsvPathsAndResources)
{
    // The path is the lower-cased keyword under :/bitplace/ with a .csv suffix; a category without
    // a record gives an empty path.
    EXPECT_EQ(PsUtility::bitPlaceCsvPath(System), QStringLiteral(":/bitplace/system.csv"));
    EXPECT_EQ(PsUtility::bitPlaceCsvPath(LcdController), QStringLiteral(":/bitplace/lcdcontroller.csv"));
    EXPECT_EQ(PsUtility::bitPlaceCsvPath(LayerTone), QStringLiteral(":/bitplace/layertone.csv"));
    EXPECT_TRUE(PsUtility::bitPlaceCsvPath(NoCategory).isEmpty());
    EXPECT_TRUE(PsUtility::bitPlaceCsvPath(Category(11)).isEmpty());
}

TEST(Categories, FirstUseFromManyThreads)
{
    // The records, the list and the keyword table are built lazily; several threads that
    // hit them first at the same moment must all see complete structures.
    constexpr int kThreads = 8;
    std::atomic<int> ready{0};
    std::atomic<int> failures{0};
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t) {
        threads.emplace_back([&, t] {
            // Each thread bumps ready and spins until all eight have arrived, so their first calls
            // into PsUtility happen as close together as possible.
            ready.fetch_add(1);
            while (ready.load() < kThreads) {
            }
            const QList<PsCategoryInfo> list = PsUtility::categoryList();
            if (list.size() != 29)
                failures.fetch_add(1);
            // 7 and 29 share no factor, so threads 0..7 pick eight different list entries: 0, 7,
            // 14, 21, 28, 6, 13 and 20.
            const Category c = list[(t * 7) % 29].category;
            if (PsUtility::stringToCategory(PsUtility::keyword(c)) != c)
                failures.fetch_add(1);
            // Every valid id must round-trip through its name; mismatches go into an atomic
            // counter that is checked once after all threads join.
            for (unsigned id : PsUtility::validIdList(c))
                if (PsUtility::stringToId(c, PsUtility::idToString(c, id)) != id)
                    failures.fetch_add(1);
            if (PsUtility::stringToId(System, QStringLiteral("SYSTEM_PS_NUMBER")) != 27)
                failures.fetch_add(1);
        });
    }
    for (auto &th : threads)
        th.join();
    EXPECT_EQ(failures.load(), 0);
}
