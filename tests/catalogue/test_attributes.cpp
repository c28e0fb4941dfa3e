/*
 * Checks the attribute records that PsGetParameterAttrib returns. It covers chosen records field
 * by field, the one all-zero record shared by unknown categories and by ids past a table, totals
 * and invariants over every table reached through categoryList, the wire byte size derived from
 * the bit width, and display offsets found by name. Each test calls the lookup directly and does
 * not depend on the others.
 */
#include "catalogue/psutility.h"

#include <gtest/gtest.h>

#include <set>

using namespace kyv::vyro::sysex::PS;

namespace {

// Category is a plain number, converted with Category() at lookup time, so cases can use numbers
// that have no enumerator; blocks lists block counts outermost first.
struct Expected {
    qint32 category;
    unsigned id;
    int count, bits, min, max, def, offset;
    std::vector<int> blocks;
};

// The trace tags any failure with the category and id. blockCounts is copied into a std::vector so
// that it compares in order against the braced list of the case.
void expectRecord(const Expected &e)
{
    const ParameterAttrib &a = PsGetParameterAttrib(Category(e.category), e.id);
    SCOPED_TRACE(testing::Message() << "category " << e.category << " id " << e.id);
    EXPECT_EQ(a.elementCount, e.count);
    EXPECT_EQ(a.bitWidth, e.bits);
    EXPECT_EQ(a.minValue, e.min);
    EXPECT_EQ(a.maxValue, e.max);
    EXPECT_EQ(a.defaultValue, e.def);
    EXPECT_EQ(a.displayOffset, e.offset);
    EXPECT_EQ(std::vector<int>(a.blockCounts.begin(), a.blockCounts.end()), e.blocks);
}

}  // namespace

TEST(Attributes, RecordsCalledOut)
{
    // Fields follow Expected: count, bits, min, max, default, offset, blocks. Category 18 id 0
    // holds a window of 1024 stored values, 32256..33279, with default 32768 inside it; category
    // 16 id 0 has 19 elements of 32 bits.
    const Expected cases[] = {
        {0, 0, 8, 7, 0, 127, 32, 0, {}},             // model name: 8 characters, blank default
        {0, 44, 1, 0, 0, 1, 0, 0, {}},               // System filler
        {2, 50, 1, 0, 0, 1, 0, 0, {}},               // Patch filler
        {0, 35, 1, 14, 0, 65535, 0, 0, {}},          // maximum wider than the bit width
        {16, 0, 19, 32, 0, -1, 0, 0, {}},            // all 32 bits: maximum stored as -1
        {4, 7, 1, 7, 0, 127, 127, 0, {2, 128, 4}},   // three block levels, outermost first
        {13, 17, 1, 14, 0, 16383, 0, 0, {1, 7}},
        {12, 30, 1, 14, 0, 16383, 0, 0, {4, 7}},
        {2, 105, 1, 14, 0, 16383, 0, 0, {16}},
        {42, 12, 1, 7, 52, 76, 64, 64, {}},          // transpose: shows -12..12
        {18, 0, 1, 16, 32256, 33279, 32768, 0, {12}},
    };
    for (const Expected &e : cases)
        expectRecord(e);

    EXPECT_EQ(PsGetParameterAttrib(Piano, 7).valueCount(), 1024);
    // Patch 180 carries one block level of 25 while id 179 next to it carries none, so block
    // counts belong to single records.
    EXPECT_EQ(PsGetParameterAttrib(Patch, 180).blockCounts.toList(), QList<quint16>{25});
    EXPECT_TRUE(PsGetParameterAttrib(Patch, 179).blockCounts.isEmpty());
    EXPECT_EQ(PsGetParameterAttrib(LcdController, 0).elementCount, 279);
    EXPECT_EQ(PsGetParameterAttrib(LcdController, 0).bitWidth, 8);
    EXPECT_EQ(PsGetParameterAttrib(Keyscanner, 4).elementCount, 256);
    // A 24-bit maximum is 16777215 (2^24 - 1), while the 32-bit WaveParam maximum reads -1, as in
    // the Fxu case above.
    EXPECT_EQ(PsGetParameterAttrib(WaveData, 1).maxValue, 16777215);
    EXPECT_EQ(PsGetParameterAttrib(WaveParam, 12).maxValue, -1);
}

