/*
 * Edits one WaveParam entry by binding the page's faders and boxes to its parameters, with
 * conversions for the values whose display differs from the stored form. Start and loop parameters
 * live in numbered blocks: each group's Type box picks a block, and showBlock rebinds the group's
 * parts to it and reloads them. The address conversions read the wave format box on every call. So
 * any change of format, whether edited, undone or reloaded, is followed by rereadAddresses, which
 * shows the start address, the loop top pair and the loop end again under the new rule and resets
 * their fader maximums. Copy and paste menus work on the whole page, on one group, or on the block
 * a Type box shows.
 */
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
    // The value is masked to its low 32 bits rather than rejected, so "5000000000" gives
    // 705032704. Negative or non-numeric text fails the parse and gives 0.
    return ok ? (value & 0xFFFFFFFFull) : 0;
}

// Top x 256 + Dec fills 32 bits at Top 0xFFFFFF; doubled, at 0x7FFFFF.
constexpr quint64 kWaveParamLoopTopMax = 0xFFFFFF;
// A start address and a loop end fill 24 bits.
constexpr quint64 kWaveParamAddressMax = 0xFFFFFF;

// The Dec fader holds the loop top's low byte.
const EditorWidgetBase::DialScale waveParamDecScale{0, 255, 0, 0};

}  // namespace

WaveParamEditorWidget::WaveParamEditorWidget(QWidget *parent)
    : EditorWidgetBase(parent)
    , m_ui(std::make_unique<Ui::WaveParamEditorWidget>())
{
    m_ui->setupUi(this);
    // A change of either Type box only repoints the group's parts at another stored block; nothing
    // is written.
    connect(m_ui->startTypeWidget, &QComboBox::currentIndexChanged, this,
            &WaveParamEditorWidget::changeStartBlock);
    connect(m_ui->loopTypeWidget, &QComboBox::currentIndexChanged, this,
            &WaveParamEditorWidget::changeLoopBlock);
}

WaveParamEditorWidget::~WaveParamEditorWidget() = default;

bool WaveParamEditorWidget::addressBitShiftRequired() const
{
    // The test matches the combo's visible text exactly and is case-sensitive, so a renamed format
    // entry would stop addresses being halved for it.
    static const QStringList doubled = {QStringLiteral("PCM Reverse"), QStringLiteral("PCM")};
    return doubled.contains(m_ui->waveFormatWidget->currentText(), Qt::CaseSensitive);
}

quint64 WaveParamEditorWidget::loopTopMaximum() const
{
    // Under a doubled format the limit is 0x7FFFFF, so the stored (Top x 256 + Dec) << 1 is at
    // most 0xFFFFFFFE. Otherwise it is 0xFFFFFF, giving 0xFFFFFFFF at most.
    return addressBitShiftRequired() ? kWaveParamLoopTopMax >> 1 : kWaveParamLoopTopMax;
}

quint64 WaveParamEditorWidget::addressMaximum() const
{
    return addressBitShiftRequired() ? kWaveParamAddressMax >> 1 : kWaveParamAddressMax;
}

