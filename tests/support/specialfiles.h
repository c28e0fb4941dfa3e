#pragma once

// FIFOs, and links to them, where a user's file is expected: opening one to read blocks
// until a writer comes (and one to write until a reader comes), so code that reads or
// writes a user's file must refuse them. A watchdog keeps a regression from hanging the
// test: past its bound, a minute that no slow machine reaches, it looks whether anything
// holds one of its FIFOs open or waits in an open of it, and if so plays the missing
// partner (each blocked open returns, each read then ends) and the test fails on
// fired(). A FIFO that nobody opened is no hang, however slow the code under test: the
// watchdog blames nothing and keeps looking until it is stopped.

#include <QDir>
#include <QFile>
#include <QList>
#include <QString>

#include <atomic>
#include <cerrno>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>

#include <fcntl.h>
#include <poll.h>
#include <sys/stat.h>
#include <unistd.h>

namespace zqtest {

struct SpecialFile {
    const char *what;
    QString path;
};

// A FIFO named fifoName and a link linkName to it, both in dir (empty list on failure).
inline QList<SpecialFile> makeFifoAndLink(const QDir &dir, const QString &fifoName, const QString &linkName)
{
    const QString fifo = dir.absoluteFilePath(fifoName);
    const QString link = dir.absoluteFilePath(linkName);
    if (::mkfifo(QFile::encodeName(fifo).constData(), 0600) != 0 || !QFile::link(fifo, link))
        return {};
    return {{"a FIFO", fifo}, {"a link to a FIFO", link}};
}

class FifoWatchdog
{
public:
    // Long enough for the slowest machine to finish what does not block; the tests of
    // the watchdog itself pass a shorter bound.
    static constexpr std::chrono::milliseconds DefaultBound = std::chrono::minutes(1);

    explicit FifoWatchdog(QList<SpecialFile> files, std::chrono::milliseconds bound = DefaultBound)
        : m_files(std::move(files))
        , m_thread([this, bound] { watch(bound); })
    { }
    ~FifoWatchdog() { stop(); }
    FifoWatchdog(const FifoWatchdog &) = delete;
    FifoWatchdog &operator=(const FifoWatchdog &) = delete;

    void stop()
    {
        {
            const std::lock_guard lock(m_mutex);
            m_done = true;
        }
        m_wake.notify_all();
        if (m_thread.joinable())
            m_thread.join();
    }
    // Whether, past the bound, some code held one of the FIFOs open or waited to open it.
    bool fired() const { return m_fired.load(); }
    // Whether the bound passed and the FIFOs were looked at at least once since.
    bool looked() const { return m_looked.load(); }

private:
    void watch(std::chrono::milliseconds bound)
    {
        std::unique_lock lock(m_mutex);
        if (m_wake.wait_for(lock, bound, [this] { return m_done; }))
            return;
        // Past the bound: look again and again, as the code may reach a FIFO only now.
        do {
            for (const SpecialFile &f : m_files)
                if (releaseAnyoneOn(QFile::encodeName(f.path)))
                    m_fired.store(true);
            m_looked.store(true);
        } while (!m_wake.wait_for(lock, std::chrono::milliseconds(100), [this] { return m_done; }));
    }

    // Plays the partner of whoever holds the FIFO at `path` open or waits in an open of
    // it; false when nobody does (or when `path` is no FIFO).
    bool releaseAnyoneOn(const QByteArray &path) const
    {
        struct stat info = {};
        if (::stat(path.constData(), &info) != 0 || !S_ISFIFO(info.st_mode))
            return false;
        bool someone = false;
        // Opening to write without waiting succeeds only while a reader has the FIFO
        // open (also one still waiting in its open): the reader's open returns, and
        // once this end closes its reads end.
        const int writeEnd = ::open(path.constData(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
        if (writeEnd >= 0) {
            someone = true;
            ::close(writeEnd);
        }
        // A reading end without waiting always opens, and lets a writer waiting in its
        // open go on. A read from it then waits for data while a writer has the FIFO open,
        // and ends at once when none has; a writer that was there and already went again
        // (let go by this very open) shows as a hang-up, which never shows without one.
        const int readEnd = ::open(path.constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
        if (readEnd < 0)
            return someone;
        char buffer[4096];
        ssize_t got = ::read(readEnd, buffer, sizeof buffer);
        pollfd readable{readEnd, POLLIN, 0};
        if (got > 0 || (got < 0 && errno == EAGAIN)) {
            someone = true;
            // Take what the writer writes until it closes, or until it writes nothing more.
            while (got != 0 && ::poll(&readable, 1, 1000) > 0)
                got = ::read(readEnd, buffer, sizeof buffer);
        } else if (got == 0 && ::poll(&readable, 1, 0) > 0 && (readable.revents & POLLHUP)) {
            someone = true;
        }
        ::close(readEnd);
        return someone;
    }

    QList<SpecialFile> m_files;
    std::mutex m_mutex;
    std::condition_variable m_wake;
    bool m_done = false;  // under m_mutex
    std::atomic<bool> m_fired{false};
    std::atomic<bool> m_looked{false};
    std::thread m_thread;
};

}  // namespace zqtest
