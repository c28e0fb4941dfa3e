// The multi-function keys' index settings: lists, raw values and defaults per target,
// and the delegates that give them to the string table for one key at a time.
#include "../../psdata/psdatatesthelpers.h"

#include "catalogue/psids.h"
#include "editors/performance/patchmultifunctionkeydelegatedata.h"
#include "editors/performance/patchmultifunctionkeyindex1delegate.h"
#include "editors/performance/patchmultifunctionkeyindex2delegate.h"
#include "editors/performance/patchmultifunctionkeyindex3delegate.h"
#include "editors/performance/patchmultifunctionkeytargets.h"
#include "psdata/psdatacontainer.h"
#include "psdata/psitemstringtable.h"

#include <QSet>

#include <algorithm>

#include <gtest/gtest.h>

#include <utility>

namespace PS = kyv::vyro::sysex::PS;
namespace PatchId = kyv::PsId::Patch;
using kyv::ted::gui::PatchMultiFunctionKeyDelegateData;
using MfKeyTargets = kyv::ted::gui::PatchMultiFunctionKeyTargets;

namespace mfkeydelegatetest {

using Targets = MfKeyTargets;

// The raw value the tables give a text; -1 when the list lacks it.
long long mfDelegateRaw(int target, int index, const QString &text)
{
    // Finds a text's raw value. With an empty value list, the position is the raw value. Otherwise
    // the value list maps each position to its raw value. -1 means the text is missing; -2 means
    // the value list is shorter than the texts.
    const QStringList strings = PatchMultiFunctionKeyDelegateData::stringList(target, index);
    const QList<unsigned int> values = PatchMultiFunctionKeyDelegateData::valueList(target, index);
    const qsizetype position = strings.indexOf(text);
    if (position < 0)
        return -1;
    if (values.isEmpty())
        return position;
    return position < values.size() ? values.at(position) : -2;
}

// Holds one target and index setting: the expected number of texts, the text the default raw value
// must map to, and sample text and raw pairs.
struct MfDelegateCase {
    int target;
    int index;
    int count;
    QString defaultText;
    QList<std::pair<QString, unsigned int>> raws;
};

const QList<MfDelegateCase> &mfDelegateCases()
{
    // Built once. The raws trace each list's layout. Phrase 1's third setting maps "-127" to 0 and
    // "0" to 127, an offset of 127. Pitch bend maps "000" to 257, so each text n sits at raw n +
    // 257. The tone list counts "+" and "-" (0, 1), then P:000 to P:419 (2 to 421), then U:000 to
    // U:210 (422 to 632), then U:300 to U:309 (722 to 731): 2 + 420 + 211 + 10 = 643 texts.
    static const QList<MfDelegateCase> cases = {
        {Targets::Phrase1, 0, 2, "1", {{"1", 0}, {"5", 1}}},
        {Targets::Phrase1, 1, 200, "P:0-0", {{"P:9-9", 99}, {"U:0-0", 100}, {"U:9-9", 199}}},
        {Targets::Phrase1, 2, 255, "0", {{"-127", 0}, {"0", 127}, {"127", 254}}},
        {Targets::Phrase2, 0, 2, "1", {{"6", 1}}},
        {Targets::Phrase2, 1, 200, "P:0-0", {}},
        {Targets::Phrase2, 2, 255, "0", {}},
        {Targets::Tempo, 0, 229, "120", {{"TAP", 27}, {"+", 28}, {"-", 29}, {"30", 30}, {"255", 255}}},
        {Targets::Tone, 0, 4, "1", {{"4", 3}}},
        {Targets::Tone, 1, 643, "P:000",
         {{"+", 0}, {"-", 1}, {"P:000", 2}, {"P:419", 421}, {"U:000", 422}, {"U:210", 632}, {"U:300", 722}, {"U:309", 731}}},
        {Targets::StepSeq, 0, 202, "P:0-0", {{"+", 0}, {"U:9-9", 201}}},
        {Targets::StepSeq, 2, 9, "Stay", {{"8", 8}}},
        {Targets::Chain, 0, 102, "U:0-0", {{"U:9-9", 101}}},
        {Targets::Dsp, 0, 204, "ton", {{"Off", 0}, {"P:0-0", 4}}},
        {Targets::DspLine, 0, 16, "01", {{"16", 15}}},
        {Targets::Note, 0, 16, "01", {}},
        {Targets::Note, 1, 128, "C  4", {{"C -1", 0}, {"G  9", 127}}},
        {Targets::Note, 2, 128, "KeyOn", {{"001", 1}, {"127", 127}}},
        {Targets::CtrlChng, 0, 16, "01", {}},
        {Targets::CtrlChng, 1, 120, "000", {{"119", 119}}},
        {Targets::CtrlChng, 2, 129, "KeyOn", {{"000", 1}, {"127", 128}}},
        {Targets::ProgChng, 0, 16, "01", {}},
        {Targets::ProgChng, 1, 128, "000", {{"127", 127}}},
        {Targets::ProgChng, 2, 128, "000", {}},
        {Targets::ChPress, 0, 16, "01", {}},
        {Targets::ChPress, 1, 128, "KeyOn", {}},
        {Targets::PitchBend, 0, 16, "01", {}},
        {Targets::PitchBend, 1, 513, "000", {{"KeyOn", 0}, {"-256", 1}, {"-07", 250}, {"000", 257}, {"255", 512}}},
        {Targets::PolyPress, 0, 16, "01", {}},
        {Targets::PolyPress, 1, 128, "C  4", {}},
        {Targets::PolyPress, 2, 128, "KeyOn", {}},
    };
    return cases;
}

}  // namespace mfkeydelegatetest

