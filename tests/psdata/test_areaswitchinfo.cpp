/*
 * Tests for the area-switch descriptions of the performance, tone, DSP and setting tabs. The plain
 * tests check each tab's selection parameter, how tone numbers split into category, preset flag
 * and area under the MX852 model, and how list indexes map back to selection values. The fixture
 * tests run the tabs against a simulated keyboard and check the channel messages a performance
 * switch sends, its pauses, how it handles unanswered reads, how selections are read back, and how
 * the tone page follows part 1's timbre type. ModelGuard sets the current model for one test and
 * restores it when the test ends.
 */
#include "currentmodelguard.h"
#include "simkeyboardtest.h"

#include "base/keyboardinfo.h"
#include "base/mx852info.h"
#include "psdata/dspareaswitchinfo.h"
#include "psdata/performanceareaswitchinfo.h"
#include "psdata/settingareaswitchinfo.h"
#include "psdata/toneareaswitchinfo.h"
#include "psdata/tonecommon.h"

#include <memory>

using namespace kyv::vyro::data;
using namespace kyv::vyro::sysex::PS;
using kyv::vyro::midi::sim::SimFault;

namespace {

using ModelGuard = zqtest::CurrentModelGuard;

TEST(AreaSwitchInfo, EachTabNamesItsSelectionParameter)
{
    PerformanceAreaSwitchInfo performance;
    ToneAreaSwitchInfo tone(Melody);
    DspAreaSwitchInfo dsp;
    SettingAreaSwitchInfo setting;
    struct Case {
        const AreaSwitchInfo *info;
        Category category;
        unsigned short id;
        QVector<unsigned short> blocks;
        bool switches;
        bool special;
    };
    // Only the performance tab switches the special way, through Spec id 0. The tone tab reads
    // Patch id 105 in block 0. The setting tab has no parameter and needs no area switch.
    const Case cases[] = {
        {&performance, Spec, 0, {}, true, true},
        {&tone, Patch, 105, {0}, true, false},
        {&dsp, Patch, 131, {}, true, false},
        {&setting, NoCategory, 0, {}, false, false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.info->metaObject()->className());
        EXPECT_EQ(c.info->category(), c.category);
        EXPECT_EQ(c.info->psId(), c.id);
        EXPECT_EQ(c.info->psBlock(), c.blocks);
        EXPECT_EQ(c.info->psIndex(), 0);
        EXPECT_EQ(c.info->isRequiredAreaSwitch(), c.switches);
        EXPECT_EQ(c.info->isSpecialWay(), c.special);
    }
    // Selector index to selection value: the DSP tab's 0 is "no DSP".
    for (unsigned int i : {0u, 57u, 150u}) {
        EXPECT_EQ(performance.listIndexToArea(i), i);
        EXPECT_EQ(dsp.listIndexToArea(i), i + 1);
        EXPECT_EQ(setting.listIndexToArea(i), i);
    }
    // Each tab names the keyboard category its page reads, and this differs from its own selection
    // category: the performance tab's page is Patch and the setting tab's is Spec.
    EXPECT_EQ(performance.getPageCategoryFromKeyboard(), Patch);
    EXPECT_EQ(dsp.getPageCategoryFromKeyboard(), Dsp);
    EXPECT_EQ(setting.getPageCategoryFromKeyboard(), Spec);
}

TEST(AreaSwitchInfo, ToneNumbersSplitIntoTimbreCategoryAndArea)
{
    ModelGuard model(mx852Info());
    struct Case {
        unsigned int tone;
        Category category;
        bool preset;
        unsigned int area;
    };
    // From these rows, under the MX852 table synth presets are 0–99, melody presets 100–399 and
    // drum presets 400–419. User tones count from 429 for synth, 529 for melody and 639 for drum;
    // for example, 528 is 429 + 99.
    const Case cases[] = {
        {0, Synth, true, 0},
        {100, Melody, true, 0},
        {419, Drum, true, 19},        // the last preset
        {420, System, false, 0},      // not in the model's table: no category, nothing to skip
        {427, Sampling, false, 10},   // a category without presets keeps its area
        {429, Synth, false, 0},       // store areas count from the category's first user tone
        {528, Synth, false, 99},
        {529, Melody, false, 0},
        {639, Drum, false, 0},
        {0xFFFFFFFFu, System, false, 0},
    };
    const ToneAreaSwitchInfo info;  // as made where only the split is needed
    for (const Case &c : cases) {
        SCOPED_TRACE(c.tone);
        // The outputs start at values the call must overwrite, and the preset flag starts opposite
        // to the expected one, so a value the call leaves unwritten fails the check.
        Category category = NoCategory;
        bool preset = !c.preset;
        unsigned int area = 12345;
        info.toneNumToMemTypeAndArea(c.tone, &category, &preset, &area);
        EXPECT_EQ(category, c.category);
        EXPECT_EQ(preset, c.preset);
        EXPECT_EQ(area, c.area);
    }
    info.toneNumToMemTypeAndArea(429, nullptr, nullptr, nullptr);  // outputs are optional
}

TEST(AreaSwitchInfo, ToneTabIndexBecomesTheToneNumber)
{
    ModelGuard model(mx852Info());
    struct Case {
        Category tab;
        unsigned int index;
        unsigned int tone;
    };
    // An index below the tab's preset count is a preset tone number. Past that count it continues
    // into user tones: Synth 100 is the first user synth tone, 429, and Melody 300 is 529.
    const Case cases[] = {
        {Synth, 0, 0},     {Synth, 99, 99},     {Synth, 100, 429},
        {Melody, 0, 100},  {Melody, 300, 529},  {Drum, 19, 419},
        {Drum, 20, 639},   {Sampling, 10, 427}, {Synth, 5000, unsigned(-1)},  // not listed
    };
    for (const Case &c : cases)
        EXPECT_EQ(ToneAreaSwitchInfo(c.tab).listIndexToArea(c.index), c.tone) << c.tab << " " << c.index;
}

class AreaSwitchTest : public zqtest::SimKeyboardTest
{
protected:
    AreaSwitchTest() : SimKeyboardTest(Communicator::Process) {}
    // Spec ids the performance switch reads first: whether program change is used, and the basic
    // channel.
    static constexpr unsigned int SPEC_PC_ENABLE = 64;
    static constexpr unsigned int SPEC_BASIC_CH = 69;
};

TEST_F(AreaSwitchTest, PerformanceSwitchUsesNrpnOrBankSelectOnTheBasicChannel)
{
    struct Case {
        unsigned int value;
        unsigned int pcEnable;
        unsigned int basicChannel;
        QStringList expected;
    };
    // With PC enable 1, an NRPN 0x24/0x00 carries data entry 0x00 for presets (0–99) or 0x40 for
    // stores, with the area in the LSB, so 199 sends 40 and 63. After that comes the null NRPN 7f
    // 7f. With PC enable 0, values 0–99 select bank 0x70 and program value, and 100–227 select
    // bank 0x71 and program value − 100, so 227 becomes program 0x7F.
    const Case cases[] = {
        {57, 1, 2, {"b2 63 24", "b2 62 00", "b2 06 00", "b2 26 39", "b2 65 7f", "b2 64 7f"}},
        {199, 1, 9, {"b9 63 24", "b9 62 00", "b9 06 40", "b9 26 63", "b9 65 7f", "b9 64 7f"}},
        {105, 0, 0, {"b0 00 71", "b0 20 00", "c0 05"}},
        {0, 0, 0x1F, {"bf 00 70", "bf 20 00", "cf 00"}},  // only the low 4 bits name the channel
        {99, 0, 3, {"b3 00 70", "b3 20 00", "c3 63"}},
        {227, 0, 0, {"b0 00 71", "b0 20 00", "c0 7f"}},
    };
    PerformanceAreaSwitchInfo info;
    // Zero waits keep the loop from sleeping 800 ms per case.
    info.setWaitBeforeMs(0);
    info.setWaitAfterMs(0);
    for (const Case &c : cases) {
        SCOPED_TRACE(c.value);
        m_keyboard->setParameter(Spec, SPEC_PC_ENABLE, c.pcEnable);
        m_keyboard->setParameter(Spec, SPEC_BASIC_CH, c.basicChannel);
        m_keyboard->clearTranscript();
        info.exeSpecialWay(c.value);
        drain();
        const QList<zqtest::ParamMessage> params = sentParams();
        // Both settings are read before any channel message is built.
        ASSERT_GE(params.size(), 2);
        EXPECT_TRUE(params[0].is(kyv::vyro::sysex::IPR, Spec, SPEC_PC_ENABLE));
        EXPECT_TRUE(params[1].is(kyv::vyro::sysex::IPR, Spec, SPEC_BASIC_CH));
        EXPECT_EQ(sentChannelMessages(), c.expected);
    }
    // This is what the last case, value 227 on channel 0, left on the keyboard: bank MSB 0x71 =
    // 113, program 0x7F.
    EXPECT_EQ(m_keyboard->program(0), 0x7F);
    EXPECT_EQ(m_keyboard->controller(0, 0), 113);
}

TEST_F(AreaSwitchTest, PerformanceSwitchPausesBeforeAndAfterItsMessages)
{
    // Default pauses when not overridden.
    EXPECT_EQ(PerformanceAreaSwitchInfo().waitBeforeMs(), 300);
    EXPECT_EQ(PerformanceAreaSwitchInfo().waitAfterMs(), 500);

    PerformanceAreaSwitchInfo info;
    info.setWaitBeforeMs(60);
    info.setWaitAfterMs(90);
    info.exeSpecialWay(105);
    // The editor reads the selection back behind the queued switch: the keyboard has
    // switched by then.
    bool ok = false;
    EXPECT_EQ(m_comm->receiveParameter(&ok, Spec, 0), 105u);
    EXPECT_TRUE(ok);
    m_keyboard->waitIdle(60000);

    const QList<Entry> transcript = m_keyboard->transcript();
    qint64 secondAnswer = -1, firstChannel = -1, lastChannel = -1, readBack = -1;
    int answers = 0;
    for (const Entry &e : transcript) {
        // The keyboard's second answer replies to the basic-channel read, and the wait-before
        // pause runs from then until the first channel message.
        if (e.direction == Entry::FromKeyboard && ++answers == 2)
            secondAnswer = e.elapsedMs;
        if (e.direction == Entry::ToKeyboard && !e.isSysEx()) {
            if (firstChannel < 0)
                firstChannel = e.elapsedMs;
            lastChannel = e.elapsedMs;
        }
        // Only a read sent after the channel messages counts, which shows the wait-after pause
        // delays what is queued behind the switch.
        if (e.direction == Entry::ToKeyboard && lastChannel >= 0 && e.action() == kyv::vyro::sysex::IPR)
            readBack = e.elapsedMs;
    }
    ASSERT_GE(secondAnswer, 0);
    ASSERT_GE(firstChannel, 0);
    ASSERT_GE(readBack, 0) << "the read-back runs after the switch";
    // A sleep never ends early; the keyboard's clock counts whole milliseconds.
    EXPECT_GE(firstChannel - secondAnswer, 59);
    EXPECT_GE(readBack - lastChannel, 89);
}

TEST_F(AreaSwitchTest, PerformanceSwitchTakesUnansweredReadsAsZero)
{
    m_keyboard->setParameter(Spec, SPEC_PC_ENABLE, 1);
    m_keyboard->setParameter(Spec, SPEC_BASIC_CH, 5);
    // With both reads unanswered, PC enable and the channel count as 0, so a bank select goes out
    // on channel 0 although the keyboard holds 1 and 5.
    m_keyboard->injectFault({SimFault::NoAnswer, kyv::vyro::sysex::IPR, 2});
    PerformanceAreaSwitchInfo info;
    info.setWaitBeforeMs(0);
    info.setWaitAfterMs(0);
    info.exeSpecialWay(3);
    drain();
    EXPECT_EQ(sentChannelMessages(), (QStringList{"b0 00 70", "b0 20 00", "c0 03"}));
}

TEST_F(AreaSwitchTest, PerformanceValueNoMessageCanCarryQueuesNothing)
{
    PerformanceAreaSwitchInfo info;
    // 228 − 100 = 128 does not fit a 7-bit program number, so neither path can carry it.
    info.exeSpecialWay(228);
    m_keyboard->waitIdle(60000);
    EXPECT_TRUE(sent().isEmpty());
}

TEST_F(AreaSwitchTest, SelectionReadsBackAsMemoryTypeAndArea)
{
    ModelGuard model(mx852Info());
    PerformanceAreaSwitchInfo performance;
    ToneAreaSwitchInfo tone(Synth);
    DspAreaSwitchInfo dsp;
    struct Case {
        const AreaSwitchInfo *info;
        unsigned int value;
        MemType memType;
        unsigned int area;
    };
    // The performance tab has stores at 100–199, with area value − 100. The DSP tab is offset by
    // one because its 0 is none. A tone not in the presets reads as Store, even 420, which the
    // split gives no category.
    const Case cases[] = {
        {&performance, 0, Preset, 0},   {&performance, 99, Preset, 99}, {&performance, 100, Store, 0},
        {&performance, 199, Store, 99}, {&dsp, 0, MemTypeNone, 0},      {&dsp, 1, Preset, 0},
        {&dsp, 100, Preset, 99},        {&dsp, 101, Store, 0},          {&dsp, 200, Store, 99},
        {&tone, 0, Preset, 0},          {&tone, 419, Preset, 19},       {&tone, 420, Store, 0},
        {&tone, 429, Store, 0},         {&tone, 639, Store, 0},         {&tone, 427, Store, 10},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(QStringLiteral("%1 %2").arg(c.info->metaObject()->className()).arg(c.value).toStdString());
        // The tone tab's parameter has blocks; it is read for part 1 (block 0).
        m_keyboard->setParameter(c.info->category(), c.info->psId(), c.value);
        m_keyboard->clearTranscript();
        EXPECT_EQ(c.info->getCurrentAreaFromKeyboard(), int(c.value));
        MemType memType = MemTypeUnset;
        unsigned int area = 12345;
        EXPECT_TRUE(c.info->getCurrentMemTypeAndAreaFromKeyboard(&memType, &area));
        EXPECT_EQ(memType, c.memType);
        EXPECT_EQ(area, c.area);
        const QList<zqtest::ParamMessage> params = sentParams();
        // One read goes out per call, and the second is the tab's selection parameter.
        ASSERT_EQ(params.size(), 2);
        EXPECT_TRUE(params[1].is(kyv::vyro::sysex::IPR, c.info->category(), c.info->psId()));
    }
}

TEST_F(AreaSwitchTest, NoAnswerLeavesTheOutputsAndTheSettingTabNeverAsks)
{
    PerformanceAreaSwitchInfo performance;
    ToneAreaSwitchInfo tone(Melody);
    DspAreaSwitchInfo dsp;
    // Every read goes unanswered. Each tab then reports −1 or false and leaves the caller's
    // outputs as they were.
    m_keyboard->injectFault({SimFault::NoAnswer, kyv::vyro::sysex::IPR, -1});
    for (const AreaSwitchInfo *info : std::initializer_list<const AreaSwitchInfo *>{&performance, &tone, &dsp}) {
        SCOPED_TRACE(info->metaObject()->className());
        EXPECT_EQ(info->getCurrentAreaFromKeyboard(), -1);
        MemType memType = MemTypeUnset;
        unsigned int area = 12345;
        EXPECT_FALSE(info->getCurrentMemTypeAndAreaFromKeyboard(&memType, &area));
        EXPECT_EQ(memType, MemTypeUnset);
        EXPECT_EQ(area, 12345u);
    }
    EXPECT_EQ(tone.getPageCategoryFromKeyboard(), NoCategory);
    m_keyboard->waitIdle(60000);
    m_keyboard->clearTranscript();

    SettingAreaSwitchInfo setting;
    MemType memType = MemTypeUnset;
    unsigned int area = 12345;
    // The setting tab answers User, area 0, without sending anything, and its switch sends nothing
    // either.
    EXPECT_TRUE(setting.getCurrentMemTypeAndAreaFromKeyboard(&memType, &area));
    EXPECT_EQ(memType, User);
    EXPECT_EQ(area, 0u);
    setting.exeSpecialWay(3);
    m_keyboard->waitIdle(60000);
    EXPECT_TRUE(sent().isEmpty());
}

TEST_F(AreaSwitchTest, ToneTabPageFollowsPart1sTimbreType)
{
    ToneAreaSwitchInfo tone(Melody);
    const struct {
        unsigned int timbre;
        Category page;
    } cases[] = {
        {0, Melody}, {1, NoCategory}, {2, Drum}, {3, Drawbar}, {4, LayerTone},
        {5, Synth},  {6, Sampling},   {7, NoCategory}, {15, NoCategory},
    };
    // Part 1 holds preset synth tone 5, so the timbre is read from the preset set.
    m_keyboard->setParameter(Patch, 105, 5);
    for (const auto &c : cases) {
        m_keyboard->setParameter(Tone, 6, c.timbre);
        EXPECT_EQ(tone.getPageCategoryFromKeyboard(), c.page) << c.timbre;
    }

    // A user sampling tone keeps its tone parameters in set 1.
    m_keyboard->setParameter(Patch, 105, 427);
    m_keyboard->setParameter(Tone, 6, 0);
    // Set 0 holds timbre 0 and only user set 1 holds 6, so getting 6 proves the read went to set
    // 1.
    m_keyboard->setParameter(Tone, 6, 6, 0, User, 1);
    m_keyboard->clearTranscript();
    EXPECT_EQ(kyv::ted::data::ToneCommon::getCurrentPart1Timbre(), 6);
    const QList<zqtest::ParamMessage> params = sentParams();
    ASSERT_EQ(params.size(), 2);
    EXPECT_TRUE(params[0].is(kyv::vyro::sysex::IPR, Patch, 105));
    EXPECT_TRUE(params[1].is(kyv::vyro::sysex::IPR, Tone, 6));
    EXPECT_EQ(params[1].setNumber, 1u);

    // Without part 1's tone number the timbre is not asked for.
    m_keyboard->injectFault({SimFault::NoAnswer, kyv::vyro::sysex::IPR, 1});
    m_keyboard->waitIdle(60000);
    m_keyboard->clearTranscript();
    EXPECT_EQ(kyv::ted::data::ToneCommon::getCurrentPart1Timbre(), -1);
    EXPECT_EQ(sentParams().size(), 1);
}

}  // namespace
