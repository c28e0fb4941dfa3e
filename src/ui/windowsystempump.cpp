#include "ui/windowsystempump.h"

#include <QAbstractEventDispatcher>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEvent>
#include <QEventLoop>
#include <QPointer>
#include <QThread>

#include <QGuiApplication>
#include <QPointingDevice>
#include <QWindow>

// The posted-event queue and the window system's event queue are Qt's own; setting
// events aside and refusing input need their private views of them. This file is the
// program's only use of Qt's internals (the build checks the Qt release for it, see
// cmake/ZqQtLayout.cmake); whatever else needs Qt's behaviour goes through public calls.
#include <private/qguiapplication_p.h>
#include <private/qobject_p.h>
#include <private/qthread_p.h>
#include <qpa/qwindowsysteminterface_p.h>

#include <algorithm>
#include <climits>
#include <memory>
#include <vector>

namespace kyv::vyro::gui {

namespace {

struct PumpHeldEvent {
    QPointer<QObject> alive;
    QObject *receiver;
    QEvent *event;
    int priority;
};

QEvent::Type pumpMarkerType()
{
    static const QEvent::Type type = QEvent::Type(QEvent::registerEventType());
    return type;
}

bool pumpDelivers(const QEvent *event)
{
    const QEvent::Type type = event->type();
    return type == QEvent::UpdateRequest || type == QEvent::UpdateLater || type == pumpMarkerType();
}

QThreadData *pumpThreadData()
{
    return QObjectPrivate::get(QCoreApplication::instance())->threadData.loadRelaxed();
}

struct PumpState {
    bool active = false;
    std::vector<PumpHeldEvent> held;
    QElapsedTimer sinceLast;
};

PumpState &pumpState()
{
    static PumpState state;
    return state;
}

// Takes every posted event not yet delivered, except the paint requests, out of the
// queue; the queue's lock is held. The queue keeps an empty slot, which the delivery
// skips and later removes. Posted input (a mouse or key event posted to a window) is
// not held but refused, as the window system's input is: after the wait it would land
// on whatever the position or the focus then names. It is handed out to be deleted
// once the lock is released.
void pumpSetAsideLocked(QThreadData *data, std::vector<QEvent *> &refused)
{
    PumpState &state = pumpState();
    QList<QPostEvent> &queue = data->postEventList;
    for (qsizetype i = qMax<qsizetype>(0, data->postEventList.startOffset); i < queue.size(); ++i) {
        QPostEvent &posted = queue[i];
        if (!posted.event || !posted.receiver || pumpDelivers(posted.event))
            continue;
        if (posted.event->isInputEvent())
            refused.push_back(posted.event);
        else
            state.held.push_back(PumpHeldEvent{QPointer<QObject>(posted.receiver), posted.receiver, posted.event,
                                               posted.priority});
        --QObjectPrivate::get(posted.receiver)->postedEvents;
        posted.event = nullptr;
    }
}

void pumpSetAside()
{
    QThreadData *data = pumpThreadData();
    std::vector<QEvent *> refused;
    {
        QMutexLocker locker(&data->postEventList.mutex);
        pumpSetAsideLocked(data, refused);
    }
    qDeleteAll(refused);
}

// Puts the events set aside back, in their order, as posting them would (by priority);
// an event whose receiver was destroyed meanwhile is dropped as the receiver's
// destruction would have dropped it. What arrived since the last look is set aside
// under the same lock as the putting back: a thread posting in between would otherwise
// have its new item queued ahead of its own older, held ones.
void pumpPutBack()
{
    PumpState &state = pumpState();
    std::vector<QEvent *> dropped;
    bool putBack = false;
    QThreadData *data = pumpThreadData();
    {
        QMutexLocker locker(&data->postEventList.mutex);
        pumpSetAsideLocked(data, dropped);
        std::vector<PumpHeldEvent> held;
        held.swap(state.held);
        QPostEventList &list = data->postEventList;
        QList<QPostEvent> &queue = list;
        for (const PumpHeldEvent &item : held) {
            if (!item.alive) {
                dropped.push_back(item.event);
                continue;
            }
            const QPostEvent entry(item.receiver, item.event, item.priority);
            if (queue.isEmpty() || queue.constLast().priority >= entry.priority || list.insertionOffset >= queue.size()) {
                queue.append(entry);
            } else {
                const auto at = std::upper_bound(queue.begin() + list.insertionOffset, queue.end(), entry,
                                                 [](const QPostEvent &a, const QPostEvent &b) {
                                                     return a.priority > b.priority;
                                                 });
                queue.insert(at, entry);
            }
            ++QObjectPrivate::get(item.receiver)->postedEvents;
        }
        putBack = !held.empty();
        if (putBack)
            data->canWait = false;
    }
    qDeleteAll(dropped);
    if (putBack) {
        if (QAbstractEventDispatcher *dispatcher = QAbstractEventDispatcher::instance())
            dispatcher->wakeUp();
    }
}

// The first event a delivery pass takes during a pump: what was posted between the
// pump's first look and this pass is set aside before the pass reaches it.
class PumpMarker : public QObject
{
public:
    bool event(QEvent *event) override
    {
        if (event->type() != pumpMarkerType())
            return QObject::event(event);
        if (pumpState().active)
            pumpSetAside();
        return true;
    }
};

// Refuses timer and socket events that a dispatcher delivers although it was asked not
// to: a timer fires again at its next interval, a socket notifier while its socket is
// still ready.
class PumpRefusal : public QObject
{
public:
    bool eventFilter(QObject *, QEvent *event) override
    {
        const QEvent::Type type = event->type();
        return type == QEvent::Timer || type == QEvent::SockAct || type == QEvent::SockClose;
    }
};

// Refuses the window system's user input (mouse, keys, wheel, touch, tablet, enter and
// leave) as a modal window refuses it; every other event of the window system is
// handled as usual. A window's close is input too, but the user asked for it: it is
// kept and queued again, first, when the pass is over, so that it is asked once the
// wait is over. So is the release of a mouse button whose press was delivered before
// the wait: refused, it would leave the control that took the press held down (a
// slider dragging, a button pressed) and the application counting the button as down.
// It is queued again where the pointer last was for the program, so that it ends the
// press there and the moves made during the wait stay refused.
class PumpInputRefusal : public QWindowSystemEventHandler
{
public:
    using Event = QWindowSystemInterfacePrivate::WindowSystemEvent;
    using MouseEvent = QWindowSystemInterfacePrivate::MouseEvent;

