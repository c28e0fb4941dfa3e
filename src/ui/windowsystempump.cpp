#include "ui/windowsystempump.h"

#include <QAbstractEventDispatcher>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEvent>
#include <QEventLoop>
#include <QPointer>
#include <QThread>

// The posted-event queue is Qt's own; setting events aside needs its private view of it.
#include <private/qobject_p.h>
#include <private/qthread_p.h>

#include <algorithm>
#include <climits>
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
// queue. The queue keeps an empty slot, which the delivery skips and later removes.
void pumpSetAside()
{
    QThreadData *data = pumpThreadData();
    PumpState &state = pumpState();
    QMutexLocker locker(&data->postEventList.mutex);
    QList<QPostEvent> &queue = data->postEventList;
    for (qsizetype i = qMax<qsizetype>(0, data->postEventList.startOffset); i < queue.size(); ++i) {
        QPostEvent &posted = queue[i];
        if (!posted.event || !posted.receiver || pumpDelivers(posted.event))
            continue;
        state.held.push_back(PumpHeldEvent{QPointer<QObject>(posted.receiver), posted.receiver, posted.event,
                                           posted.priority});
        --QObjectPrivate::get(posted.receiver)->postedEvents;
        posted.event = nullptr;
    }
}

// Puts the events set aside back, in their order, as posting them would (by priority);
// an event whose receiver was destroyed meanwhile is dropped as the receiver's
// destruction would have dropped it.
void pumpPutBack()
{
    pumpSetAside();
    PumpState &state = pumpState();
    std::vector<PumpHeldEvent> held;
    held.swap(state.held);
    if (held.empty())
        return;
    std::vector<QEvent *> orphans;
    QThreadData *data = pumpThreadData();
    {
        QMutexLocker locker(&data->postEventList.mutex);
        QPostEventList &list = data->postEventList;
        QList<QPostEvent> &queue = list;
        for (const PumpHeldEvent &item : held) {
            if (!item.alive) {
                orphans.push_back(item.event);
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
        data->canWait = false;
    }
    for (QEvent *event : orphans)
        delete event;
    if (QAbstractEventDispatcher *dispatcher = QAbstractEventDispatcher::instance())
        dispatcher->wakeUp();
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

}  // namespace

void WindowSystemPump::pump()
{
    QCoreApplication *app = QCoreApplication::instance();
    PumpState &state = pumpState();
    if (!app || QThread::currentThread() != app->thread() || state.active)
        return;
    state.active = true;
    static PumpMarker *marker = new PumpMarker;
    PumpRefusal refusal;
    app->installEventFilter(&refusal);
    pumpSetAside();
    QCoreApplication::postEvent(marker, new QEvent(pumpMarkerType()), INT_MAX);
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents | QEventLoop::ExcludeSocketNotifiers
                                    | QEventLoop::X11ExcludeTimers);
    // Paint requests the pass did not reach, and those the window system's events made.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::UpdateRequest);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::UpdateLater);
    QCoreApplication::removePostedEvents(marker, pumpMarkerType());
    app->removeEventFilter(&refusal);
    pumpPutBack();
    state.active = false;
    state.sinceLast.start();
}

void WindowSystemPump::pumpIfDue(int intervalMs)
{
    const PumpState &state = pumpState();
    if (state.sinceLast.isValid() && state.sinceLast.elapsed() < intervalMs)
        return;
    pump();
}

}  // namespace kyv::vyro::gui
