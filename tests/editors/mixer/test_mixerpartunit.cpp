// The mixer's part strips against the simulated keyboard: the DSP linkage (what is
// copied, what reaches the keyboard, what one undo step restores), the dials, values
// from other tabs and the tone choice.
#include "mixertesthelpers.h"

#include "base/datacategory.h"
#include "base/keyboardinfo.h"
#include "editor/editdataselector.h"
#include "editor/partssyncbutton.h"
#include "editor/undobufferitem.h"
#include "psdata/toneareaswitchinfo.h"
#include "ui/modaldialogrunner.h"

#include <QRadioButton>
#include <QSignalSpy>

#include "formchild.h"
#include <gtest/gtest.h>

namespace mixerstriptest {

namespace PS = kyv::vyro::sysex::PS;
namespace PatchId = kyv::PsId::Patch;
using kyv::ped::gui::EditDataSelector;
using kyv::ted::gui::EditorPartsMixin;
using kyv::ted::gui::MixerPartUnitWidget;
using kyv::vyro::gui::ModalDialogRunner;
using mixertest::MixerPageTest;
using mixertest::MixerSentParam;

// Answers the tone dialog with a fixed choice and remembers what it offered.
class MixerStripToneDialogAnswer
{
public:
    // Installs a runner that stands in for every EditDataSelector dialog shown while this object
    // lives. The runner captures `this`, so the object must outlive any click that opens the
    // dialog. The tests use 0 as a cancelled answer, which leaves the tone alone, and 1 as an
    // accepted one, which stores it.
    MixerStripToneDialogAnswer(int result, int memType, int category, int area)
    {
        ModalDialogRunner::setRunnerFor<EditDataSelector>(
            [this, result, memType, category, area](auto &dialog) {
                // Counts every time the strip would have shown the dialog, so a test can tell that
                // the click really reached it.
                ++shown;
                // Records, for each of the four timbres, whether its radio button was enabled. A
                // timbre without a button is not recorded, so a lookup with a default returns that
                // default.
                for (PS::Category timbre : {PS::Synth, PS::LayerTone, PS::Drawbar, PS::Melody})
                    if (QRadioButton *button = dialog.m_timbreButtons.value(timbre))
                        offered[timbre] = button->isEnabled();
                // Writes the chosen memory type, category and area into the dialog's data before
                // returning, as a user's choice would, so the strip reads them back after the
                // dialog closes.
                dialog.m_data->memType = memType;
                dialog.m_data->category = category;
                dialog.m_data->area = area;
                return result;
            });
    }
    // Clears the runner so that later dialogs do not call into a lambda whose captured `this` is
    // gone.
    ~MixerStripToneDialogAnswer() { ModalDialogRunner::setRunnerFor<EditDataSelector>({}); }

