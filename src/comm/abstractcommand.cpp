/*
 * Runs one command on the calling worker thread. execute() may finish the command early on a
 * cancel or a missing device. It then emits started and calls mainProcess() until finish() sets
 * done. Last it emits finished with result(). finish() fires the cancel net on any error, then
 * puts back the command's own error code and canceled flag.
 */
#include "comm/abstractcommand.h"

#include "midi/devicehandler.h"

#include <QMetaType>

#include <mutex>

namespace kyv::vyro::comm {

AbstractCommand::AbstractCommand(midi::DeviceHandler *deviceHandler, QObject *parent)
    : QObject(parent)
    , m_deviceHandler(deviceHandler)
{
    static std::once_flag once;
    // Registered once per process, however many commands are built.
    std::call_once(once, [] { qRegisterMetaType<QVariant>("QVariant"); });
}

AbstractCommand::~AbstractCommand() = default;

QVariant AbstractCommand::startingInfo() const
{
    return m_startingInfo;
}

bool AbstractCommand::canceled() const
{
    return m_canceled.load();
}

void AbstractCommand::postStart() {}

void AbstractCommand::preFinish() {}

void AbstractCommand::cancel()
{
    // The code is stored before the flag, so whoever sees canceled already finds Canceled as the
    // code.
    m_errorCode.store(CommandErrorCode::Canceled);
    m_canceled.store(true);
    // A step waiting for a reply ends now instead of at its timeout.
    if (m_deviceHandler)
        m_deviceHandler->wakeWaiters();
}

void AbstractCommand::setSuspended(bool b)
{
    m_suspended.store(b);
}

void AbstractCommand::droppedFromQueue()
{
    emit dropped();
}

void AbstractCommand::execute()
{
    // A command finished here still emits started and finished below; the loop never runs, because
    // done is already set.
    if (canceled())
        finish();
    // A command that will not do its work leaves the device alone.
    if (!m_done.load()) {
        if (isRequiredClearMidiIn() && m_deviceHandler)
            m_deviceHandler->clear();
        if (m_deviceHandler && !(m_deviceHandler->hasInDevice() && m_deviceHandler->hasOutDevice())) {
            m_errorCode.store(CommandErrorCode::Communication);
            finish();
        }
    }

    emit started(startingInfo());
    postStart();
    while (!m_done.load())
        mainProcess();
    preFinish();

    const QVariant r = result();
    // A QString result goes out through both overloads, the QString one first; every result goes
    // through the QVariant one.
    if (r.metaType() == QMetaType::fromType<QString>())
        emit finished(r.toString());
    emit finished(r);
}

void AbstractCommand::finish()
{
    const CommandErrorCode::T code = m_errorCode.load();
    const bool wasCanceled = m_canceled.load();
    m_done.store(true);
    if (code != CommandErrorCode::None) {
        emit cancelRequested();
        // The net reaches this command as well and would overwrite its own outcome.
        m_errorCode.store(code);
        m_canceled.store(wasCanceled);
    }
}

bool AbstractCommand::checkMidiDeviceConnection()
{
    if (m_deviceHandler && (m_deviceHandler->hasInDevice() && m_deviceHandler->hasOutDevice()))
        return true;
    m_errorCode.store(CommandErrorCode::Communication);
    finish();
    return false;
}

}  // namespace kyv::vyro::comm

#include "moc_abstractcommand.cpp"
