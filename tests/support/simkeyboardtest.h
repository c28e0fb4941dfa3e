#pragma once

#include "comm/keyboardcommunicator.h"
#include "midi/ideviceinfo.h"
#include "midi/ipsdecoder.h"
#include "midi/msgerror.h"
#include "midi/sim/simbackend.h"
#include "midi/sim/simkeyboard.h"
#include "midi/sysex.h"

#include <QByteArray>
#include <QCoreApplication>
#include <QList>
#include <QStringList>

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
    bool hasValue = false;   // an IPS that carried at least one value
    unsigned int blocks[4] = {0, 0, 0, 0};  // the block numbers of an IPS
    unsigned int index = 0;                 // the element index of an IPS

    static ParamMessage parse(const QByteArray &bytes);
    bool is(int a, int c, unsigned int i) const { return action == a && category == c && id == i; }
};

// A fresh simulated keyboard behind "VALKO USB-MIDI" and a communicator that found it.
//
// With Communicator::Own the communicator is the test's own object, not the process
// singleton: for tests that drive the communicator directly. With Communicator::Process
// the test's keyboard sits behind the process's one communicator, for code that reaches
// the keyboard through KeyboardCommunicator::instance(): a communicator that existed
// before the test is switched to the test's keyboard and back to its previous backend
// afterwards; one the test had to create is deleted again, so the next user of instance()
// gets a communicator connected to whatever backend is current then.
class SimKeyboardTest : public ::testing::Test
{
protected:
    using Sim = kyv::vyro::midi::sim::SimKeyboard;
    using Entry = kyv::vyro::midi::sim::SimTranscriptEntry;
    enum class Communicator { Own, Process };

    explicit SimKeyboardTest(Communicator use = Communicator::Own) : m_use(use) {}

    void SetUp() override;
    void TearDown() override;

    // Returns once everything queued before it has run (a request queued behind it).
    void drain();

    // Messages the computer sent, in order.
    QList<QByteArray> sent() const;
    QList<ParamMessage> sentParams() const;
    // Channel messages the computer sent, as hex strings.
    QStringList sentChannelMessages() const;
    // How many SysEx messages with this action byte the computer sent.
    int sentWithAction(int action) const;
    // Waits until the keyboard saw `count` messages from the computer (a minute at most).
    bool waitSent(int count, int ms = 60000) const;
    // Deletes the test's own communicator now (Communicator::Own), as the program does
    // when it closes.
    void deleteOwnCommunicator()
    {
        m_ownComm.reset();
        m_comm = nullptr;
    }

    std::shared_ptr<Sim> m_keyboard = std::make_shared<Sim>();
    std::shared_ptr<kyv::vyro::midi::sim::SimBackend> m_backend;
    kyv::vyro::comm::KeyboardCommunicator *m_comm = nullptr;

private:
    Communicator m_use;
    std::unique_ptr<kyv::vyro::comm::KeyboardCommunicator> m_ownComm;
    std::shared_ptr<kyv::vyro::midi::MidiBackend> m_previousBackend;
    bool m_ownsProcessCommunicator = false;
    int m_previousTimeout = 4000;
};

}  // namespace zqtest
