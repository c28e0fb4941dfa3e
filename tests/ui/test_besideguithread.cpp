// Work run beside the GUI thread: the GUI thread waits for it as a keyboard request's
// wait does (the windows paint, nothing of the program runs), and its end is the caller's.
#include "ui/besideguithread.h"

#include <QCoreApplication>
#include <QThread>
#include <QTimer>
#include <QWidget>

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <stdexcept>
#include <thread>

using kyv::vyro::gui::runBesideGuiThread;

namespace {

class BesideGuiPaintCounter : public QWidget
{
public:
    std::atomic<int> paints{0};

protected:
    void paintEvent(QPaintEvent *) override
    {
        ++paints;
        update();
    }
};

// The work runs on a thread of its own while the GUI thread paints; a queued call and a
// zero-delay timer posted before it run after it, in the caller's event loop.
TEST(BesideGuiThread, TheWindowsPaintAndNothingElseRunsUntilTheWorkHasEnded)
{
    BesideGuiPaintCounter widget;
    widget.resize(50, 50);
    widget.show();
    QCoreApplication::processEvents();
    QStringList ran;
    QObject context;
    QMetaObject::invokeMethod(&context, [&ran] { ran.append(QStringLiteral("queued")); }, Qt::QueuedConnection);
    QTimer::singleShot(0, &context, [&ran] { ran.append(QStringLiteral("timer")); });
    widget.update();

    const Qt::HANDLE guiThread = QThread::currentThreadId();
    Qt::HANDLE workThread = nullptr;
    int paintsMeanwhile = 0;
    runBesideGuiThread([&] {
        workThread = QThread::currentThreadId();
        const int before = widget.paints;
        std::this_thread::sleep_for(std::chrono::milliseconds(120));
        paintsMeanwhile = widget.paints - before;
    });
    EXPECT_NE(workThread, nullptr);
    EXPECT_NE(workThread, guiThread);
    EXPECT_GE(paintsMeanwhile, 2) << "the GUI thread painted while the work ran";
    EXPECT_TRUE(ran.isEmpty()) << ran.join(' ').toStdString();
    for (int turn = 0; turn < 5 && ran.size() < 2; ++turn)
        QCoreApplication::processEvents();
    EXPECT_EQ(ran.size(), 2);
    EXPECT_EQ(ran.count(QStringLiteral("queued")), 1);
    EXPECT_EQ(ran.count(QStringLiteral("timer")), 1);
}

TEST(BesideGuiThread, AnExceptionOfTheWorkIsThrownToTheCaller)
{
    bool after = false;
    EXPECT_THROW(runBesideGuiThread([] { throw std::runtime_error("disk gone"); }), std::runtime_error);
    runBesideGuiThread([&after] { after = true; });
    EXPECT_TRUE(after) << "a failed work leaves the next one free to run";
}

TEST(BesideGuiThread, OffTheGuiThreadTheWorkRunsInPlace)
{
    Qt::HANDLE caller = nullptr;
    Qt::HANDLE worker = nullptr;
    std::thread other([&] {
        caller = QThread::currentThreadId();
        runBesideGuiThread([&worker] { worker = QThread::currentThreadId(); });
    });
    other.join();
    EXPECT_EQ(worker, caller);
}

}  // namespace
