// The synth page itself: its special defaults, the windows its buttons show, the
// virtual controller grid, the total filter bindings and what a deriving page is promised.
#include "synthtesthelpers.h"

#include "editor/editorpartsdial2.h"
#include "editor/editorpartsilluminatedswitchbutton.h"
#include "editor/editorpartsmenubutton.h"
#include "editor/lookupcombobox.h"
#include "editors/synth/synthvirtualcontrollerunitwidget.h"

#include "ui_syntheditorwidget.h"

#include <QAction>
#include <QGridLayout>
#include <QGroupBox>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>

#include "formchild.h"
#include <gtest/gtest.h>

namespace PS = kyv::vyro::sysex::PS;
namespace SynthId = kyv::PsId::Synth;
using kyv::ted::gui::EditorPartsDial2;
using kyv::ted::gui::SynthEditorWidget;
using kyv::ted::gui::SynthOscUnitWidget;
using synthtest::SynthPageTest;
using synthtest::SynthSentParam;

namespace {

// A deriving page that records what the page promises it: the oscillator numbers asked
// for, and what exists when the placement hook runs.
class SynthRecordingPage : public SynthEditorWidget
{
public:
    // A distinct subclass, so dynamic_cast can show that the page kept the widgets the override
    // created.
    class Unit : public SynthOscUnitWidget
    {
    public:
        using SynthOscUnitWidget::SynthOscUnitWidget;
    };

    // Every oscillator number the page asks for is recorded, in the order asked.
    SynthOscUnitWidget *createOscUnitWidget(int oscillator) override
    {
        requested.append(oscillator);
        return new Unit(oscillator, this);
    }
    // Snapshots what already exists when the hook runs. The copy key is read from the shared
    // placeholder action that addContextMenuItem returns for empty arguments.
    void modifyWidgetPlacement() override
    {
        ++placements;
        oscUnitsAtPlacement = oscUnits().size();
        lfoUnitsAtPlacement = lfoUnits().size();
        controllersAtPlacement = virtualControllerUnits().size();
        boundAtPlacement = boundParts().size();
        envelopeAtPlacement = totalFilterEnvelopeEditor() != nullptr;
        fontAtPlacement = ui()->totalFilterKeyFollowBase->font().family();
        copyKeyAtPlacement = addContextMenuItem({}, nullptr, nullptr)->property("CopyDataKey").toString();
    }

    QList<int> requested;
    int placements = 0;
    qsizetype oscUnitsAtPlacement = 0;
    qsizetype lfoUnitsAtPlacement = 0;
    qsizetype controllersAtPlacement = 0;
    qsizetype boundAtPlacement = 0;
    bool envelopeAtPlacement = false;
    QString fontAtPlacement;
    QString copyKeyAtPlacement;
};

}  // namespace

// Block 4 is the EXT oscillator: its three amp defaults are 127, while block 0 keeps the catalogue
// values, 100 for the level. partsToDefault stores 127, moves the dial to 127, and sends the level
// with blocks {4, 0, 0, 0}.
TEST_F(SynthPageTest, ExtOscillatorAmpDefaultsToFullWhileOthersKeepTheCatalogues)
{
    const auto key = [this](PS::ParamId id, unsigned short block) {
        return container->getKey(id.id, {block}, 0);
    };
    for (const PS::ParamId id :
         {SynthId::OscAmpLevel, SynthId::OscAmpEnvelopeAttackLevel, SynthId::OscAmpEnvelopeSustainLevel}) {
        SCOPED_TRACE(id.id);
        EXPECT_EQ(container->defaultPsString(key(id, 4)), "127");
        EXPECT_EQ(container->defaultPsString(key(id, 0)),
                  QString::number(PsGetParameterAttrib(PS::Synth, id.id).defaultValue));
    }
    EXPECT_EQ(container->defaultPsString(key(SynthId::OscAmpLevel, 0)), "100");

    // The Default action of the EXT oscillator's level dial sets full level.
    auto *extLevel = child<EditorPartsDial2>(osc(4), "ampLevel");
    extLevel->setValue(20);
    // Cleared after the 20 is set, so only what the Default action sends is checked.
    clearSent();
    osc(4)->partsToDefault(extLevel);
    EXPECT_EQ(stored(SynthId::OscAmpLevel, {4}), "127");
    EXPECT_EQ(extLevel->value(), 127);
    const QList<SynthSentParam> sent = sentSynthParams();
    ASSERT_FALSE(sent.isEmpty());
    EXPECT_EQ(sent.first(), (SynthSentParam{SynthId::OscAmpLevel.id, {4, 0, 0, 0}, 127}));
}

