/*
 * Checks the TVA envelope arithmetic and the graphs drawn from it. TvaEnvelopeCalculator turns
 * level codes and rate codes into levels, rates and segment times. TvaEnvelopeGraph chains those
 * times into points and maps seconds to pixels at its zoom, in pixels per second. It paints in its
 * child named main, whose totalTime is set by painting. The pitch graph places its points by
 * scaling rates and levels against maxima taken from its page's parameters. Static helpers are
 * checked against worked numbers, and widgets by grabbing images and reading pixels.
 */
#include "editor/pitchenvelopeeditorwidget.h"
#include "editor/pitchenvelopegraph.h"
#include "editor/simplefader.h"
#include "editor/tvaenvelopecalculator.h"
#include "editor/tvaenvelopegraph.h"
#include "editor/tvaenvelopegraphmain.h"

#include <QImage>
#include <QLabel>
#include <QScrollBar>

#include <gtest/gtest.h>

#include <cmath>

using kyv::ted::data::TvaEnvelopeCalculator;
using kyv::ted::gui::PitchEnvelopeEditorWidget;
using kyv::ted::gui::PitchEnvelopeGraph;
using kyv::ted::gui::PitchEnvelopeStep;
using kyv::ted::gui::TvaEnvelopeGraph;
using kyv::ted::gui::TvaEnvelopeStep;
namespace PS = kyv::vyro::sysex::PS;

