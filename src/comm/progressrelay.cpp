#include "comm/progressrelay.h"

#include "base/checkedconnect.h"
#include "comm/abstractcommand.h"

#include <QElapsedTimer>
#include <QMutex>
#include <QThread>
#include <QTimer>

namespace kyv::vyro::comm {

struct ProgressRelay::State {
    QMutex mutex;
    int done = 0;
    int total = 0;
    bool fresh = false;      // a report not yet delivered
    bool scheduled = false;  // a delivery is posted or its timer runs
    bool closing = false;    // the command finished: deliver at once
    int intervalMs = DEFAULT_INTERVAL_MS;
    QElapsedTimer sinceDelivery;  // receiver's thread only
};

ProgressRelay::ProgressRelay(QObject *parent)
    : QObject(parent)
    , m_state(std::make_shared<State>())
    , m_timer(new QTimer(this))
{
    m_timer->setSingleShot(true);
    QObject::connect(m_timer, &QTimer::timeout, this, &ProgressRelay::deliver);
}

bool ProgressRelay::connect(AbstractCommand *command, QObject *receiver, const char *method, int intervalMs)
{
    if (!command || !receiver)
        return false;
    // Lives in the receiver's thread and dies with it (a child when it can be one).
    const bool sameThread = receiver->thread() == QThread::currentThread();
    auto *relay = new ProgressRelay(sameThread ? receiver : nullptr);
    if (!sameThread) {
        relay->moveToThread(receiver->thread());
        QObject::connect(receiver, &QObject::destroyed, relay, &QObject::deleteLater);
    }
    relay->m_state->intervalMs = intervalMs;
    if (!etc::connectChecked(relay, SIGNAL(progress(int,int)), receiver, method)) {
        delete relay;
        return false;
    }
    // A child of the command: emitted from whatever thread reports, queued to the relay.
    auto *waker = new ProgressRelayWaker(command);
    QObject::connect(waker, &ProgressRelayWaker::wake, relay, &ProgressRelay::deliver, Qt::QueuedConnection);
    QObject::connect(waker, &QObject::destroyed, relay, &QObject::deleteLater);

    const std::shared_ptr<State> state = relay->m_state;
    auto post = [state, waker](bool closing) {
        bool wake = false;
        {
            QMutexLocker lock(&state->mutex);
            state->closing = state->closing || closing;
            // While a delivery is pending, a new report only replaces the value; the
            // last one is flushed ahead of finished() even when a timer is pending.
            if (state->fresh && (!state->scheduled || closing)) {
                state->scheduled = true;
                wake = true;
            }
        }
        if (wake)
            emit waker->wake();
    };
    // Direct: runs on the reporting thread (the worker, or the receive thread during a
    // bulk session's packets). Connected before finished so that the flush is queued
    // before the receiver's finished().
    QObject::connect(command, &AbstractCommand::progress, waker, [state, post](int done, int total) {
        {
            QMutexLocker lock(&state->mutex);
            state->done = done;
            state->total = total;
            state->fresh = true;
        }
        post(false);
    }, Qt::DirectConnection);
    QObject::connect(command, qOverload<QVariant>(&AbstractCommand::finished), waker, [post] { post(true); },
                     Qt::DirectConnection);
    return true;
}

void ProgressRelay::deliver()
{
    // Called for a wake-up and by the timer. While reports keep coming the timer alone
    // brings them, one event per interval; it stops when a period brought none.
    State &s = *m_state;
    int done = 0;
    int total = 0;
    {
        QMutexLocker lock(&s.mutex);
        if (!s.fresh) {
            s.scheduled = false;
            return;
        }
        const qint64 since = s.sinceDelivery.isValid() ? s.sinceDelivery.elapsed() : s.intervalMs;
        if (!s.closing && since < s.intervalMs) {
            if (!m_timer->isActive())
                m_timer->start(int(s.intervalMs - since));
            return;
        }
        done = s.done;
        total = s.total;
        s.fresh = false;
    }
    s.sinceDelivery.start();
    m_timer->start(s.intervalMs);
    emit progress(done, total);
}

}  // namespace kyv::vyro::comm

#include "moc_progressrelay.cpp"