// All five pitch envelope levels in all six oscillators have 64 as their default, display offset
// and starting value, so a fresh dial sits at its centre.
TEST_F(SynthPageTest, PitchEnvelopeLevelsBindAroundTheirCentreInEveryOscillator)
{
    const char *const levels[] = {"initLevel", "attackLevel", "sustainLevel", "release1Level",
                                  "release2Level"};
    for (int n = 0; n < 6; ++n) {
        for (const char *name : levels) {
            SCOPED_TRACE(std::to_string(n) + name);
            auto *dial = child<EditorPartsDial2>(osc(n)->pitchEnvelopeEditor(), name);
            EXPECT_EQ(dial->defaultValue(), 64);
            EXPECT_EQ(dial->displayOffset(), 64);
            EXPECT_EQ(dial->value(), 64);
        }
        // The filter envelope keeps the catalogue's own.
        EXPECT_EQ(child<EditorPartsDial2>(osc(n)->filterEnvelopeEditor(), "initLevel")->displayOffset(),
                  PsGetParameterAttrib(PS::Synth, SynthId::OscFilterEnvelopeInitLevel.id).displayOffset);
    }
}

// The six oscillator windows are titled by index, are top-level and start hidden. Each button
// shows only its own window: pcmOsc2Button shows index 3 alone and leaves the envelope hidden.
TEST_F(SynthPageTest, ButtonsShowTheirOwnHiddenWindows)
{
    const QStringList titles{"Synth OSC 1", "Synth OSC 2", "PCM OSC 1", "PCM OSC 2", "EXT OSC", "Noise OSC"};
    ASSERT_EQ(page->oscUnits().size(), 6);
    for (int n = 0; n < 6; ++n) {
        EXPECT_EQ(osc(n)->oscillator(), n);
        EXPECT_EQ(osc(n)->windowTitle(), titles.at(n));
        EXPECT_TRUE(osc(n)->isWindow());
        EXPECT_FALSE(osc(n)->isVisible());
    }
    QWidget *envelope = page->totalFilterEnvelopeEditor();
    QWidget *controllers = page->virtualControllerWindow();
    EXPECT_TRUE(envelope->isWindow());
    EXPECT_TRUE(controllers->isWindow());
    EXPECT_FALSE(envelope->isVisible());
    EXPECT_FALSE(controllers->isVisible());
    EXPECT_EQ(controllers->windowTitle(), "Virtual Controllers");

    formChild<QPushButton>(page, "pcmOsc2Button")->click();
    for (int n = 0; n < 6; ++n)
        EXPECT_EQ(osc(n)->isVisible(), n == 3) << n;
    EXPECT_FALSE(envelope->isVisible());

    formChild<QPushButton>(page, "totalFilterEnvelope")->click();
    EXPECT_TRUE(envelope->isVisible());
    formChild<QPushButton>(page, "virtualController")->click();
    EXPECT_TRUE(controllers->isVisible());

    // A closed window comes back from its button.
    osc(3)->close();
    EXPECT_FALSE(osc(3)->isVisible());
    // After close, the same button shows the window again.
    formChild<QPushButton>(page, "pcmOsc2Button")->click();
    EXPECT_TRUE(osc(3)->isVisible());
}

// Unit n sits in row n % 4, column n / 4, inside a box titled with n + 1 between spaces; for
// example, unit 5 is in row 1, column 1, with the title " 6 ".
TEST_F(SynthPageTest, VirtualControllersFillTwoColumnsOfFourInTitledBoxes)
{
    auto *grid = qobject_cast<QGridLayout *>(page->virtualControllerWindow()->layout());
    ASSERT_NE(grid, nullptr);
    ASSERT_EQ(page->virtualControllerUnits().size(), 8);
    for (int n = 0; n < 8; ++n) {
        SCOPED_TRACE(n);
        kyv::ted::gui::SynthVirtualControllerUnitWidget *unit = page->virtualControllerUnits().at(n);
        EXPECT_EQ(unit->controllerNumber(), n);
        auto *box = qobject_cast<QGroupBox *>(unit->parentWidget());
        ASSERT_NE(box, nullptr);
        EXPECT_EQ(box->title(), QStringLiteral(" %1 ").arg(n + 1));
        int row = -1, column = -1, rowSpan = 0, columnSpan = 0;
        grid->getItemPosition(grid->indexOf(box), &row, &column, &rowSpan, &columnSpan);
        EXPECT_EQ(row, n % 4);
        EXPECT_EQ(column, n / 4);
        // Every unit binds its four parameters in its own block.
        for (const auto &bound : unit->boundParts())
            EXPECT_EQ(bound.row.block, QVector<unsigned short>{static_cast<unsigned short>(n)});
        EXPECT_EQ(unit->boundParts().size(), 4);
    }
}

