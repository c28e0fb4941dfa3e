/*
 * Edits one five-stage envelope of the solo synth and keeps a small drawing of it in step with the
 * stored values. The constructor fixes the block and places the graph inside the form's graph
 * area. initialize, which must run after construction, reads the subclass's title and parameter
 * ids, binds the dials and asks the container to call updateGraph on any level or time change.
 * updateGraph turns each stored level and time into a graph step through fixLevel and timeToRate
 * and hands all five steps to the graph at once.
 */
#include "editors/synth/synthenvelopeeditorwidget.h"

#include "editors/synth/tvaenvelopesimplegraph.h"
#include "psdata/psdatacontainer.h"

#include "ui_synthenvelopeeditorwidget.h"

#include <QHBoxLayout>

namespace kyv::ted::gui {

namespace {

namespace PS = kyv::vyro::sysex::PS;

QString synthEnvelopeOscTitle(const char *format, const EditorWidgetBase::Block &block)
{
    // An empty block (the total filter) gives 0; otherwise the first block number is shown as it
    // stands, so block 2 reads "OSC2".
    return QString::fromLatin1(format).arg(block.isEmpty() ? 0u : unsigned(block.first()));
}

}  // namespace

SynthEnvelopeEditorWidget::SynthEnvelopeEditorWidget(int block, QWidget *parent)
    : EditorWidgetBase(parent)
    , m_ui(std::make_unique<Ui::SynthEnvelopeEditorWidget>())
{
    m_ui->setupUi(this);
    // A negative block leaves m_block empty, which is how the total filter's blockless parameters
    // are addressed.
    if (block >= 0)
        m_block.append(static_cast<unsigned short>(block));
    m_graph = new TvaEnvelopeSimpleGraph(this);
    auto *layout = new QHBoxLayout;
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_graph);
    m_ui->graphBase->setLayout(layout);
}

SynthEnvelopeEditorWidget::~SynthEnvelopeEditorWidget() = default;

void SynthEnvelopeEditorWidget::initialize()
{
    // title() and the id getters are pure virtual, so they are called here rather than in the
    // constructor, where a virtual call would not reach the subclass.
    setWindowTitle(title());
    m_graph->m_horzCenterLineExist = horzCenterLineExist();
    m_graph->update();
    setupParts({
        {m_ui->initLevel, initLevelId(), m_block, 0},
        {m_ui->attackTime, attackTimeId(), m_block, 0},
        {m_ui->attackLevel, attackLevelId(), m_block, 0},
        {m_ui->decayTime, decayTimeId(), m_block, 0},
        {m_ui->sustainLevel, sustainLevelId(), m_block, 0},
        {m_ui->release1Time, release1TimeId(), m_block, 0},
        {m_ui->release1Level, release1LevelId(), m_block, 0},
        {m_ui->release2Time, release2TimeId(), m_block, 0},
        {m_ui->release2Level, release2LevelId(), m_block, 0},
        {m_ui->clockTrigger, clockTriggerId(), m_block, 0},
    });
    // The graph draws this envelope's levels and times, and redraws when one changes.
    if (data::PsDataContainer *c = container())
        c->watch({initLevelId(), attackTimeId(), attackLevelId(), decayTimeId(), sustainLevelId(),
                  release1TimeId(), release1LevelId(), release2TimeId(), release2LevelId()},
                 m_block, this, [this](const data::PsDataContainer::Change &) { updateGraph(); });
    updateGraph();
}

void SynthEnvelopeEditorWidget::reload()
{
    EditorWidgetBase::reload();
    // Redraws after the base reload so the drawing shows the reloaded values too.
    updateGraph();
}

void SynthEnvelopeEditorWidget::setupForPublish()
{
    layout()->setContentsMargins(0, 0, 0, 0);
    EditorWidgetBase::setupForPublish();
}

unsigned int SynthEnvelopeEditorWidget::fixLevel(unsigned int level) const
{
    const int maximum = PsGetParameterAttrib(PS::Synth, initLevelId().id).maxValue;
    if (maximum <= 0)
        return 0;
    // Every level is scaled by the initial level's maximum and truncated: with a maximum of 127,
    // level 127 gives 12287 and level 64 gives 6191.
    return static_cast<unsigned int>(double(level) * 12287.0 / double(maximum));
}

unsigned int SynthEnvelopeEditorWidget::timeToRate(unsigned int time) const
{
    const int maximum = PsGetParameterAttrib(PS::Synth, attackTimeId().id).maxValue;
    if (maximum <= 0)
        return 1023;
    // A stored time past the maximum (not one the dials make) draws as the longest.
    const double clamped = qMin(double(time), double(maximum));
    // Linear and truncated, with every time scaled by the attack time's maximum: with a maximum of
    // 127, time 0 gives 1023, 64 gives 507, and 127 or more gives 0.
    return static_cast<unsigned int>((double(maximum) - clamped) * 1023.0 / double(maximum));
}

void SynthEnvelopeEditorWidget::updateGraph()
{
    data::PsDataContainer *c = container();
    // Without a container the drawing keeps its last steps.
    if (!c)
        return;
    const auto value = [this, c](ParamId id) { return c->getDataAsUInt(id.id, m_block, 0); };
    const auto step = [](unsigned int level, unsigned int rate) {
        TvaEnvelopeStep s;
        s.level = level;
        s.rate = rate;
        return s;
    };
    // The first step holds the initial level at rate 1023 (timeToRate(0)). The others pair each
    // level with the time that reaches it: attack, decay to sustain, then the two releases.
    m_graph->setSteps({
        step(fixLevel(value(initLevelId())), timeToRate(0)),
        step(fixLevel(value(attackLevelId())), timeToRate(value(attackTimeId()))),
        step(fixLevel(value(sustainLevelId())), timeToRate(value(decayTimeId()))),
        step(fixLevel(value(release1LevelId())), timeToRate(value(release1TimeId()))),
        step(fixLevel(value(release2LevelId())), timeToRate(value(release2TimeId()))),
    });
    m_graph->update();
}

QString SynthOscPitchEnvelopeEditorWidget::title() const
{
    return synthEnvelopeOscTitle("OSC%1 Pitch Envelope", block());
}

QString SynthOscFilterEnvelopeEditorWidget::title() const
{
    return synthEnvelopeOscTitle("OSC%1 Filter Envelope", block());
}

QString SynthOscAmpEnvelopeEditorWidget::title() const
{
    return synthEnvelopeOscTitle("OSC%1 Amp Envelope", block());
}

}  // namespace kyv::ted::gui

#include "moc_synthenvelopeeditorwidget.cpp"
