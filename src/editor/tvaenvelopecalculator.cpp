/*
 * Converts envelope codes to linear levels and segment times. A level comes from an exponent
 * chosen by value range plus a 4-bit mantissa scaled by the segment table. getTime builds a rate
 * code from bits of the 10-bit rate, then times a rising segment as linear steps and a falling one
 * as exponential decay at 42819 steps a second.
 */
#include "editor/tvaenvelopecalculator.h"

#include <cmath>

namespace kyv::ted::data {

namespace {
constexpr unsigned s_levelMax = 32767;
constexpr double StepsPerSecond = 42819;

struct LevelSegment {
    unsigned base;
    unsigned step;
};
constexpr LevelSegment LevelSegments[8] = {
    {0, 16}, {256, 16}, {528, 32}, {1072, 64}, {2160, 128}, {4336, 256}, {8688, 512}, {17392, 1024},
};

// A mantissa of 0 would stand still (or never decay); the generator never uses it.
unsigned withNonZeroMantissa(unsigned code)
{
    return (code & 0x0F) == 0 ? code | 1 : code;
}
}  // namespace

unsigned TvaEnvelopeCalculator::getLevel(unsigned v)
{
    unsigned e = 0;
    unsigned m = 0;
    if (v >= 2048) {
        // Example: code 12287 gives exponent (5 + 2) % 8 = 7 and mantissa 15, so 17392 + 15 × 1024
        // = 32752.
        e = ((v >> 11) + 2) % 8;
        m = (v >> 7) & 0x0F;
    } else if (v >= 1024) {
        e = 2;
        m = (v >> 6) & 0x0F;
    } else if (v >= 512) {
        e = 1;
        m = (v >> 5) & 0x0F;
    } else {
        e = 0;
        m = (v >> 5) & 0x0F;
    }
    return LevelSegments[e].base + m * LevelSegments[e].step;
}

double TvaEnvelopeCalculator::unifyLevel(unsigned level)
{
    return level / double(s_levelMax);
}

double TvaEnvelopeCalculator::getLinearRateFloatValue(unsigned code)
{
    const unsigned e = (code >> 4) & 0x0F;
    const double m = code & 0x0F;
    if (e == 0)
        return m;
    if (e == 1)
        return m + 16;
    // Example: code 0x35 has exponent 3 and mantissa 5, so p is 4 and the increment is 21 × 4 + 3
    // = 87.
    const double p = std::ldexp(1.0, int(e) - 1);
    return (m + 16) * p + p - 1;
}

double TvaEnvelopeCalculator::getExponentialRateFloatValue(unsigned code)
{
    const unsigned e = (code >> 4) & 0x0F;
    const double m = code & 0x0F;
    const double scale = std::ldexp(1.0, 21);
    if (e == 0)
        return 4 * m / scale;
    return (m + 16) * std::ldexp(1.0, int(e) + 1) / scale;
}

double TvaEnvelopeCalculator::getTime(unsigned a, unsigned b, unsigned r)
{
    const unsigned h = (r >> 6) & 0x0F;
    const unsigned middle = (r >> 2) & 0x0F;
    // A rising or flat segment: the time is the level difference over the increment per second, so
    // equal levels give 0.
    if (a <= b) {
        unsigned code = 0;
        if (h == 15)
            code = 255;
        else if (h == 0)
            code = (r >> 1) & 0x1F;
        else
            code = ((h + 1) << 4) | middle;
        // A non-zero mantissa keeps the rate above zero, so the division below has a non-zero
        // divisor.
        code = withNonZeroMantissa(code);
        return (double(b) - double(a)) / (getLinearRateFloatValue(code) * StepsPerSecond / 256);
    }
    unsigned code = 0;
    if (h == 14 || h == 15)
        code = 255;
    else if (h == 0)
        code = (r & 0x20) ? (0x20 | ((r >> 1) & 0x0F)) : (r & 0x1F);
    else
        code = ((h + 2) << 4) | middle;
    code = withNonZeroMantissa(code);
    const double k = getExponentialRateFloatValue(code);
    // A decay to zero is timed to about level 8, where the generator cuts it off.
    const double ratio = b > 0 ? (b / double(s_levelMax)) / (a / double(s_levelMax))
                               : (s_levelMax / a) / 4096.0;
    // When b is above 0, the ratio b/a is below 1, as is 1 − k/16, so both logs are negative and
    // the time is positive.
    return std::log(ratio) / std::log(1 - k / 16) / StepsPerSecond;
}

}  // namespace kyv::ted::data
