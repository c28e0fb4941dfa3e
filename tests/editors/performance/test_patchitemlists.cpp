// The performance item lists: made from their rules, installed into the string table,
// shown by parts bound to them.
#include "../../psdata/psdatatesthelpers.h"

#include "catalogue/psids.h"
#include "catalogue/psutility.h"
#include "editors/performance/patchitemlists.h"
#include "psdata/psdatacontainer.h"
#include "psdata/psitemstringtable.h"

#include <QHash>

#include <gtest/gtest.h>

namespace PS = kyv::vyro::sysex::PS;
namespace PatchId = kyv::PsId::Patch;
using kyv::ted::data::PsItemStringTable;
using kyv::ted::gui::PatchItemLists;

namespace {

class PatchItemListsTest : public ::testing::Test
{
protected:
    // SetUp installs the lists into the shared string table that every helper below and every
    // bound container reads, so each test starts from installed lists; the last test installs a
    // second time on top.
    void SetUp() override { PatchItemLists::install(PsItemStringTable::s_instance); }
    // Lists are keyed by the category and parameter number pair, so a ParamId is reduced to
    // {PS::Patch, id.id} before the lookup.
    static QStringList list(PS::ParamId id) { return PsItemStringTable::s_instance.getList({PS::Patch, id.id}); }
    // Converts one raw value through the installed list without asking for the ok flag, so a raw
    // value with no text cannot be told apart here; the check after the table of cases passes the
    // flag itself.
    static QString text(PS::ParamId id, unsigned int raw)
    {
        return PsItemStringTable::s_instance.psValueToString({PS::Patch, id.id}, raw);
    }

    zqtest::ProcessStateGuard guard;
};

}  // namespace

TEST_F(PatchItemListsTest, EveryListHasOneTextPerRawValueExceptToneAndKnob)
{
    const QList<PatchItemLists::Entry> lists = PatchItemLists::all();
    EXPECT_EQ(lists.size(), 29);
    const PS::PsCategoryInfo &info = PS::PsUtility::categoryInfo(PS::Patch);
    // These two lists are not sized by the parameter's range: the tone number list has 2000 texts
    // and the knob list 107.
    const QHash<unsigned int, int> exceptions{{PatchId::SgPartToneNum.id, 2000}, {PatchId::EtcKnobParam.id, 107}};
    for (const PatchItemLists::Entry &entry : lists) {
        SCOPED_TRACE(PS::PsUtility::idToString(PS::Patch, entry.id).toStdString());
        const PS::ParameterAttrib &attrib = info.attribTable[entry.id];
        // A zero minimum means each raw value is also its text's position in the list.
        EXPECT_EQ(attrib.minValue, 0);
        // For an id not in the exceptions, value() falls back to maxValue + 1. For example, a
        // maximum of 16 for the MIDI in channel gives 17 texts, "Off" plus "1" to "16", which
        // matches the size checked in the last test.
        const int expected = exceptions.value(entry.id, attrib.maxValue + 1);
        EXPECT_EQ(entry.items.size(), expected);
        // The table must hold the same list all() returns, not a copy built some other way.
        EXPECT_EQ(list(PS::ParamId{PS::Patch, entry.id}), entry.items) << "installed as made";
    }
}

