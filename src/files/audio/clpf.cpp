/*
 * Computes biquad low-pass coefficients from sample rate, cutoff and Q, then filters a sample
 * array once in direct form I, with every coefficient divided by a0.
 */
#include "files/audio/clpf.h"

#include <cmath>

namespace kyv::vyro::audio {

void CLpf::calc_coeffs(double fs, double fc, double q)
{
    const double w = fc * 6.283185307179586 / fs;
    // alpha = sin(w)/(2q); with fs 44100, fc 11025 and q 0.5, w is pi/2 and alpha is 1.
    const double alpha = std::sin(w) / (q + q);
    b1 = 1.0 - std::cos(w);
    a1 = -2.0 * std::cos(w);
    a0 = 1.0 + alpha;
    // b0 and b2 are each half of b1, so the gain at DC is exactly 1.
    b0 = b2 = (1.0 - std::cos(w)) * 0.5;
    a2 = 1.0 - alpha;
}

void CLpf::operate(etc::MemoryLikeFile<double> &in, etc::MemoryLikeFile<double> &out, qint64 count)
{
    if (count < 1)
        return;
    // Normalised once: the quotients are the same numbers the direct form divides out at
    // every sample.
    const double nb0 = b0 / a0, nb1 = b1 / a0, nb2 = b2 / a0, na1 = a1 / a0, na2 = a2 / a0;
    double x1 = 0, x2 = 0, y1 = 0, y2 = 0;
    for (qint64 i = 0; i < count; ++i) {
        // Each input is read before its output is stored, which lets in and out be one array.
        const double x = in.value(quint64(i));
        const double y = nb0 * x + nb1 * x1 + nb2 * x2 - na1 * y1 - na2 * y2;
        out[quint64(i)] = y;
        x2 = x1;
        x1 = x;
        y2 = y1;
        y1 = y;
    }
}

}  // namespace kyv::vyro::audio
