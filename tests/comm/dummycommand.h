#pragma once

#include "comm/abstractcommand.h"

#include <QMutex>
#include <QSemaphore>
#include <QStringList>

#include <functional>
#include <memory>

namespace zqtest {

// A record of what the commands of one test did, in order, across threads.
class EventLog
{
public:
    void add(const QString &event)
    {
        QMutexLocker locker(&m_mutex);
        m_events.append(event);
    }
    QStringList events() const
    {
        QMutexLocker locker(&m_mutex);
        return m_events;
    }

private:
    mutable QMutex m_mutex;
    QStringList m_events;
};

// A command that needs no device: it logs "<name>:run" when its work starts, can block
// on a gate until the test releases it, and finishes with a chosen error code and a
// string or number result.
class DummyCommand : public kyv::vyro::comm::AbstractCommand
{
    Q_OBJECT

public:
    DummyCommand(QString name, std::shared_ptr<EventLog> log)
        : AbstractCommand(nullptr, nullptr)
        , m_name(std::move(name))
        , m_log(std::move(log))
    {
        connect(this, &AbstractCommand::started, this, [this] { m_log->add(m_name + ":started"); },
                Qt::DirectConnection);
        connect(this, qOverload<QVariant>(&AbstractCommand::finished), this,
                [this] { m_log->add(m_name + ":finished" + QString::number(errorCode())); }, Qt::DirectConnection);
    }

    // The command blocks in its step until release() (and tells entered()).
    void useGate() { m_gated = true; }
    void release() { m_gate.release(); }
    void waitEntered() { m_entered.acquire(); }
    void failWith(kyv::vyro::comm::CommandErrorCode::T code) { m_failWith = code; }
    void setStringResult(bool on) { m_stringResult = on; }
    int steps() const { return m_steps; }
    // Extra work done on the worker in the first step.
    void onRun(std::function<void()> f) { m_onRun = std::move(f); }

    void mainProcess() override
    {
        if (m_steps++ == 0)
            m_log->add(m_name + ":run");
        if (m_onRun)
            m_onRun();
        if (m_gated) {
            m_entered.release();
            m_gate.acquire();
        }
        if (m_failWith != kyv::vyro::comm::CommandErrorCode::None)
            setErrorCode(m_failWith);
        finish();
    }
    QVariant result() const override
    {
        if (m_stringResult)
            return QVariant(m_name);
        return QVariant(int(errorCode()));
    }
    bool isRequiredClearMidiIn() const override { return false; }

private:
    QString m_name;
    std::shared_ptr<EventLog> m_log;
    bool m_gated = false;
    QSemaphore m_gate;
    QSemaphore m_entered;
    kyv::vyro::comm::CommandErrorCode::T m_failWith = kyv::vyro::comm::CommandErrorCode::None;
    bool m_stringResult = false;
    int m_steps = 0;
    std::function<void()> m_onRun;
};

}  // namespace zqtest
