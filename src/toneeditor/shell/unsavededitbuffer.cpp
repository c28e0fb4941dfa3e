#include "toneeditor/shell/unsavededitbuffer.h"

#include "psdata/psdatacontainer.h"
#include "toneeditor/shell/unsavedbufferfolder.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QList>
#include <QRegularExpression>
#include <QSet>
#include <QTemporaryFile>

#include <algorithm>
#include <atomic>
#include <climits>
#include <condition_variable>
#include <cstdio>
#include <mutex>
#include <optional>
#include <thread>

namespace kyv::ted::gui {

namespace {

// A save that was killed half-way leaves its temporary ("<file>.XXXXXX") beside the file.
// The buffer files of one folder are all made by running buffers, so the folder is listed
// once in a run, at its first write, and a buffer file's leftovers are removed before the
// file is first written; whatever appears in the folder later belongs to a running save.
struct UnsavedSweepState {
    std::mutex mutex;
    // Folder -> buffer file name -> the leftovers the listing found for it.
    QHash<QString, QHash<QString, QStringList>> leftovers;
};

UnsavedSweepState &unsavedSweepState()
{
    static UnsavedSweepState state;
    return state;
}

// Removes the leftovers of the file `path`; true when its folder had to be listed for it.
bool unsavedSweep(const QString &path)
{
    const QFileInfo target(path);
    const QString folder = target.absolutePath();
    UnsavedSweepState &state = unsavedSweepState();
    QStringList found;
    bool listed = false;
    {
        const std::lock_guard<std::mutex> lock(state.mutex);
        auto folderLeftovers = state.leftovers.find(folder);
        if (folderLeftovers == state.leftovers.end()) {
            listed = true;
            folderLeftovers = state.leftovers.insert(folder, {});
            static const QRegularExpression temporary(QStringLiteral("^(.+)\\.[A-Za-z0-9]{6}$"));
            const QStringList names =
                QDir(folder).entryList(QDir::Files | QDir::Hidden | QDir::NoSymLinks | QDir::System);
            for (const QString &name : names) {
                const QRegularExpressionMatch match = temporary.match(name);
                if (match.hasMatch())
                    (*folderLeftovers)[match.captured(1)].append(name);
            }
        }
        found = folderLeftovers->take(target.fileName());
    }
    for (const QString &name : found) {
        const QFileInfo info(QDir(folder).filePath(name));
        if (!info.isSymLink() && info.isFile())
            QFile::remove(info.absoluteFilePath());
    }
    return listed;
}

// The new bytes go to a file beside the buffer ("<file>.XXXXXX") that then replaces it, so
// that a full disk leaves the previous edits whole. Nothing is synced to disk: the buffers
// do not outlive their run, and the folder of a run that ended without removing it (the
// system went down with it) is removed by the next start.
bool unsavedWriteFile(const QString &path, const QByteArray &bytes)
{
    QTemporaryFile file(path + QStringLiteral(".XXXXXX"));
    if (!file.open())
        return false;
    // The explicit flush matters: a write error of the buffered tail shows only there.
    if (file.write(bytes) != bytes.size() || !file.flush())
        return false;
    file.close();
    if (::rename(QFile::encodeName(file.fileName()).constData(), QFile::encodeName(path).constData()) != 0)
        return false;
    file.setAutoRemove(false);
    return true;
}

}  // namespace

// The thread that puts the buffer's copies on disk. Of each file it keeps the newest copy
// not yet begun and writes one file at a time, so that a copy never overtakes a newer one
// of the same file; the owner may take a waiting copy over and write it itself, after the
// write of that file under way.
class UnsavedBufferWriter
{
public:
    struct Job {
        QString baseName;
        QString path;
        QMap<QString, QString> values;  // shared with the set, copied when the set changes
    };
    using Done = std::function<void(const QString &baseName, const QString &path, bool saved)>;

    UnsavedBufferWriter(QObject *owner, Done done)
        : m_owner(owner)
        , m_done(std::move(done))
        , m_write(unsavedWriteFile)
        , m_thread([this] { run(); })
    { }

    ~UnsavedBufferWriter()
    {
        {
            const std::lock_guard<std::mutex> lock(m_mutex);
            m_stop = true;
            m_pending.clear();
            m_order.clear();
        }
        m_wake.notify_all();
        m_thread.join();
    }

    void setWrite(UnsavedEditBuffer::DiskWrite write)
    {
        const std::lock_guard<std::mutex> lock(m_mutex);
        m_write = write ? std::move(write) : UnsavedEditBuffer::DiskWrite(unsavedWriteFile);
    }

    // A newer copy replaces the one of the same file that waits, in its place.
    void put(Job job)
    {
        {
            const std::lock_guard<std::mutex> lock(m_mutex);
            if (!m_pending.contains(job.path))
                m_order.append(job.path);
            m_pending.insert(job.path, std::move(job));
        }
        m_wake.notify_one();
    }

