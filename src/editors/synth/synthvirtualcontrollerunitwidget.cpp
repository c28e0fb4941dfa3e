/*
 * Edits one virtual controller of a solo-synth tone. The destination button carries a menu built
 * here, and each entry holds "block|name" or "block|name|index" in its VALUE property. Choosing an
 * entry stores two parameters: the text after the first bar as the destination parameter, and the
 * block as the destination index, which is held by a hidden part. Reloading joins the two back
 * together so the menu can find its entry. Defaulting and undo treat the button and the hidden
 * part as one destination.
 */
#include "editors/synth/synthvirtualcontrollerunitwidget.h"

#include "base/keyboardinfo.h"
#include "catalogue/psids.h"
#include "editor/editorpartshidden.h"
#include "editor/editorpartsmenu.h"
#include "editor/editorpartsmenubutton.h"
#include "editor/editorscopedguards.h"
#include "editors/synth/syntheditorwidget.h"
#include "editors/synth/synthitemlists.h"
#include "psdata/psdatacontainer.h"

#include "ui_synthvirtualcontrollerunitwidget.h"

#include <QAction>
#include <QMenu>
#include <QVariant>

#include <initializer_list>
#include <optional>

namespace kyv::ted::gui {

namespace {

namespace PS = kyv::vyro::sysex::PS;
namespace SynthId = kyv::PsId::Synth;

// Parameters with one element get no index in their destination value.
constexpr int vcUnitNoIndex = -1;
// The destination block of parameters that have no block of their own (the total
// filter, the DSP, the external input's own settings).
constexpr int vcUnitNoOwnBlock = 0;
// The destination block that reaches every oscillator at once.
constexpr int vcUnitAllOscBlock = 6;
// Oscillator numbers follow the menu order: Synth1, Synth2, PCM1, PCM2, Ext, Noise.
constexpr int vcUnitNoiseOscillator = 5;
constexpr int vcUnitExtOscillator = 4;

// The nine parameters of an envelope follow each other from the initial level on.
constexpr int vcUnitEnvelopeLength = 9;
// These checks guarantee that adding 0 to 8 to the initial level's id, as vcUnitFillSection does,
// reaches every envelope parameter.
static_assert(SynthId::OscPitchEnvelopeRelease2Level.id - SynthId::OscPitchEnvelopeInitLevel.id ==
              vcUnitEnvelopeLength - 1);
static_assert(SynthId::OscFilterEnvelopeRelease2Level.id - SynthId::OscFilterEnvelopeInitLevel.id ==
              vcUnitEnvelopeLength - 1);
static_assert(SynthId::OscAmpEnvelopeRelease2Level.id - SynthId::OscAmpEnvelopeInitLevel.id ==
              vcUnitEnvelopeLength - 1);
static_assert(SynthId::TotalFilterEnvelopeRelease2Level.id - SynthId::TotalFilterEnvelopeInitLevel.id ==
              vcUnitEnvelopeLength - 1);

// The labels are in id order from the initial level, so label i names the id at offset i.
const char *const vcUnitEnvelopeLabels[vcUnitEnvelopeLength] = {
    "Init Lv", "Atk Time", "Atk Lv", "Dec Time", "Sus Lv", "Rel1 Time", "Rel1 Lv", "Rel2 Time", "Rel2 Lv"};

// For example, name "NAME", block 2 and index 1 give "2|NAME|1", while index -1 gives "2|NAME".
QString vcUnitAppendBlockAndIndex(const QString &name, int block, int index)
{
    const QString blockAndName = QStringLiteral("%1|%2").arg(QString::number(block), name);
    if (index < 0)
        return blockAndName;
    return QStringLiteral("%1|%2").arg(blockAndName, QString::number(index));
}

QString vcUnitMakeStr(PS::ParamId id, int block, int index)
{
    return vcUnitAppendBlockAndIndex(PS::PsUtility::idToString(id.category, id.id), block, index);
}

void vcUnitAddActInternal(QMenu *menu, const QString &label, const QString &value)
{
    QAction *action = menu->addAction(label);
    // The entry's destination string rides on the action as the dynamic property "VALUE".
    action->setProperty("VALUE", value);
}

void vcUnitAddAct(QMenu *menu, const char *label, PS::ParamId id, int block, int index = vcUnitNoIndex)
{
    vcUnitAddActInternal(menu, QString::fromLatin1(label), vcUnitMakeStr(id, block, index));
}

void vcUnitAddActForAllOsc(QMenu *menu, const QString &label, const QString &key)
{
    // All-oscillator entries use block 6 with no index, giving for example "6|KEY".
    vcUnitAddActInternal(menu, label, vcUnitAppendBlockAndIndex(key, vcUnitAllOscBlock, vcUnitNoIndex));
}

struct VcUnitMenuRow {
    const char *label;
    PS::ParamId id;
};

// One group of a destination (an oscillator's pitch, filter or amp, the total filter):
// its plain parameters, an "Env" submenu with the depth (where there is one) and the
// nine envelope entries, then both elements of its LFO depth.
struct VcUnitSection {
    std::initializer_list<VcUnitMenuRow> plain;
    std::optional<PS::ParamId> envelopeDepth;
    PS::ParamId envelopeFirst;
    PS::ParamId lfoDepth;
};

void vcUnitFillSection(QMenu *menu, const VcUnitSection &section, int block)
{
    // Plain rows have one element, so they carry no index.
    for (const VcUnitMenuRow &row : section.plain)
        vcUnitAddAct(menu, row.label, row.id, block);
    QMenu *envelope = menu->addMenu(QStringLiteral("Env"));
    if (section.envelopeDepth)
        vcUnitAddAct(envelope, "Depth", *section.envelopeDepth, block);
    // The id is the section's initial-level id plus the step, in the order of
    // vcUnitEnvelopeLabels.
    for (unsigned int step = 0; step < vcUnitEnvelopeLength; ++step)
        vcUnitAddAct(envelope, vcUnitEnvelopeLabels[step],
                     {section.envelopeFirst.category, section.envelopeFirst.id + step}, block);
    // LFO depth has two elements, so the two entries differ only in index 0 and index 1.
    vcUnitAddAct(menu, "LFO1 Depth", section.lfoDepth, block, 0);
    vcUnitAddAct(menu, "LFO2 Depth", section.lfoDepth, block, 1);
}

void vcUnitAddOscillatorMenu(QMenu *menu, const QString &title, int oscillator)
{
    QMenu *sub = menu->addMenu(title);
    // PWM entries appear only for oscillators 0 and 1.
    const bool hasPwm = oscillator <= 1;
    // The noise oscillator gets no Porta Time and no OSC submenu, only Filter and Amp.
    if (oscillator != vcUnitNoiseOscillator) {
        vcUnitAddAct(sub, "Porta Time", SynthId::OscPortamentoTime, oscillator);
        QMenu *osc = sub->addMenu(QStringLiteral("OSC"));
        vcUnitFillSection(osc,
                          {{{"Pitch", SynthId::OscPitchOffsetPitchKeyCent},
                            {"Detune", SynthId::OscPitchDetune},
                            {"Key Follow", SynthId::OscPitchKeyFollow},
                            {"Key Follow Base", SynthId::OscPitchKeyFollowBase}},
                           SynthId::OscPitchEnvelopeDepth,
                           SynthId::OscPitchEnvelopeInitLevel,
                           SynthId::OscPitchLfoDepth},
                          oscillator);
        if (hasPwm) {
            vcUnitAddAct(osc, "PWM Pulse Width", SynthId::OscPwmPulseWidth, oscillator);
            vcUnitAddAct(osc, "PWM LFO1 Depth", SynthId::OscPwmLfoDepth, oscillator, 0);
            vcUnitAddAct(osc, "PWM LFO2 Depth", SynthId::OscPwmLfoDepth, oscillator, 1);
        }
        if (oscillator == vcUnitExtOscillator) {
            // The external input exists once, so its own settings have no oscillator block.
            vcUnitAddAct(osc, "Original Key", SynthId::ExtOscOriginalKey, vcUnitNoOwnBlock);
            vcUnitAddAct(osc, "Mic/Inst Level", SynthId::ExtOscMicInstLevel, vcUnitNoOwnBlock);
            vcUnitAddAct(osc, "Noise Gate Threshold", SynthId::ExtOscNoiseGateThreshold, vcUnitNoOwnBlock);
            vcUnitAddAct(osc, "Noise Gate Release", SynthId::ExtOscNoiseGateRelease, vcUnitNoOwnBlock);
        }
    }
    // Every oscillator, the noise one included, gets Filter and Amp.
    vcUnitFillSection(sub->addMenu(QStringLiteral("Filter")),
                      {{{"Cutoff", SynthId::OscFilterCutoff},
                        {"Touch Sense", SynthId::OscFilterTouchSensitivity},
                        {"Key Follow", SynthId::OscFilterKeyFollow},
                        {"Key Follow Base", SynthId::OscFilterKeyFollowBase}},
                       SynthId::OscFilterEnvelopeDepth,
                       SynthId::OscFilterEnvelopeInitLevel,
                       SynthId::OscFilterLfoDepth},
                      oscillator);
    // Amp has no envelope depth, so its Env submenu starts directly with the nine steps.
    vcUnitFillSection(sub->addMenu(QStringLiteral("Amp")),
                      {{{"Volume", SynthId::OscAmpLevel},
                        {"Touch Sense", SynthId::OscAmpTouchSensitivity},
                        {"Key Follow", SynthId::OscAmpKeyFollow},
                        {"Key Follow Base", SynthId::OscAmpKeyFollowBase}},
                       std::nullopt,
                       SynthId::OscAmpEnvelopeInitLevel,
                       SynthId::OscAmpLfoDepth},
                      oscillator);
}

QMenu *vcUnitAddAllOscMenu(QMenu *menu)
{
    QMenu *allOsc = menu->addMenu(QStringLiteral("All OSC"));
    // This gives ten labels: Porta Time, then the nine envelope steps.
    QStringList labels{QStringLiteral("Porta Time")};
    for (const char *label : vcUnitEnvelopeLabels)
        labels.append(QString::fromLatin1(label));
    // keys must not be empty, since first() is called without a check.
    const QStringList keys = SynthVirtualControllerUnitWidget::allOscKeyStrings();
    vcUnitAddActForAllOsc(allOsc, labels.first(), keys.first());
    // "&&" shows one ampersand in a menu.
    QMenu *envelope = allOsc->addMenu(QStringLiteral("F&&A Env"));
    // Labels and keys pair by position from 1, stopping at the shorter list, so a surplus on
    // either side is left out.
    for (qsizetype i = 1; i < labels.size() && i < keys.size(); ++i)
        vcUnitAddActForAllOsc(envelope, labels.at(i), keys.at(i));
    return allOsc;
}

}  // namespace

SynthVirtualControllerUnitWidget::SynthVirtualControllerUnitWidget(int controllerNumber,
                                                                   SynthEditorWidget *page)
    : EditorWidgetBase(page ? page->newUnitParent() : nullptr)
    , m_ui(std::make_unique<Ui::SynthVirtualControllerUnitWidget>())
    , m_controllerNumber(controllerNumber)
    , m_indexPart(new EditorPartsHidden(this))
{
    m_ui->setupUi(this);
    m_indexPart->setObjectName(QStringLiteral("destinationIndex"));
    m_indexPart->hide();
}

SynthVirtualControllerUnitWidget::~SynthVirtualControllerUnitWidget() = default;

QStringList SynthVirtualControllerUnitWidget::allOscKeyStrings()
{
    // The same ten keys end the destination list, which gives them their raw values.
    return SynthItemLists::allOscKeyStrings();
}

QMenu *SynthVirtualControllerUnitWidget::createDestinationMenu(QWidget *parent)
{
    namespace SynthId = kyv::PsId::Synth;
    // The menu is parented to parent. m_allOscMenu keeps its All OSC submenu for
    // setAllOscMenuVisibleByKeyboard.
    auto *menu = new QMenu(parent);
    const char *const oscillatorTitles[] = {"Synth1", "Synth2", "PCM1", "PCM2", "Ext", "Noise"};
    // Each oscillator's menu uses its number as the block.
    for (int oscillator = 0; oscillator < 6; ++oscillator)
        vcUnitAddOscillatorMenu(menu, QString::fromLatin1(oscillatorTitles[oscillator]), oscillator);
    m_allOscMenu = vcUnitAddAllOscMenu(menu);

    // The total filter uses block 0, like the other parameters without a block of their own.
    vcUnitFillSection(menu->addMenu(QStringLiteral("Total Filter")),
                      {{{"Cutoff", SynthId::TotalFilterCutoff},
                        {"Resonance", SynthId::TotalFilterResonance},
                        {"Touch Sense", SynthId::TotalFilterTouchSensitivity},
                        {"Key Follow", SynthId::TotalFilterKeyFollow},
                        {"Key Follow Base", SynthId::TotalFilterKeyFollowBase}},
                       SynthId::TotalFilterEnvelopeDepth,
                       SynthId::TotalFilterEnvelopeInitLevel,
                       SynthId::TotalFilterLfoDepth},
                      vcUnitNoOwnBlock);

    for (int lfo = 0; lfo < 2; ++lfo) {
        QMenu *sub = menu->addMenu(QStringLiteral("LFO%1").arg(lfo + 1));
        // Each LFO's number is its block.
        vcUnitAddAct(sub, "Rate", SynthId::LfoRate, lfo);
        vcUnitAddAct(sub, "Depth", SynthId::LfoDepth, lfo);
        vcUnitAddAct(sub, "Delay", SynthId::LfoDelay, lfo);
        vcUnitAddAct(sub, "Rise", SynthId::LfoRise, lfo);
        vcUnitAddAct(sub, "Mod Depth", SynthId::LfoModulationDepth, lfo);
    }

    QMenu *dsp = menu->addMenu(QStringLiteral("DSP"));
    for (int element = 0; element < 8; ++element)
        vcUnitAddActInternal(dsp, QStringLiteral("Parameter%1").arg(element + 1),
                             vcUnitMakeStr(kyv::PsId::Dsp::DspParameter7, vcUnitNoOwnBlock, element));
    return menu;
}

void SynthVirtualControllerUnitWidget::initialize()
{
    namespace SynthId = kyv::PsId::Synth;
    const Block block = controllerBlock();
    // The menu has to exist before setupParts binds the button.
    m_ui->destination->assignMenu(createDestinationMenu(m_ui->destination));
    setupParts({
        {m_ui->destination, SynthId::ControllerDestinationParameter, block, 0},
        {m_indexPart, SynthId::ControllerDestinationIndex, block, 0},
        {m_ui->source, SynthId::ControllerSource, block, 0},
        {m_ui->depth, SynthId::ControllerDepth, block, 0},
    });
}

// The button and the hidden index part together make up one destination.
bool SynthVirtualControllerUnitWidget::isDestinationPart(EditorPartsMixin *part) const
{
    return part == m_ui->destination || part == m_indexPart;
}

void SynthVirtualControllerUnitWidget::setPsDataValueFromParts(QWidget *part, QString value)
{
    if (part != m_ui->destination) {
        EditorWidgetBase::setPsDataValueFromParts(part, value);
        return;
    }
    // The value is the chosen entry's: block, then the parameter with its element.
    const qsizetype bar = value.indexOf(QLatin1Char('|'));
    // Without a container or a bar, nothing at all is stored.
    if (!container() || bar < 0)
        return;
    namespace SynthId = kyv::PsId::Synth;
    // The keyboard takes the parameter first, then its block; the block's store belongs
    // to the same step as the parameter's, recorded by the page base for both parts.
    container()->setData(value.mid(bar + 1), SynthId::ControllerDestinationParameter.id, controllerBlock(), 0,
                         true);
    UndoLock undoLock(this);
    container()->setData(value.left(bar), SynthId::ControllerDestinationIndex.id, controllerBlock(), 0, true);
}

void SynthVirtualControllerUnitWidget::reloadWidget(EditorPartsMixin *part)
{
    if (!isDestinationPart(part)) {
        EditorWidgetBase::reloadWidget(part);
        return;
    }
    // The button shows the pair: the index part follows the stored value, and the menu
    // finds the entry of block and parameter together ("/ERROR" when none carries it).
    const QString parameter = getPsData(m_ui->destination);
    const QString index = getPsData(m_indexPart);
    m_indexPart->setValueFromString(index);
    UndoLock undoLock(this);
    m_ui->destination->setValueFromString(index + QLatin1Char('|') + parameter);
}

void SynthVirtualControllerUnitWidget::partsToDefault(EditorPartsMixin *part)
{
    // Defaulting the button also defaults the hidden index part, and it does so first.
    if (part == m_ui->destination)
        EditorWidgetBase::partsToDefault(m_indexPart);
    EditorWidgetBase::partsToDefault(part);
}

QList<EditorPartsMixin *> SynthVirtualControllerUnitWidget::getLinkagePartsListForUndo(EditorPartsMixin *part)
{
    // Undo restores the button and the index part together.
    if (isDestinationPart(part))
        return {m_ui->destination, m_indexPart};
    return {part};
}

void SynthVirtualControllerUnitWidget::setAllOscMenuVisibleByKeyboard()
{
    // Until createDestinationMenu has run, m_allOscMenu is null and this does nothing.
    if (m_allOscMenu)
        m_allOscMenu->menuAction()->setVisible(
            kyv::vyro::data::KeyboardInfo::sm_nowKeyboard->syncVcExtended());
}

}  // namespace kyv::ted::gui

#include "moc_synthvirtualcontrollerunitwidget.cpp"
