#pragma once

#include "comm/keyboardcommunicator.h"
#include "midi/ideviceinfo.h"
#include "midi/ipsdecoder.h"
#include "midi/msgerror.h"
#include "midi/sim/simbackend.h"
#include "midi/sim/simkeyboard.h"
#include "midi/sysex.h"

#include <QCoreApplication>

#include <gtest/gtest.h>

#include <memory>

namespace zqtest {

// One parameter request or send from the computer, as the keyboard saw it.
struct ParamMessage {
    int action = -1;  // IPR or IPS; -1 for anything else
    int category = -1;
    unsigned int setNumber = 0;
    unsigned int id = 0;
    unsigned int value = 0;  // first value of an IPS

    static ParamMessage parse(const QByteArray &bytes)
    {
        using namespace kyv::vyro::sysex;
        ParamMessage m;
        if (bytes.size() < IP_HEADER_LENGTH || static_cast<unsigned char>(bytes[0]) != SYSEX_START)
            return m;
        const int action = static_cast<unsigned char>(bytes[5]);
        if (action != IPR && action != IPS)
            return m;
        m.action = action;
        m.category = static_cast<unsigned char>(bytes[6]);
        decodeFrom7bitAt(bytes, 8, 14, m.setNumber);
        decodeFrom7bitAt(bytes, 18, 14, m.id);
        if (action == IPS) {
            IPSDecoder decoder;
            try {
                decoder.decode(bytes);
                if (!decoder.getData().isEmpty())
                    m.value = decoder.getData().first();
            } catch (const msg_error &) {
                m.action = -1;
            }
        }
        return m;
    }
    bool is(int a, int c, unsigned int i) const { return action == a && category == c && id == i; }
};

// A fresh simulated keyboard behind the process's one communicator, for code that
// reaches the keyboard through KeyboardCommunicatorTed::instance(). A communicator that
// existed before the test is switched to the test's keyboard and back to its previous
// backend afterwards; one the test had to create is deleted again, so the next user of
// instance() gets a communicator connected to whatever backend is current then.
class SimKeyboardSession : public ::testing::Test
{
protected:
    using Sim = kyv::vyro::midi::sim::SimKeyboard;
    using Entry = kyv::vyro::midi::sim::SimTranscriptEntry;

    void SetUp() override
    {
        using kyv::vyro::comm::KeyboardCommunicator;
        m_previousBackend = kyv::vyro::midi::MidiBackend::current();
        const QList<KeyboardCommunicator *> existing =
            QCoreApplication::instance()->findChildren<KeyboardCommunicator *>(Qt::FindDirectChildrenOnly);
        m_ownsCommunicator = existing.isEmpty();
        if (!m_ownsCommunicator)
            existing.first()->close();
        m_backend = std::make_shared<kyv::vyro::midi::sim::SimBackend>();
        m_backend->addPort(kyv::vyro::midi::KEYBOARD_ENDPOINT_NAME, m_keyboard);
        kyv::vyro::midi::MidiBackend::install(m_backend);
        m_comm = KeyboardCommunicator::instance();
        if (!m_ownsCommunicator)
            m_comm->reopenDevice();
        ASSERT_TRUE(m_comm->isConnected());
        m_previousTimeout = m_comm->replyTimeout();
        m_comm->setReplyTimeout(300);  // the keyboard answers at once; a lost reply fails fast
        m_keyboard->waitIdle(2000);
        m_keyboard->clearTranscript();
    }
    void TearDown() override
    {
        if (m_comm) {
            drain();
            if (m_ownsCommunicator) {
                delete m_comm;
            } else {
                m_comm->close();
                m_comm->setReplyTimeout(m_previousTimeout);
            }
        }
        m_keyboard->waitIdle(3000);
        kyv::vyro::midi::MidiBackend::install(m_previousBackend);
        if (m_comm && !m_ownsCommunicator)
            m_comm->reopenDevice();
        m_comm = nullptr;
        m_backend.reset();
    }

    // Returns once everything queued before it has run (a request queued behind it).
    void drain()
    {
        m_keyboard->clearFaults();
        bool ok = false;
        m_comm->receiveParameter(&ok, kyv::vyro::sysex::PS::System, 3);
        m_keyboard->waitIdle(2000);
    }

    // Messages the computer sent, in order.
    QList<QByteArray> sent() const
    {
        QList<QByteArray> out;
        for (const Entry &e : m_keyboard->transcript())
            if (e.direction == Entry::ToKeyboard)
                out.append(e.bytes);
        return out;
    }
    QList<ParamMessage> sentParams() const
    {
        QList<ParamMessage> out;
        for (const QByteArray &m : sent())
            out.append(ParamMessage::parse(m));
        return out;
    }
    // Channel messages the computer sent, as hex strings.
    QStringList sentChannelMessages() const
    {
        QStringList out;
        for (const QByteArray &m : sent())
            if (!m.isEmpty() && static_cast<unsigned char>(m[0]) < 0xF0)
                out.append(QString::fromLatin1(m.toHex(' ')));
        return out;
    }

    std::shared_ptr<Sim> m_keyboard = std::make_shared<Sim>();
    std::shared_ptr<kyv::vyro::midi::sim::SimBackend> m_backend;
    std::shared_ptr<kyv::vyro::midi::MidiBackend> m_previousBackend;
    kyv::vyro::comm::KeyboardCommunicator *m_comm = nullptr;
    bool m_ownsCommunicator = false;
    int m_previousTimeout = 4000;
};

}  // namespace zqtest
