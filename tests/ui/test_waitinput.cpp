// What the user clicks or types while the waiting window stands is refused, to every
// window of the program, as a modal window refuses it: after the wait it would land, by
// position or by focus, on whatever the work left there (a page shown in place of the
// one clicked). Closing a window is kept and asked once the wait is over.
#include "comm/keyboardcommunicatorted.h"
#include "simkeyboardtest.h"
#include "windowsysteminput.h"
#include "ui/waitingnotifierwindow.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QCoreApplication>
#include <QDial>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QInputDevice>
#include <QPointingDevice>
#include <QMouseEvent>
#include <QPushButton>
#include <QSignalSpy>
#include <QSlider>
#include <QStackedWidget>
#include <QStyle>
#include <QStyleOptionSlider>
#include <QVBoxLayout>
#include <QWidget>
#include <QWindow>

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <thread>

namespace PS = kyv::vyro::sysex::PS;
using kyv::ted::comm::KeyboardCommunicatorTed;
using kyv::vyro::gui::WaitingNotifierWindow;
using zqtest::DeliverLater;
using zqtest::DeliverNow;
using zqtest::windowSystemMouse;

namespace {

// A page area like an editor's: an empty page, and the page shown in its place after a
// read, whose switch fills the same spot and sends its value to the keyboard when it
// changes.
class WaitInputWindow : public QWidget
{
public:
    WaitInputWindow()
    {
        auto *layout = new QVBoxLayout(this);
        layout->setContentsMargins(0, 0, 0, 0);
        layout->addWidget(&m_pages);
        m_pages.addWidget(new QWidget);
        m_switch = new QCheckBox(QStringLiteral("NoteOffMode"));
        m_switch->setMinimumSize(200, 200);
        m_pages.addWidget(m_switch);
        QObject::connect(m_switch, &QCheckBox::toggled, m_switch, [](bool on) {
            KeyboardCommunicatorTed::instance()->sendParameter(PS::System, 24, on ? 1 : 0, 0, 0, {}, PS::User);
        });
        resize(200, 200);
    }
    void showSwitchPage()
    {
        m_pages.setCurrentIndex(1);
        m_switch->setFocus();
    }
    QCheckBox *switchBox() const { return m_switch; }
    int closesAsked = 0;

protected:
    void closeEvent(QCloseEvent *event) override
    {
        ++closesAsked;
        event->ignore();
    }

private:
    QStackedWidget m_pages;
    QCheckBox *m_switch = nullptr;
};

// Input as the user makes it, to the window `w`: at the spot of the switch's box (left,
// half-way down the page area), or to the field that has the focus.
using WaitInputAction = std::function<void(QWindow *w)>;

void waitInputClick(QWindow *w)
{
    const QPointF at(8, 100);
    const QPointF global = w->mapToGlobal(at.toPoint());
    QWindowSystemInterface::handleMouseEvent<QWindowSystemInterface::AsynchronousDelivery>(
        w, at, global, Qt::LeftButton, Qt::LeftButton, QEvent::MouseButtonPress);
    QWindowSystemInterface::handleMouseEvent<QWindowSystemInterface::AsynchronousDelivery>(
        w, at, global, Qt::NoButton, Qt::LeftButton, QEvent::MouseButtonRelease);
}

void waitInputKey(QWindow *w)
{
    QWindowSystemInterface::handleKeyEvent<QWindowSystemInterface::AsynchronousDelivery>(
        w, QEvent::KeyPress, Qt::Key_Space, Qt::NoModifier, QStringLiteral(" "));
    QWindowSystemInterface::handleKeyEvent<QWindowSystemInterface::AsynchronousDelivery>(
        w, QEvent::KeyRelease, Qt::Key_Space, Qt::NoModifier, QStringLiteral(" "));
}

// A click that reaches the program as posted events rather than through the window
// system's queue.
void waitInputPostedClick(QWindow *w)
{
    const QPointF at(8, 100);
    const QPointF global = w->mapToGlobal(at.toPoint());
    QCoreApplication::postEvent(w, new QMouseEvent(QEvent::MouseButtonPress, at, at, global, Qt::LeftButton,
                                                   Qt::LeftButton, Qt::NoModifier));
    QCoreApplication::postEvent(w, new QMouseEvent(QEvent::MouseButtonRelease, at, at, global, Qt::LeftButton,
                                                   Qt::NoButton, Qt::NoModifier));
}

class WaitInputTest : public zqtest::SimKeyboardTest
{
protected:
    WaitInputTest() : SimKeyboardTest(Communicator::Process) {}

