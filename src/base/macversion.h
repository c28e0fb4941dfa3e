#pragma once

namespace kyv::vyro::etc {

// Whether the desktop offers the newer save dialog, whose chosen filter forces the
// file's extension. On Linux the application's own save dialog is always used, so the
// answer is a constant true.
class MacVersion
{
public:
    static bool mavericksOrHigher();
    // The test itself, for a desktop version number (true from 1265 on).
    static bool mavericksOrHigher(double appKitVersionNumber);
};

}  // namespace kyv::vyro::etc
