#include "files/audio/lagcoef.h"

#include <array>

namespace kyv::vyro::audio {

thread_local double lagc[kLagcSize];

void lagcoef(int n, int denominator, int numerator)
{
    if (n < 2 || n > kLagcSize || n % 2 != 0 || denominator == 0)
        return;
    const double x = double(numerator) / double(denominator);
    // Nodes t_j = j - n/2 + 1, so x lies between nodes n/2 - 1 and n/2.
    double p = 1.0;
    for (int j = 0; j < n; ++j)
        p *= x - (j - 0.5 * n + 1);
    for (int k = 0; k < n; ++k) {
        const double tk = k - 0.5 * n + 1;
        if (x == tk) {
            // At a node the polynomial is that node's sample.
            for (int j = 0; j < n; ++j)
                lagc[j] = j == k ? 1.0 : 0.0;
            return;
        }
    }
    // Factorials are exact in doubles up to 16!, so a table gives the same products.
    static constexpr auto factorial = [] {
        std::array<double, kLagcSize> f{};
        f[0] = 1.0;
        for (int i = 1; i < kLagcSize; ++i)
            f[i] = f[i - 1] * i;
        return f;
    }();
    for (int k = 0; k < n; ++k) {
        const int m = n - 1 - k;
        const double s = (m % 2 == 0) ? 1.0 : -1.0;
        lagc[k] = s * p / (factorial[m] * ((x - (k - 0.5 * n + 1)) * factorial[k]));
    }
}

}  // namespace kyv::vyro::audio
