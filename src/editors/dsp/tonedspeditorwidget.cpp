#include "editors/dsp/tonedspeditorwidget.h"

#include "catalogue/psids.h"
#include "editor/editorpageregistry.h"
#include "editors/dsp/dspparameterdelegate.h"

#include <memory>

namespace kyv::ted::gui {

ToneDspEditorWidget::ToneDspEditorWidget(QWidget *parent)
    : DspEditorWidget(parent)
{
}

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

namespace {

// Every host of the page loads the compiled-in algorithm list.
[[maybe_unused]] const bool zqEditorPageRegistered_ToneDspEditorWidget = EditorPageRegistry::add(QStringLiteral("ToneDspEditorWidget"), [] {
    auto page = std::make_unique<ToneDspEditorWidget>();
    page->m_dspListResourcePath = QStringLiteral(":/dsp/dsp.lst");
    return std::unique_ptr<EditorWidgetBase>(page.release());
});

}  // namespace

}  // namespace kyv::ted::gui
