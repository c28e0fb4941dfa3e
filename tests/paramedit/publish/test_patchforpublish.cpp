// The performance page of the Parameter Edit page: the plain tone numbering behind the
// zones' select buttons, a selector choice turned into a tone number, the zone-1 relays
// and the tone taken over from another tab without sending or recording it.
#include "../../editors/performance/performancetesthelpers.h"

#include "editor/dsplineselectbutton.h"
#include "editor/editorpartsdial2.h"
#include "editor/editorpartsilluminatedswitchbutton.h"
#include "editor/editorpartsslider.h"
#include "editor/lookupcombobox.h"
#include "editor/pslookupcombobox.h"
#include "paramedit/patcheditorwidgetforpublish.h"
#include "paramedit/patchpartunitwidgetforpublish.h"

#include "base/keyboardinfo.h"
#include "base/mx852info.h"
#include "editor/editdataselector.h"
#include "editor/editorscopedguards.h"
#include "editor/partssyncbutton.h"
#include "psdata/psitemstringtable.h"
#include "ui/modaldialogrunner.h"

#include <QDir>
#include <QRadioButton>
#include <QSignalSpy>
#include <QToolButton>

#include <gtest/gtest.h>

#include "formchild.h"
#include <memory>

using kyv::ped::gui::EditDataSelector;
using kyv::ted::gui::PatchEditorWidgetForPublish;
using kyv::ted::gui::PatchPartUnitWidgetForPublish;
using kyv::vyro::gui::ModalDialogRunner;
namespace PS = kyv::vyro::sysex::PS;
namespace PatchId = kyv::PsId::Patch;

namespace {

// Builds a publish performance page on its own Patch container, against the keyboard simulation of
// EditorKeyboardTest. It also holds what the selector stub saw, so tests can check the selector's
// state after a click.
class PublishPatchTest : public zqtest::EditorKeyboardTest
{
protected:
    void SetUp() override
    {
        EditorKeyboardTest::SetUp();
        // The model is set before the page is built, so whatever the page reads from the current
        // keyboard at initialize() already sees mx852Info(). TheZoneMidiTabFollowsTheModel depends
        // on this.
        kyv::vyro::data::KeyboardInfo::sm_nowKeyboard = kyv::vyro::data::mx852Info();
        // Bulk sessions are possible: a selector choice is applied.
        keyboard->setParameter(PS::System, kyv::PsId::System::BulksessionEnabled.id, 1);
        // The page keeps only the raw pointer from container.get(), so the container is owned here
        // and must outlive the page.
        container = std::make_unique<kyv::ted::data::PsDataContainer>(PS::Patch);
        container->unlock();
        page = std::make_unique<PatchEditorWidgetForPublish>();
        // The data is bound before reloadListItems() and initialize(), so the lists and controls
        // are built against this container.
        page->setPsData(container.get());
        page->reloadListItems();
        page->initialize();
        // Setup traffic and setup undo steps are wiped, so every test starts from zero sends and
        // an empty undo buffer.
        clearSent();
        page->getCurrentUndoBuffer()->clear();
    }
    void TearDown() override
    {
        // The runner is reset first because the runners installed by answerSelector capture this.
        // The page is destroyed before the container it points to.
        ModalDialogRunner::setRunnerFor<EditDataSelector>({});
        page.reset();
        container.reset();
        EditorKeyboardTest::TearDown();
    }
    // n counts from 1, as the zones are named. The qobject_cast yields nullptr when the unit is
    // not the publish variant, which the first test asserts against.
    PatchPartUnitWidgetForPublish *zone(int n) const
    {
        return qobject_cast<PatchPartUnitWidgetForPublish *>(page->partUnits().at(n - 1));
    }
    // Reads zone n's tone at index n - 1 from the container rather than from a widget, so tests
    // check what was recorded and not only what is shown.
    unsigned storedTone(int n) const
    {
        return container->getDataAsPsValue(PatchId::SgPartToneNum.id, {static_cast<unsigned short>(n - 1)},
                                           0);
    }
    // The selector answers with this record (accepted), after the test saw its state.
    void answerSelector(int memType, PS::Category category, int area, int result = 1)
    {
        // The runner copies its arguments, so each call replaces the previous answer. It runs once
        // per click for as long as it stays installed.
        ModalDialogRunner::setRunnerFor<EditDataSelector>([=, this](EditDataSelector &selector) {
            // The list is cleared on each run, because one test clicks several zones in turn and
            // only the last click's state must be compared.
            wholeEngineEnabled.clear();
            for (PS::Category timbre : {PS::Synth, PS::LayerTone, PS::Drawbar})
                wholeEngineEnabled.append(selector.m_timbreButtons.value(timbre)->isEnabled());
            melodyEnabled = selector.m_timbreButtons.value(PS::Melody)->isEnabled();
            // These three fields are what the page reads back after an accepted answer. A result
            // of 0 is a cancel, and the tests expect nothing to change then.
            selector.m_data->memType = memType;
            selector.m_data->category = category;
            selector.m_data->area = area;
            return result;
        });
    }
    int toneSends()
    {
        // Queued messages are drained first, or sends still pending would be missed. Only IPS
        // messages for SgPartToneNum are counted, so volume or other edits don't inflate the
        // result.
        drain();
        int n = 0;
        for (const zqtest::ParamMessage &m : sentParams())
            n += m.is(kyv::vyro::sysex::IPS, PS::Patch, PatchId::SgPartToneNum.id) ? 1 : 0;
        return n;
    }

