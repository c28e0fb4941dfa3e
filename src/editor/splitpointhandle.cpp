/*
 * Implements one split's track. Three bars for start, loop and end sit at top, middle and bottom,
 * and the handle tags each bar's position change with its point type. The handle sets each bar's
 * allowed range from the bars' positions, the outer bounds it is given and the editor's
 * resolution. It then emits positionInfoUpdated so the editor can recompute every split's limits.
 * It also paints the track, hatches the area past the valid line and joins the bars with a line.
 */
#include "editor/splitpointhandle.h"

#include "editor/splitpointbar.h"
#include "editor/splitpointeditor.h"
#include "editor/splitpointlayout.h"

#include <QPainter>

namespace kyv::ted::gui {

SplitPointHandle::SplitPointHandle(SplitPointEditor *editor)
    : QWidget(editor)
    , m_editor(editor)
{
    setFocusPolicy(Qt::WheelFocus);
    setFixedHeight(40);
    m_startBar = new SplitPointBar(QStringLiteral(":/images/splitbar1.png"), this);
    m_endBar = new SplitPointBar(QStringLiteral(":/images/splitbar3.png"), this);
    // Created last, the loop bar stacks above the other two where they overlap.
    m_loopBar = new SplitPointBar(QStringLiteral(":/images/splitbar2.png"), this);
    m_startBar->move(0, 1);
    m_loopBar->move(0, (height() - m_loopBar->height()) / 2);
    m_endBar->move(0, height() - m_endBar->height() - 1);
    // Runs before any connection, so this first range update reaches no one; the editor connects
    // only after construction.
    updatePositionInfo(0.0, 1.0);

    connect(m_startBar, &SplitPointBar::pointChanged, this, &SplitPointHandle::onStartPointChanged);
    connect(m_loopBar, &SplitPointBar::pointChanged, this, &SplitPointHandle::onLoopPointChanged);
    connect(m_endBar, &SplitPointBar::pointChanged, this, &SplitPointHandle::onEndPointChanged);
    for (SplitPointBar *bar : {m_startBar, m_loopBar, m_endBar}) {
        connect(bar, &SplitPointBar::toolTipRequired, this, &SplitPointHandle::toolTipRequired);
        connect(bar, &SplitPointBar::mouseButtonStateChanged, this, &SplitPointHandle::onBarMouseButtonStateChanged);
    }
}

SplitPointBar *SplitPointHandle::bar(SplitPointType::E type) const
{
    switch (type) {
    case SplitPointType::Start: return m_startBar;
    case SplitPointType::Loop: return m_loopBar;
    case SplitPointType::End: return m_endBar;
    }
    // Reached only for values outside the three types; setPos checks for it.
    return nullptr;
}

void SplitPointHandle::setPos(SplitPointType::E type, double value)
{
    if (SplitPointBar *b = bar(type))
        b->setNewPos(value);
}

void SplitPointHandle::setValidLine(double line)
{
    m_validLine = line;
    update();
}

void SplitPointHandle::updatePositionInfo(double startMin, double endMax)
{
    SplitPointPositions p;
    p.start = m_startBar->pos();
    p.loop = m_loopBar->pos();
    p.end = m_endBar->pos();
    const SplitPointLayout::BarRanges r =
        SplitPointLayout::barRanges(p, startMin, endMax, m_editor ? m_editor->resolution() : 0);
    // Only the ranges change; the bars are not moved.
    m_startBar->setXMinMax(r.start.min, r.start.max);
    m_loopBar->setXMinMax(r.loop.min, r.loop.max);
    m_endBar->setXMinMax(r.end.min, r.end.max);
    emit positionInfoUpdated(startMin, endMax);
}

void SplitPointHandle::updatePositionInfo()
{
    // Keeps the current outer bounds: the start bar's minimum and the end bar's maximum.
    updatePositionInfo(m_startBar->xMin(), m_endBar->xMax());
}

void SplitPointHandle::onStartPointChanged(double d)
{
    emit pointChanged(SplitPointType::Start, d);
}

void SplitPointHandle::onLoopPointChanged(double d)
{
    emit pointChanged(SplitPointType::Loop, d);
}

void SplitPointHandle::onEndPointChanged(double d)
{
    emit pointChanged(SplitPointType::End, d);
}

void SplitPointHandle::onBarMouseButtonStateChanged(bool down)
{
    // One slot serves all three bars; the sender identifies the type.
    QObject *s = sender();
    if (s == m_startBar)
        emit mouseButtonStateChanged(SplitPointType::Start, down);
    else if (s == m_loopBar)
        emit mouseButtonStateChanged(SplitPointType::Loop, down);
    else if (s == m_endBar)
        emit mouseButtonStateChanged(SplitPointType::End, down);
}

void SplitPointHandle::paintEvent(QPaintEvent *)
{
    const bool enabled = isEnabled();
    QPainter p(this);
    p.fillRect(rect(), enabled ? QColor(64, 64, 64) : QColor(128, 128, 128));
    const int validX = qRound(width() * m_validLine);
    if (validX < width())
        p.fillRect(QRect(validX, 0, width() - validX, height()),
                   QBrush(enabled ? QColor(138, 138, 138) : QColor(200, 200, 200), Qt::Dense5Pattern));
    p.setPen(QPen(enabled ? QColor(160, 160, 160) : QColor(224, 224, 224), 2));
    // The line starts 2 px into whichever of start and loop lies further left and ends 2 px into
    // the end bar.
    const int from = qMin(m_startBar->x(), m_loopBar->x()) + 2;
    const int to = m_endBar->x() + 2;
    p.drawLine(from, height() / 2, to, height() / 2);
}

void SplitPointHandle::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    // Bar positions are fractions of the width, so each bar is placed again.
    for (SplitPointBar *b : {m_startBar, m_loopBar, m_endBar})
        b->updatePos();
}

}  // namespace kyv::ted::gui

#include "moc_splitpointhandle.cpp"
