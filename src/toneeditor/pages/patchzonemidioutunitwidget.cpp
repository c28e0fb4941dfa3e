/*
 * Edits the MIDI-out settings of one performance zone, stored in the zone's multi-function-key
 * parameters. initialize binds three check boxes to one flags parameter through the shared
 * conversion s_switches. Its switchesToStored and switchesToShown use flagsOf and statesOf to fold
 * the switch states into bits and unfold them again. initialize also binds the bank and program
 * boxes to the index parameters. reloadListItems_Substance fills the index lists with plain
 * numbers.
 */
#include "toneeditor/pages/patchzonemidioutunitwidget.h"

#include "ui_patchzonemidioutunitwidget.h"

#include "catalogue/psids.h"
#include "editor/editorpageregistry.h"
#include "editors/performance/patcheditorwidget.h"
#include "psdata/psdatacontainer.h"
#include "psdata/psitemstringtable.h"

namespace kyv::ted::gui {

namespace {

namespace PS = kyv::vyro::sysex::PS;

// Bits 0-1 hold the mode, 1 or 2, and bit 2 (value 4) the mixer switch. ZONE_MIDI_OUT_VALUES is
// the number of entries in each index list.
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
    // A bank select wins over a program change, so bank on gives mode 2 whatever programChange
    // says; the mixer then adds 4. Example: mixer on, bank off, program change on gives 1 + 4 = 5.
    const unsigned int mode = bank ? ZONE_MIDI_OUT_BANK : programChange ? ZONE_MIDI_OUT_PROGRAM : 0;
    return mode + (mixer ? ZONE_MIDI_OUT_MIXER : 0);
}

PatchZoneMidiOutUnitWidget::SwitchStates PatchZoneMidiOutUnitWidget::statesOf(unsigned int flags)
{
    // Mode 3 is never written; it reads as no program change.
    const unsigned int mode = flags & ZONE_MIDI_OUT_MODE_MASK;
    // Mode 2 shows both bank and program change on. Example: flags 6 give mixer on, bank on and
    // program change on.
    SwitchStates states;
    states.mixer = (flags & ZONE_MIDI_OUT_MIXER) != 0;
    states.bank = mode == ZONE_MIDI_OUT_BANK;
    states.programChange = mode == ZONE_MIDI_OUT_PROGRAM || mode == ZONE_MIDI_OUT_BANK;
    return states;
}

void PatchZoneMidiOutUnitWidget::initialize()
{
    using namespace kyv::PsId::Patch;
    // The zone index is the block of every part here, so each zone unit edits its own copy of the
    // settings.
    const Block block{static_cast<unsigned short>(m_zone)};
    // The mixer box carries the bank and program-change boxes as its others, so the three act as
    // one part on one flags parameter. The order mixer, bank, program change is the index order
    // that switchesToStored and switchesToShown use.
    setupParts({
        {.part = m_ui->mixer,
         .id = EtcMultifunckeyKeysettingTarget,
         .block = block,
         .others = {m_ui->bank, m_ui->programChange},
         .shared = &s_switches},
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
    // Builds "0".."127" for both bank bytes, then shifts the same list to "1".."128" for the
    // program number by dropping the first entry and appending 128.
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

QString PatchZoneMidiOutUnitWidget::switchesToStored(EditorWidgetBase &page, const QStringList &switches,
                                                     qsizetype changed)
{
    const auto &self = static_cast<const PatchZoneMidiOutUnitWidget &>(page);
    const bool mixer = switches.value(0) == QLatin1String("1");
    bool bank = switches.value(1) == QLatin1String("1");
    bool programChange = switches.value(2) == QLatin1String("1");
    // A bank select needs the program change it goes with, and no program change means
    // no bank select.
    if (changed == 1 && bank)
        programChange = true;
    else if (changed == 2 && !programChange)
        bank = false;
    // Example: switches 0,1,0 with changed 1 turn program change on too and give flags 2; switches
    // 0,1,0 with changed 2 turn bank off and give flags 0.
    const unsigned int flags = flagsOf(mixer, bank, programChange);
    // Without a container the flags are stored as a plain decimal number; with one, the container
    // formats the value for this zone's block.
    return page.container()
        ? page.container()->psValueToString(PS::Patch, PsId::Patch::EtcMultifunckeyKeysettingTarget.id, flags,
                                            {static_cast<unsigned short>(self.m_zone)}, 0)
        : QString::number(flags);
}

QStringList PatchZoneMidiOutUnitWidget::switchesToShown(EditorWidgetBase &page, const QString &stored,
                                                        qsizetype)
{
    const auto &self = static_cast<const PatchZoneMidiOutUnitWidget &>(page);
    // The container parses the stored text for this zone's block; without one, toUInt is used,
    // which yields 0 (all switches off) for text it cannot read. The count argument is not used.
    const unsigned int flags = page.container()
        ? page.container()->stringToPsValue(stored, PsId::Patch::EtcMultifunckeyKeysettingTarget.id,
                                            {static_cast<unsigned short>(self.m_zone)}, 0)
        : stored.toUInt();
    const SwitchStates states = statesOf(flags);
    const auto text = [](bool on) { return on ? QStringLiteral("1") : QStringLiteral("0"); };
    return {text(states.mixer), text(states.bank), text(states.programChange)};
}

// The conversion that the mixer part's shared entry points at; it joins the three boxes to one
// value.
const EditorWidgetBase::SharedConversion PatchZoneMidiOutUnitWidget::s_switches{
    .toStored = &PatchZoneMidiOutUnitWidget::switchesToStored,
    .toShown = &PatchZoneMidiOutUnitWidget::switchesToShown,
    // "Default" on one switch sets that switch as the default flags show it, the rule
    // above applied, as an edit of the one switch would.
    .eachPartDefaults = true,
};

ZQ_REGISTER_EDITOR_PAGE(PatchZoneMidiOutUnitWidget)

}  // namespace kyv::ted::gui

#include "moc_patchzonemidioutunitwidget.cpp"