TEST_F(SynthPageTest, TotalFilterControlsStoreTheirOwnParameter)
{
    const QObject *form = page.get();
    struct Case {
        EditorPartsDial2 *dial;
        PS::ParamId id;
        unsigned int index;
    };
    const Case cases[] = {
        {formChild<EditorPartsDial2>(form, "cutoff"), SynthId::TotalFilterCutoff, 0},
        {formChild<EditorPartsDial2>(form, "resonance"), SynthId::TotalFilterResonance, 0},
        {formChild<EditorPartsDial2>(form, "touchSensitivity"), SynthId::TotalFilterTouchSensitivity, 0},
        {formChild<EditorPartsDial2>(form, "keyFollow"), SynthId::TotalFilterKeyFollow, 0},
        {formChild<EditorPartsDial2>(form, "lfo1Depth"), SynthId::TotalFilterLfoDepth, 0},
        {formChild<EditorPartsDial2>(form, "lfo2Depth"), SynthId::TotalFilterLfoDepth, 1},
        {formChild<EditorPartsDial2>(form, "envelopeDepth"), SynthId::TotalFilterEnvelopeDepth, 0},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.dial->objectName().toStdString());
        const QString otherElement = container->getData(c.id.id, {}, 1 - c.index);
        // The target always differs from the current value, 4 if the dial shows 3 and 3 otherwise,
        // so the store is a real change.
        const int target = c.dial->value() == 3 ? 4 : 3;
        c.dial->setValue(target);
        EXPECT_EQ(container->getData(c.id.id, {}, c.index), QString::number(target));
        // LFO depth has two elements, index 0 for lfo1 and index 1 for lfo2; writing one must
        // leave the other as read before the write.
        if (c.id.id == SynthId::TotalFilterLfoDepth.id) {
            EXPECT_EQ(container->getData(c.id.id, {}, 1 - c.index), otherElement);
        }
    }

    formChild<kyv::ted::gui::LookupComboBox>(form, "totalFilterType")
        ->setCurrentIndex(formChild<kyv::ted::gui::LookupComboBox>(form, "totalFilterType")->findText("HPF"));
    EXPECT_EQ(stored(SynthId::TotalFilterType, {}), "HPF");
    // Index 60 of the key list is "C  4", matching the raw 60 in the list tests.
    formChild<kyv::ted::gui::LookupComboBox>(form, "totalFilterKeyFollowBase")->setCurrentIndex(60);
    EXPECT_EQ(stored(SynthId::TotalFilterKeyFollowBase, {}), "C  4");
    EXPECT_EQ(formChild<kyv::ted::gui::LookupComboBox>(form, "totalFilterKeyFollowBase")->font().family(),
              "Monospace");
    EXPECT_EQ(formChild<kyv::ted::gui::LookupComboBox>(form, "totalFilterKeyFollowBase")
                  ->lineEdit()
                  ->font()
                  .family(),
              "Monospace");

    // Shown from the container when it changes behind the page.
    container->setData(QStringLiteral("1"), SynthId::TotalFilterEgRetrigger.id, {}, 0, false);
    container->setData(QStringLiteral("77"), SynthId::TotalFilterLfoDepth.id, {}, 1, false);
    page->reload();
    EXPECT_EQ(formChild<EditorPartsDial2>(form, "lfo2Depth")->value(), 77);
    EXPECT_EQ(formChild<kyv::ted::gui::EditorPartsIlluminatedSwitchButton>(form, "egRetrigger")
                  ->getWidgetValueAsString(),
              "1");
}

