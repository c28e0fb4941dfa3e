#pragma once

#include <QObject>

#include <memory>

class QTimer;

namespace kyv::vyro::comm {

class AbstractCommand;

// Carries a command's progress(done, total) to a receiver in another thread (a progress
// strip in the GUI) at a bounded rate. A bulk command reports every packet, tens of
// thousands in a backup; a queued connection would post an event for each. The relay
// keeps only the latest report and hands it over at most once per interval, in the
// receiver's thread; the last report before the command's finished() always arrives,
// ahead of finished(). Reports keep their meaning: the latest bytes done of the total.
class ProgressRelay : public QObject
{
    Q_OBJECT

public:
    static constexpr int DEFAULT_INTERVAL_MS = 50;

    // Connects `command`'s progress to `method` of `receiver` (SLOT() or SIGNAL() form)
    // through a relay that lives in the receiver's thread and is deleted with the command
    // or the receiver. False, with a warning naming both ends, when the method does not
    // take progress(int,int).
    static bool connect(AbstractCommand *command, QObject *receiver, const char *method,
                        int intervalMs = DEFAULT_INTERVAL_MS);

signals:
    void progress(int done, int total);

private:
    struct State;
    explicit ProgressRelay(QObject *parent);
    void deliver();

    std::shared_ptr<State> m_state;
    QTimer *m_timer;
};

// Lives on the command's side: its queued signal asks the relay to deliver, so that a
// relay deleted meanwhile (with its receiver) is never touched from the command's thread.
class ProgressRelayWaker : public QObject
{
    Q_OBJECT

public:
    using QObject::QObject;

signals:
    void wake();
};

}  // namespace kyv::vyro::comm
