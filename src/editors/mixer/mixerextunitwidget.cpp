/*
 * Binds the analog input strip's nine controls to their performance parameters, each with an empty
 * block and index 0. It also makes sure the performance item lists exist before its own lists are
 * filled.
 */
#include "editors/mixer/mixerextunitwidget.h"

#include "ui_mixerextunitwidget.h"

#include "catalogue/psids.h"
#include "editor/editorpageregistry.h"
#include "editors/mixer/mixeritemlists.h"

namespace kyv::ted::gui {

MixerExtUnitWidget::MixerExtUnitWidget(QWidget *parent)
    : EditorWidgetBase(parent)
    , m_ui(std::make_unique<Ui::MixerExtUnitWidget>())
{
    m_ui->setupUi(this);
}

MixerExtUnitWidget::~MixerExtUnitWidget() = default;

void MixerExtUnitWidget::initialize()
{
    namespace PatchId = kyv::PsId::Patch;
    // Each entry has an empty block, unlike the part strips, whose block is their part number.
    setupParts({
        {m_ui->partOnOff, PatchId::SgAnalogInputPartEnable, {}, 0},
        {m_ui->volume, PatchId::SgAnalogInputLevel, {}, 0},
        {m_ui->pan, PatchId::SgAnalogInputPan, {}, 0},
        {m_ui->dsp, PatchId::SgAnalogInputLineSelect, {}, 0},
        {m_ui->reverbSend, PatchId::SgAnalogInputRevSend, {}, 0},
        {m_ui->chorusSend, PatchId::SgAnalogInputChoDspSend, {}, 0},
        {m_ui->thresh, PatchId::SgAnalogInputNoiseGateThreshold, {}, 0},
        {m_ui->release, PatchId::SgAnalogInputNoiseGateRelease, {}, 0},
        {m_ui->autoLevel, PatchId::SgAnalogInputAutoLevelControl, {}, 0},
    });
}

void MixerExtUnitWidget::reloadListItems_Substance()
{
    // The auto level list comes from the performance lists, which are installed here if no page
    // has installed them yet.
    installMixerItemListsIfMissing();
}

ZQ_REGISTER_EDITOR_UNIT_OF(MixerExtUnitWidget, MixerEditorWidget)

}  // namespace kyv::ted::gui

#include "moc_mixerextunitwidget.cpp"
