// A private folder for the targets that go through files: in memory (/dev/shm) where
// there is one, so each run costs no disk traffic.
#pragma once

#include <QDir>
#include <QFile>
#include <QString>
#include <QTemporaryDir>

namespace fuzztemp {

inline const QTemporaryDir &folder()
{
    static const QTemporaryDir dir(QDir(QStringLiteral("/dev/shm")).exists()
                                       ? QStringLiteral("/dev/shm/zq-fuzz-XXXXXX")
                                       : QDir::tempPath() + QStringLiteral("/zq-fuzz-XXXXXX"));
    return dir;
}

inline QString path(const QString &name)
{
    return folder().filePath(name);
}

inline bool write(const QString &path, const char *data, qint64 size)
{
    // Removed first: truncating a file that was just written makes some file systems
    // flush it.
    QFile::remove(path);
    QFile f(path);
    return f.open(QIODevice::WriteOnly) && f.write(data, size) == size;
}

inline bool write(const QString &path, const QByteArray &bytes)
{
    return write(path, bytes.constData(), bytes.size());
}

}  // namespace fuzztemp
