#include "comm/rejectcommand.h"

#include "midi/devicehandler.h"
#include "midi/scmencoder.h"

#include <QThread>

namespace kyv::vyro::comm {

RejectCommand::RejectCommand(midi::DeviceHandler *deviceHandler, sysex::PS::Category category, unsigned int number,
                             QObject *parent)
    : SystemParameterCommand(deviceHandler, parent)
    , m_category(category)
    , m_number(number)
{
}

void RejectCommand::sendSysEx(const QByteArray &message) const
{
    if (m_deviceHandler)
        m_deviceHandler->send(message);
}

void RejectCommand::mainProcess()
{
    QByteArray exi;
    sysex::EXIEncoder().encode(exi);
    sendSysEx(exi);
    QThread::msleep(unsigned(qMax(0, m_pauseMs)));
    QByteArray rjc;
    sysex::RJCEncoder(m_category, sysex::PS::Store, (unsigned short)m_number).encode(rjc);
    sendSysEx(rjc);
    finish();
}

QVariant RejectCommand::result() const
{
    return QVariant();
}

}  // namespace kyv::vyro::comm
