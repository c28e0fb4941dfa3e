/*
 * Checks the SysEx encoders byte by byte: the low-first 7-bit number coding, the fixed short
 * frames, the IPR and IPS layouts, the 8-to-7 packing, CRC-32 and the HBS bulk frame. Expected
 * frames are written in hex; frame() adds the common header F0 7D 16 03 7F, so each case lists
 * only the action and body. expectDataBytesOnly is applied wherever a value could exceed 7 bits,
 * because any inner byte of 0x80 or more would read as a MIDI status byte.
 */
#include "midi/crc32.h"
#include "midi/hbsencoder.h"
#include "midi/iprencoder.h"
#include "midi/ipsencoder.h"
#include "midi/scmencoder.h"

#include "sysextesthelpers.h"

#include <gtest/gtest.h>

using namespace kyv::vyro::sysex;

using zqtest::hex;

namespace {

QByteArray frame(const char *actionAndBody)
{
    return hex("f07d16037f") + hex(actionAndBody);
}

// No byte between the opening F0 and the closing F7 may be a status byte.
void expectDataBytesOnly(const QByteArray &m)
{
    // A failed ASSERT leaves only this helper, so front() and back() are never read on a message
    // that is too short.
    ASSERT_GE(m.size(), 2);
    EXPECT_EQ(static_cast<unsigned char>(m.front()), 0xF0);
    EXPECT_EQ(static_cast<unsigned char>(m.back()), 0xF7);
    for (qsizetype i = 1; i + 1 < m.size(); ++i)
        EXPECT_LT(static_cast<unsigned char>(m[i]), 0x80) << "byte " << i << " of " << m.toHex().constData();
}

}  // namespace

TEST(SevenBitNumbers, EncodeTable)
{
    // Values are masked to the width, then written in 7-bit groups, low first: 200 = 72 + 1·128
    // gives 48 01, and 16 bits of 0x12345 keep 9029 = 69 + 70·128, giving 45 46 00.
    const struct { unsigned char bits; unsigned int value; const char *bytes; } cases[] = {
        {14, 200, "4801"},
        {14, 16384 + 5, "0500"},  // cut to 14 bits
        {0, 123, ""},
        {7, 0x1FF, "7f"},
        {8, 255, "7f01"},
        {16, 0x12345, "454600"},
        {32, 0xFFFFFFFFu, "7f7f7f7f0f"},
    };
    for (const auto &c : cases) {
        QByteArray out;
        encodeTo7bit(out, c.bits, c.value);
        EXPECT_EQ(out, hex(c.bytes)) << int(c.bits) << " bits of " << c.value;
        EXPECT_EQ(out.size(), bit2byteLength(c.bits));
        // The mask 1u << bits is defined only below 32, so widths 0 and 32 are skipped here, and
        // 32 bits is checked separately below.
        if (c.bits > 0 && c.bits < 32) {
            EXPECT_EQ(decodeFrom7bit(out.constData(), c.bits), c.value & ((1u << c.bits) - 1));
        }
    }
    QByteArray top;
    // Bit 31 lands in the fifth group at bit 31 − 28 = 3, hence the closing 08.
    encodeTo7bit(top, 32, 0x80000001u);
    EXPECT_EQ(top, hex("0100000008"));
    EXPECT_EQ(decodeFrom7bit(top.constData(), 32), 0x80000001u);
}

TEST(SevenBitNumbers, BoundsCheckedDecodeStopsAtTheEnd)
{
    const QByteArray m = hex("4801");
    unsigned int v = 0;
    EXPECT_TRUE(decodeFrom7bitAt(m, 0, 14, v));
    EXPECT_EQ(v, 200u);
    // From offset 1 only one of the two bytes a 14-bit read needs is left, so it returns false; a
    // negative offset does too.
    EXPECT_FALSE(decodeFrom7bitAt(m, 1, 14, v));
    EXPECT_FALSE(decodeFrom7bitAt(m, -1, 7, v));
}

