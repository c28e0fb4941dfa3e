#include "editors/dsp/tonedspeditorwidget.h"

#include "catalogue/psids.h"
#include "editor/editorpageregistry.h"
#include "editors/dsp/dspparameterdelegate.h"

#include <memory>

namespace kyv::ted::gui {

ToneDspEditorWidget::ToneDspEditorWidget(QWidget *parent)
    : DspEditorWidget(parent)
{ }

EditorWidgetBase::Category ToneDspEditorWidget::category() const
{
    return kyv::vyro::sysex::PS::Tone;
}

DspParameterDelegate *ToneDspEditorWidget::createDelegate() const
{
    return new ToneDspParameterDelegate;
}

void ToneDspEditorWidget::setupForPublish()
{
    // Embedded in a tone page the name, switch and send areas stay.
    EditorWidgetBase::setupForPublish();
}

// Every host gives the page the compiled-in DSP algorithm list.
ZQ_REGISTER_EDITOR_PAGE_WITH(ToneDspEditorWidget, [](ToneDspEditorWidget &page) {
    page.m_dspListResourcePath = QStringLiteral(":/dsp/dsp.lst");
})

}  // namespace kyv::ted::gui

#include "moc_tonedspeditorwidget.cpp"
