/*
 * Starts the probe program as separate processes that share one private XDG_RUNTIME_DIR, so every
 * copy looks at the same BrenvoM4.lock. A second copy is refused while the first runs, even after
 * the lock file's time is set an hour back: it exits with 255 and prints the "Already Running"
 * box. After the first copy is killed with SIGKILL, its lock file stays behind and a third copy
 * takes it over. A separate test checks the calling process keeps its own lock across repeated
 * calls.
 */
#include "ui/multiplerundetector.h"

#include <QDateTime>
#include <QFile>
#include <QProcess>
#include <QProcessEnvironment>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <memory>

using kyv::vyro::etc::MultipleRunDetector;

namespace {

class MultipleRunTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(runtime.isValid());
        // The XDG base directory spec requires the runtime directory to be accessible only by its
        // owner, that is mode 0700.
        QFile::setPermissions(runtime.path(), QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    }

    std::unique_ptr<QProcess> start()
    {
        auto process = std::make_unique<QProcess>();
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("XDG_RUNTIME_DIR"), runtime.path());
        process->setProcessEnvironment(env);
        process->setProgram(QStringLiteral(ZQ_MULTIPLERUN_PROBE));
        process->start();
        EXPECT_TRUE(process->waitForStarted(60000));
        return process;
    }

    // Reads the copy's output until it says it runs (or it ends).
    static bool runs(QProcess &process)
    {
        QByteArray out;
        // Output can arrive in pieces, so it is collected until the whole "running\n" line is
        // seen. A failed wait means the copy ended or went silent for 60 seconds.
        while (!out.contains("running\n")) {
            if (!process.waitForReadyRead(60000))
                return false;
            out += process.readAllStandardOutput();
        }
        return true;
    }

    QTemporaryDir runtime;
};

TEST_F(MultipleRunTest, SecondCopyIsRefusedAndAKilledCopysLockIsTakenOver)
{
    std::unique_ptr<QProcess> first = start();
    ASSERT_TRUE(runs(*first));
    // A copy that has run for an hour still holds its lock.
    QFile lock(runtime.filePath(QStringLiteral("BrenvoM4.lock")));
    ASSERT_TRUE(lock.open(QIODevice::ReadWrite));
    ASSERT_TRUE(lock.setFileTime(QDateTime::currentDateTime().addSecs(-3600), QFileDevice::FileModificationTime));
    lock.close();

    std::unique_ptr<QProcess> second = start();
    ASSERT_TRUE(second->waitForFinished(60000));
    EXPECT_EQ(second->exitStatus(), QProcess::NormalExit);
    // An exit code of -1 is seen by the parent as 255, since only the low 8 bits of the status are
    // kept.
    EXPECT_EQ(second->exitCode(), 255) << "exit status -1";
    EXPECT_EQ(second->readAllStandardOutput(), QByteArray("box: Already Running\n"));
    EXPECT_EQ(first->state(), QProcess::Running) << "the running copy is not touched";

    first->kill();  // SIGKILL: the lock file stays behind
    ASSERT_TRUE(first->waitForFinished(60000));
    EXPECT_TRUE(QFile::exists(runtime.filePath(QStringLiteral("BrenvoM4.lock"))));

    std::unique_ptr<QProcess> third = start();
    EXPECT_TRUE(runs(*third)) << "the dead copy's lock is taken over";
    third->kill();
    third->waitForFinished(60000);
}

TEST(MultipleRunDetectorTest, FirstCallTakesTheLockLaterCallsKeepIt)
{
    EXPECT_TRUE(MultipleRunDetector::lockFilePath().endsWith(QStringLiteral("/BrenvoM4.lock")));
    // The first call takes the lock for this test process. The second must not count the process's
    // own lock as another copy.
    EXPECT_FALSE(MultipleRunDetector::multipleRun());
    EXPECT_FALSE(MultipleRunDetector::multipleRun());
    EXPECT_TRUE(QFile::exists(MultipleRunDetector::lockFilePath()));
}

}  // namespace
