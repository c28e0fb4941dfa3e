#include "paramedit/dspeditorwidgetforpublish.h"

#include "base/keyboardinfo.h"

namespace kyv::ted::gui {

DspEditorWidgetForPublish::DspEditorWidgetForPublish(QWidget *parent)
    : DspEditorWidget(parent)
{
}

void DspEditorWidgetForPublish::exitOzvDspEdit()
{
    // Read at the moment of use: the keyboard may have changed since the page was built.
    if (kyv::vyro::data::KeyboardInfo::sm_nowKeyboard->uimAccessAvailable())
        DspEditorWidget::exitOzvDspEdit();
}

}  // namespace kyv::ted::gui

#include "moc_dspeditorwidgetforpublish.cpp"
