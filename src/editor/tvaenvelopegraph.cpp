/*
 * Draws an amplitude envelope to scale. envelopePoints turns the steps into (seconds, level)
 * corners through TvaEnvelopeCalculator, and timeToX maps seconds to pixels by the zoom in pixels
 * per second, less the scroll position. The main area and both rulers find the graph as their
 * parent and paint from its steps, zoom and position. The zoom fader and the scroll bar feed those
 * two values. The scroll bar's length depends on the total time the main area records while
 * painting, so it stays unset until that first paint.
 */
#include "editor/tvaenvelopegraph.h"

#include "editor/simplefader.h"

#include "editor/tvaenvelopecalculator.h"
#include "editor/tvaenvelopegraphhruler.h"
#include "editor/tvaenvelopegraphmain.h"
#include "editor/tvaenvelopegraphvruler.h"
#include "ui_tvaenvelopegraph.h"

#include <QPainter>
#include <QScrollBar>

#include <climits>

namespace kyv::ted::gui {

using data::TvaEnvelopeCalculator;

namespace {
constexpr int RulerTickSpacing = 50;
// The zoom the graph opens with, in pixels per second.
constexpr unsigned InitialRatio = 500;
}  // namespace

TvaEnvelopeGraph::TvaEnvelopeGraph(QWidget *parent)
    : TvaEnvelopeGraphBase(parent)
    , m_ui(std::make_unique<Ui_TvaEnvelopeGraph>())
{
    m_ui->setupUi(this);
    // Connected before the range and value are set, so whatever the fader reports for them reaches
    // onRatioFader.
    connect(m_ui->ratio, qOverload<quint64>(&SimpleFader::valueChanged), this, &TvaEnvelopeGraph::onRatioFader);
    connect(m_ui->horizontalScrollBar, &QScrollBar::valueChanged, this, &TvaEnvelopeGraph::onHorizontalScroll);
    // The zoom in pixels per second: setting the range moves the fader to 1, then it
    // opens at 500.
    m_ui->ratio->setMinMax(1, 1000000);
    m_ui->ratio->m_dragStep = 100;
    m_ui->ratio->m_wheelStep = 10;
    m_ui->ratio->setValue(InitialRatio);
    setMinimumSize(100, 100);
}

TvaEnvelopeGraph::~TvaEnvelopeGraph() = default;

void TvaEnvelopeGraph::setSteps(QList<TvaEnvelopeStep> steps)
{
    m_steps = std::move(steps);
    updateHorizontalScrollBar();
}

void TvaEnvelopeGraph::setHorzRatio(unsigned ratio)
{
    m_horzRatio = ratio;
}

void TvaEnvelopeGraph::setHorzPosition(unsigned position)
{
    m_horzPosition = position;
}

void TvaEnvelopeGraph::updateHorizontalScrollBar()
{
    const double total = m_ui->main->totalTime();
    // The total is -1 until the main area has painted with steps, so until then the bar is left as
    // it is.
    if (total < 0)
        return;
    QScrollBar *bar = m_ui->horizontalScrollBar;
    bar->setMinimum(0);
    // Example: 2 seconds at 500 pixels per second give a maximum of 1000 pixels, capped at
    // INT_MAX; one page is the main area's width.
    bar->setMaximum(static_cast<int>(qMin(total * m_horzRatio, double(INT_MAX))));
    bar->setPageStep(m_ui->main->width());
}

void TvaEnvelopeGraph::onHorizontalScroll(int v)
{
    setHorzPosition(static_cast<unsigned>(qMax(v, 0)));
    update();
}

void TvaEnvelopeGraph::onRatioFader(quint64 v)
{
    setHorzRatio(static_cast<unsigned>(v));
    // A new zoom changes the envelope's length in pixels, so the scroll bar is resized.
    updateHorizontalScrollBar();
    update();
}

void TvaEnvelopeGraph::resizeEvent(QResizeEvent *event)
{
    TvaEnvelopeGraphBase::resizeEvent(event);
    update();
    // A new width changes the page step.
    updateHorizontalScrollBar();
}

void TvaEnvelopeGraph::showEvent(QShowEvent *event)
{
    TvaEnvelopeGraphBase::showEvent(event);
    update();
    updateHorizontalScrollBar();
}

QList<QPointF> TvaEnvelopeGraph::envelopePoints(const QList<TvaEnvelopeStep> &steps)
{
    QList<QPointF> points;
    // No steps give no points; a single step gives one point at time 0.
    if (steps.isEmpty())
        return points;
    unsigned previous = TvaEnvelopeCalculator::getLevel(steps.first().level);
    double t = 0;
    points.append(QPointF(0, TvaEnvelopeCalculator::unifyLevel(previous)));
    for (int i = 1; i < steps.size(); ++i) {
        const unsigned level = TvaEnvelopeCalculator::getLevel(steps.at(i).level);
        // Each step's rate times the move from the previous step's linear level to its own, so the
        // times accumulate along the envelope.
        t += TvaEnvelopeCalculator::getTime(previous, level, steps.at(i).rate);
        points.append(QPointF(t, TvaEnvelopeCalculator::unifyLevel(level)));
        previous = level;
    }
    return points;
}

int TvaEnvelopeGraph::timeToX(double seconds, unsigned ratio, unsigned position)
{
    // Example: 1.5 seconds at 500 pixels per second, scrolled by 200, gives x 550, truncated.
    return static_cast<int>(ratio * seconds - position);
}

QList<TvaEnvelopeGraph::RulerTick> TvaEnvelopeGraph::timeRulerTicks(int rulerWidth, unsigned ratio,
                                                                    unsigned position)
{
    QList<RulerTick> ticks;
    if (ratio == 0)
        return ticks;
    // x is the tick's pixel on the ruler and n its pixel counted from time 0, so its label is n /
    // ratio seconds.
    qint64 x = -qint64(position);
    qint64 n = 0;
    // Ticks far off to the left cannot show their labels either.
    if (x < -100) {
        // Example: position 1000 skips 18 ticks; the first one kept is at x −100 with n 900,
        // labelled 1.800 at ratio 500.
        const qint64 skip = (-100 - x) / RulerTickSpacing;
        x += skip * RulerTickSpacing;
        n += skip * RulerTickSpacing;
    }
    for (; x <= rulerWidth; x += RulerTickSpacing, n += RulerTickSpacing) {
        if (x < -100)
            continue;
        ticks.append({int(x), QString::number(double(n) / ratio, 'f', 3)});
    }
    return ticks;
}

// --- main area ---

TvaEnvelopeGraphMain::TvaEnvelopeGraphMain(QWidget *parent)
    : QWidget(parent)
    , m_graph(qobject_cast<TvaEnvelopeGraph *>(parent))
{
}

void TvaEnvelopeGraphMain::paintEvent(QPaintEvent *)
{
    // m_graph is null when the parent is not a TvaEnvelopeGraph.
    if (!m_graph || m_graph->steps().isEmpty())
        return;
    const QList<QPointF> points = TvaEnvelopeGraph::envelopePoints(m_graph->steps());
    static const QList<QColor> colorTable = {Qt::black,   Qt::red,      Qt::darkGreen, Qt::blue,
                                             Qt::magenta, Qt::darkCyan, Qt::darkYellow};
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing, true);
    p.fillRect(rect(), Qt::white);
    const int h = height();
    const unsigned ratio = m_graph->horzRatio();
    const unsigned position = m_graph->horzPosition();
    auto toScreen = [&](const QPointF &pt) {
        // Level 1 maps to the top edge and level 0 to the bottom.
        return QPoint(TvaEnvelopeGraph::timeToX(pt.x(), ratio, position), static_cast<int>(h - pt.y() * h));
    };
    for (int i = 0; i + 1 < points.size(); ++i) {
        // Each segment takes the next of seven colours, starting over after the seventh.
        p.setPen(QPen(colorTable.at(i % colorTable.size()), 4));
        p.drawLine(toScreen(points.at(i)), toScreen(points.at(i + 1)));
    }
    // Read by updateHorizontalScrollBar to size the scroll bar.
    m_totalTime = points.last().x();
}

