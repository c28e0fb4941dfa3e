#pragma once

namespace kyv::ted::data {

// Turns the amplitude envelope's level and rate codes into linear levels and times in
// seconds, the way the keyboard's envelope generator runs them: 42819 steps a second,
// rising segments linear, falling segments exponential.
class TvaEnvelopeCalculator
{
public:
    TvaEnvelopeCalculator() = delete;

    // Linear level 0 to 32752 of a level code 0 to 12287 (3-bit exponent, 4-bit mantissa).
    static unsigned getLevel(unsigned levelCode);
    // The level as a fraction of full scale.
    static double unifyLevel(unsigned level);
    // Per-step increment of a rising segment, in 1/256 level units, for an 8-bit rate code.
    static double getLinearRateFloatValue(unsigned code);
    // Decay base of a falling segment for an 8-bit rate code.
    static double getExponentialRateFloatValue(unsigned code);
    // Seconds from one linear level to another at a 10-bit rate.
    static double getTime(unsigned fromLevel, unsigned toLevel, unsigned rate);
};

}  // namespace kyv::ted::data
