// The split unit: the stereo pan pair, the fine tune through the pitch converter, the
// coarse range and the default pan.
#include "samplingtesthelpers.h"

#include "editor/lookupcombobox.h"
#include "editors/sampling/samplingeditorwidget.h"
#include "editors/sampling/samplingsplitunitwidget.h"

#include "editor/editorpartsdial2.h"
#include "editor/editorscopedguards.h"
#include "editor/partssyncbutton.h"
#include "psdata/psdatacontainer.h"

#include <gtest/gtest.h>

#include "formchild.h"
#include <memory>

using kyv::ted::data::PsDataContainer;
using kyv::ted::gui::SamplingEditorWidget;
using kyv::ted::gui::SamplingSplitUnitWidget;
namespace PS = kyv::vyro::sysex::PS;
namespace PsId = kyv::PsId;

namespace {

// The same page setup as the editor tests, but with the plain page, so the split units are the
// real SamplingSplitUnitWidget.
class SamplingSplitUnitTest : public zqtest::SamplingKeyboardTest
{
protected:
    void SetUp() override
    {
        SamplingKeyboardTest::SetUp();
        container = std::make_unique<PsDataContainer>(PS::Sampling);
        container->unlock();
        page = std::make_unique<SamplingEditorWidget>();
        page->setPsDataWithoutReload(container.get());
        page->reloadListItems();
        page->initialize();
        clearSent();
    }
    // Changes the layout in the container without a send; the split units follow it from the
    // container.
    void setStereo(bool stereo)
    {
        kyv::ted::gui::SendSuppression quiet(container.get());
        container->setData(stereo ? 1u : 0u, PsId::Sampling::LooperChannel.id, {}, 0, true);
    }
    unsigned pan(unsigned short split) const
    {
        return container->getDataAsPsValue(PsId::Sampling::SplitPan.id, {split}, 0);
    }
    // Shows the stored value again after moving the dial elsewhere without storing.
    int reloaded(SamplingSplitUnitWidget *unit, kyv::ted::gui::EditorPartsDial2 *dial)
    {
        {
            // The lock lets the dial move to its other end without storing anything, so the reload
            // below must bring back the stored value.
            kyv::ted::gui::ContainerLock lock(container.get());
            dial->setValue(dial->value() == dial->minimum() ? dial->maximum() : dial->minimum());
        }
        unit->reloadSpecificWidget(dial);
        return dial->value();
    }
    SamplingSplitUnitWidget *split(int n) const { return page->splitUnits().at(n); }

    std::unique_ptr<PsDataContainer> container;
    std::unique_ptr<SamplingEditorWidget> page;
};

}  // namespace

// In stereo the dial value v becomes left (split 0) max(0, v−63) and right (split 5) min(127,
// v+64). For example, v=20 gives 0 and 84, and v=100 gives 37 and 127. Every v from 0 to 127 must
// come back from that pair on reload.
TEST_F(SamplingSplitUnitTest, StereoPanWritesBothChannelsAndReloadsEveryValue)
{
    setStereo(true);
    SamplingSplitUnitWidget *unit = split(0);
    kyv::ted::gui::EditorPartsDial2 *dial = formChild<kyv::ted::gui::EditorPartsDial2>(unit, "pan");
    for (int v = 0; v <= 127; ++v) {
        SCOPED_TRACE(v);
        // A different value is set first, so setting v is always a change and is stored.
        dial->setValue(v == 64 ? 63 : 64);
        dial->setValue(v);
        EXPECT_EQ(pan(0), unsigned(std::max(0, v - 63)));
        EXPECT_EQ(pan(5), unsigned(std::min(127, v + 64)));
        EXPECT_EQ(reloaded(unit, dial), v);
    }
}

// Split 7 is the right channel of split 2. Its dial at 100 stores 37 at split 2 and 127 at split
// 7, sends both in that order, and reloads as 100 from the pair.
TEST_F(SamplingSplitUnitTest, RightChannelUnitWritesLeftToItsPartner)
{
    setStereo(true);
    auto *unit = new SamplingSplitUnitWidget(7, page.get());
    page->initializeSubUnit(unit);
    EXPECT_FALSE(unit->amILch());
    EXPECT_EQ(unit->getPartnerSplitNumber(), 2);
    formChild<kyv::ted::gui::EditorPartsDial2>(unit, "pan")->setValue(100);
    EXPECT_EQ(pan(2), 37u) << "left channel";
    EXPECT_EQ(pan(7), 127u) << "right channel";
    EXPECT_EQ(traffic(PS::Sampling), QStringList({"2=37", "2=127"}));
    EXPECT_EQ(reloaded(unit, formChild<kyv::ted::gui::EditorPartsDial2>(unit, "pan")), 100);
}

// In mono only split 0 is written and sent. The 99 stored at split 5 shows that the right-hand
// split is untouched.
TEST_F(SamplingSplitUnitTest, MonoPanWritesOnlyItsOwnSplit)
{
    {
        kyv::ted::gui::SendSuppression quiet(container.get());
        container->setData(99u, PsId::Sampling::SplitPan.id, {5}, 0, true);
    }
    formChild<kyv::ted::gui::EditorPartsDial2>(split(0), "pan")->setValue(30);
    EXPECT_EQ(pan(0), 30u);
    EXPECT_EQ(pan(5), 99u);
    EXPECT_EQ(traffic(PS::Sampling), QStringList({"2=30"}));
}

