/*
 * Binds the system settings page's widgets to their Spec parameters and turns the performance
 * filter's switches into one stored bit mask and back. initialize() hands setupParts the widget
 * and parameter pairs; the filter row goes through s_performanceFilterSwitches, whose two
 * functions below convert between the switch states and the decimal text of the mask. Each edit
 * reaches setPsDataValueFromParts, which passes it to the base class first and then, only when
 * local control has just been switched off, silences all sixteen MIDI channels.
 */
#include "editors/mixer/speceditorwidget.h"

#include "ui_speceditorwidget.h"

#include "catalogue/psids.h"
#include "comm/keyboardcommunicatorted.h"
#include "editor/editorpageregistry.h"
#include "editors/mixer/specitemlists.h"
#include "psdata/psdatacontainer.h"
#include "psdata/psitemstringtable.h"

namespace kyv::ted::gui {

namespace {

namespace SpecId = kyv::PsId::Spec;

// MIDI channels 0 to 15, each of which gets its own All Sound Off and Reset All Controllers.
constexpr int SPEC_PAGE_MIDI_CHANNELS = 16;

// Only a switch whose text is exactly "1" sets its bit; any other text leaves it 0. For example,
// switches {"1", "0", "1"} give mask 5, stored as "5".
QString specFilterToStored(EditorWidgetBase &, const QStringList &switches, qsizetype)
{
    unsigned int mask = 0;
    for (qsizetype bit = 0; bit < switches.size(); ++bit)
        if (switches.at(bit) == QLatin1String("1"))
            mask |= 1u << bit;
    return QString::number(mask);
}

// Reads back exactly `count` switches, lowest bit first, and ignores any bits above them. For
// example, "5" with count 3 gives {"1", "0", "1"}.
QStringList specFilterToShown(EditorWidgetBase &, const QString &stored, qsizetype count)
{
    // A text that is no number reads as 0.
    const unsigned int mask = stored.toUInt();
    QStringList switches;
    for (qsizetype bit = 0; bit < count; ++bit)
        switches << ((mask >> bit) & 1u ? QStringLiteral("1") : QStringLiteral("0"));
    return switches;
}

}  // namespace

// "Default" on one switch sets its bit as the default mask has it; the others keep theirs.
const EditorWidgetBase::SharedConversion SpecEditorWidget::s_performanceFilterSwitches{
    .toStored = &specFilterToStored,
    .toShown = &specFilterToShown,
    .eachPartDefaults = true,
};

SpecEditorWidget::SpecEditorWidget(QWidget *parent)
    : EditorWidgetBase(parent)
    , m_ui(std::make_unique<Ui::SpecEditorWidget>())
{
    // The form's widgets must exist before the constructor can hide one of them, and before
    // initialize() binds them.
    m_ui->setupUi(this);
    // The keyboard's sync mode stays as it is: bound and reloaded, never offered.
    m_ui->syncModeBase->hide();
}

SpecEditorWidget::~SpecEditorWidget() = default;

void SpecEditorWidget::initialize()
{
    // Each plain entry binds one widget to one Spec parameter. The filter entry binds its first
    // switch and the eight in `others` to the single PatchFilter value through the shared
    // conversion.
    setupParts({
        {m_ui->masterFine, SpecId::SettingTune, {}, 0},
        {m_ui->masterCoarse, SpecId::SettingCoarse, {}, 0},
        {m_ui->transpose, SpecId::Transpose, {}, 0},
        {m_ui->octaveShift, SpecId::OctaveShift, {}, 0},
        {m_ui->lcdContrast, SpecId::LcdContrast, {}, 0},
        {m_ui->startUp, SpecId::StartupItemselect, {}, 0},
        {m_ui->localControl, SpecId::LocalControl, {}, 0},
        {m_ui->apo, SpecId::ApoMode, {}, 0},
        {m_ui->deviceId, SpecId::DeviceId, {}, 0},
        {m_ui->basicChannel, SpecId::BasicCh, {}, 0},
        {m_ui->midiOutSelect, SpecId::MidioutSelect, {}, 0},
        {m_ui->usbOutSelect, SpecId::UsboutSelect, {}, 0},
        {m_ui->syncMode, SpecId::SyncMode, {}, 0},
        {m_ui->midiIn, SpecId::MidiinEnable, {}, 0},
        {m_ui->usbIn, SpecId::UsbinEnable, {}, 0},
        {m_ui->nrpnPerformance, SpecId::PatchPcEnable, {}, 0},
        {m_ui->nrpnStepSequencer, SpecId::StepseqPcEnable, {}, 0},
        {m_ui->nrpnPhrase, SpecId::PhrasePcEnable, {}, 0},
        {m_ui->nrpnArpeggio, SpecId::ArpeggioPcEnable, {}, 0},
        // Bit 0 first: the order of the switches is the order of the bits.
        {.part = m_ui->performanceFilterStepSequncer,
         .id = SpecId::PatchFilter,
         .others = {m_ui->performanceFilterArpeggio, m_ui->performanceFilterPhrase,
                    m_ui->performanceFilterTempo, m_ui->performanceFilterReverb,
                    m_ui->performanceFilterChorus, m_ui->performanceFilterEq, m_ui->performanceFilterLooper,
                    m_ui->performanceFilterMfk},
         .shared = &s_performanceFilterSwitches},
        {m_ui->phraseGuide, SpecId::PhraseGuide, {}, 0},
        {m_ui->phrasePrecount, SpecId::PhrasePrecount, {}, 0},
        {m_ui->phraseBeat, SpecId::PhraseBeat, {}, 0},
        {m_ui->phraseEndQuantize, SpecId::PhraseEndqntz, {}, 0},
        {m_ui->phraseNoteQuantize, SpecId::PhraseNoteqntz, {}, 0},
    });
}

void SpecEditorWidget::reloadListItems_Substance()
{
    // Installs the Spec lists into the process-wide table, where the page's list widgets take
    // their items from.
    SpecItemLists::install(kyv::ted::data::PsItemStringTable::s_instance);
}

void SpecEditorWidget::setPsDataValueFromParts(QWidget *part, QString value)
{
    // The base class handles the value first, so the silencing below comes after the new setting
    // has gone through it.
    EditorWidgetBase::setPsDataValueFromParts(part, value);

    // Only a change to local control that leaves it off triggers the silencing; switching it on,
    // or any other widget, does nothing more.
    if (part == m_ui->localControl && m_ui->localControl->isOff()) {
        // Notes the keyboard's own keys started would hang once the keys no longer reach
        // the sound source.
        comm::KeyboardCommunicatorTed *comm = data::PsDataContainer::keyComm();
        // Without a keyboard communicator nothing is silenced, although the base class has already
        // handled the value.
        if (!comm)
            return;
        for (int channel = 0; channel < SPEC_PAGE_MIDI_CHANNELS; ++channel) {
            comm->sendAllSoundOff(channel);
            comm->sendResetAllController(channel);
        }
    }
}

ZQ_REGISTER_EDITOR_PAGE(SpecEditorWidget)

}  // namespace kyv::ted::gui

#include "moc_speceditorwidget.cpp"
