// The hang guard of the tests that hand a FIFO to code that must refuse it: it blames
// only code that holds or waits on one of its FIFOs, and lets such code go.
#include "specialfiles.h"

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <csignal>
#include <thread>

#include <fcntl.h>
#include <pthread.h>
#include <sys/syscall.h>
#include <unistd.h>

namespace {

// Shorter than any test needs to reach a FIFO: the guard looks almost at once.
constexpr std::chrono::milliseconds kFifoWatchdogTestBound(1);
constexpr int kFifoWatchdogTestWaitMs = 60000;

// Whether the thread `thread` of this process sleeps inside an open.
bool fifoWatchdogTestWaitsInOpen(pid_t thread)
{
    if (thread == 0)
        return false;
    QFile call(QStringLiteral("/proc/self/task/%1/syscall").arg(thread));
    if (!call.open(QIODevice::ReadOnly))
        return false;
    bool ok = false;
    const long number = call.readAll().split(' ').value(0).toLong(&ok);
    return ok && number == SYS_openat;
}

class FifoWatchdogTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        fifos = zqtest::makeFifoAndLink(QDir(dir.path()), QStringLiteral("pipe"), QStringLiteral("link"));
        ASSERT_EQ(fifos.size(), 2);
    }
    QByteArray fifoPath(int which) const { return QFile::encodeName(fifos.at(which).path); }

    QTemporaryDir dir;
    QList<zqtest::SpecialFile> fifos;
};

}  // namespace

// However long the code under test takes, a FIFO nobody opened, a regular file held open
// or no FIFO at all is no hang: the bound passes and nothing is blamed.
TEST_F(FifoWatchdogTest, NothingIsBlamedWhenNobodyWaitsOnAFifo)
{
    const QString plain = dir.filePath(QStringLiteral("plain"));
    {
        QFile file(plain);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("text");
    }
    QFile held(plain);
    ASSERT_TRUE(held.open(QIODevice::ReadOnly));
    const struct {
        const char *what;
        QList<zqtest::SpecialFile> files;
    } cases[] = {
        {"no FIFO at all", {}},
        {"a FIFO and a link to it that nobody opened", fifos},
        {"a regular file held open", {{"a file", plain}}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        zqtest::FifoWatchdog watchdog(c.files, kFifoWatchdogTestBound);
        EXPECT_TRUE(QTest::qWaitFor([&watchdog] { return watchdog.looked(); }, kFifoWatchdogTestWaitMs));
        watchdog.stop();
        EXPECT_FALSE(watchdog.fired());
    }
    EXPECT_EQ(held.readAll(), QByteArray("text"));
}

// Code blocked in an open of one of the FIFOs, directly or through the link, reading or
// writing, is let go past the bound (its open returns, a read ends, what it writes is
// taken) and the guard tells so.
TEST_F(FifoWatchdogTest, CodeBlockedOnAFifoIsLetGoAndBlamed)
{
    const struct {
        const char *what;
        int which;  // the FIFO or the link to it
        int mode;
        qsizetype bytes;  // written once the open returned
    } cases[] = {
        {"a reader of the FIFO", 0, O_RDONLY, 0},
        {"a reader through the link", 1, O_RDONLY, 0},
        {"a writer of the FIFO", 0, O_WRONLY, 0},
        {"a writer of more than a pipe holds, through the link", 1, O_WRONLY, 256 * 1024},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        std::atomic<pid_t> thread{0};
        std::atomic<bool> done{false};
        std::atomic<bool> opened{false};
        std::atomic<qsizetype> moved{-1};
        std::thread blocked([&, path = fifoPath(c.which)] {
            // A write after the guard's end closed fails instead of ending the process.
            sigset_t pipeSignal;
            sigemptyset(&pipeSignal);
            sigaddset(&pipeSignal, SIGPIPE);
            pthread_sigmask(SIG_BLOCK, &pipeSignal, nullptr);
            thread.store(pid_t(::syscall(SYS_gettid)));
            const int fd = ::open(path.constData(), c.mode | O_CLOEXEC);
            opened.store(fd >= 0);
            if (fd >= 0) {
                qsizetype total = 0;
                if (c.mode == O_RDONLY) {
                    char buffer[64];
                    ssize_t got;
                    while ((got = ::read(fd, buffer, sizeof buffer)) > 0)
                        total += got;
                } else {
                    const QByteArray data(c.bytes, 'x');
                    while (total < data.size()) {
                        const ssize_t put =
                            ::write(fd, data.constData() + total, size_t(data.size() - total));
                        if (put <= 0)
                            break;
                        total += put;
                    }
                }
                moved.store(total);
                ::close(fd);
            }
            done.store(true);
        });
        // The guard starts once the thread waits in its open. (A look just before could
        // find nobody, yet hold the FIFO open the moment the thread came, which would then
        // pass unseen.)
        EXPECT_TRUE(QTest::qWaitFor([&thread] { return fifoWatchdogTestWaitsInOpen(thread.load()); },
                                    kFifoWatchdogTestWaitMs));
        zqtest::FifoWatchdog watchdog(fifos, kFifoWatchdogTestBound);
        const bool released = QTest::qWaitFor([&done] { return done.load(); }, kFifoWatchdogTestWaitMs);
        EXPECT_TRUE(released) << "still blocked";
        watchdog.stop();
        if (!released) {
            // Let the thread go, so the test ends.
            const int both = ::open(fifoPath(c.which).constData(), O_RDWR | O_NONBLOCK);
            if (both >= 0)
                ::close(both);
        }
        blocked.join();
        EXPECT_TRUE(watchdog.fired());
        EXPECT_TRUE(opened.load());
        EXPECT_EQ(moved.load(), c.bytes);
    }
}
