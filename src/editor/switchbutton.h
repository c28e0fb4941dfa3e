#pragma once

#include <QPixmap>
#include <QWidget>

namespace kyv {

// A two-state switch drawn as one of two pixmaps over the whole widget; a press on one
// half selects that side.
class SwitchButton : public QWidget
{
    Q_OBJECT

public:
    enum State { State0 = 0, State1 = 1 };

    explicit SwitchButton(QWidget *parent = nullptr);

    State state() const { return m_state; }
    void setState(State state);
    Qt::Orientation orientation() const { return m_orientation; }
    void setOrientation(Qt::Orientation orientation) { m_orientation = orientation; }

signals:
    void side1Pushed();
    void side2Pushed();
    void stateChanged(int state);

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

private:
    State m_state = State0;
    Qt::Orientation m_orientation = Qt::Horizontal;
    QPixmap m_pixmaps[2];
};

}  // namespace kyv
