#pragma once

#include "editor/editorwidgetbase.h"

namespace kyv::ted::gui {

// Holds one instrument parameter set of a sampled tone's split for the parameter
// editor; it has no controls of its own.
class SamplingSplitInstUnitWidget : public EditorWidgetBase
{
    Q_OBJECT

public:
    explicit SamplingSplitInstUnitWidget(QWidget *parent = nullptr);

    Category category() const override { return kyv::vyro::sysex::PS::Inst; }
};

}  // namespace kyv::ted::gui
