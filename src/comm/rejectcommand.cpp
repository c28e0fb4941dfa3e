/*
 * Aborts a bulk session by sending EXI, pausing m_pauseMs on the worker thread, then sending RJC
 * for the area in Store memory. No reply is awaited for either message.
 */
#include "comm/rejectcommand.h"

#include "midi/scmencoder.h"

#include <QThread>

namespace kyv::vyro::comm {

RejectCommand::RejectCommand(midi::DeviceHandler *deviceHandler, sysex::PS::Category category, unsigned int number,
                             QObject *parent)
    : BulkDumpCommand(deviceHandler, category, number, nullptr, parent)
{
}

void RejectCommand::mainProcess()
{
    sysex::EXIEncoder exi;
    sendSysEx(exi);
    // qMax keeps a negative pause from turning into a huge unsigned sleep.
    QThread::msleep(unsigned(qMax(0, m_pauseMs)));
    sysex::RJCEncoder rjc(m_category, sysex::PS::Store, (unsigned short)m_number);
    sendSysEx(rjc);
    finish();
}

QVariant RejectCommand::result() const
{
    return QVariant();
}

bool RejectCommand::checkAppendixValidCondition(const BulkDumpBlock &) const
{
    return true;
}

}  // namespace kyv::vyro::comm

#include "moc_rejectcommand.cpp"
