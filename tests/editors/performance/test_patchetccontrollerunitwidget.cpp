// The controller unit: one knob per block, the pedal list without its last function,
// and the touch defaults.
#include "performancetesthelpers.h"

#include "editor/lookupcombobox.h"
#include "editors/performance/patchetccontrollerunitwidget.h"

#include <QDial>

#include <gtest/gtest.h>

namespace PatchId = kyv::PsId::Patch;
using kyv::ted::gui::LookupComboBox;
using performancetest::PerformancePageTest;
using performancetest::PerformanceSentParam;

namespace controllerunittest {

// Looks a combo box up by object name among the controller unit's children. A missing one records
// a non-fatal failure naming it and returns null.
LookupComboBox *controllerCombo(kyv::ted::gui::PatchEditorWidget *page, const char *name)
{
    auto *combo = page->controllerUnit()->findChild<LookupComboBox *>(QLatin1String(name));
    EXPECT_NE(combo, nullptr) << name;
    return combo;
}

}  // namespace controllerunittest

using controllerunittest::controllerCombo;

TEST_F(PerformancePageTest, EachKnobEditsItsOwnBlock)
{
    // The unit binds seven parts. A change to that count shows up here before any single knob is
    // exercised.
    EXPECT_EQ(page->controllerUnit()->boundParts().size(), 7);
    // The knob number in the object name is one-based and the block index is zero-based. Choosing
    // index 5 on "knob3Target" therefore has to arrive as exactly one send: {EtcKnobParam, block
    // 2, value 5}.
    controllerCombo(page.get(), "knob3Target")->setCurrentIndex(5);
    EXPECT_EQ(sentPatchParams(), (QList<PerformanceSentParam>{{PatchId::EtcKnobParam.id, 2, 5}}));
    // Only block 2 holds the new 5, and blocks 0, 1 and 3 keep 0. A knob list that wrote a shared
    // block, or every block, fails here.
    for (unsigned short knob = 0; knob < 4; ++knob)
        EXPECT_EQ(container->getDataAsPsValue(PatchId::EtcKnobParam.id, {knob}, 0), knob == 2 ? 5u : 0u) << knob;
    // The fourth knob's list still shows index 0, so the edit did not leak into a neighbouring
    // widget either.
    EXPECT_EQ(controllerCombo(page.get(), "knob4Target")->currentIndex(), 0);
}

TEST_F(PerformancePageTest, ThePedalOffersEightFunctionsAndRefusesTheNinth)
{
    LookupComboBox *pedal = controllerCombo(page.get(), "pedalAssign");
    // The list stops at eight entries, indexes 0 to 7. A stored pedal value of 8 has no entry to
    // show.
    ASSERT_EQ(pedal->count(), 8);
    EXPECT_EQ(pedal->itemText(7), QStringLiteral("Looper Rec"));

    // Index 3 is chosen first so that the later reload has a known entry to keep.
    pedal->setCurrentIndex(3);
    // The send log and undo history are emptied after that choice, so the checks below count only
    // what the reload does.
    clearSent();
    history()->clear();
    // A performance made on the keyboard may use the rotary speed, which this list lacks.
    zqtest::DebugCapture log;
    // The final false stores the value as a load, the way a performance read from the keyboard
    // arrives, without sending it. Value 8 is one past the list's last index, 7.
    container->setData(8u, PatchId::EtcPedal.id, {}, 0, false);
    // The reload pushes stored values into the widgets. The combo cannot show 8, so it keeps index
    // 3 and does not write its own value back over the stored one.
    page->reload();
    EXPECT_EQ(pedal->currentIndex(), 3) << "the list keeps its entry";
    EXPECT_EQ(container->getDataAsPsValue(PatchId::EtcPedal.id, {}, 0), 8u) << "the stored value is kept";
    // The parameter's container key is fetched so the logged failure can be matched to this
    // parameter and no other.
    const QString key = container->getKey(PatchId::EtcPedal.id, {}, 0);
    // The refused value is reported in the debug log with this prefix. The whole log goes into the
    // failure message to show what was logged instead.
    EXPECT_TRUE(log.lines().join('\n').contains(QLatin1String("Failed to Set Value: ")))
        << log.lines().join('\n').toStdString();
    EXPECT_TRUE(log.lines().join('\n').contains(key));
    // The refused value is neither sent to the keyboard nor recorded as an undo step.
    EXPECT_EQ(sendCount(), 0);
    EXPECT_EQ(steps(), 0);
}

TEST_F(PerformancePageTest, AFreshPerformanceShowsTheTouchDefaults)
{
    // A fresh performance shows the touch curve as "Normal" without any load or edit.
    EXPECT_EQ(controllerCombo(page.get(), "touchCurveType")->currentText(), QStringLiteral("Normal"));
    // The off velocity is a plain QDial, not a combo, so it is looked up by type and name
    // directly.
    auto *offVelocity = page->controllerUnit()->findChild<QDial *>(QStringLiteral("touchOffVelocity"));
    ASSERT_NE(offVelocity, nullptr);
    EXPECT_EQ(offVelocity->value(), 100);
}
