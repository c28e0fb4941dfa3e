#include "base/filerenamer.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QUuid>

#include <cerrno>
#include <cstdio>

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>

namespace kyv::vyro::etc {

namespace {

bool lstatPath(const QString &path, struct stat *st)
{
    return ::lstat(QFile::encodeName(path).constData(), st) == 0;
}

// Renames without ever replacing an existing target.
bool renameNoReplace(const QString &from, const QString &to)
{
    const QByteArray src = QFile::encodeName(from);
    const QByteArray dst = QFile::encodeName(to);
#if defined(SYS_renameat2)
    constexpr unsigned kRenameNoReplace = 1;  // RENAME_NOREPLACE
    if (::syscall(SYS_renameat2, AT_FDCWD, src.constData(), AT_FDCWD, dst.constData(), kRenameNoReplace) == 0)
        return true;
    if (errno != EINVAL && errno != ENOSYS)
        return false;
#endif
    // File systems without the flag: check, then rename (a small window remains).
    struct stat st {};
    if (lstatPath(to, &st))
        return false;
    return ::rename(src.constData(), dst.constData()) == 0;
}

QString parentOf(const QString &path)
{
    return QFileInfo(QDir::cleanPath(path)).absolutePath();
}

}  // namespace

bool FileRenamer::execute(const QString &oldPath, const QString &newPath)
{
    const QString from = QDir::cleanPath(QFileInfo(oldPath).absoluteFilePath());
    const QString to = QDir::cleanPath(QFileInfo(newPath).absoluteFilePath());
    if (parentOf(from) != parentOf(to))
        return false;
    const QString newName = QFileInfo(to).fileName();
    const QString oldName = QFileInfo(from).fileName();
    if (newName.isEmpty() || newName.startsWith(QLatin1Char('.')))
        return false;

    struct stat source {};
    if (!lstatPath(from, &source))
        return false;
    if (newName == oldName)
        return true;

    if (newName.compare(oldName, Qt::CaseInsensitive) != 0)
        return renameNoReplace(from, to);

    // Only the case differs. On a case-sensitive file system the new name is another
    // name, free or taken; on a case-insensitive one it finds the file itself.
    struct stat target {};
    if (!lstatPath(to, &target))
        return renameNoReplace(from, to);
    if (target.st_dev != source.st_dev || target.st_ino != source.st_ino)
        return false;  // another file holds the new name

    // Case-insensitive: go through a fresh hidden name in the same folder.
    const QString temporary = parentOf(from) + QStringLiteral("/.zq-rename-")
        + QUuid::createUuid().toString(QUuid::Id128);
    if (!renameNoReplace(from, temporary))
        return false;
    if (renameNoReplace(temporary, to))
        return true;
    renameNoReplace(temporary, from);
    return false;
}

}  // namespace kyv::vyro::etc
