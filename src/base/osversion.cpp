/*
 * getMinorVersion always answers -1, so isCatalinaOrHigher is false; parseMinorVersion works on
 * whatever text it is given.
 */
#include "base/osversion.h"

#include <QList>

namespace kyv::vyro::etc {

int OsVersion::getMinorVersion()
{
    return -1;
}

bool OsVersion::isCatalinaOrHigher()
{
    return getMinorVersion() > 14;
}

int OsVersion::parseMinorVersion(const QByteArray &versionText)
{
    QByteArray text = versionText;
    // Anything after a NUL byte is dropped, so "10.15.7" followed by zero padding still splits
    // into three parts.
    const qsizetype nul = text.indexOf('\0');
    if (nul >= 0)
        text.truncate(nul);
    const QList<QByteArray> parts = text.split('.');
    if (parts.size() != 3)
        return -1;
    bool ok = false;
    const int minor = parts.at(1).toInt(&ok, 10);
    return ok ? minor : -1;
}

}  // namespace kyv::vyro::etc
