/*
 * Keeps a two-state switch: a press picks a side by which half of the widget it lands in, and
 * setState emits the side signal and stateChanged only on a real change, then repaints the
 * matching pixmap.
 */
#include "editor/switchbutton.h"

#include <QMouseEvent>
#include <QPainter>

namespace kyv {

SwitchButton::SwitchButton(QWidget *parent)
    : QWidget(parent)
{
    setFocusPolicy(Qt::StrongFocus);
}

void SwitchButton::setState(State state)
{
    if (state == m_state)
        return;
    m_state = state;
    if (state == State0)
        emit side1Pushed();
    else
        emit side2Pushed();
    emit stateChanged(int(state));
    update();
}

void SwitchButton::mousePressEvent(QMouseEvent *event)
{
    const QPointF p = event->position();
    // Horizontal: the right half is state 1; vertical: the top half is state 1, the midline
    // counting as top.
    if (m_orientation == Qt::Horizontal)
        setState(p.x() > width() / 2.0 ? State1 : State0);
    else
        setState(p.y() <= height() / 2.0 ? State1 : State0);
}

void SwitchButton::paintEvent(QPaintEvent *)
{
    const QPixmap &pixmap = m_pixmaps[m_state == State1 ? 1 : 0];
    if (pixmap.isNull())
        return;
    QPainter painter(this);
    painter.drawPixmap(rect(), pixmap);
}

}  // namespace kyv

#include "moc_switchbutton.cpp"
