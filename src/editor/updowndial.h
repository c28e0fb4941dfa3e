#pragma once

#include <QDial>

namespace kyv {

// A dial turned by dragging the mouse up (raising the value) and down instead of around,
// and by the wheel, one wheel step per event.
class UpDownDial : public QDial
{
    Q_OBJECT

public:
    explicit UpDownDial(QWidget *parent = nullptr);

    void setWheelStep(int step) { m_wheelStep = step; }
    int wheelStep() const { return m_wheelStep; }
    // Value change per pixel of vertical movement.
    void setMoveStep(double step) { m_moveStep = step; }
    double moveStep() const { return m_moveStep; }
    // The drag is measured from here and the current value.
    void updateBase(int position);

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void wheelEvent(QWheelEvent *event) override;

private:
    int m_wheelStep = 1;
    double m_moveStep = 1.0;
    int m_basePosition = 0;
    int m_baseValue = 0;
};

}  // namespace kyv
