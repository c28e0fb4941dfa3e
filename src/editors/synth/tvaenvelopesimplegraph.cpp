/*
 * Turns a list of envelope steps into corner points scaled to the widget and paints them.
 * simpleEnvelopePoints maps each step's rate to a segment length and its level to a height,
 * inserts a fixed-width sustain hold after the third point, then sums the lengths into x
 * positions. paintEvent recomputes the points from the stored steps at the current size on every
 * repaint, so setSteps, resizes and shows only need to schedule one with update().
 */
#include "editors/synth/tvaenvelopesimplegraph.h"

#include <QColor>
#include <QPainter>
#include <QPen>

namespace kyv::ted::gui {

namespace {

const QColor simpleGraphBackColor(32, 32, 48);
const QColor simpleGraphLineColor(128, 128, 255);
const QColor simpleGraphFrameColor(96, 96, 208);

constexpr double simpleGraphRateMax = 1023.0;
constexpr double simpleGraphLevelMax = 12287.0;
// The segment drawn dotted: the sustain hold.
constexpr int simpleGraphHoldSegment = 2;

}  // namespace

QList<QPointF> simpleEnvelopePoints(const QList<TvaEnvelopeStep> &steps, double width, double height)
{
    QList<QPointF> points;
    if (steps.size() < 5)
        return points;
    // With width 500 each segment may be up to 100 pixels long: rate 0 adds 100 and rate 1023 adds
    // none.
    const double stepWidth = width / 5.0;
    // First the length of the segment that ends at each point, then its position.
    for (const TvaEnvelopeStep &step : steps) {
        points.append(QPointF((simpleGraphRateMax - double(step.rate)) * stepWidth / simpleGraphRateMax,
                              (simpleGraphLevelMax - double(step.level)) * height / simpleGraphLevelMax));
    }
    // The hold's end keeps the third step's level, so the segment from point 2 to point 3 is flat;
    // every later step moves up one index.
    points.insert(3, points.at(2));
    for (qsizetype i = 0; i < points.size(); ++i) {
        const double previous = i == 0 ? 0.0 : points.at(i - 1).x();
        // The hold takes a fixed stepWidth instead of a rate-based length; points[2] is already a
        // position here, so with width 500 and point 2 at x 240 the hold ends at 340.
        if (i == 3)
            points[i].setX(points.at(2).x() + stepWidth);
        else
            points[i].setX(previous + points.at(i).x());
    }
    return points;
}

TvaEnvelopeSimpleGraph::TvaEnvelopeSimpleGraph(QWidget *parent)
    : TvaEnvelopeGraphBase(parent)
{ }

void TvaEnvelopeSimpleGraph::setSteps(QList<TvaEnvelopeStep> steps)
{
    m_steps = std::move(steps);
    update();
}

void TvaEnvelopeSimpleGraph::setHorzRatio(unsigned) { }

void TvaEnvelopeSimpleGraph::setHorzPosition(unsigned) { }

void TvaEnvelopeSimpleGraph::drawNodePoint(QPainter *painter, QPointF centre)
{
    painter->setBrush(QBrush(simpleGraphLineColor, Qt::SolidPattern));
    painter->setPen(QPen(simpleGraphLineColor, 1, Qt::SolidLine));
    painter->drawEllipse(QRectF(centre.x() - 6.0, centre.y() - 6.0, 12.0, 12.0));
}

void TvaEnvelopeSimpleGraph::paintEvent(QPaintEvent *event)
{
    QWidget::paintEvent(event);
    // With too few steps nothing is painted, not even the background.
    if (m_steps.size() < 5)
        return;
    const int w = width();
    const int h = height();
    const QList<QPointF> points = simpleEnvelopePoints(m_steps, w, h);

    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing, true);
    painter.fillRect(0, 0, w, h, simpleGraphBackColor);
    if (m_horzCenterLineExist) {
        painter.setPen(QPen(simpleGraphFrameColor, 1));
        painter.drawLine(0, h / 2, w, h / 2);
    }
    QPen line(simpleGraphLineColor, 4);
    // Segment i joins points i and i+1, so index 2 is the hold from the third point to its
    // inserted copy.
    for (qsizetype i = 0; i + 1 < points.size(); ++i) {
        line.setStyle(i == simpleGraphHoldSegment ? Qt::DotLine : Qt::SolidLine);
        painter.setPen(line);
        painter.drawLine(QLineF(points.at(i), points.at(i + 1)));
    }
    // The discs are drawn after every line, so they sit on top of them.
    for (const QPointF &point : points)
        drawNodePoint(&painter, point);
}

void TvaEnvelopeSimpleGraph::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    update();
}

void TvaEnvelopeSimpleGraph::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    update();
}

}  // namespace kyv::ted::gui

#include "moc_tvaenvelopesimplegraph.cpp"