using mfkeydelegatetest::mfDelegateCases;
using mfkeydelegatetest::mfDelegateRaw;
using mfkeydelegatetest::MfDelegateCase;

TEST(MfKeyDelegateDataTest, EveryTargetsSettingsHaveTheirListRawValuesAndDefault)
{
    for (const MfDelegateCase &c : mfDelegateCases()) {
        SCOPED_TRACE(testing::Message() << "target " << c.target << " index " << c.index);
        const QStringList strings = PatchMultiFunctionKeyDelegateData::stringList(c.target, c.index);
        const QList<unsigned int> values = PatchMultiFunctionKeyDelegateData::valueList(c.target, c.index);
        EXPECT_EQ(strings.size(), c.count);
        // A value list must be either empty, with positions as raw values, or exactly parallel to
        // the texts.
        EXPECT_TRUE(values.isEmpty() || values.size() == strings.size());
        const unsigned int def = PatchMultiFunctionKeyDelegateData::defaultValue(c.target, c.index);
        // Checking the default through its text also catches a default that lands on a raw value
        // with no text, since that gives -1 or -2.
        EXPECT_EQ(mfDelegateRaw(c.target, c.index, c.defaultText), (long long)def) << c.defaultText.toStdString();
        for (const auto &[text, raw] : c.raws)
            EXPECT_EQ(mfDelegateRaw(c.target, c.index, text), (long long)raw) << text.toStdString();
    }
}

TEST(MfKeyDelegateDataTest, SettingsNotInTheTableAndUnknownTargetsAreEmptyWithDefaultZero)
{
    QSet<QPair<int, int>> listed;
    for (const MfDelegateCase &c : mfDelegateCases())
        listed.insert({c.target, c.index});
    // Both loops run from one below to one past the valid range, so the -1, Count and IndexCount
    // bounds are probed as unknown settings.
    for (int target = -1; target <= MfKeyTargets::Count; ++target) {
        for (int index = -1; index <= PatchMultiFunctionKeyDelegateData::IndexCount; ++index) {
            if (listed.contains({target, index}))
                continue;
            SCOPED_TRACE(testing::Message() << "target " << target << " index " << index);
            EXPECT_TRUE(PatchMultiFunctionKeyDelegateData::stringList(target, index).isEmpty());
            EXPECT_TRUE(PatchMultiFunctionKeyDelegateData::valueList(target, index).isEmpty());
            EXPECT_EQ(PatchMultiFunctionKeyDelegateData::defaultValue(target, index), 0u);
        }
    }
}

