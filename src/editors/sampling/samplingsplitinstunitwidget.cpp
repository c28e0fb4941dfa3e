#include "editors/sampling/samplingsplitinstunitwidget.h"

#include "editor/editorpageregistry.h"

namespace kyv::ted::gui {

SamplingSplitInstUnitWidget::SamplingSplitInstUnitWidget(QWidget *parent)
    : EditorWidgetBase(parent)
{ }

// No page builds this unit: the Parameter Edit mode makes it on its own, beside the
// sampling page, so it is checked as a page of its own.
ZQ_REGISTER_EDITOR_PAGE(SamplingSplitInstUnitWidget)

}  // namespace kyv::ted::gui

#include "moc_samplingsplitinstunitwidget.cpp"
