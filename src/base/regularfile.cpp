/*
 * Tests and opens only regular files. Plain paths go through POSIX stat, open and fstat, while the
 * program's compiled-in resources, which the operating system cannot see, go through Qt.
 */
#include "base/regularfile.h"

#include <QFileInfo>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace kyv::vyro::etc {

namespace {

bool isResource(const QString &path)
{
    return path.startsWith(QLatin1Char(':')) || path.startsWith(QLatin1String("qrc:"));
}

}  // namespace

bool RegularFile::check(const QString &path)
{
    if (path.isEmpty())
        return false;
    if (isResource(path))
        return QFileInfo(path).isFile();
    struct stat st;
    // stat follows symbolic links, so a link to a regular file passes and a link to a FIFO does
    // not.
    return ::stat(QFile::encodeName(path).constData(), &st) == 0 && S_ISREG(st.st_mode);
}

bool RegularFile::open(QFile &file, QIODevice::OpenMode mode)
{
    if (file.isOpen() || file.fileName().isEmpty())
        return false;
    // The program's own compiled-in files are no user's choice and never block.
    if (isResource(file.fileName()))
        return !(mode & QIODevice::WriteOnly) && file.open(mode);
    // There is no O_CREAT, so a missing file fails; O_CLOEXEC keeps the descriptor out of child
    // processes.
    int flags = O_CLOEXEC | O_NOCTTY | O_NONBLOCK;
    // ReadWrite is both bits together, so it must be tested before WriteOnly alone.
    if ((mode & QIODevice::ReadWrite) == QIODevice::ReadWrite)
        flags |= O_RDWR;
    else if (mode & QIODevice::WriteOnly)
        flags |= O_WRONLY;
    else
        flags |= O_RDONLY;
    if (mode & QIODevice::Truncate)
        flags |= O_TRUNC;
    if (mode & QIODevice::Append)
        flags |= O_APPEND;
    // Without O_NONBLOCK, opening a FIFO waits for its other end.
    const int fd = ::open(QFile::encodeName(file.fileName()).constData(), flags);
    if (fd < 0)
        return false;
    struct stat st;
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(fd);
        return false;
    }
    // Once the file is known to be regular, non-blocking mode is cleared so reads and writes
    // behave as usual. On success QFile owns the descriptor and closes it; on any failure it is
    // closed here.
    const int status = ::fcntl(fd, F_GETFL);
    if (status == -1 || ::fcntl(fd, F_SETFL, status & ~O_NONBLOCK) == -1 ||
        !file.open(fd, mode, QFileDevice::AutoCloseHandle)) {
        ::close(fd);
        return false;
    }
    return true;
}

}  // namespace kyv::vyro::etc
