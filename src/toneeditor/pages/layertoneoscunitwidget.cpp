/*
 * Edits one oscillator of a layer tone. initialize binds each control to a parameter in the
 * oscillator's block and adds the pitch lock only on odd units. It also lets the split box ask for
 * the split editor and registers the bound parts with the synchronizer under the unit index. Edits
 * return through setPsDataValueFromParts, which sends the four range controls through storeRange
 * and all other parts to the base. Copy and paste move the whole block through a shared "Osc"
 * buffer.
 */
#include "toneeditor/pages/layertoneoscunitwidget.h"

#include "ui_layertoneoscunitwidget.h"

#include "catalogue/psids.h"
#include "psdata/psdataconverter.h"
#include "toneeditor/pages/layertoneeditorwidget.h"
#include "ui/sharedstyle.h"

namespace kyv::ted::gui {

namespace PS = kyv::vyro::sysex::PS;
using kyv::ted::data::PsDataConverter::LayerToneOscPitch;

namespace {

// Buffer name shared by every oscillator, so a copy from one unit pastes into another.
const QString oscCopyKey = QStringLiteral("Osc");

// The fine pitch dial runs 0..511 around 256 in half steps of the stored signed value.
QString finePitchToStored(QWidget *part, const QString &)
{
    const int position = static_cast<QAbstractSlider *>(part)->value();
    // Negative dial positions are clamped to 0 before conversion to the stored value.
    return QString::number(LayerToneOscPitch::toPs(quint64(qMax(position, 0))));
}

QString finePitchToShown(const QString &stored)
{
    // Bounded to the dial's 0..511, so an out-of-range stored value still places the dial at one
    // end.
    return QString::number(qBound(0, LayerToneOscPitch::fromPs(stored.toULongLong()), 511));
}

const EditorWidgetBase::ValueConversion finePitch{&finePitchToStored, &finePitchToShown};
const EditorWidgetBase::DialScale finePitchScale{0, 511, 256, 256};
// The coarse pitch is narrowed to two octaves either way.
const EditorWidgetBase::DialScale coarsePitchScale{64 - 24, 64 + 24, 64, 64};

}  // namespace

LayerToneOscUnitWidget::LayerToneOscUnitWidget(int index, LayerToneEditorWidget *page)
    : EditorWidgetBase(page)
    , m_ui(std::make_unique<Ui::LayerToneOscUnitWidget>())
    , m_index(index)
    , m_page(page)
{
    m_ui->setupUi(this);
}

LayerToneOscUnitWidget::~LayerToneOscUnitWidget() = default;

unsigned int LayerToneOscUnitWidget::splitNumberPsId() const
{
    return PsId::LayerTone::OscSplitNumber.id;
}

QWidget *LayerToneOscUnitWidget::contentsWidget() const
{
    return m_ui->oscWidget;
}

void LayerToneOscUnitWidget::initialize()
{
    using namespace kyv::PsId::LayerTone;
    m_ui->oscBase->setTitle(QStringLiteral("Osc %1").arg(m_index + 1));
    // The block index is the oscillator index, so unit 2 edits block {2}.
    const Block block{ushort(m_index)};
    // The split box binds to whatever id splitNumberPsId returns, so a subclass retargets it
    // without a table of its own.
    BindingTable rows{
        {m_ui->pitchKey, OscPitchPitchKey, block, 0, false, nullptr, &coarsePitchScale},
        {m_ui->pitchCent, OscPitchPitchCent, block, 0, false, &finePitch, &finePitchScale},
        {m_ui->onoff, OscOnoff, block, 0},
        {m_ui->splitNumber, PS::ParamId{PS::LayerTone, splitNumberPsId()}, block, 0},
        {m_ui->pan, OscPanOffset, block, 0},
        {m_ui->ampAttackRateOffset, OscAmpAttackRateOffset, block, 0},
        {m_ui->ampDecayRateOffset, OscAmpDecayRateOffset, block, 0},
        {m_ui->ampSustainLevelOffset, OscAmpSustainLevelOffset, block, 0},
        {m_ui->ampReleaseRateOffset, OscAmpReleaseRateOffset, block, 0},
        {m_ui->volumeOffset, OscVolumeOffset, block, 0},
        {m_ui->cutoffOffset, OscCutoffOffset, block, 0},
        {m_ui->touchSenseOffset, OscTouchSenseOffset, block, 0},
        {m_ui->reverbSendOffset, OscReverbSendOffset, block, 0},
        {m_ui->chorusSendOffset, OscChorusSendOffset, block, 0},
        {m_ui->keyRangeLow, OscKeyRangeLow, block, 0},
        {m_ui->keyRangeHigh, OscKeyRangeHigh, block, 0},
        {m_ui->velocityRangeLow, OscVelocityRangeLow, block, 0},
        {m_ui->velocityRangeHigh, OscVelocityRangeHigh, block, 0},
    };
    // Each pair of oscillators has one pitch lock, on its second unit.
    if (m_index % 2 == 1)
        rows.append({m_ui->pitchLock, PitchLock, {}, m_index / 2});
    else
        m_ui->pitchLockBase->hide();
    // The pitch lock row, when present, has an empty block, and the pair number m_index / 2 picks
    // the lock: units 1 and 3 bind locks 0 and 1.
    setupParts(rows);

    // Marking the box as a split lookup lets its psFileSpecified request be forwarded as a request
    // for another editor.
    m_ui->splitNumber->m_category = PS::Split;
    connect(m_ui->splitNumber, &PsLookupComboBox::psFileSpecified, this,
            &EditorWidgetBase::otherEditorRequired);

    // The four-character note names line up.
    QFont notes = kyv::vyro::gui::fixedPitchFont();
    m_ui->keyRangeLow->setWidgetFont(notes);
    m_ui->keyRangeHigh->setWidgetFont(notes);

    const QString name = QStringLiteral("Osc %1").arg(m_index + 1);
    addContextMenuItem(QStringLiteral("Copy %1").arg(name), SLOT(copyOscBlock()), this);
    addContextMenuItem(QStringLiteral("Paste %1").arg(name), SLOT(pasteOscBlock()), this);

    // With no synchronizer nothing is registered; otherwise the list is named by the unit index,
    // the same name the publish page gives this tab's sync button.
    if (synchronizer()) {
        QList<EditorPartsMixin *> bound;
        for (const BoundPart &row : boundParts())
            bound.append(row.row.part);
        synchronizer()->registerPartsList(bound, QString::number(m_index), true);
    }
}

void LayerToneOscUnitWidget::setPsDataValueFromParts(QWidget *part, QString value)
{
    if (part == m_ui->keyRangeLow || part == m_ui->keyRangeHigh) {
        // Key ranges compare combo indices and velocity ranges compare slider values, both taken
        // from the controls' current positions.
        storeRange(part, value, m_ui->keyRangeLow->currentIndex(), m_ui->keyRangeHigh->currentIndex(),
                   part == m_ui->keyRangeLow);
        return;
    }
    if (part == m_ui->velocityRangeLow || part == m_ui->velocityRangeHigh) {
        storeRange(part, value, m_ui->velocityRangeLow->value(), m_ui->velocityRangeHigh->value(),
                   part == m_ui->velocityRangeLow);
        return;
    }
    EditorWidgetBase::setPsDataValueFromParts(part, value);
}

void LayerToneOscUnitWidget::storeRange(QWidget *part, const QString &value, int low, int high, bool lowAsked)
{
    // Equal ends are refused too: only a strictly lower low is stored directly.
    if (low < high) {
        EditorWidgetBase::setPsDataValueFromParts(part, value);
        return;
    }
    const bool keys = part == m_ui->keyRangeLow || part == m_ui->keyRangeHigh;
    // The highest value a corrected end may take: the last key index, or the velocity slider's
    // maximum.
    const int last = keys ? m_ui->keyRangeHigh->count() - 1 : m_ui->velocityRangeHigh->maximum();
    // Example: with high at 60, moving low to 60 gives 59. With low at 127 on a slider whose
    // maximum is 127, moving high to 127 gives 128, which is over the limit, so the part is
    // reloaded.
    const int corrected = lowAsked ? high - 1 : low + 1;
    if (corrected < 0 || corrected > last) {
        // No value keeps the range: the part shows what is stored again.
        reloadSpecificWidget(dynamic_cast<EditorPartsMixin *>(part));
        return;
    }
    // The moved part's own request stores the corrected value.
    if (keys)
        static_cast<QComboBox *>(part)->setCurrentIndex(corrected);
    else
        static_cast<QAbstractSlider *>(part)->setValue(corrected);
}

void LayerToneOscUnitWidget::copyOscBlock()
{
    // The ".+" pattern copies every parameter of this oscillator's block.
    copyFromSelectedBlock({ushort(m_index)}, QStringLiteral(".+"), oscCopyKey);
}

void LayerToneOscUnitWidget::pasteOscBlock()
{
    pasteToSelectedBlock({ushort(m_index)}, oscCopyKey);
    // Reloads so the controls show the pasted values.
    reload();
}

}  // namespace kyv::ted::gui

#include "moc_layertoneoscunitwidget.cpp"
