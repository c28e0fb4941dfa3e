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

constexpr int SPEC_PAGE_MIDI_CHANNELS = 16;

}  // namespace

SpecEditorWidget::SpecEditorWidget(QWidget *parent)
    : EditorWidgetBase(parent)
    , m_ui(std::make_unique<Ui::SpecEditorWidget>())
{
    m_ui->setupUi(this);
    // The keyboard's sync mode stays as it is: bound and reloaded, never offered.
    m_ui->syncModeBase->hide();
}

SpecEditorWidget::~SpecEditorWidget() = default;

void SpecEditorWidget::initialize()
{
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
    });

    // Bit 0 first: the order of this list is the order of the bits.
    const QList<EditorPartsMixin *> filterSwitches{
        m_ui->performanceFilterStepSequncer, m_ui->performanceFilterArpeggio, m_ui->performanceFilterPhrase,
        m_ui->performanceFilterTempo,        m_ui->performanceFilterReverb,   m_ui->performanceFilterChorus,
        m_ui->performanceFilterEq,           m_ui->performanceFilterLooper,   m_ui->performanceFilterMfk,
    };
    for (int bit = 0; bit < filterSwitches.size(); ++bit)
        setupPerformFilterParts(filterSwitches.at(bit), static_cast<unsigned int>(bit));

    setupParts({
        {m_ui->phraseGuide, SpecId::PhraseGuide, {}, 0},
        {m_ui->phrasePrecount, SpecId::PhrasePrecount, {}, 0},
        {m_ui->phraseBeat, SpecId::PhraseBeat, {}, 0},
        {m_ui->phraseEndQuantize, SpecId::PhraseEndqntz, {}, 0},
        {m_ui->phraseNoteQuantize, SpecId::PhraseNoteqntz, {}, 0},
    });
}

void SpecEditorWidget::setupPerformFilterParts(EditorPartsMixin *part, unsigned int bit)
{
    setupParts(part, SpecId::PatchFilter, {}, 0);
    m_performanceFilterList.append({part, bit});
}

bool SpecEditorWidget::isPerformanceFilterPart(QWidget *part) const
{
    return part && part->property("PSID").isValid() && getPsIdFromParts(part) == SpecId::PatchFilter.id;
}

void SpecEditorWidget::reloadListItems_Substance()
{
    SpecItemLists::install(kyv::ted::data::PsItemStringTable::s_instance);
}

void SpecEditorWidget::setPsDataValueFromParts(QWidget *part, QString value)
{
    if (isPerformanceFilterPart(part)) {
        // The mask is rebuilt from all nine switches as they stand now, so one toggle
        // sends the whole filter; bits without a switch are written as 0.
        unsigned int mask = 0;
        for (int i = 0; i < m_performanceFilterList.size(); ++i) {
            bool ok = false;
            const unsigned int on = m_performanceFilterList.at(i).first->getWidgetValueAsString().toUInt(&ok);
            if (ok && on != 0)
                mask |= 1u << i;
        }
        EditorWidgetBase::setPsDataValueFromParts(part, QString::number(mask));
        return;
    }

    EditorWidgetBase::setPsDataValueFromParts(part, value);

    if (part == m_ui->localControl && m_ui->localControl->isOff()) {
        // Notes the keyboard's own keys started would hang once the keys no longer reach
        // the sound source.
        comm::KeyboardCommunicatorTed *comm = data::PsDataContainer::keyComm();
        if (!comm)
            return;
        for (int channel = 0; channel < SPEC_PAGE_MIDI_CHANNELS; ++channel) {
            comm->sendAllSoundOff(channel);
            comm->sendResetAllController(channel);
        }
    }
}

void SpecEditorWidget::reloadWidget(EditorPartsMixin *part)
{
    if (part && isPerformanceFilterPart(part->asWidget())) {
        const unsigned int mask = getPsData(part).toUInt();
        for (const auto &[filterPart, bit] : m_performanceFilterList)
            if (filterPart == part)
                part->setValueFromString(QString::number(mask & (1u << bit)));
        return;
    }
    EditorWidgetBase::reloadWidget(part);
}

ZQ_REGISTER_EDITOR_PAGE(SpecEditorWidget)

}  // namespace kyv::ted::gui

#include "moc_speceditorwidget.cpp"
