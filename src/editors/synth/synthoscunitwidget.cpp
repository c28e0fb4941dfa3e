/*
 * Builds the editor unit for one solo-synth oscillator. initialize creates the three envelope
 * windows and hides the groups this oscillator's kind lacks. It then binds only the visible parts,
 * using the oscillator's block, or no block for the parameters that exist once per tone. The pitch
 * and detune dials run on scales of their own, and the conversion functions below translate
 * between dial positions and stored text. The split-number list depends on the split/wave
 * selection: a container watch, reloadWidget and setPsDataValueFromParts all refill it through
 * reloadSplitNumberWidget, which locks the container while the box passes through other entries.
 */
#include "editors/synth/synthoscunitwidget.h"

#include "editor/editorpartsdial2.h"
#include "editor/editorscopedguards.h"
#include "editor/partssynchronizer.h"
#include "editors/synth/syntheditorwidget.h"
#include "editors/synth/synthenvelopeeditorwidget.h"
#include "editors/synth/synthoscsplitnumberdelegate.h"
#include "psdata/psdatacontainer.h"
#include "psdata/psdataconverter.h"

#include "ui/sharedstyle.h"
#include "ui_synthoscunitwidget.h"

#include <QFont>

namespace kyv::ted::gui {

namespace {

namespace PS = kyv::vyro::sysex::PS;
namespace SynthId = kyv::PsId::Synth;
using PitchConverter = kyv::ted::data::PsDataConverter::SynthOscPitch;

// A stored decimal text as a number; anything else is 0.
unsigned int synthOscStoredNumber(const QString &text)
{
    bool ok = false;
    // Only base-10 text converts. Empty, signed or otherwise malformed text fails toUInt, and then
    // 0 is used as the stored number.
    const unsigned int value = text.toUInt(&ok, 10);
    return ok ? value : 0;
}

// The pitch and detune dials run on ranges of their own (their rows'); what they store is
// their position converted.
QString synthOscPitchToStored(QWidget *part, const QString &)
{
    // The stored text argument is ignored, because the value comes only from the dial's position.
    // The part must be a QAbstractSlider, since the cast is unchecked.
    return QString::number(SynthOscUnitWidget::pitchDialToPs(static_cast<QAbstractSlider *>(part)->value()));
}

QString synthOscPitchToShown(const QString &stored)
{
    return QString::number(SynthOscUnitWidget::pitchPsToDial(synthOscStoredNumber(stored)));
}

QString synthOscDetuneToStored(QWidget *part, const QString &)
{
    const auto *dial = static_cast<QAbstractSlider *>(part);
    // The dial's maximum is passed so that the top position can map to the parameter's own maximum
    // rather than to twice the position.
    return QString::number(SynthOscUnitWidget::detuneDialToPs(dial->value(), dial->maximum()));
}

QString synthOscDetuneToShown(const QString &stored)
{
    return QString::number(SynthOscUnitWidget::detunePsToDial(synthOscStoredNumber(stored)));
}

// Each pair converts in both directions: from a part to stored text, and from stored text to a
// dial position. setupParts takes them through the conversion field.
const EditorWidgetBase::ValueConversion synthOscPitch{&synthOscPitchToStored, &synthOscPitchToShown};
const EditorWidgetBase::ValueConversion synthOscDetune{&synthOscDetuneToStored, &synthOscDetuneToShown};

// The pitch dial: one position per converter step either way of no transposition.
const EditorWidgetBase::DialRange &synthOscPitchRange()
{
    // With resolution R, positions run from 0 to 2R-1 and R is the centre. For example, R = 256
    // gives 0 to 511 with 256 as no transposition.
    static const EditorWidgetBase::DialRange range{0, 2 * PitchConverter::s_specResolution - 1,
                                                   PitchConverter::s_specResolution};
    return range;
}

// The detune dial: the parameter's range and zero at half resolution (one position per
// two stored steps). Its default stays the parameter's.
const EditorWidgetBase::DialRange &synthOscDetuneRange()
{
    // The static lambda runs once, on first use. Integer halving of a 1023 maximum and a 512
    // offset gives 0 to 511 with 256 as zero.
    static const EditorWidgetBase::DialRange range = [] {
        const PS::ParameterAttrib &attrib = PsGetParameterAttrib(PS::Synth, SynthId::OscPitchDetune.id);
        return EditorWidgetBase::DialRange{0, attrib.maxValue / 2, attrib.displayOffset / 2};
    }();
    return range;
}

}  // namespace

// Without a page the unit has no parent. m_ui is created here but stays empty until setupUi fills
// it.
SynthOscUnitWidget::SynthOscUnitWidget(int oscillator, SynthEditorWidget *page)
    : EditorWidgetBase(page ? page->newUnitParent() : nullptr)
    , m_ui(std::make_unique<Ui::SynthOscUnitWidget>())
    , m_oscillator(oscillator)
    , m_page(page)
{
    // Must run before initialize, which reads every m_ui widget.
    m_ui->setupUi(this);
}

// Defined here rather than in the header so that unique_ptr can destroy Ui::SynthOscUnitWidget,
// which is complete only after ui_synthoscunitwidget.h.
SynthOscUnitWidget::~SynthOscUnitWidget() = default;

unsigned int SynthOscUnitWidget::pitchDialToPs(int dial)
{
    // A negative position is clamped to 0 before the unsigned conversion, so it cannot wrap to a
    // huge step.
    return PitchConverter::toPs(static_cast<unsigned int>(qMax(dial, 0)));
}

int SynthOscUnitWidget::pitchPsToDial(unsigned int stored)
{
    // Only the low 16 bits of the stored value reach the converter; higher bits are ignored.
    return static_cast<int>(PitchConverter::fromPs(stored & 0xFFFFu));
}

unsigned int SynthOscUnitWidget::detuneDialToPs(int dial, int dialMaximum)
{
    // The top position yields the parameter's maximum. With a dial maximum of 511, 511 * 2 would
    // give 1022, so a maximum of 1023 could not be reached otherwise.
    if (dial >= dialMaximum)
        return static_cast<unsigned int>(
            PsGetParameterAttrib(PS::Synth, SynthId::OscPitchDetune.id).maxValue);
    return static_cast<unsigned int>(qMax(dial, 0)) * 2u;
}

int SynthOscUnitWidget::detunePsToDial(unsigned int stored)
{
    // Halving drops the low bit: stored 512 and 513 both show at 256, and stored 1023 shows at
    // 511.
    return static_cast<int>(stored >> 1);
}

void SynthOscUnitWidget::hideGroupsOfOtherKinds()
{
    // Oscillator 0 loses the external group and the sync switch, and 1 loses only the external
    // group. Oscillator 4 loses the synth group. Oscillator 5 loses both groups plus the
    // portamento switch and time base. Every other number loses both groups.
    switch (m_oscillator) {
    case 0:
        m_ui->extOscEtcWidget->setVisible(false);
        m_ui->syncOsc->setVisible(false);
        break;
    case 1:
        m_ui->extOscEtcWidget->setVisible(false);
        break;
    case 4:
        m_ui->synthOscEtcWidget->setVisible(false);
        break;
    case 5:
        m_ui->portamentoOn->setVisible(false);
        m_ui->portaTimeBase->setVisible(false);
        m_ui->synthOscEtcWidget->setVisible(false);
        m_ui->extOscEtcWidget->setVisible(false);
        break;
    default:
        m_ui->synthOscEtcWidget->setVisible(false);
        m_ui->extOscEtcWidget->setVisible(false);
        break;
    }
}

void SynthOscUnitWidget::initialize()
{
    // The windows are created before anything else because the sync registration at the end reads
    // their parts and the envelope buttons only show them.
    m_pitchEnvelope = new SynthOscPitchEnvelopeEditorWidget(m_oscillator, this);
    initializeSubUnitWindow(m_pitchEnvelope);
    m_filterEnvelope = new SynthOscFilterEnvelopeEditorWidget(m_oscillator, this);
    initializeSubUnitWindow(m_filterEnvelope);
    m_ampEnvelope = new SynthOscAmpEnvelopeEditorWidget(m_oscillator, this);
    initializeSubUnitWindow(m_ampEnvelope);

    const Block block = oscBlock();
    // Must precede the visibility tests below. isVisibleTo(this) reports the hidden state even
    // before the unit itself is shown, so it decides binding correctly.
    hideGroupsOfOtherKinds();

    // Only the groups this kind shows are bound.
    if (m_ui->synthOscEtcWidget->isVisibleTo(this)) {
        setupParts({
            {m_ui->pwmPulseWidth, SynthId::OscPwmPulseWidth, block, 0},
            {m_ui->pwmLfo1Depth, SynthId::OscPwmLfoDepth, block, 0},
            {m_ui->pwmLfo2Depth, SynthId::OscPwmLfoDepth, block, 1},
        });
    }
    // The sync switch and the external input exist once per tone: their parameters have
    // no block, and a block number would store them under a key no tone file or
    // keyboard message knows.
    const Block once;
    if (m_ui->syncOsc->isVisibleTo(this))
        setupParts({{m_ui->syncOsc, SynthId::SyncOsc, once, 0}});
    if (m_ui->extOscEtcWidget->isVisibleTo(this)) {
        setupParts({
            {m_ui->originalKey, SynthId::ExtOscOriginalKey, once, 0},
            {m_ui->micInstLevel, SynthId::ExtOscMicInstLevel, once, 0},
            {m_ui->noiseGateThreashold, SynthId::ExtOscNoiseGateThreshold, once, 0},
            {m_ui->noiseGateRelease, SynthId::ExtOscNoiseGateRelease, once, 0},
            {m_ui->pitchEgTrigger, SynthId::ExtOscPitchEgTrigger, once, 0},
            {m_ui->filterEgTrigger, SynthId::ExtOscFilterEgTrigger, once, 0},
            {m_ui->ampEgTrigger, SynthId::ExtOscAmpEgTrigger, once, 0},
            {m_ui->totalFilterEgTrigger, SynthId::ExtOscTotalFilterEgTrigger, once, 0},
            {m_ui->pitchShifterMode, SynthId::ExtOscPitchShifterMode, once, 0},
            {m_ui->pitchShifterMix, SynthId::ExtOscPitchShifterMix, once, 0},
        });
    }

    // Virtual, so a variant can bind its own split row. It runs before the split-number category
    // and watch are set up.
    initializeSplitWidget();

    setupParts({
        {.part = m_ui->pitch,
         .id = SynthId::OscPitchOffsetPitchKeyCent,
         .block = block,
         .conversion = &synthOscPitch,
         .range = &synthOscPitchRange()},
        {.part = m_ui->pitchDetune,
         .id = SynthId::OscPitchDetune,
         .block = block,
         .conversion = &synthOscDetune,
         .range = &synthOscDetuneRange()},
    });
    // Shown on their own ranges at once.
    reloadSpecificWidget(m_ui->pitch);
    reloadSpecificWidget(m_ui->pitchDetune);

    setupParts({
        {m_ui->oscOn, SynthId::OscOnoff, block, 0},
        {m_ui->portamentoOn, SynthId::OscPortamentoOnoff, block, 0},
        {m_ui->portamentoTime, SynthId::OscPortamentoTime, block, 0},
        {m_ui->legatoOn, SynthId::OscLegatoOnoff, block, 0},
        {m_ui->pitchKeyFollow, SynthId::OscPitchKeyFollow, block, 0},
        {m_ui->pitchKeyFollowBase, SynthId::OscPitchKeyFollowBase, block, 0},
        {m_ui->pitchLfo1Depth, SynthId::OscPitchLfoDepth, block, 0},
        {m_ui->pitchLfo2Depth, SynthId::OscPitchLfoDepth, block, 1},
        {m_ui->pitchEnvelopeDepth, SynthId::OscPitchEnvelopeDepth, block, 0},
        {m_ui->ampLevel, SynthId::OscAmpLevel, block, 0},
        {m_ui->ampTouchSensitivity, SynthId::OscAmpTouchSensitivity, block, 0},
        {m_ui->ampKeyFollow, SynthId::OscAmpKeyFollow, block, 0},
        {m_ui->ampKeyFollowBase, SynthId::OscAmpKeyFollowBase, block, 0},
        {m_ui->ampLfo1Depth, SynthId::OscAmpLfoDepth, block, 0},
        {m_ui->ampLfo2Depth, SynthId::OscAmpLfoDepth, block, 1},
        {m_ui->filterCutoff, SynthId::OscFilterCutoff, block, 0},
        {m_ui->gain, SynthId::OscFilterGain, block, 0},
        {m_ui->filterTouchSensitivity, SynthId::OscFilterTouchSensitivity, block, 0},
        {m_ui->filterKeyFollow, SynthId::OscFilterKeyFollow, block, 0},
        {m_ui->filterKeyFollowBase, SynthId::OscFilterKeyFollowBase, block, 0},
        {m_ui->filterLfo1Depth, SynthId::OscFilterLfoDepth, block, 0},
        {m_ui->filterLfo2Depth, SynthId::OscFilterLfoDepth, block, 1},
        {m_ui->filterEnvelopeDepth, SynthId::OscFilterEnvelopeDepth, block, 0},
    });

    // This is the initial category only. Every split-number reload replaces it with the category
    // named by the selection's text.
    m_ui->splitNumber->m_category = PS::Split;
    m_ui->splitNumber->connectSlot(this, &EditorWidgetBase::otherEditorRequired);

    // A new split wave has other split numbers.
    if (data::PsDataContainer *c = container())
        c->watch({SynthId::OscSplitWaveSelect}, oscBlock(), this,
                 [this](const data::PsDataContainer::Change &) { reloadSplitNumberWidget(); });

    // One fixed-pitch font is shared by the three key-base boxes and the original-key box.
    QFont noteFont = kyv::vyro::gui::fixedPitchFont();
    for (LookupComboBox *box :
         {m_ui->pitchKeyFollowBase, m_ui->ampKeyFollowBase, m_ui->filterKeyFollowBase, m_ui->originalKey})
        box->setWidgetFont(noteFont);

    // Each group adds a Copy entry and a Paste entry, both pointing at this unit's slots.
    const auto addGroup = [this](const QString &name, const char *copySlot, const char *pasteSlot) {
        addContextMenuItem(QStringLiteral("Copy %1").arg(name), copySlot, this);
        addContextMenuItem(QStringLiteral("Paste %1").arg(name), pasteSlot, this);
    };
    addGroup(QStringLiteral("Current Osc (except OscCtrl)"), SLOT(copyOscBlock()), SLOT(pasteOscBlock()));
    addGroup(QStringLiteral("Current OscCtrl"), SLOT(copyOscCtrl()), SLOT(pasteOscCtrl()));

    // One sync group per oscillator: this unit's parts and its three envelope windows'.
    if (PartsSynchronizer *sync = synchronizer()) {
        // The group name is the oscillator number as text, for example "2" for PCM OSC 1. Other
        // units registering under the same text join that group.
        const QString group = QString::number(m_oscillator);
        sync->registerPartsList(parts(), group, true);
        sync->registerPartsList(m_pitchEnvelope->parts(), group, true);
        sync->registerPartsList(m_ampEnvelope->parts(), group, true);
        sync->registerPartsList(m_filterEnvelope->parts(), group, true);
    }
}

void SynthOscUnitWidget::initializeSplitWidget()
{
    const Block block = oscBlock();
    setupParts({
        {m_ui->splitWaveSelect, SynthId::OscSplitWaveSelect, block, 0},
        {m_ui->splitNumber, SynthId::OscSplitNumber, block, 0},
        {m_ui->type, SynthId::OscType, block, 0},
    });
}

// A fresh delegate is created on each call, and reloadListItems_Substance hands it straight to the
// table.
data::PsItemStringTable::Delegate *SynthOscUnitWidget::createSplitDelegate() const
{
    return new SynthOscSplitNumberDelegate;
}

void SynthOscUnitWidget::setPsDataValueFromParts(QWidget *part, QString value)
{
    // The base stores the value first, so the new selection and the refilled split-number box are
    // in place before the comparison below.
    EditorWidgetBase::setPsDataValueFromParts(part, value);
    if (part == m_ui->splitWaveSelect && container()) {
        // The store refilled the split-number box and put it back at its position. A box
        // left there makes no change of its own: the new list's entry is stored as its
        // choice would be.
        const QString shown = m_ui->splitNumber->getWidgetValueAsString();
        // An index of -1 means the refill emptied the box, and then nothing is stored. A differing
        // value goes through the box's own request signal so it takes the same path as a user's
        // choice.
        if (m_ui->splitNumber->currentIndex() >= 0 &&
            container()->getData(getPsKeyFromParts(m_ui->splitNumber)) != shown)
            emit m_ui->splitNumber->psDataChangeRequired(shown);
    }
}

void SynthOscUnitWidget::reloadWidget(EditorPartsMixin *part)
{
    // After the base reload, the split-number list follows the reloaded selection.
    EditorWidgetBase::reloadWidget(part);
    if (part->asWidget() == m_ui->splitWaveSelect)
        reloadSplitNumberWidget();
}

void SynthOscUnitWidget::reloadListItems_Substance()
{
    // The key uses the virtual splitNumberPsId, so a variant that lists another parameter gets its
    // delegate installed under that parameter.
    data::PsItemStringTable::s_instance.assignDelegate({PS::Synth, splitNumberPsId()}, createSplitDelegate());
    reloadSplitNumberWidget();
}

void SynthOscUnitWidget::reloadSplitNumberWidget()
{
    // Remembered before the refill, because assigning a new item list moves the box's index.
    const int position = m_ui->splitNumber->currentIndex();
    {
        // Refilling the box passes other entries: with the container locked none of
        // them is stored.
        ContainerLock lock(container());
        data::PsItemStringTable &table = data::PsItemStringTable::s_instance;
        const data::PsItemStringTable::Key key(PS::Synth, splitNumberPsId());
        // Index 0 with the oscillator's block lets the delegate read this oscillator's split/wave
        // selection and choose its list.
        table.setDelegateMode(key, container(), oscBlock(), 0);
        m_ui->splitNumber->assignItemList(table.getList(key));
        m_ui->splitNumber->m_category = PS::PsUtility::stringToCategory(m_ui->splitWaveSelect->currentText());
        // For example, at position 5 with a new three-entry list the box is emptied and the
        // function returns. The lock ends with this scope.
        if (position < 0 || position >= m_ui->splitNumber->count()) {
            // An empty selection would store the default over a split number the list
            // lacks.
            m_ui->splitNumber->setCurrentIndex(-1);
            return;
        }
    }
    // The remembered position, unlocked: the new list's entry there is what is stored
    // (a reload holds its own lock, so there it only shows).
    m_ui->splitNumber->setCurrentIndex(position);
}

void SynthOscUnitWidget::on_pitchEnvelope_clicked()
{
    // The windows exist from initialize on, so these slots only show them. They are never
    // recreated.
    m_pitchEnvelope->setVisible(true);
}

void SynthOscUnitWidget::on_filterEnvelope_clicked()
{
    m_filterEnvelope->setVisible(true);
}

void SynthOscUnitWidget::on_ampEnvelope_clicked()
{
    m_ampEnvelope->setVisible(true);
}

void SynthOscUnitWidget::copyOscBlock()
{
    // "SYNTH_OSC_(?!CTRL_)" rejects any name where SYNTH_OSC_ is followed by CTRL_, which leaves
    // those parameters to copyOscCtrl.
    copyFromSelectedBlock(oscBlock(), QStringLiteral("SYNTH_OSC_(?!CTRL_)"), QStringLiteral("OscBlock"));
}

void SynthOscUnitWidget::pasteOscBlock()
{
    pasteToSelectedBlock(oscBlock(), QStringLiteral("OscBlock"));
    // A reload follows each paste so the parts show the pasted values.
    reload();
}

void SynthOscUnitWidget::copyOscCtrl()
{
    copyFromSelectedBlock(oscBlock(), QStringLiteral("SYNTH_OSC_CTRL_"), QStringLiteral("OscCtrl"));
}

void SynthOscUnitWidget::pasteOscCtrl()
{
    pasteToSelectedBlock(oscBlock(), QStringLiteral("OscCtrl"));
    reload();
}

}  // namespace kyv::ted::gui

#include "moc_synthoscunitwidget.cpp"