void WaveParamEditorWidget::initialize()
{
    {
        // The hexadecimal faders are switched after binding; with the container locked that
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
            {.part = m_ui->startAddressWidget,
             .id = WaveId::StartPointsPoint,
             .block = {0},
             .conversion = &s_addressConversion},
            {m_ui->startIntegralExpWidget, WaveId::StartPointsIntegralExp, {0}, 0},
            {m_ui->startIntegralWaveWidget, WaveId::StartPointsIntegralWave, {0}, 0},
            {m_ui->loopTuneCoarseFineWidget, WaveId::LoopTuneLevel, {0}, 0},
            {m_ui->loopTuneRateWidget, WaveId::LoopTuneRate, {0}, 0},
            {.part = m_ui->loopTopWidget,
             .id = WaveId::LoopPointsTop,
             .block = {0},
             .second = m_ui->loopTopDecWidget,
             .pair = &s_loopTopFaders,
             .secondScale = &waveParamDecScale},
            {.part = m_ui->loopEndWidget,
             .id = WaveId::LoopPointsEnd,
             .block = {0},
             .conversion = &s_addressConversion},
            {m_ui->loopIntegralExpWidget, WaveId::LoopPointsIntegralExp, {0}, 0},
            {m_ui->loopIntegralWaveWidget, WaveId::LoopPointsIntegralWave, {0}, 0},
            {m_ui->pwmEnabled, WaveId::PwmEnabled, {}, 0},
        });
        // These parts are switched only after setupParts has bound them, inside the lock opened
        // above.
        for (SimpleFader *hex : {m_ui->startAddressWidget, m_ui->startIntegralWaveWidget, m_ui->loopTopWidget,
                                 m_ui->loopTopDecWidget, m_ui->loopEndWidget, m_ui->loopIntegralWaveWidget})
            hex->m_radix = 1;
    }
    // The constructor's connections react only to later index changes, so each group is moved here
    // from the {0} block given to setupParts to the block its Type box already shows.
    changeStartBlock(m_ui->startTypeWidget->currentIndex());
    changeLoopBlock(m_ui->loopTypeWidget->currentIndex());

    // Each pattern selects the parameter keys that its group's Copy and Paste items act on. The
    // Start and Loop patterns cover every block, unlike the "Current" items below, which act on
    // the selected block only.
    addCopyPasteMenuItem(this, QStringLiteral("All WaveParam"), QStringLiteral(".+"));
    addCopyPasteMenuItem(m_ui->commonGroupBox, QStringLiteral("Common Group"), QStringLiteral("^\\|[A-Z]"));
    addCopyPasteMenuItem(m_ui->startGroupBox, QStringLiteral("All Start Block"),
                         QStringLiteral("\\|WAVEPARAM_START_POINTS_"));
    addCopyPasteMenuItem(m_ui->loopGroupBox, QStringLiteral("All Loop Block"),
                         QStringLiteral("\\|WAVEPARAM_LOOP_"));
    // The SLOT strings must name the private slots exactly; a misspelt name fails only at run
    // time, with a warning, and the menu item then does nothing.
    addContextMenuItem(QStringLiteral("Copy Current Start Block"), SLOT(copyCurrentStartBlock()),
                       m_ui->startGroupBox);
    addContextMenuItem(QStringLiteral("Paste Current Start Block"), SLOT(pasteCurrentStartBlock()),
                       m_ui->startGroupBox);
    addContextMenuItem(QStringLiteral("Copy Current Loop Block"), SLOT(copyCurrentLoopBlock()),
                       m_ui->loopGroupBox);
    addContextMenuItem(QStringLiteral("Paste Current Loop Block"), SLOT(pasteCurrentLoopBlock()),
                       m_ui->loopGroupBox);
}

QString WaveParamEditorWidget::addressToStored(EditorWidgetBase &page, QWidget *, const QString &shown)
{
    // The cast holds because s_addressConversion is private and is bound only in initialize, so
    // page is always this class.
    const auto &self = static_cast<const WaveParamEditorWidget &>(page);
    // The fader's maximum keeps the doubled address within the parameter's bits.
    const quint64 address = std::min(waveParamStored(shown), self.addressMaximum());
    return QString::number(self.addressBitShiftRequired() ? address << 1 : address);
}

QString WaveParamEditorWidget::addressToShown(EditorWidgetBase &page, QWidget *part, const QString &stored)
{
    const auto &self = static_cast<const WaveParamEditorWidget &>(page);
    const quint64 address = waveParamStored(stored);
    // The maximum is reset on every display because it depends on the format, which may have
    // changed since the last one.
    static_cast<SimpleFader *>(part)->setMaximum(self.addressMaximum());
    // A stored 0x2468AD shows as 0x123456, because the low bit is dropped; storing it back writes
    // the even value 0x2468AC.
    return QString::number(self.addressBitShiftRequired() ? address >> 1 : address);
}

const EditorWidgetBase::ValueConversion WaveParamEditorWidget::s_addressConversion{
    .toStoredOnPage = &WaveParamEditorWidget::addressToStored,
    .toShownOnPage = &WaveParamEditorWidget::addressToShown,
};

