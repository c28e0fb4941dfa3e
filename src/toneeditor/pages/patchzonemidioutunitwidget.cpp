#include "toneeditor/pages/patchzonemidioutunitwidget.h"

#include "ui_patchzonemidioutunitwidget.h"

#include "catalogue/psids.h"
#include "editor/editorpageregistry.h"
#include "editor/editorscopedguards.h"
#include "editors/performance/patcheditorwidget.h"
#include "psdata/psdatacontainer.h"
#include "psdata/psitemstringtable.h"

namespace kyv::ted::gui {

namespace {

namespace PS = kyv::vyro::sysex::PS;

constexpr unsigned int ZONE_MIDI_OUT_MODE_MASK = 0x3;
constexpr unsigned int ZONE_MIDI_OUT_PROGRAM = 1;
constexpr unsigned int ZONE_MIDI_OUT_BANK = 2;
constexpr unsigned int ZONE_MIDI_OUT_MIXER = 0x4;
constexpr int ZONE_MIDI_OUT_VALUES = 128;

}  // namespace

PatchZoneMidiOutUnitWidget::PatchZoneMidiOutUnitWidget(int zone, PatchEditorWidget *parent)
    : EditorWidgetBase(parent)
    , m_ui(std::make_unique<Ui::PatchZoneMidiOutUnitWidget>())
    , m_zone(zone)
{
    m_ui->setupUi(this);
}

PatchZoneMidiOutUnitWidget::~PatchZoneMidiOutUnitWidget() = default;

unsigned int PatchZoneMidiOutUnitWidget::flagsOf(bool mixer, bool bank, bool programChange)
{
    const unsigned int mode = bank ? ZONE_MIDI_OUT_BANK : programChange ? ZONE_MIDI_OUT_PROGRAM : 0;
    return mode + (mixer ? ZONE_MIDI_OUT_MIXER : 0);
}

PatchZoneMidiOutUnitWidget::SwitchStates PatchZoneMidiOutUnitWidget::statesOf(unsigned int flags)
{
    // Mode 3 is never written; it reads as no program change.
    const unsigned int mode = flags & ZONE_MIDI_OUT_MODE_MASK;
    SwitchStates states;
    states.mixer = (flags & ZONE_MIDI_OUT_MIXER) != 0;
    states.bank = mode == ZONE_MIDI_OUT_BANK;
    states.programChange = mode == ZONE_MIDI_OUT_PROGRAM || mode == ZONE_MIDI_OUT_BANK;
    return states;
}

void PatchZoneMidiOutUnitWidget::initialize()
{
    using namespace kyv::PsId::Patch;
    const Block block{static_cast<unsigned short>(m_zone)};
    setupParts({
        {m_ui->mixer, EtcMultifunckeyKeysettingTarget, block, 0},
        {m_ui->bank, EtcMultifunckeyKeysettingTarget, block, 0},
        {m_ui->programChange, EtcMultifunckeyKeysettingTarget, block, 0},
        {m_ui->bankMsb, EtcMultifunckeyKeysettingIndex2, block, 0},
        {m_ui->bankLsb, EtcMultifunckeyKeysettingIndex1, block, 0},
        {m_ui->programNumber, EtcMultifunckeyKeysettingIndex3, block, 0},
    });
    m_ui->base->setTitle(QStringLiteral("Zone %1").arg(m_zone + 1));
}

void PatchZoneMidiOutUnitWidget::reloadListItems_Substance()
{
    // These replace whatever the multi-function-key unit installed for the same ids.
    using kyv::ted::data::PsItemStringTable;
    using namespace kyv::PsId::Patch;
    QStringList numbers;
    for (int i = 0; i < ZONE_MIDI_OUT_VALUES; ++i)
        numbers.append(QString::number(i));
    PsItemStringTable &table = PsItemStringTable::s_instance;
    table.assign({PS::Patch, EtcMultifunckeyKeysettingIndex2.id}, numbers);
    table.assign({PS::Patch, EtcMultifunckeyKeysettingIndex1.id}, numbers);
    numbers.removeFirst();
    numbers.append(QString::number(ZONE_MIDI_OUT_VALUES));
    table.assign({PS::Patch, EtcMultifunckeyKeysettingIndex3.id}, numbers);
}

bool PatchZoneMidiOutUnitWidget::isSwitch(const QWidget *part) const
{
    return part == m_ui->mixer || part == m_ui->bank || part == m_ui->programChange;
}

void PatchZoneMidiOutUnitWidget::setPsDataValueFromParts(QWidget *part, QString value)
{
    if (!isSwitch(part) || !container()) {
        EditorWidgetBase::setPsDataValueFromParts(part, value);
        return;
    }
    {
        // A bank select needs the program change it goes with, and no program change
        // means no bank select; the switch moved here stores nothing of its own.
        ContainerLock lock(container());
        if (part == m_ui->bank && m_ui->bank->isOn())
            m_ui->programChange->setOnOff(true);
        else if (part == m_ui->programChange && m_ui->programChange->isOff())
            m_ui->bank->setOnOff(false);
    }
    const unsigned int flags = flagsOf(m_ui->mixer->isOn(), m_ui->bank->isOn(), m_ui->programChange->isOn());
    container()->setData(flags, PsId::Patch::EtcMultifunckeyKeysettingTarget.id,
                         {static_cast<unsigned short>(m_zone)}, 0, true);
}

void PatchZoneMidiOutUnitWidget::reloadWidget(EditorPartsMixin *part)
{
    QWidget *widget = part ? part->asWidget() : nullptr;
    if (!isSwitch(widget) || !container()) {
        EditorWidgetBase::reloadWidget(part);
        return;
    }
    const SwitchStates states = statesOf(container()->getDataAsPsValue(getPsKeyFromParts(widget)));
    if (widget == m_ui->mixer)
        m_ui->mixer->setOnOff(states.mixer);
    else if (widget == m_ui->bank)
        m_ui->bank->setOnOff(states.bank);
    else
        m_ui->programChange->setOnOff(states.programChange);
}

QList<EditorPartsMixin *> PatchZoneMidiOutUnitWidget::getLinkagePartsListForUndo(EditorPartsMixin *part)
{
    if (part && isSwitch(part->asWidget()))
        return {m_ui->mixer, m_ui->bank, m_ui->programChange};
    return EditorWidgetBase::getLinkagePartsListForUndo(part);
}

ZQ_REGISTER_EDITOR_PAGE(PatchZoneMidiOutUnitWidget)

}  // namespace kyv::ted::gui

#include "moc_patchzonemidioutunitwidget.cpp"
