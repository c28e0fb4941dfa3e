// The virtual controllers' destination menu and the pair of parameters it edits, on the
// synth page against the simulated keyboard.
#include "synthtesthelpers.h"

#include "../../support/currentmodelguard.h"

#include "base/mx851info.h"
#include "base/mx852info.h"
#include "editor/editorpartshidden.h"
#include "editor/editorpartsmenu.h"
#include "editor/editorpartsmenubutton.h"
#include "editor/undobuffer.h"
#include "editors/synth/synthitemlists.h"
#include "editors/synth/synthvirtualcontrollerunitwidget.h"

#include "editor/editorpartsdial2.h"
#include "editor/lookupcombobox.h"

#include <QAction>
#include <QMenu>
#include <QSet>

#include "formchild.h"
#include <gtest/gtest.h>

namespace PS = kyv::vyro::sysex::PS;
namespace SynthId = kyv::PsId::Synth;
using kyv::ted::gui::EditorPartsMenuButton;
using kyv::ted::gui::SynthVirtualControllerUnitWidget;
using synthtest::SynthPageTest;
using synthtest::SynthSentParam;

namespace {

// Every leaf of a menu tree with the titles on its way, outermost first.
struct SynthVcLeaf {
    QStringList path;
    QAction *action;
};

// Walks the tree depth first in menu order. path is taken by value and copied into here, so each
// branch extends its own list. A submenu adds only its leaves, each with the titles above it
// followed by its own label.
void synthVcCollectLeaves(QMenu *menu, QStringList path, QList<SynthVcLeaf> &leaves)
{
    for (QAction *action : menu->actions()) {
        QStringList here = path;
        here.append(action->text());
        if (action->menu())
            synthVcCollectLeaves(action->menu(), here, leaves);
        else
            leaves.append({here, action});
    }
}

// Fixture giving access to each virtual-controller unit, its "destination" button and menu, and
// the two stored halves of the destination pair.
class SynthVirtualControllerTest : public SynthPageTest
{
protected:
    SynthVirtualControllerUnitWidget *vc(int n) const { return page->virtualControllerUnits().at(n); }
    EditorPartsMenuButton *button(int n) const
    {
        return formChild<EditorPartsMenuButton>(vc(n), "destination");
    }
    QMenu *menu(int n) const { return button(n)->menu(); }
    // Rebuilt from the current menu on every call.
    QList<SynthVcLeaf> leaves(int n) const
    {
        QList<SynthVcLeaf> all;
        synthVcCollectLeaves(menu(n), {}, all);
        return all;
    }
    // The leaf at a path of menu titles, or null.
    QAction *leaf(int n, const QStringList &path) const
    {
        for (const SynthVcLeaf &l : leaves(n))
            if (l.path == path)
                return l.action;
        return nullptr;
    }
    // A failed ASSERT here returns only from this helper; the calling test carries on.
    void pick(int n, const QStringList &path)
    {
        QAction *action = leaf(n, path);
        ASSERT_NE(action, nullptr) << path.join(" > ").toStdString();
        action->trigger();
    }
    QString storedParameter(int n) const
    {
        return stored(SynthId::ControllerDestinationParameter, {ushort(n)});
    }
    QString storedIndex(int n) const { return stored(SynthId::ControllerDestinationIndex, {ushort(n)}); }
    kyv::ted::gui::UndoBuffer *history() const { return page->getCurrentUndoBuffer(); }
    // The raw value the keyboard gets for a destination parameter's display string.
    static unsigned int destinationRaw(const QString &parameter)
    {
        // The raw value is the parameter's position in the synth destination list.
        return unsigned(kyv::ted::gui::SynthItemLists::controllerDestinationList().indexOf(parameter));
    }
};

}  // namespace

