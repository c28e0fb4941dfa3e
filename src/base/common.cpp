/*
 * musicDatDirName is translated once, during static initialization; setupDir creates the folder
 * before returning it.
 */
#include "base/common.h"

#include <QObject>

namespace kyv::vyro::data {

const QString Common::musicDatDirName = QObject::tr("MUSICDAT");

QDir Common::setupDir(const QString &path)
{
    QDir dir(path);
    QDir().mkpath(dir.absolutePath());
    return dir;
}

}  // namespace kyv::vyro::data
