#pragma once

#include <QImage>
#include <QPoint>
#include <QTimer>
#include <QWidget>

namespace kyv::ted::gui {

class SplitPointHandle;

// One draggable point of a split: its image, its normalised position and the range the
// user may move it in. User moves are reported at most once per timer interval (150 ms)
// and once more, at once, when the mouse button goes up.
class SplitPointBar : public QWidget
{
    Q_OBJECT

public:
    SplitPointBar(const QString &imagePath, SplitPointHandle *handle);
    ~SplitPointBar() override;

    double pos() const { return m_pos; }
    double xMin() const { return m_xMin; }
    double xMax() const { return m_xMax; }
    // The report throttle; tests shorten its interval.
    QTimer *timer() { return &m_timer; }

    double limitPos(double x) const;
    void setXMinMax(double min, double max);
    void setNewPos(double x);
    void setNewPosWithMinMax(double x);
    void setNewPosFromMouseMove(double x);
    void updatePos();
    void setMouseDown(bool down);

public slots:
    void goToMin();
    void onTimer();

signals:
    void pointChanged(double d);
    void toolTipRequired(QPoint curPos, double d);
    void mouseButtonStateChanged(bool down);

protected:
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void wheelEvent(QWheelEvent *event) override;

private:
    double m_pos = 0.0;
    double m_xMin = 0.0;
    double m_xMax = 1.0;
    SplitPointHandle *m_handle;
    QImage m_image;
    QTimer m_timer;
    QPoint m_pressOffset;
    bool m_mouseDown = false;
};

}  // namespace kyv::ted::gui
