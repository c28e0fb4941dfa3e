/*
 * mainProcess picks a free destination name in the folder, copies the source into it with
 * copyToNewFile and then calls finish; result packs the error code and both paths into a QVariant.
 * copyToNewFile reads and writes in blocks of BlockSize. It emits progress now and then and checks
 * canceled() after each block, and canceled() also waits out a suspension. Every failure path
 * removes the destination file. When the copy stops with the file still open, the final close of
 * the descriptor is handed to a detached thread.
 */
#include "files/filecopycommand.h"

#include "base/availablefilename.h"
#include "base/directorymanager.h"
#include "base/regularfile.h"
#include "base/types/filecopycommandresult.h"

#include <QFile>
#include <QMetaType>

#include <mutex>
#include <thread>

#include <unistd.h>

namespace kyv::vyro::comm {

namespace {

// Progress as two ints, scaled down when the byte counts do not fit.
void intProgress(quint64 done, quint64 total, int &outDone, int &outTotal)
{
    // Byte counts are scaled to fit int. A total of 4294967296 with 2147483648 done gives about
    // 1073741823 of 2147483647.
    constexpr quint64 Max = quint64(std::numeric_limits<int>::max());
    if (total > Max) {
        const double scale = double(Max) / double(total);
        outDone = int(double(done) * scale);
        outTotal = int(Max);
    } else {
        outDone = int(done);
        outTotal = int(total);
    }
}

}  // namespace

FileCopyCommand::FileCopyCommand(const QString &sourcePath, const QString &destinationPath, quint64 byteLimit,
                                 const QDir &destinationFolder, const QString &name, const QString &suffix,
                                 QObject *parent)
    : AbstractCommand(nullptr, parent)
    , m_sourcePath(sourcePath)
    , m_destinationPath(destinationPath)
    , m_byteLimit(byteLimit)
    , m_destinationFolder(destinationFolder)
    , m_name(name)
    , m_suffix(suffix)
{
    // The result type is registered under its full name only once per process, however many
    // commands are built and on whichever threads.
    static std::once_flag once;
    std::call_once(once, [] { qRegisterMetaType<FileCopyCommandResult>("kyv::vyro::comm::FileCopyCommandResult"); });
}

FileCopyCommand::~FileCopyCommand() = default;

bool FileCopyCommand::canceled() const
{
    // Canceling while suspended ends the wait at the next poll of m_suspendPoll (100 ms).
    while (m_suspended.load() && !m_canceled.load())
        std::this_thread::sleep_for(m_suspendPoll);
    return m_canceled.load();
}

void FileCopyCommand::mainProcess()
{
    // The destination path passed to the constructor is replaced here. An empty unique path means
    // no free name was found, which is reported as TargetUnwritable.
    const QString name = etc::AvailableFileName::get(m_name).trimmed();
    const etc::DirectoryManager manager(m_destinationFolder.absolutePath());
    m_destinationPath = manager.getUniqueFilePath(name, m_suffix, true);
    if (m_destinationPath.isEmpty())
        setErrorCode(CommandErrorCode::TargetUnwritable);
    else
        setErrorCode(copyToNewFile(m_sourcePath, m_destinationPath, m_byteLimit));
    // finish runs on both the error path and the copy path.
    finish();
}

QVariant FileCopyCommand::result() const
{
    FileCopyCommandResult r;
    r.errorCode = errorCode();
    r.sourcePath = m_sourcePath;
    r.destinationPath = m_destinationPath;
    return QVariant::fromValue(r);
}

bool FileCopyCommand::isRequiredClearMidiIn() const
{
    return false;
}

CommandErrorCode::T FileCopyCommand::copyToNewFile(const QString &source, const QString &destination, quint64 limit)
{
    QFile in(source);
    QFile out(destination);
    CommandErrorCode::T code = CommandErrorCode::None;
    try {
        if (!etc::RegularFile::open(in))
            throw CommandErrorCode::SourceUnreadable;
        // The name is a new one: no truncate, which on some file systems makes the close
        // write out everything copied so far (ext4's replace-by-truncate heuristic).
        if (!out.open(QIODevice::WriteOnly))
            throw CommandErrorCode::TargetUnwritable;
        // The copy covers the smaller of the file size and the limit, and a negative size counts
        // as 0. With total 0 the loop is skipped, and only the final progress (0 of 0, and 1.0) is
        // emitted.
        const quint64 total = qMin(quint64(qMax<qint64>(0, in.size())), limit);
        quint64 remaining = total;
        QByteArray block;
        int counter = 0;
        while (remaining != 0) {
            // Each read takes at most 102400 bytes. An empty read before the total is reached, for
            // example when the source has shrunk, counts as SourceUnreadable.
            block = in.read(qint64(qMin<quint64>(remaining, BlockSize)));
            if (block.isEmpty())
                throw CommandErrorCode::SourceUnreadable;
            if (out.write(block) != block.size())
                throw CommandErrorCode::TargetUnwritable;
            remaining -= quint64(block.size());
            // The post-increment makes progress fire on blocks 1, 17, 33 and so on, so the first
            // block always reports.
            if (counter++ % 16 == 0) {
                int done = 0, all = 0;
                intProgress(total - remaining, total, done, all);
                emit progress(done, all);
                emit progressByDouble(double(total - remaining) / double(total));
            }
            // Cancel is checked after the block has been written, so the destination may already
            // hold that block when the copy stops.
            if (canceled())
                throw CommandErrorCode::Canceled;
        }
        // A failed flush counts as TargetUnwritable, so unwritten data is not reported as success.
        if (!out.flush())
            throw CommandErrorCode::TargetUnwritable;
        int done = 0, all = 0;
        intProgress(total, total, done, all);
        emit progress(done, all);
        emit progressByDouble(1.0);
    } catch (CommandErrorCode::T e) {
        code = e;
    } catch (...) {
        code = CommandErrorCode::Unexpected;
    }
    in.close();
    if (code != CommandErrorCode::None && out.isOpen()) {
        // Stopped half-way (a cancel): the name goes at once, and the blocks of a copy of
        // gigabytes are given back by the last close, which may take a second; that close
        // runs beside the command, so the cancel ends without waiting for it.
        QFile::remove(destination);
        // If dup fails, out.close() is the last close and runs here, inline.
        const int fd = ::dup(out.handle());
        out.close();
        if (fd >= 0)
            std::thread([fd] { ::close(fd); }).detach();
        return code;
    }
    out.close();
    // Errors that show up only at close are caught here, on the success path.
    if (code == CommandErrorCode::None && out.error() != QFileDevice::NoError)
        code = CommandErrorCode::TargetUnwritable;
    // This covers close errors and failures that left out unopened. In the unopened case the path
    // was a free name, so usually nothing exists to remove.
    if (code != CommandErrorCode::None)
        QFile::remove(destination);
    return code;
}

}  // namespace kyv::vyro::comm

#include "moc_filecopycommand.cpp"