    PumpInputRefusal() : m_previous(QWindowSystemInterfacePrivate::eventHandler)
    {
        QWindowSystemInterfacePrivate::eventHandler = this;
    }
    ~PumpInputRefusal() override
    {
        QWindowSystemInterfacePrivate::eventHandler = m_previous;
        for (auto it = m_closes.crbegin(); it != m_closes.crend(); ++it) {
            if (*it)
                QWindowSystemInterfacePrivate::windowSystemEventQueue.prepend(
                    new QWindowSystemInterfacePrivate::CloseEvent(*it));
        }
        for (auto it = m_releases.rbegin(); it != m_releases.rend(); ++it)
            QWindowSystemInterfacePrivate::windowSystemEventQueue.prepend(it->release());
        if (!m_closes.empty() || !m_releases.empty()) {
            if (QAbstractEventDispatcher *dispatcher = QAbstractEventDispatcher::instance())
                dispatcher->wakeUp();
        }
    }

    bool sendEvent(Event *event) override
    {
        if (event->type == QWindowSystemInterfacePrivate::Close) {
            m_closes.push_back(static_cast<QWindowSystemInterfacePrivate::CloseEvent *>(event)->window);
            return false;
        }
        if (event->type == QWindowSystemInterfacePrivate::Mouse)
            keepReleaseOfDeliveredPress(*static_cast<const MouseEvent *>(event));
        if (event->type & QWindowSystemInterfacePrivate::UserInputEvent)
            return false;
        return m_previous ? m_previous->sendEvent(event) : QWindowSystemEventHandler::sendEvent(event);
    }

private:
    void keepReleaseOfDeliveredPress(const MouseEvent &event)
    {
        // The buttons the application counts as down were pressed before the wait: the
        // presses made during it are refused before they are counted.
        const Qt::MouseButtons held = QGuiApplication::mouseButtons() & ~m_released;
        if (event.buttonType != QEvent::MouseButtonRelease || !(held & event.button))
            return;
        m_released |= event.button;
        QPointF local = event.localPos;
        QPointF global = event.globalPos;
        const QPointF last = QGuiApplicationPrivate::lastCursorPosition;
        if (qIsFinite(last.x()) && qIsFinite(last.y())) {
            local += last - global;
            global = last;
        }
        m_releases.push_back(std::make_unique<MouseEvent>(
            event.window.data(), event.timestamp, local, global, held & ~event.button, event.modifiers,
            event.button, QEvent::MouseButtonRelease, event.source, event.nonClientArea,
            static_cast<const QPointingDevice *>(event.device)));
    }

    QWindowSystemEventHandler *m_previous;
    std::vector<QPointer<QWindow>> m_closes;
    std::vector<std::unique_ptr<MouseEvent>> m_releases;
    Qt::MouseButtons m_released = Qt::NoButton;
};

void pumpRun(bool refuseInput)
{
    QCoreApplication *app = QCoreApplication::instance();
    PumpState &state = pumpState();
    if (!app || QThread::currentThread() != app->thread() || state.active)
        return;
    state.active = true;
    static PumpMarker *marker = new PumpMarker;
    PumpRefusal refusal;
    app->installEventFilter(&refusal);
    const QEventLoop::ProcessEventsFlags flags = QEventLoop::ExcludeSocketNotifiers | QEventLoop::X11ExcludeTimers;
    const auto windowSystemPass = [&] {
        pumpSetAside();
        QCoreApplication::postEvent(marker, new QEvent(pumpMarkerType()), INT_MAX);
        if (refuseInput) {
            // The window system hands out the input it held, and it is refused here.
            PumpInputRefusal inputRefusal;
            QCoreApplication::processEvents(flags);
        } else {
            QCoreApplication::processEvents(flags | QEventLoop::ExcludeUserInputEvents);
        }
        QCoreApplication::removePostedEvents(marker, pumpMarkerType());
    };
    windowSystemPass();
    // Paint requests the pass did not reach, and those the window system's events made.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::UpdateRequest);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::UpdateLater);
    // Painting a large window takes a while: what the window system sent meanwhile (the
    // window manager's ping, an expose) is handled now, not a wait's slice later or
    // after the work that follows the pump.
    windowSystemPass();
    app->removeEventFilter(&refusal);
    pumpPutBack();
    state.active = false;
    state.sinceLast.start();
}

}  // namespace

void WindowSystemPump::pump()
{
    pumpRun(false);
}

void WindowSystemPump::refuseHeldInput()
{
    pumpRun(true);
}

void WindowSystemPump::pumpIfDue(int intervalMs)
{
    const PumpState &state = pumpState();
    if (state.sinceLast.isValid() && state.sinceLast.elapsed() < intervalMs)
        return;
    pump();
}

}  // namespace kyv::vyro::gui
