/*
 * Implements one bar of a split track. It keeps a normalised position inside a range the handle
 * sets, places itself in the handle from that position, and reports moves as pointChanged. Drags
 * and wheel steps move the bar at once but report through a single-shot timer, every 150 ms while
 * the position keeps changing. Explicit moves and button release report at once and cancel the
 * timer.
 */
#include "editor/splitpointbar.h"

#include "editor/splitpointeditor.h"
#include "editor/splitpointhandle.h"
#include "editor/splitpointlayout.h"

#include <QAction>
#include <QCursor>
#include <QMouseEvent>
#include <QPainter>
#include <QWheelEvent>

#include <algorithm>

namespace kyv::ted::gui {

namespace {
const char *const LastXPos = "LASTXPOS";
constexpr int ReportInterval = 150;
}  // namespace

SplitPointBar::SplitPointBar(const QString &imagePath, SplitPointHandle *handle)
    : QWidget(handle)
    , m_handle(handle)
    , m_image(imagePath)
{
    setFixedSize(m_image.size());
    setFocusPolicy(Qt::WheelFocus);
    setMouseTracking(true);
    setCursor(Qt::SizeHorCursor);
    setContextMenuPolicy(Qt::ActionsContextMenu);
    // Default moves to 0 clamped to the range, so to the bar's lowest allowed position.
    auto *defaultAction = new QAction(tr("Default"), this);
    connect(defaultAction, &QAction::triggered, this, &SplitPointBar::goToMin);
    addAction(defaultAction);
    m_timer.setInterval(ReportInterval);
    m_timer.setSingleShot(true);
    connect(&m_timer, &QTimer::timeout, this, &SplitPointBar::onTimer);
}

SplitPointBar::~SplitPointBar() = default;

double SplitPointBar::limitPos(double x) const
{
    // Not std::clamp: a range whose minimum lies above its maximum must not be undefined.
    return std::min(std::max(x, m_xMin), m_xMax);
}

void SplitPointBar::setXMinMax(double min, double max)
{
    m_xMin = min;
    m_xMax = max;
}

void SplitPointBar::setNewPos(double x)
{
    m_pos = x;
    updatePos();
    m_handle->updatePositionInfo();
    // Clears the last tick's report and cancels the pending tick, since this call reports by
    // itself.
    m_timer.setProperty(LastXPos, QVariant());
    m_timer.stop();
    emit pointChanged(m_pos);
}

void SplitPointBar::setNewPosWithMinMax(double x)
{
    setNewPos(limitPos(x));
}

void SplitPointBar::setNewPosFromMouseMove(double x)
{
    m_pos = limitPos(x);
    updatePos();
    m_handle->updatePositionInfo();
    // Started only when idle, so a burst of moves is first reported 150 ms after its first move,
    // not postponed by each later one.
    if (!m_timer.isActive())
        m_timer.start();
}

void SplitPointBar::updatePos()
{
    const int x = SplitPointLayout::barX(m_handle->width(), width(), m_pos);
    // Repaints the handle, which draws a line between its bars, only when the pixel position
    // changes.
    if (x != this->x()) {
        move(x, y());
        m_handle->update();
    }
}

void SplitPointBar::setMouseDown(bool down)
{
    if (down == m_mouseDown)
        return;
    // The drag's last position is reported at once, before the button state.
    if (!down)
        setNewPos(m_pos);
    m_mouseDown = down;
    emit mouseButtonStateChanged(down);
}

void SplitPointBar::goToMin()
{
    setNewPosWithMinMax(0);
}

void SplitPointBar::onTimer()
{
    const QVariant lastValue = m_timer.property(LastXPos);
    // -1 when nothing has been reported since the last setNewPos. A tick that finds a new position
    // emits it and rearms; one that finds none lets the timer stop.
    const double last = lastValue.isValid() ? lastValue.toDouble() : -1.0;
    if (m_pos != last) {
        emit pointChanged(m_pos);
        m_timer.setProperty(LastXPos, m_pos);
        m_timer.start();
    }
}

void SplitPointBar::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.drawImage(0, 0, m_image);
    if (!isEnabled())
        p.fillRect(m_image.rect(), QColor(255, 255, 255, 160));
}

void SplitPointBar::mousePressEvent(QMouseEvent *event)
{
    // Where in the bar it was grabbed, so the drag keeps that offset.
    m_pressOffset = event->position().toPoint();
    setMouseDown(true);
}

void SplitPointBar::mouseMoveEvent(QMouseEvent *event)
{
    const QPoint global = event->globalPosition().toPoint();
    // Mouse tracking also delivers moves with no button down; such a move ends a drag whose
    // release was not seen.
    if (event->buttons() & Qt::LeftButton) {
        const QPoint inHandle = m_handle->mapFromGlobal(global - m_pressOffset);
        // The bar's left edge in handle coordinates, over the free span: with a 410 px handle and
        // a 10 px bar, a left edge at 100 gives 0.25. A span of zero or less is skipped rather
        // than divided by.
        const int span = m_handle->width() - width();
        setMouseDown(true);
        if (span > 0)
            setNewPosFromMouseMove(double(inHandle.x()) / span);
    } else {
        setMouseDown(false);
    }
    emit toolTipRequired(global, m_pos);
}

void SplitPointBar::mouseReleaseEvent(QMouseEvent *)
{
    setMouseDown(false);
}

void SplitPointBar::wheelEvent(QWheelEvent *event)
{
    // Wheel down, or no vertical delta, steps one point forward; wheel up steps one back. The step
    // is throttled like a drag.
    const int n = event->angleDelta().y() <= 0 ? 1 : -1;
    const int oldX = x();
    setNewPosFromMouseMove(m_handle->editor()->getPointAppended(m_pos, n));
    // Shifts the cursor by as much as the bar moved, so it stays over the bar.
    const QPoint cursor = QCursor::pos() + QPoint(x() - oldX, 0);
    QCursor::setPos(cursor);
    emit toolTipRequired(cursor, m_pos);
}

}  // namespace kyv::ted::gui

#include "moc_splitpointbar.cpp"
