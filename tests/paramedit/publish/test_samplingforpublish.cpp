// The sampled-tone page of the Parameter Edit page: where its reload reads part 1's user
// sampled tone, and how each split carries its wave's point dials: hidden, moved from
// the Points tab, pressed and released only for the handle's own split.
#include "../../editors/sampling/samplingtesthelpers.h"

#include "../../editor/bindingcheck.h"
#include "publishpages.h"

#include "editor/editorpartsilluminatedswitchbutton.h"
#include "editor/lookupcombobox.h"
#include "editor/splitpointeditor.h"
#include "paramedit/samplingeditorwidgetforpublish.h"
#include "paramedit/samplingsplitunitwidgetforpublish.h"
#include "ui/detachabletabwidget.h"

#include "editor/editorpartsdial2.h"
#include "editors/sampling/samplingsplitpointunitwidget.h"
#include "editors/sampling/samplingsplitwaveparamunitwidget.h"
#include "editors/tone/toneeditorwidget.h"
#include "midi/sim/simkeyboard.h"
#include "psdata/psdatacontainer.h"
#include "psdata/psitemstringtable.h"

#include <QDir>
#include <QHBoxLayout>
#include <QSignalSpy>

#include <gtest/gtest.h>

#include "formchild.h"
#include <memory>
#include <vector>

using kyv::ted::data::PsDataContainer;
using kyv::ted::gui::SamplingEditorWidgetForPublish;
using kyv::ted::gui::SamplingSplitUnitWidgetForPublish;
using kyv::ted::gui::SamplingSplitWaveParamUnitWidget;
namespace SplitPointType = kyv::ted::gui::SplitPointType;
namespace PS = kyv::vyro::sysex::PS;
namespace PsId = kyv::PsId;

namespace {

// Builds a publish sampled-tone page on a Sampling container. It also owns the per-split
// wave-parameter units and their containers, which the page's splits only point to.
class PublishSamplingTest : public zqtest::SamplingKeyboardTest
{
protected:
    void SetUp() override
    {
        SamplingKeyboardTest::SetUp();
        container = std::make_unique<PsDataContainer>(PS::Sampling);
        container->unlock();
        page = std::make_unique<SamplingEditorWidgetForPublish>();
        // No reload happens at setup, so no requests are queued. Tests that count requests call
        // reload() themselves.
        page->setPsDataWithoutReload(container.get());
        page->reloadListItems();
        page->initialize();
        // Traffic from initialize() is dropped, so tests see only what their own steps send.
        clearSent();
    }
    void TearDown() override
    {
        // The page goes first because its splits point to the units, and the units go before the
        // containers they are bound to.
        page.reset();
        waveUnits.clear();
        waveContainers.clear();
        SamplingKeyboardTest::TearDown();
    }
    SamplingSplitUnitWidgetForPublish *split(int n) const
    {
        // n counts from 0 here; qobject_cast yields nullptr if a split is not the publish variant.
        return qobject_cast<SamplingSplitUnitWidgetForPublish *>(page->splitUnits().at(n));
    }
    // What the Parameter Edit page does: one wave-parameter unit per split, on its own
    // container of the split's wave set.
    void assignWaveUnits()
    {
        // Each split n gets a WaveParam container on set (User, 10 + n), so split 2 works on set
        // 12. A unit is bound to it without reload, initialized, then handed to the split, while
        // ownership stays in the vectors.
        for (int n = 0; n < SamplingEditorWidgetForPublish::SplitCount; ++n) {
            auto waveContainer = std::make_unique<PsDataContainer>(PS::WaveParam);
            waveContainer->unlock();
            waveContainer->setPsRelationship(PS::User, 10 + n);
            auto unit = std::make_unique<SamplingSplitWaveParamUnitWidget>();
            unit->setPsDataWithoutReload(waveContainer.get());
            unit->initialize();
            split(n)->assignWaveParamUnit(unit.get());
            waveContainers.push_back(std::move(waveContainer));
            waveUnits.push_back(std::move(unit));
        }
        // Sends from binding and initializing the units are dropped, so tests start at zero.
        clearSent();
    }
    // The set numbers of the requests of one parameter that reached the keyboard.
    QList<unsigned> requestedSets(int category, unsigned id)
    {
        // Drains first so pending requests are included. Set numbers are kept in send order with
        // duplicates, so a single request yields a one-element list.
        drain();
        QList<unsigned> sets;
        for (const zqtest::ParamMessage &m : sentParams())
            if (m.is(kyv::vyro::sysex::IPR, category, id))
                sets.append(m.setNumber);
        return sets;
    }

    std::unique_ptr<PsDataContainer> container;
    std::unique_ptr<SamplingEditorWidgetForPublish> page;
    std::vector<std::unique_ptr<PsDataContainer>> waveContainers;
    std::vector<std::unique_ptr<SamplingSplitWaveParamUnitWidget>> waveUnits;
};

}  // namespace

