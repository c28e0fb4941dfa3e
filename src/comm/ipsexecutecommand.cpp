/*
 * Runs one prepared IPS as a queued command: mainProcess() sends the stored encoder copy and
 * finishes at once, with no answer awaited, and result() always returns an invalid QVariant.
 */
#include "comm/ipsexecutecommand.h"

namespace kyv::ted::comm {

IpsExecuteCommand::IpsExecuteCommand(kyv::vyro::midi::DeviceHandler *deviceHandler,
                                     kyv::vyro::sysex::IPSEncoder &encoder, QObject *parent)
    : IndividualParameterCommand(deviceHandler, parent)
    , m_encoder(encoder)
{
}

void IpsExecuteCommand::mainProcess()
{
    send(m_encoder);
    finish();
}

QVariant IpsExecuteCommand::result() const
{
    return QVariant();
}

}  // namespace kyv::ted::comm

#include "moc_ipsexecutecommand.cpp"
