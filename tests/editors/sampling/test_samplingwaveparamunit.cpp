// The wave-parameter unit: point conversions both ways, announcements per split and
// layout, positions from the split-point editor, loading the wave before a write, and
// the read-back that takes the point the keyboard kept.
#include "samplingtesthelpers.h"

#include "editors/sampling/samplingsplitwaveparamunitwidget.h"

#include "editor/editorpartsdial2.h"
#include "editor/editorscopedguards.h"
#include "midi/sim/simkeyboard.h"
#include "psdata/psdatacontainer.h"

#include <QSignalSpy>

#include <gtest/gtest.h>

#include <memory>

using kyv::ted::data::PsDataContainer;
using kyv::ted::gui::SamplingSplitWaveParamUnitWidget;
namespace SplitPointType = kyv::ted::gui::SplitPointType;
namespace PS = kyv::vyro::sysex::PS;
namespace PsId = kyv::PsId;

namespace {

// build() must run first in every test; it makes the container and the unit that the helpers use.
class WaveParamUnitTest : public zqtest::SamplingKeyboardTest
{
protected:
    // A unit on its own container of set `set`; with a shown parent when `visible`.
    void build(int set, bool visible)
    {
        container = std::make_unique<PsDataContainer>(PS::WaveParam);
        container->unlock();
        // Relates the container to User set `set`. The tests show set 7 announcing split 2, and
        // set 12 never loading the wave.
        container->setPsRelationship(PS::User, set);
        holder = std::make_unique<QWidget>();
        // A parentless unit is owned by ownedUnit. A unit with a parent is freed by the holder, so
        // it must not also sit in ownedUnit.
        unit = new SamplingSplitWaveParamUnitWidget(visible ? holder.get() : nullptr);
        if (!visible)
            ownedUnit.reset(unit);
        unit->setPsDataWithoutReload(container.get());
        unit->initialize();
        if (visible)
            holder->show();
        clearSent();
    }
    void TearDown() override
    {
        // ownedUnit and the holder are released before the base teardown, so the units go before
        // the keyboard setup is undone.
        ownedUnit.reset();
        holder.reset();
        SamplingKeyboardTest::TearDown();
    }
    // Reads block 0, the only block the unit's points use in these tests.
    unsigned stored(PS::ParamId id) const { return container->getDataAsPsValue(id.id, {0}, 0); }
    // Stores without sending, but the unit still sees the change, which is what the display and
    // announcement tests rely on.
    void storeQuietly(unsigned value, PS::ParamId id, PsDataContainer::BlockNumber block = {0}, unsigned index = 0)
    {
        kyv::ted::gui::SendSuppression quiet(container.get());
        container->setData(value, id.id, block, index, true);
    }

    std::unique_ptr<PsDataContainer> container;
    std::unique_ptr<QWidget> holder;
    std::unique_ptr<SamplingSplitWaveParamUnitWidget> ownedUnit;
    SamplingSplitWaveParamUnitWidget *unit = nullptr;
};

}  // namespace

// Every point dial spans the mono scale of 410000 and moves 100 per wheel step.
TEST_F(WaveParamUnitTest, DialsCoverTheWholeScaleInStepsOfAHundred)
{
    build(10, false);
    for (auto *dial : {unit->startPart(), unit->loopPart(), unit->endPart()}) {
        EXPECT_EQ(dial->minimum(), 0);
        EXPECT_EQ(dial->maximum(), 410000);
        EXPECT_EQ(dial->wheelStep(), 100);
    }
}

