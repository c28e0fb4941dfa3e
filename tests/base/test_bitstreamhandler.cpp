/*
 * Checks BitStreamHandler's reading and writing of bit ranges in a byte array. Bits are numbered
 * from the least significant bit of byte 0 upward, and a range is given by its first and last bit,
 * both inclusive. Tables pin down edge cases: empty arrays, reversed ranges, fields wider than 32
 * bits and bytes past the end. A sweep then writes every width from 1 to 32 at every offset within
 * a byte, to show that a write changes only its own bits.
 */
#include "base/bitstreamhandler.h"

#include <gtest/gtest.h>

using kyv::BitStreamHandler;

namespace {

// Builds the array from ints, so bytes above 0x7F need no char cast at each call.
QByteArray bytes(std::initializer_list<int> values)
{
    QByteArray a;
    for (int v : values)
        a.append(char(v));
    return a;
}

}  // namespace

TEST(BitStreamHandler, ReadCases)
{
    struct Case {
        QByteArray data;
        quint32 first, last;
        qint64 expected;
    };
    // A read returns -1 for a reversed range or one wider than 32 bits, and bits beyond the array
    // read as zero. Example: for bytes F8 07, bits 3..10 are the top five bits of F8 and the low
    // three of 07, eight ones, giving 0xFF.
    const Case cases[] = {
        {QByteArray(), 0, 7, 0},
        {QByteArray(), 100, 131, 0},
        {bytes({0xF8, 0x07}), 3, 10, 0xFF},
        {bytes({0xF8, 0x07}), 10, 3, -1},
        {bytes({0xF8, 0x07}), 3, 20, 0xFF},     // bytes past the end read as zero
        {bytes({0xF8, 0x07}), 16, 23, 0},       // first byte past the end
        {bytes({0x80}), 7, 7, 1},
        {bytes({0x12, 0x34, 0x56, 0x78}), 0, 31, 0x78563412},
        {bytes({0xFF, 0xFF, 0xFF, 0xFF}), 0, 31, 0xFFFFFFFF},
        {bytes({0xF0, 0xFF, 0xFF, 0xFF, 0x0F}), 4, 35, 0xFFFFFFFF},  // five bytes
        {bytes({0xFF, 0xFF, 0xFF, 0xFF, 0xFF}), 4, 36, -1},          // wider than 32 bits
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(testing::Message() << c.data.toHex().constData() << " [" << c.first << ", " << c.last << "]");
        EXPECT_EQ(BitStreamHandler::read(c.data, c.first, c.last), c.expected);
    }
}

TEST(BitStreamHandler, WriteCases)
{
    struct Case {
        QByteArray before;
        quint32 value, first, last;
        bool ok;
        QByteArray after;
    };
    // A write grows the array to hold its last bit. For example, 0xAB at bits 20..27 of an empty
    // array gives four bytes: B0 in byte 2 and 0A in byte 3. Value bits beyond the width are
    // dropped. A rejected range returns false and leaves the array untouched, even when the array
    // is shorter than the range.
    const Case cases[] = {
        {bytes({0x00, 0x00}), 0xFF, 3, 10, true, bytes({0xF8, 0x07})},
        {bytes({0xFF, 0xFF}), 0xFF, 3, 10, true, bytes({0xFF, 0xFF})},
        {bytes({0xFF, 0xFF}), 0x00, 3, 10, true, bytes({0x07, 0xF8})},
        {QByteArray(), 0xAB, 20, 27, true, bytes({0x00, 0x00, 0xB0, 0x0A})},
        {QByteArray(), 0x1FF, 0, 7, true, bytes({0xFF})},                           // excess bits dropped
        {bytes({0xAA, 0x00, 0x00, 0x00, 0x55}), 0xFFFFFFFF, 4, 35, true, bytes({0xFA, 0xFF, 0xFF, 0xFF, 0x5F})},
        {bytes({0x5F, 0xFF, 0xFF, 0xFF, 0xFA}), 0, 4, 35, true, bytes({0x0F, 0x00, 0x00, 0x00, 0xF0})},
        {bytes({0x12, 0x34, 0x56}), 1, 0, 0, true, bytes({0x13, 0x34, 0x56})},      // array never shrinks
        {bytes({0x12}), 1, 10, 3, false, bytes({0x12})},                            // last < first
        {QByteArray(), 1, 900, 3, false, QByteArray()},                             // unchanged although short
        {bytes({0x12}), 1, 0, 32, false, bytes({0x12})},                            // wider than 32 bits
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(testing::Message() << c.before.toHex().constData() << " <- " << c.value << " [" << c.first << ", " << c.last << "]");
        // The write works in place, so each case works on a copy of its starting bytes.
        QByteArray data = c.before;
        EXPECT_EQ(BitStreamHandler::write(data, c.value, c.first, c.last), c.ok);
        EXPECT_EQ(data.toHex(), c.after.toHex());
    }
}

TEST(BitStreamHandler, WriteThenReadAtEveryOffsetAndWidth)
{
    // Background of alternating bits, so a write that touches a neighbour shows.
    const QByteArray background(6, char(0xA5));
    for (quint32 offset = 0; offset < 8; ++offset) {
        for (quint32 width = 1; width <= 32; ++width) {
            const quint32 first = 8 + offset;  // past the first byte, to check it stays
            const quint32 last = first + width - 1;
            // The expected read-back is the value cut to the width. The shift is done in 64 bits
            // so that width 32 gives an all-ones mask rather than an undefined 32-bit shift.
            const quint64 mask = (quint64(1) << width) - 1;
            for (quint32 value : {0u, 0xFFFFFFFFu, 0x5A5A5A5Au, 0x12345678u, 1u}) {
                QByteArray data = background;
                ASSERT_TRUE(BitStreamHandler::write(data, value, first, last));
                ASSERT_EQ(BitStreamHandler::read(data, first, last), qint64(value & mask))
                    << "offset " << offset << " width " << width << " value " << value;
                ASSERT_EQ(data.size(), background.size());
                // Every bit outside the written range is compared singly with the background,
                // which catches a write that spills into its neighbours.
                for (quint32 bit = 0; bit < quint32(data.size()) * 8; ++bit) {
                    if (bit >= first && bit <= last)
                        continue;
                    ASSERT_EQ(BitStreamHandler::read(data, bit, bit), BitStreamHandler::read(background, bit, bit))
                        << "bit " << bit << " changed by offset " << offset << " width " << width;
                }
            }
        }
    }
}
