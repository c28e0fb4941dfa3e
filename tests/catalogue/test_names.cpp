/*
 * Checks the mapping between ids and names per category. Every valid id round-trips through its
 * name, names start with the category keyword and an underscore and match an upper-case pattern,
 * lookups are exact and scoped to one category, and the valid id lists have gaps only in System
 * and Patch. Unknown ids and categories give an empty name, and unknown names give id 0.
 */
#include "catalogue/psutility.h"

#include <gtest/gtest.h>

#include <QRegularExpression>

using namespace kyv::vyro::sysex::PS;

TEST(Names, RoundTripForEveryValidId)
{
    // Whole name: 8 to 56 characters, each an upper-case letter, digit or underscore.
    static const QRegularExpression form(QStringLiteral("^[A-Z0-9_]{8,56}$"));
    int total = 0;
    for (const PsCategoryInfo &info : PsUtility::categoryList()) {
        const QString prefix = PsUtility::keyword(info.category) + QLatin1Char('_');
        const QList<unsigned> ids = PsUtility::validIdList(info.category);
        ASSERT_FALSE(ids.isEmpty()) << info.name.toStdString();
        // Strictly ascending, which also rules out duplicate ids.
        for (int i = 1; i < ids.size(); ++i)
            EXPECT_LT(ids[i - 1], ids[i]);
        for (unsigned id : ids) {
            const QString name = PsUtility::idToString(info.category, id);
            EXPECT_TRUE(name.startsWith(prefix)) << name.toStdString();
            EXPECT_TRUE(form.match(name).hasMatch()) << name.toStdString();
            EXPECT_EQ(PsUtility::stringToId(info.category, name), id) << name.toStdString();
            ++total;
        }
        // The id just past the table has no name.
        EXPECT_TRUE(PsUtility::idToString(info.category, info.attribEntries).isEmpty());
    }
    EXPECT_EQ(total, 667);
}

TEST(Names, IdToString)
{
    // An empty name covers a filler id, an id at the table length (System has 70 entries, All has
    // 2), and a number with no category (1, 49, -5).
    const struct { qint32 category; unsigned id; const char *name; } cases[] = {
        {0, 0, "SYSTEM_MODEL_NAME"},        {0, 40, "SYSTEM_BULKSESSION_ENABLED"},
        {0, 48, "SYSTEM_MEM_ADRS"},         {0, 41, ""}, {0, 47, ""}, {0, 70, ""},
        {2, 4, "PATCH_SG_MASTER_LINE_SELECT"}, {2, 104, "PATCH_SG_PART_PART_ENABLE"},
        {2, 105, "PATCH_SG_PART_TONE_NUM"}, {2, 5, ""}, {2, 103, ""}, {2, 205, ""},
        {36, 2, "RHYTHM_SIZE"},             {36, 3, ""}, {31, 2, ""},
        {1, 0, ""},                         {49, 0, ""}, {-5, 0, ""},
    };
    for (const auto &c : cases)
        EXPECT_EQ(PsUtility::idToString(Category(c.category), c.id), QLatin1String(c.name))
            << c.category << "/" << c.id;
}

TEST(Names, StringToIdIsExactAndPerCategory)
{
    // Id 0 is both the failure result and the id of SYSTEM_MODEL_NAME. Matching is exact, so the
    // table's spellings CURENT and CURRNET resolve, the spelling CURRENT does not, and the prefix
    // PATCH_SG_PART_ matches nothing.
    const struct { qint32 category; const char *name; unsigned id; } cases[] = {
        {0, "SYSTEM_PS_NUMBER", 27},
        {0, "system_ps_number", 0},
        {0, "SYSTEM_PS_NUMBER ", 0},
        {0, "", 0},
        {3, "SYSTEM_PS_NUMBER", 0},          // a name is known only in its own category
        {0, "SYSTEM_MODEL_NAME", 0},         // id 0: indistinguishable from "unknown"
        {0, "SYSTEM_ONEWAY_CURENT_DATA_LENGTH", 18},
        {0, "SYSTEM_ONEWAY_CURRENT_DATA_LENGTH", 0},
        {0, "SYSTEM_HANDSHAKE_CURRNET_DATA_LENGTH", 21},
        {0, "SYSTEM_UIM_EVENT_PARAM2", 69},
        {2, "PATCH_ETC_MIDI_USBOUT", 204},
        {2, "PATCH_SG_PART_", 0},
        {12, "SPLIT_VOLUME", 12},
        {10, "SPLIT_VOLUME", 0},
        {19, "DSP_CHANGED", 8},
        {42, "SPEC_LOOPER_AUTOOVDB", 82},
        {16, "FXU_FXUREG", 0},
        {41, "PHRASEDIR_SIZE", 2},
        {41, "STEPSEQ_SIZE", 0},
        {5, "PIANO_LFO_VIB_WAVE", 0},
        {49, "SYSTEM_PS_NUMBER", 0},
    };
    for (const auto &c : cases)
        EXPECT_EQ(PsUtility::stringToId(Category(c.category), QLatin1String(c.name)), c.id)
            << c.category << " " << c.name;
}

TEST(Names, ValidIdGaps)
{
    // System has 63 valid ids out of 70 because ids 41..47 have no name. Patch has 106 out of 205
    // because ids 5..103, 99 of them, have no name. The 7 + 99 = 106 unnamed ids equal the filler
    // total.
    const struct { qint32 category; int size; } sizes[] = {
        {0, 63}, {2, 106}, {3, 19}, {10, 48}, {12, 34}, {13, 21}, {14, 16}, {15, 3},
        {16, 1}, {17, 6}, {18, 3}, {19, 9}, {33, 2}, {39, 3}, {42, 83}, {49, 0}, {1, 0},
    };
    for (const auto &c : sizes)
        EXPECT_EQ(PsUtility::validIdList(Category(c.category)).size(), c.size) << c.category;

    const QList<unsigned> system = PsUtility::validIdList(System);
    EXPECT_EQ(system[40], 40u);
    EXPECT_EQ(system[41], 48u);
    const QList<unsigned> patch = PsUtility::validIdList(Patch);
    EXPECT_EQ(patch[4], 4u);
    EXPECT_EQ(patch[5], 104u);
    EXPECT_EQ(patch.last(), 204u);
    // Every other category has no gap.
    for (const PsCategoryInfo &info : PsUtility::categoryList()) {
        if (info.category == System || info.category == Patch)
            continue;
        EXPECT_EQ(PsUtility::validIdList(info.category).size(), info.attribEntries) << info.name.toStdString();
    }
}
