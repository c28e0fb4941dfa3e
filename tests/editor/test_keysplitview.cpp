/*
 * Checks KeySplitView's static key helpers and what the widget paints. Keys 0 to 127 are laid out
 * as 75 white keys across the width, so a 750-pixel view gives 10-pixel white keys, with narrower,
 * shorter black keys over the white-key row. The paint fixture fills m_splitTopKeys directly and
 * grabs the widget into an image. Each split then covers the keys above the previous split's top,
 * up to its own top, and is tinted with the splitColors entry of its own index.
 */
#include "editor/keysplitview.h"

#include <QImage>

#include <gtest/gtest.h>

using kyv::ted::gui::KeySplitView;

namespace {

TEST(KeySplitViewTest, SplitHuesFollowTheFormula)
{
    // The table equals (i mod 3) * 120 plus (i / 3) * 22.5 truncated. For example, i = 4 gives 120
    // + 22 = 142, and i = 9 gives 0 + 67.5 -> 67.
    const int expected[16] = {0, 120, 240, 22, 142, 262, 45, 165, 285, 67, 187, 307, 90, 210, 330, 112};
    const QList<QColor> colors = KeySplitView::splitColors();
    ASSERT_EQ(colors.size(), 16);
    for (int i = 0; i < 16; ++i) {
        EXPECT_EQ(colors.at(i).hsvHue(), expected[i]) << "colour " << i;
        EXPECT_EQ(colors.at(i).hsvSaturation(), 255);
        EXPECT_EQ(colors.at(i).value(), 255);
        EXPECT_EQ(colors.at(i).alpha(), 255);
    }
}

// Within an octave, white keys are numbered 0 to 6 and black keys 0 to 4, and the global numbers
// add whole octaves of 7 or 5. Note 60 is in octave 5, so 5 * 7 = 35, and note 61 gives 5 * 5 =
// 25. Note 127 is the fifth white key of octave 10, so 70 + 4 = 74.
TEST(KeySplitViewTest, KeyClassification)
{
    struct Case {
        int note, whiteInOctave, blackInOctave, whiteNumber, blackNumber;
    } cases[] = {
        {0, 0, -1, 0, -1}, {1, -1, 0, -1, 0}, {4, 2, -1, 2, -1}, {5, 3, -1, 3, -1},
        {10, -1, 4, -1, 4}, {11, 6, -1, 6, -1}, {60, 0, -1, 35, -1}, {61, -1, 0, -1, 25},
        {127, 4, -1, 74, -1}, {-1, -1, -1, -1, -1},  // negative notes count as black keys without number
    };
    for (const Case &c : cases) {
        EXPECT_EQ(KeySplitView::whiteKeyNumberInOctave(c.note), c.whiteInOctave) << c.note;
        EXPECT_EQ(KeySplitView::blackKeyNumberInOctave(c.note), c.blackInOctave) << c.note;
        EXPECT_EQ(KeySplitView::whiteKeyNumber(c.note), c.whiteNumber) << c.note;
        EXPECT_EQ(KeySplitView::blackKeyNumber(c.note), c.blackNumber) << c.note;
        EXPECT_EQ(KeySplitView::isWhiteKey(c.note), c.whiteInOctave != -1) << c.note;
        EXPECT_EQ(KeySplitView::isBlackKey(c.note), c.whiteInOctave == -1) << c.note;
    }
}

TEST(KeySplitViewTest, KeyRectanglesOfA750PixelView)
{
    KeySplitView view;
    view.resize(750, 60);
    // 750 pixels / 75 white keys = 10.0, and the black key width is 0.7 of that.
    EXPECT_DOUBLE_EQ(view.whiteKeyWidth(), 10.0);
    EXPECT_DOUBLE_EQ(view.blackKeyWidth(), 7.0);
    EXPECT_EQ(view.getKeyRectangle(0), QRect(0, 0, 10, 60));
    // Note 60 is white key 35, so x = 35 * 10 = 350. Black keys take 36 of the 60 pixels of
    // height.
    EXPECT_EQ(view.getKeyRectangle(60), QRect(350, 0, 10, 60));
    // Black key: right edge of the white key below minus half its width (3.5 -> 4) plus 1.
    EXPECT_EQ(view.getKeyRectangle(61), QRect(356, 0, 7, 36));
    // Note 127 is white key 74, the last, ending exactly at x = 750.
    EXPECT_EQ(view.getKeyRectangle(127), QRect(740, 0, 10, 60));
}

class KeySplitViewPaintTest : public ::testing::Test
{
protected:
    QImage paint(const QList<int> &tops)
    {
        KeySplitView view;
        view.resize(750, 60);
        view.m_splitTopKeys = tops;
        return view.grab().toImage();
    }
    // A tint drawn at alpha 128 over white keeps its own channel near 255 and lifts the others to
    // about 127. For example, red over white gives (255, 127, 127), which these thresholds accept.
    static bool greenish(QColor c) { return c.green() > 200 && c.red() < 160 && c.blue() < 160; }
    static bool reddish(QColor c) { return c.red() > 200 && c.green() < 160 && c.blue() < 160; }
};

TEST_F(KeySplitViewPaintTest, EmptyListDrawsOnlyTheKeyboard)
{
    const QImage image = paint({});
    // Key 60 spans x 350 to 359, and black key 61 spans 356 to 362 down to y 36. So (355, 50) lies
    // below the black key and (359, 20) lies inside it.
    EXPECT_EQ(image.pixelColor(355, 50), QColor(Qt::white)) << "lower part of white key 60";
    EXPECT_EQ(image.pixelColor(359, 20), QColor(Qt::white)) << "black keys are drawn white, outlined";
    // Alpha is masked off, so only the colour channels of the left-edge outline are compared.
    EXPECT_EQ(image.pixelColor(0, 30).rgb() & 0xFFFFFF, 0x000001u) << "outline";
}

TEST_F(KeySplitViewPaintTest, TwoSplitsTintTheirKeysOnly)
{
    // Split 0 covers keys 0 to 60 in colour 0 (hue 0, red), and split 1 covers 61 to 127 in colour
    // 1 (hue 120, green).
    const QImage image = paint({60, 127});
    EXPECT_TRUE(reddish(image.pixelColor(352, 50))) << "white key 60 in colour 0";
    EXPECT_TRUE(reddish(image.pixelColor(5, 50))) << "key 0 in colour 0";
    EXPECT_TRUE(greenish(image.pixelColor(359, 20))) << "black key 61 carries colour 1 only";
    EXPECT_TRUE(reddish(image.pixelColor(352, 20))) << "upper part of key 60 beside the black key";
    EXPECT_TRUE(greenish(image.pixelColor(365, 50))) << "white key 62 in colour 1";
    EXPECT_TRUE(greenish(image.pixelColor(745, 30))) << "key 127 in colour 1";
    const QColor translucent = image.pixelColor(359, 20);
    // Green at alpha 128 over white leaves red at 255 * (1 - 128/255), about 127.
    EXPECT_NEAR(translucent.red(), 127, 3) << "alpha 128 over white";
}

TEST_F(KeySplitViewPaintTest, SkippedSplitKeepsTheNextSplitsColour)
{
    // Split 1 (top 50) is not above split 0 and is skipped; split 2 still takes colour 2.
    const QImage image = paint({60, 50, 127});
    // Key 62 is white key 36, spanning x 360 to 369. Colour 2 has hue 240, which is blue.
    const QColor key62 = image.pixelColor(365, 50);
    EXPECT_GT(key62.blue(), 200);
    EXPECT_LT(key62.red(), 160);
    EXPECT_LT(key62.green(), 160);
    // Split 2 starts above the skipped split's top (51), so keys 51 to 60 carry both tints.
    EXPECT_TRUE(reddish(image.pixelColor(KeySplitView::keyRectangle(40, 750, 60).center().x(), 50)));
    const QColor key55 = image.pixelColor(KeySplitView::keyRectangle(55, 750, 60).center().x(), 50);
    EXPECT_GT(key55.red(), 50);
    EXPECT_GT(key55.blue(), 50);
}

TEST_F(KeySplitViewPaintTest, SplitsPastTheColourTableAreNotDrawn)
{
    // Tops rise by 6 from 5, so split i covers 6i to 6i + 5, and the 16 colours run out at split
    // 16.
    QList<int> tops;
    for (int i = 0; i < 20; ++i)
        tops.append(i * 6 + 5);  // splits 16..19 reach keys 101..119
    const QImage image = paint(tops);
    EXPECT_EQ(image.pixelColor(KeySplitView::keyRectangle(105, 750, 60).center().x(), 50), QColor(Qt::white))
        << "key 105 belongs to split 17, which has no colour";
    EXPECT_NE(image.pixelColor(5, 50), QColor(Qt::white)) << "split 0 still drawn";
}

}  // namespace
