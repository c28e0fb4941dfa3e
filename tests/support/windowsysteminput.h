#pragma once

#include <QEvent>
#include <QPoint>
#include <QPointF>
#include <QWindow>
#include <qpa/qwindowsysteminterface.h>

namespace zqtest {

// The pointer's input as the window system hands it over: synchronous delivery is for
// the GUI thread, asynchronous for a thread standing for the user during a wait (its
// events are queued as a display server's are, to be taken by the GUI thread's pump).
template<typename Delivery>
void windowSystemMouse(QWindow *w, QPoint at, Qt::MouseButtons held, Qt::MouseButton button,
                       QEvent::Type type)
{
    QWindowSystemInterface::handleMouseEvent<Delivery>(w, QPointF(at), QPointF(w->mapToGlobal(at)), held,
                                                       button, type);
}
using DeliverNow = QWindowSystemInterface::SynchronousDelivery;
using DeliverLater = QWindowSystemInterface::AsynchronousDelivery;

}  // namespace zqtest
