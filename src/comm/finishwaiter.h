#pragma once

#include <QMutex>
#include <QObject>
#include <QVariant>
#include <QWaitCondition>

#include <memory>

namespace kyv::vyro::comm {
class AbstractCommand;
}

namespace kyv::ted::comm {

// Lets a caller block until a command has finished, without processing events and
// without polling. The finished flag and the result pass from the worker thread to the
// waiting thread under the waiter's lock, and a condition wakes the waiter.
//
// A command dropped by a queue clear never finishes; watch() also ends the wait then
// (with an invalid result), so a waiting caller cannot hang.
class FinishWaiter : public QObject
{
    Q_OBJECT

public:
    explicit FinishWaiter(QObject *parent = nullptr);
    ~FinishWaiter() override;

    // Connects the command's finished(QVariant) and dropped() to this waiter. The
    // connections do not refer to the waiter object itself, so it may be destroyed as
    // soon as wait() returns, while the worker is still leaving the emission.
    void watch(kyv::vyro::comm::AbstractCommand *command);

    // Returns once the flag is set.
    void wait();
    // Returns true once the flag is set, false when `timeoutMs` passed first.
    bool wait(int timeoutMs);

    bool isFinished() const;
    QVariant result() const;

public slots:
    void finishSlot(QVariant result);

private:
    struct State {
        mutable QMutex mutex;
        QWaitCondition condition;
        QVariant result;
        bool finished = false;
        void finish(const QVariant &value);
    };
    std::shared_ptr<State> m_state;
};

}  // namespace kyv::ted::comm
