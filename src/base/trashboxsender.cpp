/*
 * Sends an existing path to the Trash.
 */
#include "base/trashboxsender.h"

#include <QFile>
#include <QFileInfo>

namespace kyv::vyro::etc {

bool TrashBoxSender::send(const QString &path)
{
    if (path.isEmpty())
        return false;
    const QFileInfo info(path);
    // exists() follows links, so isSymLink() keeps a dangling link.
    if (!info.exists() && !info.isSymLink())
        return false;
    return QFile::moveToTrash(path);
}

}  // namespace kyv::vyro::etc
