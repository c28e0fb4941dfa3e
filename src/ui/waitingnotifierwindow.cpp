#include "ui/waitingnotifierwindow.h"

#include "comm/keyboardcommunicatorted.h"
#include "ui/windowsystempump.h"
#include "ui_waitingnotifierwindow.h"

#include <QCloseEvent>
#include <QElapsedTimer>
#include <QCoreApplication>
#include <QGuiApplication>
#include <QMutexLocker>
#include <QScreen>
#include <QThread>
#include <QWindow>

// The widget that took the press of a mouse button still held, which the release goes to
// wherever the pointer is then: Qt Widgets' own record, exported but declared in no
// header.
extern QWidget *qt_button_down;

namespace kyv::vyro::gui {

int WaitingNotifierWindow::s_count = 0;
bool WaitingNotifierWindow::s_suppression = false;
bool WaitingNotifierWindow::s_standing = false;
int WaitingNotifierWindow::s_exposeWaitMs = 100;
QMutex WaitingNotifierWindow::s_mutex;

WaitingNotifierWindow::WaitingNotifierWindow(QWidget *parent)
    : QDialog(parent), m_ui(new Ui::WaitingNotifierWindow)
{
    {
        QMutexLocker locker(&s_mutex);
        ++s_count;
        if (s_count > 1 || s_suppression) {
            locker.unlock();
            hide();
            return;
        }
    }
    {
        QMutexLocker locker(&s_mutex);
        s_standing = true;
    }
    m_displayable = true;
    // Showing a modal window makes Qt forget the widget that holds a press: the release,
    // made during the wait or after it, would then reach nothing, and the slider or
    // button that took the press would stay down.
    if (QGuiApplication::mouseButtons() != Qt::NoButton)
        m_pressHolder = qt_button_down;
    m_ui->setupUi(this);
    setWindowFlags(Qt::Tool | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint);
    // The window takes no input, so it is shown without asking for the focus: a window
    // manager that gave it the focus would deactivate the window behind while a wait
    // handles the window system's events, and a field of that window would finish its
    // editing inside the wait.
    setAttribute(Qt::WA_ShowWithoutActivating);
    if (const QScreen *screen = QGuiApplication::primaryScreen()) {
        QRect frame = frameGeometry();
        frame.moveCenter(screen->availableGeometry().center());
        move(frame.topLeft());
    }
    setWindowModality(Qt::ApplicationModal);
    setModal(true);
    setWindowOpacity(0.9);
    // While blocking keyboard requests wait behind this window, the windows stay alive:
    // the window system's events are handled and the windows paint; no input, no
    // timers, no queued calls, so that nothing runs again inside the work that waits.
    kyv::ted::comm::KeyboardCommunicatorTed::setWaitingHook(
        [] { WindowSystemPump::pumpIfDue(kyv::ted::comm::KeyboardCommunicatorTed::s_waitingSliceMs); });
}

WaitingNotifierWindow::~WaitingNotifierWindow()
{
    if (m_displayable) {
        {
            QMutexLocker locker(&s_mutex);
            s_standing = false;
        }
        kyv::ted::comm::KeyboardCommunicatorTed::setWaitingHook({});
        // The window refused input while it stood: what the user clicked or typed
        // meanwhile is not delivered now to whatever the work left in its place.
        WindowSystemPump::refuseHeldInput();
    }
    close();
    if (m_pressHolder && !qt_button_down && QGuiApplication::mouseButtons() != Qt::NoButton)
        qt_button_down = m_pressHolder;
    QMutexLocker locker(&s_mutex);
    --s_count;
}

void WaitingNotifierWindow::display()
{
    if (!m_displayable)
        return;
    show();
    // Only the window system's events and the paints: a queued call or a timer run here
    // would run inside the work that is about to wait.
    WindowSystemPump::pump();
    // On a real display the window is drawn once the window system has mapped and
    // exposed it, which takes a round trip to the display server and the window
    // manager: wait for that, briefly, handling nothing but window-system events.
    QElapsedTimer waited;
    waited.start();
    while (!(windowHandle() && windowHandle()->isExposed()) && waited.elapsed() < s_exposeWaitMs) {
        QThread::msleep(1);
        WindowSystemPump::pump();
    }
}

void WaitingNotifierWindow::setSuppression(bool on)
{
    QMutexLocker locker(&s_mutex);
    s_suppression = on;
}

bool WaitingNotifierWindow::suppression()
{
    QMutexLocker locker(&s_mutex);
    return s_suppression;
}

int WaitingNotifierWindow::count()
{
    QMutexLocker locker(&s_mutex);
    return s_count;
}

void WaitingNotifierWindow::keepWindowsAlive()
{
    {
        QMutexLocker locker(&s_mutex);
        if (!s_standing)
            return;
    }
    WindowSystemPump::pumpIfDue(kyv::ted::comm::KeyboardCommunicatorTed::s_waitingSliceMs);
}

void WaitingNotifierWindow::closeEvent(QCloseEvent *event)
{
    QWidget::closeEvent(event);
}

}  // namespace kyv::vyro::gui

#include "moc_waitingnotifierwindow.cpp"
