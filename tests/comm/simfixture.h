#pragma once

#include "comm/keyboardcommunicator.h"
#include "midi/ideviceinfo.h"
#include "midi/sim/simbackend.h"
#include "midi/sim/simkeyboard.h"

#include <gtest/gtest.h>

#include <memory>

namespace zqtest {

// A simulated keyboard behind "VALKO USB-MIDI" and a communicator that found it. The
// communicator is the test's own object, not the process singleton.
class SimCommTest : public ::testing::Test
{
protected:
    using Sim = kyv::vyro::midi::sim::SimKeyboard;
    using Entry = kyv::vyro::midi::sim::SimTranscriptEntry;

    void SetUp() override
    {
        m_backend = std::make_shared<kyv::vyro::midi::sim::SimBackend>();
        m_backend->addPort(kyv::vyro::midi::KEYBOARD_ENDPOINT_NAME, m_keyboard);
        kyv::vyro::midi::MidiBackend::install(m_backend);
        m_comm = std::make_unique<kyv::vyro::comm::KeyboardCommunicator>();
        ASSERT_TRUE(m_comm->isConnected());
        m_comm->setReplyTimeout(300);  // the keyboard answers at once; a lost reply fails fast
        m_keyboard->waitIdle(2000);
        m_keyboard->clearTranscript();
    }
    void TearDown() override
    {
        m_comm.reset();
        // No reply may be in delivery while the backend goes away: the keyboard's thread
        // must never hold the last reference to the backend.
        m_keyboard->waitIdle(3000);
        kyv::vyro::midi::MidiBackend::install(nullptr);
        m_backend.reset();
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
    int sentWithAction(int action) const
    {
        int n = 0;
        for (const QByteArray &m : sent())
            if (m.size() > 5 && static_cast<unsigned char>(m[5]) == action && static_cast<unsigned char>(m[0]) == 0xF0)
                ++n;
        return n;
    }
    // Waits until the keyboard saw `count` messages from the computer.
    bool waitSent(int count, int ms = 3000) const
    {
        return m_keyboard->waitForTranscript(
            [count](const QList<Entry> &t) {
                int n = 0;
                for (const Entry &e : t)
                    n += e.direction == Entry::ToKeyboard;
                return n >= count;
            },
            ms);
    }

    std::shared_ptr<Sim> m_keyboard = std::make_shared<Sim>();
    std::shared_ptr<kyv::vyro::midi::sim::SimBackend> m_backend;
    std::unique_ptr<kyv::vyro::comm::KeyboardCommunicator> m_comm;
};

}  // namespace zqtest
