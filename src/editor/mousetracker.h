#pragma once

#include <QFrame>

namespace kyv::ted::gui {

// The raised strip of a fader: while a mouse button is held it reports each
// horizontal movement as the difference to the previous position, and looks pressed.
class MouseTracker : public QFrame
{
    Q_OBJECT

public:
    explicit MouseTracker(QWidget *parent = nullptr);

signals:
    void tracking(int dx);

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    int m_lastX = 0;
    bool m_pressed = false;
};

}  // namespace kyv::ted::gui
