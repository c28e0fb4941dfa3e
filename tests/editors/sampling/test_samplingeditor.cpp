// The sampled-tone page: its tabs and sync buttons, the point relays, and the reload that
// loads the wave and reads the rate and the layout from the keyboard.
#include "samplingtesthelpers.h"

#include "../../editor/bindingcheck.h"

#include "editor/editorpartsilluminatedswitchbutton.h"
#include "editor/lookupcombobox.h"
#include "editors/sampling/samplingeditorwidget.h"
#include "editors/sampling/samplingsplitpointunitwidget.h"
#include "editors/sampling/samplingsplitunitwidget.h"
#include "ui/detachabletabwidget.h"

#include "editor/editorpartsdial2.h"
#include "editor/editorscopedguards.h"
#include "editor/partssyncbutton.h"
#include "editor/partssynchronizer.h"
#include "editor/splitpointeditor.h"
#include "midi/sim/simkeyboard.h"
#include "psdata/psdatacontainer.h"

#include <QPushButton>
#include <QSignalSpy>
#include <QTabBar>

#include <gtest/gtest.h>

#include "formchild.h"
#include <memory>

using kyv::ted::data::PsDataContainer;
using kyv::ted::gui::SamplingEditorWidget;
using kyv::ted::gui::SamplingSplitUnitWidget;
namespace SplitPointType = kyv::ted::gui::SplitPointType;
namespace PS = kyv::vyro::sysex::PS;
namespace PsId = kyv::PsId;

namespace {

// A split unit that records the point moves it is handed.
class SamplingEditorRecordingSplit : public SamplingSplitUnitWidget
{
public:
    using SamplingSplitUnitWidget::SamplingSplitUnitWidget;
    // Records each move as a (type, value) pair in place of moving anything, so a test can count
    // and read the moves the page hands to this split.
    void setSplitPoint(SplitPointType::E type, double value) override { moves.append({type, value}); }
    QList<QPair<SplitPointType::E, double>> moves;
};

// Its createSplitUnit override makes the page build recording splits, so recording(n) can cast
// splitUnits() entries back to SamplingEditorRecordingSplit; that cast holds only while units come
// from this override.
class SamplingEditorRecordingPage : public SamplingEditorWidget
{
public:
    SamplingSplitUnitWidget *createSplitUnit(int n) override
    {
        return new SamplingEditorRecordingSplit(n, this);
    }
    // The index must be inside splitUnits(); at() is not bounds-checked in release builds.
    SamplingEditorRecordingSplit *recording(int n) const
    {
        return static_cast<SamplingEditorRecordingSplit *>(splitUnits().at(n));
    }
};

class SamplingEditorTest : public zqtest::SamplingKeyboardTest
{
protected:
    // The page is bound to the container without a reload, so no keyboard reads happen during
    // setup, and clearSent() runs last so each test's traffic() holds only its own messages.
    void SetUp() override
    {
        SamplingKeyboardTest::SetUp();
        container = std::make_unique<PsDataContainer>(PS::Sampling);
        // Unlocked so that control edits are stored in the container and sent.
        container->unlock();
        page = std::make_unique<SamplingEditorRecordingPage>();
        page->setPsDataWithoutReload(container.get());
        page->reloadListItems();
        page->initialize();
        clearSent();
    }
    // The rate and layout text lives in the waveFormat label inside the splitPoints unit, not on
    // the page itself.
    QString label() const
    {
        return formChild<QLabel>(formChild<kyv::ted::gui::SamplingSplitPointUnitWidget>(page, "splitPoints"),
                                 "waveFormat")
            ->text();
    }
    // Makes the keyboard answer one parameter request with an error after `skip` requests have
    // been answered. A reload reads the tone, the format, the tone again, the rate and then the
    // stereo flag, so failRead(3) fails the rate read and failRead(4) fails the stereo read.
    void failRead(int skip)
    {
        kyv::vyro::midi::sim::SimFault fault;
        fault.kind = kyv::vyro::midi::sim::SimFault::Err;
        fault.action = kyv::vyro::sysex::IPR;
        fault.skip = skip;
        keyboard->injectFault(fault);
    }
    // A looper channel of 1 makes the page show stereo and 0 makes it show mono, as the reload
    // tests check.
    void setKeyboardTone(unsigned rate, unsigned channel)
    {
        keyboard->setParameter(PS::WaveParam, PsId::WaveParam::SamplingRate.id, rate);
        keyboard->setParameter(PS::Sampling, PsId::Sampling::LooperChannel.id, channel);
    }

    std::unique_ptr<PsDataContainer> container;
    std::unique_ptr<SamplingEditorRecordingPage> page;
};

}  // namespace

