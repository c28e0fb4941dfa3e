#pragma once

#include <QObject>
#include <QString>
#include <QTimer>

#include <functional>

namespace kyv::vyro::data {
class KeyboardInfo;
}

namespace kyv::vyro::gui {

// Follows whether a keyboard of a supported model is connected: one attempt when asked,
// a delayed attempt after a plug-in notification (with retries only in that chain, and
// only while the automatic search finds nothing), a re-check of a connected keyboard,
// and the evaluation of the model name an attempt obtained. Attempts or re-checks asked
// for while commands run wait until idle() and then run once.
//
// It touches neither devices nor widgets: the owner supplies the operations (Hooks) and
// answers connected() / disconnected(). The intervals are members so that tests run the
// whole retry chain in milliseconds.
class ConnectionSupervisor : public QObject
{
    Q_OBJECT

public:
    struct Hooks {
        std::function<bool()> busy;            // commands run or wait (the progress strip shows)
        std::function<bool()> autoSearch;      // the "AutoSearch" setting
        std::function<bool()> search;          // opens the devices by automatic search; true when found
        std::function<void()> openByNames;     // opens the devices named in the settings
        std::function<bool()> queryModelName;  // queues the model-name query (false: could not); its answer goes to evaluate()
        std::function<QString()> readModelName;  // blocking model-name query
        std::function<quint32()> readRevision;   // blocking revision query
    };

    explicit ConnectionSupervisor(Hooks hooks, QObject *parent = nullptr);

    // Delay of the attempt after a plug-in notification (1000 ms).
    int m_plugInDelay = 1000;
    // Delay of each retry after a failed automatic search (3000 ms).
    int m_retryInterval = 3000;
    // Retries after the first attempt of a plug-in chain (4).
    int m_maxRetries = 4;

    bool isConnected() const { return m_connected; }
    int retryCount() const { return m_retryCount; }
    // Whether an attempt waits for idle().
    bool isDeferred() const { return m_deferred; }
    bool isTimerActive() const { return m_timer.isActive(); }

    // Set by every outcome of an attempt; cleared here. For the start-up wait.
    bool isFinished() const { return m_finished; }
    void resetFinished() { m_finished = false; }
    // Runs the event loop, without user input, until an outcome arrives or `deadlineMs`
    // passes; then the outcome counts as a failure (the worker never answered). True
    // when an outcome arrived in time.
    bool waitForOutcome(int deadlineMs);

public slots:
    // A MIDI device appeared: restart the chain with one attempt after m_plugInDelay.
    void pluggedIn();
    // A MIDI device vanished, or a reload button while connected: is the keyboard still
    // there? Nothing when disconnected.
    void recheck();
    // A reload button: re-check when connected, else one attempt.
    void reloadRequested();
    // One attempt now (or when idle), never retried.
    void requestAttempt();
    // Commands ended: an attempt or re-check that waited runs now, as one attempt.
    void idle();
    // Evaluates a model name obtained by an attempt; true when a supported model and
    // revision answered.
    bool evaluate(const QString &name);

signals:
    // Every attempt that actually starts (not one that only waits for idle()).
    void attemptStarted();
    // A model name was read (queried or blocking), before it is evaluated.
    void modelNameRead();
    // The connected state was entered or confirmed by an attempt.
    void connected(const kyv::vyro::data::KeyboardInfo *model, const QString &name, quint32 revision);
    // The disconnected state is to be shown.
    void disconnected();
    // An attempt had its outcome (success or failure).
    void outcome();

private slots:
    void timerAttempt();

private:
    void attempt(bool fromTimer);
    void scheduleAttempt(int milliseconds);
    void fail();
    void finish();

    Hooks m_hooks;
    QTimer m_timer;
    int m_retryCount = 0;
    bool m_connected = false;
    bool m_finished = false;
    bool m_deferred = false;
};

}  // namespace kyv::vyro::gui
