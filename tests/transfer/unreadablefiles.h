#pragma once

#include "transfertesthelpers.h"

#include <QDir>
#include <QFile>
#include <QList>
#include <QString>

#include <sys/stat.h>

namespace zqtest {

// Files a user may pick or drop that must never be read whole on the GUI thread: a FIFO
// (reading blocks for ever), a link to /dev/zero (never ends), a sparse 3 GiB file and
// a directory. All carry `suffix`, so they pass any filter by extension.
struct UnreadableFile {
    const char *what;
    QString path;
};

inline QList<UnreadableFile> makeUnreadableFiles(const LibrarianFolder &dir, const QString &suffix)
{
    QList<UnreadableFile> files;
    const QString fifo = dir.filePath(QStringLiteral("Fifo") + suffix);
    if (::mkfifo(QFile::encodeName(fifo).constData(), 0600) == 0)
        files.append({"a FIFO", fifo});
    const QString zero = dir.filePath(QStringLiteral("Zero") + suffix);
    if (QFile::link(QStringLiteral("/dev/zero"), zero))
        files.append({"a link to /dev/zero", zero});
    const QString sparse = dir.filePath(QStringLiteral("Sparse") + suffix);
    {
        QFile file(sparse);
        if (file.open(QIODevice::WriteOnly) && file.resize(qint64(3) * 1024 * 1024 * 1024))
            files.append({"a sparse 3 GiB file", sparse});
    }
    const QString folder = dir.filePath(QStringLiteral("Folder") + suffix);
    if (QDir().mkdir(folder))
        files.append({"a directory", folder});
    return files;
}

}  // namespace zqtest
