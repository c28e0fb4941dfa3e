/*
 * Reads signed whole numbers of any length from text as a sign and a 64-bit magnitude that
 * saturates. It then fits them into a signed shown range, or into an unsigned stored range with an
 * offset, comparing magnitudes so that no value wraps.
 */
#include "psdata/wholenumber.h"

#include <algorithm>
#include <limits>

namespace kyv::ted::data {

namespace {

constexpr quint64 kWholeNumberMost = std::numeric_limits<quint64>::max();

// The value of one digit of `radix`; -1 for anything else.
int wholeNumberDigit(QChar c, int radix)
{
    const char16_t u = c.unicode();
    int digit = -1;
    if (u >= u'0' && u <= u'9')
        digit = u - u'0';
    else if (u >= u'a' && u <= u'f')
        digit = 10 + (u - u'a');
    else if (u >= u'A' && u <= u'F')
        digit = 10 + (u - u'A');
    // Hex letters count as digits only for radix 16: in radix 10, 'a' gives 10, which is not below
    // 10, so -1.
    return digit < radix ? digit : -1;
}

}  // namespace

std::optional<WholeNumber> WholeNumber::read(const QString &text, int radix)
{
    const QString trimmed = text.trimmed();
    qsizetype at = 0;
    bool minus = false;
    if (at < trimmed.size() && (trimmed.at(at) == QLatin1Char('+') || trimmed.at(at) == QLatin1Char('-'))) {
        minus = trimmed.at(at) == QLatin1Char('-');
        ++at;
    }
    // The prefix is skipped only when a digit follows it: "0x1F" reads as 31, while "0x" alone
    // fails at the 'x'.
    if (radix == 16 && trimmed.size() - at > 2 && trimmed.at(at) == QLatin1Char('0') &&
        (trimmed.at(at + 1) == QLatin1Char('x') || trimmed.at(at + 1) == QLatin1Char('X')))
        at += 2;
    // Empty text, or a sign alone, is no number.
    if (at >= trimmed.size())
        return std::nullopt;
    quint64 value = 0;
    for (; at < trimmed.size(); ++at) {
        const int digit = wholeNumberDigit(trimmed.at(at), radix);
        if (digit < 0)
            return std::nullopt;
        // When value * radix + digit would pass the largest quint64, the value stays at that
        // largest value for every digit that follows.
        value = value > (kWholeNumberMost - quint64(digit)) / quint64(radix)
            ? kWholeNumberMost
            : value * quint64(radix) + quint64(digit);
    }
    // "-0" is read as zero that is not negative.
    return WholeNumber{minus && value != 0, value};
}

qint64 WholeNumber::fitted(qint64 lowest, qint64 highest) const
{
    // Compared as magnitudes, so that no number of any length wraps.
    if (negative) {
        if (lowest >= 0)
            return lowest;
        // Example: lowest -128 gives -(-127) + 1 = 128; negating lowest directly would overflow
        // for the smallest qint64.
        const quint64 below = quint64(-(lowest + 1)) + 1u;  // |lowest| without overflow
        if (magnitude >= below)
            return lowest;
        // For a range wholly below zero, a number above it gives highest: -5 in [-10, -8] gives
        // -8.
        return std::min(-qint64(magnitude), highest);
    }
    if (highest < 0)
        return highest;
    // Examples: 300 in [0, 127] gives 127; 5 in [10, 20] gives 10.
    if (magnitude >= quint64(highest))
        return highest;
    return std::max(qint64(magnitude), lowest);
}

quint64 WholeNumber::fittedStored(quint64 minimum, quint64 maximum, quint64 offset) const
{
    quint64 stored = 0;
    if (negative)
        stored = magnitude > offset ? 0u : offset - magnitude;  // below zero is below every minimum
    else
        stored = magnitude > kWholeNumberMost - offset ? kWholeNumberMost : offset + magnitude;
    return std::clamp(stored, minimum, maximum);
}

}  // namespace kyv::ted::data
