// The performance page makes its Controller, Sequencers, MIDI and MF-Key units when
// their tabs are first shown. What is loaded and relayed before then must come out as
// on a page whose units were all made at once: lists, delegates, defaults and relays
// belong to the page's setup.
#include "../../editor/latebuildcheck.h"
#include "performancetesthelpers.h"

#include "editors/performance/patchetccontrollerunitwidget.h"
#include "editors/performance/patchetcmidiunitcontainerwidget.h"
#include "editors/performance/patchetcsequencesunitwidget.h"
#include "editors/performance/patchmultifunctionkeybasewidget.h"
#include "editors/performance/patchmultifunctionkeytargets.h"

#include <QTabWidget>

#include <gtest/gtest.h>

namespace PS = kyv::vyro::sysex::PS;
namespace PatchId = kyv::PsId::Patch;
using kyv::ted::data::PsDataContainer;
using kyv::ted::gui::PatchEditorWidget;

namespace patchlatetabs {

QString patchKey(PS::ParamId id, QVector<unsigned short> block = {})
{
    return PsDataContainer::getKey(PS::Patch, id.id, block, 0);
}

// A performance as the keyboard sends it: two MF keys set to Tone and Tempo with their
// indexes, the lowest key above the first note, controller and sequencer settings; the
// MIDI channels are left to their defaults.
QList<QPair<QString, uint>> loadedPerformance()
{
    using Targets = kyv::ted::gui::PatchMultiFunctionKeyTargets;
    return {
        {patchKey(PatchId::EtcMultifunckeyEnable), 1},
        {patchKey(PatchId::EtcMultifunckeyLowkey), 74},
        {patchKey(PatchId::EtcMultifunckeyKeysettingTarget, {0}), Targets::Tone},
        {patchKey(PatchId::EtcMultifunckeyKeysettingIndex1, {0}), 1},
        {patchKey(PatchId::EtcMultifunckeyKeysettingIndex2, {0}), 5},
        {patchKey(PatchId::EtcMultifunckeyKeysettingTarget, {1}), Targets::Tempo},
        {patchKey(PatchId::EtcMultifunckeyKeysettingIndex1, {1}), 20},
        {patchKey(PatchId::EtcMultifunckeyKeysettingTarget, {7}), Targets::StepSeq},
        {patchKey(PatchId::EtcKnobParam, {2}), 3},
        {patchKey(PatchId::EtcPedal), 2},
        {patchKey(PatchId::EtcTempo), 140},
        {patchKey(PatchId::EtcStepseqNumber), 12},
        {patchKey(PatchId::EtcMidiOutch, {2}), 9},
    };
}

class PatchLateTabsTest : public zqtest::EditorKeyboardTest
{
protected:
    // The page built, loaded, relayed to and shown tab by tab; `atOnce` makes every unit
    // right after the page is set up. Its state is taken before the tabs are first shown
    // (what the performance holds) and after (what the tabs show).
    QMap<QString, QString> run(bool atOnce)
    {
        zqtest::freshProcessLists();
        auto container = std::make_unique<PsDataContainer>(PS::Patch);
        container->unlock();
        auto page = std::make_unique<PatchEditorWidget>();
        page->setPsData(container.get());
        page->reloadListItems();
        page->initialize();
        if (atOnce) {
            page->controllerUnit();
            page->sequencesUnit();
            page->midiUnitContainer();
            page->multiFunctionKeys();
        }

        zqtest::loadRawValues(container.get(), loadedPerformance());
        // As a host does after a load.
        page->reload();
        emit page->part1234ChangedFromExternal(1, PatchId::SgPartVolume.id, QStringLiteral("90"));
        emit page->dspNumberChangedFromExternal(3);
        emit page->masterDspLineChangedFromExternal(true);
        emit page->keyboardConnected();

        QMap<QString, QString> state;
        zqtest::addContainerState(state, QStringLiteral("before"), container.get());

        page->resize(1200, 900);
        page->show();
        auto *tabs = page->findChild<QTabWidget *>(QStringLiteral("tabWidget"));
        for (int i = 0; i < tabs->count(); ++i)
            tabs->setCurrentIndex(i);
        if (!atOnce) {
            // Each was made by its tab's first show, not by the state taken below.
            EXPECT_NE(page->findChild<kyv::ted::gui::PatchEtcControllerUnitWidget *>(), nullptr);
            EXPECT_NE(page->findChild<kyv::ted::gui::PatchEtcSequencesUnitWidget *>(), nullptr);
            EXPECT_NE(page->findChild<kyv::ted::gui::PatchEtcMidiUnitContainerWidget *>(), nullptr);
            EXPECT_NE(page->findChild<kyv::ted::gui::PatchMultiFunctionKeyBaseWidget *>(), nullptr);
        }
        zqtest::addContainerState(state, QStringLiteral("after"), container.get());
        zqtest::addPartsState(state, QStringLiteral("after"), page.get());
        page.reset();
        return state;
    }
};

}  // namespace patchlatetabs

using patchlatetabs::patchKey;
using patchlatetabs::PatchLateTabsTest;

TEST_F(PatchLateTabsTest, TabsMadeOnFirstShowHoldAndShowWhatTabsMadeAtOnceDo)
{
    const QMap<QString, QString> late = run(false);
    const QMap<QString, QString> atOnce = run(true);
    const QStringList differences = zqtest::stateDifferences(late, atOnce);
    EXPECT_TRUE(differences.isEmpty()) << differences.join(QLatin1Char('\n')).toStdString();

    // What was seen wrong before: key 0 a Tone key (not "Step Seq"), key 1 a Tempo key,
    // the lowest key a note, part 5's channels 5 and 5 before the MIDI tab was shown.
    const QString before = QStringLiteral("before|data|");
    EXPECT_EQ(late.value(before + patchKey(PatchId::EtcMultifunckeyKeysettingTarget, {0})),
              QStringLiteral("Tone"));
    EXPECT_EQ(late.value(before + patchKey(PatchId::EtcMultifunckeyKeysettingTarget, {1})),
              QStringLiteral("Tempo"));
    EXPECT_EQ(late.value(before + patchKey(PatchId::EtcMultifunckeyLowkey)), QStringLiteral("D  5"));
    EXPECT_EQ(late.value(before + patchKey(PatchId::EtcMidiOutch, {4})), QStringLiteral("5"));
    EXPECT_EQ(late.value(before + patchKey(PatchId::EtcMidiInch, {4})), QStringLiteral("5"));
    EXPECT_NE(late.value(before + patchKey(PatchId::EtcMultifunckeyKeysettingIndex1, {0})),
              QStringLiteral("---"));
}
