/*
 * Edits the performance settings that sit outside parts and zones. initialize flips the two Mute
 * switches, binds every control to a parameter with no block and adds a copy-paste menu for each
 * group. reloadListItems_Substance gives the auto level control box its items from PatchItemLists
 * when the shared table holds none for it.
 */
#include "toneeditor/pages/patchcommonunitwidget.h"

#include "ui_patchcommonunitwidget.h"

#include "catalogue/psids.h"
#include "editor/editorpageregistry.h"
#include "editors/performance/patchitemlists.h"
#include "psdata/psitemstringtable.h"

namespace kyv::ted::gui {

namespace {
namespace PS = kyv::vyro::sysex::PS;
}  // namespace

PatchCommonUnitWidget::PatchCommonUnitWidget(QWidget *parent)
    : EditorWidgetBase(parent)
    , m_ui(std::make_unique<Ui::PatchCommonUnitWidget>())
{
    m_ui->setupUi(this);
}

PatchCommonUnitWidget::~PatchCommonUnitWidget() = default;

void PatchCommonUnitWidget::reloadListItems_Substance()
{
    // The performance page installs the same list; a unit shown without that page keeps
    // an empty box otherwise.
    using kyv::ted::data::PsItemStringTable;
    const PsItemStringTable::Key key{PS::Patch, PsId::Patch::SgAnalogInputAutoLevelControl.id};
    // A non-empty list is kept as it is, so this never replaces what another page installed.
    if (!PsItemStringTable::s_instance.getList(key).isEmpty())
        return;
    for (const PatchItemLists::Entry &entry : PatchItemLists::all())
        if (entry.id == key.second)
            PsItemStringTable::s_instance.assign(key, entry.items);
}

void PatchCommonUnitWidget::initialize()
{
    // Inversion is set before setupParts binds the switches.
    m_ui->extinMute->setInverse(true);
    m_ui->dspMute->setInverse(true);

    using namespace kyv::PsId::Patch;
    setupParts({
        {m_ui->extinNoiseGateThresh, SgAnalogInputNoiseGateThreshold, {}, 0},
        {m_ui->extinNoiseGateRelease, SgAnalogInputNoiseGateRelease, {}, 0},
        {m_ui->extinAutoLevelControl, SgAnalogInputAutoLevelControl, {}, 0},
        {m_ui->extinChorusSend, SgAnalogInputChoDspSend, {}, 0},
        {m_ui->extinReverbSend, SgAnalogInputRevSend, {}, 0},
        {m_ui->extinPan, SgAnalogInputPan, {}, 0},
        {m_ui->extinVolume, SgAnalogInputLevel, {}, 0},
        {m_ui->extinMute, SgAnalogInputPartEnable, {}, 0},
        {m_ui->extinDsp, SgAnalogInputLineSelect, {}, 0},
        {m_ui->dspReverbSend, SgDspOutputRevSend, {}, 0},
        {m_ui->dspPan, SgDspOutputPan, {}, 0},
        {m_ui->dspVolume, SgDspOutputLevel, {}, 0},
        {m_ui->dspMute, SgDspOutputPartEnable, {}, 0},
        {m_ui->masterCoarse, SgMasterCoarseTune, {}, 0},
        {m_ui->masterFine, SgMasterFineTune, {}, 0},
        {m_ui->masterCardAudioLevel, SgCardAudioLevel, {}, 0},
        {m_ui->masterPan, SgMasterPan, {}, 0},
        {m_ui->masterVolume, SgMasterVolume, {}, 0},
        {m_ui->masterDsp, SgMasterLineSelect, {}, 0},
    });

    addCopyPasteMenuItem(this, QStringLiteral("All Patch"), QStringLiteral(".+"));
    // Matches any key with "PATCH_SG_" not followed by "PART", which includes the analog input,
    // DSP and master keys.
    addCopyPasteMenuItem(m_ui->commonGroupBox, QStringLiteral("Common"), QStringLiteral("PATCH_SG_(?!PART)"));
    addCopyPasteMenuItem(m_ui->analogInputGroupBox, QStringLiteral("AnalogInput"),
                         QStringLiteral("PATCH_SG_ANALOG_INPUT_"));
    addCopyPasteMenuItem(m_ui->dspGroupBox, QStringLiteral("Dsp"), QStringLiteral("PATCH_SG_DSP_"));
    // Takes both MASTER and CARD_AUDIO keys, so the card audio level copies with the master
    // section it sits in.
    addCopyPasteMenuItem(m_ui->masterGroupBox, QStringLiteral("Master"),
                         QStringLiteral("PATCH_SG_((MASTER)|(CARD_AUDIO))_"));
}

ZQ_REGISTER_EDITOR_PAGE(PatchCommonUnitWidget)

}  // namespace kyv::ted::gui

#include "moc_patchcommonunitwidget.cpp"
