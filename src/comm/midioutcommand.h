#pragma once

#include "comm/abstractcommand.h"

#include <QByteArray>

namespace kyv::ted::comm {

// Sends raw MIDI bytes (a channel message or any prepared message) to the keyboard.
class MidiOutCommand : public kyv::vyro::comm::AbstractCommand
{
    Q_OBJECT

public:
    MidiOutCommand(kyv::vyro::midi::DeviceHandler *deviceHandler, QByteArray message, QObject *parent = nullptr);

    void mainProcess() override;
    QVariant result() const override;  // invalid
    bool isRequiredClearMidiIn() const override;

private:
    QByteArray m_message;
};

}  // namespace kyv::ted::comm
