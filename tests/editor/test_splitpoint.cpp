/*
 * Tests the split-point layout arithmetic and the split-point editor widget. SplitPointLayout
 * works on positions normalised to 0..1 and measured in points of 1/resolution. It clamps a move
 * by a number of points, derives each bar's range within its split and each split's limits between
 * its neighbours, forces five splits into order below a valid resolution, and computes scale
 * ticks. The editor fixture builds five handles, each with start, loop and end bars, at a
 * resolution of 205000. It stretches every bar's throttle timer so that tests expire it by hand
 * through onTimer. The remaining tests drive drags, clicks, wheel steps, the Default action, the
 * disabled state and magnification with synthetic events.
 */
#include "editor/splitpointbar.h"
#include "editor/splitpointeditor.h"
#include "editor/splitpointhandle.h"
#include "editor/splitpointlayout.h"
#include "editor/splitpointscale.h"

#include <QAction>
#include <QApplication>
#include <QCursor>
#include <QImage>
#include <QMouseEvent>
#include <QSignalSpy>
#include <QWheelEvent>

#include <gtest/gtest.h>

using kyv::ted::gui::SplitPointBar;
using kyv::ted::gui::SplitPointEditor;
using kyv::ted::gui::SplitPointHandle;
using kyv::ted::gui::SplitPointLayout;
using kyv::ted::gui::SplitPointPositions;
using kyv::ted::gui::SplitPointScale;
namespace SplitPointType = kyv::ted::gui::SplitPointType;