TEST(MfKeyDelegateDataTest, TheToneListSkipsTheKeyboardsGapAndPitchBendKeepsPrintfWidths)
{
    const QList<unsigned int> tones = PatchMultiFunctionKeyDelegateData::valueList(MfKeyTargets::Tone, 1);
    // Raw 633 to 721 lie between U:210 and U:300 and must never appear. The values must also rise,
    // so positions and raws keep the same order.
    for (unsigned int gap = 633; gap <= 721; ++gap)
        ASSERT_FALSE(tones.contains(gap)) << gap;
    EXPECT_TRUE(std::is_sorted(tones.begin(), tones.end()));

    const QStringList bends = PatchMultiFunctionKeyDelegateData::stringList(MfKeyTargets::PitchBend, 1);
    // The pitch bend texts are padded as with printf "%03d": "-07", "000" and "001", with the sign
    // counted in the width. "-256" and "255" are already wider.
    EXPECT_EQ(bends.mid(0, 3), (QStringList{"KeyOn", "-256", "-255"}));
    EXPECT_EQ(bends.mid(248, 4), (QStringList{"-09", "-08", "-07", "-06"}));
    EXPECT_EQ(bends.mid(256, 4), (QStringList{"-01", "000", "001", "002"}));
    EXPECT_EQ(bends.last(), QStringLiteral("255"));
}

namespace mfkeydelegatetest {

// A container whose index settings convert through the three delegates, for keys the
// tests fill.
class MfKeyDelegateTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        auto &table = kyv::ted::data::PsItemStringTable::s_instance;
        // The target texts go into the table first, since the delegates pick their lists by the
        // key's stored target.
        table.assign({PS::Patch, PatchId::EtcMultifunckeyKeysettingTarget}, MfKeyTargets::texts());
        index1 = new kyv::ted::gui::PatchMultiFunctionKeyIndex1Delegate;
        index2 = new kyv::ted::gui::PatchMultiFunctionKeyIndex2Delegate;
        index3 = new kyv::ted::gui::PatchMultiFunctionKeyIndex3Delegate;
        // The three delegates are registered by parameter. The fixture keeps its own pointers to
        // query their state directly.
        table.assignDelegate({PS::Patch, PatchId::EtcMultifunckeyKeysettingIndex1}, index1);
        table.assignDelegate({PS::Patch, PatchId::EtcMultifunckeyKeysettingIndex2}, index2);
        table.assignDelegate({PS::Patch, PatchId::EtcMultifunckeyKeysettingIndex3}, index3);
        // Unlocking lets setData write the values the tests store.
        container.unlock();
    }
    void store(PS::ParamId id, unsigned short key, const QString &text) { container.setData(text, id.id, {key}, 0, false); }
    QString defaultText(PS::ParamId id, unsigned short key) const
    {
        // Reads the default text for the one key's block, as the container works it out through
        // that key's delegate.
        return container.defaultPsString(container.getKey(id.id, {key}, 0));
    }

    zqtest::ProcessStateGuard guard;
    kyv::ted::data::PsDataContainer container{PS::Patch};
    kyv::ted::gui::PatchMultiFunctionKeyDelegateBase *index1 = nullptr;
    kyv::ted::gui::PatchMultiFunctionKeyDelegateBase *index2 = nullptr;
    kyv::ted::gui::PatchMultiFunctionKeyDelegateBase *index3 = nullptr;
};

}  // namespace mfkeydelegatetest

using mfkeydelegatetest::MfKeyDelegateTest;

TEST_F(MfKeyDelegateTest, AToneKeyOutsideTheFirstZoneDefaultsToTone100)
{
    store(PatchId::EtcMultifunckeyKeysettingTarget, 3, "Tone");
    // Nothing stored for the zone yet: its default is zone "1".
    EXPECT_EQ(defaultText(PatchId::EtcMultifunckeyKeysettingIndex1, 3), QStringLiteral("1"));
    EXPECT_EQ(defaultText(PatchId::EtcMultifunckeyKeysettingIndex2, 3), QStringLiteral("P:000"));

    store(PatchId::EtcMultifunckeyKeysettingIndex1, 3, "2");
    // Storing zone "2" moves the tone default to P:100, raw 102, and sets the index2 delegate's
    // zone flag.
    EXPECT_EQ(defaultText(PatchId::EtcMultifunckeyKeysettingIndex2, 3), QStringLiteral("P:100"));
    EXPECT_TRUE(index2->zoneFlag());
    // Only the tone setting moves.
    EXPECT_EQ(defaultText(PatchId::EtcMultifunckeyKeysettingIndex1, 3), QStringLiteral("1"));
    // The index3 delegate has no special default for a Tone key.
    EXPECT_EQ(index3->specialDefaultValue(), 0u);

    // Another key in zone "1" has its own default.
    store(PatchId::EtcMultifunckeyKeysettingTarget, 4, "Tone");
    EXPECT_EQ(defaultText(PatchId::EtcMultifunckeyKeysettingIndex2, 4), QStringLiteral("P:000"));
    // Any other target never moves it.
    store(PatchId::EtcMultifunckeyKeysettingTarget, 3, "Ch Press");
    // A Ch Press key's index2 default comes from its own list, "KeyOn". The zone flag is cleared.
    EXPECT_EQ(defaultText(PatchId::EtcMultifunckeyKeysettingIndex2, 3), QStringLiteral("KeyOn"));
    EXPECT_FALSE(index2->zoneFlag());
}