// The default dial value is 64 on both layouts. In stereo that stores left 1 (64−63) and right 127
// (64+64 capped); in mono it stores 64 as is.
TEST_F(SamplingSplitUnitTest, DefaultPanIsTheCentreOnBothLayouts)
{
    for (bool stereo : {false, true}) {
        SCOPED_TRACE(stereo);
        setStereo(stereo);
        kyv::ted::gui::EditorPartsDial2 *dial = formChild<kyv::ted::gui::EditorPartsDial2>(split(1), "pan");
        dial->setValue(10);
        split(1)->partsToDefault(dial);
        EXPECT_EQ(dial->value(), 64);
        EXPECT_EQ(pan(1), stereo ? 1u : 64u);
        if (stereo) {
            EXPECT_EQ(pan(6), 127u);
        }
    }
}

// The fine dial runs 0–511 around 256. Each step from the centre stores two units: 300 stores 88,
// 510 stores 508, and 0 stores 65024, which is −512 in 16 bits. The top value 511 stores 512. Each
// stored value must reload to its dial value.
TEST_F(SamplingSplitUnitTest, FineTuneGoesThroughThePitchConverter)
{
    SamplingSplitUnitWidget *unit = split(0);
    kyv::ted::gui::EditorPartsDial2 *fine = formChild<kyv::ted::gui::EditorPartsDial2>(unit, "fine");
    EXPECT_EQ(fine->minimum(), 0);
    EXPECT_EQ(fine->maximum(), 511);
    EXPECT_EQ(fine->displayOffset(), 256);
    const struct {
        int dial;
        unsigned stored;
    } cases[] = {{0, 65024}, {256, 0}, {510, 508}, {511, 512}, {300, 88}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.dial);
        fine->setValue(c.dial == 0 ? 1 : 0);
        fine->setValue(c.dial);
        EXPECT_EQ(container->getDataAsPsValue(PsId::Sampling::SplitPitchPitchCent.id, {0}, 0), c.stored);
        EXPECT_EQ(reloaded(unit, fine), c.dial);
    }
}

// The coarse key is kept within 24 keys either side of 64, so setting 0 stores 40 and setting 127
// stores 88.
TEST_F(SamplingSplitUnitTest, CoarseTuneTurnsTwoOctavesAroundTheCentre)
{
    kyv::ted::gui::EditorPartsDial2 *coarse = formChild<kyv::ted::gui::EditorPartsDial2>(split(2), "coarse");
    EXPECT_EQ(coarse->minimum(), 40);
    EXPECT_EQ(coarse->maximum(), 88);
    EXPECT_EQ(coarse->displayOffset(), 64);
    coarse->setValue(0);
    EXPECT_EQ(container->getDataAsPsValue(PsId::Sampling::SplitPitchPitchKey.id, {2}, 0), 40u);
    coarse->setValue(127);
    EXPECT_EQ(container->getDataAsPsValue(PsId::Sampling::SplitPitchPitchKey.id, {2}, 0), 88u);
}

// The key-range combo has 128 entries, and its index 36 is stored as 36 at split 3, as the volume
// is.
TEST_F(SamplingSplitUnitTest, OrdinaryControlsStoreAtTheirSplit)
{
    formChild<kyv::ted::gui::EditorPartsDial2>(split(3), "volume")->setValue(77);
    formChild<kyv::ted::gui::LookupComboBox>(split(3), "keyRangeLow")->setCurrentIndex(36);
    EXPECT_EQ(container->getDataAsPsValue(PsId::Sampling::SplitVolume.id, {3}, 0), 77u);
    EXPECT_EQ(container->getDataAsPsValue(PsId::Sampling::SplitKeyRangeLow.id, {3}, 0), 36u);
    EXPECT_EQ(formChild<kyv::ted::gui::LookupComboBox>(split(3), "keyRangeLow")->count(), 128);
}

// One undo step must restore both channels of the pair and the dial: 20 gives left 0 and right 84,
// and 100 gives left 37 and right 127.
TEST_F(SamplingSplitUnitTest, UndoOfAStereoPanRestoresBothChannels)
{
    setStereo(true);
    kyv::ted::gui::EditorPartsDial2 *dial = formChild<kyv::ted::gui::EditorPartsDial2>(split(0), "pan");
    dial->setValue(20);  // left 0, right 84
    dial->setValue(100);  // left 37, right 127
    ASSERT_EQ(pan(5), 127u);
    page->undoCurrentData();
    EXPECT_EQ(pan(0), 0u);
    EXPECT_EQ(pan(5), 84u);
    EXPECT_EQ(dial->value(), 20);
    page->redoCurrentData();
    EXPECT_EQ(pan(0), 37u);
    EXPECT_EQ(pan(5), 127u);
    EXPECT_EQ(dial->value(), 100);
}

// The linked split 2 shows the same 90 but writes its own pair: 27 at split 2 and 127 at split 7.
TEST_F(SamplingSplitUnitTest, LinkedSplitsTakeThePanPairOfTheirOwn)
{
    setStereo(true);
    page->syncButtons().at(0)->setOnOff(true);
    page->syncButtons().at(2)->setOnOff(true);
    formChild<kyv::ted::gui::EditorPartsDial2>(split(0), "pan")->setValue(90);
    EXPECT_EQ(formChild<kyv::ted::gui::EditorPartsDial2>(split(2), "pan")->value(), 90);
    EXPECT_EQ(pan(2), 27u);
    EXPECT_EQ(pan(7), 127u);
    EXPECT_EQ(pan(1), 64u) << "an unlinked split keeps its pan";
}
