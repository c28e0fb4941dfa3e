/*
 * Turns the thread's event loop into a polling timer: each pass of loop() queues the next one
 * through proceed.
 */
#include "base/timerthread.h"

namespace kyv::vyro::etc {

TimerThread::TimerThread(QObject *parent)
    : QThread(parent)
{
    // Invalid, so the first pass emits timeout() at once.
    m_stopwatch.invalidate();
    moveToThread(this);
    connect(this, &TimerThread::proceed, this, &TimerThread::loop, Qt::QueuedConnection);
}

void TimerThread::run()
{
    emit proceed();
    QThread::run();
}

void TimerThread::loop()
{
    if (m_stopwatch.isValid() && m_stopwatch.elapsed() < m_interval.load()) {
        QThread::msleep(1);
    } else {
        emit timeout();
        m_stopwatch.start();
    }
    emit proceed();
}

}  // namespace kyv::vyro::etc

#include "moc_timerthread.cpp"
