/*
 * Blocks the worker thread for a fixed number of milliseconds and then finishes, with no device
 * and an invalid result.
 */
#include "comm/waitcommand.h"

#include <QThread>

namespace kyv::ted::comm {

WaitCommand::WaitCommand(unsigned int milliseconds, QObject *parent)
    : AbstractCommand(nullptr, parent)
    , m_milliseconds(milliseconds)
{
}

void WaitCommand::mainProcess()
{
    QThread::msleep(m_milliseconds);
    finish();
}

QVariant WaitCommand::result() const
{
    return QVariant();
}

bool WaitCommand::isRequiredClearMidiIn() const
{
    return false;
}

}  // namespace kyv::ted::comm

#include "moc_waitcommand.cpp"