TEST_F(MfKeyDelegateTest, TheContainerConvertsWithTheListOfTheKeysOwnTarget)
{
    store(PatchId::EtcMultifunckeyKeysettingTarget, 0, "Tone");
    store(PatchId::EtcMultifunckeyKeysettingTarget, 1, "Pitch Bend");
    // Both keys share one parameter but differ in block, so each key converts through the list of
    // its own target.
    const QString tone = container.getKey(PatchId::EtcMultifunckeyKeysettingIndex2.id, {0}, 0);
    const QString bend = container.getKey(PatchId::EtcMultifunckeyKeysettingIndex2.id, {1}, 0);
    EXPECT_EQ(container.stringToPsValue(QStringLiteral("U:300"), tone), 722u);
    EXPECT_EQ(container.psValueToString(PS::Patch, tone, 632), QStringLiteral("U:210"));
    // Raw 700 lies in the tone gap, so it falls back to its plain number.
    EXPECT_EQ(container.psValueToString(PS::Patch, tone, 700), QStringLiteral("700")) << "no tone has raw 700";
    // "255" on a pitch bend key gives 255 + 257 = 512.
    EXPECT_EQ(container.stringToPsValue(QStringLiteral("255"), bend), 512u);
    EXPECT_EQ(container.psValueToString(PS::Patch, bend, 257), QStringLiteral("000"));

    // A key without a target has no list: its settings are plain numbers.
    const QString none = container.getKey(PatchId::EtcMultifunckeyKeysettingIndex1.id, {2}, 0);
    // Key 2 has no stored target, so it has no list and raw 7 reads as "7". Its default is "0".
    EXPECT_EQ(container.psValueToString(PS::Patch, none, 7), QStringLiteral("7"));
    EXPECT_EQ(defaultText(PatchId::EtcMultifunckeyKeysettingIndex1, 2), QStringLiteral("0"));
}

TEST_F(MfKeyDelegateTest, AnUnknownTargetGivesNoListsAndDefaultZero)
{
    // Raw 15 has no text; it is kept as a number and still fits the target's four bits.
    store(PatchId::EtcMultifunckeyKeysettingTarget, 5, "15");
    for (kyv::ted::gui::PatchMultiFunctionKeyDelegateBase *delegate : {index1, index2, index3}) {
        // setMode binds the delegate to the container and key 5's block before it is queried.
        delegate->setMode(&container, {5}, 0);
        EXPECT_EQ(delegate->currentTarget(), 15);
        EXPECT_TRUE(delegate->getStringList().isEmpty());
        EXPECT_EQ(delegate->specialDefaultValue(), 0u);
    }
}

TEST_F(MfKeyDelegateTest, SettingTheSameToneKeyTwiceKeepsTheZoneFlag)
{
    store(PatchId::EtcMultifunckeyKeysettingTarget, 7, "Tone");
    store(PatchId::EtcMultifunckeyKeysettingIndex1, 7, "3");
    index2->setMode(&container, {7}, 0);
    ASSERT_TRUE(index2->zoneFlag());
    // A second setMode on the same key must not reset the zone flag.
    index2->setMode(&container, {7}, 0);
    EXPECT_TRUE(index2->zoneFlag());
    // 102 is P:100's raw value, the default for a tone key outside zone "1".
    EXPECT_EQ(index2->specialDefaultValue(), 102u);
    // Without a container there is no target to read, so the special default falls to 0.
    index2->setMode(nullptr, {7}, 0);
    EXPECT_EQ(index2->specialDefaultValue(), 0u);
}
