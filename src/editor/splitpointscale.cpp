/*
 * Paints the ruler: a background, a hatched band right of the valid line, tick marks from
 * SplitPointLayout::scaleTicks and their labels turned to read upward. Each setter stores its
 * value and schedules a repaint.
 */
#include "editor/splitpointscale.h"

#include "editor/splitpointlayout.h"

#include <QFontMetrics>
#include <QPainter>

namespace kyv::ted::gui {

SplitPointScale::SplitPointScale(QWidget *parent)
    : QWidget(parent)
{
    setFixedHeight(50);
}

void SplitPointScale::setResolution(unsigned resolution)
{
    m_resolution = resolution;
    update();
}

void SplitPointScale::setValidLine(double line)
{
    m_validLine = line;
    update();
}

void SplitPointScale::setMagnification(double m)
{
    m_magnification = qMax(m, 1.0);
    update();
}

void SplitPointScale::paintEvent(QPaintEvent *)
{
    const bool enabled = isEnabled();
    const int w = width();
    const int h = height();
    QPainter p(this);
    QFont font = p.font();
    // Labels use a font 2 smaller, in points when the font has a point size and in pixels
    // otherwise, never below 1 pixel.
    if (font.pointSizeF() > 0)
        font.setPointSizeF(font.pointSizeF() - 2);
    else
        font.setPixelSize(qMax(1, font.pixelSize() - 2));
    p.setFont(font);
    p.fillRect(rect(), enabled ? QColor(Qt::white) : QColor(234, 234, 234));
    const int validX = qRound(w * m_validLine);
    if (validX < w)
        p.fillRect(QRect(validX, 0, w - validX, h),
                   QBrush(enabled ? QColor(200, 200, 200) : QColor(220, 220, 220), Qt::Dense5Pattern));
    p.setPen(Qt::darkGray);
    const int fontHeight = QFontMetrics(font).height();
    const QList<SplitPointLayout::ScaleTick> ticks = SplitPointLayout::scaleTicks(w, m_resolution);
    for (const SplitPointLayout::ScaleTick &tick : ticks)
        p.drawLine(tick.x, h, tick.x, h - 6);
    // Labels run upward from the bottom edge: in the turned painter, x goes up the widget
    // and y goes to the right.
    p.rotate(-90);
    for (const SplitPointLayout::ScaleTick &tick : ticks) {
        // The baseline lies half a font height right of the tick, so the glyphs, which sit left of
        // it, centre on the tick; each label starts 6 pixels above the bottom, at the tick's top.
        const int baseline = tick.x + fontHeight / 2 - (tick.last ? 2 : 1);
        p.drawText(QPointF(-(h - 6), baseline), tick.label);
    }
}

}  // namespace kyv::ted::gui

#include "moc_splitpointscale.cpp"
