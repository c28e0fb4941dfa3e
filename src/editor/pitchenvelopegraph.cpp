/*
 * Draws a pitch envelope as a line on a white background, scaled by the parameter maxima from the
 * category's attribute table. paintEvent asks the parent page for the category and for the level
 * and rate ids, then looks up their maxima. It passes the steps and the widget size to the static
 * points(), which does the geometry.
 */
#include "editor/pitchenvelopegraph.h"

#include "editor/pitchenvelopeeditorwidget.h"

#include <QPainter>

namespace kyv::ted::gui {

namespace PS = kyv::vyro::sysex::PS;

namespace {
// The attribute maximum of a parameter of the category; 0 when the id is not in its table.
double attributeMaximum(PS::Category category, unsigned id)
{
    const PS::PsCategoryInfo &info = PS::PsUtility::categoryInfo(category);
    // An id beyond the table, or a category without a table, gives 0, which points() then treats
    // as a parameter it cannot scale.
    if (!info.attribTable || id >= static_cast<unsigned>(info.attribEntries))
        return 0;
    return info.attribTable[id].maxValue;
}
}  // namespace

PitchEnvelopeGraph::PitchEnvelopeGraph(QWidget *parent)
    : QWidget(parent)
    , m_page(qobject_cast<PitchEnvelopeEditorWidget *>(parent))
{
    setMinimumSize(100, 100);
}

QList<QPointF> PitchEnvelopeGraph::points(const QList<PitchEnvelopeStep> &steps, double levelMax, double rateMax,
                                          double width, double height)
{
    QList<QPointF> out;
    // A parameter without a positive range cannot be scaled.
    if (steps.isEmpty() || levelMax <= 0 || rateMax <= 0)
        return out;
    const int n = steps.size();
    double x = 0;
    for (int i = 0; i < n; ++i) {
        if (i > 0)
            x += (1 - steps.at(i).rate / rateMax) / (n - 1);
        // The level is flipped, so the maximum is drawn at the top (y 0) and 0 at the bottom.
        out.append(QPointF(width * x, (1 - steps.at(i).level / levelMax) * height));
    }
    return out;
}

void PitchEnvelopeGraph::paintEvent(QPaintEvent *)
{
    if (m_steps.isEmpty() || !m_page)
        return;
    const PS::Category category = m_page->category();
    const QList<QPointF> pts = points(m_steps, attributeMaximum(category, m_page->levelId()),
                                      attributeMaximum(category, m_page->rateId()), width(), height());
    if (pts.isEmpty())
        return;
    // Line segments cycle black, red, black by their index.
    static const QColor s_colors[3] = {Qt::black, Qt::red, Qt::black};
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing, true);
    p.fillRect(rect(), Qt::white);
    for (int i = 0; i + 1 < pts.size(); ++i) {
        p.setPen(QPen(s_colors[i % 3], 4));
        p.drawLine(pts.at(i), pts.at(i + 1));
    }
}

}  // namespace kyv::ted::gui

#include "moc_pitchenvelopeeditorwidget.cpp"

#include "moc_pitchenvelopegraph.cpp"
