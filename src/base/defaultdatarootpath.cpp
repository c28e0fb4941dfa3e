#include "base/defaultdatarootpath.h"

#include <QDir>
#include <QStandardPaths>

namespace kyv::vyro::etc {

QString DefaultDataRootPath::get()
{
    // The desktop's music folder (XDG_MUSIC_DIR) when the user configured one; otherwise
    // the "Music" folder inside the home folder.
    QString root = QStandardPaths::writableLocation(QStandardPaths::MusicLocation);
    if (root.isEmpty() || QDir::cleanPath(root) == QDir::cleanPath(QDir::homePath()))
        root = QDir::home().absoluteFilePath(QStringLiteral("Music"));
    root = QDir(root).absolutePath();
    if (!QDir(root).exists())
        QDir().mkpath(root);
    return root;
}

}  // namespace kyv::vyro::etc
