/*
 * Binds one LFO block's eight synth parameters to the widgets of its group box and adds copy and
 * paste of the whole block to the context menu. The block is the LFO number itself, fixed at
 * construction. After the base class hands LFO 1's sync box its list, assignItemListToParts takes
 * the self-sync item out again, looking up its text in the process-wide string table.
 */
#include "editors/synth/synthlfounitwidget.h"

#include "catalogue/psids.h"
#include "editor/editorscopedguards.h"
#include "editors/synth/syntheditorwidget.h"
#include "psdata/psitemstringtable.h"

#include "ui_synthlfounitwidget.h"

namespace kyv::ted::gui {

namespace {

namespace PS = kyv::vyro::sysex::PS;
namespace SynthId = kyv::PsId::Synth;

// The sync list's raw value for "synced to LFO 1".
constexpr unsigned int synthLfoSyncToLfo1 = 1;

}  // namespace

SynthLfoUnitWidget::SynthLfoUnitWidget(int lfo, SynthEditorWidget *page)
    : EditorWidgetBase(page)
    , m_ui(std::make_unique<Ui::SynthLfoUnitWidget>())
    , m_lfo(lfo)
{
    m_ui->setupUi(this);
}

SynthLfoUnitWidget::~SynthLfoUnitWidget() = default;

void SynthLfoUnitWidget::initialize()
{
    // Titles count from 1, so lfo 0 shows "LFO 1".
    m_ui->groupBox->setTitle(QStringLiteral("LFO %1").arg(m_lfo + 1));
    const Block block = lfoBlock();
    setupParts({
        {m_ui->wave, SynthId::LfoWave, block, 0},
        {m_ui->clockTrigger, SynthId::LfoClockTrigger, block, 0},
        {m_ui->sync, SynthId::LfoSync, block, 0},
        {m_ui->rate, SynthId::LfoRate, block, 0},
        {m_ui->depth, SynthId::LfoDepth, block, 0},
        {m_ui->delay, SynthId::LfoDelay, block, 0},
        {m_ui->rise, SynthId::LfoRise, block, 0},
        {m_ui->modulationDepth, SynthId::LfoModulationDepth, block, 0},
    });
    const QString name = QStringLiteral("Lfo %1").arg(m_lfo + 1);
    // The SLOT strings must match the slot names in the header, or the menu items fail to connect
    // at run time.
    addContextMenuItem(QStringLiteral("Copy %1").arg(name), SLOT(copyLfoBlock()), this);
    addContextMenuItem(QStringLiteral("Paste %1").arg(name), SLOT(pasteLfoBlock()), this);
}

void SynthLfoUnitWidget::assignItemListToParts(EditorPartsMixin *part)
{
    EditorWidgetBase::assignItemListToParts(part);
    // The base assigns the list first, so the removal repeats each time the box is given a fresh
    // list.
    if (m_lfo == 0 && part && part->asWidget() == m_ui->sync)
        removeSelfSync();
}

void SynthLfoUnitWidget::removeSelfSync()
{
    const QString selfSync = data::PsItemStringTable::s_instance.psValueToString(
        {PS::Synth, SynthId::LfoSync.id}, synthLfoSyncToLfo1);
    // An empty text (no list installed) or a text the box lacks means there is nothing to remove.
    const int position = selfSync.isEmpty() ? -1 : m_ui->sync->findText(selfSync);
    if (position < 0)
        return;
    // Only the box changes; nothing is stored for the entry going away.
    ContainerLock lock(container());
    m_ui->sync->removeItem(position);
}

void SynthLfoUnitWidget::setPsDataValueFromParts(QWidget *part, QString value)
{
    EditorWidgetBase::setPsDataValueFromParts(part, value);
}

void SynthLfoUnitWidget::reloadWidget(EditorPartsMixin *part)
{
    EditorWidgetBase::reloadWidget(part);
}

void SynthLfoUnitWidget::copyLfoBlock()
{
    // The clipboard tag "LfoBlock" must match the one pasteLfoBlock reads.
    copyFromSelectedBlock(lfoBlock(), QStringLiteral("SYNTH_LFO_"), QStringLiteral("LfoBlock"));
}

void SynthLfoUnitWidget::pasteLfoBlock()
{
    pasteToSelectedBlock(lfoBlock(), QStringLiteral("LfoBlock"));
    // Reloads so the widgets show the pasted values.
    reload();
}

}  // namespace kyv::ted::gui

#include "moc_synthlfounitwidget.cpp"