QString WaveParamEditorWidget::loopTopToStored(EditorWidgetBase &page, const QString &top, const QString &dec)
{
    const auto &self = static_cast<const WaveParamEditorWidget &>(page);
    // The Top fader's maximum keeps the composition within 32 bits.
    const quint64 high = std::min(top.toULongLong(), self.loopTopMaximum());
    // Example: Top 0x1234 and Dec 0x56 compose 0x123456; under a doubled format this becomes
    // 0x2468AC. A Dec above 255 wraps, so 300 counts as 44.
    quint64 composed = high * 256 + (dec.toULongLong() & 0xFF);
    if (self.addressBitShiftRequired())
        composed <<= 1;
    return QString::number(composed);
}

void WaveParamEditorWidget::loopTopToShown(EditorWidgetBase &page, const QString &stored, QString &top,
                                           QString &dec)
{
    const auto &self = static_cast<const WaveParamEditorWidget &>(page);
    const quint64 value = waveParamStored(stored);
    // The steps reverse loopTopToStored: a stored 0x2468AC under "PCM" becomes 0x123456, which
    // splits into Top 0x1234 and Dec 0x56.
    const quint64 shown = self.addressBitShiftRequired() ? value >> 1 : value;
    self.m_ui->loopTopWidget->setMaximum(self.loopTopMaximum());
    top = QString::number(shown >> 8);
    dec = QString::number(shown & 0xFF);
}

const EditorWidgetBase::PairConversion WaveParamEditorWidget::s_loopTopFaders{
    .toStoredOnPage = &WaveParamEditorWidget::loopTopToStored,
    .toShownOnPage = &WaveParamEditorWidget::loopTopToShown,
    // "Default" on Top or Dec sets only that fader's share: Dec to 0 keeps the Top.
    .eachPartDefaults = true,
};

void WaveParamEditorWidget::setPsDataValueFromParts(QWidget *part, QString value)
{
    // The format is stored first, so that rereadAddresses reads the new format from the box when
    // it computes the addresses.
    EditorWidgetBase::setPsDataValueFromParts(part, value);
    if (part == m_ui->waveFormatWidget)
        rereadAddresses();
}

void WaveParamEditorWidget::reloadWidget(EditorPartsMixin *part)
{
    // The base reload runs first, so the format box already shows the reloaded format when
    // addressBitShiftRequired reads its text.
    EditorWidgetBase::reloadWidget(part);
    // An undone or reloaded format changes the rule the addresses are shown under.
    if (part && part->asWidget() == m_ui->waveFormatWidget)
        rereadAddresses();
}

void WaveParamEditorWidget::showBlock(const QList<EditorPartsMixin *> &parts, int index)
{
    // QComboBox reports -1 when it has no current item; without this check the cast below would
    // turn -1 into block 65535.
    if (index < 0)
        return;
    // Every part is rebound before any part is reloaded, so the Top and Dec faders of the loop
    // top, which share one value, never read different blocks.
    for (EditorPartsMixin *part : parts)
        part->setPsBlock({static_cast<unsigned short>(index)});
    // Viewing another block is no edit: the faders are shown under the container's lock,
    // so nothing is stored, sent, buffered or recorded for undo.
    for (EditorPartsMixin *part : parts)
        reloadSpecificWidget(part);
}

void WaveParamEditorWidget::rereadAddresses()
{
    // These four parts go through a format-dependent conversion; the integral and bank parts do
    // not, and so are left alone.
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
    // Keys matching "WAVEPARAM_START_" in the current start block go to the "Start" buffer, which
    // pasteCurrentStartBlock reads back.
    copyFromSelectedBlock({static_cast<unsigned short>(m_ui->startTypeWidget->currentIndex())},
                          QStringLiteral("WAVEPARAM_START_"), QStringLiteral("Start"));
}

void WaveParamEditorWidget::pasteCurrentStartBlock()
{
    // The paste goes into whatever block the Type box shows now, which may differ from the block
    // that was copied.
    pasteToSelectedBlock({static_cast<unsigned short>(m_ui->startTypeWidget->currentIndex())},
                         QStringLiteral("Start"));
    // Reloads the page so that it shows the pasted values.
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

#include "moc_waveparameditorwidget.cpp"
