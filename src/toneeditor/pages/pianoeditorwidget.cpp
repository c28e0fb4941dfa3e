/*
 * Builds the piano-timbre page. initialize binds the vibrato and amplitude LFO controls to their
 * timbre-wide parameters, then adds two layer units, each with its own splits, as sub-units.
 * reloadListItems_Substance installs the item lists that these controls and the layer and split
 * units choose from.
 */
#include "toneeditor/pages/pianoeditorwidget.h"

#include "ui_pianoeditorwidget.h"

#include "catalogue/psids.h"
#include "editor/editorpageregistry.h"
#include "psdata/psitemstringtable.h"
#include "toneeditor/pages/pianolayerwidget.h"

#include <QVBoxLayout>

namespace kyv::ted::gui {

namespace PS = kyv::vyro::sysex::PS;
using kyv::ted::data::PsItemStringTable;

PianoEditorWidget::PianoEditorWidget(QWidget *parent)
    : EditorWidgetBase(parent)
    , m_ui(std::make_unique<Ui::PianoEditorWidget>())
{
    m_ui->setupUi(this);
}

PianoEditorWidget::~PianoEditorWidget() = default;

void PianoEditorWidget::initialize()
{
    using namespace kyv::PsId::Piano;
    // No block: these LFO parameters exist once per timbre.
    setupParts({
        {m_ui->lfoVibWave, LfoVibWave, {}, 0},
        {m_ui->lfoVibRate, LfoVibRate, {}, 0},
        {m_ui->lfoVibAutoDelay, LfoVibAutoDelay, {}, 0},
        {m_ui->lfoVibAutoRise, LfoVibAutoRise, {}, 0},
        {m_ui->lfoVibAutoDepth, LfoVibAutoDepth, {}, 0},
        {m_ui->lfoVibModDepth, LfoVibModDepth, {}, 0},
        {m_ui->lfoVibAfterDepth, LfoVibAfterDepth, {}, 0},
        {m_ui->lfoAmpWave, LfoLfoWave, {}, 0},
        {m_ui->lfoAmpRate, LfoLfoRate, {}, 0},
        {m_ui->lfoAmpAutoDelay, LfoLfoAmpAutoDelay, {}, 0},
        {m_ui->lfoAmpAutoRise, LfoLfoAmpAutoRise, {}, 0},
        {m_ui->lfoAmpAutoDepth, LfoLfoAmpAutoDepth, {}, 0},
        {m_ui->lfoAmpModDepth, LfoLfoAmpModDepth, {}, 0},
        {m_ui->lfoAmpAfterDepth, LfoLfoAmpAfterDepth, {}, 0},
    });

    auto *layout = new QVBoxLayout;
    layout->setContentsMargins(0, 0, 0, 0);
    // Each layer is initialized as a sub-unit before it joins the layout; the layer then builds
    // its own splits.
    for (int layer = 0; layer < 2; ++layer) {
        auto *unit = new PianoLayerWidget(layer, this);
        initializeSubUnit(unit);
        layout->addWidget(unit);
    }
    // setLayout reparents the layer units to the panel, which also takes ownership of the layout.
    m_ui->layerPanel->setLayout(layout);
}

void PianoEditorWidget::reloadListItems_Substance()
{
    using namespace kyv::PsId::Piano;
    PsItemStringTable &table = PsItemStringTable::s_instance;
    // The page, not the units, fills the layer's tune and pan tables and the split-number list for
    // the ids the layer and split units bind. The split numbers are listed from the Split
    // category.
    table.assignLfoWaveList({LfoVibWave.category, LfoVibWave.id});
    table.assignLfoWaveList({LfoLfoWave.category, LfoLfoWave.id});
    table.assignTableList({PianoLayerTuneTbl.category, PianoLayerTuneTbl.id});
    table.assignTableList({PianoLayerPanKeyscalingTbl.category, PianoLayerPanKeyscalingTbl.id});
    table.assignPsList(
        {PianoLayerKeySplitsPianoSplitsNumber.category, PianoLayerKeySplitsPianoSplitsNumber.id}, PS::Split);
}

ZQ_REGISTER_EDITOR_PAGE(PianoEditorWidget)

}  // namespace kyv::ted::gui

#include "moc_pianoeditorwidget.cpp"