namespace {

// toPoint converts a normalised position to whole points by rounding pos * r: for example 0.51 at
// r 100 gives 51.
qint64 toPoint(double pos, unsigned r)
{
    return qRound64(pos * r);
}

// pointAppended moves pos by n points of 1/r and keeps the result inside 0..1. For example, 0.5 +
// 1/100 = 0.51 and 0.5 - 4/100 = 0.46, while 0 - 1 stays 0 and 1 + 1 stays 1. With r 0 the
// position is returned unchanged.
TEST(SplitPointLayoutTest, PointAppended)
{
    const struct {
        double pos;
        qint64 n;
        unsigned r;
        double expected;
    } cases[] = {
        {0.5, 1, 100, 0.51}, {0.5, -4, 100, 0.46}, {0.0, -1, 100, 0.0}, {1.0, 1, 100, 1.0},
        {0.3, 5, 0, 0.3},  // no resolution: margins vanish
    };
    for (const auto &c : cases)
        EXPECT_DOUBLE_EQ(SplitPointLayout::pointAppended(c.pos, c.n, c.r), c.expected) << c.pos << " " << c.n;
    // fromPoint divides a point count by the resolution: 50 / 200 = 0.25.
    EXPECT_DOUBLE_EQ(SplitPointLayout::fromPoint(50, 200), 0.25);
}

TEST(SplitPointLayoutTest, RangesInsideAndBetweenSplits)
{
    SplitPointPositions p{0.5, 0.3, 0.7};
    // For start 0.5, loop 0.3, end 0.7 within limits 0.2..0.9 at 100 points: the start may rise to
    // one point below the end (0.69), the loop spans the limit's minimum up to the end, and the
    // end may fall to one point above the start (0.51).
    const SplitPointLayout::BarRanges r = SplitPointLayout::barRanges(p, 0.2, 0.9, 100);
    EXPECT_DOUBLE_EQ(r.start.min, 0.2);
    EXPECT_DOUBLE_EQ(r.start.max, 0.69);
    EXPECT_DOUBLE_EQ(r.loop.min, 0.2) << "the loop is held by the split's limit, not by its start";
    EXPECT_DOUBLE_EQ(r.loop.max, 0.7);
    EXPECT_DOUBLE_EQ(r.end.min, 0.51);
    EXPECT_DOUBLE_EQ(r.end.max, 0.9);
    SplitPointPositions loopAbove{0.5, 0.6, 0.7};
    // When the loop (0.6) lies above the start, the end's minimum is the loop, not the start plus
    // one point.
    EXPECT_DOUBLE_EQ(SplitPointLayout::barRanges(loopAbove, 0, 1, 100).end.min, 0.6);

    const QList<SplitPointPositions> splits = {{0.1, 0.15, 0.2}, {0.3, 0.25, 0.4}, {0.5, 0.6, 0.7}};
    // Neighbouring splits keep 4 points apart. Split 0's maximum is the next split's lowest point
    // 0.25 minus 0.04; split 1's range is 0.2 + 0.04 up to 0.5 - 0.04. The outer limits are 0 and
    // 1.
    const QList<SplitPointLayout::Range> limits = SplitPointLayout::splitLimits(splits, 100);
    ASSERT_EQ(limits.size(), 3);
    EXPECT_DOUBLE_EQ(limits[0].min, 0.0);
    EXPECT_DOUBLE_EQ(limits[0].max, 0.21) << "4 points below the lowest point of the next split";
    EXPECT_DOUBLE_EQ(limits[1].min, 0.24) << "4 points above the highest point of the previous split";
    EXPECT_DOUBLE_EQ(limits[1].max, 0.46);
    EXPECT_DOUBLE_EQ(limits[2].max, 1.0);
}

// The guarantees of the forced layout with five splits and a valid resolution of at least 25.
void expectOrdered(const QList<SplitPointPositions> &splits, unsigned r, unsigned v)
{
    // For split i, in points: the start is at least 5i and at least 4 past the previous end; the
    // end is at least one past the start and at most v - 5(4 - i), leaving room for the later
    // splits; the loop is not past the end. For example, with v 100000, split 0's end is at most
    // 99980.
    for (int i = 0; i < splits.size(); ++i) {
        const qint64 s = toPoint(splits[i].start, r), l = toPoint(splits[i].loop, r), e = toPoint(splits[i].end, r);
        EXPECT_GE(s, 5 * i) << "split " << i;
        if (i > 0) {
            EXPECT_GE(s, toPoint(splits[i - 1].end, r) + 4) << "split " << i;
        }
        EXPECT_GE(e, s + 1) << "split " << i;
        EXPECT_LE(e, qint64(v) - 5 * (4 - i)) << "split " << i;
        EXPECT_LE(l, e) << "split " << i;
    }
}

TEST(SplitPointLayoutTest, ForcedLayoutKeepsEverySplitInItsPlace)
{
    const unsigned r = 205000, v = 100000;
    // The three start sets are all splits at 0, all at 1, and a scrambled set. Each must need at
    // least one correction and end in the ordered layout.
    const QList<QList<SplitPointPositions>> starts = {
        QList<SplitPointPositions>(5, SplitPointPositions{0, 0, 0}),
        QList<SplitPointPositions>(5, SplitPointPositions{1, 1, 1}),
        {{0.9, 0.1, 0.2}, {0.1, 0.9, 0.3}, {0.4, 0.4, 0.4}, {0.0, 1.0, 0.5}, {0.7, 0.2, 0.1}},
    };
    for (QList<SplitPointPositions> splits : starts) {
        int moves = 0;
        SplitPointLayout::forceLayout(splits, r, v, [&](int, SplitPointType::E, double) { ++moves; });
        EXPECT_GT(moves, 0);
        expectOrdered(splits, r, v);
    }
    // Starting from all ones, every end is pushed down to exactly its upper bound: 99980, 99985,
    // ..., 100000 points.
    QList<SplitPointPositions> all = starts[1];
    SplitPointLayout::forceLayout(all, r, v, {});
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(toPoint(all[i].end, r), 100000 - 5 * (4 - i)) << "ends pushed down to their limit, split " << i;

    // A loop before its start survives.
    QList<SplitPointPositions> loopFirst = {{0.2, 0.1, 0.3}, {0.5, 0.5, 0.6}};
    // With the valid resolution equal to the resolution, an ordered pair of splits whose loop lies
    // below its start keeps that loop.
    SplitPointLayout::forceLayout(loopFirst, r, r, {});
    EXPECT_DOUBLE_EQ(loopFirst[0].loop, 0.1);

    QList<SplitPointPositions> untouched = starts[1];
    int moves = 0;
    // A valid resolution of 0 or a resolution of 0 leaves the layout alone and reports no moves.
    SplitPointLayout::forceLayout(untouched, r, 0, [&](int, SplitPointType::E, double) { ++moves; });
    SplitPointLayout::forceLayout(untouched, 0, v, [&](int, SplitPointType::E, double) { ++moves; });
    EXPECT_EQ(moves, 0);
}

TEST(SplitPointLayoutTest, ScaleTicks)
{
    // For a width of 512 at resolution 205000, the 11 ticks are 50 px apart from x 6 to x 506.
    // Each is labelled with a tenth of the resolution, and the last tick is flagged.
    const QList<SplitPointLayout::ScaleTick> ticks = SplitPointLayout::scaleTicks(512, 205000);
    ASSERT_EQ(ticks.size(), 11);
    EXPECT_EQ(ticks[0].x, 6);
    EXPECT_EQ(ticks[0].label, QStringLiteral("0"));
    EXPECT_EQ(ticks[1].x, 56);
    EXPECT_EQ(ticks[1].label, QStringLiteral("20500"));
    EXPECT_EQ(ticks[9].x, 456);
    EXPECT_TRUE(ticks.last().last);
    EXPECT_EQ(ticks.last().x, 506);
    EXPECT_EQ(ticks.last().label, QStringLiteral("205000"));
}

class SplitPointEditorTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        editor.initialize();
        editor.resize(600, 400);
        editor.show();
        editor.setResolution(205000);
        editor.setValidResolution(205000);
        for (SplitPointHandle *h : editor.handles())
            for (auto t : {SplitPointType::Start, SplitPointType::Loop, SplitPointType::End})
                h->bar(t)->timer()->setInterval(1000000);  // the test fires the throttle itself
    }
    // The throttle's single-shot timer runs out.
    static void fire(SplitPointBar *b)
    {
        // The timer is stopped first so that a real expiry cannot follow the simulated one.
        b->timer()->stop();
        b->onTimer();
    }
    SplitPointBar *bar(int split, SplitPointType::E type) { return editor.handles().at(split)->bar(type); }
    // setSplitPoint does not clamp, as the first editor test checks, so any layout can be placed
    // directly.
    void place(int split, double s, double l, double e)
    {
        editor.setSplitPoint(split, SplitPointType::End, e);
        editor.setSplitPoint(split, SplitPointType::Loop, l);
        editor.setSplitPoint(split, SplitPointType::Start, s);
    }
    void send(QWidget *w, QEvent::Type type, QPoint local, Qt::MouseButton button, Qt::MouseButtons buttons)
    {
        QMouseEvent event(type, QPointF(local), QPointF(w->mapToGlobal(local)), button, buttons, Qt::NoModifier);
        QApplication::sendEvent(w, &event);
    }
    // Moves the bar's left edge to x in its handle, as a drag that pressed the bar at (6, 5).
    void dragTo(SplitPointBar *b, int x)
    {
        QWidget *handle = b->parentWidget();
        // Adding 6 to x matches the press offset used by the drags, so after the move the bar's
        // left edge sits at x in handle coordinates.
        const QPoint global = handle->mapToGlobal(QPoint(x + 6, 0));
        const QPoint local = b->mapFromGlobal(global);
        send(b, QEvent::MouseMove, QPoint(local.x(), 5), Qt::NoButton, Qt::LeftButton);
    }

    SplitPointEditor editor;
};

