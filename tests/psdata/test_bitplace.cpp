/*
 * Checks the bit-place tables that pack named parameter values into a category's binary body and
 * read them back. psTableToBinary takes a key-to-value hash or an ordered list of pairs plus an
 * alignment, and returns a zero-filled body with each known key's value written into its bit
 * range. binaryToPsTable and binaryToPsTableHash read every table line's field back out of a body.
 * lines() gives a category's parsed table, bodySize its unpadded byte count, and parse turns CSV
 * text into such lines. The tests cover a worked Tone example, the sizes of all thirteen tables,
 * field truncation, short bodies, parsing rules and first use from several threads.
 */
#include "psdata/bitplacecsvhandler.h"
#include "psdata/psallparameterhandler.h"

#include <gtest/gtest.h>

#include <thread>
#include <vector>

using namespace kyv::ted::data;
namespace PS = kyv::vyro::sysex::PS;

namespace {

// The thirteen tables: lines, bytes before padding, alignment and padded bytes.
struct TableFacts {
    PS::Category category;
    int lines;
    int bytes;
    int padded;
};
// In each padded entry the byte count is rounded up to a multiple of the category's default
// alignment; for example, Synth's 458 bytes become 460, the next multiple of four.
const TableFacts kTables[] = {
    {PS::Patch, 535, 476, 476},   {PS::Tone, 59, 60, 60},         {PS::Melody, 70, 76, 76},
    {PS::Drum, 1934, 2829, 2830}, {PS::Drawbar, 16, 16, 16},      {PS::LayerTone, 132, 173, 174},
    {PS::Synth, 453, 458, 460},   {PS::Sampling, 327, 494, 496},  {PS::Inst, 49, 85, 86},
    {PS::WaveParam, 34, 73, 76},  {PS::WaveData, 3, 12, 12},      {PS::Dsp, 34, 37, 38},
    {PS::Spec, 83, 77, 80},
};

}  // namespace

TEST(BitPlace, WorkedToneExamplePacksAndUnpacks)
{
    // Keys take the "|NAME|0" form of the table's lines. The last key names no line, so packing
    // must skip it without error.
    const QHash<QString, uint> table{
        {"|TONE_TIMBRE_NUM|0", 300}, {"|TONE_SYS_FX_SEND_OVERRIDE|0", 1}, {"|TONE_LINE_SELECT|0", 0},
        {"|TONE_CHANGED|0", 1},      {"|TONE_TIMBRE_TYPE|0", 5},          {"|NOT_IN_TABLE|0", 99},
    };
    // With an alignment of 4, Tone's 60 bytes are already a multiple of four, so no padding is
    // added.
    const QByteArray body = BitPlaceCsvHandler::psTableToBinary(PS::Tone, table, 4);
    ASSERT_EQ(body.size(), 60);
    QByteArray expected(60, '\0');
    // 300 is 0x12C, and bytes 2 and 3 hold 0x2C and then 0x01, so the value is written low byte
    // first. Every byte left at zero shows that no other field was touched.
    expected[2] = char(0x2C);
    expected[3] = char(0x01);
    expected[4] = char(0x2D);
    EXPECT_EQ(body, expected);

    // Decoding yields a value for every table line, so each key that was packed reads back its
    // value. The key that is not in the table is never produced.
    const QHash<QString, uint> back = BitPlaceCsvHandler::binaryToPsTableHash(PS::Tone, body);
    for (auto it = table.begin(); it != table.end(); ++it)
        if (it.key() != "|NOT_IN_TABLE|0")
            EXPECT_EQ(back.value(it.key()), it.value()) << it.key().toStdString();
    EXPECT_FALSE(back.contains("|NOT_IN_TABLE|0"));
}

