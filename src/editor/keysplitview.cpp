/*
 * Paints a 128-key keyboard over 75 equal white keys, then tints each split of keys. Geometry
 * comes from note arithmetic: the note's place in its octave (n % 12) tells white or black, a
 * white key's index across the keyboard gives its left edge, and a black key is centred on the
 * right edge of the white key below it. drawKeyboard draws the plain keyboard first, then for each
 * split clips to the union of its key rectangles and fills with a half-transparent colour from
 * splitColors.
 */
#include "editor/keysplitview.h"

#include <QMutex>
#include <QMutexLocker>
#include <QPainter>
#include <QRegion>

#include <cmath>

namespace kyv::ted::gui {

namespace {
// Ten octaves of 7 white keys plus 5 among notes 120 to 127.
constexpr int WhiteKeyCount = 75;
constexpr int KeyCount = 128;

// Nearest integer, halves upward.
int roundHalfUp(double v)
{
    return static_cast<int>(std::floor(v + 0.5));
}
}  // namespace

KeySplitView::KeySplitView(QWidget *parent)
    : QWidget(parent)
{
}

int KeySplitView::whiteKeyNumberInOctave(int n)
{
    // Positions 0, 2, 4, 5, 7, 9 and 11 of an octave are white keys, counted 0 to 6; the rest give
    // -1.
    switch (n % 12) {
    case 0: return 0;
    case 2: return 1;
    case 4: return 2;
    case 5: return 3;
    case 7: return 4;
    case 9: return 5;
    case 11: return 6;
    default: return -1;
    }
}

int KeySplitView::blackKeyNumberInOctave(int n)
{
    switch (n % 12) {
    case 1: return 0;
    case 3: return 1;
    case 6: return 2;
    case 8: return 3;
    case 10: return 4;
    default: return -1;
    }
}

bool KeySplitView::isWhiteKey(int n)
{
    return whiteKeyNumberInOctave(n) != -1;
}

bool KeySplitView::isBlackKey(int n)
{
    return !isWhiteKey(n);
}

int KeySplitView::whiteKeyNumber(int n)
{
    // Example: note 64 is in octave 5 at position 4, white key 2 there, so 5 * 7 + 2 = 37.
    return isWhiteKey(n) ? (n / 12) * 7 + whiteKeyNumberInOctave(n) : -1;
}

int KeySplitView::blackKeyNumber(int n)
{
    const int inOctave = blackKeyNumberInOctave(n);
    return inOctave != -1 ? (n / 12) * 5 + inOctave : -1;
}

double KeySplitView::whiteKeyWidth() const
{
    return width() / double(WhiteKeyCount);
}

double KeySplitView::blackKeyWidth() const
{
    return whiteKeyWidth() * 0.7;
}

QRect KeySplitView::getKeyRectangle(int n) const
{
    return keyRectangle(n, width(), height());
}

QRect KeySplitView::keyRectangle(int n, int viewWidth, int viewHeight)
{
    const double white = viewWidth / double(WhiteKeyCount);
    const double black = white * 0.7;
    if (isWhiteKey(n))
        return QRect(roundHalfUp(whiteKeyNumber(n) * white), 0, roundHalfUp(white), viewHeight);
    // A black key sits on the boundary after the white key just below it.
    const QRect below = keyRectangle(n - 1, viewWidth, viewHeight);
    // Example with width 750: white is 10, black 7; note 61 takes key 60 (white number 35, x 350,
    // right edge 359), so x = 359 - 4 + 1 = 356 and width 7, straddling the boundary at 360.
    return QRect(below.right() - roundHalfUp(black * 0.5) + 1, 0, roundHalfUp(black), roundHalfUp(viewHeight * 0.6));
}

QList<QColor> KeySplitView::splitColors()
{
    static QMutex mutex;
    static QList<QColor> colors;
    QMutexLocker locker(&mutex);
    if (colors.isEmpty()) {
        for (int i = 0; i < 16; ++i) {
            // Hue moves 120 degrees per split and 22.5 more every three splits: i = 0, 1, 2, 3
            // give 0, 120, 240 and 382 % 360 = 22.
            const int hue = static_cast<int>((i / 3) * 22.5 + i * 120) % 360;
            colors.append(QColor::fromHsv(hue, 255, 255, 255));
        }
    }
    // The mutex makes concurrent first calls build the list once; callers get their own copy.
    return colors;
}

void KeySplitView::paintEvent(QPaintEvent *event)
{
    QWidget::paintEvent(event);
    QPainter p(this);
    drawKeyboard(&p);
}

void KeySplitView::drawKeyboard(QPainter *p)
{
    const int w = width();
    const int h = height();
    const double white = whiteKeyWidth();
    const double black = blackKeyWidth();
    const QRect all = rect();

    p->setPen(QColor(0, 0, 1));
    p->setBrush(Qt::white);
    p->fillRect(all, Qt::white);
    p->drawRect(0, 0, w - 1, h - 1);

    for (int i = 1; i < WhiteKeyCount; ++i) {
        const int x = static_cast<int>(i * white);
        p->drawLine(x, 0, x, h);
        // No black key at the B-C and E-F boundaries.
        if (i % 7 == 0 || i % 7 == 3)
            continue;
        // Black keys are outlined centred on the boundary at 60% of the height, filled with the
        // same white brush.
        const int left = static_cast<int>(x - black * 0.5);
        p->drawRect(left, 0, static_cast<int>(black), static_cast<int>(h * 0.6));
    }

    const QList<QColor> colors = splitColors();
    for (int s = 0; s < m_splitTopKeys.size(); ++s) {
        // There is no colour for a split past the table.
        if (s >= colors.size())
            break;
        // Example: tops {59, 127} make split 0 keys 0 to 59 and split 1 keys 60 to 127; a top not
        // above the previous one gives an empty split, skipped.
        const int low = s == 0 ? 0 : m_splitTopKeys.at(s - 1) + 1;
        const int high = m_splitTopKeys.at(s);
        if (low > high)
            continue;
        QRegion region;
        // Keys are clamped to 0 to 127, so a top beyond 127 tints only real keys.
        for (int k = qMax(low, 0); k <= qMin(high, KeyCount - 1); ++k)
            region += getKeyRectangle(k);
        // Black keys of the neighbouring splits overlap the white keys at the edges.
        if (isWhiteKey(low) && low > 0)
            region -= getKeyRectangle(low - 1);
        if (isWhiteKey(high) && high < KeyCount - 1)
            region -= getKeyRectangle(high + 1);
        p->setClipRegion(region);
        QColor tint = colors.at(s);
        tint.setAlpha(128);
        p->setBrush(tint);
        p->drawRect(all);
        // A split reaching the top key ends the loop, since any later split would start past it.
        if (high >= KeyCount - 1)
            break;
    }
    // Without this the painter would stay confined to the last split's keys.
    p->setClipping(false);
}

}  // namespace kyv::ted::gui

#include "moc_keysplitview.cpp"
