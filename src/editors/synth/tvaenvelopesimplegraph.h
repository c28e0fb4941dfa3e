#pragma once

#include "editor/tvaenvelopegraphbase.h"

#include <QList>
#include <QPointF>

class QPainter;

namespace kyv::ted::gui {

// The corner points of a simple envelope drawing of `width` by `height` pixels: one
// point per step, plus the end of the sustain hold (a copy of the third point one fifth
// of the width to its right). Each step's segment is at most one fifth of the width
// long (rate 0) and has no length at rate 1023; level 12287 lies on the top edge.
// Fewer than five steps give no points.
QList<QPointF> simpleEnvelopePoints(const QList<TvaEnvelopeStep> &steps, double width, double height);

// The small, passive drawing of a five-stage envelope in the synth envelope editors: a
// thick polyline with a dotted sustain hold and a disc on every corner, on a dark
// background, with an optional horizontal centre line. It takes no input.
class TvaEnvelopeSimpleGraph : public TvaEnvelopeGraphBase
{
    Q_OBJECT

public:
    explicit TvaEnvelopeSimpleGraph(QWidget *parent = nullptr);

    void setSteps(QList<TvaEnvelopeStep> steps) override;
    // No zoom and no scrolling here.
    void setHorzRatio(unsigned ratio) override;
    void setHorzPosition(unsigned position) override;

    const QList<TvaEnvelopeStep> &steps() const { return m_steps; }

    static void drawNodePoint(QPainter *painter, QPointF centre);

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void showEvent(QShowEvent *event) override;

private:
    QList<TvaEnvelopeStep> m_steps;
};

}  // namespace kyv::ted::gui
