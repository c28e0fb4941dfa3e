#pragma once

#include "editor/editorwidgetbase.h"

#include <memory>

namespace Ui {
class PianoSplitWidget;
}

namespace kyv::ted::gui {

// One key split of a piano layer (block {layer, 0, split}): the split it plays, its
// damper switch, range top and level.
class PianoSplitWidget : public EditorWidgetBase
{
    Q_OBJECT

public:
    PianoSplitWidget(int layer, int split, EditorWidgetBase *layerUnit);
    ~PianoSplitWidget() override;

    void initialize() override;
    Category category() const override { return kyv::vyro::sysex::PS::Piano; }

private:
    std::unique_ptr<Ui::PianoSplitWidget> m_ui;
    const int m_layer;
    const int m_split;
};

}  // namespace kyv::ted::gui
