/*
 * Binds one split's four controls to the piano-split parameters of block {layer, 0, split}, with
 * the layer and split indices passed to the constructor.
 */
#include "toneeditor/pages/pianosplitwidget.h"

#include "ui_pianosplitwidget.h"

#include "catalogue/psids.h"

namespace kyv::ted::gui {

PianoSplitWidget::PianoSplitWidget(int layer, int split, EditorWidgetBase *layerUnit)
    : EditorWidgetBase(layerUnit)
    , m_ui(std::make_unique<Ui::PianoSplitWidget>())
    , m_layer(layer)
    , m_split(split)
{
    m_ui->setupUi(this);
}

PianoSplitWidget::~PianoSplitWidget() = default;

void PianoSplitWidget::initialize()
{
    using namespace kyv::PsId::Piano;
    // The middle index of the block stays 0; only the layer and split indices vary.
    const Block block{ushort(m_layer), 0, ushort(m_split)};
    setupParts({
        {m_ui->splitNumber, PianoLayerKeySplitsPianoSplitsNumber, block, 0},
        {m_ui->damperDisable, PianoLayerKeySplitsPianoSplitsDamperDisable, block, 0},
        {m_ui->velocityRangeTop, PianoLayerKeySplitsPianoSplitsRangeTop, block, 0},
        {m_ui->splitLevel, PianoLayerKeySplitsPianoSplitsLevel, block, 0},
    });
}

}  // namespace kyv::ted::gui

#include "moc_pianosplitwidget.cpp"
