#pragma once

#include "editor/splitpointtype.h"

#include <QPoint>
#include <QWidget>

namespace kyv::ted::gui {

class SplitPointBar;
class SplitPointEditor;

// The track of one split with its start, loop and end bars. It keeps the bars' ranges
// inside the split; the editor keeps the splits apart.
class SplitPointHandle : public QWidget
{
    Q_OBJECT

public:
    explicit SplitPointHandle(SplitPointEditor *editor);

    SplitPointEditor *editor() const { return m_editor; }
    SplitPointBar *bar(SplitPointType::E type) const;
    double validLine() const { return m_validLine; }

    void setPos(SplitPointType::E type, double value);
    void setValidLine(double line);
    void updatePositionInfo(double startMin, double endMax);
    void updatePositionInfo();

signals:
    void pointChanged(SplitPointType::E type, double value);
    void positionInfoUpdated(double startMin, double endMax);
    void toolTipRequired(QPoint curPos, double d);
    void mouseButtonStateChanged(SplitPointType::E type, bool down);

public slots:
    void onStartPointChanged(double d);
    void onLoopPointChanged(double d);
    void onEndPointChanged(double d);
    void onBarMouseButtonStateChanged(bool down);

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    SplitPointBar *m_startBar;
    SplitPointBar *m_loopBar;
    SplitPointBar *m_endBar;
    SplitPointEditor *m_editor;
    double m_validLine = 1.0;
};

}  // namespace kyv::ted::gui
