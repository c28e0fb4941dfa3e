#pragma once

#include <QList>
#include <QWidget>

namespace kyv::ted::gui {

// One step of an amplitude envelope: the level code (0 to 12287) to reach and the 10-bit
// rate to reach it at. The first step gives the starting level; its rate is not used.
struct TvaEnvelopeStep {
    quint32 level = 0;
    quint32 rate = 0;
};

// What every amplitude envelope graph offers its envelope editor.
class TvaEnvelopeGraphBase : public QWidget
{
    Q_OBJECT

public:
    explicit TvaEnvelopeGraphBase(QWidget *parent = nullptr)
        : QWidget(parent)
    {
    }

    // Asks for a horizontal centre line (used by the simpler graphs).
    bool m_horzCenterLineExist = false;

    virtual void setSteps(QList<TvaEnvelopeStep> steps) = 0;
    virtual void setHorzRatio(unsigned ratio) = 0;
    virtual void setHorzPosition(unsigned position) = 0;
};

}  // namespace kyv::ted::gui