// Each setSplitPoint call emits both overloads at once. The plain overload carries the type as an
// int, so Loop arrives as 1.
TEST_F(SplitPointEditorTest, SetSplitPointReportsAtOnceInBothForms)
{
    QSignalSpy typed(&editor, qOverload<unsigned, SplitPointType::E, double>(&SplitPointEditor::splitPointChanged));
    QSignalSpy plain(&editor, qOverload<unsigned, int, double>(&SplitPointEditor::splitPointChanged));
    editor.setSplitPoint(3, SplitPointType::Loop, 0.75);
    ASSERT_EQ(typed.count(), 1);
    ASSERT_EQ(plain.count(), 1);
    EXPECT_EQ(typed[0][0].toUInt(), 3u);
    EXPECT_EQ(typed[0][1].value<SplitPointType::E>(), SplitPointType::Loop);
    EXPECT_EQ(typed[0][2].toDouble(), 0.75);
    EXPECT_EQ(plain[0][1].toInt(), 1);
    EXPECT_EQ(bar(3, SplitPointType::Loop)->pos(), 0.75) << "not clamped";

    editor.setSplitPoint(5, SplitPointType::Start, 0.1);
    // Split 5 and type 3 fall outside the five handles and the three bar types, so these calls
    // emit nothing.
    editor.setSplitPoint(0, static_cast<SplitPointType::E>(3), 0.1);
    EXPECT_EQ(typed.count(), 1) << "unknown split or type does nothing";
}

