/*
 * Turns vertical mouse drags and the wheel into value changes in place of QDial's circular
 * tracking. A press records the pointer's y and the value as the base, each move sets the base
 * value minus the pixels moved times the move step, and release ends the drag.
 */
#include "editor/updowndial.h"

#include <QMouseEvent>
#include <QWheelEvent>

namespace kyv {

UpDownDial::UpDownDial(QWidget *parent)
    : QDial(parent)
{
}

void UpDownDial::updateBase(int position)
{
    m_basePosition = position;
    m_baseValue = value();
}

void UpDownDial::mousePressEvent(QMouseEvent *event)
{
    // Other buttons are ignored and the event is left unaccepted.
    if (event->button() != Qt::LeftButton)
        return;
    setSliderDown(true);
    updateBase(int(event->position().y()));
    event->accept();
}

void UpDownDial::mouseMoveEvent(QMouseEvent *event)
{
    if (!isSliderDown())
        return;
    const int y = int(event->position().y());
    // Example: base value 50, base y 100, move step 0.5: y 120 gives 50 - 20 * 0.5 = 40; moving up
    // lowers y and raises the value.
    const int v = int(m_baseValue - (y - m_basePosition) * m_moveStep);
    setValue(v);
    // Past an end the drag restarts from the clamped value, so turning back acts at once.
    if (v < minimum() || v > maximum())
        updateBase(y);
    event->accept();
}

void UpDownDial::mouseReleaseEvent(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton)
        return;
    setSliderDown(false);
    event->accept();
}

void UpDownDial::wheelEvent(QWheelEvent *event)
{
    const QPoint delta = event->angleDelta();
    // The horizontal delta counts only when there is no vertical one. Each event moves one wheel
    // step whatever the delta's size, and a zero delta counts as up.
    const int d = delta.y() != 0 ? delta.y() : delta.x();
    setValue(d >= 0 ? value() + m_wheelStep : value() - m_wheelStep);
    event->accept();
}

}  // namespace kyv

#include "moc_updowndial.cpp"
