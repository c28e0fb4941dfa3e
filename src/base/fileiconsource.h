#pragma once

#include <QIcon>
#include <QString>

#include <functional>

namespace kyv::vyro::etc {

// Where the layers below the GUI get the desktop's icon for a kind of file. The desktop's
// own lookup needs the widget toolkit, which these layers do not link: the GUI installs
// it at start-up (IconProvider::install()); until then the icon theme is asked directly
// through the file's MIME type, which may give a null icon.
class FileIconSource
{
public:
    // The icon of files whose name ends in "." + extension (no dot).
    using Lookup = std::function<QIcon(const QString &extension)>;

    static QIcon icon(const QString &extension);
    // An empty function restores the theme-only lookup.
    static void setLookup(Lookup lookup);
};

}  // namespace kyv::vyro::etc