    void SetUp() override
    {
        SimKeyboardTest::SetUp();
        // The input devices are made on first use, and the user's thread must not be first.
        QInputDevice::primaryKeyboard();
        QPointingDevice::primaryPointingDevice();
        m_window.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&m_window));
        m_window.activateWindow();
        QCoreApplication::processEvents();
    }
    void TearDown() override
    {
        m_keyboard->setLatency(0);
        SimKeyboardTest::TearDown();
    }

    // A flow behind the waiting window: a read during which the user acts (from the
    // window system's side, 30 ms into it), then the page shown in place of the one
    // the user saw. Returns the parameter sends the keyboard saw up to the wait's end.
    int waitWhileUserActs(const WaitInputAction &action)
    {
        QWindow *handle = m_window.windowHandle();
        const int sendsBefore = sentWithAction(kyv::vyro::sysex::IPS);
        {
            WaitingNotifierWindow wait;
            EXPECT_TRUE(wait.isDisplayable());
            wait.display();
            m_keyboard->setLatency(150);
            std::thread user([&] {
                std::this_thread::sleep_for(std::chrono::milliseconds(30));
                action(handle);
            });
            bool ok = false;
            KeyboardCommunicatorTed::instance()->receiveParameter(&ok, PS::System, 24);
            user.join();
            EXPECT_TRUE(ok);
            m_keyboard->setLatency(0);
            m_window.showSwitchPage();
            EXPECT_EQ(m_window.closesAsked, 0) << "nothing is asked inside the wait";
        }
        return sendsBefore;
    }
    // Back in the event loop for a while, then everything sent has reached the keyboard.
    void runEventLoop()
    {
        QTest::qWait(50);
        drain();
    }

    WaitInputWindow m_window;
};

TEST_F(WaitInputTest, InputMadeDuringTheWaitNeverLandsOnWhatReplacedItsTarget)
{
    struct Case {
        const char *name;
        WaitInputAction action;
    };
    const Case cases[] = {
        {"a click", waitInputClick},
        {"a key to the field that has the focus afterwards", waitInputKey},
        {"a click posted as events", waitInputPostedClick},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const int sendsBefore = waitWhileUserActs(c.action);
        runEventLoop();
        EXPECT_FALSE(m_window.switchBox()->isChecked()) << "the switch shown after the wait changed";
        EXPECT_EQ(sentWithAction(kyv::vyro::sysex::IPS), sendsBefore) << "an edit was sent to the keyboard";

        // The same input made once the wait is over does reach the switch: the window
        // takes input again, and the spot is the switch's.
        c.action(m_window.windowHandle());
        runEventLoop();
        EXPECT_TRUE(m_window.switchBox()->isChecked()) << "input after the wait";
        EXPECT_EQ(sentWithAction(kyv::vyro::sysex::IPS), sendsBefore + 1);

        m_window.switchBox()->setChecked(false);
        drain();
    }
}

TEST_F(WaitInputTest, CloseAskedDuringTheWaitIsAskedOnceAfterIt)
{
    const int sendsBefore = waitWhileUserActs([](QWindow *w) {
        waitInputClick(w);
        QWindowSystemInterface::handleCloseEvent<QWindowSystemInterface::AsynchronousDelivery>(w);
        waitInputClick(w);
    });
    EXPECT_EQ(m_window.closesAsked, 0);
    runEventLoop();
    EXPECT_EQ(m_window.closesAsked, 1);
    EXPECT_FALSE(m_window.switchBox()->isChecked()) << "the clicks around the close are refused";
    EXPECT_EQ(sentWithAction(kyv::vyro::sysex::IPS), sendsBefore);
}