// Start and end are stored as 2·dial+4, so 1000 stores 2004 and 410000 stores 820004. The loop top
// is that value times 256: 1000 stores 2004·256 = 513024 and 0 stores 1024. The last send is that
// loop top.
TEST_F(WaveParamUnitTest, PointsAreStoredInTheKeyboardsForm)
{
    build(10, false);
    const struct {
        SplitPointType::E type;
        PS::ParamId id;
        int dial;
        unsigned stored;
    } cases[] = {
        {SplitPointType::Start, PsId::WaveParam::StartPointsPoint, 0, 4},
        {SplitPointType::Start, PsId::WaveParam::StartPointsPoint, 1000, 2004},
        {SplitPointType::End, PsId::WaveParam::LoopPointsEnd, 410000, 820004},
        {SplitPointType::Loop, PsId::WaveParam::LoopPointsTop, 1000, 513024},
        {SplitPointType::Loop, PsId::WaveParam::LoopPointsTop, 0, 1024},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.dial);
        auto *dial = unit->pointPart(c.type);
        dial->setValue(c.dial == 0 ? 1 : 0);
        dial->setValue(c.dial);
        EXPECT_EQ(stored(c.id), c.stored);
    }
    EXPECT_EQ(traffic(PS::WaveParam).last(), QStringLiteral("12=1024"));
}

// Stored points are read back by undoing the forward conversion and rounding down. A start of 5
// gives (5−4)/2 = 0, 7 gives 1, and 0 gives 0. A loop of 1535 gives 1535/256 = 5, then 0, while
// 1536 gives 1. Each change announces dial/410000 once.
TEST_F(WaveParamUnitTest, StoredPointsAreShownAndAnnouncedForTheirSplit)
{
    build(7, false);
    QSignalSpy spy(unit, &SamplingSplitWaveParamUnitWidget::pointChanged);
    const struct {
        PS::ParamId id;
        unsigned stored;
        int dial;
    } cases[] = {
        {PsId::WaveParam::StartPointsPoint, 5, 0},   {PsId::WaveParam::StartPointsPoint, 6, 1},
        {PsId::WaveParam::StartPointsPoint, 7, 1},   {PsId::WaveParam::StartPointsPoint, 0, 0},
        {PsId::WaveParam::LoopPointsTop, 1535, 0},   {PsId::WaveParam::LoopPointsTop, 1536, 1},
        {PsId::WaveParam::LoopPointsTop, 513024, 1000}, {PsId::WaveParam::LoopPointsEnd, 820004, 410000},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.stored);
        spy.clear();
        storeQuietly(c.stored, c.id);
        auto *dial = c.id.id == PsId::WaveParam::StartPointsPoint.id ? unit->startPart()
                     : c.id.id == PsId::WaveParam::LoopPointsTop.id  ? unit->loopPart()
                                                                     : unit->endPart();
        EXPECT_EQ(dial->value(), c.dial);
        ASSERT_EQ(spy.size(), 1);
        EXPECT_EQ(spy.at(0).at(0).toUInt(), 2u) << "set 7 drives split 2";
        EXPECT_DOUBLE_EQ(spy.at(0).at(2).toDouble(), c.dial / 410000.0);
    }

    // A start point in block 1, or a bank in block 0, must not be announced.
    spy.clear();
    storeQuietly(100, PsId::WaveParam::StartPointsPoint, {1});
    storeQuietly(100, PsId::WaveParam::StartPointsBank);
    EXPECT_EQ(spy.size(), 0) << "another block or parameter is not a point";
}

// 2·102500+4 is dial 102500, which is 0.5 of the stereo scale and 0.25 of the mono one. Each
// layout change announces start, loop and end, in that order, for split 3, and sends nothing.
TEST_F(WaveParamUnitTest, LayoutReannouncesThePointsAtItsScale)
{
    build(3, false);
    storeQuietly(2 * 102500 + 4, PsId::WaveParam::StartPointsPoint);
    QSignalSpy spy(unit, &SamplingSplitWaveParamUnitWidget::pointChanged);
    unit->setStereoOrMono(true);
    ASSERT_EQ(spy.size(), 3);
    EXPECT_EQ(spy.at(0).at(0).toUInt(), 3u);
    EXPECT_EQ(spy.at(0).at(1).value<SplitPointType::E>(), SplitPointType::Start);
    EXPECT_DOUBLE_EQ(spy.at(0).at(2).toDouble(), 0.5);
    EXPECT_EQ(spy.at(1).at(1).value<SplitPointType::E>(), SplitPointType::Loop);
    EXPECT_EQ(spy.at(2).at(1).value<SplitPointType::E>(), SplitPointType::End);
    spy.clear();
    unit->setStereoOrMono(false);
    ASSERT_EQ(spy.size(), 3);
    EXPECT_DOUBLE_EQ(spy.at(0).at(2).toDouble(), 0.25);
    EXPECT_EQ(traffic(PS::WaveParam).filter(QStringLiteral("=")), QStringList()) << "nothing is sent";
}

