#pragma once

#include "base/types/commanderrorcode.h"
#include "comm/commandqueue.h"

#include <QObject>
#include <QString>
#include <QVariant>

#include <atomic>

namespace kyv::vyro::midi {
class DeviceHandler;
}

namespace kyv::vyro::comm {

// Base of every queued command. A command is a step function: the worker thread calls
// mainProcess() until the command calls finish(). started and finished are always
// emitted once each, also for a command canceled before it ran or that found no
// device; the result then carries the error code.
//
// The error code and the canceled and suspended flags are written from the GUI thread
// (cancel, suspend) and from the worker (the command itself, the cancel net) at once,
// so they are atomic.
class AbstractCommand : public QObject
{
    Q_OBJECT

public:
    using Error = CommandErrorCode;

    explicit AbstractCommand(midi::DeviceHandler *deviceHandler, QObject *parent = nullptr);
    ~AbstractCommand() override;

    virtual QVariant startingInfo() const;
    virtual bool canceled() const;
    virtual void postStart();
    virtual void preFinish();
    virtual void mainProcess() = 0;
    virtual QVariant result() const = 0;
    virtual bool isRequiredClearMidiIn() const = 0;

    // Runs the whole command on the calling thread (the worker thread).
    void execute();
    // Marks the command done; with an error code other than 0 it also fires the cancel
    // net, keeping its own error code and canceled flag.
    void finish();
    // True when the device handler has both devices; otherwise error 1 and finish().
    bool checkMidiDeviceConnection();

    void setStartingInfo(const QVariant &info) { m_startingInfo = info; }
    CommandErrorCode::T errorCode() const { return m_errorCode.load(); }
    // A canceled command's waits end without an answer: the missing answer it would
    // report (Communication) is the cancel.
    void setErrorCode(CommandErrorCode::T code)
    {
        m_errorCode.store(code == CommandErrorCode::Communication && m_canceled.load() ? CommandErrorCode::Canceled
                                                                                        : code);
    }
    bool isDone() const { return m_done.load(); }
    bool isSuspended() const { return m_suspended.load(); }
    midi::DeviceHandler *deviceHandler() const { return m_deviceHandler; }

    int replyTimeout() const { return m_replyTimeout; }
    void setReplyTimeout(int milliseconds) { m_replyTimeout = milliseconds; }

    // Called by the queue when a clear drops the command before it ran; emits dropped()
    // so that a caller blocked on the command can stop waiting.
    void droppedFromQueue();

public slots:
    virtual void cancel();
    void setSuspended(bool b);

signals:
    void progress(int done, int total);
    void started(QVariant info);
    void finished(QVariant result);
    void finished(QString result);
    void cancelRequested();
    void disableCancelRequested();
    // Not a result: the command was dropped from the queue and will never run.
    void dropped();

protected:
    midi::DeviceHandler *m_deviceHandler;
    std::atomic<bool> m_done{false};
    QVariant m_startingInfo;
    std::atomic<CommandErrorCode::T> m_errorCode{CommandErrorCode::None};
    std::atomic<bool> m_canceled{false};
    std::atomic<bool> m_suspended{false};
    int m_replyTimeout = 4000;
};

}  // namespace kyv::vyro::comm