TEST_F(PatchItemListsTest, TextsOfRawValues)
{
    const struct {
        PS::ParamId id;
        unsigned int raw;
        const char *text;
    } cases[] = {
        {PatchId::EtcMidiInch, 0, "Off"},
        {PatchId::EtcMidiInch, 16, "16"},
        {PatchId::EtcMidiOutch, 0, "1"},
        {PatchId::EtcMidiOutch, 15, "16"},
        {PatchId::SgPartToneNum, 1999, "1999"},
        {PatchId::EtcZoneKeyrangeLow, 0, "C -1"},
        {PatchId::EtcZoneKeyrangeHi, 60, "C  4"},
        {PatchId::EtcPhraseKeyrangeHi, 127, "G  9"},
        {PatchId::EtcArpeggioNumber, 0, "Preset00"},
        {PatchId::EtcStepseqNumber, 99, "Preset99"},
        {PatchId::EtcPhraseNumber, 100, "User00"},
        {PatchId::EtcPhraseNumber, 199, "User99"},
        {PatchId::SgDspSetupNumber, 0, "ton"},
        {PatchId::SgDspSetupNumber, 1, "Preset00"},
        {PatchId::SgDspSetupNumber, 200, "User99"},
        {PatchId::EtcKnobParam, 97, "CC097"},
        {PatchId::EtcKnobParam, 98, "NRPN"},
        {PatchId::EtcKnobParam, 106, "EQ High Gain"},
        {PatchId::EtcSamplingNumber, 9, "U:9"},
        {PatchId::EtcStepseqStepPattern, 0, "1"},
        {PatchId::EtcPedal, 8, "Rotary Slow/Fast"},
        {PatchId::SgMasterEqHighmidFrequency, 7, "5.0kHz"},
        {PatchId::SgMasterEqHighFrequency, 2, "10kHz"},
        {PatchId::SgAnalogInputAutoLevelControl, 0, "OFF"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(testing::Message() << c.id.id << " raw " << c.raw);
        EXPECT_EQ(text(c.id, c.raw), QString::fromLatin1(c.text));
    }
    bool ok = true;
    // Raw 107 is one past the knob list's last text, raw 106 "EQ High Gain", so the conversion
    // reports failure through ok.
    PsItemStringTable::s_instance.psValueToString({PS::Patch, PatchId::EtcKnobParam.id}, 107, &ok);
    EXPECT_FALSE(ok) << "a raw value past the list has no text";
}

TEST_F(PatchItemListsTest, ABoundContainerShowsTheTexts)
{
    kyv::ted::data::PsDataContainer container(PS::Patch);
    // The container is unlocked before any setData, as in every test that stores values.
    container.unlock();
    container.setData(0u, PatchId::EtcMidiInch.id, {0}, 0, false);
    // getData gives the text of the stored raw value, read through the list installed by SetUp.
    EXPECT_EQ(container.getData(PatchId::EtcMidiInch.id, {0}, 0), QStringLiteral("Off"));
    container.setData(16u, PatchId::EtcMidiInch.id, {0}, 0, false);
    EXPECT_EQ(container.getData(PatchId::EtcMidiInch.id, {0}, 0), QStringLiteral("16"));
    container.setData(0u, PatchId::EtcMidiOutch.id, {0}, 0, false);
    EXPECT_EQ(container.getData(PatchId::EtcMidiOutch.id, {0}, 0), QStringLiteral("1"));
}

TEST_F(PatchItemListsTest, InstallingTwiceLeavesTheSameListsAndTheCatalogueToneNumbersReplaceTheToneList)
{
    PatchItemLists::install(PsItemStringTable::s_instance);
    for (const PatchItemLists::Entry &entry : PatchItemLists::all())
        EXPECT_EQ(list(PS::ParamId{PS::Patch, entry.id}), entry.items);

    // The catalogue has 674 tones, far fewer than the 2000 texts of the made tone list.
    EXPECT_EQ(PatchItemLists::catalogueToneCount(), 674);
    PatchItemLists::installCatalogueToneNumbers(PsItemStringTable::s_instance);
    const QStringList tones = list(PatchId::SgPartToneNum);
    // The tone list is replaced, not appended to: exactly 674 texts, "0" to "673".
    ASSERT_EQ(tones.size(), 674);
    EXPECT_EQ(tones.first(), QStringLiteral("0"));
    EXPECT_EQ(tones.last(), QStringLiteral("673"));
    EXPECT_EQ(list(PatchId::EtcMidiInch).size(), 17) << "the other lists stay";
}

TEST_F(PatchItemListsTest, NoteNamesAreFourCharactersEach)
{
    const QStringList notes = list(PatchId::EtcZoneKeyrangeLow);
    ASSERT_EQ(notes.size(), 128);
    for (const QString &note : notes)
        EXPECT_EQ(note.size(), 4) << note.toStdString();
    // A note's octave is its raw value / 12 - 1 with a two-character field, so every name is four
    // characters wide. For example, raw 12 gives octave 0, "C  0"; raw 61 = 5 * 12 + 1 gives "C#
    // 4"; and raw 127 = 10 * 12 + 7 gives "G  9".
    EXPECT_EQ(notes.at(12), QStringLiteral("C  0"));
    EXPECT_EQ(notes.at(61), QStringLiteral("C# 4"));
    // All five other key-range parameters share the identical 128-note list.
    for (PS::ParamId id : {PatchId::EtcZoneKeyrangeHi, PatchId::EtcArpeggioKeyrangeLow, PatchId::EtcArpeggioKeyrangeHi,
                           PatchId::EtcPhraseKeyrangeLow, PatchId::EtcPhraseKeyrangeHi})
        EXPECT_EQ(list(id), notes);
}