TEST_F(SynthVirtualControllerTest, MenuHasEveryDestinationOnceAndEachIsAStorablePair)
{
    // Eleven top menus with their leaf counts. The counts sum to 51+51+48+48+52+31+10+17+5+5+8 =
    // 326, the total checked below.
    const QStringList titles{"Synth1",  "Synth2",       "PCM1", "PCM2", "Ext", "Noise",
                             "All OSC", "Total Filter", "LFO1", "LFO2", "DSP"};
    const QList<int> counts{51, 51, 48, 48, 52, 31, 10, 17, 5, 5, 8};
    QStringList topTitles;
    for (QAction *action : menu(0)->actions())
        topTitles.append(action->text());
    EXPECT_EQ(topTitles, titles);

    const QList<SynthVcLeaf> all = leaves(0);
    EXPECT_EQ(all.size(), 326);
    QList<int> perMenu(titles.size(), 0);
    QSet<QString> values;
    const QStringList parameters = kyv::ted::gui::SynthItemLists::controllerDestinationList();
    for (const SynthVcLeaf &l : all) {
        const QString where = l.path.join(" > ");
        ++perMenu[titles.indexOf(l.path.first())];
        // Each leaf carries its pair as "block|parameter" in the VALUE property, and no two leaves
        // may carry the same pair.
        const QString value = l.action->property("VALUE").toString();
        EXPECT_FALSE(values.contains(value)) << value.toStdString();
        values.insert(value);
        // The container turns both halves into raw values through the synth lists.
        const QString head = value.section('|', 0, 0);
        // section('|', 1) keeps everything after the first bar, so a parameter with its own
        // suffix, such as "SYNTH_OSC_FILTER_LFO_DEPTH|1", stays whole and must appear in the list
        // in that form.
        const QString rest = value.section('|', 1);
        bool numeric = false;
        const int block = head.toInt(&numeric);
        // Blocks may only be 0 to 6; further checks below pin All OSC to 6 and the external
        // input's own parameters to 0.
        EXPECT_TRUE(numeric && block >= 0 && block <= 6) << where.toStdString();
        EXPECT_TRUE(parameters.contains(rest)) << where.toStdString() << ": " << rest.toStdString();

        if (rest.contains("PWM")) {
            EXPECT_TRUE(l.path.first() == "Synth1" || l.path.first() == "Synth2") << where.toStdString();
        }
        if (rest.startsWith("SYNTH_EXT_OSC_")) {
            EXPECT_EQ(l.path.first(), "Ext") << where.toStdString();
            EXPECT_EQ(block, 0) << where.toStdString();
        }
        if (l.path.first() == "Noise") {
            EXPECT_TRUE(l.path.at(1) == "Filter" || l.path.at(1) == "Amp") << where.toStdString();
        }
        // No "Amp > Env" submenu may hold a "Depth" leaf.
        if (l.path.size() > 2 && l.path.at(1) == "Amp" && l.path.at(2) == "Env") {
            EXPECT_NE(l.path.last(), "Depth");
        }
        if (l.path.first() == "All OSC") {
            EXPECT_EQ(block, 6);
        }
    }
    EXPECT_EQ(perMenu, counts);

    // Each unit has its own tree.
    EXPECT_NE(menu(0), menu(7));
    EXPECT_EQ(leaves(7).size(), 326);
}

TEST_F(SynthVirtualControllerTest, DefaultPairShowsTheFirstEntryInEveryUnit)
{
    for (int n = 0; n < 8; ++n) {
        SCOPED_TRACE(n);
        // Every unit starts on the first entry of the first menu: block 0 with portamento time.
        EXPECT_EQ(button(n)->text(), "Synth1 > Porta Time");
        EXPECT_EQ(button(n)->getWidgetValueAsString(), "0|SYNTH_OSC_PORTAMENTO_TIME");
    }
}

TEST_F(SynthVirtualControllerTest, PickingStoresParameterThenIndexAsOneStep)
{
    struct Case {
        QStringList path;
        QString index;
        QString parameter;
        QString shown;
    };
    // Each case gives the path, the stored index, the stored parameter and the button text. The
    // DSP case shows "Parameter3" but stores "DSP_DSP_PARAMETER7|2", so the label and the stored
    // name can differ.
    const Case cases[] = {
        {{"Ext", "OSC", "Original Key"}, "0", "SYNTH_EXT_OSC_ORIGINAL_KEY", "Ext > OSC > Original Key"},
        {{"All OSC", "F&&A Env", "Sus Lv"},
         "6",
         "SYNTH_OSC_ENVELOPE_SUSTAIN_LEVEL_ALL_ID",
         "All OSC > F&&A Env > Sus Lv"},
        {{"PCM1", "Filter", "LFO2 Depth"}, "2", "SYNTH_OSC_FILTER_LFO_DEPTH|1", "PCM1 > Filter > LFO2 Depth"},
        {{"Synth2", "OSC", "Env", "Depth"},
         "1",
         "SYNTH_OSC_PITCH_ENVELOPE_DEPTH",
         "Synth2 > OSC > Env > Depth"},
        {{"LFO2", "Mod Depth"}, "1", "SYNTH_LFO_MODULATION_DEPTH", "LFO2 > Mod Depth"},
        {{"DSP", "Parameter3"}, "0", "DSP_DSP_PARAMETER7|2", "DSP > Parameter3"},
    };
    const int unit = 5;
    for (const Case &c : cases) {
        SCOPED_TRACE(c.shown.toStdString());
        clearSent();
        // The undo position must rise by exactly one, so both writes form a single undo step.
        const int stepsBefore = history()->position();
        pick(unit, c.path);
        EXPECT_EQ(storedIndex(unit), c.index);
        EXPECT_EQ(storedParameter(unit), c.parameter);
        EXPECT_EQ(button(unit)->text(), c.shown);
        EXPECT_EQ(history()->position(), stepsBefore + 1);
        // The parameter is sent before the index, both for the unit's block. The parameter goes as
        // its list position and the index as its number.
        const QList<SynthSentParam> expected{
            {SynthId::ControllerDestinationParameter.id,
             {unsigned(unit), 0, 0, 0},
             destinationRaw(c.parameter)},
            {SynthId::ControllerDestinationIndex.id, {unsigned(unit), 0, 0, 0}, c.index.toUInt()},
        };
        EXPECT_EQ(sentSynthParams(), expected);
        // Shown again from the stored pair alone.
        button(unit)->setValueFromString(QString());
        page->reload();
        EXPECT_EQ(button(unit)->text(), c.shown);
    }
    // The other units keep their own pair.
    EXPECT_EQ(button(4)->text(), "Synth1 > Porta Time");
    EXPECT_EQ(storedParameter(4), "SYNTH_OSC_PORTAMENTO_TIME");
}

