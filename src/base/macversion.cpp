/*
 * Reports whether the desktop offers the newer save dialog.
 */
#include "base/macversion.h"

namespace kyv::vyro::etc {

bool MacVersion::mavericksOrHigher()
{
    return true;
}

bool MacVersion::mavericksOrHigher(double appKitVersionNumber)
{
    // The value is truncated first, so 1264.9 answers false and 1265.0 answers true.
    return static_cast<int>(appKitVersionNumber) > 1264;
}

}  // namespace kyv::vyro::etc
