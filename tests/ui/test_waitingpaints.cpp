// While a blocking keyboard request waits behind the waiting window, the windows go on
// painting, and nothing else runs: no timer, no queued call.
#include "comm/keyboardcommunicatorted.h"
#include "simkeyboardtest.h"
#include "ui/waitingnotifierwindow.h"

#include <QCoreApplication>
#include <QTimer>
#include <QWidget>

#include <gtest/gtest.h>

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

}  // namespace
