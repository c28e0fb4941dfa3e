// The one reading of a whole number written as text, and its fitting into a range
// without wrapping, whatever its length.
#include "psdata/wholenumber.h"

#include <gtest/gtest.h>

#include <limits>
#include <string>

using kyv::ted::data::WholeNumber;

namespace {

// The largest magnitude a reading can hold; longer texts saturate to it rather than wrap.
// kWholeLeast is the signed lower bound used as a range end below.
constexpr quint64 kWholeMost = std::numeric_limits<quint64>::max();
constexpr qint64 kWholeLeast = std::numeric_limits<qint64>::min();

}  // namespace

TEST(WholeNumberTest, ReadsWholeNumbersOfTheRadixOfAnyLength)
{
    const struct {
        const char *text;
        int radix;
        bool number;
        bool negative;
        quint64 magnitude;
    } cases[] = {
        {"77", 10, true, false, 77},
        {"+5", 10, true, false, 5},
        {" 50 ", 10, true, false, 50},
        {"007", 10, true, false, 7},
        {"-5", 10, true, true, 5},
        {"-0", 10, true, false, 0},
        {"4294967296", 10, true, false, 4294967296u},
        {"-99999999999999999999999", 10, true, true, kWholeMost},
        {"18446744073709551615", 10, true, false, kWholeMost},
        {"18446744073709551616", 10, true, false, kWholeMost},
        {"", 10, false, false, 0},
        {"-", 10, false, false, 0},
        {"abc", 10, false, false, 0},
        {"1e3", 10, false, false, 0},
        {"50.0", 10, false, false, 0},
        {"0x10", 10, false, false, 0},
        {"- 5", 10, false, false, 0},
        {"1f", 10, false, false, 0},
        {"1f", 16, true, false, 0x1F},
        {"ABC", 16, true, false, 0xABC},
        {"0x1F", 16, true, false, 0x1F},
        {"-0X10", 16, true, true, 0x10},
        {"0x", 16, false, false, 0},
        {"g", 16, false, false, 0},
        {"FFFFFFFFFFFFFFFFFFFF", 16, true, false, kWholeMost},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(std::string(c.text) + " radix " + std::to_string(c.radix));
        const std::optional<WholeNumber> read = WholeNumber::read(QString::fromLatin1(c.text), c.radix);
        ASSERT_EQ(read.has_value(), c.number);
        if (!read)
            continue;
        EXPECT_EQ(read->negative, c.negative);
        EXPECT_EQ(read->magnitude, c.magnitude);
    }
}

TEST(WholeNumberTest, FitsIntoTheShownRangeWithoutWrapping)
{
    const struct {
        bool negative;
        quint64 magnitude;
        qint64 lowest;
        qint64 highest;
        // fitted clamps the signed value into [lowest, highest] without wrapping. For example, -70
        // in [-63, 63] gives -63, and -5 in [0, 127] gives 0. A negative magnitude of 2^63 is
        // exactly qint64's minimum, and kWholeMost negative clamps to it too.
        qint64 fitted;
    } cases[] = {
        {false, 5, 0, 127, 5},
        {true, 5, 0, 127, 0},
        {true, 70, -63, 63, -63},
        {true, 63, -63, 63, -63},
        {true, 62, -63, 63, -62},
        {false, 70, -63, 63, 63},
        {false, kWholeMost, -64, 63, 63},
        {true, kWholeMost, -64, 63, -64},
        {true, kWholeMost, kWholeLeast, 0, kWholeLeast},
        {true, quint64(1) << 63, kWholeLeast, 0, kWholeLeast},
        {false, 3, 10, 20, 10},
        {true, 3, -20, -10, -10},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE((c.negative ? "-" : "") + std::to_string(c.magnitude));
        EXPECT_EQ((WholeNumber{c.negative, c.magnitude}.fitted(c.lowest, c.highest)), c.fitted);
    }
    // Stored values from 40 to 88 shown with offset 64 (-24 .. +24).
    EXPECT_EQ((WholeNumber{true, 70}.fittedStored(40, 88, 64)), 40u);
    EXPECT_EQ((WholeNumber{true, 64}.fittedStored(40, 88, 64)), 40u);
    // The stored value is offset plus the signed value, clamped to the stored range. Here 64 - 10
    // = 54; -70 and -64 give 64 - 70 = -6 and 0, both clamped to 40. Offset 1 with the largest
    // magnitude still stops at kWholeMost instead of wrapping.
    EXPECT_EQ((WholeNumber{true, 10}.fittedStored(40, 88, 64)), 54u);
    EXPECT_EQ((WholeNumber{false, kWholeMost}.fittedStored(40, 88, 64)), 88u);
    EXPECT_EQ((WholeNumber{false, kWholeMost}.fittedStored(0, kWholeMost, 1)), kWholeMost);
    EXPECT_EQ((WholeNumber{true, 1}.fittedStored(0, kWholeMost, 0)), 0u);
}
