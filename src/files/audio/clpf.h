#pragma once

#include "files/audio/memorylikefile.h"

namespace kyv::vyro::audio {

// Second-order (biquad) low-pass filter with the coefficients of the well-known audio
// EQ cookbook form. Used to band-limit before down-sampling and after up-sampling.
class CLpf
{
public:
    CLpf() = default;

    // fs: sample rate, fc: cutoff frequency (both Hz), q: quality factor.
    void calc_coeffs(double fs, double fc, double q);
    // Filters count samples of in into out; the filter state starts at zero every call.
    // in and out may be the same array.
    void operate(etc::MemoryLikeFile<double> &in, etc::MemoryLikeFile<double> &out, qint64 count);

    // Denominator, then numerator coefficients.
    double a0 = 0, a1 = 0, a2 = 0, b0 = 0, b1 = 0, b2 = 0;
};

}  // namespace kyv::vyro::audio