namespace {

// Finds the drawing child by its object name main. It returns null if the graph has none.
kyv::ted::gui::TvaEnvelopeGraphMain *mainArea(const TvaEnvelopeGraph &graph)
{
    return graph.findChild<kyv::ted::gui::TvaEnvelopeGraphMain *>(QStringLiteral("main"));
}

TEST(TvaEnvelopeCalculatorTest, LevelCodes)
{
    // Codes 0 and 31 both give level 0, and 12287 gives 32752, the full-scale level the later
    // tests start from and fall from.
    const struct {
        unsigned code, level;
    } cases[] = {{0, 0}, {31, 0}, {32, 16}, {511, 240}, {512, 256}, {1024, 528}, {2048, 1072}, {12287, 32752}};
    for (const auto &c : cases)
        EXPECT_EQ(TvaEnvelopeCalculator::getLevel(c.code), c.level) << c.code;
}

TEST(TvaEnvelopeCalculatorTest, RateValues)
{
    // Linear codes below 0x20 map to themselves (5, 21). 0x35 gives 21*4+4-1 = 87, and 0xFF gives
    // 31*16384+16383.
    EXPECT_DOUBLE_EQ(TvaEnvelopeCalculator::getLinearRateFloatValue(0x05), 5);
    EXPECT_DOUBLE_EQ(TvaEnvelopeCalculator::getLinearRateFloatValue(0x15), 21);
    EXPECT_DOUBLE_EQ(TvaEnvelopeCalculator::getLinearRateFloatValue(0x35), 21 * 4 + 4 - 1);
    EXPECT_DOUBLE_EQ(TvaEnvelopeCalculator::getLinearRateFloatValue(0xFF), 31 * 16384.0 + 16384 - 1);
    // Exponential values are small fractions: 0x03 gives 12/2097152, 0x13 gives 76/2097152 and
    // 0xFF gives 31/32.
    EXPECT_DOUBLE_EQ(TvaEnvelopeCalculator::getExponentialRateFloatValue(0x03), 12 / 2097152.0);
    EXPECT_DOUBLE_EQ(TvaEnvelopeCalculator::getExponentialRateFloatValue(0x13), 19 * 4 / 2097152.0);
    EXPECT_DOUBLE_EQ(TvaEnvelopeCalculator::getExponentialRateFloatValue(0xFF), 31 / 32.0);
}

TEST(TvaEnvelopeCalculatorTest, SegmentTimes)
{
    // Equal start and end levels give a time of zero whatever the rate.
    for (unsigned r : {0u, 1u, 63u, 64u, 500u, 1023u})
        for (unsigned level : {0u, 16u, 32752u})
            EXPECT_EQ(TvaEnvelopeCalculator::getTime(level, level, r), 0.0) << r << " " << level;

    // r = 1023: the top four bits are all set, so the rising code is 255.
    const double rising = 32752 / ((31 * 16384.0 + 16384 - 1) * 42819 / 256);
    EXPECT_DOUBLE_EQ(TvaEnvelopeCalculator::getTime(0, 32752, 1023), rising);
    // r = 0: code 0 becomes 1 (a mantissa of 0 would never move).
    EXPECT_DOUBLE_EQ(TvaEnvelopeCalculator::getTime(0, 256, 0), 256 / (1 * 42819 / 256.0));
    // r = 0x2C4: h = 11 -> code (12 << 4) | 1.
    EXPECT_DOUBLE_EQ(TvaEnvelopeCalculator::getTime(100, 356, 0x2C4),
                     256 / (TvaEnvelopeCalculator::getLinearRateFloatValue(0xC1) * 42819 / 256));

    // Falling to zero from full scale is timed to about level 8.
    const double k = TvaEnvelopeCalculator::getExponentialRateFloatValue(255);
    // The log of 1/4096 means falling to 32752/4096, about 8, at a factor of 1 - k/16 per step,
    // divided by 42819.
    EXPECT_DOUBLE_EQ(TvaEnvelopeCalculator::getTime(32752, 0, 1023),
                     std::log(1 / 4096.0) / std::log(1 - k / 16) / 42819);
    // h = 14 also uses code 255 when falling.
    EXPECT_DOUBLE_EQ(TvaEnvelopeCalculator::getTime(32752, 0, 14 << 6), TvaEnvelopeCalculator::getTime(32752, 0, 1023));
    // h = 0 with bit 5 set: 0x20 | bits 1..4.
    const double k2 = TvaEnvelopeCalculator::getExponentialRateFloatValue(0x20 | 0x3);
    // Falling from 1000 to 500 is a halving, hence the log of 0.5.
    EXPECT_DOUBLE_EQ(TvaEnvelopeCalculator::getTime(1000, 500, 0x26),
                     std::log(0.5) / std::log(1 - k2 / 16) / 42819);
    // Both logs are negative, so a fall still gives a positive time.
    EXPECT_GT(TvaEnvelopeCalculator::getTime(1000, 500, 0x26), 0);
}

// A new graph has no centre line, a zoom of 500, scroll position 0, a minimum of 100x100 and its
// seven named children. totalTime is -1 until steps are painted.
TEST(TvaEnvelopeGraphTest, FormAndInitialState)
{
    TvaEnvelopeGraph graph;
    EXPECT_FALSE(graph.m_horzCenterLineExist);
    EXPECT_EQ(graph.horzRatio(), 500u) << "the zoom opens at 500 pixels per second";
    EXPECT_EQ(graph.horzPosition(), 0u);
    EXPECT_EQ(graph.minimumSize(), QSize(100, 100));
    for (const char *name : {"vertRuler", "main", "pad", "horzRuler", "horizontalScrollBar", "label", "ratio"})
        EXPECT_NE(graph.findChild<QWidget *>(QString::fromLatin1(name)), nullptr) << name;
    EXPECT_EQ(graph.findChild<QLabel *>(QStringLiteral("label"))->text(), QStringLiteral("magnification"));
    EXPECT_EQ(mainArea(graph)->totalTime(), -1.0);
}

// The magnification fader drives the zoom.
TEST(TvaEnvelopeGraphTest, ZoomFollowsTheFader)
{
    // The fader opens at the zoom's 500, ranges from 1 to 1000000 and moves 100 per drag step and
    // 10 per wheel step. Setting it to 2000 sets the zoom to 2000.
    TvaEnvelopeGraph graph;
    auto *fader = graph.findChild<kyv::ted::gui::SimpleFader *>(QStringLiteral("ratio"));
    ASSERT_NE(fader, nullptr);
    EXPECT_EQ(fader->value(), 500u);
    EXPECT_EQ(fader->minimum(), 1u);
    EXPECT_EQ(fader->maximum(), 1000000u);
    EXPECT_EQ(fader->m_dragStep, 100);
    EXPECT_EQ(fader->m_wheelStep, 10);
    fader->setValue(2000);
    EXPECT_EQ(graph.horzRatio(), 2000u);
}

TEST(TvaEnvelopeGraphTest, TwoSecondsSpanAThousandPixelsAndTheRulerCountsTenths)
{
    // 2 s at 500 px/s is 1000 px, and a scroll of 300 moves it to 700.
    EXPECT_EQ(TvaEnvelopeGraph::timeToX(2.0, 500, 0), 1000);
    EXPECT_EQ(TvaEnvelopeGraph::timeToX(2.0, 500, 300), 700);
    // At 500 px/s a tenth of a second is 50 px, so a width of 400 holds ticks at 0, 50, ... 400:
    // nine ticks.
    const QList<TvaEnvelopeGraph::RulerTick> ticks = TvaEnvelopeGraph::timeRulerTicks(400, 500, 0);
    ASSERT_EQ(ticks.size(), 9);  // 0, 50, ... 400
    const char *labels[] = {"0.000", "0.100", "0.200", "0.300", "0.400", "0.500", "0.600", "0.700", "0.800"};
    for (int i = 0; i < ticks.size(); ++i) {
        EXPECT_EQ(ticks.at(i).x, 50 * i);
        EXPECT_EQ(ticks.at(i).label, QString::fromLatin1(labels[i]));
    }
    // Scrolled by 1000 pixels: ticks further left than -100 are left out, labels keep counting.
    const QList<TvaEnvelopeGraph::RulerTick> scrolled = TvaEnvelopeGraph::timeRulerTicks(100, 500, 1000);
    ASSERT_FALSE(scrolled.isEmpty());
    EXPECT_EQ(scrolled.first().x, -100);
    EXPECT_EQ(scrolled.first().label, QStringLiteral("1.800"));
    EXPECT_EQ(scrolled.last().x, 100);
    EXPECT_EQ(scrolled.last().label, QStringLiteral("2.200"));
}

TEST(TvaEnvelopeGraphTest, EnvelopePointsChainTheSegmentTimes)
{
    const QList<TvaEnvelopeStep> steps = {{0, 0}, {12287, 700}, {2048, 600}, {0, 500}};
    // Each step is a level code with a rate. The first point is at (0, 0). Each following x adds
    // the time from the previous level to this one. y is the level over 32767, so code 12287 gives
    // 32752/32767.
    const QList<QPointF> points = TvaEnvelopeGraph::envelopePoints(steps);
    ASSERT_EQ(points.size(), 4);
    EXPECT_EQ(points.at(0), QPointF(0, 0));
    const double t1 = TvaEnvelopeCalculator::getTime(0, 32752, 700);
    const double t2 = t1 + TvaEnvelopeCalculator::getTime(32752, 1072, 600);
    const double t3 = t2 + TvaEnvelopeCalculator::getTime(1072, 0, 500);
    EXPECT_DOUBLE_EQ(points.at(1).x(), t1);
    EXPECT_DOUBLE_EQ(points.at(1).y(), 32752 / 32767.0);
    EXPECT_DOUBLE_EQ(points.at(2).x(), t2);
    EXPECT_DOUBLE_EQ(points.at(3).x(), t3);
    EXPECT_DOUBLE_EQ(points.at(3).y(), 0.0);
}

TEST(TvaEnvelopeGraphTest, PaintSetsTheTotalTimeAndTheScrollRange)
{
    TvaEnvelopeGraph graph;
    graph.resize(400, 300);
    graph.show();
    QScrollBar *bar = graph.findChild<QScrollBar *>(QStringLiteral("horizontalScrollBar"));
    const int builtMaximum = bar->maximum();
    EXPECT_EQ(mainArea(graph)->totalTime(), -1.0) << "shown before any steps";
    EXPECT_EQ(bar->maximum(), builtMaximum);

    // A single step draws the white background and a total time of 0.
    graph.setSteps({{6000, 0}});
    // With one step there is no segment to draw, and the middle pixel shows the white background.
    QImage image = mainArea(graph)->grab().toImage();
    EXPECT_EQ(mainArea(graph)->totalTime(), 0.0);
    EXPECT_EQ(image.pixelColor(image.width() / 2, image.height() / 2), QColor(Qt::white));

    const QList<TvaEnvelopeStep> steps = {{0, 0}, {12287, 0x280}, {2048, 0x200}};
    const QList<QPointF> points = TvaEnvelopeGraph::envelopePoints(steps);
    const double total = points.last().x();
    graph.setSteps(steps);
    image = mainArea(graph)->grab().toImage();
    EXPECT_DOUBLE_EQ(mainArea(graph)->totalTime(), total);
    graph.updateHorizontalScrollBar();
    // The scroll range is the total seconds times 500 px/s, and one page is the width of main.
    EXPECT_EQ(bar->maximum(), int(total * 500));
    EXPECT_EQ(bar->pageStep(), mainArea(graph)->width());
    // The first segment is black, the second red; look at the middle of each.
    const int h = image.height();
    auto middle = [&](int i) {
        const QPointF a = points.at(i), b = points.at(i + 1);
        // The y axis is flipped, since level 0 lies at the bottom row of the image.
        return QPoint(TvaEnvelopeGraph::timeToX((a.x() + b.x()) / 2, 500, 0), int(h - (a.y() + b.y()) / 2 * h));
    };
    const QColor first = image.pixelColor(middle(0));
    const QColor second = image.pixelColor(middle(1));
    EXPECT_LT(first.lightness(), 80);
    EXPECT_GT(second.red(), 200);
    EXPECT_LT(second.green(), 100);
}

TEST(TvaEnvelopeGraphTest, EmptyStepsPaintNothingAndKeepTheTotalTime)
{
    TvaEnvelopeGraph graph;
    graph.resize(300, 200);
    graph.setSteps({{0, 0}, {12287, 900}});
    (void)mainArea(graph)->grab();
    const double total = mainArea(graph)->totalTime();
    EXPECT_GT(total, 0);
    // Painting with no steps draws nothing and leaves the previous total time in place.
    graph.setSteps({});
    (void)mainArea(graph)->grab();
    EXPECT_EQ(mainArea(graph)->totalTime(), total);
}

// Lets a test choose the category and the level and rate parameter ids from which the graph reads
// its maxima.
class TestPitchPage : public PitchEnvelopeEditorWidget
{
public:
    PS::Category category() const override { return m_category; }
    unsigned levelId() const override { return m_levelId; }
    unsigned rateId() const override { return m_rateId; }
    PS::Category m_category = PS::Synth;
    unsigned m_levelId = 0;
    unsigned m_rateId = 0;
};

// A parameter of the category with the given attribute maximum (or none).
int findParameterWithMaximum(PS::Category category, std::function<bool(qint32)> wanted)
{
    // Returns the first attribute index whose maxValue satisfies wanted, or -1 if there is none.
    const PS::PsCategoryInfo &info = PS::PsUtility::categoryInfo(category);
    for (int i = 0; i < info.attribEntries; ++i)
        if (wanted(info.attribTable[i].maxValue))
            return i;
    return -1;
}

TEST(PitchEnvelopeGraphTest, PointsSpacedByRates)
{
    const QList<PitchEnvelopeStep> zeroRates = {{0, 0}, {50, 0}, {100, 0}};
    // The first field is scaled against 100, so levels 0, 50 and 100 fall to y 100, 50 and 0 in a
    // box 100 high. With three steps each segment is at most 200/2 = 100 wide. A rate of 0 gives
    // the full 100.
    const QList<QPointF> pts = PitchEnvelopeGraph::points(zeroRates, 100, 127, 200, 100);
    ASSERT_EQ(pts.size(), 3);
    EXPECT_EQ(pts.at(0), QPointF(0, 100));
    EXPECT_EQ(pts.at(1), QPointF(100, 50));
    EXPECT_EQ(pts.at(2), QPointF(200, 0));
    // Rate 127 equals its maximum, so the first segment has no width and the second, at rate 0,
    // ends at x 100.
    const QList<QPointF> full = PitchEnvelopeGraph::points({{0, 0}, {100, 127}, {0, 0}}, 100, 127, 200, 100);
    EXPECT_EQ(full.at(1).x(), 0.0) << "a rate at its maximum gives a segment of no width";
    EXPECT_EQ(full.at(2).x(), 100.0);
    // A zero maximum for either field gives no points at all.
    EXPECT_TRUE(PitchEnvelopeGraph::points(zeroRates, 0, 127, 200, 100).isEmpty());
    EXPECT_TRUE(PitchEnvelopeGraph::points(zeroRates, 100, 0, 200, 100).isEmpty());
}

TEST(PitchEnvelopeGraphTest, PaintsThroughThePagesParametersAndSkipsAZeroMaximum)
{
    TestPitchPage page;
    page.resize(300, 200);
    const int positive = findParameterWithMaximum(PS::Synth, [](qint32 m) { return m > 10; });
    const int zero = findParameterWithMaximum(PS::Synth, [](qint32 m) { return m == 0; });
    ASSERT_GE(positive, 0);
    page.m_levelId = page.m_rateId = unsigned(positive);
    auto *graph = new PitchEnvelopeGraph(&page);
    graph->resize(200, 100);
    EXPECT_EQ(graph->minimumSize(), QSize(100, 100));
    // The steps are set directly, and their values go beyond the parameter's maximum.
    graph->m_steps = {{0, 0}, {1000000, 0}};
    QImage image = graph->grab().toImage();
    EXPECT_EQ(image.pixelColor(190, 50), QColor(Qt::white)) << "background filled";
    // A dark pixel near the bottom left shows the line starting there.
    EXPECT_LT(image.pixelColor(1, 98).lightness(), 100) << "the line starts at the bottom left";

    if (zero >= 0) {
        page.m_levelId = unsigned(zero);
        auto *unpainted = new PitchEnvelopeGraph(&page);
        unpainted->resize(200, 100);
        unpainted->m_steps = graph->m_steps;
        QPalette pal = unpainted->palette();
        pal.setColor(QPalette::Window, Qt::green);
        unpainted->setPalette(pal);
        unpainted->setAutoFillBackground(true);
        image = unpainted->grab().toImage();
        // The pixel keeps the palette's green, so neither background nor line was drawn.
        EXPECT_EQ(image.pixelColor(100, 50), QColor(Qt::green)) << "no division by a zero maximum";
    }
}

}  // namespace
