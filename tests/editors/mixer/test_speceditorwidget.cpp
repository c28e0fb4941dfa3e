// The system settings page against the simulated keyboard: its lists, the performance
// filter kept as the bits of one number, and local control silencing the channels.
#include "../../editor/bindingcheck.h"
#include "../../editor/editortesthelpers.h"
#include "mixertesthelpers.h"

#include "catalogue/psids.h"
#include "editor/editorpartsilluminatedswitchbutton.h"
#include "editor/lookupcombobox.h"
#include "editor/undobuffer.h"
#include "editors/mixer/speceditorwidget.h"
#include "editors/mixer/specitemlists.h"
#include "midi/sysex.h"
#include "psdata/psdatacontainer.h"

#include <QStringList>

#include <gtest/gtest.h>

#include <memory>

namespace specpagetest {

namespace PS = kyv::vyro::sysex::PS;
namespace SpecId = kyv::PsId::Spec;
using kyv::ted::gui::EditorPartsIlluminatedSwitchButton;
using kyv::ted::gui::LookupComboBox;

// The filter switches, bit 0 first.
const char *const specFilterSwitchNames[] = {
    "performanceFilterStepSequncer", "performanceFilterArpeggio", "performanceFilterPhrase",
    "performanceFilterTempo",        "performanceFilterReverb",   "performanceFilterChorus",
    "performanceFilterEq",           "performanceFilterLooper",   "performanceFilterMfk",
};

// Builds a system-settings page over its own Spec data container for each test.
class SpecPageTest : public zqtest::EditorKeyboardTest
{
protected:
    // The page is given the container before its lists are filled, then initialized and reloaded.
    // The sent log and the undo buffer are cleared afterwards, so each test starts with nothing
    // sent and no history.
    void SetUp() override
    {
        EditorKeyboardTest::SetUp();
        container = std::make_unique<kyv::ted::data::PsDataContainer>(PS::Spec);
        container->unlock();
        // Built as the parameter editor's tab builds it.
        page = std::make_unique<kyv::ted::gui::SpecEditorWidget>();
        page->setPsData(container.get());
        page->reloadListItems();
        page->initialize();
        page->reload();
        clearSent();
        page->getCurrentUndoBuffer()->clear();
    }
    // The page is destroyed before the container, because the page was handed the container's raw
    // pointer.
    void TearDown() override
    {
        page.reset();
        container.reset();
        EditorKeyboardTest::TearDown();
    }

    // Looks up a switch by object name; findChild returns null when none matches.
    EditorPartsIlluminatedSwitchButton *lamp(const char *name) const
    {
        return page->findChild<EditorPartsIlluminatedSwitchButton *>(QString::fromLatin1(name));
    }
    LookupComboBox *list(const char *name) const
    {
        return page->findChild<LookupComboBox *>(QString::fromLatin1(name));
    }
    // Stores a raw value as if it had been received, and shows the page again.
    void showRaw(kyv::vyro::sysex::PS::ParamId id, unsigned int raw)
    {
        container->setData(raw, id.id, {}, 0, false);
        page->reload();
    }
    // The bits of the filter switches that are lit.
    unsigned int litFilterBits() const
    {
        // Builds a number from the lit switches, bit n for specFilterSwitchNames[n]. Reverb and
        // Chorus alone give bits 4 and 5, that is 0x30 or 48.
        unsigned int bits = 0;
        for (unsigned int bit = 0; bit < 9; ++bit)
            if (lamp(specFilterSwitchNames[bit])->isOn())
                bits |= 1u << bit;
        return bits;
    }
    // The values of the parameter sends of `id` that reached the keyboard.
    QList<unsigned int> sentValues(kyv::vyro::sysex::PS::ParamId id)
    {
        // Drains first so that every pending send is in the log. It then keeps only IPS messages
        // for this Spec parameter, in the order they were sent.
        drain();
        QList<unsigned int> values;
        for (const zqtest::ParamMessage &m : sentParams())
            if (m.is(kyv::vyro::sysex::IPS, PS::Spec, id.id))
                values << m.value;
        return values;
    }