TEST_F(SplitPointEditorTest, ForcedLayoutWithHalfTheScaleValid)
{
    // A valid resolution of 100000 puts the valid line at 100000 / 205000 on both the handles and
    // the scale.
    editor.setValidResolution(100000);
    EXPECT_DOUBLE_EQ(editor.handles().at(0)->validLine(), 100000 / 205000.0);
    EXPECT_DOUBLE_EQ(editor.scale()->validLine(), 100000 / 205000.0);
    // Every split is placed above the valid line, so updateAllHandlePositionWithMinMax has to pull
    // all five down and report each correction.
    for (int i = 0; i < 5; ++i)
        place(i, 0.9, 0.95, 1.0);
    QSignalSpy spy(&editor, qOverload<unsigned, SplitPointType::E, double>(&SplitPointEditor::splitPointChanged));
    editor.updateAllHandlePositionWithMinMax();
    EXPECT_GT(spy.count(), 0) << "every correction is reported";
    QList<SplitPointPositions> result;
    for (int i = 0; i < 5; ++i)
        result.append({bar(i, SplitPointType::Start)->pos(), bar(i, SplitPointType::Loop)->pos(),
                       bar(i, SplitPointType::End)->pos()});
    expectOrdered(result, 205000, 100000);
    EXPECT_LE(toPoint(result[4].end, 205000), 100000);
    EXPECT_LE(toPoint(result[3].end, 205000), 99995);
    EXPECT_LE(toPoint(result[2].end, 205000), 99990);
    // The last report of each point is its final position.
    for (const QList<QVariant> &args : spy)
        if (args[0].toUInt() == 4 && args[1].value<SplitPointType::E>() == SplitPointType::End) {
            EXPECT_EQ(args[2].toDouble(), result[4].end);
        }
}

TEST_F(SplitPointEditorTest, ValidResolutionWithoutResolutionIsIgnored)
{
    // A fresh editor has no resolution, so setValidResolution is refused: the value stays 0, the
    // valid line stays at 1.0, and no corrections are reported.
    SplitPointEditor fresh;
    fresh.initialize();
    fresh.setValidResolution(1000);
    EXPECT_EQ(fresh.validResolution(), 0u);
    EXPECT_EQ(fresh.handles().at(0)->validLine(), 1.0);
    fresh.setSplitPoint(0, SplitPointType::End, 0.5);
    QSignalSpy spy(&fresh, qOverload<unsigned, int, double>(&SplitPointEditor::splitPointChanged));
    fresh.updateAllHandlePositionWithMinMax();
    EXPECT_EQ(spy.count(), 0);
}

TEST_F(SplitPointEditorTest, DragReportsThrottledThenOnceOnRelease)
{
    place(0, 0.1, 0.2, 0.9);
    SplitPointBar *b = bar(0, SplitPointType::Start);
    QStringList events;
    QObject::connect(b, &SplitPointBar::pointChanged, [&](double d) { events << QStringLiteral("point %1").arg(d); });
    QObject::connect(b, &SplitPointBar::mouseButtonStateChanged,
                     [&](bool down) { events << (down ? QStringLiteral("down") : QStringLiteral("up")); });
    QSignalSpy editorMouse(&editor, &SplitPointEditor::mouseButtonStateChanged);

    send(b, QEvent::MouseButtonPress, QPoint(6, 5), Qt::LeftButton, Qt::LeftButton);
    EXPECT_EQ(events, QStringList{QStringLiteral("down")});
    // span is the distance the bar's left edge can travel, so a position equals x / span, as the
    // next expectation checks.
    const int span = b->parentWidget()->width() - b->width();
    dragTo(b, span / 4);
    dragTo(b, span / 3);
    // During the drag the bar only moves and starts its throttle timer; pointChanged waits for the
    // timer to run out.
    EXPECT_EQ(events.size(), 1) << "moves are not reported at once";
    EXPECT_TRUE(b->timer()->isActive());
    EXPECT_DOUBLE_EQ(b->pos(), double(span / 3) / span);

    // The expiry reports the current position and restarts the timer. A second expiry with no move
    // in between reports nothing and leaves the timer stopped.
    fire(b);  // the first interval ends
    ASSERT_EQ(events.size(), 2);
    EXPECT_EQ(events[1], QStringLiteral("point %1").arg(b->pos()));
    EXPECT_TRUE(b->timer()->isActive()) << "restarted after a report";
    fire(b);  // nothing moved since
    EXPECT_EQ(events.size(), 2);
    EXPECT_FALSE(b->timer()->isActive());

    // A drag to the far edge is clamped by the start's range to one point below the end at 0.9.
    dragTo(b, span);  // beyond the end's range: held one point below the end
    EXPECT_DOUBLE_EQ(b->pos(), SplitPointLayout::pointAppended(0.9, -1, 205000));
    EXPECT_TRUE(b->timer()->isActive());
    // The release flushes the pending position before announcing "up" and stops the timer. The
    // editor's mouse signal carries the split index, the bar type and the button state.
    send(b, QEvent::MouseButtonRelease, QPoint(6, 5), Qt::LeftButton, Qt::NoButton);
    ASSERT_EQ(events.size(), 4);
    EXPECT_EQ(events[2], QStringLiteral("point %1").arg(b->pos())) << "the final report comes first";
    EXPECT_EQ(events[3], QStringLiteral("up"));
    EXPECT_FALSE(b->timer()->isActive());
    ASSERT_EQ(editorMouse.count(), 2);
    EXPECT_EQ(editorMouse[1][0].toUInt(), 0u);
    EXPECT_EQ(editorMouse[1][2].toBool(), false);
}