// An empty list from checkRegisteredPages means no binding mismatch; the second check pins exactly
// which four pages were checked.
TEST_F(SamplingEditorTest, EveryRegisteredPageBindsWhatTheCatalogueHas)
{
    QStringList checked;
    EXPECT_EQ(zqtest::checkRegisteredPages(&checked), QStringList());
    EXPECT_EQ(zqtest::namesLine(checked),
              zqtest::namesLine({QStringLiteral("SamplingEditorWidget"),
                                 QStringLiteral("SamplingSplitInstUnitWidget"),
                                 QStringLiteral("SamplingSplitPointUnitWidget"),
                                 QStringLiteral("SamplingSplitWaveParamUnitWidget")}));
}

// Seven tabs: the five splits, then Points and ETC. Only the split tabs carry a sync button, and
// each button's group is its tab index as text.
TEST_F(SamplingEditorTest, SplitTabsCarrySyncButtonsAndStartOnSplitOne)
{
    auto *tabs = formChild<kyv::vyro::gui::DetachableTabWidget>(page, "splitTabWidget");
    EXPECT_EQ(tabs->property("ID").toString(), QStringLiteral("UserWaveEdit"));
    ASSERT_EQ(tabs->count(), 7);
    EXPECT_EQ(tabs->currentIndex(), 0);
    const QStringList texts{"Split 1", "Split 2", "Split 3", "Split 4", "Split 5", "Points", "ETC"};
    for (int i = 0; i < 7; ++i) {
        EXPECT_EQ(tabs->tabText(i), texts.at(i));
        QWidget *button = tabs->tabBar()->tabButton(i, QTabBar::RightSide);
        if (i < 5) {
            ASSERT_NE(button, nullptr);
            EXPECT_EQ(button, page->syncButtons().at(i));
            EXPECT_EQ(page->syncButtons().at(i)->group(), QString::number(i));
        } else {
            EXPECT_EQ(button, nullptr) << "no sync button on " << texts.at(i).toStdString();
        }
    }
    ASSERT_EQ(page->splitUnits().size(), 5);
    for (int n = 0; n < 5; ++n) {
        EXPECT_EQ(page->splitUnits().at(n)->splitNumber(), n);
        EXPECT_TRUE(tabs->widget(n)->isAncestorOf(page->splitUnits().at(n)));
    }
}

// With sync on for splits 1 and 3, a volume of 20 on split 1 also reaches split 3. Split 2 keeps
// its default of 127. Once split 3 is unlinked, a later 30 leaves it at 20.
TEST_F(SamplingEditorTest, SyncButtonLinksOnlyItsSplit)
{
    page->syncButtons().at(1)->setOnOff(true);
    page->syncButtons().at(3)->setOnOff(true);
    formChild<kyv::ted::gui::EditorPartsDial2>(page->splitUnits().at(1), "volume")->setValue(20);
    EXPECT_EQ(container->getDataAsPsValue(PsId::Sampling::SplitVolume.id, {3}, 0), 20u);
    EXPECT_EQ(container->getDataAsPsValue(PsId::Sampling::SplitVolume.id, {2}, 0), 127u);
    page->syncButtons().at(3)->setOnOff(false);
    formChild<kyv::ted::gui::EditorPartsDial2>(page->splitUnits().at(1), "volume")->setValue(30);
    EXPECT_EQ(container->getDataAsPsValue(PsId::Sampling::SplitVolume.id, {3}, 0), 20u);

    page->setAllSyncButtonState(true);
    for (auto *button : page->syncButtons())
        EXPECT_TRUE(button->isOn());
}

// Each split's goToPoints button switches to the Points tab, whichever split tab was current
// before.
TEST_F(SamplingEditorTest, EditPointsShowsThePointsTab)
{
    for (int n = 0; n < 5; ++n) {
        formChild<kyv::vyro::gui::DetachableTabWidget>(page, "splitTabWidget")->setCurrentIndex(n);
        formChild<QPushButton>(page->splitUnits().at(n), "goToPoints")->click();
        EXPECT_EQ(formChild<kyv::vyro::gui::DetachableTabWidget>(page, "splitTabWidget")->currentWidget(),
                  formChild<QWidget>(page, "points"));
    }
}

// Only splits 0 to 4 take moves, so the page drops split numbers 5 and 100 without reaching any
// unit.
TEST_F(SamplingEditorTest, PointMovesTravelBetweenEditorAndSplits)
{
    page->setSplitPoint(2, SplitPointType::Loop, 0.3);
    EXPECT_EQ(page->recording(2)->moves.size(), 1);
    page->setSplitPoint(5, SplitPointType::Loop, 0.3);
    page->setSplitPoint(100, SplitPointType::Start, 0.3);
    for (int n = 0; n < 5; ++n)
        EXPECT_EQ(page->recording(n)->moves.size(), n == 2 ? 1 : 0);

    // A split unit's point reaches the editor's bar, which reports it back to that split.
    page->recording(4)->moves.clear();
    // The split's own signal goes to the page's bar and comes back as a setSplitPoint call on the
    // same split. The value is compared within a tolerance, not exactly.
    emit page->splitUnits().at(4)->pointChanged(4, SplitPointType::End, 0.75);
    ASSERT_FALSE(page->recording(4)->moves.isEmpty());
    EXPECT_EQ(page->recording(4)->moves.last().first, SplitPointType::End);
    EXPECT_NEAR(page->recording(4)->moves.last().second, 0.75, 1e-3);
}

