#pragma once

#include <QList>
#include <QPointF>
#include <QWidget>

namespace kyv::ted::gui {

class PitchEnvelopeEditorWidget;

// One step of a pitch envelope, both values raw parameter values.
struct PitchEnvelopeStep {
    double level = 0;
    double rate = 0;
};

// A pitch envelope drawn with its steps spaced by their rates: a rate at its maximum
// gives a segment of no width, a rate of 0 one of 1/(steps - 1) of the width.
class PitchEnvelopeGraph : public QWidget
{
    Q_OBJECT

public:
    // The parent must be the page that holds the graph.
    explicit PitchEnvelopeGraph(QWidget *parent = nullptr);

    // Assigned by the page, which calls update() after it.
    QList<PitchEnvelopeStep> m_steps;

    // The points in the widget's coordinates; empty when a maximum is not positive.
    static QList<QPointF> points(const QList<PitchEnvelopeStep> &steps, double levelMax, double rateMax,
                                 double width, double height);

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    PitchEnvelopeEditorWidget *m_page = nullptr;
};

}  // namespace kyv::ted::gui