    std::unique_ptr<kyv::ted::data::PsDataContainer> container;
    std::unique_ptr<PatchEditorWidgetForPublish> page;
    // Holds the Synth, LayerTone and Drawbar enabled flags in that order, as of the selector's
    // last run.
    QList<bool> wholeEngineEnabled;
    bool melodyEnabled = false;
};

}  // namespace

TEST_F(PublishPatchTest, TheToneListIsThePlainToneNumbering)
{
    const QStringList tones =
        kyv::ted::data::PsItemStringTable::s_instance.getList({PS::Patch, PatchId::SgPartToneNum.id});
    // The list has 674 entries, so tone numbers run from 0 to 673. Entry i is just the text of i,
    // for example entry 420 is "420".
    ASSERT_EQ(tones.size(), 674);
    EXPECT_EQ(PatchEditorWidgetForPublish::toneNumberCount(), 674);
    for (int i : {0, 1, 419, 420, 673})
        EXPECT_EQ(tones.at(i), QString::number(i));
    for (int n = 1; n <= 4; ++n) {
        ASSERT_NE(zone(n), nullptr);
        EXPECT_EQ(formChild<kyv::ted::gui::PsLookupComboBox>(zone(n), "tone")->count(), 674);
        // The combo stays in the form as the value holder but is hidden; the zone is edited
        // through its toneSelect button.
        EXPECT_FALSE(formChild<kyv::ted::gui::PsLookupComboBox>(zone(n), "tone")->isVisibleTo(page.get()));
        EXPECT_TRUE(formChild<QToolButton>(zone(n), "toneSelect")->isVisibleTo(page.get()));
    }
    // The list's index is the stored tone number.
    {
        // Zone 2's tone (index {1}) is written straight into the container while the guard lives.
        // Only after reload() must the combo show 432, which proves that combo index and stored
        // number are the same.
        kyv::ted::gui::SendSuppression quiet(container.get());
        container->setData(432u, PatchId::SgPartToneNum.id, {1}, 0, true);
    }
    page->reload();
    EXPECT_EQ(formChild<kyv::ted::gui::PsLookupComboBox>(zone(2), "tone")->currentIndex(), 432);
}

