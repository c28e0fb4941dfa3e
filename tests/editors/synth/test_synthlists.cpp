// The synth display lists, the oscillator synchronizer's skip rule and the split-number
// delegate: made without a page, checked through the string table and a container.
#include "../../psdata/psdatatesthelpers.h"

#include "catalogue/psids.h"
#include "catalogue/psutility.h"
#include "editor/editorpartsdial2.h"
#include "editors/synth/synthitemlists.h"
#include "editors/synth/synthoscsplitnumberdelegate.h"
#include "editors/synth/synthpartssynchronizer.h"
#include "psdata/psdatacontainer.h"
#include "psdata/psitemstringtable.h"
#include "psdata/settings.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <memory>

namespace PS = kyv::vyro::sysex::PS;
namespace SynthId = kyv::PsId::Synth;
using kyv::ted::data::PsDataContainer;
using kyv::ted::data::PsItemStringTable;
using kyv::ted::gui::SynthItemLists;

namespace {

// Each test first installs the synth item lists into the process-wide string table, so list, raw
// and text all read the synth category from what install put there.
class SynthItemListsTest : public ::testing::Test
{
protected:
    void SetUp() override { SynthItemLists::install(PsItemStringTable::s_instance); }
    static QStringList list(PS::ParamId id)
    {
        return PsItemStringTable::s_instance.getList({PS::Synth, id.id});
    }
    // A text that the list lacks fails the test, naming that text, but the looked-up value is
    // still returned so that the second check in a case also runs.
    static unsigned int raw(PS::ParamId id, const char *text)
    {
        bool ok = false;
        const unsigned int value =
            PsItemStringTable::s_instance.psValue({PS::Synth, id.id}, QString::fromLatin1(text), &ok);
        EXPECT_TRUE(ok) << text;
        return value;
    }
    static QString text(PS::ParamId id, unsigned int value)
    {
        return PsItemStringTable::s_instance.psValueToString({PS::Synth, id.id}, value);
    }

    zqtest::ProcessStateGuard guard;
};

}  // namespace

// Each expected pair is a parameter id and its item count, in the order all() returns them; for
// example, the sixteenth list is id 24 with 128 items. Each list must also equal what the string
// table gives back for that id, which shows install registered every one of them.
TEST_F(SynthItemListsTest, TwentyThreeListsInOrderWithTheirLengths)
{
    const QList<SynthItemLists::Entry> lists = SynthItemLists::all();
    const QList<QPair<unsigned int, int>> expected{
        {4, 2},    {0, 2},    {6, 2},    {1, 2},    {91, 8},   {92, 3},   {97, 18},  {20, 19},
        {40, 19},  {57, 19},  {88, 19},  {26, 5},   {72, 3},   {7, 3},    {70, 4},   {24, 128},
        {46, 128}, {29, 128}, {77, 128}, {62, 128}, {99, 107}, {100, 95}, {101, 128}};
    ASSERT_EQ(lists.size(), expected.size());
    for (int i = 0; i < lists.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(lists.at(i).id, expected.at(i).first);
        EXPECT_EQ(lists.at(i).items.size(), expected.at(i).second);
        EXPECT_EQ(list({PS::Synth, lists.at(i).id}), lists.at(i).items);
    }
}

