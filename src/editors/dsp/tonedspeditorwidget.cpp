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

// clang-format off
DspEditorWidget::ParamId ToneDspEditorWidget::nameId() const { return kyv::PsId::Tone::DspName; }
DspEditorWidget::ParamId ToneDspEditorWidget::revSendId() const { return kyv::PsId::Tone::DspRevSend; }
DspEditorWidget::ParamId ToneDspEditorWidget::rotSwOnOffId() const { return kyv::PsId::Tone::DspPanelSwRotarySwOnoff; }
DspEditorWidget::ParamId ToneDspEditorWidget::assignTargetId() const { return kyv::PsId::Tone::DspPanelSwAssignParameterIndex; }
DspEditorWidget::ParamId ToneDspEditorWidget::assignOnValueId() const { return kyv::PsId::Tone::DspPanelSwAssignOnValue; }
DspEditorWidget::ParamId ToneDspEditorWidget::assignOffValueId() const { return kyv::PsId::Tone::DspPanelSwAssignOffValue; }
DspEditorWidget::ParamId ToneDspEditorWidget::algorithmId() const { return kyv::PsId::Tone::DspAlgorithm; }
DspEditorWidget::ParamId ToneDspEditorWidget::parameter7Id() const { return kyv::PsId::Tone::DspParameter7; }
// clang-format on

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
