/*
 * Edits one split of a melody timbre. initialize binds the split element box and the key and
 * velocity range controls to block {split}, and lets the element box ask for the split editor. It
 * also adds copy and paste items that move this block through a "Split" buffer.
 */
#include "toneeditor/pages/melodysplitunitwidget.h"

#include "ui_melodysplitunitwidget.h"

#include "catalogue/psids.h"

namespace kyv::ted::gui {

namespace PS = kyv::vyro::sysex::PS;

namespace {
const QString splitCopyKey = QStringLiteral("Split");
// Only parameters whose keys contain this prefix are copied from the block.
const QString splitPattern = QStringLiteral("MELODY_MELODY_SPLITS_");
}  // namespace

MelodySplitUnitWidget::MelodySplitUnitWidget(int split, EditorWidgetBase *page)
    : EditorWidgetBase(page)
    , m_ui(std::make_unique<Ui::MelodySplitUnitWidget>())
    , m_split(split)
{
    m_ui->setupUi(this);
    // Titles are zero-based: the first split shows 0.
    m_ui->rootGroupBox->setTitle(QString::number(m_split));
}

MelodySplitUnitWidget::~MelodySplitUnitWidget() = default;

void MelodySplitUnitWidget::initialize()
{
    using namespace kyv::PsId::Melody;
    const Block block{ushort(m_split)};
    setupParts({
        {m_ui->splitNumber, MelodySplitsNumber, block, 0},
        {m_ui->keyRangeLow, MelodySplitsKeyRangeLow, block, 0},
        {m_ui->keyRangeHigh, MelodySplitsKeyRangeHigh, block, 0},
        {m_ui->velocityRangeLow, MelodySplitsVelocityRangeLow, block, 0},
        {m_ui->velocityRangeHigh, MelodySplitsVelocityRangeHigh, block, 0},
    });
    // "Open Editor" on the split element asks for the split editor.
    m_ui->splitNumber->m_category = PS::Split;
    connect(m_ui->splitNumber, &PsLookupComboBox::psFileSpecified, this,
            &EditorWidgetBase::otherEditorRequired);

    addContextMenuItem(QStringLiteral("Copy This Split"), SLOT(copyCurrentSplit()), this);
    addContextMenuItem(QStringLiteral("Paste to This Split"), SLOT(pasteCurrentSplit()), this);
}

void MelodySplitUnitWidget::copyCurrentSplit()
{
    copyFromSelectedBlock({ushort(m_split)}, splitPattern, splitCopyKey);
}

void MelodySplitUnitWidget::pasteCurrentSplit()
{
    pasteToSelectedBlock({ushort(m_split)}, splitCopyKey);
    // Reloads so the pasted values appear in this split's controls.
    reload();
}

}  // namespace kyv::ted::gui

#include "moc_melodysplitunitwidget.cpp"
