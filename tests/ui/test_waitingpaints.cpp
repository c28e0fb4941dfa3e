// While a blocking keyboard request waits behind the waiting window, the windows go on
// painting, and nothing else runs: no timer, no queued call.
#include "comm/keyboardcommunicatorted.h"
#include "simkeyboardtest.h"
#include "ui/waitingnotifierwindow.h"

#include <QCoreApplication>
#include <QTimer>
#include <QWidget>

#include <gtest/gtest.h>

#include <chrono>
#include <thread>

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
    QTRY_COMPARE(order.size(), size_t(3));
    EXPECT_EQ(order, (std::vector<int>{0, 1, 2}));
    QTRY_VERIFY(timerRuns > 0);
}

}  // namespace