TEST_F(SynthVirtualControllerTest, UndoAndRedoRestoreBothHalvesAndThePath)
{
    pick(2, {"Synth1", "Amp", "Volume"});
    pick(2, {"Ext", "OSC", "Noise Gate Release"});
    ASSERT_EQ(button(2)->text(), "Ext > OSC > Noise Gate Release");

    // One undo restores both halves and the path together.
    page->undoCurrentData();
    EXPECT_EQ(storedParameter(2), "SYNTH_OSC_AMP_LEVEL");
    EXPECT_EQ(storedIndex(2), "0");
    EXPECT_EQ(button(2)->text(), "Synth1 > Amp > Volume");

    // A second undo reaches the default pair.
    page->undoCurrentData();
    EXPECT_EQ(button(2)->text(), "Synth1 > Porta Time");

    page->redoCurrentData();
    page->redoCurrentData();
    EXPECT_EQ(storedParameter(2), "SYNTH_EXT_OSC_NOISE_GATE_RELEASE");
    EXPECT_EQ(button(2)->text(), "Ext > OSC > Noise Gate Release");
}

TEST_F(SynthVirtualControllerTest, PairThatNoEntryCarriesShowsErrorAndKeepsTheValues)
{
    // Each stored pair is one that no leaf carries. The button shows "/ERROR" with an empty value,
    // while the container keeps both strings and nothing is sent.
    const struct {
        const char *index;
        const char *parameter;
    } cases[] = {
        {"2", "SYNTH_OSC_PWM_PULSE_WIDTH"},  // PCM oscillators have no pulse width
        {"4", "SYNTH_EXT_OSC_ORIGINAL_KEY"},  // the external input's own settings sit at block 0
        {"5", "SYNTH_OSC_PORTAMENTO_TIME"},  // the noise oscillator has no portamento
        {"6", "SYNTH_OSC_AMP_LEVEL"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.parameter);
        // Picking first leaves the button on a valid path, so "/ERROR" can only come from the
        // reload.
        pick(1, {"LFO1", "Rate"});
        clearSent();
        container->setData(QString::fromLatin1(c.index), SynthId::ControllerDestinationIndex.id, {1}, 0,
                           false);
        container->setData(QString::fromLatin1(c.parameter), SynthId::ControllerDestinationParameter.id, {1},
                           0, false);
        page->reload();
        EXPECT_EQ(button(1)->text(), "/ERROR");
        EXPECT_EQ(button(1)->getWidgetValueAsString(), QString());
        EXPECT_EQ(storedIndex(1), c.index);
        EXPECT_EQ(storedParameter(1), c.parameter);
        EXPECT_EQ(sentSynthParams(), QList<SynthSentParam>());
    }
}

