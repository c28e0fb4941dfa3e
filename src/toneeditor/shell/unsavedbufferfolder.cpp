/*
 * Gives each run a private temporary folder for unsaved-edit buffers, marked by a lock file that
 * the run holds under an exclusive flock, and clears the folders of earlier runs. The constructor
 * makes the folder and lock, and the destructor removes them. current() keeps one instance per
 * process, and fileTemplate() names buffer files in it. removeStale() tries each other run's lock:
 * a lock it can take, or a folder left without a lock past the grace time, marks a run that has
 * ended.
 */
#include "toneeditor/shell/unsavedbufferfolder.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

namespace kyv::ted::gui {

namespace {

const char *const kUnsavedFolderPrefix = "ToneEditor-unsaved-";
const char *const kUnsavedLockName = "lock";
// A folder without a lock file is one a run has made but not locked yet, or one whose
// run died in between; past this age it is the latter.
constexpr qint64 kUnsavedUnlockedGraceSeconds = 60;

int unsavedOpenLock(const QString &path, int flags)
{
    // O_NOFOLLOW refuses a lock path that is a symbolic link; O_CLOEXEC keeps the descriptor, and
    // so the lock, out of programs this run executes.
    return ::open(QFile::encodeName(path).constData(), flags | O_RDWR | O_CLOEXEC | O_NOFOLLOW, 0600);
}

}  // namespace

UnsavedBufferFolder::UnsavedBufferFolder(const QString &root)
{
    QDir().mkpath(root);
    QTemporaryDir dir(QDir(root).filePath(QLatin1String(kUnsavedFolderPrefix) + QStringLiteral("XXXXXX")));
    if (!dir.isValid())
        return;
    // O_EXCL makes the lock file new, so the lock belongs to this folder alone.
    const int fd = unsavedOpenLock(dir.filePath(QLatin1String(kUnsavedLockName)), O_CREAT | O_EXCL);
    if (fd < 0)
        return;
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        ::close(fd);
        return;
    }
    // The folder is kept only once the lock is held; on every earlier return QTemporaryDir removes
    // it again.
    dir.setAutoRemove(false);
    m_path = dir.path();
    m_lock = fd;
}

UnsavedBufferFolder::~UnsavedBufferFolder()
{
    if (!m_path.isEmpty())
        QDir(m_path).removeRecursively();
    if (m_lock >= 0)
        ::close(m_lock);
}

UnsavedBufferFolder &UnsavedBufferFolder::current()
{
    static UnsavedBufferFolder folder(QDir::tempPath());
    return folder;
}

QString UnsavedBufferFolder::fileTemplate()
{
    const QString folder = current().path();
    const QString name = QStringLiteral("buffer.XXXXXX");
    // Without a run folder the buffer goes straight into the system temporary folder, under the
    // same prefix.
    return folder.isEmpty() ? QDir(QDir::tempPath()).filePath(QLatin1String(kUnsavedFolderPrefix) + name)
                            : QDir(folder).filePath(name);
}

int UnsavedBufferFolder::removeStale(const QString &root)
{
    const QDir dir(root);
    const QStringList names =
        dir.entryList({QLatin1String(kUnsavedFolderPrefix) + QStringLiteral("*")},
                      QDir::Dirs | QDir::NoSymLinks | QDir::Hidden | QDir::NoDotAndDotDot);
    int removed = 0;
    for (const QString &name : names) {
        const QString folder = dir.absoluteFilePath(name);
        if (folder == current().path())
            continue;
        const QString lockPath = QDir(folder).filePath(QLatin1String(kUnsavedLockName));
        // Opened without O_CREAT, so a missing lock file fails here rather than being made.
        const int fd = unsavedOpenLock(lockPath, 0);
        if (fd < 0) {
            const QFileInfo info(folder);
            const bool young =
                info.lastModified().secsTo(QDateTime::currentDateTime()) < kUnsavedUnlockedGraceSeconds;
            if (QFileInfo::exists(lockPath) || young)
                continue;  // a lock that cannot be opened, or a run just starting
            if (QDir(folder).removeRecursively())
                ++removed;
            continue;
        }
        // Held by a running instance: the lock is refused at once.
        if (::flock(fd, LOCK_EX | LOCK_NB) == 0 && QDir(folder).removeRecursively())
            ++removed;
        ::close(fd);
    }
    return removed;
}

}  // namespace kyv::ted::gui