// --- rulers ---

TvaEnvelopeGraphHRuler::TvaEnvelopeGraphHRuler(QWidget *parent)
    : QWidget(parent)
    , m_graph(qobject_cast<TvaEnvelopeGraph *>(parent))
{
}

void TvaEnvelopeGraphHRuler::paintEvent(QPaintEvent *)
{
    if (!m_graph)
        return;
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing, true);
    p.fillRect(rect(), Qt::darkGray);
    p.setPen(QPen(Qt::white, 2));
    for (const TvaEnvelopeGraph::RulerTick &tick :
         TvaEnvelopeGraph::timeRulerTicks(width(), m_graph->horzRatio(), m_graph->horzPosition())) {
        p.drawLine(tick.x, 0, tick.x, 5);
        // Each label starts 4 pixels right of its tick.
        p.drawText(QRectF(tick.x + 4, 0, width(), height()), tick.label, QTextOption());
    }
}

TvaEnvelopeGraphVRuler::TvaEnvelopeGraphVRuler(QWidget *parent)
    : QWidget(parent)
    , m_graph(qobject_cast<TvaEnvelopeGraph *>(parent))
{
}

void TvaEnvelopeGraphVRuler::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing, true);
    p.setRenderHint(QPainter::TextAntialiasing, true);
    p.fillRect(rect(), Qt::darkGray);
    p.setPen(QPen(Qt::white, 2));
    const int w = width();
    for (int i = 0; i < 10; ++i) {
        // Ten ticks at tenths of the height from the top, each 5 pixels long from the right edge;
        // none is drawn at the bottom.
        const int y = static_cast<int>(i * height() / 10.0);
        p.drawLine(w, y, w - 5, y);
    }
}

}  // namespace kyv::ted::gui

#include "moc_tvaenvelopegraph.cpp"

#include "moc_tvaenvelopegraphhruler.cpp"

#include "moc_tvaenvelopegraphmain.cpp"

#include "moc_tvaenvelopegraphvruler.cpp"