// A window that keeps itself alive through every blocking request it makes (the tone
// editor's windows do) still does after a wait of its own has come and gone: the wait
// hands back what stood before it.
TEST_F(WaitInputTest, AWaitLeavesTheWaitingBehaviourItFoundInPlace)
{
    int turns = 0;
    KeyboardCommunicatorTed::setWaitingHook([&turns] { ++turns; });
    const bool suppressed = WaitingNotifierWindow::suppression();
    WaitingNotifierWindow::setSuppression(false);
    {
        WaitingNotifierWindow outer;
        ASSERT_TRUE(outer.isDisplayable());
        WaitingNotifierWindow inner;  // nested: it changes nothing
    }
    WaitingNotifierWindow::setSuppression(suppressed);
    bool ok = false;
    KeyboardCommunicatorTed::instance()->receiveParameter(&ok, PS::System, 24);
    const int afterWait = turns;
    KeyboardCommunicatorTed::setWaitingHook({});
    EXPECT_TRUE(ok);
    EXPECT_GT(afterWait, 0) << "the request after the wait waited with nothing kept alive";
}

// A press delivered before a wait whose release the user makes during it: the release
// ends the press (the control that took it is no longer down, no button is counted as
// down), where the pointer last was for the program; the rest of what the user did
// during the wait is refused.
class WaitReleaseWindow : public QWidget
{
public:
    WaitReleaseWindow()
    {
        auto *row = new QHBoxLayout(this);
        row->setContentsMargins(0, 0, 0, 0);
        m_slider.setRange(0, 100);
        m_slider.setValue(50);
        m_slider.setFixedSize(200, 40);
        m_switch.setMinimumSize(100, 40);
        m_dial.setRange(0, 100);
        m_dial.setFixedSize(40, 40);
        m_button.setFixedSize(80, 40);
        row->addWidget(&m_slider);
        row->addWidget(&m_switch);
        row->addWidget(&m_dial);
        row->addWidget(&m_button);
        resize(420, 40);
    }
    // The middle of the slider's handle, in the window.
    QPoint handleCentre() const
    {
        QStyleOptionSlider option;
        option.initFrom(&m_slider);
        option.orientation = m_slider.orientation();
        option.minimum = m_slider.minimum();
        option.maximum = m_slider.maximum();
        option.sliderPosition = m_slider.sliderPosition();
        option.sliderValue = m_slider.value();
        option.subControls = QStyle::SC_SliderGroove | QStyle::SC_SliderHandle;
        const QRect handle =
            m_slider.style()->subControlRect(QStyle::CC_Slider, &option, QStyle::SC_SliderHandle, &m_slider);
        return m_slider.mapTo(this, handle.center());
    }
    QPoint switchCentre() const { return m_switch.geometry().center(); }

    QSlider m_slider{Qt::Horizontal};
    QCheckBox m_switch{QStringLiteral("Switch")};
    QDial m_dial;
    QPushButton m_button{QStringLiteral("Button")};
};

class WaitReleaseTest : public zqtest::SimKeyboardTest
{
protected:
    WaitReleaseTest() : SimKeyboardTest(Communicator::Process) {}

