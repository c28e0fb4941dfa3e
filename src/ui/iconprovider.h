#pragma once

#include <QIcon>
#include <QString>

namespace kyv::vyro::etc {

// The desktop's icon for a kind of file, asked once per extension and then cached.
class IconProvider
{
public:
    // The icon of files whose name ends in "." + extension (compared exactly, no dot).
    // When the icon theme has none, the toolkit's own file icon stands in.
    static QIcon associatedFileIcon(const QString &extension);
    static QIcon midiFileIcon();
    static QIcon waveFileIcon();

    // Makes this lookup the one the layers below the GUI use (FileIconSource), so that
    // a data category shows the same icons as the file lists. Called once at start-up.
    static void install();
};

}  // namespace kyv::vyro::etc
