#pragma once

#include <QByteArray>

namespace kyv::vyro::etc {

// The operating-system release, as far as the pages choose their dialogs by it. On Linux
// there is no system open panel to prefer over Qt's file dialog: the minor version is
// unknown (-1) and isCatalinaOrHigher is false. No process is started.
class OsVersion
{
public:
    static int getMinorVersion();
    static bool isCatalinaOrHigher();
    // The minor number of a "major.minor.patch" version text, or -1 when the text has
    // not exactly three parts or the second is no number ("10.15.7" gives 15).
    static int parseMinorVersion(const QByteArray &versionText);
};

}  // namespace kyv::vyro::etc
