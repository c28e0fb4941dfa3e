#include "ui/multiplerundetector.h"

#include <QDir>
#include <QFile>
#include <QMutex>
#include <QStandardPaths>

#include <cerrno>

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

namespace kyv::vyro::etc {

namespace {
const QString kApplicationName = QStringLiteral("BrenvoM4");
}  // namespace

QString MultipleRunDetector::lockFilePath()
{
    const QString runtime = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
    if (!runtime.isEmpty())
        return QDir(runtime).filePath(kApplicationName + QStringLiteral(".lock"));
    // No usable runtime folder: the shared temporary folder, made per user by name.
    return QDir(QDir::tempPath()).filePath(QStringLiteral("%1-%2.lock").arg(kApplicationName).arg(getuid()));
}

bool MultipleRunDetector::multipleRun()
{
    // The descriptor stays open, and the lock held, until the process ends; the kernel
    // drops the lock with the process, so a copy that crashed or was killed leaves
    // nothing behind that blocks the next start. An advisory lock needs no contents
    // and no flush to disk (a lock file written and synced costs a disk flush at every
    // start, and its owner's process id can be reused after a crash).
    static QMutex mutex;
    static int held = -1;
    QMutexLocker lock(&mutex);
    if (held >= 0)
        return false;

    const QByteArray path = QFile::encodeName(lockFilePath());
    const int fd = ::open(path.constData(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
    if (fd >= 0) {
        int result;
        do {
            result = ::flock(fd, LOCK_EX | LOCK_NB);
        } while (result != 0 && errno == EINTR);
        if (result == 0) {
            held = fd;
            return false;
        }
        const int error = errno;
        ::close(fd);
        if (error == EWOULDBLOCK)
            return true;
    }
    // The lock cannot be made at all (unwritable folder, no lock support): refusing
    // would keep the program from ever starting, so it runs without the guard.
    qWarning("MultipleRunDetector: cannot lock %s", path.constData());
    return false;
}

}  // namespace kyv::vyro::etc
