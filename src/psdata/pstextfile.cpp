/*
 * Checks that a path names a regular file of bounded size before it is read or replaced.
 * readRefusal() returns a reason text, or the empty string when nothing stands against the path;
 * openForReading() opens under that check, and writeRefusal() applies the same check to a write
 * target.
 */
#include "psdata/pstextfile.h"

#include "base/regularfile.h"

#include <QFileInfo>

namespace kyv::ted::data {

using kyv::vyro::etc::RegularFile;

QString PsTextFile::sizeText(qint64 bytes)
{
    // Only exact multiples take a unit: 1048576 gives "1 MiB", 1536 gives "1536 bytes".
    if (bytes >= 1024 * 1024 && bytes % (1024 * 1024) == 0)
        return QStringLiteral("%1 MiB").arg(bytes / (1024 * 1024));
    if (bytes >= 1024 && bytes % 1024 == 0)
        return QStringLiteral("%1 KiB").arg(bytes / 1024);
    return QStringLiteral("%1 bytes").arg(bytes);
}

QString PsTextFile::readRefusal(const QString &path, qint64 maxBytes)
{
    // Follows links; stats only, so a FIFO or a device is never opened.
    const QFileInfo info(path);
    // A missing file is no refusal: a read then fails at open, and a write creates it.
    if (path.isEmpty() || !info.exists())
        return QString();
    if (!RegularFile::check(path))
        return QStringLiteral("not a regular file");
    if (info.size() > maxBytes)
        return QStringLiteral("larger than %1").arg(sizeText(maxBytes));
    return QString();
}

bool PsTextFile::openForReading(QFile &file, QIODevice::OpenMode mode, qint64 maxBytes)
{
    const QString path = file.fileName();
    if (!readRefusal(path, maxBytes).isEmpty() || !RegularFile::open(file, mode))
        return false;
    // The size is checked again on the open file, since it can change between the stat and the
    // open.
    if (file.size() > maxBytes) {
        file.close();
        return false;
    }
    return true;
}

QString PsTextFile::writeRefusal(const QString &path, qint64 maxBytes)
{
    return readRefusal(path, maxBytes);
}

}  // namespace kyv::ted::data
