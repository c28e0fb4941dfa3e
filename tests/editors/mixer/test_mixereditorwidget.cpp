// The mixer page: its tabs and strips, the master line select sharing the first DSP
// part's values, and the external-input and master strips.
#include "mixertesthelpers.h"

#include "../../editor/bindingcheck.h"

#include "editor/dsplineselectbutton.h"
#include "editor/editorpartsdial2.h"
#include "editor/editorpartsilluminatedswitchbutton.h"
#include "editor/editorpartsslider.h"
#include "editor/lookupcombobox.h"
#include "editor/partssyncbutton.h"
#include "editor/undobufferitem.h"
#include "editors/mixer/mixerextunitwidget.h"
#include "editors/mixer/mixermasterunitwidget.h"
#include "editors/performance/patchetceffectunitwidget.h"

#include <QSignalSpy>
#include <QTabWidget>

#include "formchild.h"
#include <gtest/gtest.h>

namespace mixerpagetest {

namespace PS = kyv::vyro::sysex::PS;
namespace PatchId = kyv::PsId::Patch;
using kyv::ted::gui::EditorPartsDial2;
using kyv::ted::gui::EditorPartsIlluminatedSwitchButton;
using kyv::ted::gui::EditorPartsSlider;
using kyv::ted::gui::LookupComboBox;
using mixertest::MixerPageTest;
using mixertest::MixerSentParam;

class MixerPageLayoutTest : public MixerPageTest
{
protected:
    // Both helpers search only inside the external-input strip or the master strip, so an object
    // name shared with a part strip still finds the right control.
    template<class T> T *extPart(const char *name) const
    {
        return page->extUnit()->findChild<T *>(QString::fromLatin1(name));
    }
    template<class T> T *masterPart(const char *name) const
    {
        return page->masterUnit()->findChild<T *>(QString::fromLatin1(name));
    }
};

TEST_F(MixerPageLayoutTest, EveryRegisteredPageBindsParametersOfItsCategory)
{
    QStringList checked;
    // checked receives the name of every page the check visits. That name list must equal the
    // registered set exactly.
    const QStringList faults = zqtest::checkRegisteredPages(&checked);
    EXPECT_TRUE(faults.isEmpty()) << faults.join(QLatin1Char('\n')).toStdString();
    EXPECT_EQ(zqtest::namesLine(checked), zqtest::namesLine(mixertest::kMixerProgramPages))
        << "system settings, mixer and its two fixed strips, and the performance page it reaches";
    EXPECT_TRUE(page->boundParts().isEmpty()) << "the page binds nothing itself";
    // All parameter bindings sit in the fixed strips: nine in the external-input strip and two in
    // the master strip.
    EXPECT_EQ(page->extUnit()->boundParts().size(), 9);
    EXPECT_EQ(page->masterUnit()->boundParts().size(), 2);
}

TEST_F(MixerPageLayoutTest, TabsAndTheirDetachKey)
{
    auto *tabs = page->findChild<QTabWidget *>(QStringLiteral("tabWidget"));
    ASSERT_NE(tabs, nullptr);
    ASSERT_EQ(tabs->count(), 2);
    EXPECT_EQ(tabs->tabText(0), QStringLiteral("Mixer"));
    EXPECT_EQ(tabs->tabText(1), QStringLiteral("Effect"));
    EXPECT_EQ(tabs->property("ID").toString(), QStringLiteral("Mixer"));
    EXPECT_EQ(tabs->currentIndex(), 0);
}

TEST_F(MixerPageLayoutTest, AllEighteenStripsShareOneMinimumSize)
{
    // The external-input strip is the reference size. It must be at least as tall as a part
    // strip's size hint, and the master strip and all 16 part strips must match it.
    const QSize size = page->extUnit()->minimumSize();
    EXPECT_GT(size.width(), 0);
    EXPECT_GE(size.height(), page->partUnits().first()->sizeHint().height());
    EXPECT_EQ(page->masterUnit()->minimumSize(), size);
    for (const auto *unit : page->partUnits())
        EXPECT_EQ(unit->minimumSize(), size) << unit->part();
}

TEST_F(MixerPageLayoutTest, SyncButtonsAreThoseOfThePartStrips)
{
    const QList<kyv::ted::gui::PartsSyncButton *> buttons = page->syncButtons();
    ASSERT_EQ(buttons.size(), 16);
    for (int part = 0; part < 16; ++part)
        EXPECT_EQ(buttons.at(part), strip(part)->syncButton());

    // A strip's "Sync All On" reaches every strip through the page.
    emit strip(9)->syncButton()->allSyncStateChangeRequired(true);
    for (const auto *button : buttons)
        EXPECT_TRUE(button->isOn());
    page->setAllSyncButtonState(false);
    for (const auto *button : buttons)
        EXPECT_TRUE(button->isOff());
}

TEST_F(MixerPageLayoutTest, SyncedStripsRepeatAnEdit)
{
    strip(1)->setSyncButtonState(true);
    strip(10)->setSyncButtonState(true);
    // The edit on strip 1 is repeated on synced strip 10 but not on unsynced strip 2. There are
    // two messages, one per strip, yet only one undo step.
    formChild<EditorPartsDial2>(strip(1), "chorusSend")->setValue(44);
    EXPECT_EQ(raw(PatchId::SgPartChoSend, 10), 44u);
    EXPECT_EQ(raw(PatchId::SgPartChoSend, 2), 0u);
    EXPECT_EQ(sentPatchParams().size(), 2);
    EXPECT_EQ(steps(), 1);
}

TEST_F(MixerPageLayoutTest, MasterLineSelectSharesTheFirstDspPartsValues)
{
    // Part 2 is the lowest of the DSP parts 2, 4 and 8, so its values are the shared ones. Part
    // 8's own volume of 20 is stored after lineUp and is then overwritten.
    store(PatchId::SgPartVolume, 2, 70);
    store(PatchId::SgPartPan, 2, 30);
    store(PatchId::SgPartRevSend, 2, 12);
    lineUp(false, {2, 4, 8});
    store(PatchId::SgPartVolume, 8, 20);
    page->reload();
    QSignalSpy dspForTone(page.get(), &kyv::ted::gui::MixerEditorWidget::dspStateChangedForTone);

    // Sending the master line select stores part 2's volume, pan and reverb send into parts 4 and
    // 8 and updates their controls. Only the select itself and part 2's three values reach the
    // keyboard.
    container->setData(1u, PatchId::SgMasterLineSelect.id, {}, 0, true);

    EXPECT_EQ(sentPatchParams(),
              (QList<MixerSentParam>{{PatchId::SgMasterLineSelect.id, 0, 1},
                                     {PatchId::SgPartVolume.id, 2, 70},
                                     {PatchId::SgPartPan.id, 2, 30},
                                     {PatchId::SgPartRevSend.id, 2, 12}}))
        << "part 2's values go out again, the copies do not";
    for (int part : {4, 8}) {
        EXPECT_EQ(raw(PatchId::SgPartVolume, part), 70u) << part;
        EXPECT_EQ(raw(PatchId::SgPartPan, part), 30u) << part;
        EXPECT_EQ(raw(PatchId::SgPartRevSend, part), 12u) << part;
        EXPECT_EQ(formChild<EditorPartsSlider>(strip(part), "volume")->value(), 70) << part;
        EXPECT_EQ(formChild<EditorPartsDial2>(strip(part), "pan")->value(), 30) << part;
    }
    // Part 3 is not on the line and keeps 100.
    EXPECT_EQ(raw(PatchId::SgPartVolume, 3), 100u) << "off the line";
    // The tone state goes out once, false, because part index 0 is not on the DSP line.
    ASSERT_EQ(dspForTone.count(), 1);
    EXPECT_FALSE(dspForTone.at(0).at(0).toBool()) << "part 1 is off the line";
}

TEST_F(MixerPageLayoutTest, DspStateForToneNeedsMasterAndPartOne)
{
    QSignalSpy dspForTone(page.get(), &kyv::ted::gui::MixerEditorWidget::dspStateChangedForTone);
    // No part on the line: the state is reported and nothing else happens.
    container->setData(1u, PatchId::SgMasterLineSelect.id, {}, 0, true);
    EXPECT_EQ(sentPatchParams(), (QList<MixerSentParam>{{PatchId::SgMasterLineSelect.id, 0, 1}}));

    // This call itself reports true, because the master line is already on. Master off then on
    // adds false and true, giving the four states checked below after the first false.
    strip(0)->setPart1DspLineWithoutSend(true);
    container->setData(0u, PatchId::SgMasterLineSelect.id, {}, 0, true);
    container->setData(1u, PatchId::SgMasterLineSelect.id, {}, 0, true);

    QList<bool> states;
    for (const QList<QVariant> &args : dspForTone)
        states << args.at(0).toBool();
    EXPECT_EQ(states, (QList<bool>{false, true, false, true}));
}

TEST_F(MixerPageLayoutTest, OtherChangesLeaveThePageAlone)
{
    lineUp(true, {2, 4});
    QSignalSpy dspForTone(page.get(), &kyv::ted::gui::MixerEditorWidget::dspStateChangedForTone);
    // Neither a master fine tune change nor strip 6's DSP button reports a tone state. Each of the
    // two sends exactly one message.
    container->setData(1u, PatchId::SgMasterFineTune.id, {}, 0, true);
    formChild<kyv::ted::gui::DspLineSelectButton>(strip(6), "dsp")->click();
    EXPECT_EQ(dspForTone.count(), 0);
    EXPECT_EQ(sentPatchParams().size(), 2);
}

TEST_F(MixerPageLayoutTest, ExternalInputStripEditsItsOwnParametersOnly)
{
    lineUp(true, {2, 4});
    // Even with the master line on, the external-input strip's four controls send only analog
    // input ids in block 0, and the DSP parts keep their default volume and pan.
    extPart<EditorPartsIlluminatedSwitchButton>("dsp")->click();
    extPart<EditorPartsDial2>("pan")->setValue(30);
    extPart<EditorPartsSlider>("volume")->setValue(60);
    extPart<EditorPartsDial2>("reverbSend")->setValue(9);

    EXPECT_EQ(sentPatchParams(),
              (QList<MixerSentParam>{{PatchId::SgAnalogInputLineSelect.id, 0, 1},
                                     {PatchId::SgAnalogInputPan.id, 0, 30},
                                     {PatchId::SgAnalogInputLevel.id, 0, 60},
                                     {PatchId::SgAnalogInputRevSend.id, 0, 9}}));
    EXPECT_EQ(container->getData(PatchId::SgAnalogInputPan.id, {}, 0), QStringLiteral("30"));
    for (int part : {2, 4}) {
        EXPECT_EQ(raw(PatchId::SgPartVolume, part), 100u);
        EXPECT_EQ(raw(PatchId::SgPartPan, part), 64u);
    }

    // Undo takes back the one control.
    const auto *step =
        dynamic_cast<const kyv::ted::gui::EditorPartsUndoBufferItem *>(history()->peek(steps()));
    ASSERT_NE(step, nullptr);
    EXPECT_EQ(step->transitions.size(), 1);
    // The last step holds only the reverb send change, so undo returns that dial to 0 and leaves
    // the volume at 60.
    page->undoCurrentData();
    EXPECT_EQ(extPart<EditorPartsDial2>("reverbSend")->value(), 0);
    EXPECT_EQ(extPart<EditorPartsSlider>("volume")->value(), 60);
}

TEST_F(MixerPageLayoutTest, AutoLevelListAndMasterStrip)
{
    auto *autoLevel = extPart<LookupComboBox>("autoLevel");
    ASSERT_EQ(autoLevel->count(), 4);
    EXPECT_EQ(autoLevel->itemText(0), QStringLiteral("OFF"));
    EXPECT_EQ(autoLevel->itemText(3), QStringLiteral("3"));
    // Choosing "2" is sent as value 2, which shows that the entry's text and value coincide here.
    autoLevel->setCurrentIndex(autoLevel->findText(QStringLiteral("2")));

    auto *masterPan = masterPart<EditorPartsDial2>("pan");
    // The display offset makes the master pan read -64..63. Setting raw 0 therefore shows the far
    // left, and undo returns it to the centre at 64.
    EXPECT_EQ(masterPan->minimum() - masterPan->displayOffset(), -64);
    EXPECT_EQ(masterPan->maximum() - masterPan->displayOffset(), 63);
    EXPECT_EQ(masterPart<EditorPartsSlider>("volume")->value(), 127);
    masterPan->setValue(0);

    EXPECT_EQ(sentPatchParams(),
              (QList<MixerSentParam>{{PatchId::SgAnalogInputAutoLevelControl.id, 0, 2},
                                     {PatchId::SgMasterPan.id, 0, 0}}));
    page->undoCurrentData();
    EXPECT_EQ(masterPan->value(), 64);
    EXPECT_EQ(autoLevel->currentText(), QStringLiteral("2"));
}

}  // namespace mixerpagetest