    // Returns when `path` holds its newest copy: true, or false when its last write failed.
    bool settle(const QString &path)
    {
        std::optional<Job> job;
        UnsavedEditBuffer::DiskWrite diskWrite;
        {
            std::unique_lock<std::mutex> lock(m_mutex);
            if (const auto waiting = m_pending.find(path); waiting != m_pending.end()) {
                job = std::move(*waiting);
                m_pending.erase(waiting);
                m_order.removeOne(path);
            }
            m_settled.wait(lock, [&] { return m_busy != path; });
            diskWrite = m_write;
        }
        if (job)
            writeOwn(*job, diskWrite);
        const std::lock_guard<std::mutex> lock(m_mutex);
        return !m_failed.contains(path);
    }

    // Returns when every file holds its newest copy.
    void settleAll()
    {
        QList<Job> jobs;
        UnsavedEditBuffer::DiskWrite diskWrite;
        {
            std::unique_lock<std::mutex> lock(m_mutex);
            for (const QString &path : std::as_const(m_order))
                jobs.append(m_pending.take(path));
            m_order.clear();
            m_settled.wait(lock, [&] { return m_busy.isEmpty(); });
            diskWrite = m_write;
        }
        for (const Job &job : std::as_const(jobs))
            writeOwn(job, diskWrite);
    }

    // Forgets the copy of `path` not yet begun and waits for its write under way.
    void drop(const QString &path)
    {
        std::unique_lock<std::mutex> lock(m_mutex);
        if (m_pending.remove(path) > 0)
            m_order.removeOne(path);
        m_settled.wait(lock, [&] { return m_busy != path; });
        m_failed.remove(path);
    }

    UnsavedEditBuffer::DiskWork work() const
    {
        UnsavedEditBuffer::DiskWork work;
        work.writes = m_writes;
        work.ownerWrites = m_ownerWrites;
        work.listings = m_listings;
        work.ownerListings = m_ownerListings;
        return work;
    }

private:
    bool writeJob(const Job &job, const UnsavedEditBuffer::DiskWrite &diskWrite, bool owner)
    {
        if (unsavedSweep(job.path)) {
            ++m_listings;
            if (owner)
                ++m_ownerListings;
        }
        const bool saved = diskWrite(job.path, UnsavedEditBuffer::setFileBytes(job.values));
        {
            const std::lock_guard<std::mutex> lock(m_mutex);
            if (saved)
                m_failed.remove(job.path);
            else
                m_failed.insert(job.path);
        }
        ++m_writes;
        if (owner)
            ++m_ownerWrites;
        return saved;
    }

    void writeOwn(const Job &job, const UnsavedEditBuffer::DiskWrite &diskWrite)
    {
        const bool saved = writeJob(job, diskWrite, true);
        m_done(job.baseName, job.path, saved);
    }

    void run()
    {
        std::unique_lock<std::mutex> lock(m_mutex);
        for (;;) {
            m_wake.wait(lock, [this] { return m_stop || !m_order.isEmpty(); });
            if (m_stop)
                return;
            const QString path = m_order.takeFirst();
            const Job job = m_pending.take(path);
            const UnsavedEditBuffer::DiskWrite diskWrite = m_write;
            m_busy = path;
            lock.unlock();
            const bool saved = writeJob(job, diskWrite, false);
            lock.lock();
            m_busy.clear();
            m_settled.notify_all();
            // Told on the owner's thread; dropped with the owner.
            QMetaObject::invokeMethod(
                m_owner,
                [done = m_done, baseName = job.baseName, path = job.path, saved] { done(baseName, path, saved); },
                Qt::QueuedConnection);
        }
    }

