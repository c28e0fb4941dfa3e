#pragma once

// FIFOs, and links to them, where a user's file is expected: opening one to read blocks
// until a writer comes, so code that reads a user's file must refuse them. A watchdog
// keeps a regression from hanging the test: past its bound it plays the writer once
// (each blocked open returns, each read then ends) and the test fails on fired().

#include <QDir>
#include <QFile>
#include <QList>
#include <QString>

#include <atomic>
#include <chrono>
#include <thread>

#include <fcntl.h>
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
    explicit FifoWatchdog(QList<SpecialFile> files, std::chrono::seconds bound = std::chrono::seconds(20))
        : m_files(std::move(files))
        , m_thread([this, bound] {
            const auto end = std::chrono::steady_clock::now() + bound;
            while (!m_done.load() && std::chrono::steady_clock::now() < end)
                std::this_thread::sleep_for(std::chrono::milliseconds(10));
            if (m_done.load())
                return;
            m_fired.store(true);
            for (const SpecialFile &f : m_files) {
                const int fd = ::open(QFile::encodeName(f.path).constData(), O_RDWR | O_NONBLOCK);
                if (fd >= 0) {
                    std::this_thread::sleep_for(std::chrono::milliseconds(50));
                    ::close(fd);
                }
            }
        })
    { }
    ~FifoWatchdog() { stop(); }
    FifoWatchdog(const FifoWatchdog &) = delete;
    FifoWatchdog &operator=(const FifoWatchdog &) = delete;

    void stop()
    {
        m_done.store(true);
        if (m_thread.joinable())
            m_thread.join();
    }
    // Whether some code was still blocked on a FIFO when the bound passed.
    bool fired() const { return m_fired.load(); }

private:
    QList<SpecialFile> m_files;
    std::atomic<bool> m_done{false};
    std::atomic<bool> m_fired{false};
    std::thread m_thread;
};

}  // namespace zqtest
