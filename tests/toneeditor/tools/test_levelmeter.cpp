// The level meter: where a click lands, the paced signals of the column timers, and
// what it paints.
#include "toneeditor/tools/levelmeter.h"

#include <QImage>
#include <QMouseEvent>
#include <QSignalSpy>
#include <QTimer>

#include <gtest/gtest.h>

namespace {

using kyv::ted::gui::LevelMeter;

// Fixture holding a meter 24 pixels wide per column for its default 16 columns and 50 pixels high.
// Each column's send timer is cut to 1 ms, so paced signals arrive within a short wait.
class LevelMeterTest : public ::testing::Test
{
protected:
    LevelMeterTest()
    {
        // 16 * 24 = 384 pixels wide, so column i spans x from 24*i to 24*i+23 in the cases below.
        meter.resize(16 * 24, 50);
        for (int i = 0; i < meter.columnCount(); ++i)
            meter.sendTimer(i)->setInterval(1);
    }

    void press(QPoint pos)
    {
        // Sends the press straight to the meter, so no window has to be shown for it to arrive.
        QMouseEvent event(QEvent::MouseButtonPress, pos, meter.mapToGlobal(pos), Qt::LeftButton,
                          Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(&meter, &event);
    }
    // `buttons` decides whether the move is a drag (left button held) or only a hover.
    void move(QPoint pos, Qt::MouseButtons buttons)
    {
        QMouseEvent event(QEvent::MouseMove, pos, meter.mapToGlobal(pos), Qt::NoButton, buttons,
                          Qt::NoModifier);
        QCoreApplication::sendEvent(&meter, &event);
    }
    // Lets some ticks of the running timers pass.
    static void ticks() { QTest::qWait(20); }

    LevelMeter meter;
};

TEST_F(LevelMeterTest, StartsWithSixteenColumnsAtZero)
{
    ASSERT_EQ(meter.columnCount(), 16);
    for (int i = 0; i < 16; ++i) {
        EXPECT_EQ(meter.value(i), 0);
        EXPECT_EQ(meter.sendTimer(i)->property("column").toInt(), i);
        EXPECT_FALSE(meter.sendTimer(i)->property("prev").isValid());
    }
    EXPECT_EQ(meter.hoverColumn(), -1);
    EXPECT_EQ(meter.minimumHeight(), 50);
    EXPECT_TRUE(meter.hasMouseTracking());
    // A meter built outside the fixture keeps its default 50 ms interval.
    EXPECT_EQ(LevelMeter().sendTimer(0)->interval(), 50);
}

TEST_F(LevelMeterTest, ColumnUnderAPositionFloorsItsX)
{
    const struct {
        int x;
        int column;
    } cases[] = {{-24, -1}, {-23, -1}, {-10, -1}, {-1, -1}, {0, 0}, {23, 0}, {24, 1}, {383, 15}, {384, -1}};
    for (const auto &c : cases)
        EXPECT_EQ(meter.columnFromPos(QPoint(c.x, 10)), c.column) << c.x;
}

TEST_F(LevelMeterTest, HeightOfAClickGivesTheValue)
{
    const struct {
        int y;
        int value;
    } cases[] = {{0, 127}, {25, 63}, {49, 2}, {-10, 127}, {50, 0}, {80, 0}};
    for (const auto &c : cases) {
        // Column 3 is set to -1 before each press, so even the cases expecting 0 prove that the
        // press wrote the value.
        meter.setValue(3, -1);
        press(QPoint(3 * 24 + 5, c.y));
        EXPECT_EQ(meter.value(3), c.value) << c.y;
        // A press also starts that column's send timer, which emits the value later.
        EXPECT_TRUE(meter.sendTimer(3)->isActive());
    }
    // At a height over 127 pixels the bottom row gives 0.
    meter.resize(meter.width(), 200);
    press(QPoint(5, 199));
    EXPECT_EQ(meter.value(0), 0);
}

TEST_F(LevelMeterTest, ClicksOutsideTheColumnsSetNothing)
{
    // Presses left of the meter and at or past its right edge must neither set a value nor start a
    // timer.
    QSignalSpy changed(&meter, &LevelMeter::valueChanged);
    for (int x : {-10, -1, 16 * 24, 1000})
        press(QPoint(x, 10));
    for (int i = 0; i < 16; ++i) {
        EXPECT_EQ(meter.value(i), 0) << i;
        EXPECT_FALSE(meter.sendTimer(i)->isActive()) << i;
    }
    // Waiting for ticks lets a signal from any wrongly started timer show up before the spy is
    // checked.
    ticks();
    EXPECT_TRUE(changed.isEmpty());
}

TEST_F(LevelMeterTest, TicksSendOnlyChangesAndTheFirstTickAlways)
{
    QSignalSpy changed(&meter, &LevelMeter::valueChanged);
    // The first tick sends even a value equal to the column's old one.
    meter.setValueWithTimer(1, 0);
    QTRY_COMPARE_WITH_TIMEOUT(changed.size(), 1, 60000);
    EXPECT_EQ(changed.at(0), (QVariantList{1, 0}));
    // Later ticks with the value unchanged emit nothing, so the count stays at 1.
    ticks();
    EXPECT_EQ(changed.size(), 1);

    // A drag: each change goes out once, with its own value.
    move(QPoint(30, 0), Qt::LeftButton);
    QTRY_COMPARE_WITH_TIMEOUT(changed.size(), 2, 60000);
    EXPECT_EQ(changed.at(1), (QVariantList{1, 127}));
    // A second move to the same point gives the same value, so no new signal follows.
    move(QPoint(30, 0), Qt::LeftButton);
    ticks();
    EXPECT_EQ(changed.size(), 2);
    // Moves without the button only hover.
    move(QPoint(30, 49), Qt::NoButton);
    ticks();
    EXPECT_EQ(changed.size(), 2);
    EXPECT_EQ(meter.value(1), 127);
}

TEST_F(LevelMeterTest, PrevSurvivesClear)
{
    QSignalSpy changed(&meter, &LevelMeter::valueChanged);
    press(QPoint(5, 25));
    QTRY_COMPARE_WITH_TIMEOUT(changed.size(), 1, 60000);
    EXPECT_EQ(changed.at(0), (QVariantList{0, 63}));

    // clear emits 0 for each of the 16 columns at once and stops their timers, but keeps each
    // timer's "prev" property.
    meter.clear();
    ASSERT_EQ(changed.size(), 17);
    for (int i = 0; i < 16; ++i) {
        EXPECT_EQ(changed.at(1 + i), (QVariantList{i, 0}));
        EXPECT_FALSE(meter.sendTimer(i)->isActive());
    }
    // prev still holds 63 from the last tick before clear, although the column now reads 0.
    EXPECT_EQ(meter.sendTimer(0)->property("prev").toInt(), 63);

    // The same value again: its ticks find what the last tick sent.
    press(QPoint(5, 25));
    ASSERT_TRUE(meter.sendTimer(0)->isActive());
    ticks();
    EXPECT_EQ(changed.size(), 17);
    // The top row gives 127, which differs from prev and is sent.
    press(QPoint(5, 0));
    QTRY_COMPARE_WITH_TIMEOUT(changed.size(), 18, 60000);
    EXPECT_EQ(changed.at(17), (QVariantList{0, 127}));
}

TEST_F(LevelMeterTest, SetValueEmitsAtOnceEvenUnchanged)
{
    QSignalSpy changed(&meter, &LevelMeter::valueChanged);
    // setValue emits at once and every time, even when the value does not change.
    meter.setValue(4, 10);
    meter.setValue(4, 10);
    EXPECT_EQ(changed.size(), 2);
    // setValueWithTimer stores the value at once but leaves the signal to the column's timer.
    meter.setValueWithTimer(5, 20);
    EXPECT_EQ(changed.size(), 2);
    EXPECT_EQ(meter.value(5), 20);
    QTRY_COMPARE_WITH_TIMEOUT(changed.size(), 3, 60000);
    EXPECT_EQ(changed.at(2), (QVariantList{5, 20}));
}

TEST_F(LevelMeterTest, ColumnCountAddsAndRemovesColumns)
{
    // With zero columns a press hits no column, and painting still yields a valid image.
    meter.setColumnCount(0);
    EXPECT_EQ(meter.columnCount(), 0);
    QSignalSpy changed(&meter, &LevelMeter::valueChanged);
    press(QPoint(5, 5));
    EXPECT_EQ(meter.columnFromPos(QPoint(5, 5)), -1);
    const QImage empty = meter.grab().toImage();
    EXPECT_FALSE(empty.isNull());

    // New columns get a timer carrying their own index and the default 50 ms interval, not the
    // fixture's 1 ms.
    meter.setColumnCount(3);
    ASSERT_EQ(meter.columnCount(), 3);
    EXPECT_EQ(meter.sendTimer(2)->property("column").toInt(), 2);
    EXPECT_EQ(meter.sendTimer(2)->interval(), 50);
    // x=72 would start a fourth column, which lies past the three that exist.
    EXPECT_EQ(meter.columnFromPos(QPoint(3 * 24, 5)), -1);
    EXPECT_TRUE(changed.isEmpty());
}

TEST_F(LevelMeterTest, PaintsGreenBarsOverDarkColumnsAndAHoverShade)
{
    // 100 rows, so a bar's top row can be read directly against the 0 to 127 scale.
    meter.resize(16 * 24, 100);
    meter.setValue(0, 127);
    meter.setValue(1, 0);
    meter.setValue(2, 64);
    const QImage image = meter.grab().toImage();
    // "Green" means a green channel of at least 150 with no red or blue, so neither the dark
    // column ground nor the hover shade counts.
    const auto green = [&](int x, int y) {
        const QColor c = image.pixelColor(x, y);
        return c.green() >= 150 && c.red() == 0 && c.blue() == 0;
    };
    // Column 0 at 127 is filled from the top row to the bottom row.
    EXPECT_TRUE(green(2, 0));
    EXPECT_TRUE(green(2, 99));
    // Column 1 at 0 has no bar, so only its dark ground shows.
    EXPECT_FALSE(green(26, 99));
    EXPECT_LT(image.pixelColor(26, 50).green(), 100);
    // Value 64 of 127: the bar's top is row trunc((1 - 64 / 127) * 100) = 49.
    EXPECT_FALSE(green(50, 48));
    EXPECT_TRUE(green(50, 49));

    // Hovering column 1 lightens it.
    const QColor before = image.pixelColor(30, 50);
    move(QPoint(30, 50), Qt::NoButton);
    EXPECT_EQ(meter.hoverColumn(), 1);
    const QColor after = meter.grab().toImage().pixelColor(30, 50);
    EXPECT_GT(after.lightness(), before.lightness());
    // A Leave event resets the hover column to -1.
    QEvent leave(QEvent::Leave);
    QCoreApplication::sendEvent(&meter, &leave);
    EXPECT_EQ(meter.hoverColumn(), -1);
}

}  // namespace