TEST(Encoders, FixedFrames)
{
    // Short frames carry category, memory type and a 14-bit number: ACK for Tone, User, 200 gives
    // 03 00 48 01, RJC writes Store as 02, and EBS writes 54 as 36 00.
    const struct { const char *name; QByteArray actual; QByteArray expected; } cases[] = {
        {"EXI", [] { QByteArray m; EXIEncoder().encode(m); return m; }(), hex("f07d16037f09f7")},
        {"ACK", [] { QByteArray m; ACKEncoder(PS::Tone, PS::User, 200).encode(m); return m; }(),
         frame("0a03004801f7")},
        {"RJC", [] { QByteArray m; RJCEncoder(PS::Tone, PS::Store, 7).encode(m); return m; }(),
         frame("0b03020700f7")},
        {"ESS", [] { QByteArray m; ESSEncoder(PS::LcdController, PS::User, 0).encode(m); return m; }(),
         frame("0d30000000f7")},
        {"EBS", [] { QByteArray m; EBSEncoder(PS::All, PS::Store, 54).encode(m); return m; }(),
         frame("0e1f023600f7")},
        {"HBR", [] { QByteArray m; HBREncoder(PS::All, PS::Store, 3).encode(m); return m; }(),
         frame("041f020300f7")},
        {"SBS send", [] { QByteArray m; SBSEncoder(ComputerToKeyboard).encode(m); return m; }(), frame("0803f7")},
        {"SBS receive", [] { QByteArray m; SBSEncoder(KeyboardToComputer).encode(m); return m; }(), frame("0802f7")},
        {"ERR", [] { QByteArray m; ERREncoder(CrcMismatch).encode(m); return m; }(), frame("0f02f7")},
    };
    for (const auto &c : cases)
        EXPECT_EQ(c.actual.toHex(), c.expected.toHex()) << c.name;
}

TEST(Encoders, PlaceholderCategoriesNeverBecomeStatusBytes)
{
    QByteArray m;
    // The enums cast from -1 and the number 0xFFFF are out of range, yet the frame must keep every
    // inner byte below 0x80 and keep its fixed length.
    RJCEncoder(PS::Category(-1), PS::MemType(-1), 0xFFFF).encode(m);
    expectDataBytesOnly(m);
    EXPECT_EQ(m.size(), SCM_LENGTH);
}

TEST(Encoders, IprLayoutAndBlockOrder)
{
    IPREncoder r(PS::System, PS::User);
    r.setParameterSetNumber(200);
    r.setBlockNumbers(1, 2, 3, 4);
    r.setParameterID(33);
    r.setDataIndexNumber(8);
    r.setDataLength(7);
    QByteArray m;
    r.encode(m);
    ASSERT_EQ(m.size(), IPR_LENGTH);
    EXPECT_EQ(m.mid(0, 6), hex("f07d16037f00"));
    // Category System 00, memory User 00, then set number 200 = 48 01.
    EXPECT_EQ(m.mid(6, 4), hex("00004801"));
    // The blocks, set as 1, 2, 3, 4, are written last to first, two groups each.
    EXPECT_EQ(m.mid(10, 8), hex("0400030002000100"));
    EXPECT_EQ(m.mid(18, 6), hex("210008000700"));
    EXPECT_EQ(static_cast<unsigned char>(m[24]), 0xF7);
}

TEST(Encoders, IpsBlockVectorIsPaddedToFour)
{
    IPSEncoder s(PS::Patch, PS::User);
    s.setBlockNumber({5, 6});
    s.setParameterID(105);
    s.setData(434u);
    QByteArray m;
    s.encode(m);
    // With only two blocks given, the missing two are written first as zeros, and the given ones
    // follow in reverse order, as in the IPR.
    EXPECT_EQ(m.mid(10, 8), hex("0000000006000500"));
    EXPECT_EQ(m.mid(24, 2), hex("3203"));  // 434 in 14 bits
    // 24 header bytes, two value bytes and F7.
    EXPECT_EQ(m.size(), 27);
    IPSEncoder t(PS::Patch, PS::User);
    t.setBlockNumber({1, 2, 3, 4, 5, 6});
    EXPECT_EQ(t.blockNumber(), (BlockNumber{1, 2, 3, 4}));
}

TEST(Encoders, IpsValueWidthsAndMasking)
{
    // (parameter of System with that width, value, expected value bytes)
    const struct { unsigned short id; unsigned int value; const char *bytes; } cases[] = {
        {41, 1, ""},            // width 0
        {13, 0x1FF, "7f01"},    // width 8, cut to 0xFF
        {14, 16383, "7f7f"},    // width 14
        {50, 0xFFFF, "7f7f03"}, // width 16
        {24, 0xFFFF, "7f"},     // width 7, cut
    };
    for (const auto &c : cases) {
        IPSEncoder s(PS::System, PS::User);
        s.setParameterID(c.id);
        s.setData(c.value);
        QByteArray m;
        s.encode(m);
        // The value bytes are everything between the 24-byte header and the closing F7.
        EXPECT_EQ(m.mid(24, m.size() - 25).toHex(), QByteArray(c.bytes)) << "id " << c.id;
        expectDataBytesOnly(m);
    }
}