// A position times the layout's scale is rounded and clamped to the dial. For example, 0.5/410000
// in mono is 0.5, which becomes 1, and 7.0 in stereo becomes 1435000, clamped to 410000. These
// moves never announce back. The last Start case leaves dial 0, so 4 is stored.
TEST_F(WaveParamUnitTest, EditorPositionsSetTheDialsWithoutEchoingBack)
{
    build(10, false);
    QSignalSpy spy(unit, &SamplingSplitWaveParamUnitWidget::pointChanged);
    const struct {
        bool stereo;
        SplitPointType::E type;
        double position;
        int dial;
    } cases[] = {
        {false, SplitPointType::Start, 0.5, 205000},  {true, SplitPointType::Start, 0.5, 102500},
        {true, SplitPointType::Loop, 0.25, 51250},    {false, SplitPointType::End, 0.5 / 410000.0, 1},
        {true, SplitPointType::End, 0.5 / 205000.0, 1}, {false, SplitPointType::Loop, 1.5, 410000},
        {true, SplitPointType::Start, 7.0, 410000},   {false, SplitPointType::Start, -0.2, 0},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.position);
        unit->setStereoOrMono(c.stereo);
        spy.clear();
        unit->setSplitPointFromExternal(c.type, c.position);
        EXPECT_EQ(unit->pointPart(c.type)->value(), c.dial);
        EXPECT_EQ(spy.size(), 0);
    }
    EXPECT_EQ(stored(PsId::WaveParam::StartPointsPoint), 4u);

    clearSent();
    unit->setStereoOrMono(false);
    unit->setSplitPointFromExternal(SplitPointType::Start, 0.0);
    EXPECT_EQ(traffic(PS::WaveParam), QStringList()) << "an equal position changes nothing";
    // Type 3 is not a point, so the dials and the traffic stay as they were.
    unit->setSplitPointFromExternal(SplitPointType::E(3), 0.5);
    EXPECT_EQ(unit->startPart()->value(), 0);
    EXPECT_EQ(traffic(PS::WaveParam), QStringList());
}

// The keyboard keeps each sent value plus 2. Dial 1000 sends 2004; the shown unit first loads the
// wave (the Patch request) and afterwards reads the point back, so 2006 is stored. The dial then
// shows (2006−4)/2 = 1001, and nothing is resent.
TEST_F(WaveParamUnitTest, AWriteLoadsTheWaveAndTakesThePointTheKeyboardKept)
{
    build(0, true);
    kyv::vyro::midi::sim::SimFault keep;
    keep.kind = kyv::vyro::midi::sim::SimFault::KeepDifferentValue;
    keep.action = kyv::vyro::sysex::IPS;
    keep.valueOffset = 2;
    keyboard->injectFault(keep);
    unit->startPart()->setValue(1000);
    EXPECT_EQ(unit->startPart()->value(), 1001) << "the dial shows the point kept";
    EXPECT_EQ(stored(PsId::WaveParam::StartPointsPoint), 2006u);
    const QStringList sends = traffic(PS::WaveParam).filter(QStringLiteral("="));
    EXPECT_EQ(sends, QStringList({"8=2004"})) << "the kept point is not sent again";
    EXPECT_EQ(traffic(PS::Patch).first(), QStringLiteral("?105")) << "the wave is loaded first";
    EXPECT_TRUE(traffic(PS::WaveParam).contains(QStringLiteral("?8")));
}

