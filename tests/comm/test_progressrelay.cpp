/*
 * Tests ProgressRelay, which passes a command's progress signal to a receiver's slot at a limited
 * rate. The reports are emitted from a std::thread, so they reach the receiver only when the main
 * thread processes events. processUntil pumps the event loop until a condition holds or a deadline
 * passes. ProgressReceiver records every report it is given and notes any that arrives after
 * finished.
 */
#include "comm/abstractcommand.h"
#include "comm/progressrelay.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QPointer>

#include <thread>

using kyv::vyro::comm::AbstractCommand;
using kyv::vyro::comm::ProgressRelay;

namespace {

// Reports come from a test thread, as they come from the worker or the receive thread.
class ReportingCommand : public AbstractCommand
{
public:
    ReportingCommand() : AbstractCommand(nullptr) {}
    // The tests emit the command's signals directly and never execute it.
    void mainProcess() override { finish(); }
    QVariant result() const override { return {}; }
    bool isRequiredClearMidiIn() const override { return false; }
};

class ProgressReceiver : public QObject
{
    Q_OBJECT

public:
    QList<QPair<int, int>> reports;
    bool finishedSeen = false;
    bool reportAfterFinished = false;

public slots:
    void progress(int done, int total)
    {
        // Latches to true once any report follows finished, and is never reset.
        reportAfterFinished = reportAfterFinished || finishedSeen;
        reports.append({done, total});
    }
    void finished(QVariant) { finishedSeen = true; }
};

// Returns the final value of done, so a caller sees false only when the deadline ran out first.
// Each pass waits at most 5 ms for events.
bool processUntil(const std::function<bool()> &done, int ms = 60000)
{
    QDeadlineTimer deadline(ms);
    while (!done() && !deadline.hasExpired())
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    return done();
}

}  // namespace

TEST(ProgressRelay, DeliversTheLatestReportAtABoundedRateAndTheLastBeforeFinished)
{
    // Counts 1 and 2 check that a short run still ends on its last value; 5000 checks that a flood
    // of reports is thinned.
    for (int count : {1, 2, 5000}) {
        SCOPED_TRACE(count);
        ReportingCommand command;
        ProgressReceiver receiver;
        // An interval no run reaches: the first report and the last one get through.
        ASSERT_TRUE(ProgressRelay::connect(&command, &receiver, SLOT(progress(int,int)), 3600 * 1000));
        QObject::connect(&command, qOverload<QVariant>(&AbstractCommand::finished), &receiver,
                         &ProgressReceiver::finished);
        std::thread reporter([&] {
            for (int i = 1; i <= count; ++i)
                emit command.progress(i, count);
            emit command.finished(QVariant());
        });
        // Joined before any events are pumped, so every report is already emitted when delivery
        // starts.
        reporter.join();
        ASSERT_TRUE(processUntil([&] { return receiver.finishedSeen; }));
        // One more pass, so that a report posted behind finished would be caught.
        QCoreApplication::processEvents();
        ASSERT_FALSE(receiver.reports.isEmpty());
        // The interval is never reached, so only the first report and the last may arrive; for
        // 5000 that is (1,5000) and (5000,5000).
        EXPECT_LE(receiver.reports.size(), 2);
        EXPECT_EQ(receiver.reports.last(), qMakePair(count, count)) << "the final value is always delivered";
        EXPECT_FALSE(receiver.reportAfterFinished);
    }
}

TEST(ProgressRelay, AMisspeltSlotIsRefusedAndAReceiverMayGoWhileReportsGoOn)
{
    ReportingCommand command;
    ProgressReceiver receiver;
    // Both a misspelt name and wrong argument types must be refused when connecting.
    EXPECT_FALSE(ProgressRelay::connect(&command, &receiver, SLOT(progres(int,int))));
    EXPECT_FALSE(ProgressRelay::connect(&command, &receiver, SLOT(progress(QString))));

    auto *leaving = new ProgressReceiver;
    QPointer<ProgressReceiver> watch(leaving);
    // With an interval of 0, reports pass as fast as the main thread processes events.
    ASSERT_TRUE(ProgressRelay::connect(&command, leaving, SLOT(progress(int,int)), 0));
    std::atomic<bool> stop{false};
    std::thread reporter([&] {
        for (int i = 0; !stop.load(); ++i)
            emit command.progress(i, 0);
    });
    ASSERT_TRUE(processUntil([&] { return leaving->reports.size() >= 3; }));
    delete leaving;  // a page closed during a transfer
    // Events keep being processed while reports still arrive for a receiver that no longer exists.
    for (int i = 0; i < 20; ++i)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 2);
    stop = true;
    reporter.join();
    QCoreApplication::processEvents();
    // Confirms the receiver really was destroyed. The test passes by not crashing while reports
    // meant for it were pending.
    EXPECT_TRUE(watch.isNull());
}

#include "test_progressrelay.moc"
