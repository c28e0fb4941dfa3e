#include "base/wholefilewriter.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QRegularExpression>

#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace kyv::vyro::etc {

namespace {

const QLatin1String kWholeFileTemporaryPrefix(".zqsave-");
const QLatin1String kWholeFileTemporarySuffix(".part");
constexpr int kWholeFileRandomLength = 6;
constexpr int kWholeFileCreateAttempts = 64;

const QRegularExpression &wholeFileTemporaryPattern()
{
    static const QRegularExpression pattern(QStringLiteral("^\\.zqsave-[A-Za-z0-9]{%1}\\.part$")
                                                .arg(kWholeFileRandomLength));
    return pattern;
}

QString wholeFileTemporaryName()
{
    static const char alphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
    QString name = kWholeFileTemporaryPrefix;
    for (int i = 0; i < kWholeFileRandomLength; ++i)
        name += QLatin1Char(alphabet[QRandomGenerator::global()->bounded(int(sizeof(alphabet) - 1))]);
    return name + kWholeFileTemporarySuffix;
}

bool wholeFileSameNode(const struct stat &a, const struct stat &b)
{
    return a.st_dev == b.st_dev && a.st_ino == b.st_ino;
}

// Takes the advisory lock that marks a temporary as being written, waiting while a
// clean-up holds it to look. False only when the lock is taken by nobody (a file system
// without locks): the save still goes on.
bool wholeFileLock(int fd)
{
    while (::flock(fd, LOCK_EX) != 0) {
        if (errno != EINTR)
            return false;
    }
    return true;
}


}  // namespace

WholeFileWriter::WholeFileWriter(const QString &targetPath, QObject *parent)
    : QIODevice(parent)
    , m_target(targetPath)
{ }

WholeFileWriter::~WholeFileWriter()
{
    discardTemporary();
}

bool WholeFileWriter::isTemporaryName(const QString &fileName)
{
    return wholeFileTemporaryPattern().match(fileName).hasMatch();
}

