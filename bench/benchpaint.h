#pragma once

// How long a step takes until the window it changes has painted: the figure the page and
// tab benchmarks report.
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEvent>
#include <QObject>
#include <QWidget>

#include <functional>

// Notes that a watched widget, or any widget in it, has painted.
class PaintWatch : public QObject
{
public:
    bool painted = false;

protected:
    bool eventFilter(QObject *, QEvent *event) override
    {
        if (event->type() == QEvent::Paint)
            painted = true;
        return false;
    }
};

// Runs `step`, then the event loop until a widget in `watched` has painted; the seconds
// taken, or a negative number when nothing painted within 10 s.
inline double untilPainted(QWidget *watched, const std::function<void()> &step)
{
    PaintWatch watch;
    watched->installEventFilter(&watch);
    for (QWidget *child : watched->findChildren<QWidget *>())
        child->installEventFilter(&watch);
    QElapsedTimer timer;
    timer.start();
    step();
    while (!watch.painted && timer.elapsed() < 10000)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    const double seconds = timer.nsecsElapsed() / 1e9;
    return watch.painted ? seconds : -1;
}
