/*
 * Reads the keyboard's model name as eight values of a system parameter, after asking whether the
 * keyboard is the MIDI sync master. When it is, the query ends with the sync-master error and an
 * empty name. A static flag records whether the latest query ended for that reason.
 */
#include "comm/modelnamecommand.h"

namespace kyv::vyro::comm {

using namespace sysex::PS;

std::atomic<bool> ModelNameCommand::s_errorOccuredByMidiSyncMode{false};

ModelNameCommand::ModelNameCommand(midi::DeviceHandler *deviceHandler, QObject *parent)
    : SystemParameterCommand(deviceHandler, parent)
{
}

void ModelNameCommand::mainProcess()
{
    // Cleared on every run, so the flag describes only the latest query.
    s_errorOccuredByMidiSyncMode.store(false);
    if (!checkMidiDeviceConnection())
        return;
    if (checkMidiSyncModeIsMaster(true))
        return;
    // countMinusOne 7 asks for eight values from index 0, which vectorToString turns into the
    // name.
    m_modelName = vectorToString(request(7, ModelNameId, 0));
    finish();
}

bool ModelNameCommand::checkMidiSyncModeIsMaster(bool setError)
{
    sysex::IPREncoder encoder(Spec, User);
    encoder.setParameterSetNumber(0);
    encoder.setBlockNumbers(0, 0, 0, 0);
    encoder.setParameterID(SpecSyncModeId);
    encoder.setDataIndexNumber(0);
    encoder.setDataLength(0);
    const QVector<unsigned int> values = request(encoder);
    // Only a single value of 1 means master; no answer, several values or any other value let the
    // query go on.
    if (values.size() == 1 && values.first() == 1) {
        if (setError)
            setErrorCode(CommandErrorCode::SyncMaster);
        s_errorOccuredByMidiSyncMode.store(true);
        finish();
        return true;
    }
    return false;
}

QVariant ModelNameCommand::result() const
{
    return QVariant(m_modelName);
}

}  // namespace kyv::vyro::comm

#include "moc_modelnamecommand.cpp"
