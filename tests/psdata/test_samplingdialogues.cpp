/*
 * Tests drive Sampling's panel routines against the simulated keyboard and check exactly which
 * System messages the computer sends. Each case sets the panel's mode and state on the keyboard
 * and clears the transcript. It may start a helper thread that plays the keyboard's reaction once
 * enough messages have arrived. It then calls the routine and compares its result and
 * systemTraffic() with an expected list. SetUp shortens Sampling's static pauses to 300 ms, and
 * TearDown joins any helper before restoring them, so no helper outlives the fixture.
 */
#include "currentmodelguard.h"
#include "simkeyboardtest.h"

#include "base/keyboardinfo.h"
#include "base/mx851info.h"
#include "base/mx852info.h"
#include "psdata/sampling.h"

#include <thread>

using kyv::ted::data::Sampling;
using kyv::vyro::data::KeyboardInfo;
using kyv::vyro::midi::sim::SimFault;
using namespace kyv::vyro::sysex::PS;
using kyv::vyro::sysex::IPR;
using kyv::vyro::sysex::IPS;

namespace {

// The ids the expected lists refer to by number: "65=0" is UIM_MODE_GET sent with value 0, and
// "?64" a request for UIM_MODE. Non-System traffic prints its category number, so Patch PART_TONE
// shows as "2/105" and WaveParam WAVE_FORMAT as "14/4".
enum : unsigned int {
    LOAD_WAVE = 63,
    UIM_MODE = 64,
    UIM_MODE_GET = 65,
    UIM_STATE = 66,
    UIM_EVENT = 67,
    UIM_EVENT_PARAM1 = 68,
    UIM_EVENT_PARAM2 = 69,
    PART_TONE = 105,
    WAVE_FORMAT = 4,
};

class SamplingDialogueTest : public zqtest::SimKeyboardTest
{
protected:
    SamplingDialogueTest() : SimKeyboardTest(Communicator::Process) {}
    void SetUp() override
    {
        SimKeyboardTest::SetUp();
        // Every test starts on the mx852 model; GoToBaseFailsWithoutPanelAccessOrAnswer switches
        // to mx851 to show a model that is never asked.
        KeyboardInfo::sm_nowKeyboard = kyv::vyro::data::mx852Info();
        // The pauses are static, process-wide values, so they are saved here and put back in
        // TearDown; otherwise later tests would keep the 300 ms pauses.
        m_basePause = Sampling::basePauseMs();
        m_loadPause = Sampling::loadPauseMs();
        Sampling::setBasePauseMs(300);
        Sampling::setLoadPauseMs(300);
    }
    void TearDown() override
    {
        // The helper's lambda uses this and m_keyboard, so it must finish before the pauses are
        // restored and the keyboard is torn down.
        if (m_helper.joinable())
            m_helper.join();
        Sampling::setBasePauseMs(m_basePause);
        Sampling::setLoadPauseMs(m_loadPause);
        SimKeyboardTest::TearDown();
    }

