/*
 * Builds the split-timbre page, which owns four child windows for the wave splits and the TVA, TVF
 * and pitch envelopes. The constructor creates and closes the windows and ties each window's
 * closed signal to its button. initialize binds the page's own controls, the fine pitch through a
 * custom conversion and scale. It also initializes the windows as sub-unit windows and adds
 * copy-paste menus that select parameters by name pattern. setPsData hands the container to the
 * windows before the page, and the button slots open the windows.
 */
#include "toneeditor/pages/spliteditorwidget.h"

#include "ui_spliteditorwidget.h"

#include "catalogue/psids.h"
#include "editor/editorpageregistry.h"
#include "editor/editorscopedguards.h"
#include "psdata/psdataconverter.h"
#include "psdata/psitemstringtable.h"
#include "toneeditor/pages/envelopeeditorwidget.h"
#include "toneeditor/pages/pitchenvelopeeditorwindow.h"
#include "toneeditor/pages/wavespliteditorwidget.h"

namespace kyv::ted::gui {

namespace PS = kyv::vyro::sysex::PS;
namespace SplitId = kyv::PsId::Split;
using data::PsItemStringTable;
using data::PsDataConverter::PitchCent;
using data::PsDataConverter::PitchKeyCent;

namespace {

// The fine pitch is a signed cent offset in 16 bits, shown on a fader around its centre.
// Values past the fader's ends are shown at the nearer end.
int fineFaderMaximum()
{
    // With n fine bits the fader runs from 0 to 2^(n+1) - 1; n = 8 would give 0..511.
    return 2 * (1 << PitchKeyCent().fineBits()) - 1;
}

const EditorWidgetBase::ValueConversion fineCents{
    [](QWidget *, const QString &shown) {
        // Shown to stored: PitchCent converts the fader position to a stored value.
        return QString::number(PitchCent().simpleFaderToPs(shown.toULongLong()));
    },
    [](const QString &stored) {
        bool ok = false;
        // Stored to shown: unreadable text counts as 0 before conversion, and the result is
        // clamped to 0..fineFaderMaximum().
        unsigned value = stored.toUInt(&ok);
        if (!ok)
            value = 0;
        return QString::number(qBound(0, PitchCent().psToSimpleFader(value), fineFaderMaximum()));
    },
};

// The fine fader starts at its centre, which is also its default.
const EditorWidgetBase::DialScale splitFineScale{0, fineFaderMaximum(), PitchCent().centre(),
                                                 PitchCent().centre()};

}  // namespace

SplitEditorWidget::SplitEditorWidget(QWidget *parent)
    : EditorWidgetBase(parent)
    , m_ui(std::make_unique<Ui::SplitEditorWidget>())
{
    // The windows are created before setupUi and parented to the page, so they exist when the
    // connections below are made.
    m_waveSplitEditor = new WaveSplitEditorWidget(this);
    m_tvaEditor = new SplitTvaEnvelopeEditorWidget(this);
    m_tvfEditor = new SplitTvfEnvelopeEditorWidget(this);
    m_pitchEditor = new SplitPitchEnvelopeEditorWidget(this);
    m_ui->setupUi(this);
    // Each window's button is greyed while its window is open.
    connect(m_waveSplitEditor, &EditorWidgetBase::closed, m_ui->waveSplitButton, &QWidget::setEnabled);
    connect(m_tvaEditor, &EditorWidgetBase::closed, m_ui->tvaEnvButton, &QWidget::setEnabled);
    connect(m_tvfEditor, &EditorWidgetBase::closed, m_ui->tvfEnvButton, &QWidget::setEnabled);
    connect(m_pitchEditor, &EditorWidgetBase::closed, m_ui->dcoPitchEnvButton, &QWidget::setEnabled);
    // Every window starts closed; the button slots open them.
    m_waveSplitEditor->close();
    m_tvaEditor->close();
    m_tvfEditor->close();
    m_pitchEditor->close();
}

SplitEditorWidget::~SplitEditorWidget() = default;

void SplitEditorWidget::initialize()
{
    // Set up on its own so it can take the conversion and scale. It is reloaded at once so the
    // fader shows the stored cents through fineCents.
    setupParts({{.part = m_ui->dcoFine,
                 .id = SplitId::PitchKeycentPitchCent,
                 .conversion = &fineCents,
                 .scale = &splitFineScale}});
    reloadSpecificWidget(m_ui->dcoFine);

    // The remaining controls use their parameters' own conversions and no block.
    setupParts({
        {m_ui->dcoCoarse, SplitId::PitchKeycentPitchKey, {}, 0},
        {m_ui->dcoCentPerKey, SplitId::CentPerKey, {}, 0},
        {m_ui->filterGain, SplitId::KffGain, {}, 0},
        {m_ui->filterCutoff, SplitId::TvfCutoff, {}, 0},
        {m_ui->filterTouchDepth, SplitId::TvfTouchdepth, {}, 0},
        {m_ui->filterTouchDepthTable, SplitId::TvfTouchTbl, {}, 0},
        {m_ui->filterCutoffTable, SplitId::TvfFilterTbl, {}, 0},
        {m_ui->tvfDecayRateKsTable, SplitId::TvfDecayrateKeyscalingTbl, {}, 0},
        {m_ui->ampVolume, SplitId::Volume, {}, 0},
        {m_ui->ampPan, SplitId::Pan, {}, 0},
        {m_ui->ampTouchDepth, SplitId::AmpTouchdepth, {}, 0},
        {m_ui->ampTouchDepthTable, SplitId::AmpTouchTbl, {}, 0},
        {m_ui->ampKsTable, SplitId::AmpKeyscalingTbl, {}, 0},
        {m_ui->tvaAttackRateTouchTable, SplitId::TvfTvaAttackRateTouchTbl, {}, 0},
        {m_ui->tvaDecayRateKsTable, SplitId::TvaDecayrateKeyscalingTbl, {}, 0},
    });

    // The windows are initialized as sub-unit windows after the page's own parts.
    initializeSubUnitWindow(m_waveSplitEditor);
    initializeSubUnitWindow(m_tvaEditor);
    initializeSubUnitWindow(m_tvfEditor);
    initializeSubUnitWindow(m_pitchEditor);

    // Each menu copies or pastes the parameters whose names match its pattern; ".+" matches all of
    // them.
    addCopyPasteMenuItem(this, QStringLiteral("All Split"), QStringLiteral(".+"));
    addCopyPasteMenuItem(m_ui->dcoGroupBox, QStringLiteral("Dco"),
                         QStringLiteral("(SPLIT_PITCH)|(SPLIT_CENT_PER_KEY)"));
    addCopyPasteMenuItem(
        m_ui->filterGroupBox, QStringLiteral("Filter"),
        QStringLiteral("(SPLIT_KFF_GAIN)|(SPLIT_TVF_CUTOFF)|(SPLIT_TVF_TOUCHDEPTH)|(SPLIT_TVF_TOUCH_TBL)|"
                       "(SPLIT_TVF_FILTER_TBL)|(SPLIT_TVF_ENV_)|(SPLIT_LOOP_ENV_CONTROL_TVF)"));
    addCopyPasteMenuItem(m_ui->waveSplitGroupBox, QStringLiteral("WaveSplit"),
                         QStringLiteral("SPLIT_WAVE_SPLITS_"));
    // "&&" shows a single "&" in the menu text.
    addCopyPasteMenuItem(
        m_ui->ampTvaGroupBox, QStringLiteral("Amp&&Tva"),
        QStringLiteral("(SPLIT_VOLUME)|(SPLIT_PAN)|(SPLIT_AMP_)|(SPLIT_TVF_TVA_)|(SPLIT_TVA_)|"
                       "(SPLIT_LOOP_ENV_CONTROL_TVA_)"));
}

void SplitEditorWidget::setPsData(data::PsDataContainer *container)
{
    // The windows get the container without reloading; the page's own setPsData runs last.
    m_waveSplitEditor->setPsDataWithoutReload(container);
    m_tvaEditor->setPsDataWithoutReload(container);
    m_tvfEditor->setPsDataWithoutReload(container);
    m_pitchEditor->setPsDataWithoutReload(container);
    EditorWidgetBase::setPsData(container);
}

void SplitEditorWidget::reloadListItems_Substance()
{
    PsItemStringTable &table = PsItemStringTable::s_instance;
    // Every table parameter except the filter table gets the general table list; the filter table
    // gets its own list.
    for (const PS::ParamId id :
         {SplitId::AmpTouchTbl, SplitId::AmpKeyscalingTbl, SplitId::TvfTvaAttackRateTouchTbl,
          SplitId::TvfDecayrateKeyscalingTbl, SplitId::TvaDecayrateKeyscalingTbl, SplitId::TvfTouchTbl})
        table.assignTableList({PS::Split, id.id});
    table.assignFilterTableList({PS::Split, SplitId::TvfFilterTbl.id});
}

void SplitEditorWidget::on_dcoPitchEnvButton_clicked()
{
    // Opening a window greys its button until the window's closed signal enables it again.
    m_pitchEditor->setVisible(true);
    m_ui->dcoPitchEnvButton->setEnabled(false);
}

void SplitEditorWidget::on_tvfEnvButton_clicked()
{
    m_tvfEditor->setVisible(true);
    m_ui->tvfEnvButton->setEnabled(false);
}

void SplitEditorWidget::on_tvaEnvButton_clicked()
{
    m_tvaEditor->setVisible(true);
    m_ui->tvaEnvButton->setEnabled(false);
}

void SplitEditorWidget::on_waveSplitButton_clicked()
{
    m_waveSplitEditor->setVisible(true);
    m_ui->waveSplitButton->setEnabled(false);
}

ZQ_REGISTER_EDITOR_PAGE(SplitEditorWidget)

}  // namespace kyv::ted::gui

#include "moc_spliteditorwidget.cpp"
