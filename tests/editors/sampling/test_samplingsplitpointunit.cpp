// The split-point unit: zoom steps and their limits, the scroll position across a zoom,
// the wave-format label and the point scale of each layout.
#include "editors/sampling/samplingsplitpointunitwidget.h"

#include "editor/splitpointeditor.h"

#include <QScrollBar>
#include <QToolButton>

#include <gtest/gtest.h>

#include "formchild.h"
#include <cmath>

using kyv::ted::gui::SamplingSplitPointUnitWidget;

namespace {

// The unit is shown at a fixed size so its split-point editor has a real width and its scroll bar
// a real range.
class SplitPointUnitTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        unit.resize(600, 320);
        unit.initialize();
        unit.show();
    }
    QToolButton *expansion() const { return formChild<QToolButton>(unit, "expansion"); }
    QToolButton *reduction() const { return formChild<QToolButton>(unit, "reduction"); }
    QScrollBar *bar() const
    {
        return formChild<kyv::ted::gui::SplitPointEditor>(unit, "splitPoints")->horizontalScrollBar();
    }

    SamplingSplitPointUnitWidget unit;
};

}  // namespace

TEST_F(SplitPointUnitTest, StartsUnzoomedWithOnlyExpansionEnabled)
{
    EXPECT_DOUBLE_EQ(unit.magnification(), 1.0);
    EXPECT_TRUE(expansion()->isEnabled());
    EXPECT_FALSE(reduction()->isEnabled());
    EXPECT_DOUBLE_EQ(formChild<kyv::ted::gui::SplitPointEditor>(unit, "splitPoints")->magnification(), 1.0);
}

TEST_F(SplitPointUnitTest, ZoomStepsStopAtFiveHundredAndAtOne)
{
    for (int i = 0; i < 18; ++i)
        expansion()->click();
    EXPECT_NEAR(unit.magnification(), std::pow(1.4, 18), 1e-6);
    EXPECT_NEAR(unit.magnification(), 426.9, 0.05);
    EXPECT_TRUE(expansion()->isEnabled());

    expansion()->click();  // asks for about 597.6
    EXPECT_DOUBLE_EQ(unit.magnification(), 500.0);
    EXPECT_FALSE(expansion()->isEnabled());
    EXPECT_DOUBLE_EQ(formChild<kyv::ted::gui::SplitPointEditor>(unit, "splitPoints")->magnification(), 500.0);

    reduction()->click();
    EXPECT_NEAR(unit.magnification(), 500.0 / 1.4, 1e-9);
    EXPECT_TRUE(expansion()->isEnabled());
    expansion()->click();  // back to 500 by rounding: not above the top, still enabled
    EXPECT_NEAR(unit.magnification(), 500.0, 1e-9);
    EXPECT_TRUE(expansion()->isEnabled());
    expansion()->click();
    EXPECT_DOUBLE_EQ(unit.magnification(), 500.0);
    EXPECT_FALSE(expansion()->isEnabled());

    unit.setMaginification(1.4);
    EXPECT_TRUE(reduction()->isEnabled());
    reduction()->click();
    EXPECT_DOUBLE_EQ(unit.magnification(), 1.0);
    EXPECT_FALSE(reduction()->isEnabled());
}

// A zoom of 1.4^3 gives the bar a range. A bar held at its right end stays there across a zoom, a
// middle position keeps its ratio within 1%, and a zoom back to 1.0 returns the bar to its start.
TEST_F(SplitPointUnitTest, ScrollPositionStaysProportionalAcrossAZoom)
{
    unit.setMaginification(1.4 * 1.4 * 1.4);
    ASSERT_GT(bar()->maximum(), 0);
    bar()->setValue(bar()->maximum());
    expansion()->click();
    EXPECT_EQ(bar()->value(), bar()->maximum()) << "the right end stays in view";

    bar()->setValue(bar()->maximum() / 2);
    const double before = double(bar()->value()) / bar()->maximum();
    reduction()->click();
    ASSERT_GT(bar()->maximum(), 0);
    EXPECT_NEAR(double(bar()->value()) / bar()->maximum(), before, 0.01);

    unit.setMaginification(1.0);
    EXPECT_EQ(bar()->value(), bar()->minimum());
}

// Only a rate of exactly 42819 reads as 42kHz: 42818, 42820, 21409 and 0 all show 21kHz. The
// layout word follows the stereo flag alone.
TEST_F(SplitPointUnitTest, LabelNamesRateAndLayout)
{
    EXPECT_EQ(formChild<QLabel>(unit, "waveFormat")->text(), QStringLiteral("42kHz Mono"))
        << "before the first reload";
    EXPECT_EQ(unit.samplingFreq(), 42819u);
    EXPECT_FALSE(unit.stereo());

    struct Case {
        unsigned int rate;
        bool stereo;
        const char *text;
    };
    const Case cases[] = {
        {42819, true, "42kHz Stereo"}, {42819, false, "42kHz Mono"}, {0, false, "21kHz Mono"},
        {42818, true, "21kHz Stereo"}, {21409, false, "21kHz Mono"}, {42820, false, "21kHz Mono"},
    };
    for (const Case &c : cases) {
        unit.setSamplingFreq(c.rate);
        unit.setStereoOrMono(c.stereo);
        EXPECT_EQ(formChild<QLabel>(unit, "waveFormat")->text(), QString::fromLatin1(c.text)) << c.rate;
    }
}

// Stereo halves the point scale, so the middle of the bar is point 102500 in stereo and 205000 in
// mono.
TEST_F(SplitPointUnitTest, LayoutSetsThePointScale)
{
    kyv::ted::gui::SplitPointEditor *editor = formChild<kyv::ted::gui::SplitPointEditor>(unit, "splitPoints");
    unit.setStereoOrMono(true);
    EXPECT_EQ(editor->resolution(), 205000u);
    EXPECT_DOUBLE_EQ(editor->resolution() * 0.5, 102500.0);
    unit.setStereoOrMono(false);
    EXPECT_EQ(editor->resolution(), 410000u);
    EXPECT_DOUBLE_EQ(editor->resolution() * 0.5, 205000.0);
}