// LFO rate 33 is stored without sending, so the dial shows 33 after the reload only if the reload
// refreshes the controls. A rate of 42819 with channel 1 gives stereo and a scale of 205000. Rate
// 0 with channel 0 gives mono and twice that scale.
TEST_F(SamplingEditorTest, ReloadReadsRateAndLayoutFromTheKeyboard)
{
    {
        kyv::ted::gui::SendSuppression quiet(container.get());
        container->setData(33u, PsId::Sampling::LfoVibRate.id, {}, 0, true);
    }
    setKeyboardTone(42819, 1);
    page->reload();
    EXPECT_EQ(label(), QStringLiteral("42kHz Stereo"));
    EXPECT_EQ(formChild<kyv::ted::gui::SplitPointEditor>(page, "splitPoints")->resolution(), 205000u);
    for (SamplingSplitUnitWidget *unit : page->splitUnits())
        EXPECT_TRUE(unit->stereo());
    EXPECT_EQ(formChild<kyv::ted::gui::EditorPartsDial2>(page, "lfoVibRate")->value(), 33);
    // A reload makes one Sampling request and two WaveParam requests, in this order.
    EXPECT_EQ(traffic(PS::Sampling), QStringList({"?47"}));
    EXPECT_EQ(traffic(PS::WaveParam), QStringList({"?4", "?0"}));

    setKeyboardTone(0, 0);
    page->reload();
    EXPECT_EQ(label(), QStringLiteral("21kHz Mono"));
    EXPECT_EQ(formChild<kyv::ted::gui::SplitPointEditor>(page, "splitPoints")->resolution(), 410000u);
    EXPECT_FALSE(page->splitUnits().at(0)->stereo());
}

// A keyboard rate of 21000 would show 21kHz, so the 42kHz label proves the failed rate read fell
// back. Channel 1 would show stereo, so Mono proves the failed stereo read fell back too.
TEST_F(SamplingEditorTest, FailedReadsFallBackToFortyTwoKilohertzAndMono)
{
    // Reads: tone and format (loading), tone, rate, stereo flag.
    setKeyboardTone(21000, 1);
    failRead(3);
    page->reload();
    EXPECT_EQ(label(), QStringLiteral("42kHz Stereo")) << "a failed rate read";

    // The fault from the first reload is removed so that only the stereo read fails next.
    keyboard->clearFaults();
    setKeyboardTone(0, 1);
    failRead(4);
    page->reload();
    EXPECT_EQ(label(), QStringLiteral("21kHz Mono")) << "a failed stereo read";
}

// When the wave cannot be loaded, the reload reports one communication error, leaves the stored
// LFO value off the dial and makes no Sampling request.
TEST_F(SamplingEditorTest, AWaveThatCannotBeLoadedReloadsNothing)
{
    {
        kyv::ted::gui::SendSuppression quiet(container.get());
        container->setData(33u, PsId::Sampling::LfoVibRate.id, {}, 0, true);
    }
    setWaveLoaded(false);
    QSignalSpy errors(page.get(), &SamplingEditorWidget::communicationErrorOccured);
    page->reload();
    EXPECT_EQ(errors.size(), 1);
    EXPECT_NE(formChild<kyv::ted::gui::EditorPartsDial2>(page, "lfoVibRate")->value(), 33);
    EXPECT_EQ(traffic(PS::Sampling), QStringList());
}

// A plain page uses its own split units, unlike the recording page. Moving points on its bar must
// leave the container's data unchanged and send nothing.
TEST_F(SamplingEditorTest, PlainPageIgnoresBarMovesInItsData)
{
    SamplingEditorWidget plain;
    plain.setPsDataWithoutReload(container.get());
    plain.reloadListItems();
    plain.initialize();
    clearSent();
    const QMap<QString, QString> before = container->data();
    formChild<kyv::ted::gui::SamplingSplitPointUnitWidget>(plain, "splitPoints")
        ->setSplitPoint(0, SplitPointType::Start, 0.5);
    formChild<kyv::ted::gui::SamplingSplitPointUnitWidget>(plain, "splitPoints")
        ->setSplitPoint(4, SplitPointType::End, 0.25);
    EXPECT_EQ(container->data(), before);
    EXPECT_EQ(sendCount(), 0);
}