TEST_F(PublishSamplingTest, EveryRegisteredVariantBindsWhatTheCatalogueHas)
{
    // The fixed lists the program installs at start-up (the melody vibrato type's).
    kyv::ted::data::PsItemStringTable::s_instance.initialize();
    QStringList checked;
    const QStringList faults = zqtest::checkRegisteredPages(&checked);
    // Every binding fault found is printed on its own line when the check fails.
    EXPECT_TRUE(faults.isEmpty()) << faults.join(QLatin1Char('\n')).toStdString();
    // The variants checked must be exactly the publish program's pages, compared as one line of
    // names.
    EXPECT_EQ(zqtest::namesLine(checked), zqtest::namesLine(publishtest::kPublishProgramPages));
}

TEST_F(PublishSamplingTest, ReloadReadsTheUserSampledToneAreasOfPartOnesTone)
{
    const struct {
        unsigned tone;
        unsigned waveSet;
        unsigned samplingSet;
    } cases[] = {{425, 0, 0}, {426, 10, 1}, {427, 10, 1}, {428, 10, 1}, {429, 0, 0}, {0, 0, 0}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.tone);
        // Part 1's tone is set on the keyboard, and sends are cleared afterwards so only
        // reload()'s requests are counted.
        keyboard->setParameter(PS::Patch, PsId::Patch::SgPartToneNum.id, c.tone, 0, PS::User, 0);
        clearSent();
        page->reload();
        // Exactly one request per parameter is expected per reload, on the set the tone maps to.
        // The page's own base-area functions must agree with those sets.
        EXPECT_EQ(requestedSets(PS::WaveParam, PsId::WaveParam::SamplingRate.id), QList<unsigned>{c.waveSet});
        EXPECT_EQ(requestedSets(PS::Sampling, PsId::Sampling::LooperChannel.id),
                  QList<unsigned>{c.samplingSet});
        EXPECT_EQ(page->waveParamBaseArea(c.tone), c.waveSet);
        EXPECT_EQ(page->samplingBaseArea(c.tone), c.samplingSet);
    }
}

TEST_F(PublishSamplingTest, SplitsAreVariantsAndPointDialsStayHidden)
{
    ASSERT_EQ(page->splitUnits().size(), 5);
    for (int n = 0; n < 5; ++n)
        ASSERT_NE(split(n), nullptr) << n;
    assignWaveUnits();
    page->show();
    for (int n = 0; n < 5; ++n) {
        SCOPED_TRACE(n);
        QWidget *pointsBase = formChild<QGroupBox>(split(n), "pointsBase");
        // Even with the page shown, pointsBase stays hidden, and so do the start, loop and end
        // dials moved into it.
        EXPECT_FALSE(pointsBase->isVisibleTo(page.get()));
        for (auto *dial : {waveUnits[n]->startPart(), waveUnits[n]->loopPart(), waveUnits[n]->endPart()}) {
            EXPECT_TRUE(pointsBase->isAncestorOf(dial));
            EXPECT_FALSE(dial->isVisible());
        }
    }
}

TEST_F(PublishSamplingTest, HandlePressReachesOnlyTheMatchingSplitsDial)
{
    assignWaveUnits();
    auto *pointUnit = formChild<kyv::ted::gui::SamplingSplitPointUnitWidget>(page, "splitPoints");
    // The arguments are split index, point type and pressed. Only split 2's loop dial may go down;
    // its start and end dials and every other split stay up.
    emit pointUnit->mouseButtonStateChanged(2, SplitPointType::Loop, true);
    for (int n = 0; n < 5; ++n) {
        SCOPED_TRACE(n);
        EXPECT_EQ(waveUnits[n]->loopPart()->isSliderDown(), n == 2);
        EXPECT_FALSE(waveUnits[n]->startPart()->isSliderDown());
        EXPECT_FALSE(waveUnits[n]->endPart()->isSliderDown());
    }
    emit pointUnit->mouseButtonStateChanged(2, SplitPointType::Loop, false);
    EXPECT_FALSE(waveUnits[2]->loopPart()->isSliderDown());

    // The other split's end dial must not follow the press on split 4.
    emit pointUnit->mouseButtonStateChanged(4, SplitPointType::End, true);
    EXPECT_TRUE(waveUnits[4]->endPart()->isSliderDown());
    EXPECT_FALSE(waveUnits[2]->endPart()->isSliderDown());
}