TEST_F(PublishPatchTest, TheButtonNamesTheZonesTone)
{
    formChild<kyv::ted::gui::PsLookupComboBox>(zone(3), "tone")->setCurrentIndex(105);
    // The pair is area text and tone name. The button joins them with a newline, and the area part
    // must not be empty.
    const QPair<QString, QString> expected = PatchPartUnitWidgetForPublish::toneNumToAreaAndNameText(105);
    EXPECT_FALSE(expected.first.isEmpty());
    EXPECT_EQ(formChild<QToolButton>(zone(3), "toneSelect")->text(),
              expected.first + QLatin1Char('\n') + expected.second);
    // Before any change the button already names the tone the list shows.
    EXPECT_TRUE(formChild<QToolButton>(zone(1), "toneSelect")
                    ->text()
                    .startsWith(PatchPartUnitWidgetForPublish::toneNumToAreaAndNameText(0).first));
}

// Each case is one accepted selector answer on zone 1. The expected number is checked both in the
// container and in the combo's index.
TEST_F(PublishPatchTest, ASelectorChoiceBecomesTheTonesNumber)
{
    const struct {
        const char *what;
        int memType;
        PS::Category category;
        int row;
        unsigned tone;
    } cases[] = {
        // Store rows count after the category's preset names (100 synth, 20 drum).
        {"user synth row 3", PS::Store, PS::Synth, 3, 432},
        {"preset synth row 3", PS::Preset, PS::Synth, 3, 3},
        {"user drum row 3", PS::Store, PS::Drum, 3, 642},
        {"preset melody row 5", PS::Preset, PS::Melody, 5, 105},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        // Each pass installs a new runner before its click. For example, user drum row 3 must
        // store 642 and move the combo to index 642.
        answerSelector(c.memType, c.category, c.row);
        formChild<QToolButton>(zone(1), "toneSelect")->click();
        EXPECT_EQ(storedTone(1), c.tone);
        EXPECT_EQ(formChild<kyv::ted::gui::PsLookupComboBox>(zone(1), "tone")->currentIndex(), int(c.tone));
    }
    // Four accepted choices are expected to give exactly four SgPartToneNum messages, one per
    // click.
    EXPECT_EQ(toneSends(), 4) << "each choice is sent like a user's edit";
}

TEST_F(PublishPatchTest, TheSelectorOpensOnTheCurrentTone)
{
    // This is the inverse of the case table above: tone 642 must open the selector on Store, Drum,
    // area 3.
    formChild<kyv::ted::gui::PsLookupComboBox>(zone(2), "tone")->setCurrentIndex(642);  // drum user area 3
    EditDataSelector::Data seenState;
    // on_ok_clicked() makes the selector write what it shows into m_data. The copy is taken
    // afterwards, and returning 0 cancels, so the tone stays 642. seenState is captured by
    // reference and lives until the end of the test.
    ModalDialogRunner::setRunnerFor<EditDataSelector>([&](EditDataSelector &selector) {
        // OK on what the selector shows, then cancel the whole choice.
        selector.on_ok_clicked();
        seenState = *selector.m_data;
        return 0;
    });
    formChild<QToolButton>(zone(2), "toneSelect")->click();
    EXPECT_EQ(seenState.memType, int(PS::Store));
    EXPECT_EQ(seenState.category, int(PS::Drum));
    EXPECT_EQ(seenState.area, 3);
}

TEST_F(PublishPatchTest, OnlyZoneOneMayPickWholeEngineTones)
{
    for (int n = 1; n <= 4; ++n) {
        SCOPED_TRACE(n);
        // Each zone's selector is canceled, so tones never change between passes; only the button
        // states are collected.
        answerSelector(PS::Preset, PS::Melody, 1, 0);
        formChild<QToolButton>(zone(n), "toneSelect")->click();
        // Zone 1 expects three true flags and zones 2 to 4 three false ones, while melody stays
        // enabled for every zone.
        EXPECT_EQ(wholeEngineEnabled, QList<bool>(3, n == 1));
        EXPECT_TRUE(melodyEnabled);
    }
}