TEST(BitPlace, EmptyTablesPackToTheirPaddedSizes)
{
    for (const TableFacts &t : kTables) {
        SCOPED_TRACE(t.category);
        // The parsed table and the computed body size must agree with the fixed facts for every
        // category.
        EXPECT_EQ(BitPlaceCsvHandler::lines(t.category).size(), t.lines);
        EXPECT_EQ(BitPlaceCsvHandler::bodySize(t.category), t.bytes);
        const int alignment = PsAllParameterHandler::getDefaultAlignment(t.category);
        const QByteArray body = BitPlaceCsvHandler::psTableToBinary(t.category, QHash<QString, uint>{}, alignment);
        EXPECT_EQ(body, QByteArray(t.padded, '\0'));
        // An alignment of 0 pads nothing, so the body is exactly bodySize bytes.
        EXPECT_EQ(BitPlaceCsvHandler::psTableToBinary(t.category, QHash<QString, uint>{}, 0).size(), t.bytes);
        // The ordered-values form with no values must give the same padded body as an empty hash.
        EXPECT_EQ(BitPlaceCsvHandler::psValuesToBinary(t.category, {}, alignment), body);
    }
    // System has no bit-place table, so packing and unpacking both give an empty result, even with
    // values or data present.
    EXPECT_TRUE(BitPlaceCsvHandler::psTableToBinary(PS::System, QHash<QString, uint>{{"|X|0", 1}}, 4).isEmpty());
    EXPECT_TRUE(BitPlaceCsvHandler::binaryToPsTable(PS::System, QByteArray(8, '\1')).isEmpty());
    // A category number outside the enumerated ones gives an empty table rather than failing.
    EXPECT_TRUE(BitPlaceCsvHandler::lines(PS::Category(77)).isEmpty());
}

TEST(BitPlace, ValuesAreCutToTheirFieldAndShortBodiesReadZero)
{
    // |TONE_LEVEL|0 is bits 168-175.
    QByteArray body = BitPlaceCsvHandler::psTableToBinary(
        PS::Tone, QList<QPair<QString, uint>>{{"|TONE_LEVEL|0", 5}, {"|TONE_LEVEL|0", 256}}, 4);
    // Both pairs write the same 8-bit field and the later one wins. 256 cut to eight bits is 0, so
    // the earlier 5 does not survive.
    EXPECT_EQ(BitPlaceCsvHandler::binaryToPsTableHash(PS::Tone, body).value("|TONE_LEVEL|0"), 0u);
    body = BitPlaceCsvHandler::psTableToBinary(PS::Tone, QHash<QString, uint>{{"|TONE_LEVEL|0", 0x1FF}}, 4);
    // 0x1FF keeps only its low eight bits and reads back as 0xFF.
    EXPECT_EQ(BitPlaceCsvHandler::binaryToPsTableHash(PS::Tone, body).value("|TONE_LEVEL|0"), 0xFFu);

    // Ten bytes cover bits 0 to 79. Lines that start at bit 80 or beyond fall outside the data and
    // must read 0; the 0xFF fill shows where the data is read.
    QByteArray shortBody(10, char(0xFF));
    const auto pairs = BitPlaceCsvHandler::binaryToPsTable(PS::Tone, shortBody);
    ASSERT_EQ(pairs.size(), 59);
    const auto &lines = BitPlaceCsvHandler::lines(PS::Tone);
    for (qsizetype i = 0; i < pairs.size(); ++i) {
        // Pairs come back in table order, one for each line, even when the body is short.
        EXPECT_EQ(pairs.at(i).first, lines.at(i).key);
        if (lines.at(i).first >= 80)
            EXPECT_EQ(pairs.at(i).second, 0u) << pairs.at(i).first.toStdString();
    }
    // A 16-bit field inside the ten bytes reads as all ones.
    EXPECT_EQ(pairs.at(2).second, 0xFFFFu);  // |TONE_TIMBRE_NUM|0 lies wholly inside
}

TEST(BitPlace, ParsingRules)
{
    // Keys and lines are trimmed of surrounding spaces. A line with fewer than three columns is
    // skipped, and the first empty line ends the table, so |D|0 is never read.
    const auto lines = BitPlaceCsvHandler::parse(" |A|0,0,7 \n|B|0,x,15\nshort,1\n|C|0,16,23\n\n|D|0,24,31\n");
    ASSERT_EQ(lines.size(), 3);  // the short line is skipped, the empty line ends the table
    EXPECT_EQ(lines.at(0).key, "|A|0");
    // "x" as the first bit does not drop |B|0; the line stays with its first bit read as 0.
    EXPECT_EQ(lines.at(1).first, 0u);  // not a number
    EXPECT_EQ(lines.at(2).key, "|C|0");
}

TEST(BitPlace, TablesAreSharedSafelyBetweenThreads)
{
    // Four threads call lines(PS::Synth) at the same moment on first use. Each must see the
    // complete 453-line table, not a partly built one.
    std::vector<std::thread> threads;
    std::vector<qsizetype> counts(4);
    for (int i = 0; i < 4; ++i)
        threads.emplace_back([i, &counts] { counts[size_t(i)] = BitPlaceCsvHandler::lines(PS::Synth).size(); });
    for (auto &t : threads)
        t.join();
    for (qsizetype c : counts)
        EXPECT_EQ(c, 453);
}