    QObject *m_owner;
    Done m_done;
    std::mutex m_mutex;
    std::condition_variable m_wake;
    std::condition_variable m_settled;
    QHash<QString, Job> m_pending;  // by path
    QList<QString> m_order;  // the paths of m_pending, oldest first
    QString m_busy;  // the path being written by the thread
    QSet<QString> m_failed;  // the paths whose last write failed: they hold an older copy
    bool m_stop = false;
    UnsavedEditBuffer::DiskWrite m_write;
    std::atomic<int> m_writes{0};
    std::atomic<int> m_ownerWrites{0};
    std::atomic<int> m_listings{0};
    std::atomic<int> m_ownerListings{0};
    std::thread m_thread;  // last: it starts once the rest is made
};

UnsavedEditBuffer::UnsavedEditBuffer(PsFileProblem problem, QObject *parent)
    : QObject(parent)
    , m_problem(std::move(problem))
{
    QElapsedTimer started;
    started.start();
    m_clock = [started] { return started.elapsed(); };
    m_timer.setSingleShot(true);
    connect(&m_timer, &QTimer::timeout, this, &UnsavedEditBuffer::writeDue);
    m_writer = std::make_unique<UnsavedBufferWriter>(
        this, [this](const QString &baseName, const QString &path, bool saved) { wrote(baseName, path, saved); });
}

UnsavedEditBuffer::~UnsavedEditBuffer()
{
    // The write under way ends before its file goes; the writes still waiting go with
    // the files.
    m_timer.stop();
    m_writer.reset();
}

bool UnsavedEditBuffer::edit(const QString &baseName, PsDataContainer *source)
{
    if (!isUsablePsBaseName(baseName))
        return true;
    if (!m_files.contains(baseName)) {
        // In this run's own folder, which the next start removes should this run be killed.
        QSharedPointer<QTemporaryFile> file(new QTemporaryFile(UnsavedBufferFolder::fileTemplate()));
        if (!file->open()) {
            m_problem(QStringLiteral("Cannot Keep the Edits of ") + baseName, file->fileTemplate());
            return false;
        }
        file->close();
        m_files.insert(baseName, file);
        emit added(baseName);
    }
    m_waiting.insert(baseName, source);
    // The round starts when the event loop next runs, so that it takes every linked set
    // that this edit changes.
    if (!m_timer.isActive())
        schedule();
    return true;
}

void UnsavedEditBuffer::schedule()
{
    if (m_waiting.isEmpty()) {
        m_timer.stop();
        return;
    }
    const qint64 now = m_clock();
    const qint64 due = m_roundDone ? m_lastRound + m_writeInterval : now;
    m_timer.start(int(std::clamp<qint64>(due - now, 0, INT_MAX)));
}

void UnsavedEditBuffer::writeDue()
{
    m_timer.stop();
    if (m_waiting.isEmpty())
        return;
    const qint64 now = m_clock();
    if (m_roundDone && now - m_lastRound < m_writeInterval) {
        schedule();
        return;
    }
    // One due time for every waiting set: the interval counts from this round's start.
    m_lastRound = now;
    m_roundDone = true;
    handOver();
}

void UnsavedEditBuffer::handOver()
{
    const QStringList names = m_waiting.keys();
    for (const QString &name : names)
        handOver(name);
}

void UnsavedEditBuffer::handOver(const QString &baseName)
{
    const QPointer<PsDataContainer> container = m_waiting.take(baseName);
    const auto file = m_files.constFind(baseName);
    if (container && file != m_files.constEnd())
        m_writer->put({baseName, (*file)->fileName(), container->data()});
}

void UnsavedEditBuffer::wrote(const QString &baseName, const QString &path, bool saved)
{
    // A set dropped meanwhile, or given a new file, is not told of its old one.
    if (this->path(baseName) != path)
        return;
    if (!saved) {
        m_problem(QStringLiteral("Cannot Keep the Edits of ") + baseName + QStringLiteral(": ") + path, path);
        return;
    }
    emit written(baseName);
}

bool UnsavedEditBuffer::flush(const QString &baseName)
{
    handOver(baseName);
    const QString file = path(baseName);
    return file.isEmpty() || m_writer->settle(file);
}

void UnsavedEditBuffer::flushAll()
{
    handOver();
    m_timer.stop();
    m_writer->settleAll();
}

void UnsavedEditBuffer::remove(const QString &baseName)
{
    m_waiting.remove(baseName);
    const QString file = path(baseName);
    if (!file.isEmpty())
        m_writer->drop(file);
    m_files.remove(baseName);
}

void UnsavedEditBuffer::setWriteInterval(int milliseconds)
{
    m_writeInterval = milliseconds;
    if (m_timer.isActive())
        schedule();
}

int UnsavedEditBuffer::writeCount() const
{
    return m_writer->work().writes;
}

UnsavedEditBuffer::DiskWork UnsavedEditBuffer::diskWork() const
{
    return m_writer->work();
}

void UnsavedEditBuffer::setClock(std::function<qint64()> now)
{
    m_clock = std::move(now);
}

void UnsavedEditBuffer::setDiskWrite(DiskWrite write)
{
    m_writer->setWrite(std::move(write));
}

QByteArray UnsavedEditBuffer::setFileBytes(const QMap<QString, QString> &values)
{
    QByteArray bytes;
    for (auto it = values.constBegin(); it != values.constEnd(); ++it) {
        bytes += it.key().toUtf8();
        bytes += '\t';
        bytes += it.value().toUtf8();
        bytes += '\n';
    }
    return bytes;
}

QStringList UnsavedEditBuffer::orderedNames(const QStringList &listed) const
{
    QStringList names;
    for (const QString &name : listed)
        if (m_files.contains(name) && !names.contains(name))
            names.append(name);
    QStringList unlisted;
    for (auto it = m_files.constBegin(); it != m_files.constEnd(); ++it)
        if (!names.contains(it.key()))
            unlisted.append(it.key());
    unlisted.sort();
    return names + unlisted;
}

QString UnsavedEditBuffer::path(const QString &baseName) const
{
    const auto file = m_files.constFind(baseName);
    return file == m_files.constEnd() ? QString() : (*file)->fileName();
}

bool UnsavedEditBuffer::read(const QString &baseName, QByteArray &bytes)
{
    const auto file = m_files.constFind(baseName);
    if (file == m_files.constEnd())
        return false;
    // A file whose newest write failed holds older edits, or none: never taken for the set.
    if (!flush(baseName))
        return false;
    QFile buffered((*file)->fileName());
    if (!buffered.open(QIODevice::ReadOnly))
        return false;
    bytes = buffered.readAll();
    return true;
}

}  // namespace kyv::ted::gui

#include "moc_unsavededitbuffer.cpp"
