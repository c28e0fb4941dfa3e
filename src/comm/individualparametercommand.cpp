#include "comm/individualparametercommand.h"

#include "midi/devicehandler.h"
#include "midi/iprencoder.h"
#include "midi/ipsdecoder.h"
#include "midi/ipsencoder.h"

#include <QElapsedTimer>

namespace kyv::vyro::comm {

IndividualParameterCommand::IndividualParameterCommand(midi::DeviceHandler *deviceHandler, QObject *parent)
    : AbstractCommand(deviceHandler, parent)
{
}

bool IndividualParameterCommand::isRequiredClearMidiIn() const
{
    return true;
}

void IndividualParameterCommand::send(sysex::IPSEncoder &encoder)
{
    QByteArray message;
    encoder.encode(message);
    if (m_deviceHandler && !m_deviceHandler->send(message))
        setErrorCode(CommandErrorCode::Communication);
}

QVector<unsigned int> IndividualParameterCommand::request(sysex::IPREncoder &encoder)
{
    QByteArray message;
    encoder.encode(message);
    // Stale messages are discarded before the request goes out, not after: a keyboard
    // that answers at once would otherwise have its answer thrown away.
    if (m_deviceHandler) {
        m_deviceHandler->clear();
        if (!m_deviceHandler->send(message)) {
            // No answer can come to a request that never went out.
            setErrorCode(CommandErrorCode::Communication);
            return {};
        }
    }
    return waitForAnswer(message);
}

QVector<unsigned int> IndividualParameterCommand::receive(QByteArray request)
{
    if (m_deviceHandler)
        m_deviceHandler->clear();
    return waitForAnswer(request);
}

QVector<unsigned int> IndividualParameterCommand::waitForAnswer(QByteArray request)
{
    if (!m_deviceHandler || !m_deviceHandler->hasInDevice() || !m_deviceHandler->hasOutDevice()) {
        setErrorCode(CommandErrorCode::Communication);
        finish();
        return {};
    }
    sysex::IPSDecoder decoder;
    if (!request.isEmpty())
        decoder.setIPRInfo(request);

    QElapsedTimer timer;
    timer.start();
    for (;;) {
        for (QByteArray message = m_deviceHandler->get(); !message.isEmpty(); message = m_deviceHandler->get()) {
            try {
                decoder.decode(message);
                return decoder.getData();
            } catch (const sysex::msg_error &e) {
                // Code 1: not the answer to this request; skip it. Anything else is a
                // faulty answer: the command fails, but waiting goes on.
                if (e.code() != sysex::Malformed) {
                    setErrorCode(CommandErrorCode::Communication);
                    finish();
                }
            }
        }
        if (m_canceled.load()) {
            // The cancel ends the wait and stays the outcome.
            setErrorCode(CommandErrorCode::Canceled);
            finish();
            return {};
        }
        const qint64 left = m_replyTimeout - timer.elapsed();
        if (left < 0) {
            setErrorCode(CommandErrorCode::Communication);
            finish();
            return {};
        }
        // Woken by the arrival of a message; no polling.
        m_deviceHandler->waitForMessage(int(left) + 1, &m_canceled);
    }
}

QString IndividualParameterCommand::vectorToString(const QVector<unsigned int> &values)
{
    QString s;
    for (unsigned int v : values) {
        if (v == 0)
            break;
        s.append(QChar(char16_t(v & 0xFFFF)));
    }
    return s;
}

}  // namespace kyv::vyro::comm
