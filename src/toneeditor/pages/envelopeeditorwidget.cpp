/*
 * Edits the rate-level envelopes of a split or an instrument: one editor window holds an envelope
 * chooser, a loop-step control, all-level up and down buttons, a graph and one step unit per step.
 * Each step unit binds the level and rate of its own step, and the block index {envelope, step}
 * picks which stored value each part edits; choosing another envelope rewrites every block and
 * reloads. The graph is redrawn on reload and whenever the container reports a change to the level
 * or rate parameter of this category. The four kinds differ only in category, parameter ids and
 * envelope count.
 */
#include "toneeditor/pages/envelopeeditorwidget.h"

#include "ui_envelopeeditorwidget.h"
#include "ui_envelopestepunitwidget.h"

#include "catalogue/psids.h"
#include "catalogue/psutility.h"
#include "editor/editorpageregistry.h"
#include "editor/tvaenvelopegraph.h"
#include "psdata/psdatacontainer.h"

#include <QApplication>
#include <QWheelEvent>

namespace kyv::ted::gui {

namespace PS = kyv::vyro::sysex::PS;
namespace SplitId = kyv::PsId::Split;
namespace InstId = kyv::PsId::Inst;
using data::PsDataContainer;

namespace {

// Top of the graph's level scale; graphLevel() maps the parameter's maximum onto it.
constexpr unsigned kGraphLevelTop = 12287;

// The level fader shows the stored 14-bit level in steps of 128.
const EditorWidgetBase::ValueConversion stepLevel{
    [](QWidget *, const QString &shown) {
        // Shown to stored: 100 becomes 100 << 7 = 12800, and the top shown value 127 becomes
        // 16256.
        return QString::number(shown.toUInt() << EnvelopeStepUnitWidget::s_levelShift);
    },
    [](const QString &stored) {
        // Stored to shown drops the low 7 bits: 12850 and 12800 both show as 100.
        return QString::number(stored.toUInt() >> EnvelopeStepUnitWidget::s_levelShift);
    },
};

// The level fader runs over those steps, 0 to 127.
const EditorWidgetBase::DialRange stepLevelRange{0, 127, 0};

}  // namespace

// --- step unit ----------------------------------------------------------------------

const QStringList &EnvelopeStepUnitWidget::stepNames()
{
    // One name per step index; every kind has 7 steps, so each unit finds its label here.
    static const QStringList names{QStringLiteral("Initial"),  QStringLiteral("Attack"),
                                   QStringLiteral("Decay 1"),  QStringLiteral("Decay 2"),
                                   QStringLiteral("Decay 3"),  QStringLiteral("Release 1"),
                                   QStringLiteral("Release 2")};
    return names;
}

// The editor is both the Qt parent and the source of the category and parameter ids.
EnvelopeStepUnitWidget::EnvelopeStepUnitWidget(unsigned step, EnvelopeEditorWidget *editor)
    : EditorWidgetBase(editor)
    , m_ui(std::make_unique<Ui::EnvelopeStepUnitWidget>())
    , m_step(step)
    , m_editor(editor)
{
    m_ui->setupUi(this);
}

EnvelopeStepUnitWidget::~EnvelopeStepUnitWidget() = default;

EditorWidgetBase::Category EnvelopeStepUnitWidget::category() const
{
    return m_editor->category();
}

void EnvelopeStepUnitWidget::initialize()
{
    m_ui->label->setText(stepNames().value(int(m_step)));
    // The units stand side by side: the first one labels the rows of all. The initial
    // level has no rate to reach it; its rate stays bound all the same.
    if (m_step == 0) {
        m_ui->rate->hide();
    } else {
        m_ui->levelLabel->hide();
        m_ui->rateLabel->hide();
    }
    // Both parts start on block {0, 0}; the switchEnvelopeNumber(0) call below moves them to this
    // unit's step before anything is shown.
    setupParts({{.part = m_ui->level,
                 .id = m_editor->levelId(),
                 .block = {0, 0},
                 .conversion = &stepLevel,
                 .range = &stepLevelRange}});
    setupParts({{m_ui->rate, m_editor->rateId(), {0, 0}, 0}});
    switchEnvelopeNumber(0);
}

void EnvelopeStepUnitWidget::switchEnvelopeNumber(unsigned number)
{
    // Block {envelope, step}: the unit for step 3 on envelope 2 edits index {2, 3} of the level
    // and rate parameters.
    for (EditorPartsMixin *part : parts())
        part->setPsBlock({static_cast<unsigned short>(number), static_cast<unsigned short>(m_step)});
}

// The fader's setValue() is its one change request: it clamps to the fader's range and
// asks for the value, a step at the top asking for the top again.
void EnvelopeStepUnitWidget::increaseLevel()
{
    m_ui->level->setValue(m_ui->level->value() + 1);
}

void EnvelopeStepUnitWidget::decreaseLevel()
{
    // At 0 no request is made at all, unlike increaseLevel(), which always asks.
    if (m_ui->level->value() == 0)
        return;
    m_ui->level->setValue(m_ui->level->value() - 1);
}

// --- editor ---------------------------------------------------------------------------

EnvelopeEditorWidget::EnvelopeEditorWidget(QWidget *parent)
    : EditorWidgetBase(parent)
    , m_ui(std::make_unique<Ui::EnvelopeEditorWidget>())
{
    m_ui->setupUi(this);
}

EnvelopeEditorWidget::~EnvelopeEditorWidget() = default;

quint32 EnvelopeEditorWidget::graphLevel(unsigned stored, unsigned maximum)
{
    // A zero maximum would divide by zero; every level then draws at the bottom.
    if (maximum == 0)
        return 0;
    // Scaled and truncated: stored 8192 with maximum 16383 gives 8192 * 12287 / 16383 = 6143.9,
    // drawn at 6143; stored 16383 reaches the top, 12287.
    return quint32(double(stored) * double(kGraphLevelTop) / double(maximum));
}

void EnvelopeEditorWidget::initialize()
{
    setWindowTitle(title());
    // Adding the first item moves the current index from -1 to 0; connecting only afterwards keeps
    // that signal from reaching switchEnvelopeNumber() before the step units exist.
    for (unsigned i = 0; i < envelopeCount(); ++i)
        m_ui->envelopeNumber->addItem(QString::number(i));
    connect(m_ui->envelopeNumber, &QComboBox::currentIndexChanged, this,
            &EnvelopeEditorWidget::switchEnvelopeNumber);
    // The watch needs a container at initialize time; without one the graph only redraws through
    // reload().
    if (PsDataContainer *c = container())
        c->watch({levelId(), rateId()}, this,
                 [this](const PsDataContainer::Change &change) { reloadGraph(category(), change.id); });
    // The loop control has one value per envelope, so its block holds only the envelope number.
    setupParts({{m_ui->loopEnvelopeControl, loopEnvelopeControlId(), {0}, 0}});
    for (unsigned step = 0; step < stepCount(); ++step) {
        auto *unit = new EnvelopeStepUnitWidget(step, this);
        // Each unit is initialized as a sub-unit of this page before it is laid out and listed.
        initializeSubUnit(unit);
        m_ui->stepBase->layout()->addWidget(unit);
        m_stepUnits.append(unit);
    }
    // Binds every part to the chosen envelope and reloads parts and graph, now that all units
    // exist.
    switchEnvelopeNumber(m_ui->envelopeNumber->currentIndex());
}

void EnvelopeEditorWidget::reload()
{
    // Parts first, then the graph, which reads the container directly.
    EditorWidgetBase::reload();
    reloadGraph();
}

void EnvelopeEditorWidget::switchEnvelopeNumber(int number)
{
    // The page's own parts take a one-index block {envelope}; each unit then sets its two-index
    // blocks itself.
    for (EditorPartsMixin *part : parts())
        part->setPsBlock({static_cast<unsigned short>(number)});
    for (EnvelopeStepUnitWidget *unit : m_stepUnits)
        unit->switchEnvelopeNumber(unsigned(number));
    reload();
}

void EnvelopeEditorWidget::reloadGraph()
{
    // Passes the level id so the filter in the overload below lets the redraw through.
    reloadGraph(category(), levelId().id);
}

void EnvelopeEditorWidget::reloadGraph(PS::Category category, uint id)
{
    PsDataContainer *c = container();
    // Changes of another category or another parameter leave the graph as it is.
    if (!c || category != this->category() || (id != levelId().id && id != rateId().id))
        return;
    // An empty chooser reports -1; it is read as envelope 0.
    const unsigned number = unsigned(std::max(0, m_ui->envelopeNumber->currentIndex()));
    const PS::PsCategoryInfo info = PS::PsUtility::categoryInfo(category);
    // The level maximum comes from the category's attribute table when it has an entry for the
    // level id, else 16383, the 14-bit top.
    const unsigned maximum = info.attribTable && int(levelId().id) < info.attribEntries
        ? unsigned(info.attribTable[levelId().id].maxValue)
        : 16383u;
    QList<TvaEnvelopeStep> steps;
    for (unsigned step = 0; step < stepCount(); ++step) {
        const QVector<unsigned short> block{static_cast<unsigned short>(number),
                                            static_cast<unsigned short>(step)};
        TvaEnvelopeStep point;
        // Levels are rescaled for the graph; rates are drawn as stored.
        point.level = graphLevel(c->getDataAsUInt(levelId().id, block, 0), maximum);
        point.rate = c->getDataAsUInt(rateId().id, block, 0);
        steps.append(point);
    }
    m_ui->graphWidget->setSteps(steps);
    m_ui->graphWidget->update();
}

void EnvelopeEditorWidget::on_allLevelUp_clicked()
{
    // Each unit moves its own level by one fader step, 128 stored units; a unit already at a limit
    // stays there.
    for (EnvelopeStepUnitWidget *unit : m_stepUnits)
        unit->increaseLevel();
}

void EnvelopeEditorWidget::on_allLevelDown_clicked()
{
    for (EnvelopeStepUnitWidget *unit : m_stepUnits)
        unit->decreaseLevel();
}

void EnvelopeEditorWidget::wheelEvent(QWheelEvent *event)
{
    // Over the arrow buttons the wheel shifts every level, one step per turn.
    const QWidget *over = QApplication::widgetAt(mapToGlobal(event->position().toPoint()));
    // Only the two buttons react; the wheel anywhere else on the page changes nothing.
    if (over == m_ui->allLevelUp || over == m_ui->allLevelDown) {
        // Turning down lowers every level; turning up, or a sideways turn with a zero vertical
        // delta, raises them.
        if (event->angleDelta().y() < 0)
            m_ui->allLevelDown->click();
        else
            m_ui->allLevelUp->click();
    }
    // Accepted in every case, so the wheel event does not reach the widgets this page sits in.
    event->accept();
}

// --- the four envelope kinds -----------------------------------------------------------

PS::ParamId SplitTvaEnvelopeEditorWidget::levelId() const
{
    // Each kind returns its own ids for level, rate and loop control; the base class builds
    // everything else from them.
    return SplitId::TvaEnvStepRateLevelLevel;
}
PS::ParamId SplitTvaEnvelopeEditorWidget::rateId() const
{
    return SplitId::TvaEnvStepRateLevelRate;
}
PS::ParamId SplitTvaEnvelopeEditorWidget::loopEnvelopeControlId() const
{
    return SplitId::LoopEnvControlTvaStepNumber;
}
PS::ParamId SplitTvfEnvelopeEditorWidget::levelId() const
{
    return SplitId::TvfEnvStepRateLevelLevel;
}
PS::ParamId SplitTvfEnvelopeEditorWidget::rateId() const
{
    return SplitId::TvfEnvStepRateLevelRate;
}
PS::ParamId SplitTvfEnvelopeEditorWidget::loopEnvelopeControlId() const
{
    return SplitId::LoopEnvControlTvfStepNumber;
}
PS::ParamId InstTvaEnvelopeEditorWidget::levelId() const
{
    return InstId::TvaEnvStepRateLevelLevel;
}
PS::ParamId InstTvaEnvelopeEditorWidget::rateId() const
{
    return InstId::TvaEnvStepRateLevelRate;
}
PS::ParamId InstTvaEnvelopeEditorWidget::loopEnvelopeControlId() const
{
    return InstId::LoopEnvControlTvaStepNumber;
}
PS::ParamId InstTvfEnvelopeEditorWidget::levelId() const
{
    return InstId::TvfEnvStepRateLevelLevel;
}
PS::ParamId InstTvfEnvelopeEditorWidget::rateId() const
{
    return InstId::TvfEnvStepRateLevelRate;
}
PS::ParamId InstTvfEnvelopeEditorWidget::loopEnvelopeControlId() const
{
    return InstId::LoopEnvControlTvfStepNumber;
}

// Each of the four kinds is registered as a page of its own.
ZQ_REGISTER_EDITOR_PAGE(SplitTvaEnvelopeEditorWidget)
ZQ_REGISTER_EDITOR_PAGE(SplitTvfEnvelopeEditorWidget)
ZQ_REGISTER_EDITOR_PAGE(InstTvaEnvelopeEditorWidget)
ZQ_REGISTER_EDITOR_PAGE(InstTvfEnvelopeEditorWidget)

}  // namespace kyv::ted::gui

#include "moc_envelopeeditorwidget.cpp"
