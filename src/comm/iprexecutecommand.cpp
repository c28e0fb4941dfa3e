/*
 * Runs one prepared IPR as a queued command. mainProcess() sends it through request(), keeps the
 * answering values and finishes, and result() wraps those values in IprExecuteCommandResult.
 */
#include "comm/iprexecutecommand.h"

#include <mutex>

namespace kyv::ted::comm {

IprExecuteCommand::IprExecuteCommand(kyv::vyro::midi::DeviceHandler *deviceHandler,
                                     kyv::vyro::sysex::IPREncoder &encoder, QObject *parent)
    : IndividualParameterCommand(deviceHandler, parent)
    , m_encoder(encoder)
{
    registerResultType();
}

void IprExecuteCommand::registerResultType()
{
    // call_once registers the meta-type exactly once, even when several commands are constructed
    // on different threads at the same time.
    static std::once_flag once;
    std::call_once(once, [] {
        qRegisterMetaType<IprExecuteCommandResult>("kyv::ted::comm::IprExecuteCommandResult");
    });
}

void IprExecuteCommand::mainProcess()
{
    // request() yields an empty vector on any failure, so result() then carries an empty list.
    m_values = request(m_encoder);
    finish();
}

QVariant IprExecuteCommand::result() const
{
    return QVariant::fromValue(IprExecuteCommandResult(m_values));
}

}  // namespace kyv::ted::comm

#include "moc_iprexecutecommand.cpp"
