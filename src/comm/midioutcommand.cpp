/*
 * Sends one prepared MIDI message through the device handler and finishes at once, with no reply
 * awaited; a send the handler reports as failed marks a communication error.
 */
#include "comm/midioutcommand.h"

#include "midi/devicehandler.h"

namespace kyv::ted::comm {

MidiOutCommand::MidiOutCommand(kyv::vyro::midi::DeviceHandler *deviceHandler, QByteArray message, QObject *parent)
    : AbstractCommand(deviceHandler, parent)
    , m_message(std::move(message))
{
}

void MidiOutCommand::mainProcess()
{
    // With a null handler nothing is sent and no error is set; either way the command finishes.
    if (m_deviceHandler && !m_deviceHandler->send(m_message))
        setErrorCode(kyv::vyro::comm::CommandErrorCode::Communication);
    finish();
}

QVariant MidiOutCommand::result() const
{
    return QVariant();
}

bool MidiOutCommand::isRequiredClearMidiIn() const
{
    return false;
}

}  // namespace kyv::ted::comm

#include "moc_midioutcommand.cpp"
