/*
 * Builds a pitch-envelope window: a graph above one step unit per step. Each unit binds its level
 * to a coarse and a fine fader paired on one parameter, and its rate to a third fader. The level
 * and rate ids come from the window's subclass. The window watches both parameters in the
 * container and, on any change, rebuilds the graph from every unit's getStep.
 */
#include "toneeditor/pages/pitchenvelopeeditorwindow.h"

#include "ui_pitchenvelopeeditorwindow.h"
#include "ui_pitchenvelopestepunitwidget.h"

#include "editor/editorpageregistry.h"
#include "editor/editorscopedguards.h"
#include "editor/partconversions.h"
#include "psdata/psdatacontainer.h"
#include "psdata/psdataconverter.h"

#include <QHBoxLayout>

namespace kyv::ted::gui {

namespace PS = kyv::vyro::sysex::PS;
using data::PsDataContainer;

// --- step unit ----------------------------------------------------------------------

const QStringList &PitchEnvelopeStepUnitWidget::stepNames()
{
    static const QStringList names{QStringLiteral("Initial"), QStringLiteral("Attack"),
                                   QStringLiteral("Release")};
    return names;
}

PitchEnvelopeStepUnitWidget::PitchEnvelopeStepUnitWidget(unsigned step, PitchEnvelopeEditorWindow *editor)
    : EditorWidgetBase(editor)
    , m_ui(std::make_unique<Ui::PitchEnvelopeStepUnitWidget>())
    , m_step(step)
    , m_editor(editor)
{
    m_ui->setupUi(this);
}

PitchEnvelopeStepUnitWidget::~PitchEnvelopeStepUnitWidget() = default;

EditorWidgetBase::Category PitchEnvelopeStepUnitWidget::category() const
{
    return m_editor->category();
}

void PitchEnvelopeStepUnitWidget::initialize()
{
    // value() gives an empty label, rather than failing, for a step beyond the three names.
    m_ui->label->setText(stepNames().value(int(m_step)));
    // The first unit labels the rows of all; the initial level has no rate to reach it,
    // its rate stays bound all the same.
    if (m_step == 0) {
        m_ui->rate->hide();
    } else {
        m_ui->coarseLabel->hide();
        m_ui->fineLabel->hide();
        m_ui->rateLabel->hide();
    }
    const Block block{static_cast<unsigned short>(m_step)};
    const PS::ParamId level{category(), m_editor->levelId()};
    // Coarse and fine are one part on the level parameter. The pair conversion splits the stored
    // level across the two faders and joins it back, each fader with its own scale.
    setupParts({{.part = m_ui->coarse,
                 .id = level,
                 .block = block,
                 .scale = &pitchEnvelopeCoarseScale,
                 .second = m_ui->fine,
                 .pair = &pitchEnvelopeLevelFaders,
                 .secondScale = &pitchEnvelopeFineScale}});
    setupParts(m_ui->rate, PS::ParamId{category(), m_editor->rateId()}, block, 0);
}

PitchEnvelopeStep PitchEnvelopeStepUnitWidget::getStep()
{
    PitchEnvelopeStep step;
    // Reads the stored values behind the coarse and rate parts; toUInt gives 0 for text that is
    // not a number.
    step.level = getPsData(m_ui->coarse).toUInt();
    step.rate = getPsData(m_ui->rate).toUInt();
    return step;
}

// --- window -----------------------------------------------------------------------------

PitchEnvelopeEditorWindow::PitchEnvelopeEditorWindow(QWidget *parent)
    : PitchEnvelopeEditorWidget(parent)
    , m_ui(std::make_unique<Ui::PitchEnvelopeEditorWindow>())
{
    m_ui->setupUi(this);
}

PitchEnvelopeEditorWindow::~PitchEnvelopeEditorWindow() = default;

void PitchEnvelopeEditorWindow::initialize()
{
    setWindowTitle(title());
    // The callback passes the changed id, so reloadGraph can skip changes to other parameters. It
    // may fire before the units exist, which m_initialized guards against.
    if (PsDataContainer *c = container())
        c->watch({{category(), levelId()}, {category(), rateId()}}, this,
                 [this](const PsDataContainer::Change &change) { reloadGraph(category(), change.id); });
    // Keeps a layout the form may already give the step base.
    if (!m_ui->stepBase->layout())
        m_ui->stepBase->setLayout(new QHBoxLayout);
    for (unsigned step = 0; step < stepCount(); ++step) {
        auto *unit = new PitchEnvelopeStepUnitWidget(step, this);
        initializeSubUnit(unit);
        m_ui->stepBase->layout()->addWidget(unit);
        m_stepUnits.append(unit);
    }
    // Set last, so any graph reload during setup is skipped until every step unit is listed.
    m_initialized = true;
}

void PitchEnvelopeEditorWindow::reload()
{
    // The base reload refreshes the bound values first, so the graph reads the current ones.
    PitchEnvelopeEditorWidget::reload();
    reloadGraph();
}

void PitchEnvelopeEditorWindow::reloadGraph()
{
    reloadGraph(category(), levelId());
}

void PitchEnvelopeEditorWindow::reloadGraph(PS::Category category, uint id)
{
    if (!m_initialized || category != this->category() || (id != levelId() && id != rateId()))
        return;
    QList<PitchEnvelopeStep> steps;
    for (PitchEnvelopeStepUnitWidget *unit : m_stepUnits)
        steps.append(unit->getStep());
    // The level is held from the attack to the release.
    if (steps.size() >= 2)
        steps.insert(2, PitchEnvelopeStep{steps.at(1).level, 0});
    // The graph takes the list directly; update() schedules the repaint.
    m_ui->graphWidget->m_steps = steps;
    m_ui->graphWidget->update();
}

ZQ_REGISTER_EDITOR_PAGE(SplitPitchEnvelopeEditorWidget)
ZQ_REGISTER_EDITOR_PAGE(InstPitchEnvelopeEditorWidget)

}  // namespace kyv::ted::gui

#include "moc_pitchenvelopeeditorwindow.cpp"