    // Number of times the dialog was shown.
    int shown = 0;
    // Timbre to enabled state, filled only for timbres whose button exists.
    QHash<PS::Category, bool> offered;
};

// Adds nothing to the shared mixer fixture; it only gives these tests their own name.
class MixerStripTest : public MixerPageTest
{
};

TEST_F(MixerStripTest, StripsAreTitledAndGroupedByPartNumber)
{
    // One strip for each of the 16 parts.
    ASSERT_EQ(page->partUnits().size(), 16);
    for (int part = 0; part < 16; ++part) {
        // Titles count from 1 while sync groups count from 0: part 0 is titled "Part 1" and sits
        // in group "0".
        EXPECT_EQ(formChild<QGroupBox>(strip(part), "partGroupBox")->title(),
                  QStringLiteral("Part %1").arg(part + 1));
        EXPECT_EQ(strip(part)->syncButton()->group(), QString::number(part));
        EXPECT_TRUE(strip(part)->syncButton()->isOff());
        // Each strip binds 10 controls.
        EXPECT_EQ(strip(part)->boundParts().size(), 10);
        // The tone combo stays hidden; tones are chosen through the toneSelect button.
        EXPECT_TRUE(formChild<kyv::ted::gui::PsLookupComboBox>(strip(part), "tone")->isHidden());
    }
}

TEST_F(MixerStripTest, DialsShowRawValuesLessTheirOffsets)
{
    // Each raw value minus the dial's display offset gives the number shown. Coarse tune centres
    // on 64, so 40 shows -24 and 88 shows 24. Pan 0 shows -64 and 127 shows 63. Fine tune centres
    // on 512, but its ends are 5 and 1018 for -99 and 99 cents, so it is not one raw step per
    // cent.
    const struct {
        kyv::vyro::sysex::PS::ParamId id;
        unsigned int raw;
        int shown;
    } cases[] = {
        {PatchId::SgPartCoarseTune, 40, -24}, {PatchId::SgPartCoarseTune, 64, 0},
        {PatchId::SgPartCoarseTune, 88, 24},  {PatchId::SgPartPan, 0, -64},
        {PatchId::SgPartPan, 127, 63},        {PatchId::SgPartFineTune, 512, 0},
        {PatchId::SgPartFineTune, 5, -99},    {PatchId::SgPartFineTune, 1018, 99},
    };
    for (const auto &c : cases) {
        // Stores the raw value for part 4 without sending; the reload then redraws the strip from
        // the stored data.
        store(c.id, 4, c.raw);
        page->reload();
        // Picks the dial by comparing the numeric ids, since ParamId is compared through its `id`
        // field.
        auto *dial = c.id.id == PatchId::SgPartCoarseTune.id
            ? formChild<kyv::ted::gui::EditorPartsDial2>(strip(4), "coarseTune")
            : c.id.id == PatchId::SgPartPan.id
            ? formChild<kyv::ted::gui::EditorPartsDial2>(strip(4), "pan")
            : formChild<kyv::ted::gui::EditorPartsDial2>(strip(4), "fineTune");
        EXPECT_EQ(dial->value() - dial->displayOffset(), c.shown) << "id " << c.id.id << " raw " << c.raw;
    }
    // Showing stored values sends nothing to the keyboard.
    EXPECT_EQ(sendCount(), 0);
}

// Setting the dial in cents must store the matching raw value: -99 gives 5, 99 gives 1018 and 0
// gives 512. Each setting sends exactly one parameter, in order.
TEST_F(MixerStripTest, FineTuneStoresCentsAsRawValues)
{
    const struct {
        int cents;
        unsigned int raw;
    } cases[] = {{-99, 5}, {99, 1018}, {0, 512}};
    for (const auto &c : cases) {
        formChild<kyv::ted::gui::EditorPartsDial2>(strip(6), "fineTune")->setValue(c.cents);
        EXPECT_EQ(raw(PatchId::SgPartFineTune, 6), c.raw) << c.cents << " cents";
    }
    EXPECT_EQ(sentPatchParams(),
              (QList<MixerSentParam>{{PatchId::SgPartFineTune.id, 6, 5},
                                     {PatchId::SgPartFineTune.id, 6, 1018},
                                     {PatchId::SgPartFineTune.id, 6, 512}}));
}

// With the master line on and parts 3 and 7 on the DSP line, a volume edit on part 3 is copied
// into part 7's data and redrawn on its strip. Only part 3's own edit is sent, part 5 keeps its
// default of 100, and the whole change is one undo step.
TEST_F(MixerStripTest, LinkedVolumeReachesOtherDspPartsUnsent)
{
    lineUp(true, {3, 7});
    formChild<kyv::ted::gui::EditorPartsSlider>(strip(3), "volume")->setValue(90);

    EXPECT_EQ(raw(PatchId::SgPartVolume, 7), 90u);
    EXPECT_EQ(formChild<kyv::ted::gui::EditorPartsSlider>(strip(7), "volume")->value(), 90)
        << "strip 7 redrawn";
    EXPECT_EQ(raw(PatchId::SgPartVolume, 5), 100u) << "part 5 is off the line";
    EXPECT_EQ(formChild<kyv::ted::gui::EditorPartsSlider>(strip(5), "volume")->value(), 100);
    EXPECT_EQ(sentPatchParams(), (QList<MixerSentParam>{{PatchId::SgPartVolume.id, 3, 90}}))
        << "only the edit itself goes out";
    EXPECT_EQ(steps(), 1);
}

// Pan and reverb send are shared across the line, but chorus send is not. Three edits on strip 7
// give three sends, none for part 3.
TEST_F(MixerStripTest, PanAndReverbAreLinkedChorusIsNot)
{
    lineUp(true, {3, 7});
    formChild<kyv::ted::gui::EditorPartsDial2>(strip(7), "pan")->setValue(20);
    formChild<kyv::ted::gui::EditorPartsDial2>(strip(7), "reverbSend")->setValue(11);
    formChild<kyv::ted::gui::EditorPartsDial2>(strip(7), "chorusSend")->setValue(33);

    EXPECT_EQ(raw(PatchId::SgPartPan, 3), 20u);
    EXPECT_EQ(raw(PatchId::SgPartRevSend, 3), 11u);
    EXPECT_EQ(formChild<kyv::ted::gui::EditorPartsDial2>(strip(3), "reverbSend")->value(), 11);
    EXPECT_EQ(raw(PatchId::SgPartChoSend, 3), 0u) << "the chorus send is each part's own";
    EXPECT_EQ(sentPatchParams().size(), 3);
}

// Linkage needs both the master line on and the edited part on the line.
TEST_F(MixerStripTest, NothingIsLinkedWithoutTheMasterLineOrOffTheLine)
{
    // Master off: DSP-on parts keep their own values.
    lineUp(false, {3, 7});
    formChild<kyv::ted::gui::EditorPartsSlider>(strip(3), "volume")->setValue(90);
    EXPECT_EQ(raw(PatchId::SgPartVolume, 7), 100u);

    // Master on (which shares part 3's volume), but the edited part is off the line.
    lineUp(true, {});
    // Turning the master line on has already spread part 3's 90 to part 7, which is the starting
    // state for the off-line edit below.
    ASSERT_EQ(raw(PatchId::SgPartVolume, 7), 90u);
    formChild<kyv::ted::gui::EditorPartsSlider>(strip(5), "volume")->setValue(70);
    EXPECT_EQ(raw(PatchId::SgPartVolume, 3), 90u);
    EXPECT_EQ(raw(PatchId::SgPartVolume, 7), 90u);
    EXPECT_EQ(sentPatchParams(), (QList<MixerSentParam>{{PatchId::SgPartVolume.id, 5, 70}}));
}

// A part switched onto the line copies volume, pan and reverb send from the lowest-numbered part
// already on it. That is part 2, not 9. Only the line-select change is sent.
TEST_F(MixerStripTest, PartSwitchedOntoTheLineTakesTheLowestOthersValues)
{
    store(PatchId::SgPartVolume, 2, 70);
    store(PatchId::SgPartPan, 2, 30);
    store(PatchId::SgPartRevSend, 2, 12);
    lineUp(true, {2, 9});
    ASSERT_EQ(raw(PatchId::SgPartVolume, 9), 70u) << "the master line select shared part 2's values";

    // The first click puts part 12 on the line.
    formChild<kyv::ted::gui::DspLineSelectButton>(strip(12), "dsp")->click();
    EXPECT_EQ(raw(PatchId::SgPartLineSelect, 12), 1u);
    EXPECT_EQ(raw(PatchId::SgPartVolume, 12), 70u);
    EXPECT_EQ(raw(PatchId::SgPartPan, 12), 30u);
    EXPECT_EQ(raw(PatchId::SgPartRevSend, 12), 12u);
    EXPECT_EQ(formChild<kyv::ted::gui::EditorPartsDial2>(strip(12), "pan")->value(), 30);
    EXPECT_EQ(sentPatchParams(), (QList<MixerSentParam>{{PatchId::SgPartLineSelect.id, 12, 1}}));

    // Off again: nothing is copied anywhere.
    formChild<kyv::ted::gui::EditorPartsSlider>(strip(9), "volume")->setValue(50);
    // The second click takes part 12 off again. It keeps the 50 it received while linked, and part
    // 9's next edit reaches part 2 but no longer reaches part 12.
    formChild<kyv::ted::gui::DspLineSelectButton>(strip(12), "dsp")->click();
    EXPECT_EQ(raw(PatchId::SgPartVolume, 12), 50u);
    formChild<kyv::ted::gui::EditorPartsSlider>(strip(9), "volume")->setValue(40);
    EXPECT_EQ(raw(PatchId::SgPartVolume, 12), 50u) << "part 12 is off the line now";
    EXPECT_EQ(raw(PatchId::SgPartVolume, 2), 40u);
}

// With no other part on the line there is nothing to copy, so part 12 keeps its 33 and only the
// switch is sent.
TEST_F(MixerStripTest, PartSwitchedOntoAnEmptyLineCopiesNothing)
{
    store(PatchId::SgPartVolume, 12, 33);
    lineUp(true, {});
    formChild<kyv::ted::gui::DspLineSelectButton>(strip(12), "dsp")->click();
    EXPECT_EQ(raw(PatchId::SgPartVolume, 12), 33u);
    EXPECT_EQ(sentPatchParams(), (QList<MixerSentParam>{{PatchId::SgPartLineSelect.id, 12, 1}}));
}

// A linked edit records one transition per strip, 16 in part order, each naming that strip's
// volume slider. Undo therefore returns both 3 and 7 to 100, and redo brings 90 back to part 7.
TEST_F(MixerStripTest, UndoOfALinkedEditRestoresEveryStripInOneStep)
{
    lineUp(true, {3, 7});
    formChild<kyv::ted::gui::EditorPartsSlider>(strip(3), "volume")->setValue(90);
    ASSERT_EQ(steps(), 1);
    const auto *step = dynamic_cast<const kyv::ted::gui::EditorPartsUndoBufferItem *>(history()->peek(1));
    ASSERT_NE(step, nullptr);
    ASSERT_EQ(step->transitions.size(), 16);
    for (int part = 0; part < 16; ++part)
        EXPECT_EQ(step->transitions.at(part).part,
                  static_cast<EditorPartsMixin *>(
                      formChild<kyv::ted::gui::EditorPartsSlider>(strip(part), "volume")));

    page->undoCurrentData();
    for (int part : {3, 7}) {
        EXPECT_EQ(raw(PatchId::SgPartVolume, part), 100u) << part;
        EXPECT_EQ(formChild<kyv::ted::gui::EditorPartsSlider>(strip(part), "volume")->value(), 100) << part;
    }
    page->redoCurrentData();
    EXPECT_EQ(raw(PatchId::SgPartVolume, 7), 90u);
}

// A hand-built step that names only part 3 is appended and then undone. The first string is the
// value undo applies, 60. Part 7 staying at 100 shows that linkage is held off while a step is
// applied.
TEST_F(MixerStripTest, AnUndoStepIsNotLinkedWhileItIsApplied)
{
    lineUp(true, {3, 7});
    // A step that names part 3 alone: applying it must not spread the value.
    kyv::ted::gui::EditorPartsUndoBufferItem item;
    item.transitions.append({formChild<kyv::ted::gui::EditorPartsSlider>(strip(3), "volume"),
                             QStringLiteral("60"), QStringLiteral("100")});
    page->appendToUndoBuffer(&item);
    page->undoCurrentData();
    EXPECT_EQ(raw(PatchId::SgPartVolume, 3), 60u);
    EXPECT_EQ(raw(PatchId::SgPartVolume, 7), 100u);
}

// Undoing the switch in one step puts part 12 back off the line, restores its own volume of 100
// and keeps its pan of 20. It leaves part 2, the source of the copy, unchanged.
TEST_F(MixerStripTest, UndoOfADspSwitchRestoresLineAndSharedValuesTogether)
{
    store(PatchId::SgPartVolume, 2, 70);
    store(PatchId::SgPartPan, 12, 20);
    lineUp(true, {2});
    formChild<kyv::ted::gui::DspLineSelectButton>(strip(12), "dsp")->click();
    ASSERT_EQ(raw(PatchId::SgPartVolume, 12), 70u);
    ASSERT_EQ(steps(), 1);

    page->undoCurrentData();
    EXPECT_EQ(raw(PatchId::SgPartLineSelect, 12), 0u);
    EXPECT_TRUE(formChild<kyv::ted::gui::DspLineSelectButton>(strip(12), "dsp")->isOff());
    EXPECT_EQ(raw(PatchId::SgPartVolume, 12), 100u);
    EXPECT_EQ(raw(PatchId::SgPartPan, 12), 20u);
    EXPECT_EQ(raw(PatchId::SgPartVolume, 2), 70u) << "the part it copied from is untouched";
}

// The list for a DSP switch names the switch and the three controls it can copy into on the same
// strip. A linked dial's list names that dial on all 16 strips, in part order. The unlinked chorus
// send lists only itself.
TEST_F(MixerStripTest, UndoListsNameTheStripsALinkedEditCanTouch)
{
    const QList<EditorPartsMixin *> dspList =
        strip(5)->getLinkagePartsListForUndo(formChild<kyv::ted::gui::DspLineSelectButton>(strip(5), "dsp"));
    EXPECT_EQ(
        dspList,
        (QList<EditorPartsMixin *>{formChild<kyv::ted::gui::DspLineSelectButton>(strip(5), "dsp"),
                                   formChild<kyv::ted::gui::EditorPartsSlider>(strip(5), "volume"),
                                   formChild<kyv::ted::gui::EditorPartsDial2>(strip(5), "pan"),
                                   formChild<kyv::ted::gui::EditorPartsDial2>(strip(5), "reverbSend")}));
    const QList<EditorPartsMixin *> panList =
        strip(5)->getLinkagePartsListForUndo(formChild<kyv::ted::gui::EditorPartsDial2>(strip(5), "pan"));
    ASSERT_EQ(panList.size(), 16);
    EXPECT_EQ(panList.at(15),
              static_cast<EditorPartsMixin *>(formChild<kyv::ted::gui::EditorPartsDial2>(strip(15), "pan")));
    EXPECT_EQ(
        strip(5)->getLinkagePartsListForUndo(
            formChild<kyv::ted::gui::EditorPartsDial2>(strip(5), "chorusSend")),
        (QList<EditorPartsMixin *>{formChild<kyv::ted::gui::EditorPartsDial2>(strip(5), "chorusSend")}));
}

// Only the first four parts announce their edits: strip 2 is announced and strip 4 is not. The
// arguments are part index, parameter id and value text.
TEST_F(MixerStripTest, PartsOneToFourAnnounceTheirChanges)
{
    QSignalSpy announced(page.get(), &kyv::ted::gui::MixerEditorWidget::part1234ChangedFromInternal);
    formChild<kyv::ted::gui::EditorPartsSlider>(strip(2), "volume")->setValue(80);
    formChild<kyv::ted::gui::EditorPartsSlider>(strip(4), "volume")->setValue(80);
    ASSERT_EQ(announced.count(), 1);
    EXPECT_EQ(announced.at(0).at(0).toUInt(), 2u);
    EXPECT_EQ(announced.at(0).at(1).toUInt(), PatchId::SgPartVolume.id);
    EXPECT_EQ(announced.at(0).at(2).toString(), QStringLiteral("80"));
}

// With every sync button on, an external value is stored only in its own strip's part, and only if
// the strip shows that parameter. Coarse tune stays at its centre of 64, and part index 4 is
// ignored. Nothing is sent and nothing enters undo. The two stores, volume and fine tune, are
// announced back. Fine tune raw 1018 shows as 99 cents.
TEST_F(MixerStripTest, ValuesFromOtherTabsAreTakenByTheirStripUnsent)
{
    page->setAllSyncButtonState(true);
    QSignalSpy announced(page.get(), &kyv::ted::gui::MixerEditorWidget::part1234ChangedFromInternal);

    emit page->part1234ChangedFromExternal(2, PatchId::SgPartCoarseTune.id, QStringLiteral("70"));
    EXPECT_EQ(raw(PatchId::SgPartCoarseTune, 2), 64u) << "no control of the strip shows the coarse tune";

    emit page->part1234ChangedFromExternal(2, PatchId::SgPartVolume.id, QStringLiteral("55"));
    EXPECT_EQ(raw(PatchId::SgPartVolume, 2), 55u);
    EXPECT_EQ(formChild<kyv::ted::gui::EditorPartsSlider>(strip(2), "volume")->value(), 55);
    for (int part : {0, 1, 3})
        EXPECT_EQ(raw(PatchId::SgPartVolume, part), 100u) << "synced strip " << part;

    emit page->part1234ChangedFromExternal(1, PatchId::SgPartFineTune.id, QStringLiteral("1018"));
    EXPECT_EQ(formChild<kyv::ted::gui::EditorPartsDial2>(strip(1), "fineTune")->value(), 99)
        << "shown in cents";

    emit page->part1234ChangedFromExternal(4, PatchId::SgPartVolume.id, QStringLiteral("10"));
    EXPECT_EQ(raw(PatchId::SgPartVolume, 4), 100u) << "parts past 4 are not fed from outside";

    EXPECT_EQ(sendCount(), 0);
    EXPECT_EQ(steps(), 0);
    EXPECT_EQ(announced.count(), 2) << "the stores are announced back, ending in the other tab";
    EXPECT_TRUE(kyv::ted::gui::PartsSynchronizer::isAllSyncEnabled());
}

// An external tone area is taken by part 0 alone; strip 1 ignores both the tone and the DSP-line
// setter. An area past the tone list leaves 123 in place. None of this sends, adds an undo step or
// reports a DSP change for the tone.
TEST_F(MixerStripTest, PartOneTakesToneAndDspLineFromOtherTabsUnsent)
{
    QSignalSpy dspForTone(page.get(), &kyv::ted::gui::MixerEditorWidget::dspStateChangedForTone);
    emit page->part1ToneAreaChangedFromExternal(123);
    EXPECT_EQ(raw(PatchId::SgPartToneNum, 0), 123u);
    EXPECT_EQ(raw(PatchId::SgPartToneNum, 1), 0u);
    EXPECT_FALSE(formChild<QToolButton>(strip(0), "toneSelect")->text().trimmed().isEmpty());

    strip(1)->setPart1ToneAreaWithoutSend(50);
    strip(1)->setPart1DspLineWithoutSend(true);
    EXPECT_EQ(raw(PatchId::SgPartToneNum, 1), 0u) << "only part 1's strip takes them";
    EXPECT_EQ(raw(PatchId::SgPartLineSelect, 1), 0u);

    emit page->part1ToneAreaChangedFromExternal(100000);
    EXPECT_EQ(raw(PatchId::SgPartToneNum, 0), 123u) << "a tone number past the list is no tone";

    EXPECT_EQ(sendCount(), 0);
    EXPECT_EQ(steps(), 0);
    EXPECT_EQ(dspForTone.count(), 0);
}

// Only strip 0's tone choice emits part1ToneSent. A tone taken from outside is not sent, so it
// does not emit it.
TEST_F(MixerStripTest, OnlyPartOneReportsItsToneSent)
{
    QSignalSpy toneSent(page.get(), &kyv::ted::gui::MixerEditorWidget::part1ToneSent);
    formChild<kyv::ted::gui::PsLookupComboBox>(strip(1), "tone")->setCurrentIndex(20);
    EXPECT_EQ(toneSent.count(), 0);
    formChild<kyv::ted::gui::PsLookupComboBox>(strip(0), "tone")->setCurrentIndex(20);
    EXPECT_EQ(toneSent.count(), 1);
    emit page->part1ToneAreaChangedFromExternal(30);
    EXPECT_EQ(toneSent.count(), 1) << "a tone taken unsent was not sent";
}

// A Store choice is counted after the presets in the tone list, so area 3 of Melody becomes list
// index presets+3 before listIndexToArea turns it into the stored value. The assertion makes sure
// that value is inside the combo. One send, one undo step, and a two-line button caption follow.
// Negative or unlisted areas change nothing and add no step.
TEST_F(MixerStripTest, ChosenToneIsStoredSentAndShown)
{
    const PS::Category timbre = PS::Melody;
    const int presets = int(kyv::vyro::data::KeyboardInfo::sm_nowKeyboard
                                ->getPresetDataList(kyv::vyro::data::DataCategory::fromPsId(timbre, 0))
                                .size());
    const unsigned int expected =
        kyv::vyro::data::ToneAreaSwitchInfo(timbre).listIndexToArea(unsigned(presets + 3));
    ASSERT_LT(int(expected), formChild<kyv::ted::gui::PsLookupComboBox>(strip(5), "tone")->count());

    strip(5)->selectTone(PS::Store, timbre, 3);
    EXPECT_EQ(raw(PatchId::SgPartToneNum, 5), expected);
    EXPECT_EQ(sentPatchParams(), (QList<MixerSentParam>{{PatchId::SgPartToneNum.id, 5, expected}}));
    EXPECT_EQ(steps(), 1);
    EXPECT_TRUE(formChild<QToolButton>(strip(5), "toneSelect")->text().contains(QLatin1Char('\n')));

    strip(5)->selectTone(PS::Preset, timbre, -1);
    EXPECT_EQ(raw(PatchId::SgPartToneNum, 5), expected) << "a negative area is no choice";
    strip(5)->selectTone(PS::Store, timbre, 100000);
    EXPECT_EQ(raw(PatchId::SgPartToneNum, 5), expected) << "an area the model does not list keeps the tone";
    EXPECT_EQ(formChild<kyv::ted::gui::PsLookupComboBox>(strip(5), "tone")->currentIndex(), int(expected));
    EXPECT_EQ(steps(), 1);
}

// A dialog opened from part 3 enables only Melody of the four timbres. The defaults passed to
// value() are chosen so that a missing button fails each check. Part 1's strip, index 0, also
// enables Synth.
TEST_F(MixerStripTest, ToneDialogOffersWholeEngineTonesToPartOneOnly)
{
    {
        MixerStripToneDialogAnswer answer(0, PS::Preset, PS::Melody, 2);
        formChild<QToolButton>(strip(3), "toneSelect")->click();
        ASSERT_EQ(answer.shown, 1);
        EXPECT_FALSE(answer.offered.value(PS::Synth, true));
        EXPECT_FALSE(answer.offered.value(PS::LayerTone, true));
        EXPECT_FALSE(answer.offered.value(PS::Drawbar, true));
        EXPECT_TRUE(answer.offered.value(PS::Melody, false));
        EXPECT_EQ(raw(PatchId::SgPartToneNum, 3), 0u) << "cancelled";
    }
    {
        MixerStripToneDialogAnswer answer(0, PS::Preset, PS::Melody, 2);
        formChild<QToolButton>(strip(0), "toneSelect")->click();
        EXPECT_TRUE(answer.offered.value(PS::Synth, false));
    }
}

// An accepted Preset choice stores listIndexToArea(2) directly, with no preset count added. Once
// the bulk session is off, the keyboard refuses the next choice: the tone stays, and exactly one
// communication error is raised.
TEST_F(MixerStripTest, AcceptedToneNeedsTheKeyboardsBulkSession)
{
    const unsigned int expected = kyv::vyro::data::ToneAreaSwitchInfo(PS::Melody).listIndexToArea(2);
    {
        MixerStripToneDialogAnswer answer(1, PS::Preset, PS::Melody, 2);
        formChild<QToolButton>(strip(3), "toneSelect")->click();
    }
    EXPECT_EQ(raw(PatchId::SgPartToneNum, 3), expected);

    keyboard->setBulkSessionEnabled(0);
    QSignalSpy failed(page.get(), &kyv::ted::gui::EditorWidgetBase::communicationErrorOccured);
    {
        MixerStripToneDialogAnswer answer(1, PS::Preset, PS::Melody, 5);
        formChild<QToolButton>(strip(3), "toneSelect")->click();
    }
    EXPECT_EQ(raw(PatchId::SgPartToneNum, 3), expected) << "the keyboard refused";
    EXPECT_EQ(failed.count(), 1);
}

}  // namespace mixerstriptest
