#include "editors/sampling/samplingsplitinstunitwidget.h"

#include "editor/editorpageregistry.h"

namespace kyv::ted::gui {

SamplingSplitInstUnitWidget::SamplingSplitInstUnitWidget(QWidget *parent)
    : EditorWidgetBase(parent)
{
}

ZQ_REGISTER_EDITOR_PAGE(SamplingSplitInstUnitWidget)

}  // namespace kyv::ted::gui