TEST_F(PublishSamplingTest, PointsTravelBetweenThePointsTabAndTheSplitsDials)
{
    assignWaveUnits();
    // A handle moved on the Points tab sets that split's dial on the unit's scale.
    page->setSplitPoint(1, SplitPointType::Start, 0.5);
    EXPECT_EQ(waveUnits[1]->startPart()->value(), 205000);
    EXPECT_EQ(waveUnits[0]->startPart()->value(), 0);

    // On a stereo tone the same position is half as many points.
    split(1)->setStereoOrMono(true);
    EXPECT_TRUE(split(1)->stereo());
    EXPECT_TRUE(waveUnits[1]->stereo());
    EXPECT_FALSE(waveUnits[0]->stereo());
    page->setSplitPoint(1, SplitPointType::End, 0.5);
    EXPECT_EQ(waveUnits[1]->endPart()->value(), 102500);

    // A point the dial announces moves the handle of that split.
    QSignalSpy moved(split(3), &SamplingSplitUnitWidgetForPublish::pointChanged);
    // A unit's pointChanged is relayed by its own split with the split index, here 3, so the
    // Points tab can move that handle.
    emit waveUnits[3]->pointChanged(3, SplitPointType::Loop, 0.25);
    ASSERT_EQ(moved.size(), 1);
    EXPECT_EQ(moved.at(0).at(0).toUInt(), 3u);
}

TEST_F(PublishSamplingTest, BeforeItsUnitIsAssignedASplitOnlyKeepsTheStereoFlag)
{
    // Without a unit the flag is still kept, while the point and press below must neither crash
    // nor send.
    split(0)->setStereoOrMono(true);
    EXPECT_TRUE(split(0)->stereo());
    page->setSplitPoint(0, SplitPointType::Start, 0.5);
    emit formChild<kyv::ted::gui::SamplingSplitPointUnitWidget>(page, "splitPoints")
        ->mouseButtonStateChanged(0, SplitPointType::Start, true);
    EXPECT_EQ(split(0)->waveParamUnit(), nullptr);
    EXPECT_EQ(sendCount(), 0);
}

TEST_F(PublishSamplingTest, OnlyAWaveParameterUnitIsTaken)
{
    // A widget that is not a wave-parameter unit is refused like nullptr, so no layout is put into
    // pointsBase.
    SamplingEditorWidgetForPublish other;
    split(0)->assignWaveParamUnit(&other);
    split(0)->assignWaveParamUnit(nullptr);
    EXPECT_EQ(split(0)->waveParamUnit(), nullptr);
    EXPECT_EQ(formChild<QGroupBox>(split(0), "pointsBase")->layout(), nullptr);
}

TEST_F(PublishSamplingTest, TheToneBoxHoldsTheTonePagesCommonControls)
{
    // Each round uses a fresh tone page, so both a first and a later assignment are checked.
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round);
        kyv::ted::gui::ToneEditorWidget tone;
        page->assignToneEditorWidget(&tone);
        QWidget *toneBase = formChild<QGroupBox>(page, "toneBase");
        EXPECT_TRUE(toneBase->isAncestorOf(tone.commonBase()));
        auto *row = qobject_cast<QHBoxLayout *>(toneBase->layout());
        ASSERT_NE(row, nullptr);
        // The box lays the common controls in one row with margins and spacing of 3.
        EXPECT_EQ(row->contentsMargins(), QMargins(3, 3, 3, 3));
        EXPECT_EQ(row->spacing(), 3);
        EXPECT_EQ(row->count(), 1) << "a second tone page replaces the first";
        // The tone page keeps its controls bound; the box only shows them.
        toneBase->layout()->removeWidget(tone.commonBase());
        // Handed back so the tone page, destroyed at the end of the round, takes its controls with
        // it and the box keeps none of a dead page.
        tone.commonBase()->setParent(&tone);
    }
}

// Writes pictures of split tabs when ZQ_GRAB_DIR names a folder, for looking at them.
TEST_F(PublishSamplingTest, GrabOfASplitTabForALook)
{
    const QString folder = qEnvironmentVariable("ZQ_GRAB_DIR");
    // The test is skipped unless the variable names a folder, so normal runs write no pictures.
    if (folder.isEmpty())
        GTEST_SKIP() << "set ZQ_GRAB_DIR to write the pictures";
    assignWaveUnits();
    kyv::ted::gui::ToneEditorWidget tone;
    page->assignToneEditorWidget(&tone);
    page->reload();
    page->resize(page->sizeHint());
    page->show();
    // Pictures are taken of tabs 0, 5 and 6, saved as sampling-0.png, sampling-5.png and
    // sampling-6.png.
    for (int tab : {0, 5, 6}) {
        formChild<kyv::vyro::gui::DetachableTabWidget>(page, "splitTabWidget")->setCurrentIndex(tab);
        EXPECT_TRUE(page->grab().save(QDir(folder).filePath(QStringLiteral("sampling-%1.png").arg(tab))));
    }
    // The controls go back to the tone page before it is destroyed at the end of the test.
    tone.commonBase()->setParent(&tone);
}
