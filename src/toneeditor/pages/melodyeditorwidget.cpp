/*
 * Edits a melody timbre. initialize binds the basic, LFO and edit controls to parameters with no
 * block, then builds eight split units, initializes each as a sub-unit and stacks them in the
 * split group. It also adds copy-paste menus whose regular expressions pick the parameter keys for
 * each group. reloadListItems_Substance fills the item lists these boxes show: split elements,
 * keyscaling tables and LFO waves.
 */
#include "toneeditor/pages/melodyeditorwidget.h"

#include "ui_melodyeditorwidget.h"

#include "catalogue/psids.h"
#include "editor/editorpageregistry.h"
#include "psdata/psitemstringtable.h"
#include "toneeditor/pages/melodysplitunitwidget.h"

#include <QVBoxLayout>

namespace kyv::ted::gui {

namespace PS = kyv::vyro::sysex::PS;
using kyv::ted::data::PsItemStringTable;

MelodyEditorWidget::MelodyEditorWidget(QWidget *parent)
    : EditorWidgetBase(parent)
    , m_ui(std::make_unique<Ui::MelodyEditorWidget>())
{
    m_ui->setupUi(this);
}

MelodyEditorWidget::~MelodyEditorWidget() = default;

void MelodyEditorWidget::initialize()
{
    using namespace kyv::PsId::Melody;
    // None of these rows carries a block; only the split units below use blocks.
    setupParts({
        {m_ui->redamper, RedamperEnable, {}, 0},
        {m_ui->dcoNumber, DcoNumber, {}, 0},
        {m_ui->panKsTable, PanKeyscalingTbl, {}, 0},
        {m_ui->lfoVibWave, LfoVibWave, {}, 0},
        {m_ui->lfoAmpWave, LfoLfoWave, {}, 0},
        {m_ui->volume, Volume, {}, 0},
        {m_ui->lfoVibRate, LfoVibRate, {}, 0},
        {m_ui->lfoVibAutoDelay, LfoVibAutoDelay, {}, 0},
        {m_ui->lfoVibAutoRise, LfoVibAutoRise, {}, 0},
        {m_ui->lfoVibAutoDepth, LfoVibAutoDepth, {}, 0},
        {m_ui->lfoVibModDepth, LfoVibModDepth, {}, 0},
        {m_ui->lfoVibAfterDepth, LfoVibAfterDepth, {}, 0},
        {m_ui->lfoAmpRate, LfoLfoRate, {}, 0},
        {m_ui->lfoAmpAutoDelay, LfoLfoAmpAutoDelay, {}, 0},
        {m_ui->lfoAmpAutoRise, LfoLfoAmpAutoRise, {}, 0},
        {m_ui->lfoAmpAutoDepth, LfoLfoAmpAutoDepth, {}, 0},
        {m_ui->lfoAmpModDepth, LfoLfoAmpModDepth, {}, 0},
        {m_ui->lfoAmpAfterDepth, LfoLfoAmpAfterDepth, {}, 0},
        {m_ui->editAttackTime, EditAttackTime, {}, 0},
        {m_ui->editReleaseTime, EditReleaseTime, {}, 0},
        {m_ui->editCutoffFreq, EditCutoffFreq, {}, 0},
        {m_ui->editVibratoType, EditVibratoType, {}, 0},
        {m_ui->editVibratoDepth, EditVibratoDepth, {}, 0},
        {m_ui->editVibratoSpeed, EditVibratoSpeed, {}, 0},
        {m_ui->editVibratoDelay, EditVibratoDelay, {}, 0},
        {m_ui->editOctaveShift, EditOctaveShift, {}, 0},
        {m_ui->editVolume, EditVolume, {}, 0},
        {m_ui->editTouchSense, EditTouchSense, {}, 0},
        {m_ui->editReverbSend, EditReverbSend, {}, 0},
        {m_ui->editChorusSend, EditChorusSend, {}, 0},
    });

    auto *layout = new QVBoxLayout;
    // Split indices 0 to 7 become the units' blocks, and each unit is initialized before it joins
    // the layout.
    for (int split = 0; split < 8; ++split) {
        auto *unit = new MelodySplitUnitWidget(split, this);
        initializeSubUnit(unit);
        layout->addWidget(unit);
    }
    m_ui->splitGroupBox->setLayout(layout);
    m_ui->splitGroupBox->setContentsMargins(0, 0, 0, 0);

    // The patterns are regular expressions over parameter keys of the form "|MELODY_..."; ".+"
    // takes all of them.
    addCopyPasteMenuItem(this, QStringLiteral("All Melody"), QStringLiteral(".+"));
    // Keys that start with "|MELODY_" and are not followed by "LFO".
    addCopyPasteMenuItem(m_ui->basicGroupBox, QStringLiteral("Basic"),
                         QStringLiteral("^\\|MELODY_(?!LFO).+"));
    // Covers both LFOs, since vibrato keys start "|MELODY_LFO_VIB_" and amp keys start
    // "|MELODY_LFO_LFO_".
    addCopyPasteMenuItem(m_ui->lfoGroupBox, QStringLiteral("LFO"), QStringLiteral("^\\|MELODY_LFO_"));
    addCopyPasteMenuItem(m_ui->lfoVibGroupBox, QStringLiteral("Vib"), QStringLiteral("^\\|MELODY_LFO_VIB_"));
    addCopyPasteMenuItem(m_ui->lfoAmpGroupBox, QStringLiteral("Amp"), QStringLiteral("^\\|MELODY_LFO_LFO_"));
    // Not anchored, so any key containing the split prefix matches, in every split block.
    addCopyPasteMenuItem(m_ui->splitGroupBox, QStringLiteral("All Split"),
                         QStringLiteral("\\|MELODY_MELODY_SPLITS_"));
}

void MelodyEditorWidget::reloadListItems_Substance()
{
    using namespace kyv::PsId::Melody;
    PsItemStringTable &table = PsItemStringTable::s_instance;
    // Split units bind their element boxes to MelodySplitsNumber, so this one list serves all
    // eight.
    table.assignPsList({MelodySplitsNumber.category, MelodySplitsNumber.id}, PS::Split);
    table.assignTableList({PanKeyscalingTbl.category, PanKeyscalingTbl.id});
    // Both LFOs get the same wave list, assigned once per id.
    table.assignLfoWaveList({LfoVibWave.category, LfoVibWave.id});
    table.assignLfoWaveList({LfoLfoWave.category, LfoLfoWave.id});
}

ZQ_REGISTER_EDITOR_PAGE(MelodyEditorWidget)

}  // namespace kyv::ted::gui

#include "moc_melodyeditorwidget.cpp"
