#pragma once

namespace kyv::vyro::audio {

// Largest number of interpolation points lagcoef() serves.
constexpr int kLagcSize = 16;

// Weights of the last lagcoef() call of this thread (weight k at index k). One array per
// thread, so conversions on several threads never mix their weights.
extern thread_local double lagc[kLagcSize];

// Weights of an n-point Lagrange interpolation (n even, 2 to kLagcSize) at the position
// numerator/denominator between the two middle nodes. Other n leave lagc unchanged.
void lagcoef(int n, int denominator, int numerator);

}  // namespace kyv::vyro::audio
