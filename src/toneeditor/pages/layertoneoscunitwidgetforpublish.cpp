/*
 * Specialises the oscillator unit for the embeddable page: its split box binds to the split UI
 * number. Reloading that box goes to a shared helper, which gets both parameter ids and a
 * converter that looks actual split numbers up in the split list. All other parts reload as usual.
 */
#include "toneeditor/pages/layertoneoscunitwidgetforpublish.h"

#include "ui_layertoneoscunitwidget.h"

#include "catalogue/psids.h"
#include "paramedit/synthoscunitwidgetforpublish.h"
#include "paramedit/variantconverter.h"
#include "toneeditor/pages/layertoneeditorwidgetforpublish.h"

namespace kyv::ted::gui {

namespace {

// An actual split number to the UI number of the split list row that plays it; -1 when
// no row does.
class LayerToneSplitToUiNumber : public kyv::VariantConverter
{
public:
    QVariant execute(QVariant value) override
    {
        // The qint64 from uiNumberOf keeps -1 distinct from every UI number.
        return QVariant(LayerToneSplitList::uiNumberOf(value.toUInt()));
    }
};

}  // namespace

LayerToneOscUnitWidgetForPublish::LayerToneOscUnitWidgetForPublish(int index, LayerToneEditorWidget *page)
    : LayerToneOscUnitWidget(index, page)
{ }

unsigned int LayerToneOscUnitWidgetForPublish::splitNumberPsId() const
{
    return PsId::LayerTone::OscSplitUiNumber.id;
}

void LayerToneOscUnitWidgetForPublish::reloadWidget(EditorPartsMixin *part)
{
    // A null part, or any part other than the split box, takes the base reload.
    if (!part || part->asWidget() != ui()->splitNumber) {
        LayerToneOscUnitWidget::reloadWidget(part);
        return;
    }
    LayerToneSplitToUiNumber converter;
    SynthOscUnitWidgetForPublish::reloadSplitNumberWidget(getPsData(part), container(), ui()->splitNumber,
                                                          index(), PsId::LayerTone::OscSplitNumber.id,
                                                          PsId::LayerTone::OscSplitUiNumber.id, &converter);
}

}  // namespace kyv::ted::gui