// Each case is checked both ways, text to raw value and raw value back to text. A leading "OFF"
// shifts a list: "1/4 beat" is 0 for the LFO trigger but 1 for the pitch envelope trigger, and "4
// up beat" goes from 17 to 18. The controller sources do the same, so "Control Change n" is n + 1:
// 097 gives 98, and "Note On Key Number" follows at 99.
TEST_F(SynthItemListsTest, TextsStandForTheirRawValues)
{
    struct Case {
        PS::ParamId id;
        const char *text;
        unsigned int value;
    };
    const Case cases[] = {
        {SynthId::LfoSync, "OFF", 0},
        {SynthId::LfoSync, "Sync to Tempo", 2},
        {SynthId::LfoSync, "Sync to LFO1", 1},
        {SynthId::LfoClockTrigger, "1/4 beat", 0},
        {SynthId::LfoClockTrigger, "4 up beat", 17},
        {SynthId::OscPitchEnvelopeClockTrigger, "OFF", 0},
        {SynthId::OscPitchEnvelopeClockTrigger, "1/4 beat", 1},
        {SynthId::TotalFilterEnvelopeClockTrigger, "4 up beat", 18},
        {SynthId::OscFilterGain, "-18dB", 4},
        {SynthId::OscSplitWaveSelect, "Split", 0},
        {SynthId::OscSplitWaveSelect, "WaveParam", 1},
        {SynthId::OscPitchKeyFollowBase, "C  4", 60},
        {SynthId::ExtOscOriginalKey, "C -1", 0},
        {SynthId::TotalFilterKeyFollowBase, "G  9", 127},
        {SynthId::ControllerSource, "OFF", 0},
        {SynthId::ControllerSource, "Control Change 000", 1},
        {SynthId::ControllerSource, "Control Change 097", 98},
        {SynthId::ControllerSource, "Note On Key Number", 99},
        {SynthId::ControllerSource, "LFO2", 106},
        {SynthId::ControllerDestinationParameter, "SYNTH_OSC_PORTAMENTO_TIME", 0},
        {SynthId::ControllerDestinationParameter, "SYNTH_OSC_PITCH_LFO_DEPTH|1", 16},
        {SynthId::ControllerDestinationParameter, "SYNTH_OSC_PWM_PULSE_WIDTH", 17},
        {SynthId::ControllerDestinationParameter, "SYNTH_EXT_OSC_ORIGINAL_KEY", 20},
        {SynthId::ControllerDestinationParameter, "SYNTH_OSC_FILTER_CUTOFF", 24},
        {SynthId::ControllerDestinationParameter, "SYNTH_OSC_AMP_LEVEL", 40},
        {SynthId::ControllerDestinationParameter, "SYNTH_TOTAL_FILTER_CUTOFF", 55},
        {SynthId::ControllerDestinationParameter, "SYNTH_TOTAL_FILTER_LFO_DEPTH|1", 71},
        {SynthId::ControllerDestinationParameter, "SYNTH_LFO_RATE", 72},
        {SynthId::ControllerDestinationParameter, "DSP_DSP_PARAMETER7|0", 77},
        {SynthId::ControllerDestinationParameter, "DSP_DSP_PARAMETER7|7", 84},
        {SynthId::ControllerDestinationParameter, "SYNTH_OSC_PORTAMENTO_TIME_ALL_ID", 85},
        {SynthId::ControllerDestinationParameter, "SYNTH_OSC_ENVELOPE_RELEASE2_LEVEL_ALL_ID", 94},
        {SynthId::ControllerDestinationIndex, "0", 0},
        {SynthId::ControllerDestinationIndex, "127", 127},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(raw(c.id, c.text), c.value);
        EXPECT_EQ(text(c.id, c.value), QString::fromLatin1(c.text));
    }
    // Raw values past a list's end have no item.
    EXPECT_EQ(text(SynthId::ControllerSource, 107), QString());
    EXPECT_EQ(text(SynthId::ControllerDestinationParameter, 95), QString());
    EXPECT_EQ(text(SynthId::LfoWave, 8), QString());
}

// Defaults read through a fresh container already show as list texts. A second install must leave
// the destination list unchanged and lookups still working.
TEST_F(SynthItemListsTest, DefaultsShowThroughTheListsAndASecondInstallChangesNothing)
{
    PsDataContainer synth(PS::Synth);
    EXPECT_EQ(synth.getData(SynthId::OscFilterGain.id, {0}, 0), "-18dB");
    EXPECT_EQ(synth.getData(SynthId::OscSplitWaveSelect.id, {0}, 0), "WaveParam");
    EXPECT_EQ(synth.getData(SynthId::OscPitchKeyFollowBase.id, {0}, 0), "C  4");
    const QStringList before = list(SynthId::ControllerDestinationParameter);
    SynthItemLists::install(PsItemStringTable::s_instance);
    EXPECT_EQ(list(SynthId::ControllerDestinationParameter), before);
    EXPECT_EQ(raw(SynthId::LfoSync, "Sync to Tempo"), 2u);
}

