/*
 * Edits one part's MIDI outputs and channels, addressing every parameter at the block that holds
 * the zero-based part number, so sixteen instances of the class cover all the parts. initialize()
 * registers the part's channel defaults before binding the widgets. Two hooks then override the
 * base: the out channel's default comes from the container, and switching the tone generator
 * output off silences the part.
 */
#include "editors/performance/patchetcmidiunitwidget.h"

#include "ui_patchetcmidiunitwidget.h"

#include "catalogue/psids.h"
#include "comm/keyboardcommunicatorted.h"
#include "psdata/psdatacontainer.h"

namespace kyv::ted::gui {

namespace {
namespace PS = kyv::vyro::sysex::PS;
namespace PatchId = kyv::PsId::Patch;
}  // namespace

PatchEtcMidiUnitWidget::PatchEtcMidiUnitWidget(int partNumber, QWidget *parent)
    : EditorWidgetBase(parent)
    , m_ui(std::make_unique<Ui::PatchEtcMidiUnitWidget>())
    , m_partNumber(partNumber)
{
    m_ui->setupUi(this);
}

PatchEtcMidiUnitWidget::~PatchEtcMidiUnitWidget() = default;

void PatchEtcMidiUnitWidget::initialize()
{
    // The title counts from 1, so part index 0 shows Part 1.
    m_ui->partBase->setTitle(QStringLiteral("Part %1").arg(m_partNumber + 1));

    // The defaults are registered before binding, which configures the lists from them
    // (a unit made alone has no page that did it).
    registerChannelDefaults(m_partNumber);
    // All five parameters below are read and written at this block, so units for different parts
    // never share a value.
    const Block block{static_cast<unsigned short>(m_partNumber)};
    setupParts({
        {m_ui->genOut, PatchId::EtcMidiGenout, block, 0},
        {m_ui->midiOut, PatchId::EtcMidiMidiout, block, 0},
        {m_ui->usbOut, PatchId::EtcMidiUsbout, block, 0},
        {m_ui->extOutCh, PatchId::EtcMidiOutch, block, 0},
        {m_ui->extInCh, PatchId::EtcMidiInch, block, 0},
    });
}

void PatchEtcMidiUnitWidget::registerChannelDefaults(int partNumber)
{
    // Part n sends and receives on channel n + 1 unless told otherwise.
    const Block block{static_cast<unsigned short>(partNumber)};
    // Each attribute is a copy of the catalogue's with only its default changed, stored under this
    // part's key alone. For part index 2, the out channel default is 2 and the in channel default
    // is 3.
    PS::ParameterAttrib outChannel = PsGetParameterAttrib(PS::Patch, PatchId::EtcMidiOutch.id);
    outChannel.defaultValue = partNumber;
    data::PsDataContainer::setSpecialAttribute(
        data::PsDataContainer::getKey(PS::Patch, PatchId::EtcMidiOutch.id, block, 0), outChannel);
    PS::ParameterAttrib inChannel = PsGetParameterAttrib(PS::Patch, PatchId::EtcMidiInch.id);
    inChannel.defaultValue = partNumber + 1;
    data::PsDataContainer::setSpecialAttribute(
        data::PsDataContainer::getKey(PS::Patch, PatchId::EtcMidiInch.id, block, 0), inChannel);
}

QString PatchEtcMidiUnitWidget::getDefaultValueFromParts(EditorPartsMixin *part)
{
    // For the out channel, the default is the container's text for the part number; without a
    // container, the base lookup answers.
    if (part == m_ui->extOutCh && container())
        return container()->psValueToString(PS::Patch, PatchId::EtcMidiOutch.id, uint(m_partNumber),
                                            {static_cast<unsigned short>(m_partNumber)}, 0);
    return EditorWidgetBase::getDefaultValueFromParts(part);
}

void PatchEtcMidiUnitWidget::setPsDataValueFromParts(QWidget *part, QString value)
{
    // The value is stored first. The sound-off and controller reset follow only when the switch
    // now reads off, and only when a keyboard connection exists.
    EditorWidgetBase::setPsDataValueFromParts(part, value);
    // Notes the tone generator still plays on the part's channel would hang once its
    // output is off.
    if (part == m_ui->genOut && m_ui->genOut->isOff())
        if (comm::KeyboardCommunicatorTed *keyComm = data::PsDataContainer::keyComm()) {
            keyComm->sendAllSoundOff(m_partNumber);
            keyComm->sendResetAllController(m_partNumber);
        }
}

}  // namespace kyv::ted::gui

#include "moc_patchetcmidiunitwidget.cpp"