TEST_F(SynthVirtualControllerTest, DefaultResetsIndexThenParameterAsTwoSteps)
{
    pick(3, {"Total Filter", "Env", "Rel2 Lv"});
    ASSERT_EQ(storedParameter(3), "SYNTH_TOTAL_FILTER_ENVELOPE_RELEASE2_LEVEL");
    pick(3, {"LFO2", "Rise"});
    clearSent();
    const int stepsBefore = history()->position();

    // Resetting to default writes the index first, then the parameter, as two undo steps that both
    // send raw 0. Raw parameter 0 is the list's first entry, SYNTH_OSC_PORTAMENTO_TIME.
    vc(3)->partsToDefault(button(3));
    EXPECT_EQ(storedIndex(3), "0");
    EXPECT_EQ(storedParameter(3), "SYNTH_OSC_PORTAMENTO_TIME");
    EXPECT_EQ(button(3)->text(), "Synth1 > Porta Time");
    EXPECT_EQ(history()->position(), stepsBefore + 2);
    const QList<SynthSentParam> expected{
        {SynthId::ControllerDestinationIndex.id, {3, 0, 0, 0}, 0},
        {SynthId::ControllerDestinationParameter.id, {3, 0, 0, 0}, 0},
    };
    EXPECT_EQ(sentSynthParams(), expected);

    // The parameter's step is the later one: undoing it alone leaves the index reset.
    page->undoCurrentData();
    EXPECT_EQ(storedParameter(3), "SYNTH_LFO_RISE");
    EXPECT_EQ(storedIndex(3), "0");
    // With the index still reset to 0 and the parameter back at SYNTH_LFO_RISE, the pair reads as
    // LFO 1's rise.
    EXPECT_EQ(button(3)->text(), "LFO1 > Rise");
    page->undoCurrentData();
    EXPECT_EQ(button(3)->text(), "LFO2 > Rise");

    // Source and depth reset the ordinary way, one step each.
    clearSent();
    vc(3)->partsToDefault(formChild<kyv::ted::gui::EditorPartsDial2>(vc(3), "depth"));
    // Resetting the depth sends a single write.
    EXPECT_EQ(sentSynthParams().size(), 1);
}

TEST_F(SynthVirtualControllerTest, AllOscMenuFollowsTheConnectedModel)
{
    // Held for the whole test while sm_nowKeyboard is changed below.
    zqtest::CurrentModelGuard modelGuard;
    // Offered until a keyboard connects.
    for (int n = 0; n < 8; ++n)
        EXPECT_TRUE(vc(n)->allOscMenu()->menuAction()->isVisible()) << n;

    // All OSC stores block 6 and a parameter ending in _ALL_ID.
    pick(6, {"All OSC", "Porta Time"});
    EXPECT_EQ(storedIndex(6), "6");
    EXPECT_EQ(storedParameter(6), "SYNTH_OSC_PORTAMENTO_TIME_ALL_ID");

    // After this keyboard is set and keyboardConnected is emitted, every unit hides its All OSC
    // menu; the other model below shows it again.
    kyv::vyro::data::KeyboardInfo::sm_nowKeyboard = kyv::vyro::data::mx851Info();
    emit page->keyboardConnected();
    for (int n = 0; n < 8; ++n)
        EXPECT_FALSE(vc(n)->allOscMenu()->menuAction()->isVisible()) << n;
    // Hidden, a stored all-oscillator destination is still found and shown.
    page->reload();
    EXPECT_EQ(button(6)->text(), "All OSC > Porta Time");

    kyv::vyro::data::KeyboardInfo::sm_nowKeyboard = kyv::vyro::data::mx852Info();
    emit page->keyboardConnected();
    for (int n = 0; n < 8; ++n)
        EXPECT_TRUE(vc(n)->allOscMenu()->menuAction()->isVisible()) << n;
}

TEST_F(SynthVirtualControllerTest, SourceAndDepthStoreInTheirOwnBlock)
{
    // Unit 7's source and depth write block 7 only. Blocks 0 and 1 stay equal to each other, as
    // neither was touched.
    auto *source = formChild<kyv::ted::gui::LookupComboBox>(vc(7), "source");
    source->setCurrentIndex(source->findText("Control Change 001"));
    EXPECT_EQ(stored(SynthId::ControllerSource, {7}), "Control Change 001");
    EXPECT_EQ(stored(SynthId::ControllerSource, {0}), stored(SynthId::ControllerSource, {1}));
    formChild<kyv::ted::gui::EditorPartsDial2>(vc(7), "depth")->setValue(10);
    const QList<SynthSentParam> sent = sentSynthParams();
    // Exactly two sends: the source, then the depth for block 7.
    ASSERT_EQ(sent.size(), 2) << testing::PrintToString(sent);
    EXPECT_EQ(sent.at(0).id, SynthId::ControllerSource.id);
    EXPECT_EQ(sent.at(1).id, SynthId::ControllerDepth.id);
    EXPECT_EQ(sent.at(1).blocks, (QVector<unsigned int>{7, 0, 0, 0}));
}