// A raw value the list has no item for (LFO waves 8 to 15 and the like) is kept.
TEST_F(SynthItemListsTest, RawValuesWithoutItemKeepTheirNumber)
{
    PsDataContainer synth(PS::Synth);
    synth.unlock();
    synth.disableSend();
    for (const unsigned int wave : {8u, 15u}) {
        // A raw wave with no item reads back as its decimal number, while the raw value itself is
        // kept unchanged.
        synth.setData(wave, SynthId::LfoWave.id, {1}, 0, false);
        EXPECT_EQ(synth.getData(SynthId::LfoWave.id, {1}, 0), QString::number(wave));
        EXPECT_EQ(synth.getDataAsPsValue(SynthId::LfoWave.id, {1}, 0), wave);
    }
    // 120 lies past the source list's 107 items and is still stored as given.
    synth.setData(120u, SynthId::ControllerSource.id, {3}, 0, false);
    EXPECT_EQ(synth.getDataAsPsValue(SynthId::ControllerSource.id, {3}, 0), 120u);
}

// --- synchronizer -----------------------------------------------------------------

namespace {

// Each dial carries the PSID, PSBLOCK and PSINDEX properties that the synchronizer's rule reads.
// Every dial is parented to holder, so all of them are freed when the fixture ends.
class SynthSyncRuleTest : public ::testing::Test
{
protected:
    // A dial standing for an oscillator's part bound to `id`.
    kyv::ted::gui::EditorPartsDial2 *part(unsigned int id, QVector<unsigned short> block)
    {
        auto *dial = new kyv::ted::gui::EditorPartsDial2(&holder);
        dial->setProperty("PSID", id);
        QVariantList blocks;
        for (const unsigned short b : block)
            blocks.append(b);
        dial->setProperty("PSBLOCK", blocks);
        dial->setProperty("PSINDEX", 0);
        return dial;
    }
    QWidget holder;
};

}  // namespace

// For id 3 the oscillators form the pairs 0-1 and 2-3, while 4 and 5 have no partner; other ids,
// such as 2 and 9, reach all five others. For example, from osc 2 the loop skips 2 itself, and
// only osc 3 is not a skip pair, giving {3}.
TEST_F(SynthSyncRuleTest, SplitUiNumberCrossesOnlyInsideItsPair)
{
    using kyv::ted::gui::SynthPartsSynchronizer;
    struct Case {
        unsigned int id;
        unsigned short source;
        // This list is ascending because the loop visits oscillators 0 to 5 in order.
        QList<unsigned short> following;  // of the other five oscillators
    };
    const Case cases[] = {
        {3, 0, {1}},
        {3, 1, {0}},
        {3, 2, {3}},
        {3, 3, {2}},
        {3, 4, {}},
        {3, 5, {}},
        {2, 0, {1, 2, 3, 4, 5}},
        {9, 4, {0, 1, 2, 3, 5}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(QStringLiteral("id %1 from osc %2").arg(c.id).arg(c.source).toStdString());
        auto *source = part(c.id, {c.source});
        QList<unsigned short> following;
        for (unsigned short osc = 0; osc < 6; ++osc) {
            if (osc == c.source)
                continue;
            // A skip pair means the target does not follow the source, so only non-skip targets
            // are collected.
            if (!SynthPartsSynchronizer::isSkipPair(source, part(c.id, {osc})))
                following.append(osc);
        }
        EXPECT_EQ(following, c.following);
        // The same oscillator never takes its own split UI number through the rule.
        if (c.id == 3) {
            EXPECT_TRUE(SynthPartsSynchronizer::isSkipPair(source, part(c.id, {c.source})));
        }
    }
    // A part without an oscillator number does not take the split UI number.
    EXPECT_TRUE(SynthPartsSynchronizer::isSkipPair(part(3, {0}), part(3, {})));
}

// --- split-number delegate ------------------------------------------------------------

namespace {

// Three list files are written into a temporary directory, and the settings keys the delegate
// reads are pointed at them. The synth container is then unlocked, with sending disabled.
class SplitNumberDelegateTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        SynthItemLists::install(PsItemStringTable::s_instance);
        // The line starting with '#' does not show up among the expected splits, so comment lines
        // in a list file are left out.
        listFile("Split_PresetList", "split.lst", "# preset splits\nBass Split\nPad Split\nLead Split\n");
        listFile("Inst_UserList", "inst.lst", "My Piano\nMy Choir\n");
        listFile("WaveParam_PresetList", "wave.lst", "Saw\nSquare\n");
        synth = std::make_unique<PsDataContainer>(PS::Synth);
        synth->unlock();
        synth->disableSend();
    }
    void listFile(const char *setting, const char *name, const QByteArray &text)
    {
        const QString path = dir.filePath(QString::fromLatin1(name));
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(text);
        (*kyv::ted::data::Settings::s_current)[QString::fromLatin1(setting)] = path;
    }
    void select(unsigned short osc, const QString &selection)
    {
        synth->setData(selection, SynthId::OscSplitWaveSelect.id, {osc}, 0, false);
    }

    zqtest::ProcessStateGuard guard;
    QTemporaryDir dir;
    std::unique_ptr<PsDataContainer> synth;
    kyv::ted::gui::SynthOscSplitNumberDelegate delegate;
};

}  // namespace