    void SetUp() override
    {
        SimKeyboardTest::SetUp();
        QInputDevice::primaryKeyboard();
        QPointingDevice::primaryPointingDevice();
        m_window.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&m_window));
        m_window.activateWindow();
        QCoreApplication::processEvents();
    }
    void TearDown() override
    {
        m_keyboard->setLatency(0);
        // No button stays down for the next test, whatever this one left.
        if (QGuiApplication::mouseButtons() != Qt::NoButton)
            windowSystemMouse<DeliverNow>(m_window.windowHandle(), QPoint(1, 1), Qt::NoButton, Qt::LeftButton,
                                          QEvent::MouseButtonRelease);
        SimKeyboardTest::TearDown();
    }

    // A read behind the waiting window during which the user acts (30 ms into it).
    void waitWhileUserActs(const std::function<void(QWindow *)> &action)
    {
        QWindow *handle = m_window.windowHandle();
        WaitingNotifierWindow wait;
        EXPECT_TRUE(wait.isDisplayable());
        wait.display();
        m_keyboard->setLatency(150);
        std::thread user([&] {
            std::this_thread::sleep_for(std::chrono::milliseconds(30));
            action(handle);
        });
        bool ok = false;
        KeyboardCommunicatorTed::instance()->receiveParameter(&ok, PS::System, 24);
        user.join();
        EXPECT_TRUE(ok);
        m_keyboard->setLatency(0);
    }

    WaitReleaseWindow m_window;
};

TEST_F(WaitReleaseTest, TheReleaseOfAPressMadeBeforeTheWaitEndsItAndNothingElseIsDelivered)
{
    const QPoint handle = m_window.handleCentre();
    const QPoint away = handle + QPoint(60, 0);
    const QPoint onSwitch = m_window.switchCentre();
    struct Case {
        const char *name;
        std::function<void(QWindow *)> during;
    };
    const Case cases[] = {
        {"the release alone",
         [handle](QWindow *w) {
             windowSystemMouse<DeliverLater>(w, handle, Qt::NoButton, Qt::LeftButton,
                                             QEvent::MouseButtonRelease);
         }},
        {"a drag, then the release where it ended",
         [away](QWindow *w) {
             windowSystemMouse<DeliverLater>(w, away, Qt::LeftButton, Qt::NoButton, QEvent::MouseMove);
             windowSystemMouse<DeliverLater>(w, away, Qt::NoButton, Qt::LeftButton, QEvent::MouseButtonRelease);
         }},
        {"the release, then a click on the switch",
         [handle, onSwitch](QWindow *w) {
             windowSystemMouse<DeliverLater>(w, handle, Qt::NoButton, Qt::LeftButton,
                                             QEvent::MouseButtonRelease);
             windowSystemMouse<DeliverLater>(w, onSwitch, Qt::LeftButton, Qt::LeftButton,
                                             QEvent::MouseButtonPress);
             windowSystemMouse<DeliverLater>(w, onSwitch, Qt::NoButton, Qt::LeftButton,
                                             QEvent::MouseButtonRelease);
         }},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        QSlider &slider = m_window.m_slider;
        QSignalSpy released(&slider, &QAbstractSlider::sliderReleased);
        windowSystemMouse<DeliverNow>(m_window.windowHandle(), handle, Qt::LeftButton, Qt::LeftButton,
                                      QEvent::MouseButtonPress);
        ASSERT_TRUE(slider.isSliderDown());
        ASSERT_EQ(QGuiApplication::mouseButtons(), Qt::LeftButton);
        const int value = slider.value();

        waitWhileUserActs(c.during);
        QTest::qWait(50);

        EXPECT_FALSE(slider.isSliderDown()) << "the slider is still held";
        EXPECT_EQ(QGuiApplication::mouseButtons(), Qt::NoButton);
        EXPECT_EQ(released.count(), 1);
        EXPECT_EQ(slider.value(), value) << "a move made during the wait was delivered";
        EXPECT_FALSE(m_window.m_switch.isChecked()) << "a click made during the wait was delivered";

        // The slider takes a drag again, as the switch takes a click.
        windowSystemMouse<DeliverNow>(m_window.windowHandle(), handle, Qt::LeftButton, Qt::LeftButton,
                                      QEvent::MouseButtonPress);
        windowSystemMouse<DeliverNow>(m_window.windowHandle(), away, Qt::LeftButton, Qt::NoButton,
                                      QEvent::MouseMove);
        windowSystemMouse<DeliverNow>(m_window.windowHandle(), away, Qt::NoButton, Qt::LeftButton,
                                      QEvent::MouseButtonRelease);
        EXPECT_GT(slider.value(), value);
        EXPECT_FALSE(slider.isSliderDown());
        EXPECT_EQ(released.count(), 2);
        slider.setValue(50);
        m_window.m_switch.setChecked(false);
    }
}