TEST(Encoders, LengthPreconditions)
{
    IPREncoder eightChars(PS::System, PS::User);
    eightChars.setParameterID(0);
    eightChars.setDataLength(7);  // 8 values of 7 bits: 8 bytes
    EXPECT_TRUE(eightChars.lengthPreconditionHolds());
    IPREncoder tooMany(PS::System, PS::User);
    tooMany.setParameterID(31);  // 32 bits: 5 bytes per value
    // Five values of five bytes each, 25 bytes, exceed the 22 value bytes allowed.
    tooMany.setDataLength(4);    // 25 bytes > 22
    EXPECT_FALSE(tooMany.lengthPreconditionHolds());

    IPSEncoder ok(PS::System, PS::User);
    ok.setParameterID(31);
    ok.setData(QVector<unsigned int>{1, 2, 3, 4});  // 20 bytes: 44 < 48
    EXPECT_TRUE(ok.lengthPreconditionHolds());
    ok.setData(QVector<unsigned int>{1, 2, 3, 4, 5});  // 25 bytes: 49
    EXPECT_FALSE(ok.lengthPreconditionHolds());
}

TEST(Packing, Examples)
{
    // Bits run low first across the bytes: FF gives 7F, its top bit plus 01 shifted left by one
    // gives 03, and the two leftover bits fill a final 00.
    EXPECT_EQ(pack8to7(hex("ff01")), hex("7f0300"));
    // Each 0x80 gives only its top bit, which lands one place higher in each next group.
    EXPECT_EQ(pack8to7(hex("80808080808080")), hex("0001020408102040"));
    EXPECT_EQ(pack8to7(QByteArray()), QByteArray());
    EXPECT_EQ(unpack7to8(hex("7f0300").constData(), 3, 2), hex("ff01"));
    EXPECT_EQ(unpack7to8(hex("0001020408102040").constData(), 8, 7), hex("80808080808080"));
}

TEST(Crc32, StandardCheckValues)
{
    // 0xCBF43926 is the standard CRC-32 check value for "123456789".
    EXPECT_EQ(CRC32::crc32(QByteArray("123456789")), 0xCBF43926u);
    EXPECT_EQ(CRC32::crc32(QByteArray()), 0u);
}

TEST(HbsEncoder, LengthAndCrcCoverage)
{
    // 7 bytes fill exactly 8 groups; 16383 is the largest 14-bit length.
    for (const int length : {0, 1, 7, 152, 16383}) {
        HBSEncoder e(PS::Tone, PS::User, 3);
        e.setData(QByteArray(length, '\xAB'));
        QByteArray m;
        e.encode(m);
        EXPECT_EQ(m.size(), hbsMessageLength(length)) << length;
        // 18 fixed bytes: a 12-byte header, five CRC groups and F7.
        EXPECT_EQ(m.size(), 18 + (8 * length + 6) / 7);
        expectDataBytesOnly(m);
        const int packed = (8 * length + 6) / 7;
        // The CRC covers bytes 1 .. 11 + P.
        const unsigned int crc = decodeFrom7bit(m.constData() + 12 + packed, 32);
        EXPECT_EQ(crc, CRC32::crc32(m.mid(1, 11 + packed))) << length;
    }
    HBSEncoder e(PS::Tone, PS::User, 3);
    e.setData(QByteArray(152, 'x'));
    QByteArray m;
    e.encode(m);
    // 152 bytes pack into (1216 + 6) / 7 = 174 groups, and 18 + 174 = 192.
    EXPECT_EQ(m.size(), 192);
    HBSEncoder one(PS::Tone, PS::User, 3);
    one.setData(QByteArray(1, '\x01'));
    QByteArray m1;
    one.encode(m1);
    // L = 1 sits in bytes 10–11, and the single byte 01 packs into the groups 01 00.
    EXPECT_EQ(m1.mid(10, 4), hex("01000100"));  // L = 1, two packed bytes
}