int WholeFileWriter::removeStaleTemporaries(const QString &folder)
{
    const QDir dir(folder);
    const QStringList names = dir.entryList({kWholeFileTemporaryPrefix + QLatin1Char('*')},
                                            QDir::Files | QDir::Hidden | QDir::NoSymLinks | QDir::System);
    int removed = 0;
    for (const QString &name : names) {
        if (!isTemporaryName(name))
            continue;
        const QByteArray path = QFile::encodeName(dir.absoluteFilePath(name));
        const int fd = ::open(path.constData(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
        if (fd < 0)
            continue;
        // A lock that cannot be had belongs to a running save; one the file system cannot
        // give at all tells nothing, so the file stays then too.
        struct stat opened;
        struct stat named;
        if (::fstat(fd, &opened) == 0 && S_ISREG(opened.st_mode) && ::flock(fd, LOCK_EX | LOCK_NB) == 0
            && ::lstat(path.constData(), &named) == 0 && wholeFileSameNode(opened, named)
            && ::unlink(path.constData()) == 0)
            ++removed;
        ::close(fd);
    }
    return removed;
}

bool WholeFileWriter::open(OpenMode mode)
{
    if (isOpen() || m_fd >= 0) {
        setErrorString(QStringLiteral("already open"));
        return false;
    }
    if ((mode & ReadWrite) != WriteOnly || mode.testAnyFlags(Append | NewOnly | ExistingOnly)) {
        setErrorString(QStringLiteral("only a new file can be written"));
        return false;
    }
    m_failed = false;
    setErrorString(QString());

    // A link is written through: the file it points at is replaced, the link stays.
    const QFileInfo target(m_target);
    m_resolved = target.absoluteFilePath();
    if (target.isSymLink()) {
        const QString canonical = target.canonicalFilePath();
        m_resolved = canonical.isEmpty() ? target.symLinkTarget() : canonical;
    }
    if (QFileInfo(m_resolved).fileName().isEmpty()) {
        setErrorString(QStringLiteral("no file name"));
        return false;
    }
    const QByteArray resolved = QFile::encodeName(m_resolved);
    struct stat existing;
    m_replacesExisting = ::stat(resolved.constData(), &existing) == 0;
    if (m_replacesExisting) {
        if (!S_ISREG(existing.st_mode)) {
            setErrorString(QStringLiteral("not a regular file"));
            return false;
        }
        if (::access(resolved.constData(), W_OK) != 0) {
            setErrorString(qt_error_string(errno));
            return false;
        }
        m_existingMode = unsigned(existing.st_mode & 07777);
    }

    const QString folder = QFileInfo(m_resolved).absolutePath();
    removeStaleTemporaries(folder);
    // A file the user keeps private stays private while it is written.
    const mode_t createMode = m_replacesExisting ? 0600 : 0666;
    for (int attempt = 0; attempt < kWholeFileCreateAttempts; ++attempt) {
        const QString temporary = QDir(folder).absoluteFilePath(wholeFileTemporaryName());
        const QByteArray name = QFile::encodeName(temporary);
        const int fd = ::open(name.constData(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, createMode);
        if (fd < 0) {
            if (errno == EEXIST)
                continue;
            setErrorString(qt_error_string(errno));
            return false;
        }
        // A clean-up may have looked at the new file before the lock was on it, found it
        // unlocked and removed it: then it is made again under another name.
        struct stat opened;
        struct stat named;
        if (wholeFileLock(fd) && (::fstat(fd, &opened) != 0 || ::lstat(name.constData(), &named) != 0
                                  || !wholeFileSameNode(opened, named))) {
            ::close(fd);
            continue;
        }
        m_fd = fd;
        m_temporary = temporary;
        QIODevice::open(WriteOnly | Unbuffered);
        return true;
    }
    setErrorString(QStringLiteral("no temporary file could be made"));
    return false;
}

qint64 WholeFileWriter::readData(char *, qint64)
{
    return -1;
}

qint64 WholeFileWriter::writeData(const char *data, qint64 size)
{
    if (m_fd < 0 || m_failed)
        return -1;
    qint64 left = size;
    while (left > 0) {
        const ssize_t written = ::write(m_fd, data, size_t(left));
        if (written < 0 && errno == EINTR)
            continue;
        if (written <= 0) {
            // Once a write failed the file is not whole whatever follows: nothing more is
            // taken and commit() keeps the target.
            fail(written < 0 ? errno : ENOSPC);
            return -1;
        }
        data += written;
        left -= written;
    }
    return size;
}

bool WholeFileWriter::seek(qint64 pos)
{
    if (m_fd < 0 || m_failed || !QIODevice::seek(pos))
        return false;
    if (::lseek(m_fd, off_t(pos), SEEK_SET) < 0) {
        fail(errno);
        return false;
    }
    return true;
}

qint64 WholeFileWriter::size() const
{
    struct stat st;
    if (m_fd < 0 || ::fstat(m_fd, &st) != 0)
        return 0;
    return qint64(st.st_size);
}

void WholeFileWriter::fail(int code)
{
    m_failed = true;
    setErrorString(qt_error_string(code));
}

bool WholeFileWriter::commit()
{
    if (m_fd < 0) {
        setErrorString(QStringLiteral("not open"));
        return false;
    }
    const QByteArray temporary = QFile::encodeName(m_temporary);
    if (!m_failed) {
        // The name is renamed, the open file is synced: they must be one file. A writer
        // that filled the temporary by its name would otherwise have written a file that
        // replaced ours, and it would take the target's place unsynced.
        struct stat opened;
        struct stat named;
        if (::fstat(m_fd, &opened) != 0 || ::lstat(temporary.constData(), &named) != 0) {
            fail(errno);
        } else if (!wholeFileSameNode(opened, named)) {
            m_failed = true;
            setErrorString(QStringLiteral("the temporary file was replaced"));
        }
    }
    if (!m_failed) {
        // The bytes reach the disk before the name is taken: a power loss leaves either
        // file whole. A file system that cannot sync says EINVAL; anything else (EIO,
        // ENOSPC, EDQUOT from a delayed write) means the bytes are not all there.
        if (::fsync(m_fd) != 0 && errno != EINVAL)
            fail(errno);
    }
    if (!m_failed && m_replacesExisting)
        ::fchmod(m_fd, mode_t(m_existingMode));
    if (!m_failed && std::rename(temporary.constData(), QFile::encodeName(m_resolved).constData()) != 0)
        fail(errno);
    if (m_failed) {
        discardTemporary();
        return false;
    }
    // The lock goes only now: the temporary's name is already gone.
    ::close(m_fd);
    m_fd = -1;
    m_temporary.clear();
    QIODevice::close();
    syncFolder(QFileInfo(m_resolved).absolutePath());
    return true;
}

void WholeFileWriter::cancelWriting()
{
    discardTemporary();
}

void WholeFileWriter::close()
{
    discardTemporary();
}

void WholeFileWriter::discardTemporary()
{
    if (m_fd >= 0) {
        // Removed while still locked, so no clean-up meets it half-gone; a file that took
        // its name is not ours to remove.
        const QByteArray name = QFile::encodeName(m_temporary);
        struct stat opened;
        struct stat named;
        if (::fstat(m_fd, &opened) == 0 && ::lstat(name.constData(), &named) == 0 && wholeFileSameNode(opened, named))
            ::unlink(name.constData());
        ::close(m_fd);
        m_fd = -1;
    }
    m_temporary.clear();
    if (isOpen())
        QIODevice::close();
}

QString WholeFileWriter::writeFile(const QString &targetPath, const QByteArray &bytes)
{
    WholeFileWriter writer(targetPath);
    if (!writer.open(WriteOnly) || writer.write(bytes) != bytes.size() || !writer.commit()) {
        const QString reason = writer.errorString();
        writer.cancelWriting();
        return reason.isEmpty() ? QStringLiteral("the file could not be written") : reason;
    }
    return QString();
}

void WholeFileWriter::syncFolder(const QString &folder)
{
    const int fd = ::open(QFile::encodeName(folder).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)
        return;
    ::fsync(fd);
    ::close(fd);
}

}  // namespace kyv::vyro::etc