TEST_F(SplitPointEditorTest, ClickWithoutMovementReportsTheUnchangedPositionOnce)
{
    place(2, 0.4, 0.45, 0.5);
    SplitPointBar *b = bar(2, SplitPointType::End);
    QSignalSpy points(b, &SplitPointBar::pointChanged);
    QSignalSpy editorMouse(&editor, &SplitPointEditor::mouseButtonStateChanged);
    // A press and release without movement still reports the position once, unchanged at 0.5.
    send(b, QEvent::MouseButtonPress, QPoint(3, 3), Qt::LeftButton, Qt::LeftButton);
    send(b, QEvent::MouseButtonRelease, QPoint(3, 3), Qt::LeftButton, Qt::NoButton);
    ASSERT_EQ(points.count(), 1);
    EXPECT_EQ(points[0][0].toDouble(), 0.5);
    ASSERT_EQ(editorMouse.count(), 2);
    EXPECT_EQ(editorMouse[0][0].toUInt(), 2u) << "the handle's index";
    EXPECT_EQ(editorMouse[0][1].value<SplitPointType::E>(), SplitPointType::End);
    EXPECT_TRUE(editorMouse[0][2].toBool());
    EXPECT_FALSE(editorMouse[1][2].toBool());
}

TEST_F(SplitPointEditorTest, DefaultActionMovesTheStartToItsMinimum)
{
    place(0, 0.1, 0.15, 0.2);
    place(1, 0.5, 0.6, 0.7);
    QSignalSpy spy(&editor, qOverload<unsigned, SplitPointType::E, double>(&SplitPointEditor::splitPointChanged));
    SplitPointBar *start1 = bar(1, SplitPointType::Start);
    ASSERT_EQ(start1->actions().size(), 1);
    EXPECT_EQ(start1->actions().first()->text(), QStringLiteral("Default"));
    // Default moves split 1's start to its minimum, 4 points above split 0's end: 0.2 + 4/205000.
    // It is reported once through the editor.
    start1->actions().first()->trigger();
    const double expected = SplitPointLayout::pointAppended(0.2, 4, 205000);
    EXPECT_DOUBLE_EQ(start1->pos(), expected);
    ASSERT_EQ(spy.count(), 1);
    EXPECT_EQ(spy[0][0].toUInt(), 1u);
    EXPECT_DOUBLE_EQ(spy[0][2].toDouble(), expected);

    // For split 0 there is no earlier split, so its minimum is 0.
    bar(0, SplitPointType::Start)->actions().first()->trigger();
    EXPECT_EQ(bar(0, SplitPointType::Start)->pos(), 0.0) << "split 0 starts at 0";
}