    // Sets the two values goToBase reads back as "?64" and "?66"; in these cases mode 5 with state
    // 0 counts as the base screen.
    void setPanel(unsigned int mode, unsigned int state)
    {
        m_keyboard->setParameter(System, UIM_MODE, mode);
        m_keyboard->setParameter(System, UIM_STATE, state);
    }
    // Plays the keyboard's side of a step the simulated keyboard does not model: once
    // the computer has sent `count` values of System `id`, `reaction` runs (within the
    // worker's pause that follows them).
    void reactAfter(unsigned int id, int count, std::function<void()> reaction)
    {
        // The reaction is captured by value, so the caller's lambda may go out of scope. If the
        // count is not reached within 60000 ms, the reaction is skipped and the test sees the
        // keyboard unchanged.
        m_helper = std::thread([this, id, count, reaction] {
            const bool seen = m_keyboard->waitForTranscript(
                [id, count](const QList<Entry> &t) {
                    // Only messages going to the keyboard that parse as IPS for System id are
                    // counted, so requests and other categories do not advance the count. For
                    // UIM_EVENT with count 10, the reaction runs after the tenth "67=42".
                    int n = 0;
                    for (const Entry &e : t)
                        if (e.direction == Entry::ToKeyboard)
                            n += zqtest::ParamMessage::parse(e.bytes).is(IPS, System, id);
                    return n >= count;
                },
                60000);
            if (seen)
                reaction();
        });
    }
    // The System values the computer sent, as "id=value", and its requests, as "?id".
    QStringList systemTraffic() const
    {
        QStringList out;
        // Non-System messages print as "category/id" whatever their action, so requests and values
        // in other categories look alike here.
        for (const zqtest::ParamMessage &m : sentParams()) {
            if (m.category != System)
                out.append(QStringLiteral("%1/%2").arg(m.category).arg(m.id));
            else if (m.action == IPS)
                out.append(QStringLiteral("%1=%2").arg(m.id).arg(m.value));
            else if (m.action == IPR)
                out.append(QStringLiteral("?%1").arg(m.id));
        }
        return out;
    }
    // The whole traffic of goToBase when its first check does not find the base screen: the check,
    // both event parameters cleared, ten "67=42" events, then the check again. The case {5, 0}
    // shows the check alone.
    static QStringList backToBase()
    {
        QStringList out{"65=0", "?64", "?66", "68=0", "69=0"};
        for (int i = 0; i < 10; ++i)
            out.append("67=42");
        out << "65=0" << "?64" << "?66";
        return out;
    }