namespace mixerpageeffecttest {

namespace PS = kyv::vyro::sysex::PS;
namespace PatchId = kyv::PsId::Patch;
using kyv::ted::gui::EditorPartsMixin;
using mixertest::MixerPageTest;
using mixertest::MixerSentParam;

class MixerPageEffectTest : public MixerPageTest
{
protected:
    // The timbre query is installed on every call, so each lookup of the button returns it ready
    // to follow clicks.
    kyv::ted::gui::DspLineSelectButton *masterLine() const
    {
        auto *button =
            page->effectUnit()->findChild<kyv::ted::gui::DspLineSelectButton *>(QStringLiteral("lineSelect"));
        // Part 1 plays a melody tone: the switch follows the clicks.
        if (button)
            button->setTimbreQuery([] { return 0; });
        return button;
    }
};

TEST_F(MixerPageEffectTest, EffectUnitSitsOnTheEffectTab)
{
    ASSERT_NE(page->effectUnit(), nullptr);
    EXPECT_TRUE(page->subUnits().contains(page->effectUnit()));
    // The effect unit is parented to the widget named "effect", is listed among the page's
    // sub-units, and works on the page's own container.
    EXPECT_EQ(page->effectUnit()->parentWidget(), page->findChild<QWidget *>(QStringLiteral("effect")));
    EXPECT_EQ(page->effectUnit()->container(), container.get());
}

TEST_F(MixerPageEffectTest, MasterLineSwitchIsOneStepOverEveryStrip)
{
    // Any change of the master line select shares the first part's values, so part 8's
    // own volume is stored after the line is set up.
    lineUp(false, {2, 4, 8});
    store(PatchId::SgPartVolume, 2, 70);
    store(PatchId::SgPartVolume, 8, 20);
    page->reload();
    auto *line = masterLine();
    ASSERT_NE(line, nullptr);

    // One click stores part 2's volume into parts 4 and 8 and records a single step.
    line->click();
    ASSERT_TRUE(line->isOn());
    EXPECT_EQ(raw(PatchId::SgPartVolume, 8), 70u);
    EXPECT_EQ(raw(PatchId::SgPartVolume, 4), 70u);
    ASSERT_EQ(steps(), 1);
    const auto *step = dynamic_cast<const kyv::ted::gui::EditorPartsUndoBufferItem *>(history()->peek(1));
    ASSERT_NE(step, nullptr);
    // The step holds the switch followed by three transitions for each of the 16 strips in part
    // order. Index 1 + 3*8 = 25 is therefore the first of strip 8's three, its volume slider.
    ASSERT_EQ(step->transitions.size(), 1 + 16 * 3);
    EXPECT_EQ(step->transitions.at(0).part, static_cast<EditorPartsMixin *>(line));
    EXPECT_EQ(step->transitions.at(1 + 3 * 8).part,
              static_cast<EditorPartsMixin *>(formChild<kyv::ted::gui::EditorPartsSlider>(strip(8), "volume")));

    // Undo restores every strip: part 8 returns to its stored 20 and part 4 to 100, and the master
    // select goes back to 0.
    page->undoCurrentData();
    EXPECT_TRUE(line->isOff());
    EXPECT_EQ(container->getDataAsPsValue(PatchId::SgMasterLineSelect.id, {}, 0), 0u);
    EXPECT_EQ(raw(PatchId::SgPartVolume, 8), 20u);
    EXPECT_EQ(raw(PatchId::SgPartVolume, 4), 100u);
    EXPECT_EQ(formChild<kyv::ted::gui::EditorPartsSlider>(strip(8), "volume")->value(), 20);
}

}  // namespace mixerpageeffecttest