TEST(Attributes, OutOfRangeGivesAllZeroRecord)
{
    // Category 1 has no table, so its id 0 gives the dummy; the other lookups must return that
    // same object by address, not an equal copy.
    const ParameterAttrib &dummy = PsGetParameterAttrib(Category(1), 0);
    EXPECT_EQ(&PsGetParameterAttrib(NoCategory, 7), &dummy);
    // Ids past a table's end arrive from outside in messages; they must not read past it.
    EXPECT_EQ(&PsGetParameterAttrib(Tone, 19), &dummy);
    EXPECT_EQ(&PsGetParameterAttrib(System, 70), &dummy);
    // The largest unsigned id still maps to the dummy rather than to any table entry.
    EXPECT_EQ(&PsGetParameterAttrib(Fxu, 0xFFFFFFFFu), &dummy);
    EXPECT_EQ(dummy.elementCount, 0);
    EXPECT_EQ(dummy.bitWidth, 0);
    EXPECT_EQ(dummy.maxValue, 0);
    EXPECT_TRUE(dummy.blockCounts.isEmpty());
    // With bitWidth 0 the wire size is 0, so an unknown id adds no bytes to a message sized from
    // it.
    EXPECT_EQ(dummy.wireBytes(), 0);
}

TEST(Attributes, TablesAgreeWithRecordsAndTotals)
{
    // A record whose id has no name from idToString counts as a filler.
    int records = 0, names = 0, withBlocks = 0, fillers = 0;
    std::set<int> widths;
    for (const PsCategoryInfo &info : PsUtility::categoryList()) {
        for (int id = 0; id < info.attribEntries; ++id) {
            const ParameterAttrib &a = PsGetParameterAttrib(info.category, id);
            // Lookup by id must return the table element itself, so the lookup and the table
            // pointer in the category info agree.
            EXPECT_EQ(&a, &info.attribTable[id]);
            ++records;
            widths.insert(a.bitWidth);
            if (!a.blockCounts.isEmpty())
                ++withBlocks;
            const bool named = !PsUtility::idToString(info.category, id).isEmpty();
            names += named;
            // Fillers have zero width and maximum 1, like System id 44 and Patch id 50 above.
            if (!named) {
                ++fillers;
                EXPECT_EQ(a.bitWidth, 0);
                EXPECT_EQ(a.maxValue, 1);
            }
            EXPECT_GE(a.minValue, 0);
            EXPECT_GE(a.defaultValue, a.minValue) << info.name.toStdString() << " " << id;
            // A maximum of -1 means the full 32-bit range, so the default is bounded above only
            // otherwise, and -1 may appear only with width 32.
            if (a.maxValue != -1)
                EXPECT_LE(a.defaultValue, a.maxValue) << info.name.toStdString() << " " << id;
            else
                EXPECT_EQ(a.bitWidth, 32);
        }
    }
    // 667 named records plus 106 fillers make the 773 records; 235 of them carry block counts.
    EXPECT_EQ(records, 773);
    EXPECT_EQ(names, 667);
    EXPECT_EQ(withBlocks, 235);
    EXPECT_EQ(fillers, 106);
    // A width that appears in no table today, such as 6, makes this set differ.
    EXPECT_EQ(widths, (std::set<int>{0, 1, 2, 3, 4, 5, 7, 8, 10, 14, 16, 24, 32}));
}

TEST(Attributes, WireSizeIsCeilOfBitsOverSeven)
{
    // Bytes are ceil(bits / 7): 14 bits fit in 2 bytes, 16 need 3 because 16 / 7 is about 2.3, and
    // 32 need 5.
    const struct { int bits, bytes; } cases[] = {{0, 0}, {1, 1}, {7, 1}, {8, 2}, {14, 2}, {16, 3}, {21, 3}, {24, 4}, {28, 4}, {32, 5}};
    for (const auto &c : cases) {
        ParameterAttrib a{1, quint8(c.bits), 0, 0, 0, 0, {}};
        EXPECT_EQ(a.wireBytes(), c.bytes) << c.bits;
    }
    // Fxu id 0 has 19 elements of 32 bits yet gives 5, so wireBytes covers one element.
    EXPECT_EQ(PsGetParameterAttrib(Fxu, 0).wireBytes(), 5);
}

TEST(Attributes, DisplayOffsets)
{
    // shown = stored - offset
    const struct { qint32 category; const char *name; int offset, minShown, maxShown; } cases[] = {
        {Spec, "SPEC_TRANSPOSE", 64, -12, 12},
        {Patch, "PATCH_ETC_MIDI_INCH", 1, -1, 15},
        {Synth, "SYNTH_OSC_PITCH_DETUNE", 512, -512, 511},
        {Melody, "MELODY_EDIT_OCTAVE_SHIFT", 64, -2, 2},
    };
    // SPEC_TRANSPOSE stores 52..76 with offset 64, showing -12..12; PATCH_ETC_MIDI_INCH stores
    // 0..16 with offset 1, showing -1..15.
    for (const auto &c : cases) {
        const Category cat = Category(c.category);
        const ParameterAttrib &a = PsGetParameterAttrib(cat, PsUtility::stringToId(cat, QLatin1String(c.name)));
        EXPECT_EQ(a.displayOffset, c.offset) << c.name;
        EXPECT_EQ(a.minValue - a.displayOffset, c.minShown) << c.name;
        EXPECT_EQ(a.maxValue - a.displayOffset, c.maxShown) << c.name;
    }
}
