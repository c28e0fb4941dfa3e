#pragma once

#include "comm/abstractcommand.h"

#include <QByteArray>
#include <QVector>

namespace kyv::vyro::sysex {
class IPREncoder;
class IPSEncoder;
}

namespace kyv::vyro::comm {

// Base of the commands that exchange single-parameter messages: send an IPS, or send
// an IPR and wait for the IPS that answers it. Incoming messages still queued are
// discarded before such a command starts.
class IndividualParameterCommand : public AbstractCommand
{
public:
    explicit IndividualParameterCommand(midi::DeviceHandler *deviceHandler, QObject *parent = nullptr);

    bool isRequiredClearMidiIn() const override;

    void send(sysex::IPSEncoder &encoder);
    // Sends the request and waits for its answer; empty on failure (error code 1).
    QVector<unsigned int> request(sysex::IPREncoder &encoder);
    // Discards what is queued, then waits up to the reply timeout for the IPS
    // answering `request`; with an empty request the first IPS that decodes is taken.
    QVector<unsigned int> receive(QByteArray request);

    // The low 16 bits of each value as one character, up to the first 0.
    static QString vectorToString(const QVector<unsigned int> &values);

private:
    QVector<unsigned int> waitForAnswer(QByteArray request);
};

}  // namespace kyv::vyro::comm
