#include "ui/waitingnotifierwindow.h"

#include "comm/keyboardcommunicatorted.h"
#include "ui/windowsystempump.h"
#include "ui_waitingnotifierwindow.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QMouseEvent>
#include <QMutexLocker>
#include <QScreen>
#include <QThread>
#include <QWindow>

namespace kyv::vyro::gui {

namespace {

// Notes the widget that takes the press of the mouse buttons, and carries a press that
// Qt forgot to its end.
//
// A press goes to the widget under the pointer, and the moves and the release that follow
// go to that same widget wherever the pointer is then. When a modal window blocks the
// program's windows (the waiting window does), Qt forgets that widget, and the moves and
// the release that follow reach no widget at all: the slider or button that took the
// press would stay down. So the widget that takes the first press is noted here, as the
// window hands the press on, and so is the forgetting; a wait that began with a button
// held asks, when it ends, for the rest of that press to be carried to that widget: each
// move with a button held, each further press and the release are sent to it, as Qt
// would have sent them, until no button is held.
class WaitingPressWatch : public QObject
{
public:
    static WaitingPressWatch *instance() { return s_instance; }

    static void install()
    {
        QCoreApplication *app = QCoreApplication::instance();
        if (!app || s_instance)
            return;
        s_instance = new WaitingPressWatch(app);
        app->installEventFilter(s_instance);
    }

    // The widget that took the first press of the buttons held, if it is still there.
    QWidget *holder() const { return m_holder; }
    // Carries the rest of the press that `holder` took to it, when Qt forgot that press.
    void carryTo(QWidget *holder)
    {
        if (m_forgotten && holder == m_holder)
            m_carried = holder;
    }

    bool eventFilter(QObject *watched, QEvent *event) override
    {
        const QEvent::Type type = event->type();
        if (type == QEvent::WindowBlocked) {
            if (watched->isWindowType())
                m_forgotten = true;
            return false;
        }
        if (type != QEvent::MouseButtonPress && type != QEvent::MouseButtonDblClick &&
            type != QEvent::MouseMove && type != QEvent::MouseButtonRelease)
            return false;
        const auto *mouse = static_cast<const QMouseEvent *>(event);
        const bool initialPress = (type == QEvent::MouseButtonPress || type == QEvent::MouseButtonDblClick) &&
            mouse->buttons() == mouse->button();
        if (watched->isWindowType()) {
            if (initialPress) {
                // The window hands the press to one widget next (that widget's parents may
                // see it after that widget; neither counts a press sent to a widget directly).
                // Until one takes it, no widget holds this press.
                m_arriving = true;
                m_carried = nullptr;
                m_holder = nullptr;
                return false;
            }
            m_arriving = false;
            // With the last button let go no widget holds a press: a later press that no
            // widget takes (one on a window a modal box blocks) has no holder to carry to.
            const bool lastRelease = type == QEvent::MouseButtonRelease && mouse->buttons() == Qt::NoButton;
            QPointer<QWidget> carried = m_carried;
            if (lastRelease) {
                m_holder = nullptr;
                m_carried = nullptr;
            }
            if (!carried || (type == QEvent::MouseMove && mouse->buttons() == Qt::NoButton))
                return false;
            const QPointF global = mouse->globalPosition();
            QMouseEvent toHolder(type, carried->mapFromGlobal(global),
                                 carried->window()->mapFromGlobal(global), global, mouse->button(),
                                 mouse->buttons(), mouse->modifiers(), mouse->pointingDevice());
            toHolder.setTimestamp(mouse->timestamp());
            QCoreApplication::sendEvent(carried, &toHolder);
            // The window would hand it to no widget, or a further press to the widget under
            // the pointer.
            event->setAccepted(toHolder.isAccepted());
            return true;
        }
        if (m_arriving && initialPress && watched->isWidgetType()) {
            m_holder = static_cast<QWidget *>(watched);
            m_forgotten = false;
        }
        m_arriving = false;
        return false;
    }

private:
    using QObject::QObject;

    static inline QPointer<WaitingPressWatch> s_instance;
    QPointer<QWidget> m_holder;
    // Whether a window was blocked since the holder took its press: Qt forgets it then.
    bool m_forgotten = false;
    QPointer<QWidget> m_carried;
    bool m_arriving = false;
};

// From the start of every application, so that the press a wait begins with is known.
void waitingPressWatchInstall()
{
    WaitingPressWatch::install();
}

}  // namespace

Q_COREAPP_STARTUP_FUNCTION(waitingPressWatchInstall)

int WaitingNotifierWindow::s_count = 0;
bool WaitingNotifierWindow::s_suppression = false;
bool WaitingNotifierWindow::s_standing = false;
int WaitingNotifierWindow::s_exposeWaitMs = 100;
QMutex WaitingNotifierWindow::s_mutex;

WaitingNotifierWindow::WaitingNotifierWindow(QWidget *parent)
    : QDialog(parent)
    , m_ui(new Ui::WaitingNotifierWindow)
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
    // made during the wait or after it, would then reach no widget, and the slider
    // or button that took the press would stay down.
    if (QGuiApplication::mouseButtons() != Qt::NoButton && WaitingPressWatch::instance())
        m_pressHolder = WaitingPressWatch::instance()->holder();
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
    // What stood before is put back afterwards: a window that keeps itself alive through
    // all of its requests (the tone editor's) goes on doing so after this wait.
    m_previousWaitingHook = kyv::ted::comm::KeyboardCommunicatorTed::setWaitingHook(
        [] { WindowSystemPump::pumpIfDue(kyv::ted::comm::KeyboardCommunicatorTed::s_waitingSliceMs); });
}

WaitingNotifierWindow::~WaitingNotifierWindow()
{
    if (m_displayable) {
        {
            QMutexLocker locker(&s_mutex);
            s_standing = false;
        }
        kyv::ted::comm::KeyboardCommunicatorTed::setWaitingHook(std::move(m_previousWaitingHook));
        // The window refused input while it stood: what the user clicked or typed
        // meanwhile is not delivered now to whatever the work left in its place.
        WindowSystemPump::refuseHeldInput();
    }
    close();
    if (m_pressHolder && QGuiApplication::mouseButtons() != Qt::NoButton && WaitingPressWatch::instance())
        WaitingPressWatch::instance()->carryTo(m_pressHolder);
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
