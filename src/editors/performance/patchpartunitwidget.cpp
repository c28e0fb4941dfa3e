/*
 * One performance zone's controls, each bound at block {zone index}. Zone 0 is titled "Zone 1".
 * Initialization registers the bound parts with the page's synchronizer under the zone index as
 * group, adds a sync button for that group, and adds copy and paste menu items. Key-range edits
 * are held to low strictly below high, and undo steps tie volume, pan and reverb send across zones
 * with the DSP line. The page can write tone, fine tune and mixer values into this zone without
 * sending them or syncing them.
 */
#include "editors/performance/patchpartunitwidget.h"

#include "ui_patchpartunitwidget.h"

#include "catalogue/psids.h"
#include "editor/editorscopedguards.h"
#include "editor/partconversions.h"
#include "editor/partssyncbutton.h"
#include "editors/performance/patcheditorwidget.h"
#include "psdata/psdatacontainer.h"
#include "ui/sharedstyle.h"

#include <QFontDatabase>

namespace kyv::ted::gui {

namespace {

namespace PS = kyv::vyro::sysex::PS;
namespace PatchId = kyv::PsId::Patch;

}  // namespace

// Without a page the widget has no parent.
PatchPartUnitWidget::PatchPartUnitWidget(int part, PatchEditorWidget *page)
    : EditorWidgetBase(page ? page->newUnitParent() : nullptr)
    , m_ui(std::make_unique<Ui::PatchPartUnitWidget>())
    , m_page(page)
    , m_part(part)
{
    m_ui->setupUi(this);
    m_ui->toneSelect->hide();
    // Four-character note names line up only in a fixed-pitch font.
    QFont noteFont = kyv::vyro::gui::fixedPitchFont();
    m_ui->keyRangeLow->setWidgetFont(noteFont);
    m_ui->keyRangeHigh->setWidgetFont(noteFont);
}

PatchPartUnitWidget::~PatchPartUnitWidget() = default;

void PatchPartUnitWidget::initialize()
{
    // Zone n's parameters live at block n, with zones counted from 0.
    const Block block{static_cast<unsigned short>(m_part)};
    setupParts({
        // The dial shows cents; the raw fine tune is converted on the way in and out.
        {.part = m_ui->fineTune,
         .id = PatchId::SgPartFineTune,
         .block = block,
         .conversion = &fineTuneCents,
         .scale = &fineTuneCentsScale},
        {m_ui->zoneEnable, PatchId::EtcZoneZoneEnable, block, 0},
        {m_ui->tone, PatchId::SgPartToneNum, block, 0},
        {m_ui->chorusSend, PatchId::SgPartChoSend, block, 0},
        {m_ui->reverbSend, PatchId::SgPartRevSend, block, 0},
        {m_ui->pan, PatchId::SgPartPan, block, 0},
        {m_ui->keyRangeLow, PatchId::EtcZoneKeyrangeLow, block, 0},
        {m_ui->keyRangeHigh, PatchId::EtcZoneKeyrangeHi, block, 0},
        {m_ui->bendRangeLow, PatchId::EtcZoneBendrangeLow, block, 0},
        {m_ui->bendRangeHigh, PatchId::EtcZoneBendrangeHi, block, 0},
        {m_ui->octaveShift, PatchId::EtcZoneOctaveshift, block, 0},
        {m_ui->transpose, PatchId::EtcZoneTranspose, block, 0},
        {m_ui->dsp, PatchId::SgPartLineSelect, block, 0},
        {m_ui->knob1Enable, PatchId::EtcZoneKnob1Enable, block, 0},
        {m_ui->knob2Enable, PatchId::EtcZoneKnob2Enable, block, 0},
        {m_ui->knob3Enable, PatchId::EtcZoneKnob3Enable, block, 0},
        {m_ui->knob4Enable, PatchId::EtcZoneKnob4Enable, block, 0},
        {m_ui->phraseEnable, PatchId::EtcZonePhraseEnable, block, 0},
        {m_ui->wheelEnable, PatchId::EtcZoneWheelEnable, block, 0},
        {m_ui->bendEnable, PatchId::EtcZoneBenderEnable, block, 0},
        {m_ui->pedalEnable, PatchId::EtcZonePedalEnable, block, 0},
        {m_ui->arpeggioEnable, PatchId::EtcZoneArpeggioEnable, block, 0},
        {m_ui->volume, PatchId::SgPartVolume, block, 0},
    });

    // The tone box lists from the Tone category, and its requests reach otherEditorRequired.
    m_ui->tone->m_category = PS::Tone;
    m_ui->tone->connectSlot(this, &EditorWidgetBase::otherEditorRequired);

    // Zone 1's line follows the tone the keyboard plays in it.
    if (m_part == 0)
        m_ui->dsp->m_isPart1 = true;

    m_ui->partGroupBox->setTitle(QStringLiteral("Zone %1").arg(m_part + 1));

    const QString group = QString::number(m_part);
    // The button and the registered parts share the same group string, which ties the button to
    // this zone's parts.
    m_syncButton = new PartsSyncButton(synchronizer(), group, this);
    m_ui->syncButtonBase->layout()->addWidget(m_syncButton);
    connect(m_syncButton, &PartsSyncButton::allSyncStateChangeRequired, this,
            &PatchPartUnitWidget::allSyncStateChangeRequired);
    // Each sync state change goes to appendSynchronizerUndoBufferItem.
    connect(m_syncButton, qOverload<QWidget *, bool>(&PartsSyncButton::stateChanged), this,
            &PatchPartUnitWidget::appendSynchronizerUndoBufferItem);
    if (synchronizer())
        synchronizer()->registerPartsList(parts(), group, false);

    const QString title = m_ui->partGroupBox->title();
    // SLOT() is used, so copyCurrentPart and pasteCurrentPart must stay slots. The items read
    // "Copy Zone 1" and so on.
    addContextMenuItem(QStringLiteral("Copy %1").arg(title), SLOT(copyCurrentPart()), this);
    addContextMenuItem(QStringLiteral("Paste %1").arg(title), SLOT(pasteCurrentPart()), this);
}

QList<EditorPartsMixin *> PatchPartUnitWidget::getMasterLineSelectLinkagePartsList() const
{
    // These are the three parameters that the master line select changes together.
    return {m_ui->volume, m_ui->pan, m_ui->reverbSend};
}

bool PatchPartUnitWidget::isKeyRange(QWidget *control) const
{
    return control == m_ui->keyRangeLow || control == m_ui->keyRangeHigh;
}

// Tells whether the edited list cannot be pushed aside. A low edit at or above high needs low at
// high-1, which fails when high is 0. A high edit at or below low needs high at low+1. For
// example, with a 128-entry high list and low at 127, low+1 = 128 >= 128 fails.
bool PatchPartUnitWidget::keyRangeCannotBeOrdered(QWidget *control) const
{
    const int low = m_ui->keyRangeLow->currentIndex();
    const int high = m_ui->keyRangeHigh->currentIndex();
    if (low < high)
        return false;
    if (control == m_ui->keyRangeLow)
        return high - 1 < 0;
    return low + 1 >= m_ui->keyRangeHigh->count();
}

bool PatchPartUnitWidget::setPsDataValueFromPartsWithResult(QWidget *control, QString value)
{
    // The edit is refused and false is returned, so nothing is stored or recorded.
    if (isKeyRange(control) && keyRangeCannotBeOrdered(control)) {
        // Nothing is stored: both lists show the stored range again.
        reloadSpecificWidget(m_ui->keyRangeLow);
        reloadSpecificWidget(m_ui->keyRangeHigh);
        return false;
    }
    return EditorWidgetBase::setPsDataValueFromPartsWithResult(control, value);
}

void PatchPartUnitWidget::setPsDataValueFromParts(QWidget *control, QString value)
{
    if (isKeyRange(control)) {
        // The low note stays strictly below the high note: the list just changed moves
        // next to the other one, and that move stores the corrected note.
        if (m_ui->keyRangeLow->currentIndex() < m_ui->keyRangeHigh->currentIndex())
            EditorWidgetBase::setPsDataValueFromParts(control, value);
        else
            EditorPartsComboBox::modifyLowHighRelation(qobject_cast<EditorPartsComboBox *>(control),
                                                       m_ui->keyRangeLow, m_ui->keyRangeHigh);
        return;
    }
    EditorWidgetBase::setPsDataValueFromParts(control, value);
}

QList<EditorPartsMixin *> PatchPartUnitWidget::getLinkagePartsListForUndo(EditorPartsMixin *part)
{
    // Volume, pan and reverb send are recorded in every zone at once, as the master line
    // select changes them together.
    QList<QList<EditorPartsMixin *>> zones;
    if (m_page)
        for (const PatchPartUnitWidget *unit : m_page->partUnits())
            zones.append(unit->getMasterLineSelectLinkagePartsList());
    // Without a page only this zone's own list is passed, and no other zones take part.
    return lineSelectUndoLinkage(part, m_ui->dsp, getMasterLineSelectLinkagePartsList(),
                                 m_page ? &zones : nullptr);
}

void PatchPartUnitWidget::setSyncButtonState(bool b)
{
    // The button exists only after initialize().
    if (m_syncButton)
        m_syncButton->setOnOff(b);
}

// Maps the seven part parameters the page may set directly to their controls. Any other id gives
// null, which makes setPart1234DataWithoutSend ignore it.
EditorPartsMixin *PatchPartUnitWidget::controlOfId(uint psId) const
{
    const struct {
        PS::ParamId id;
        EditorPartsMixin *control;
    } shared[] = {
        {PatchId::SgPartToneNum, m_ui->tone},       {PatchId::SgPartFineTune, m_ui->fineTune},
        {PatchId::SgPartVolume, m_ui->volume},      {PatchId::SgPartPan, m_ui->pan},
        {PatchId::SgPartChoSend, m_ui->chorusSend}, {PatchId::SgPartRevSend, m_ui->reverbSend},
        {PatchId::SgPartLineSelect, m_ui->dsp},
    };
    for (const auto &entry : shared)
        if (entry.id.id == psId)
            return entry.control;
    return nullptr;
}

void PatchPartUnitWidget::setPart1234DataWithoutSend(uint part, uint psId, QString value)
{
    // Calls for other zones are ignored, so the page can offer a value to every zone.
    if (int(part) != m_part || !container())
        return;
    EditorPartsMixin *control = controlOfId(psId);
    if (!control)
        return;
    // While this guard lives, the store is not copied to the other zones. The last argument of
    // setData turns sending off.
    AllSyncDisable noSync;
    container()->setData(value, psId, {static_cast<unsigned short>(m_part)}, 0, false);
    reloadSpecificWidget(control);
}

void PatchPartUnitWidget::setPart1DspLineWithoutSend(bool b)
{
    // Only zone 1's DSP line is set this way.
    if (m_part != 0)
        return;
    // Sending, syncing and undo recording are all held off while the line switch changes, so it is
    // shown only.
    SendSuppression quiet(container());
    AllSyncDisable noSync;
    UndoLock noUndo(this);
    m_ui->dsp->setOnOff(b);
}

void PatchPartUnitWidget::copyCurrentPart()
{
    // Copies this zone's block under the parameter-name prefix and the label "Part".
    copyFromSelectedBlock({static_cast<unsigned short>(m_part)}, QStringLiteral("PATCH_SG_PART_"),
                          QStringLiteral("Part"));
}

void PatchPartUnitWidget::pasteCurrentPart()
{
    pasteToSelectedBlock({static_cast<unsigned short>(m_part)}, QStringLiteral("Part"));
    // The controls are reloaded so they show the pasted values.
    reload();
}

}  // namespace kyv::ted::gui

#include "moc_patchpartunitwidget.cpp"