// Only the exact text "Split" gives Split mode; an empty or upper-case selection falls back to
// WaveParam. In Split mode the user instruments follow the three presets with an "<INST> " prefix,
// and the raw values run contiguously from 0 to 4.
TEST_F(SplitNumberDelegateTest, OnlyTheExactSplitNameSelectsSplitSets)
{
    const QStringList splits{"Bass Split", "Pad Split", "Lead Split", "<INST> My Piano", "<INST> My Choir"};
    const QStringList waves{"Saw", "Square"};
    struct Case {
        const char *selection;
        PS::Category mode;
    };
    for (const Case c : {Case{"Split", PS::Split}, Case{"WaveParam", PS::WaveParam}, Case{"", PS::WaveParam},
                         Case{"SPLIT", PS::WaveParam}}) {
        SCOPED_TRACE(c.selection);
        select(2, QString::fromLatin1(c.selection));
        delegate.setMode(synth.get(), {2}, 0);
        EXPECT_EQ(delegate.mode(), c.mode);
        EXPECT_EQ(delegate.getStringList(), c.mode == PS::Split ? splits : waves);
        EXPECT_EQ(delegate.getPsValueList(),
                  c.mode == PS::Split ? QList<unsigned int>({0, 1, 2, 3, 4}) : QList<unsigned int>({0, 1}));
    }
}

// The mode follows the last setMode call, so osc 1's WaveParam wins over osc 0's Split.
TEST_F(SplitNumberDelegateTest, ListsFollowTheFilesAndTheLastOscillatorAsked)
{
    select(0, QStringLiteral("Split"));
    select(1, QStringLiteral("WaveParam"));
    delegate.setMode(synth.get(), {0}, 0);
    delegate.setMode(synth.get(), {1}, 0);
    EXPECT_EQ(delegate.getStringList(), QStringList({"Saw", "Square"}));

    // Read afresh at each query: no user instruments, then an unreadable user list.
    delegate.setMode(synth.get(), {0}, 0);
    // No setMode call comes between rewriting the file and querying, so the instruments vanishing
    // shows the lists are re-read on each query.
    listFile("Inst_UserList", "inst.lst", "");
    EXPECT_EQ(delegate.getStringList(), QStringList({"Bass Split", "Pad Split", "Lead Split"}));
    (*kyv::ted::data::Settings::s_current)[QStringLiteral("Inst_UserList")] = dir.filePath("missing.lst");
    // A missing user list yields one "<INST> /ERROR" entry after the three presets, which is why
    // the size is 4.
    EXPECT_EQ(delegate.getStringList().last(), "<INST> /ERROR");
    EXPECT_EQ(delegate.getStringList().size(), 4);

    // Installed in the table: a split number past the list keeps its raw value.
    PsItemStringTable::s_instance.assignDelegate({PS::Synth, SynthId::OscSplitNumber.id},
                                                 new kyv::ted::gui::SynthOscSplitNumberDelegate);
    synth->setData(1u, SynthId::OscSplitNumber.id, {0}, 0, false);
    EXPECT_EQ(synth->getData(SynthId::OscSplitNumber.id, {0}, 0), "Pad Split");
    synth->setData(40u, SynthId::OscSplitNumber.id, {0}, 0, false);
    EXPECT_EQ(synth->getDataAsPsValue(SynthId::OscSplitNumber.id, {0}, 0), 40u);
}
