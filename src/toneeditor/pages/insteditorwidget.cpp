/*
 * Builds the instrument page: the pitch key-cent value bound to a coarse and a fine fader, the
 * wave, filter and amplifier parameters, and three envelope windows that share the page's
 * container. Each section also gets a copy-paste menu that selects parameters by name pattern, and
 * the list-style parts are filled from the shared string table.
 */
#include "toneeditor/pages/insteditorwidget.h"

#include "ui_insteditorwidget.h"

#include "catalogue/psids.h"
#include "editor/editorpageregistry.h"
#include "editor/editorscopedguards.h"
#include "editor/partconversions.h"
#include "psdata/psdataconverter.h"
#include "psdata/psitemstringtable.h"
#include "toneeditor/pages/envelopeeditorwidget.h"
#include "toneeditor/pages/pitchenvelopeeditorwindow.h"

namespace kyv::ted::gui {

namespace PS = kyv::vyro::sysex::PS;
namespace InstId = kyv::PsId::Inst;
using data::PsItemStringTable;
using data::PsDataConverter::PitchKeyCent;

namespace {

// Key -64 is shown from the semitone above, so the coarse fader starts at 1.
const EditorWidgetBase::DialScale instCoarseScale{1, PitchKeyCent().coarseMax() - PitchKeyCent().coarseMin(),
                                                  -PitchKeyCent().coarseMin(), -PitchKeyCent().coarseMin()};

}  // namespace

InstEditorWidget::InstEditorWidget(QWidget *parent)
    : EditorWidgetBase(parent)
    , m_ui(std::make_unique<Ui::InstEditorWidget>())
{
    // The windows exist from construction on, so setPsData() can reach them whenever it is called.
    m_tvaEditor = new InstTvaEnvelopeEditorWidget(this);
    m_tvfEditor = new InstTvfEnvelopeEditorWidget(this);
    m_pitchEditor = new InstPitchEnvelopeEditorWidget(this);
    m_ui->setupUi(this);
}

InstEditorWidget::~InstEditorWidget() = default;

void InstEditorWidget::initialize()
{
    // One parameter on two faders: the coarse one uses the scale above, the fine one its own
    // scale, and the pair shares its defaults.
    setupParts({{.part = m_ui->dcoCoarse,
                 .id = InstId::PitchKeycentPitchKeyCent,
                 .scale = &instCoarseScale,
                 .second = m_ui->dcoFine,
                 .pair = &pitchKeyCentFadersShareDefaults,
                 .secondScale = &pitchKeyCentFineScale}});
    reloadSpecificWidget(m_ui->dcoCoarse);

    // An empty block: each of these parameters has one value per instrument.
    setupParts({
        {m_ui->waveNumber, InstId::WaveNumber, {}, 0},
        {m_ui->waveStartType, InstId::WaveStartType, {}, 0},
        {m_ui->waveLoopType, InstId::WaveLoopType, {}, 0},
        {m_ui->filterGain, InstId::KffGain, {}, 0},
        {m_ui->filterTouchDepthTable, InstId::TvfTouchTbl, {}, 0},
        {m_ui->filterCutoffTable, InstId::TvfFilterTbl, {}, 0},
        {m_ui->filterCutoff, InstId::TvfCutoff, {}, 0},
        {m_ui->filterTouchDepth, InstId::TvfTouchdepth, {}, 0},
        {m_ui->ampVolume, InstId::Volume, {}, 0},
        {m_ui->ampTouchDepth, InstId::AmpTouchdepth, {}, 0},
        {m_ui->ampTouchTable, InstId::AmpTouchTbl, {}, 0},
        {m_ui->tvaAttackRateTouchTable, InstId::TvfTvaAttackRateTouchTbl, {}, 0},
    });

    // The wave number part is tagged with the WaveParam category and its signal goes to
    // otherEditorRequired.
    m_ui->waveNumber->m_category = PS::WaveParam;
    m_ui->waveNumber->connectSlot(this, &EditorWidgetBase::otherEditorRequired);

    // Each envelope window becomes a sub-unit window of this page; the buttons below only show it.
    initializeSubUnitWindow(m_tvaEditor);
    initializeSubUnitWindow(m_tvfEditor);
    initializeSubUnitWindow(m_pitchEditor);

    // Each menu entry copies or pastes the parameters whose names match its pattern; ".+" takes
    // every instrument parameter.
    addCopyPasteMenuItem(this, QStringLiteral("All Inst"), QStringLiteral(".+"));
    addCopyPasteMenuItem(m_ui->dcoGroupBox, QStringLiteral("DCO"), QStringLiteral("INST_PITCH_"));
    addCopyPasteMenuItem(
        m_ui->filterGroupBox, QStringLiteral("Filter"),
        QStringLiteral("INST_((KFF)|(LOOP_ENV_CONTROL_TVF)|(TVF_((TOUCH)|(FILTER)|(CUTOFF)|(ENV))))"));
    addCopyPasteMenuItem(m_ui->waveGroupBox, QStringLiteral("Wave"), QStringLiteral("INST_WAVE_"));
    // "&&" puts a literal ampersand in the menu text, since a single one marks a shortcut in Qt.
    addCopyPasteMenuItem(m_ui->ampTvaGroupBox, QStringLiteral("Amp&&TVA"),
                         QStringLiteral("INST_((VOLUME)|(AMP)|(TVF_TVA)|(TVA)|(LOOP_ENV_CONTROL_TVA))"));
}

void InstEditorWidget::setPsData(data::PsDataContainer *container)
{
    // The windows take the container without reloading; the base call then sets it on this page.
    m_tvaEditor->setPsDataWithoutReload(container);
    m_tvfEditor->setPsDataWithoutReload(container);
    m_pitchEditor->setPsDataWithoutReload(container);
    EditorWidgetBase::setPsData(container);
}

void InstEditorWidget::on_tvaEnvButton_clicked()
{
    m_tvaEditor->setVisible(true);
}

void InstEditorWidget::on_pitchEnvButton_clicked()
{
    m_pitchEditor->setVisible(true);
}

void InstEditorWidget::on_tvfPushButton_clicked()
{
    m_tvfEditor->setVisible(true);
}

void InstEditorWidget::reloadListItems_Substance()
{
    PsItemStringTable &table = PsItemStringTable::s_instance;
    // The wave number list comes from the WaveParam entries, the three touch tables from the table
    // list and the filter table from its own list.
    table.assignPsList({PS::Inst, InstId::WaveNumber.id}, PS::WaveParam);
    for (const PS::ParamId id : {InstId::TvfTouchTbl, InstId::AmpTouchTbl, InstId::TvfTvaAttackRateTouchTbl})
        table.assignTableList({PS::Inst, id.id});
    table.assignFilterTableList({PS::Inst, InstId::TvfFilterTbl.id});
}

ZQ_REGISTER_EDITOR_PAGE(InstEditorWidget)

}  // namespace kyv::ted::gui

#include "moc_insteditorwidget.cpp"