    std::unique_ptr<kyv::ted::data::PsDataContainer> container;
    std::unique_ptr<kyv::ted::gui::SpecEditorWidget> page;
};

// Every registered page must bind only parameters of its own category, and the pages checked must
// be exactly the mixer program pages.
TEST_F(SpecPageTest, EveryRegisteredPageBindsParametersOfItsCategory)
{
    QStringList checked;
    const QStringList faults = zqtest::checkRegisteredPages(&checked);
    EXPECT_TRUE(faults.isEmpty()) << faults.join(QLatin1Char('\n')).toStdString();
    EXPECT_EQ(zqtest::namesLine(checked), zqtest::namesLine(mixertest::kMixerProgramPages));
    // 24 controls of their own and the nine filter switches on one parameter.
    EXPECT_EQ(page->boundParts().size(), 33);
}

// Tuning raw 267, 512 and 771 read 415.5, 440.0 and 465.9. Device id 127 reads All, and 15 reads
// 16 because channels count from 1. Phrase beat raw 1 is 2/4 and raw 22 is 16/8.
TEST_F(SpecPageTest, ListsShowRawValuesAsTheirTexts)
{
    const struct {
        const char *list;
        kyv::vyro::sysex::PS::ParamId id;
        unsigned int raw;
        const char *text;
    } cases[] = {
        {"masterFine", SpecId::SettingTune, 267, "415.5"},
        {"masterFine", SpecId::SettingTune, 512, "440.0"},
        {"masterFine", SpecId::SettingTune, 771, "465.9"},
        {"deviceId", SpecId::DeviceId, 127, "All"},
        {"deviceId", SpecId::DeviceId, 15, "16"},
        {"basicChannel", SpecId::BasicCh, 0, "1"},
        {"phraseBeat", SpecId::PhraseBeat, 1, "2/4"},
        {"phraseBeat", SpecId::PhraseBeat, 3, "4/4"},
        {"phraseBeat", SpecId::PhraseBeat, 22, "16/8"},
        {"phraseNoteQuantize", SpecId::PhraseNoteqntz, 4, "16th Note Triplets"},
        {"syncMode", SpecId::SyncMode, 2, "Slave"},
    };
    for (const auto &c : cases) {
        showRaw(c.id, c.raw);
        EXPECT_EQ(list(c.list)->currentText(), QString::fromLatin1(c.text)) << c.list << " raw " << c.raw;
    }
    EXPECT_EQ(sendCount(), 0) << "showing values sends nothing";
}

// The tuning list runs from 267 to 771, which is 505 entries. Device id has 16 numbers plus All.
// Choosing device 0 and then All sends 0 and 127, and the first entries of phrase beat and tuning
// send their raw values 1 and 267.
TEST_F(SpecPageTest, ListsHaveTheirLengthsAndChoicesSendTheirRawValues)
{
    EXPECT_EQ(list("masterFine")->count(), 505);
    EXPECT_EQ(list("midiOutSelect")->count(), 3);
    EXPECT_EQ(list("usbOutSelect")->count(), 2);
    EXPECT_EQ(list("deviceId")->count(), 17);
    EXPECT_EQ(list("phraseBeat")->count(), 22);
    EXPECT_EQ(list("startUp")->currentText(), QStringLiteral("Performance"));

    EXPECT_EQ(list("deviceId")->currentText(), QStringLiteral("All")) << "the default, 127";
    list("deviceId")->setCurrentIndex(0);
    list("deviceId")->setCurrentIndex(list("deviceId")->findText(QStringLiteral("All")));
    list("phraseBeat")->setCurrentIndex(0);
    list("masterFine")->setCurrentIndex(0);
    EXPECT_EQ(sentValues(SpecId::DeviceId), (QList<unsigned int>{0, 127}));
    EXPECT_EQ(sentValues(SpecId::PhraseBeat), QList<unsigned int>{1}) << "the first beat is raw 1";
    EXPECT_EQ(sentValues(SpecId::SettingTune), QList<unsigned int>{267});
}

// The tuning list follows the attribute's min and max. Raw 510 to 513 gives four entries, 0.1 Hz
// apart, with 512 at 440.0.
TEST_F(SpecPageTest, TuningListFollowsTheAttributeRecord)
{
    PS::ParameterAttrib narrow = PS::PsUtility::categoryInfo(PS::Spec).attribTable[SpecId::SettingTune.id];
    narrow.minValue = 510;
    narrow.maxValue = 513;
    const auto entry = kyv::ted::gui::SpecItemLists::tuningList(narrow);
    EXPECT_EQ(entry.items, (QStringList{"439.8", "439.9", "440.0", "440.1"}));
    EXPECT_EQ(entry.values, (QList<unsigned int>{510, 511, 512, 513}));
}

// Each stored mask lights the switches of its set bits. 1072 is 1024 + 48, and bit 10 has no
// switch, so it lights the same 0x30 as 48.
TEST_F(SpecPageTest, StoredFilterLightsTheSwitchesOfItsBits)
{
    const struct {
        unsigned int stored;
        unsigned int lit;
    } cases[] = {
        {48, 0x30},
        {0, 0},
        {511, 0x1FF},
        {1072, 0x30},  // bit 10 has no switch
        {8, 0x08},
    };
    for (const auto &c : cases) {
        showRaw(SpecId::PatchFilter, c.stored);
        EXPECT_EQ(litFilterBits(), c.lit) << "stored " << c.stored;
    }
}

// With nothing received, the page shows the default mask, in which only Reverb and Chorus are lit.
TEST_F(SpecPageTest, DefaultFilterShowsReverbAndChorus)
{
    EXPECT_EQ(litFilterBits(), 0x30u);
}

// A toggle stores and sends the mask of all lit switches. Toggling Tempo on 48 adds bit 3 and
// gives 56. Toggling Reverb on 48 removes bit 4 and gives 32. Toggling bit 0 on 511 gives 510, and
// toggling bit 8 on 0 gives 256.
TEST_F(SpecPageTest, AToggleStoresAndSendsTheWholeMask)
{
    const struct {
        unsigned int stored;
        const char *toggled;
        unsigned int sent;
    } cases[] = {
        {48, "performanceFilterTempo", 56},
        {1072, "performanceFilterTempo", 56},  // the switchless bit 10 is written as 0
        {48, "performanceFilterReverb", 32},
        {511, "performanceFilterStepSequncer", 510},
        {0, "performanceFilterMfk", 256},
    };
    for (const auto &c : cases) {
        showRaw(SpecId::PatchFilter, c.stored);
        clearSent();
        lamp(c.toggled)->click();
        EXPECT_EQ(container->getData(SpecId::PatchFilter.id, {}, 0), QString::number(c.sent))
            << c.stored << " " << c.toggled;
        EXPECT_EQ(sentValues(SpecId::PatchFilter), QList<unsigned int>{c.sent}) << c.stored << " " << c.toggled;
    }
}

// One click is one step: undo returns the stored text to 48 and the lamps to 0x30, and redo lights
// Tempo again for 0x38.
TEST_F(SpecPageTest, FilterToggleIsOneUndoStep)
{
    lamp("performanceFilterTempo")->click();
    ASSERT_EQ(page->getCurrentUndoBuffer()->position(), 1);
    page->undoCurrentData();
    EXPECT_EQ(container->getData(SpecId::PatchFilter.id, {}, 0), QStringLiteral("48"));
    EXPECT_EQ(litFilterBits(), 0x30u);
    page->redoCurrentData();
    EXPECT_EQ(litFilterBits(), 0x38u);
}

// Reloading one switch redraws all nine from the stored mask, without sending.
TEST_F(SpecPageTest, ReloadingOneFilterSwitchShowsTheWholeMask)
{
    // No switch is left showing a bit that is neither stored nor sent.
    container->setData(511u, SpecId::PatchFilter.id, {}, 0, false);
    page->reloadSpecificWidget(lamp("performanceFilterTempo"));
    EXPECT_EQ(litFilterBits(), 0x1FFu);
    EXPECT_EQ(sendCount(), 0);
}

// Switching local control off sends the setting first with value 0. It then sends two controller
// messages with value 0, 0x78 and 0x79, on each of the 16 channels: 32 + 1 = 33 messages.
// Switching it back on sends only the value 1.
TEST_F(SpecPageTest, LocalControlOffSilencesEveryChannelAfterTheSetting)
{
    lamp("localControl")->click();
    ASSERT_TRUE(lamp("localControl")->isOff());
    ASSERT_TRUE(waitSent(33));
    drain();

    QStringList expected;
    for (int channel = 0; channel < 16; ++channel) {
        // The status byte is 0xB0 plus the channel, written in lowercase hex, so channel 15 gives
        // "bf".
        const QString status = QString::number(0xB0 + channel, 16);
        expected << status + QStringLiteral(" 78 00") << status + QStringLiteral(" 79 00");
    }
    EXPECT_EQ(sentChannelMessages(), expected);
    QList<QByteArray> all;
    for (const QByteArray &m : sent())
        if (zqtest::ParamMessage::parse(m).action != kyv::vyro::sysex::IPR)  // the drain's request
            all << m;
    ASSERT_EQ(all.size(), 33);
    const zqtest::ParamMessage first = zqtest::ParamMessage::parse(all.first());
    EXPECT_TRUE(first.is(kyv::vyro::sysex::IPS, PS::Spec, SpecId::LocalControl.id)) << "the setting goes first";
    EXPECT_EQ(first.value, 0u);

    clearSent();
    lamp("localControl")->click();
    EXPECT_EQ(sentValues(SpecId::LocalControl), QList<unsigned int>{1});
    EXPECT_TRUE(sentChannelMessages().isEmpty()) << "switching it on silences nothing";
}

// The sync-mode area stays hidden after the page is shown, yet its list still has three entries
// and carries the parameter id in its PSID property.
TEST_F(SpecPageTest, SyncModeIsHiddenYetBound)
{
    page->show();
    EXPECT_FALSE(page->findChild<QWidget *>(QStringLiteral("syncModeBase"))->isVisible());
    EXPECT_EQ(list("syncMode")->count(), 3);
    EXPECT_EQ(list("syncMode")->property("PSID").toUInt(), SpecId::SyncMode.id);
}

}  // namespace specpagetest
