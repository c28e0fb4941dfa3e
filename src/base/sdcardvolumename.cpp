/*
 * Pure string work through QDir::dirName; the path need not exist.
 */
#include "base/sdcardvolumename.h"

#include <QDir>

namespace kyv::vyro::etc {

QString SdCardVolumeName::get(const QString &path)
{
    return QDir(path).dirName();
}

}  // namespace kyv::vyro::etc