TEST_F(PublishPatchTest, ACanceledOrRefusedOrEmptyChoiceChangesNothing)
{
    // The tone is set to 7 first, then sends are cleared and the undo position is noted, so any
    // stray change by the four attempts below would show.
    formChild<kyv::ted::gui::PsLookupComboBox>(zone(1), "tone")->setCurrentIndex(7);
    clearSent();
    const int stepsBefore = page->getCurrentUndoBuffer()->position();

    answerSelector(PS::Preset, PS::Melody, 5, 0);  // canceled
    formChild<QToolButton>(zone(1), "toneSelect")->click();
    answerSelector(PS::Preset, PS::Melody, -1);  // no row
    formChild<QToolButton>(zone(1), "toneSelect")->click();
    // With area 40 the page finds no tone number for the choice and must apply nothing.
    answerSelector(PS::Store, PS::Sampling, 40);  // an area the model's table lacks
    formChild<QToolButton>(zone(1), "toneSelect")->click();

    // A keyboard that refuses bulk sessions voids the choice and reports it.
    keyboard->setParameter(PS::System, kyv::PsId::System::BulksessionEnabled.id, 0);
    // The spy is made after the first three clicks, so the single error it expects comes from the
    // refused choice alone.
    QSignalSpy errors(zone(1), &PatchPartUnitWidgetForPublish::communicationErrorOccured);
    answerSelector(PS::Preset, PS::Melody, 5);
    formChild<QToolButton>(zone(1), "toneSelect")->click();
    EXPECT_EQ(errors.size(), 1);

    // After a cancel, a missing row, an unknown area and a refused session, the tone is still 7,
    // nothing was sent and no undo step was added.
    EXPECT_EQ(storedTone(1), 7u);
    EXPECT_EQ(toneSends(), 0);
    EXPECT_EQ(page->getCurrentUndoBuffer()->position(), stepsBefore);
}

TEST_F(PublishPatchTest, PartOneToneSentOnlyForASentZoneOneTone)
{
    QSignalSpy sentSignals(page.get(), &PatchEditorWidgetForPublish::part1ToneSent);
    answerSelector(PS::Preset, PS::Melody, 5);
    formChild<QToolButton>(zone(1), "toneSelect")->click();
    EXPECT_EQ(sentSignals.size(), 1);

    // Other zones, other values of zone 1, and zone 1's tone from another tab: none.
    formChild<QToolButton>(zone(2), "toneSelect")->click();
    formChild<kyv::ted::gui::EditorPartsSlider>(zone(1), "volume")->setValue(10);
    // 200 is within 0–673, so this is a valid tone arriving from outside. It must still not count
    // as a sent zone-1 tone.
    emit page->part1ToneAreaChangedFromExternal(200);
    EXPECT_EQ(sentSignals.size(), 1);
}

TEST_F(PublishPatchTest, ZoneOnesToneFromElsewhereIsShownAndStoredOnly)
{
    // Zones 1 and 2 linked: the tone must not reach zone 2 either.
    page->syncButtons().at(0)->setOnOff(true);
    page->syncButtons().at(1)->setOnOff(true);
    formChild<kyv::ted::gui::PsLookupComboBox>(zone(2), "tone")->setCurrentIndex(3);
    clearSent();
    const int stepsBefore = page->getCurrentUndoBuffer()->position();

    // The external tone is stored and shown on zone 1. Sends, undo steps and the linked zone must
    // all stay as they were.
    emit page->part1ToneAreaChangedFromExternal(105);
    EXPECT_EQ(storedTone(1), 105u);
    EXPECT_EQ(formChild<QToolButton>(zone(1), "toneSelect")->text().section(QLatin1Char('\n'), 0, 0),
              PatchPartUnitWidgetForPublish::toneNumToAreaAndNameText(105).first);
    EXPECT_EQ(storedTone(2), 3u);
    EXPECT_EQ(toneSends(), 0);
    EXPECT_EQ(sendCount(), 0);
    EXPECT_EQ(page->getCurrentUndoBuffer()->position(), stepsBefore);
    // sendEnableCount() back at 0 shows that the suppression used for the takeover was balanced.
    EXPECT_EQ(container->sendEnableCount(), 0) << "sending is enabled again";

    // Other zones ignore it; a number outside the list changes nothing.
    zone(2)->setPart1ToneAreaWithoutSend(9);
    // Only zone 1 accepts this call. Both -1 and 674 lie outside 0–673, so each leaves zone 1 at
    // 105.
    zone(1)->setPart1ToneAreaWithoutSend(-1);
    zone(1)->setPart1ToneAreaWithoutSend(674);
    EXPECT_EQ(storedTone(2), 3u);
    EXPECT_EQ(storedTone(1), 105u);
}

