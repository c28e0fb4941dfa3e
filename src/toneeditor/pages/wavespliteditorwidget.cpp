/*
 * Provides the wave split window. normalizeKeySplits turns sixteen stored upper keys into gap-free
 * ranges, WaveSplitUnitWidget shows one wave split, and WaveSplitEditorWidget lays four units side
 * by side, moving them across the sixteen splits in groups of four chosen by a combo box. The
 * editor watches every change to the container and then runs updateKeySplit. That function reads
 * all upper keys, normalises them, stores only the keys that differ, shows each unit's upper key
 * again under a container lock, and hands the ordered keys to the keyboard view. The file-wide
 * s_normalizing flag stops the changes it stores from starting a second run.
 */
#include "toneeditor/pages/wavespliteditorwidget.h"

#include "ui_wavespliteditorwidget.h"
#include "ui_wavesplitunitwidget.h"

#include "catalogue/psids.h"
#include "editor/editorpageregistry.h"
#include "editor/editorscopedguards.h"
#include "psdata/psdatacontainer.h"
#include "psdata/psitemstringtable.h"

#include <QHBoxLayout>

#include <algorithm>

namespace kyv::ted::gui {

namespace PS = kyv::vyro::sysex::PS;
namespace SplitId = kyv::PsId::Split;
using data::PsDataContainer;
using data::PsItemStringTable;

namespace {

// The frequency and level offsets of a wave split, shown around their centres.
const EditorWidgetBase::DialScale waveSplitWideOffsetScale{0, 255, 128, 128};
const EditorWidgetBase::DialScale waveSplitCutoffOffsetScale{0, 127, 64, 64};

constexpr int kWaveSplitCount = 16;
constexpr int kUnitCount = 4;
const char *const kBlockBuffer = "WaveSplitBlock";

// Set while a normalisation runs in any editor: the changes it stores report back
// synchronously and must not start another run.
bool s_normalizing = false;

}  // namespace

// Example: stored highs 10, 5, 127, with the rest missing. The missing ones become 127, and split
// 1 is raised to 11. Split 3 reaches 128 and each split after it one more, until the last is
// forced to 127. Lows are 0, 11, 12, 127, 127 and so on, so splits 3 to 15 all sit on key 127.
KeySplits normalizeKeySplits(const QList<int> &storedHighs, int maximumKey)
{
    KeySplits splits;
    QList<int> h = storedHighs;
    // Fewer than sixteen stored keys are padded with maximumKey; extra keys are dropped.
    h.resize(kWaveSplitCount, maximumKey);
    for (int j = 0; j + 1 < kWaveSplitCount; ++j)
        if (h[j] >= h[j + 1])
            h[j + 1] = h[j] + 1;
    h[kWaveSplitCount - 1] = 127;
    splits.orderedHighs = h;
    for (int j = 0; j < kWaveSplitCount; ++j) {
        // Split 0 always starts at key 0; every other split starts one above its predecessor's
        // uncapped upper key, capped at maximumKey.
        splits.lows.append(j == 0 ? 0 : std::min(maximumKey, h[j - 1] + 1));
        splits.highs.append(std::min(maximumKey, h[j]));
    }
    return splits;
}

// --- unit -------------------------------------------------------------------------

WaveSplitUnitWidget::WaveSplitUnitWidget(int number, EditorWidgetBase *parent)
    : EditorWidgetBase(parent)
    , m_ui(std::make_unique<Ui::WaveSplitUnitWidget>())
    , m_blockNumber(number)
{
    m_ui->setupUi(this);
}

WaveSplitUnitWidget::~WaveSplitUnitWidget() = default;

void WaveSplitUnitWidget::initialize()
{
    const Block block{static_cast<unsigned short>(m_blockNumber)};
    // The offsets are shown around their centres.
    setupParts({
        {m_ui->waveNumber, SplitId::WaveSplitsWaveNumber, block, 0},
        {.part = m_ui->freqOffset,
         .id = SplitId::WaveSplitsGainOffset,
         .block = block,
         .scale = &waveSplitWideOffsetScale},
        {.part = m_ui->cutoff,
         .id = SplitId::WaveSplitsCutoffOffset,
         .block = block,
         .scale = &waveSplitCutoffOffsetScale},
        {.part = m_ui->tvaOffset,
         .id = SplitId::WaveSplitsAmpOffset,
         .block = block,
         .scale = &waveSplitWideOffsetScale},
    });
    // The three scaled offsets are shown at once after binding, before the key and envelope parts
    // are bound.
    for (EditorPartsMixin *part :
         {static_cast<EditorPartsMixin *>(m_ui->freqOffset), static_cast<EditorPartsMixin *>(m_ui->cutoff),
          static_cast<EditorPartsMixin *>(m_ui->tvaOffset)})
        reloadSpecificWidget(part);
    setupParts({
        {m_ui->keyRangeHigh, SplitId::WaveSplitsKeyHigh, block, 0},
        {m_ui->waveStartType, SplitId::WaveSplitsWaveStartType, block, 0},
        {m_ui->waveLoopType, SplitId::WaveSplitsWaveLoopType, block, 0},
        {m_ui->tvfEnvType, SplitId::WaveSplitsTvfEnvNumber, block, 0},
        {m_ui->tvaEnvType, SplitId::WaveSplitsTvaEnvNumber, block, 0},
    });
    // Marks the wave number as naming a WaveParam entry and routes its request to
    // otherEditorRequired.
    m_ui->waveNumber->m_category = PS::WaveParam;
    m_ui->waveNumber->connectSlot(this, &EditorWidgetBase::otherEditorRequired);

    const QString split = QStringLiteral("WaveSplit %1").arg(m_blockNumber + 1);
    addContextMenuItem(QStringLiteral("Copy %1 (except KeyRange)").arg(split), SLOT(copyWaveSplitBlock()),
                       this);
    addContextMenuItem(QStringLiteral("Paste %1 (except KeyRange)").arg(split), SLOT(pasteWaveSplitBlock()),
                       this);
}

void WaveSplitUnitWidget::setBlockNumber(int blockNumber)
{
    m_ui->rootGroupBox->setTitle(QStringLiteral("Split %1").arg(blockNumber + 1));
    m_blockNumber = blockNumber;
    // Every bound part is moved to the new block before the single reload, so no part shows a
    // value from the old block.
    for (EditorPartsMixin *part : parts())
        part->setPsBlock({static_cast<unsigned short>(blockNumber)});
    // The last split always ends at the top key.
    m_ui->keyRangeHigh->setEnabled(blockNumber != kWaveSplitCount - 1);
    reload();
}

void WaveSplitUnitWidget::reloadWidget(EditorPartsMixin *part)
{
    PsDataContainer *c = container();
    // A wave split with no stored upper key gets the fader's maximum stored before display, so the
    // unit and normalisation both read the same value.
    if (c && part == m_ui->keyRangeHigh) {
        const QString key = getPsKeyFromParts(m_ui->keyRangeHigh);
        if (!c->existData(key))
            c->setData(key, QString::number(m_ui->keyRangeHigh->maximum()));
    }
    EditorWidgetBase::reloadWidget(part);
}

void WaveSplitUnitWidget::reloadKeyRange()
{
    reloadWidget(m_ui->keyRangeHigh);
}

void WaveSplitUnitWidget::copyWaveSplitBlock()
{
    // The negative lookahead leaves out keys with "KEY_" right after the prefix, which keeps the
    // key range unchanged when a block is pasted.
    copyFromSelectedBlock({static_cast<unsigned short>(m_blockNumber)},
                          QStringLiteral("SPLIT_WAVE_SPLITS_(?!KEY_)"), QLatin1String(kBlockBuffer));
}

void WaveSplitUnitWidget::pasteWaveSplitBlock()
{
    pasteToSelectedBlock({static_cast<unsigned short>(m_blockNumber)}, QLatin1String(kBlockBuffer));
    reload();
}

// --- editor -----------------------------------------------------------------------

WaveSplitEditorWidget::WaveSplitEditorWidget(QWidget *parent)
    : EditorWidgetBase(parent)
    , m_ui(std::make_unique<Ui::WaveSplitEditorWidget>())
{
    m_ui->setupUi(this);
    setWindowTitle(QStringLiteral("WaveSplitEditor"));
}

WaveSplitEditorWidget::~WaveSplitEditorWidget() = default;

void WaveSplitEditorWidget::initialize()
{
    // This runs before the units below bind their wave number parts.
    PsItemStringTable::s_instance.assignPsList({PS::Split, SplitId::WaveSplitsWaveNumber.id}, PS::WaveParam);

    connect(m_ui->blockSelectComboBox, &QComboBox::currentIndexChanged, this,
            &WaveSplitEditorWidget::changeSplitNumbers);

    auto *layout = new QHBoxLayout;
    m_units.clear();
    // Units start on blocks 0 to 3; changeSplitNumbers below moves them to the selected group.
    for (int i = 0; i < kUnitCount; ++i) {
        auto *unit = new WaveSplitUnitWidget(i, this);
        initializeSubUnit(unit);
        layout->addWidget(unit);
        m_units.append(unit);
    }
    m_ui->unitFrame->setLayout(layout);
    if (PsDataContainer *c = container()) {
        m_ui->psNameLabel->setText(c->name());
        // Every change puts the splits in order again; told after the units, which show
        // the change first.
        c->watchAll(this, [this](const PsDataContainer::Change &) { updateKeySplit(); });
    }
    // The combo's index-change signal fires only on later changes, so the initial group is applied
    // here.
    changeSplitNumbers(m_ui->blockSelectComboBox->currentIndex());
}

void WaveSplitEditorWidget::reload()
{
    EditorWidgetBase::reload();
    updateKeySplit();
}

void WaveSplitEditorWidget::changeSplitNumbers(int baseNumber)
{
    // Unit i shows block i + 4 x base: base 3 gives blocks 12 to 15, and the unit on block 15
    // disables its upper key.
    for (int i = 0; i < m_units.size(); ++i)
        m_units[i]->setBlockNumber(i + kUnitCount * baseNumber);
}

void WaveSplitEditorWidget::updateKeySplit()
{
    PsDataContainer *c = container();
    if (s_normalizing || !c)
        return;
    // The flag stays set until the end of this scope, so the change notifications from the stores
    // below return at the guard above.
    ScopedFlag running(s_normalizing);

    const int maximumKey = 127;
    QList<int> stored;
    for (int j = 0; j < kWaveSplitCount; ++j)
        stored.append(
            int(c->getDataAsUInt(SplitId::WaveSplitsKeyHigh.id, {static_cast<unsigned short>(j)}, 0)));
    const KeySplits splits = normalizeKeySplits(stored, maximumKey);

    // Only what differs is stored, so only that is sent: the keyboard ends as if all of
    // it had been written.
    auto store = [c](PS::ParamId id, int block, int value) {
        const Block b{static_cast<unsigned short>(block)};
        // A value that is already stored and equal is skipped, so it is neither stored nor sent
        // again.
        if (c->existData(id.id, b, 0) && c->getDataAsUInt(id.id, b, 0) == uint(value))
            return;
        c->setData(uint(value), id.id, b, 0, true);
    };
    for (int j = 0; j < kWaveSplitCount; ++j) {
        store(SplitId::WaveSplitsKeyLow, j, splits.lows[j]);
        store(SplitId::WaveSplitsKeyHigh, j, splits.highs[j]);
    }
    {
        // Showing the keys again is no edit of them.
        ContainerLock lock(c);
        for (WaveSplitUnitWidget *unit : m_units)
            unit->reloadKeyRange();
    }
    // The view receives the ordered, uncapped keys, not the capped highs stored above.
    m_ui->keySplitView->m_splitTopKeys = splits.orderedHighs;
    // repaint draws at once rather than waiting for the event loop, as update would.
    m_ui->keySplitView->repaint();
}

ZQ_REGISTER_EDITOR_PAGE(WaveSplitEditorWidget)

}  // namespace kyv::ted::gui

#include "moc_wavespliteditorwidget.cpp"
