#pragma once

#include "toneeditor/pages/layertoneoscunitwidget.h"

namespace kyv::ted::gui {

// An oscillator of the embeddable layer-tone page: its wave box edits the split UI
// number (id 2) of the model's split list. A stored UI number the list does not name is
// shown as the UI number of the oscillator's actual split number, or as the first item
// when no row plays that split.
class LayerToneOscUnitWidgetForPublish : public LayerToneOscUnitWidget
{
public:
    LayerToneOscUnitWidgetForPublish(int index, LayerToneEditorWidget *page);

    void reloadWidget(EditorPartsMixin *part) override;
    unsigned int splitNumberPsId() const override;
};

}  // namespace kyv::ted::gui
