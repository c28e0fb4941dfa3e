#pragma once

#include "editor/tvaenvelopegraphbase.h"

#include <QList>
#include <QPointF>

#include <memory>

class Ui_TvaEnvelopeGraph;

namespace kyv::ted::gui {

// The full amplitude envelope graph: the envelope drawn to scale in seconds, a time
// ruler, a level ruler, a horizontal scroll bar and a zoom in pixels per second. The main
// area and the rulers paint themselves from this graph's members.
class TvaEnvelopeGraph : public TvaEnvelopeGraphBase
{
    Q_OBJECT

public:
    explicit TvaEnvelopeGraph(QWidget *parent = nullptr);
    ~TvaEnvelopeGraph() override;

    void setSteps(QList<TvaEnvelopeStep> steps) override;
    void setHorzRatio(unsigned ratio) override;
    void setHorzPosition(unsigned position) override;

    const QList<TvaEnvelopeStep> &steps() const { return m_steps; }
    unsigned horzRatio() const { return m_horzRatio; }
    unsigned horzPosition() const { return m_horzPosition; }

    void updateHorizontalScrollBar();

    // The envelope's corner points as (seconds from the start, level as a fraction of
    // full scale).
    static QList<QPointF> envelopePoints(const QList<TvaEnvelopeStep> &steps);
    // Where a time lies on screen at a zoom and scroll position.
    static int timeToX(double seconds, unsigned ratio, unsigned position);

    // A tick of the time ruler: its x and its label.
    struct RulerTick {
        int x;
        QString label;
    };
    static QList<RulerTick> timeRulerTicks(int rulerWidth, unsigned ratio, unsigned position);

protected:
    void resizeEvent(QResizeEvent *event) override;
    void showEvent(QShowEvent *event) override;

private slots:
    void onHorizontalScroll(int v);
    void onRatioFader(quint64 v);

private:
    std::unique_ptr<Ui_TvaEnvelopeGraph> m_ui;
    QList<TvaEnvelopeStep> m_steps;
    unsigned m_horzRatio = 10000;
    unsigned m_horzPosition = 0;
};

}  // namespace kyv::ted::gui
