#include "toneeditor/pages/waveparameditorwidget.h"

#include "ui_waveparameditorwidget.h"

#include "catalogue/psids.h"
#include "editor/editorpageregistry.h"
#include "editor/editorscopedguards.h"
#include "editor/partconversions.h"
#include "editor/simplefader.h"
#include "psdata/psdatacontainer.h"
#include "psdata/psdataconverter.h"

#include <algorithm>

namespace kyv::ted::gui {

namespace PS = kyv::vyro::sysex::PS;
namespace WaveId = kyv::PsId::WaveParam;

namespace {

// Stored numbers are unsigned decimal text cut to 32 bits; any other text counts as 0.
quint64 waveParamStored(const QString &text)
{
    bool ok = false;
    const quint64 value = text.toULongLong(&ok);
    return ok ? (value & 0xFFFFFFFFull) : 0;
}

// Top x 256 + Dec fills 32 bits at Top 0xFFFFFF; doubled, at 0x7FFFFF.
constexpr quint64 kWaveParamLoopTopMax = 0xFFFFFF;
// A start address and a loop end fill 24 bits.
constexpr quint64 kWaveParamAddressMax = 0xFFFFFF;

}  // namespace

WaveParamEditorWidget::WaveParamEditorWidget(QWidget *parent)
    : EditorWidgetBase(parent)
    , m_ui(std::make_unique<Ui::WaveParamEditorWidget>())
{
    m_ui->setupUi(this);
    connect(m_ui->startTypeWidget, &QComboBox::currentIndexChanged, this,
            &WaveParamEditorWidget::changeStartBlock);
    connect(m_ui->loopTypeWidget, &QComboBox::currentIndexChanged, this,
            &WaveParamEditorWidget::changeLoopBlock);
}

WaveParamEditorWidget::~WaveParamEditorWidget() = default;

bool WaveParamEditorWidget::addressBitShiftRequired() const
{
    static const QStringList doubled = {QStringLiteral("PCM Reverse"), QStringLiteral("PCM")};
    return doubled.contains(m_ui->waveFormatWidget->currentText(), Qt::CaseSensitive);
}

quint64 WaveParamEditorWidget::loopTopMaximum() const
{
    return addressBitShiftRequired() ? kWaveParamLoopTopMax >> 1 : kWaveParamLoopTopMax;
}

quint64 WaveParamEditorWidget::addressMaximum() const
{
    return addressBitShiftRequired() ? kWaveParamAddressMax >> 1 : kWaveParamAddressMax;
}

void WaveParamEditorWidget::initialize()
{
    {
        // The Dec fader's range is set after binding; with the container locked its move
        // stores nothing, and the stored values are shown right after.
        ContainerLock lock(container());
        setupParts({
            {m_ui->samplingRateWidget, WaveId::SamplingRate, {}, 0},
            {m_ui->waveFormatWidget, WaveId::WaveFormat, {}, 0},
            {m_ui->normalizationWidget, WaveId::NormalizationValue, {}, 0},
            {.part = m_ui->coarseWidget,
             .id = WaveId::PitchKeycentPitchKeyCent,
             .scale = &pitchKeyCentCoarseScale,
             .second = m_ui->fineWidget,
             .pair = &pitchKeyCentFaders,
             .secondScale = &pitchKeyCentFineScale},
            {m_ui->originalKeyWidget, WaveId::OriginalKey, {}, 0},
            {m_ui->startBankWidget, WaveId::StartPointsBank, {0}, 0},
            {m_ui->startAddressWidget, WaveId::StartPointsPoint, {0}, 0},
            {m_ui->startIntegralExpWidget, WaveId::StartPointsIntegralExp, {0}, 0},
            {m_ui->startIntegralWaveWidget, WaveId::StartPointsIntegralWave, {0}, 0},
            {m_ui->loopTuneCoarseFineWidget, WaveId::LoopTuneLevel, {0}, 0},
            {m_ui->loopTuneRateWidget, WaveId::LoopTuneRate, {0}, 0},
            {m_ui->loopTopWidget, WaveId::LoopPointsTop, {0}, 0},
            {m_ui->loopTopDecWidget, WaveId::LoopPointsTop, {0}, 0},
            {m_ui->loopEndWidget, WaveId::LoopPointsEnd, {0}, 0},
            {m_ui->loopIntegralExpWidget, WaveId::LoopPointsIntegralExp, {0}, 0},
            {m_ui->loopIntegralWaveWidget, WaveId::LoopPointsIntegralWave, {0}, 0},
            {m_ui->pwmEnabled, WaveId::PwmEnabled, {}, 0},
        });
        m_ui->loopTopDecWidget->setMinMax(0, 255);
        for (SimpleFader *hex : {m_ui->startAddressWidget, m_ui->startIntegralWaveWidget, m_ui->loopTopWidget,
                                 m_ui->loopTopDecWidget, m_ui->loopEndWidget, m_ui->loopIntegralWaveWidget})
            hex->m_radix = 1;
    }
    changeStartBlock(m_ui->startTypeWidget->currentIndex());
    changeLoopBlock(m_ui->loopTypeWidget->currentIndex());

    addCopyPasteMenuItem(this, QStringLiteral("All WaveParam"), QStringLiteral(".+"));
    addCopyPasteMenuItem(m_ui->commonGroupBox, QStringLiteral("Common Group"), QStringLiteral("^\\|[A-Z]"));
    addCopyPasteMenuItem(m_ui->startGroupBox, QStringLiteral("All Start Block"),
                         QStringLiteral("\\|WAVEPARAM_START_POINTS_"));
    addCopyPasteMenuItem(m_ui->loopGroupBox, QStringLiteral("All Loop Block"),
                         QStringLiteral("\\|WAVEPARAM_LOOP_"));
    addContextMenuItem(QStringLiteral("Copy Current Start Block"), SLOT(copyCurrentStartBlock()),
                       m_ui->startGroupBox);
    addContextMenuItem(QStringLiteral("Paste Current Start Block"), SLOT(pasteCurrentStartBlock()),
                       m_ui->startGroupBox);
    addContextMenuItem(QStringLiteral("Copy Current Loop Block"), SLOT(copyCurrentLoopBlock()),
                       m_ui->loopGroupBox);
    addContextMenuItem(QStringLiteral("Paste Current Loop Block"), SLOT(pasteCurrentLoopBlock()),
                       m_ui->loopGroupBox);
}

bool WaveParamEditorWidget::isAddressPart(const QWidget *part) const
{
    return part && (part == m_ui->startAddressWidget || part == m_ui->loopEndWidget);
}

bool WaveParamEditorWidget::isLoopTopPart(const QWidget *part) const
{
    return part && (part == m_ui->loopTopWidget || part == m_ui->loopTopDecWidget);
}

void WaveParamEditorWidget::setPsDataValueFromParts(QWidget *part, QString value)
{
    const bool doubled = addressBitShiftRequired();
    if (isAddressPart(part)) {
        // The fader's maximum keeps the doubled address within the parameter's bits.
        const quint64 shown = std::min(waveParamStored(value), addressMaximum());
        EditorWidgetBase::setPsDataValueFromParts(part, QString::number(doubled ? shown << 1 : shown));
        return;
    }
    if (isLoopTopPart(part)) {
        // The Top fader's maximum keeps the composition within 32 bits.
        const quint64 top = std::min(m_ui->loopTopWidget->value(), loopTopMaximum());
        quint64 composed = top * 256 + (m_ui->loopTopDecWidget->value() & 0xFF);
        if (doubled)
            composed <<= 1;
        EditorWidgetBase::setPsDataValueFromParts(m_ui->loopTopWidget, QString::number(composed));
        return;
    }
    EditorWidgetBase::setPsDataValueFromParts(part, value);
    if (part == m_ui->waveFormatWidget)
        rereadAddresses();
}

void WaveParamEditorWidget::reloadWidget(EditorPartsMixin *part)
{
    QWidget *widget = part ? part->asWidget() : nullptr;
    const bool doubled = addressBitShiftRequired();
    if (isAddressPart(widget)) {
        const quint64 stored = waveParamStored(getPsData(part));
        static_cast<SimpleFader *>(widget)->setMaximum(addressMaximum());
        part->setValueFromString(QString::number(doubled ? stored >> 1 : stored));
        return;
    }
    if (isLoopTopPart(widget)) {
        const quint64 stored = waveParamStored(getPsData(part));
        const quint64 shown = doubled ? stored >> 1 : stored;
        if (widget == m_ui->loopTopWidget) {
            m_ui->loopTopWidget->setMaximum(loopTopMaximum());
            part->setValueFromString(QString::number(shown >> 8));
        } else {
            part->setValueFromString(QString::number(shown & 0xFF));
        }
        return;
    }
    EditorWidgetBase::reloadWidget(part);
    // An undone or reloaded format changes the rule the addresses are shown under.
    if (widget == m_ui->waveFormatWidget)
        rereadAddresses();
}

void WaveParamEditorWidget::partsToDefault(EditorPartsMixin *part)
{
    EditorWidgetBase::partsToDefault(part);
    // The default is the whole loop top's: both its faders show it.
    QWidget *widget = part ? part->asWidget() : nullptr;
    if (isLoopTopPart(widget)) {
        reloadSpecificWidget(m_ui->loopTopWidget);
        reloadSpecificWidget(m_ui->loopTopDecWidget);
    }
}

QList<EditorPartsMixin *> WaveParamEditorWidget::getLinkagePartsListForUndo(EditorPartsMixin *part)
{
    if (part && isLoopTopPart(part->asWidget()))
        return {m_ui->loopTopWidget, m_ui->loopTopDecWidget};
    return EditorWidgetBase::getLinkagePartsListForUndo(part);
}

void WaveParamEditorWidget::showBlock(const QList<EditorPartsMixin *> &parts, int index)
{
    if (index < 0)
        return;
    for (EditorPartsMixin *part : parts)
        part->setPsBlock({static_cast<unsigned short>(index)});
    // Viewing another block is no edit: the faders are shown under the container's lock,
    // so nothing is stored, sent, buffered or recorded for undo.
    for (EditorPartsMixin *part : parts)
        reloadSpecificWidget(part);
}

void WaveParamEditorWidget::rereadAddresses()
{
    for (EditorPartsMixin *part : {static_cast<EditorPartsMixin *>(m_ui->startAddressWidget),
                                   static_cast<EditorPartsMixin *>(m_ui->loopTopWidget),
                                   static_cast<EditorPartsMixin *>(m_ui->loopTopDecWidget),
                                   static_cast<EditorPartsMixin *>(m_ui->loopEndWidget)})
        reloadSpecificWidget(part);
}

void WaveParamEditorWidget::changeStartBlock(int index)
{
    showBlock({m_ui->startBankWidget, m_ui->startAddressWidget, m_ui->startIntegralExpWidget,
               m_ui->startIntegralWaveWidget},
              index);
}

void WaveParamEditorWidget::changeLoopBlock(int index)
{
    showBlock({m_ui->loopTuneCoarseFineWidget, m_ui->loopTuneRateWidget, m_ui->loopTopWidget,
               m_ui->loopTopDecWidget, m_ui->loopEndWidget, m_ui->loopIntegralExpWidget,
               m_ui->loopIntegralWaveWidget},
              index);
}

void WaveParamEditorWidget::copyCurrentStartBlock()
{
    copyFromSelectedBlock({static_cast<unsigned short>(m_ui->startTypeWidget->currentIndex())},
                          QStringLiteral("WAVEPARAM_START_"), QStringLiteral("Start"));
}

void WaveParamEditorWidget::pasteCurrentStartBlock()
{
    pasteToSelectedBlock({static_cast<unsigned short>(m_ui->startTypeWidget->currentIndex())},
                         QStringLiteral("Start"));
    reload();
}

void WaveParamEditorWidget::copyCurrentLoopBlock()
{
    copyFromSelectedBlock({static_cast<unsigned short>(m_ui->loopTypeWidget->currentIndex())},
                          QStringLiteral("WAVEPARAM_LOOP_"), QStringLiteral("Loop"));
}

void WaveParamEditorWidget::pasteCurrentLoopBlock()
{
    pasteToSelectedBlock({static_cast<unsigned short>(m_ui->loopTypeWidget->currentIndex())},
                         QStringLiteral("Loop"));
    reload();
}

ZQ_REGISTER_EDITOR_PAGE(WaveParamEditorWidget)

}  // namespace kyv::ted::gui
