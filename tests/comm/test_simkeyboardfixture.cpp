// The shared fixture of the tests that talk to the simulated keyboard connects, whatever
// the load on the machine: a keyboard that answers the program's probe later than the
// program waits for it is still found.
#include "simkeyboardtest.h"

#include "midi/devicehandler.h"
#include "midi/devicesearcher.h"
#include "midi/sysex.h"

#include <gtest/gtest.h>

namespace {

namespace PS = kyv::vyro::sysex::PS;

// Past the program's bound for the probe's answer, as a machine under load makes it.
constexpr int kSlowKeyboardLatencyMs = kyv::vyro::midi::DeviceSearcher::DEFAULT_PROBE_TIMEOUT_MS + 300;

class SlowKeyboardOwnCommunicatorTest : public zqtest::SimKeyboardTest
{
protected:
    SlowKeyboardOwnCommunicatorTest() { m_keyboard->setLatency(kSlowKeyboardLatencyMs); }
};

class SlowKeyboardProcessCommunicatorTest : public zqtest::SimKeyboardTest
{
protected:
    SlowKeyboardProcessCommunicatorTest()
        : SimKeyboardTest(Communicator::Process)
    {
        m_keyboard->setLatency(kSlowKeyboardLatencyMs);
    }
};

// Connected, asking the program's own probe bound again, and the keyboard answers.
void slowKeyboardCheckConnection(kyv::vyro::comm::KeyboardCommunicator *comm,
                                 kyv::vyro::midi::sim::SimKeyboard *keyboard)
{
    ASSERT_TRUE(comm->isConnected());
    EXPECT_EQ(comm->deviceHandler()->searcher().probeTimeout(),
              kyv::vyro::midi::DeviceSearcher::DEFAULT_PROBE_TIMEOUT_MS);
    keyboard->setLatency(0);
    bool ok = false;
    EXPECT_EQ(comm->receiveParameter(&ok, PS::System, 3), keyboard->parameter(PS::System, 3));
    EXPECT_TRUE(ok);
}

}  // namespace

TEST_F(SlowKeyboardOwnCommunicatorTest, ConnectsToAKeyboardThatAnswersTheProbeLate)
{
    slowKeyboardCheckConnection(m_comm, m_keyboard.get());
}

TEST_F(SlowKeyboardProcessCommunicatorTest, ConnectsToAKeyboardThatAnswersTheProbeLate)
{
    slowKeyboardCheckConnection(m_comm, m_keyboard.get());
}