// A button still held when the wait ends stays down until the user lets it go.
TEST_F(WaitReleaseTest, APressStillHeldAfterTheWaitEndsWhenReleased)
{
    const QPoint handle = m_window.handleCentre();
    QSlider &slider = m_window.m_slider;
    windowSystemMouse<DeliverNow>(m_window.windowHandle(), handle, Qt::LeftButton, Qt::LeftButton,
                                  QEvent::MouseButtonPress);
    ASSERT_TRUE(slider.isSliderDown());
    waitWhileUserActs([handle](QWindow *w) {
        windowSystemMouse<DeliverLater>(w, handle + QPoint(40, 0), Qt::LeftButton, Qt::NoButton,
                                        QEvent::MouseMove);
    });
    QTest::qWait(50);
    EXPECT_TRUE(slider.isSliderDown());
    EXPECT_EQ(slider.value(), 50) << "the move made during the wait was delivered";
    windowSystemMouse<DeliverNow>(m_window.windowHandle(), handle, Qt::NoButton, Qt::LeftButton,
                                  QEvent::MouseButtonRelease);
    EXPECT_FALSE(slider.isSliderDown());
    EXPECT_EQ(QGuiApplication::mouseButtons(), Qt::NoButton);
}

// The press of a control taken before the wait belongs to that control to its end, as a
// press does without a wait between: the release (and the drag that leads to it) goes to
// the control wherever the pointer is, here over the switch beside it, and the switch
// takes nothing. Qt forgets which widget holds a press when the waiting window shows.
TEST_F(WaitReleaseTest, ThePressOfAControlEndsOnItWhereverThePointerIsReleased)
{
    enum class Control { Slider, Dial, Button };
    struct Case {
        const char *name;
        Control control;
        // Whether the pointer is dragged onto the switch before the wait and released
        // there during it; otherwise the button is held through the wait, then dragged
        // onto the switch and released there.
        bool releasedDuringTheWait;
    };
    const Case cases[] = {
        {"slider, released during the wait", Control::Slider, true},
        {"slider, released after the wait", Control::Slider, false},
        {"dial, released during the wait", Control::Dial, true},
        {"dial, released after the wait", Control::Dial, false},
        {"button, released during the wait", Control::Button, true},
        {"button, released after the wait", Control::Button, false},
    };
    QWindow *window = m_window.windowHandle();
    const QPoint onSwitch = m_window.switchCentre();
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        QAbstractSlider *slider = nullptr;
        QPoint at;
        switch (c.control) {
        case Control::Slider:
            slider = &m_window.m_slider;
            at = m_window.handleCentre();
            break;
        case Control::Dial:
            slider = &m_window.m_dial;
            at = m_window.m_dial.geometry().center();
            break;
        case Control::Button:
            at = m_window.m_button.geometry().center();
            break;
        }
        const auto isDown = [&] { return slider ? slider->isSliderDown() : m_window.m_button.isDown(); };
        QSignalSpy clicked(&m_window.m_button, &QPushButton::clicked);
        windowSystemMouse<DeliverNow>(window, at, Qt::LeftButton, Qt::LeftButton, QEvent::MouseButtonPress);
        ASSERT_TRUE(isDown());
        if (c.releasedDuringTheWait) {
            windowSystemMouse<DeliverNow>(window, onSwitch, Qt::LeftButton, Qt::NoButton, QEvent::MouseMove);
            waitWhileUserActs([onSwitch](QWindow *w) {
                windowSystemMouse<DeliverLater>(w, onSwitch, Qt::NoButton, Qt::LeftButton,
                                                QEvent::MouseButtonRelease);
            });
            QTest::qWait(50);
        } else {
            waitWhileUserActs([](QWindow *) {});
            QTest::qWait(50);
            windowSystemMouse<DeliverNow>(window, onSwitch, Qt::LeftButton, Qt::NoButton, QEvent::MouseMove);
            windowSystemMouse<DeliverNow>(window, onSwitch, Qt::NoButton, Qt::LeftButton,
                                          QEvent::MouseButtonRelease);
        }
        EXPECT_FALSE(isDown()) << "the control is still held";
        EXPECT_EQ(QGuiApplication::mouseButtons(), Qt::NoButton);
        EXPECT_FALSE(m_window.m_switch.isChecked()) << "the switch took a release it had no press for";
        EXPECT_EQ(clicked.count(), 0) << "a release away from the button clicked it";

        // The control takes a press again, and the switch a click.
        m_window.m_slider.setValue(50);
        m_window.m_dial.setValue(0);
        windowSystemMouse<DeliverNow>(window, at, Qt::LeftButton, Qt::LeftButton, QEvent::MouseButtonPress);
        EXPECT_TRUE(isDown());
        windowSystemMouse<DeliverNow>(window, at, Qt::NoButton, Qt::LeftButton, QEvent::MouseButtonRelease);
        EXPECT_FALSE(isDown());
        windowSystemMouse<DeliverNow>(window, onSwitch, Qt::LeftButton, Qt::LeftButton,
                                      QEvent::MouseButtonPress);
        windowSystemMouse<DeliverNow>(window, onSwitch, Qt::NoButton, Qt::LeftButton,
                                      QEvent::MouseButtonRelease);
        EXPECT_TRUE(m_window.m_switch.isChecked());
        m_window.m_switch.setChecked(false);
    }
}

