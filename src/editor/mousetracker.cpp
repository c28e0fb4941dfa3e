/*
 * Turns a drag with a held button into a stream of horizontal steps: press records where the drag
 * starts, each move reports the change since the last move, and release ends the drag.
 */
#include "editor/mousetracker.h"

#include <QMouseEvent>

namespace kyv::ted::gui {

MouseTracker::MouseTracker(QWidget *parent)
    : QFrame(parent)
{
    setFrameShadow(QFrame::Raised);
}

void MouseTracker::mousePressEvent(QMouseEvent *event)
{
    m_lastX = int(event->position().x());
    m_pressed = true;
    setFrameShadow(QFrame::Sunken);
    event->accept();
}

void MouseTracker::mouseMoveEvent(QMouseEvent *event)
{
    if (m_pressed) {
        const int x = int(event->position().x());
        // The step is measured from the last event, not from the press, so the receiver can add up
        // each dx as it comes; e.g. after a press at x 10, moves to 12 and then 15 give 2 and then
        // 3.
        emit tracking(x - m_lastX);
        m_lastX = x;
    }
    event->accept();
}

void MouseTracker::mouseReleaseEvent(QMouseEvent *event)
{
    m_pressed = false;
    setFrameShadow(QFrame::Raised);
    event->accept();
}

}  // namespace kyv::ted::gui

#include "moc_mousetracker.cpp"