// The page must request oscillators 0 to 5 through the override and keep the units it returns. Its
// placement hook runs once, after the 6 oscillators, 2 LFOs, 8 controllers, the envelope editor,
// the 10 bound parts and the monospace font exist. The copy key is set to "Total Filter" only
// after the hook.
TEST_F(SynthPageTest, DerivingPageGetsItsOscillatorsInOrderAndPlacesLast)
{
    // The copy/paste entries share one placeholder action: clear what earlier pages left.
    QAction *copyPaste = kyv::ted::gui::EditorWidgetBase::addContextMenuItem({}, nullptr, nullptr);
    // Cleared so a key left by a page built earlier cannot satisfy the check below.
    copyPaste->setProperty("CopyDataKey", QString());

    kyv::ted::data::PsDataContainer data(PS::Synth);
    data.unlock();
    SynthRecordingPage derived;
    derived.setPsData(&data);
    derived.reloadListItems();
    derived.initialize();

    EXPECT_EQ(derived.requested, (QList<int>{0, 1, 2, 3, 4, 5}));
    ASSERT_EQ(derived.oscUnits().size(), 6);
    for (SynthOscUnitWidget *unit : derived.oscUnits())
        EXPECT_NE(dynamic_cast<SynthRecordingPage::Unit *>(unit), nullptr);
    EXPECT_EQ(derived.placements, 1);
    EXPECT_EQ(derived.oscUnitsAtPlacement, 6);
    EXPECT_EQ(derived.lfoUnitsAtPlacement, 2);
    EXPECT_EQ(derived.controllersAtPlacement, 8);
    EXPECT_TRUE(derived.envelopeAtPlacement);
    EXPECT_EQ(derived.boundAtPlacement, 10);
    EXPECT_EQ(derived.fontAtPlacement, "Monospace");
    EXPECT_NE(derived.copyKeyAtPlacement, "Total Filter");
    EXPECT_EQ(copyPaste->property("CopyDataKey").toString(), "Total Filter");

    // A second initialize builds nothing more.
    derived.initialize();
    EXPECT_EQ(derived.requested.size(), 6);
    EXPECT_EQ(derived.placements, 1);
    EXPECT_EQ(derived.oscUnits().size(), 6);
    EXPECT_EQ(derived.virtualControllerUnits().size(), 8);
    EXPECT_EQ(derived.subUnits().size(), 6 + 2 + 1 + 8);
}

// Runs only when ZQ_GRAB_DIR is set, and writes each picture there as a PNG.
TEST_F(SynthPageTest, GrabsOfThePageAndItsWindows)
{
    const QString dir = qEnvironmentVariable("ZQ_GRAB_DIR");
    if (dir.isEmpty())
        GTEST_SKIP() << "set ZQ_GRAB_DIR to write the pictures";
    // Sized to its hint: adjustSize() keeps a window within part of the screen.
    page->resize(page->sizeHint());
    EXPECT_TRUE(page->grab().save(dir + QStringLiteral("/synth_page.png")));
    osc(0)->adjustSize();
    EXPECT_TRUE(osc(0)->grab().save(dir + QStringLiteral("/synth_page_osc1_window.png")));
    QWidget *controllers = page->virtualControllerWindow();
    controllers->adjustSize();
    EXPECT_TRUE(controllers->grab().save(dir + QStringLiteral("/synth_page_controllers.png")));
    // A chosen all-oscillator destination, and its menu with the path checked.
    auto *unit = page->virtualControllerUnits().at(0);
    QMenu *allOsc = unit->allOscMenu();
    // The last action of the all-oscillator menu opens a submenu, and its fifth action is
    // triggered to choose a destination before the grab.
    QAction *sustain = allOsc->actions().last()->menu()->actions().at(4);
    sustain->trigger();
    controllers->adjustSize();
    EXPECT_TRUE(controllers->grab().save(dir + QStringLiteral("/synth_page_controllers_allosc.png")));
    QMenu *envelope = allOsc->actions().last()->menu();
    envelope->adjustSize();
    EXPECT_TRUE(envelope->grab().save(dir + QStringLiteral("/synth_page_allosc_menu.png")));
    QMenu *top = formChild<kyv::ted::gui::EditorPartsMenuButton>(unit, "destination")->menu();
    top->adjustSize();
    EXPECT_TRUE(top->grab().save(dir + QStringLiteral("/synth_page_destination_menu.png")));
}