// A press that no widget took, made on a window a modal box blocked, held through a wait
// and released during it: nothing of it reaches the widget that took the press before it.
TEST_F(WaitReleaseTest, APressNoWidgetTookReachesNoWidgetAfterTheWait)
{
    QWindow *window = m_window.windowHandle();
    const QPoint handle = m_window.handleCentre();
    QSlider &slider = m_window.m_slider;
    // An earlier press, taken by the slider and ended.
    windowSystemMouse<DeliverNow>(window, handle, Qt::LeftButton, Qt::LeftButton, QEvent::MouseButtonPress);
    windowSystemMouse<DeliverNow>(window, handle, Qt::NoButton, Qt::LeftButton, QEvent::MouseButtonRelease);
    ASSERT_FALSE(slider.isSliderDown());

    struct MouseCount : QObject {
        int events = 0;
        bool eventFilter(QObject *, QEvent *event) override
        {
            const QEvent::Type type = event->type();
            if (type == QEvent::MouseMove || type == QEvent::MouseButtonPress ||
                type == QEvent::MouseButtonRelease || type == QEvent::MouseButtonDblClick)
                ++events;
            return false;
        }
    } reached;
    slider.installEventFilter(&reached);
    {
        // The window is blocked: its press goes to no widget.
        QWidget box;
        box.setWindowModality(Qt::ApplicationModal);
        box.resize(100, 60);
        box.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&box));
        windowSystemMouse<DeliverNow>(window, handle, Qt::LeftButton, Qt::LeftButton,
                                      QEvent::MouseButtonPress);
        ASSERT_EQ(QGuiApplication::mouseButtons(), Qt::LeftButton);
    }
    QCoreApplication::processEvents();
    waitWhileUserActs([handle](QWindow *w) {
        windowSystemMouse<DeliverLater>(w, handle + QPoint(40, 0), Qt::LeftButton, Qt::NoButton,
                                        QEvent::MouseMove);
        windowSystemMouse<DeliverLater>(w, handle + QPoint(40, 0), Qt::NoButton, Qt::LeftButton,
                                        QEvent::MouseButtonRelease);
    });
    QTest::qWait(50);
    slider.removeEventFilter(&reached);

    EXPECT_EQ(reached.events, 0) << "the press's move and release reached the slider";
    EXPECT_EQ(slider.value(), 50);
    EXPECT_FALSE(slider.isSliderDown());
    EXPECT_EQ(QGuiApplication::mouseButtons(), Qt::NoButton);
}

}  // namespace