// A unit never shown skips the read-back, so the container keeps the sent 2004 and the dial keeps
// 1000.
TEST_F(WaveParamUnitTest, ANeverShownUnitSkipsTheReadBack)
{
    build(0, false);
    kyv::vyro::midi::sim::SimFault keep;
    keep.kind = kyv::vyro::midi::sim::SimFault::KeepDifferentValue;
    keep.action = kyv::vyro::sysex::IPS;
    keep.valueOffset = 2;
    keyboard->injectFault(keep);
    unit->startPart()->setValue(1000);
    EXPECT_EQ(unit->startPart()->value(), 1000);
    EXPECT_EQ(stored(PsId::WaveParam::StartPointsPoint), 2004u);
    EXPECT_FALSE(traffic(PS::WaveParam).contains(QStringLiteral("?8")));
}

// For set 12 neither the tone request nor the format request is made. The stored 10004 is still
// shown as (10004−4)/2 = 5000.
TEST_F(WaveParamUnitTest, SetsAboveNineNeverLoadTheWave)
{
    build(12, true);
    unit->endPart()->setValue(500);
    unit->reloadSpecificWidget(unit->endPart());
    storeQuietly(10004, PsId::WaveParam::LoopPointsEnd);
    EXPECT_EQ(unit->endPart()->value(), 5000);
    EXPECT_EQ(traffic(PS::Patch), QStringList()) << "the tone part 1 plays is never asked";
    EXPECT_EQ(traffic(PS::WaveParam).filter(QStringLiteral("?4")), QStringList());
}

// The earlier 604 is dial 300. When loading fails, the write of 700 is not sent, one error is
// reported, and the dial returns to 300. A reload also reports one error and keeps 300.
TEST_F(WaveParamUnitTest, AWaveThatCannotBeLoadedStopsTheWrite)
{
    build(1, false);
    storeQuietly(2 * 300 + 4, PsId::WaveParam::StartPointsPoint);
    setWaveLoaded(false);
    clearSent();
    QSignalSpy errors(unit, &SamplingSplitWaveParamUnitWidget::communicationErrorOccured);
    unit->startPart()->setValue(700);
    EXPECT_EQ(errors.size(), 1);
    EXPECT_EQ(stored(PsId::WaveParam::StartPointsPoint), 604u);
    EXPECT_EQ(unit->startPart()->value(), 300) << "the dial shows the point the keyboard has";
    EXPECT_EQ(traffic(PS::WaveParam).filter(QStringLiteral("8=")), QStringList());

    errors.clear();
    unit->reload();
    EXPECT_EQ(errors.size(), 1);
    EXPECT_EQ(unit->startPart()->value(), 300);
}

// The three stored points 84, 104·256 and 124 read as 40, 50 and 60 after a single Patch request.
// The reload also leaves the unit flagged as needing a wave-format check.
TEST_F(WaveParamUnitTest, ReloadLoadsTheWaveOnceForAllDials)
{
    build(2, false);
    storeQuietly(2 * 40 + 4, PsId::WaveParam::StartPointsPoint);
    storeQuietly((2 * 50 + 4) * 256, PsId::WaveParam::LoopPointsTop);
    storeQuietly(2 * 60 + 4, PsId::WaveParam::LoopPointsEnd);
    clearSent();
    unit->reload();
    EXPECT_EQ(unit->startPart()->value(), 40);
    EXPECT_EQ(unit->loopPart()->value(), 50);
    EXPECT_EQ(unit->endPart()->value(), 60);
    EXPECT_EQ(traffic(PS::Patch), QStringList({"?105"}));
    EXPECT_TRUE(unit->waveFormatCheckRequired());
}

// Pressing and releasing on the bar holds and then frees the matching dial's slider.
TEST_F(WaveParamUnitTest, BarPressesReachTheDials)
{
    build(10, false);
    unit->performMouseButtonToSplitPointParts(SplitPointType::Loop, true);
    EXPECT_TRUE(unit->loopPart()->isSliderDown());
    unit->performMouseButtonToSplitPointParts(SplitPointType::Loop, false);
    EXPECT_FALSE(unit->loopPart()->isSliderDown());
    unit->performMouseButtonToSplitPointParts(SplitPointType::E(3), true);
}
