#pragma once

#include <QElapsedTimer>
#include <QThread>

#include <atomic>

namespace kyv::vyro::etc {

// A thread that emits timeout() every interval milliseconds from its own event loop.
// The object lives in the thread it runs (it moves itself there), so loop() and both
// signals run on that thread. Stop it with quit() and wait(). Qt moves only objects
// without a parent between threads, so create it without one.
class TimerThread : public QThread
{
    Q_OBJECT

public:
    explicit TimerThread(QObject *parent = nullptr);

    int interval() const { return m_interval.load(); }
    void setInterval(int milliseconds) { m_interval.store(milliseconds); }

signals:
    void proceed();
    void timeout();

protected:
    void run() override;

private slots:
    void loop();

private:
    std::atomic<int> m_interval{0};
    QElapsedTimer m_stopwatch;  // invalid until the first timeout, which counts as elapsed
};

}  // namespace kyv::vyro::etc