    zqtest::CurrentModelGuard m_modelGuard;
    std::thread m_helper;
    int m_basePause = 0;
    int m_loadPause = 0;
};

TEST_F(SamplingDialogueTest, GoToBaseStepsBackUntilThePanelShowsItsBaseScreen)
{
    struct Case {
        unsigned int mode, state;
        bool reachesBase;  // the keyboard arrives at the base screen after the events
        bool expected;
        QStringList traffic;
    };
    // Mode 5 with state 0 is home after the first check, so the result is true. The cases 5/1 and
    // 3/0 stay put after the events and give false. In 3/2 the helper moves the panel to 5/0 after
    // the tenth event, so the second check succeeds.
    const Case cases[] = {
        {5, 0, false, true, {"65=0", "?64", "?66"}},
        {5, 1, false, false, backToBase()},
        {3, 0, false, false, backToBase()},
        {3, 2, true, true, backToBase()},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(QStringLiteral("mode %1 state %2").arg(c.mode).arg(c.state).toStdString());
        setPanel(c.mode, c.state);
        // Cleared after setPanel and before reactAfter, so the helper's count and the compared
        // traffic both start from this call alone.
        m_keyboard->clearTranscript();
        if (c.reachesBase)
            reactAfter(UIM_EVENT, 10, [this] { setPanel(5, 0); });
        EXPECT_EQ(Sampling::goToBase(), c.expected);
        // Joined before the traffic check so the reaction has ended and cannot race the next
        // case's setPanel.
        if (m_helper.joinable())
            m_helper.join();
        EXPECT_EQ(systemTraffic(), c.traffic);
    }
}

TEST_F(SamplingDialogueTest, GoToBaseFailsWithoutPanelAccessOrAnswer)
{
    KeyboardInfo::sm_nowKeyboard = kyv::vyro::data::mx851Info();
    EXPECT_FALSE(Sampling::goToBase());
    // Waits so that any message the call might have sent would already be in the transcript before
    // it is checked for emptiness.
    m_keyboard->waitIdle(60000);
    EXPECT_TRUE(sent().isEmpty()) << "a model without remote panel access is not asked";

    KeyboardInfo::sm_nowKeyboard = kyv::vyro::data::mx852Info();
    setPanel(5, 0);
    // The keyboard leaves the first request unanswered, so goToBase gives up after "?64" and sends
    // no events.
    m_keyboard->injectFault({SimFault::NoAnswer, IPR, 1});
    EXPECT_FALSE(Sampling::goToBase());
    EXPECT_EQ(systemTraffic(), (QStringList{"65=0", "?64"}));
}

TEST_F(SamplingDialogueTest, LoadSamplingAsksTheWaveFormatOfPart1sTone)
{
    // A wave already in memory: nothing else happens. A user sampling tone's wave
    // parameters are set 10.
    m_keyboard->setParameter(Patch, PART_TONE, 427);
    m_keyboard->setParameter(WaveParam, WAVE_FORMAT, 0);
    m_keyboard->setParameter(WaveParam, WAVE_FORMAT, 2, 0, User, 10);
    EXPECT_TRUE(Sampling::goToBaseAndLoadSampling());
    QList<zqtest::ParamMessage> params = sentParams();
    ASSERT_EQ(params.size(), 2);
    EXPECT_TRUE(params[0].is(IPR, Patch, PART_TONE));
    EXPECT_TRUE(params[1].is(IPR, WaveParam, WAVE_FORMAT));
    // Tone 427 makes the format request name User set 10, where format 2 was stored.
    EXPECT_EQ(params[1].setNumber, 10u);

    // Any other tone's wave parameters are set 0.
    m_keyboard->setParameter(Patch, PART_TONE, 12);
    m_keyboard->clearTranscript();
    EXPECT_FALSE(Sampling::goToBaseAndLoadSampling()) << "the keyboard does not load the wave";
    params = sentParams();
    ASSERT_GE(params.size(), 2);
    EXPECT_EQ(params[1].setNumber, 0u);
}

TEST_F(SamplingDialogueTest, LoadSamplingBringsThePanelHomeThenLoadsTheWave)
{
    // Tone 426 also reads set 10, where format 0 means the wave still has to be loaded.
    m_keyboard->setParameter(Patch, PART_TONE, 426);
    m_keyboard->setParameter(WaveParam, WAVE_FORMAT, 0, 0, User, 10);
    setPanel(5, 0);
    // Plays the keyboard finishing the load: after the first LOAD_WAVE value it stores format 2 in
    // set 10, so the final format request reads it.
    reactAfter(LOAD_WAVE, 1, [this] { m_keyboard->setParameter(WaveParam, WAVE_FORMAT, 2, 0, User, 10); });
    EXPECT_TRUE(Sampling::goToBaseAndLoadSampling());
    // The expected order is tone request, format request, goToBase's single check (the panel is
    // already home), two "63=0" values, then the format read again.
    EXPECT_EQ(systemTraffic(), (QStringList{"2/105", "14/4", "65=0", "?64", "?66", "63=0", "63=0", "14/4"}));

    // A wave format other than PCM afterwards counts as failure.
    m_helper.join();
    m_keyboard->setParameter(WaveParam, WAVE_FORMAT, 1, 0, User, 10);
    m_keyboard->clearTranscript();
    EXPECT_FALSE(Sampling::goToBaseAndLoadSampling());
    // Only the last entry is compared: the call ends with the format request that reads 1.
    EXPECT_EQ(systemTraffic().last(), "14/4");
}

TEST_F(SamplingDialogueTest, LoadSamplingStopsAtTheFirstFailure)
{
    struct Case {
        const char *what;
        int lostRequests;  // requests the keyboard does not answer
        bool panelAtBase;
        QStringList traffic;
    };
    // A panel that never reaches base gets the tone and format requests, then the full
    // back-to-base traffic, and no "63" value is ever sent.
    QStringList panelLost = {"2/105", "14/4"};
    panelLost.append(backToBase());
    const Case cases[] = {
        {"tone number lost", 1, true, {"2/105"}},
        {"panel never at base", 0, false, panelLost},
    };
    // Tone 12 with format 0 in set 0 means the wave is not loaded, so each case has to go on past
    // the format check.
    m_keyboard->setParameter(Patch, PART_TONE, 12);
    m_keyboard->setParameter(WaveParam, WAVE_FORMAT, 0);
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        // Mode 1 is not the base screen; mode 5 with state 0 is.
        setPanel(c.panelAtBase ? 5 : 1, 0);
        if (c.lostRequests > 0)
            m_keyboard->injectFault({SimFault::NoAnswer, IPR, c.lostRequests});
        m_keyboard->clearTranscript();
        EXPECT_FALSE(Sampling::goToBaseAndLoadSampling());
        drain();
        QStringList traffic = systemTraffic();
        traffic.removeLast();  // the drain's own request
        EXPECT_EQ(traffic, c.traffic);
    }
}

}  // namespace
