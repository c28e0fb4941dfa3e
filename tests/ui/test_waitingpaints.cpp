// While a blocking keyboard request waits behind the waiting window, the windows go on
// painting, and nothing else runs: no timer, no queued call.
#include "comm/keyboardcommunicatorted.h"
#include "simkeyboardtest.h"
#include "ui/waitingnotifierwindow.h"
#include "ui/windowsystempump.h"

#include <QCoreApplication>
#include <QEvent>
#include <QTimer>
#include <QTest>
#include <QWidget>
#include <QWindow>
#include <qpa/qwindowsysteminterface.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <memory>
#include <thread>
#include <vector>

namespace PS = kyv::vyro::sysex::PS;
using kyv::ted::comm::KeyboardCommunicatorTed;
using kyv::vyro::gui::WaitingNotifierWindow;

namespace {

class PaintCounter : public QWidget
{
public:
    int paints = 0;

protected:
    void paintEvent(QPaintEvent *) override
    {
        ++paints;
        update();
    }
};

class WaitingPaintsTest : public zqtest::SimKeyboardTest
{
protected:
    WaitingPaintsTest() : SimKeyboardTest(Communicator::Process) {}
};

TEST_F(WaitingPaintsTest, ABlockingRequestBehindTheWaitingWindowKeepsTheWindowsPainting)
{
    struct Case {
        bool waitingWindow;
        bool paintsWhileWaiting;
    };
    for (const Case c : {Case{true, true}, Case{false, false}}) {
        PaintCounter window;
        window.resize(40, 40);
        window.show();
        QCoreApplication::processEvents();
        m_keyboard->setLatency(150);
        bool timerRan = false;
        QTimer::singleShot(0, &window, [&timerRan] { timerRan = true; });
        bool queuedRan = false;
        QMetaObject::invokeMethod(&window, [&queuedRan] { queuedRan = true; }, Qt::QueuedConnection);
        std::unique_ptr<WaitingNotifierWindow> wait;
        if (c.waitingWindow)
            wait = std::make_unique<WaitingNotifierWindow>();
        const int before = window.paints;
        bool ok = false;
        KeyboardCommunicatorTed::instance()->receiveParameter(&ok, PS::System, 24);
        EXPECT_TRUE(ok) << c.waitingWindow;
        EXPECT_EQ(window.paints > before + 2, c.paintsWhileWaiting) << window.paints - before;
        EXPECT_FALSE(timerRan) << c.waitingWindow;
        EXPECT_FALSE(queuedRan) << c.waitingWindow;
        wait.reset();
        m_keyboard->setLatency(0);
        QCoreApplication::processEvents();
        EXPECT_TRUE(queuedRan);
    }
}

// The window system's events are handled inside the wait (a window mapped just before
// it gets its expose and paints), while the program's timers, its queued calls (also
// those another thread posts during the wait) wait for the event loop, in their order.
TEST_F(WaitingPaintsTest, TheWaitHandlesTheWindowSystemAndRunsNothingOfTheProgram)
{
    WaitingNotifierWindow wait;
    ASSERT_TRUE(wait.isDisplayable());
    bool inWait = false;
    int paintsInWait = 0;
    class ExposedCounter : public QWidget
    {
    public:
        ExposedCounter(const bool &inWait, int &paints) : m_inWait(inWait), m_paints(paints) {}

    protected:
        void paintEvent(QPaintEvent *) override
        {
            if (m_inWait)
                ++m_paints;
        }

    private:
        const bool &m_inWait;
        int &m_paints;
    } shown(inWait, paintsInWait);
    shown.resize(40, 40);
    shown.show();  // mapped; the expose comes from the window system

    QTimer timer;
    timer.setInterval(1);
    bool timerRanInside = false;
    int timerRuns = 0;
    QObject::connect(&timer, &QTimer::timeout, &shown, [&] {
        timerRanInside = timerRanInside || inWait;
        ++timerRuns;
    });
    timer.start();
    std::vector<int> order;
    bool queuedRanInside = false;
    for (int i = 0; i < 2; ++i) {
        QMetaObject::invokeMethod(
            &shown,
            [&, i] {
                queuedRanInside = queuedRanInside || inWait;
                order.push_back(i);
            },
            Qt::QueuedConnection);
    }
    std::thread poster([&] {
        std::this_thread::sleep_for(std::chrono::milliseconds(40));
        QMetaObject::invokeMethod(
            &shown,
            [&] {
                queuedRanInside = queuedRanInside || inWait;
                order.push_back(2);
            },
            Qt::QueuedConnection);
    });

    m_keyboard->setLatency(150);
    inWait = true;
    bool ok = false;
    KeyboardCommunicatorTed::instance()->receiveParameter(&ok, PS::System, 24);
    inWait = false;
    poster.join();
    m_keyboard->setLatency(0);

    EXPECT_TRUE(ok);
    EXPECT_GT(paintsInWait, 0);
    EXPECT_FALSE(timerRanInside);
    EXPECT_FALSE(queuedRanInside);
    EXPECT_TRUE(order.empty());
    QTRY_COMPARE_WITH_TIMEOUT(order.size(), size_t(3), 60000);
    EXPECT_EQ(order, (std::vector<int>{0, 1, 2}));
    QTRY_VERIFY_WITH_TIMEOUT(timerRuns > 0, 60000);
}

// Painting a large window takes a while: what the window system sends meanwhile (the
// window manager's ping; here a move) is handled by the same pump, not left until the
// next one or until the work after the wait has run.
TEST(WindowSystemPumpTest, WhatArrivesWhileThePumpPaintsIsHandledByThatPump)
{
    // The window system moves the window; the move asks for a paint, and while that
    // paint runs, the window system moves the window again.
    class MovedWhilePainting : public QWidget
    {
    public:
        QRect first;
        QRect second;
        bool secondSent = false;

    protected:
        void moveEvent(QMoveEvent *) override
        {
            if (!first.isNull() && windowHandle()->geometry() == first)
                update();
        }
        void paintEvent(QPaintEvent *) override
        {
            if (first.isNull() || secondSent || windowHandle()->geometry() != first)
                return;
            secondSent = true;
            QWindowSystemInterface::handleGeometryChange(windowHandle(), second);
        }
    } window;
    window.resize(40, 40);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    QCoreApplication::processEvents();
    window.first = window.windowHandle()->geometry().translated(5, 3);
    window.second = window.first.translated(13, 7);
    QWindowSystemInterface::handleGeometryChange(window.windowHandle(), window.first);
    kyv::vyro::gui::WindowSystemPump::pump();
    ASSERT_TRUE(window.secondSent);
    EXPECT_EQ(window.geometry(), window.second);
}

// Showing the waiting window draws it and runs nothing of the program: a queued call and
// zero-delay timers posted before display() run once the wait is over, once each.
TEST_F(WaitingPaintsTest, DisplayRunsNoQueuedCallOrTimerOfTheFlow)
{
    QObject context;
    int queuedRuns = 0;
    int singleShotRuns = 0;
    int timerRuns = 0;
    QMetaObject::invokeMethod(&context, [&] { ++queuedRuns; }, Qt::QueuedConnection);
    QTimer::singleShot(0, &context, [&] { ++singleShotRuns; });
    QTimer timer;
    timer.setSingleShot(true);
    QObject::connect(&timer, &QTimer::timeout, &context, [&] { ++timerRuns; });
    timer.start(0);
    {
        WaitingNotifierWindow wait;
        ASSERT_TRUE(wait.isDisplayable());
        wait.display();
        EXPECT_TRUE(wait.isVisible());
        EXPECT_EQ(queuedRuns, 0);
        EXPECT_EQ(singleShotRuns, 0);
        EXPECT_EQ(timerRuns, 0);
        m_keyboard->setLatency(30);
        bool ok = false;
        KeyboardCommunicatorTed::instance()->receiveParameter(&ok, PS::System, 24);
        m_keyboard->setLatency(0);
        EXPECT_TRUE(ok);
        EXPECT_EQ(queuedRuns + singleShotRuns + timerRuns, 0) << "ran inside the wait";
    }
    EXPECT_EQ(queuedRuns + singleShotRuns + timerRuns, 0) << "ran as the waiting window went";
    QTRY_VERIFY_WITH_TIMEOUT(queuedRuns > 0 && singleShotRuns > 0 && timerRuns > 0, 60000);
    QTest::qWait(20);
    EXPECT_EQ(queuedRuns, 1);
    EXPECT_EQ(singleShotRuns, 1);
    EXPECT_EQ(timerRuns, 1);
}

class PumpOrderEmitter : public QObject
{
    Q_OBJECT

signals:
    void item(int thread, int seq);
};

// Several threads post while the GUI thread keeps waiting on keyboard requests behind
// the waiting window: whatever kind each item is (an event, a queued call, a queued
// signal, a zero-delay single shot), every thread's items arrive once each, in the
// order the thread posted them.
TEST_F(WaitingPaintsTest, ItemsThreadsPostDuringWaitsArriveOnceInTheirOrder)
{
    constexpr int threadCount = 4;
    constexpr int perThread = 8000;
    static const QEvent::Type itemType = QEvent::Type(QEvent::registerEventType());
    struct ItemEvent : QEvent {
        ItemEvent(int t, int s) : QEvent(itemType), thread(t), seq(s) {}
        int thread;
        int seq;
    };
    std::vector<std::vector<int>> got(threadCount);
    class Receiver : public QObject
    {
    public:
        explicit Receiver(std::vector<std::vector<int>> &got) : m_got(got) {}
        bool event(QEvent *e) override
        {
            if (e->type() != itemType)
                return QObject::event(e);
            const auto *item = static_cast<ItemEvent *>(e);
            m_got[item->thread].push_back(item->seq);
            return true;
        }

    private:
        std::vector<std::vector<int>> &m_got;
    } receiver(got);

    const int sliceBefore = KeyboardCommunicatorTed::s_waitingSliceMs;
    KeyboardCommunicatorTed::s_waitingSliceMs = 0;
    m_keyboard->setLatency(2);
    std::atomic<int> running{threadCount};
    std::vector<std::thread> posters;
    for (int t = 0; t < threadCount; ++t) {
        posters.emplace_back([&, t] {
            PumpOrderEmitter emitter;
            QObject::connect(&emitter, &PumpOrderEmitter::item, &receiver,
                             [&](int thread, int seq) { got[thread].push_back(seq); }, Qt::QueuedConnection);
            for (int seq = 0; seq < perThread; ++seq) {
                switch (seq % 4) {
                case 0:
                    QCoreApplication::postEvent(&receiver, new ItemEvent(t, seq));
                    break;
                case 1:
                    QMetaObject::invokeMethod(&receiver, [&got, t, seq] { got[t].push_back(seq); },
                                              Qt::QueuedConnection);
                    break;
                case 2:
                    emit emitter.item(t, seq);
                    break;
                default:
                    QTimer::singleShot(0, &receiver, [&got, t, seq] { got[t].push_back(seq); });
                    break;
                }
                std::this_thread::sleep_for(std::chrono::microseconds(50));
            }
            --running;
        });
    }
    // Flows of a few requests each, with the event loop running between them.
    int waits = 0;
    while (running > 0) {
        {
            WaitingNotifierWindow wait;
            for (int i = 0; i < 4; ++i) {
                bool ok = false;
                KeyboardCommunicatorTed::instance()->receiveParameter(&ok, PS::System, 24);
                ++waits;
            }
        }
        QCoreApplication::processEvents();
    }
    for (std::thread &poster : posters)
        poster.join();
    KeyboardCommunicatorTed::s_waitingSliceMs = sliceBefore;
    m_keyboard->setLatency(0);
    QTRY_VERIFY_WITH_TIMEOUT(
        std::all_of(got.begin(), got.end(), [](const std::vector<int> &g) { return g.size() >= perThread; }),
        60000);
    QTest::qWait(10);
    EXPECT_GT(waits, 100);
    for (int t = 0; t < threadCount; ++t) {
        SCOPED_TRACE(t);
        ASSERT_EQ(got[t].size(), size_t(perThread)) << "an item arrived twice";
        int inversions = 0;
        for (int i = 1; i < perThread; ++i)
            inversions += got[t][i] < got[t][i - 1];
        EXPECT_EQ(inversions, 0) << "items that overtook an earlier item of their thread, in " << waits << " waits";
    }
}

}  // namespace

#include "test_waitingpaints.moc"