TEST_F(PublishPatchTest, EveryStoredChangeOfAZoneIsAnnounced)
{
    QSignalSpy announced(page.get(), &PatchEditorWidgetForPublish::part1234ChangedFromInternal);
    formChild<kyv::ted::gui::EditorPartsSlider>(zone(3), "volume")->setValue(42);
    ASSERT_EQ(announced.size(), 1);
    // The signal's arguments are the zone index counted from 0 (zone 3 gives 2), the parameter id,
    // and the value as text.
    EXPECT_EQ(announced.at(0).at(0).toUInt(), 2u);
    EXPECT_EQ(announced.at(0).at(1).toUInt(), PatchId::SgPartVolume.id);
    EXPECT_EQ(announced.at(0).at(2).toString(), QStringLiteral("42"));

    // Whatever its origin: a value taken over from another tab is announced as well,
    // and the performance's common values are not.
    announced.clear();
    emit page->part1234ChangedFromExternal(0, PatchId::SgPartPan.id, QStringLiteral("20"));
    ASSERT_EQ(announced.size(), 1);
    EXPECT_EQ(announced.at(0).at(0).toUInt(), 0u);
    announced.clear();
    // EtcName is a common value with an empty index, not one of a zone, so it must not be
    // announced.
    container->setData(QStringLiteral("Name"), PatchId::EtcName.id, {}, 0, false);
    EXPECT_EQ(announced.size(), 0);
}

TEST_F(PublishPatchTest, TheZoneMidiTabFollowsTheModel)
{
    auto *tabs = page->findChild<QTabWidget *>(QStringLiteral("tabWidget"));
    ASSERT_NE(tabs, nullptr);
    // The page is asked to show the tab, then the model decides. With mx852Info() set in SetUp, no
    // tab may carry the "Zone MIDI" title.
    page->changeZoneMidiTabVisible(true);
    page->changeZoneMidiTabVisibleByKeyboard();
    for (int i = 0; i < tabs->count(); ++i)
        EXPECT_NE(tabs->tabText(i), QStringLiteral("Zone MIDI"));
}

// Writes a picture of the zones when ZQ_GRAB_DIR names a folder, for looking at it.
TEST_F(PublishPatchTest, GrabOfTheZonesForALook)
{
    const QString folder = qEnvironmentVariable("ZQ_GRAB_DIR");
    // The test is skipped unless the variable names a folder, so normal runs write no files.
    if (folder.isEmpty())
        GTEST_SKIP() << "set ZQ_GRAB_DIR to write the pictures";
    formChild<kyv::ted::gui::PsLookupComboBox>(zone(2), "tone")->setCurrentIndex(432);
    formChild<kyv::ted::gui::PsLookupComboBox>(zone(3), "tone")->setCurrentIndex(105);
    // The size is at least the minimum size hint, so the grab shows the whole page.
    page->resize(page->sizeHint().expandedTo(page->minimumSizeHint()));
    page->show();
    EXPECT_TRUE(page->grab().save(QDir(folder).filePath(QStringLiteral("performance.png"))));
}