TEST_F(SplitPointEditorTest, WheelMovesOnePointAndTheCursorWithIt)
{
    // At resolution 20 one point is 0.05. Splits 1 to 4 sit at 1.0, so split 0 is bounded only by
    // its own points.
    editor.setResolution(20);  // one point is many pixels wide
    editor.setValidResolution(20);
    for (int i = 1; i < 5; ++i)
        place(i, 1.0, 1.0, 1.0);
    place(0, 0.2, 0.3, 0.5);
    SplitPointBar *b = bar(0, SplitPointType::End);
    const int oldX = b->x();
    QCursor::setPos(QPoint(300, 300));
    const QPoint cursorBefore = QCursor::pos();
    auto wheel = [&](int delta) {
        QWheelEvent event(QPointF(3, 3), QPointF(b->mapToGlobal(QPoint(3, 3))), QPoint(), QPoint(0, delta),
                          Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
        QApplication::sendEvent(b, &event);
    };
    // A wheel delta of -120 moves the end up by one point, 0.5 to 0.55. The cursor moves by the
    // same number of pixels as the bar.
    wheel(-120);  // down: one point up the scale
    EXPECT_DOUBLE_EQ(b->pos(), 0.55);
    EXPECT_GT(b->x(), oldX);
    EXPECT_EQ(QCursor::pos().x() - cursorBefore.x(), b->x() - oldX);
    wheel(120);
    wheel(120);
    EXPECT_DOUBLE_EQ(b->pos(), 0.45);
    // From 0.45, three steps down reach the loop at 0.3. Further steps are refused and leave the
    // cursor where it is.
    for (int i = 0; i < 3; ++i)
        wheel(120);
    EXPECT_DOUBLE_EQ(b->pos(), 0.3);
    const QPoint cursorAtLimit = QCursor::pos();
    wheel(120);
    EXPECT_DOUBLE_EQ(b->pos(), 0.3) << "held by the loop point";
    EXPECT_EQ(QCursor::pos(), cursorAtLimit);
}

TEST_F(SplitPointEditorTest, HandlesCarryTheirSplitNumbers)
{
    ASSERT_EQ(editor.handles().size(), 5);
    // Each handle's SPLIT_NUMBER property is its index, and a handle's own setPos is reported by
    // the editor under that index.
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(editor.handles().at(i)->property("SPLIT_NUMBER").toInt(), i);
    QSignalSpy spy(&editor, qOverload<unsigned, int, double>(&SplitPointEditor::splitPointChanged));
    editor.handles().at(4)->setPos(SplitPointType::Start, 0.9);
    ASSERT_EQ(spy.count(), 1);
    EXPECT_EQ(spy[0][0].toUInt(), 4u);
}

TEST_F(SplitPointEditorTest, DisabledEditorDrawsLighterAndIgnoresTheMouse)
{
    place(0, 0.0, 0.3, 0.6);
    SplitPointHandle *handle = editor.handles().at(0);
    QImage image = handle->grab().toImage();
    // The pixel near the handle's right edge is dark grey while enabled and a lighter grey once
    // disabled. The disabled scale draws its pixel lighter still, and a press on a disabled bar is
    // not reported.
    EXPECT_EQ(image.pixelColor(handle->width() - 3, 3), QColor(64, 64, 64));
    editor.setContentsEnables(false);
    EXPECT_FALSE(editor.scale()->isEnabled());
    image = handle->grab().toImage();
    EXPECT_EQ(image.pixelColor(handle->width() - 3, 3), QColor(128, 128, 128));
    EXPECT_EQ(editor.scale()->grab().toImage().pixelColor(editor.scale()->width() - 3, 3), QColor(234, 234, 234));
    QSignalSpy mouse(&editor, &SplitPointEditor::mouseButtonStateChanged);
    send(bar(0, SplitPointType::Loop), QEvent::MouseButtonPress, QPoint(3, 3), Qt::LeftButton, Qt::LeftButton);
    EXPECT_EQ(mouse.count(), 0);
}

TEST_F(SplitPointEditorTest, MagnificationWidensTheInnerWidget)
{
    // A magnification of 3 makes the inner widget three times the editor's width less 10 px.
    // Handles are 40 px high and the scale 50 px; end bars are 12 by 28 and loop bars 12 by 18,
    // both at y 11.
    editor.setMagnification(3.0);
    EXPECT_EQ(editor.widget()->width(), int(editor.width() * 3.0 - 10));
    EXPECT_EQ(editor.handles().at(0)->height(), 40);
    EXPECT_EQ(editor.scale()->height(), 50);
    SplitPointBar *b = bar(0, SplitPointType::End);
    editor.setSplitPoint(0, SplitPointType::End, 0.5);
    // The bar's x comes from barX, given the handle's width, the bar width of 12 and the position.
    EXPECT_EQ(b->x(), SplitPointLayout::barX(editor.handles().at(0)->width(), 12, 0.5));
    EXPECT_EQ(b->size(), QSize(12, 28));
    EXPECT_EQ(bar(0, SplitPointType::Loop)->size(), QSize(12, 18));
    EXPECT_EQ(bar(0, SplitPointType::Loop)->y(), 11);
    EXPECT_EQ(b->y(), 11);
}

}  // namespace
