#include "editors/tone/drumeditorwidget.h"

#include "ui_drumeditorwidget.h"

#include "catalogue/psids.h"
#include "editor/editorpageregistry.h"
#include "editor/editorscopedguards.h"
#include "editor/undobufferitem.h"
#include "psdata/midinotename.h"
#include "psdata/psdatacontainer.h"
#include "psdata/psitemstringtable.h"
#include "ui/sharedstyle.h"

#include <QFontDatabase>

#include <algorithm>

namespace kyv::ted::gui {

namespace PS = kyv::vyro::sysex::PS;
using kyv::ted::data::PsItemStringTable;

namespace {

constexpr int drumSplitCount = 4;
constexpr int drumAssignGroupCount = 15;

PsItemStringTable::Key drumStringTableKey(PS::ParamId id)
{
    return {id.category, id.id};
}

}  // namespace

DrumEditorWidget::DrumEditorWidget(QWidget *parent)
    : EditorWidgetBase(parent)
    , m_ui(std::make_unique<Ui::DrumEditorWidget>())
{
    m_ui->setupUi(this);
    // Note and instrument names line up in columns in a fixed-pitch font.
    QFont nameFont = kyv::vyro::gui::fixedPitchFont();
    m_ui->assignKeySelect->setWidgetFont(nameFont);
    for (LookupComboBox *box : {static_cast<LookupComboBox *>(m_ui->splitNumber0),
                                static_cast<LookupComboBox *>(m_ui->splitNumber1),
                                static_cast<LookupComboBox *>(m_ui->splitNumber2),
                                static_cast<LookupComboBox *>(m_ui->splitNumber3)})
        box->setWidgetFont(nameFont);
    connect(m_ui->assignKeySelect, &QComboBox::currentIndexChanged, this, &DrumEditorWidget::changeInstBlock);
}

DrumEditorWidget::~DrumEditorWidget() = default;

void DrumEditorWidget::initialize()
{
    namespace Id = PsId::Drum;
    setupParts({
        {m_ui->lfoVibWave, Id::LfoVibWave, {}, 0},
        {m_ui->lfoVibRate, Id::LfoVibRate, {}, 0},
        {m_ui->lfoVibAutoDelay, Id::LfoVibAutoDelay, {}, 0},
        {m_ui->lfoVibAutoRise, Id::LfoVibAutoRise, {}, 0},
        {m_ui->lfoVibAutoDepth, Id::LfoVibAutoDepth, {}, 0},
        {m_ui->lfoVibModDepth, Id::LfoVibModDepth, {}, 0},
        {m_ui->lfoVibAfterDepth, Id::LfoVibAfterDepth, {}, 0},
        {m_ui->lfoAmpWave, Id::LfoLfoWave, {}, 0},
        {m_ui->lfoAmpRate, Id::LfoLfoRate, {}, 0},
        {m_ui->lfoAmpAutoDelay, Id::LfoLfoAmpAutoDelay, {}, 0},
        {m_ui->lfoAmpAutoRise, Id::LfoLfoAmpAutoRise, {}, 0},
        {m_ui->lfoAmpAutoDepth, Id::LfoLfoAmpAutoDepth, {}, 0},
        {m_ui->lfoAmpModDepth, Id::LfoLfoAmpModDepth, {}, 0},
        {m_ui->lfoAmpAfterDepth, Id::LfoLfoAmpAfterDepth, {}, 0},
        // The current key's block; a key change rebinds these.
        {m_ui->lineSelect, Id::InstrumentsLineSelect, {0}, 0},
        {m_ui->rxNoteOff, Id::InstrumentsRxNoteoff, {0}, 0},
        {m_ui->volume, Id::InstrumentsVolume, {0}, 0},
        {m_ui->reverbSend, Id::InstrumentsReverbSend, {0}, 0},
        {m_ui->assignGroup, Id::InstrumentsAssignGroup, {0}, 0},
        {m_ui->pan, Id::InstrumentsPan, {0}, 0},
        {m_ui->chorusSend, Id::InstrumentsChorusSend, {0}, 0},
    });

    PsLookupComboBox *const numbers[drumSplitCount] = {m_ui->splitNumber0, m_ui->splitNumber1,
                                                       m_ui->splitNumber2, m_ui->splitNumber3};
    EditorPartsDial2 *const tops[drumSplitCount] = {m_ui->velocityRangeHi0, m_ui->velocityRangeHi1,
                                                    m_ui->velocityRangeHi2, m_ui->velocityRangeHi3};
    for (int split = 0; split < drumSplitCount; ++split) {
        const Block block{0, static_cast<unsigned short>(split)};
        setupParts({
            {numbers[split], Id::InstrumentsSplitsNumber, block, 0},
            {tops[split], Id::InstrumentsSplitsRangeTop, block, 0},
        });
        numbers[split]->m_category = PS::Inst;
        numbers[split]->connectSlot(this, &EditorWidgetBase::otherEditorRequired);
    }
    m_velocityRangeHiDials = {tops[0], tops[1], tops[2], tops[3]};

    addCopyPasteMenuItem(this, QStringLiteral("All Drum"), QStringLiteral(".+"));
    addCopyPasteMenuItem(m_ui->lfoWidget, QStringLiteral("LFO"), QStringLiteral("DRUM_LFO_"));
    addCopyPasteMenuItem(m_ui->lfoVibratoGroupBox, QStringLiteral("LFO Vibrato"),
                         QStringLiteral("DRUM_LFO_VIB_"));
    addCopyPasteMenuItem(m_ui->lfoAmpGroupBox, QStringLiteral("LFO Amp"), QStringLiteral("DRUM_LFO_LFO_"));
    addCopyPasteMenuItem(m_ui->instGroupBox, QStringLiteral("All Inst Block"),
                         QStringLiteral("DRUM_INSTRUMENTS_"));
    addContextMenuItem(QStringLiteral("Copy Current Inst Block"), SLOT(copyCurrentInstBlock()),
                       m_ui->instGroupBox);
    addContextMenuItem(QStringLiteral("Paste Current Inst Block"), SLOT(pasteCurrentInstBlock()),
                       m_ui->instGroupBox);

    // Filling the empty selector makes key 0 current, which the parts are bound to.
    m_ui->assignKeySelect->addItems(kyv::ted::data::MidiNoteName::get());
    // The kit-wide parts were bound after the host's first reload: show them now.
    reload();
}

void DrumEditorWidget::setupForPublish()
{
    m_ui->chorusSend->hide();
    m_ui->chorusSendLabel->hide();
    m_ui->lineSelect->hide();
    m_ui->lineSelectLabel->hide();
    EditorWidgetBase::setupForPublish();
}

void DrumEditorWidget::setPsDataValueFromParts(QWidget *part, QString value)
{
    const auto found =
        std::find_if(m_velocityRangeHiDials.cbegin(), m_velocityRangeHiDials.cend(),
                     [part](EditorPartsDial2 *dial) { return static_cast<QWidget *>(dial) == part; });
    if (found == m_velocityRangeHiDials.cend()) {
        EditorWidgetBase::setPsDataValueFromParts(part, value);
        return;
    }
    const int split = int(found - m_velocityRangeHiDials.cbegin());
    EditorPartsDial2 *dial = *found;
    // A split's top stays above the one before it. The dial is moved instead: its own
    // request stores the raised top (and raises the later ones) as this edit's step.
    if (split > 0) {
        const int bound = std::min(m_velocityRangeHiDials.at(split - 1)->value() + 1, dial->maximum());
        if (value.toInt() < bound && dial->value() != bound) {
            dial->setValue(bound);
            return;
        }
        if (value.toInt() < bound)
            value = QString::number(bound);
    }
    // Later tops that would no longer be above this one are raised first, each through
    // its own dial; lowering a top never lowers another.
    for (int later = split + 1; later < m_velocityRangeHiDials.size(); ++later) {
        EditorPartsDial2 *next = m_velocityRangeHiDials.at(later);
        const int bound = std::min(m_velocityRangeHiDials.at(later - 1)->value() + 1, next->maximum());
        if (next->value() < bound)
            next->setValue(bound);
    }
    EditorWidgetBase::setPsDataValueFromParts(part, value);
}

bool DrumEditorWidget::isRangeTop(const EditorPartsMixin *part) const
{
    return std::any_of(
        m_velocityRangeHiDials.cbegin(), m_velocityRangeHiDials.cend(),
        [part](const EditorPartsDial2 *dial) { return static_cast<const EditorPartsMixin *>(dial) == part; });
}

void DrumEditorWidget::partsToDefault(EditorPartsMixin *part)
{
    // A top's default is set as an edit of it is, so the rising rule holds for it too
    // (the default of every top is the highest velocity).
    if (part && container() && isRangeTop(part)) {
        part->setValueFromString(container()->defaultPsString(getPsKeyFromParts(part->asWidget())));
        return;
    }
    EditorWidgetBase::partsToDefault(part);
}

QList<EditorPartsMixin *> DrumEditorWidget::getLinkagePartsListForUndo(EditorPartsMixin *part)
{
    // A step of a top holds all four, so undo and redo put back a set that rose as it
    // was, not one top under tops that were raised for it.
    if (part && isRangeTop(part))
        return {m_velocityRangeHiDials.cbegin(), m_velocityRangeHiDials.cend()};
    return EditorWidgetBase::getLinkagePartsListForUndo(part);
}

void DrumEditorWidget::reloadListItems_Substance()
{
    reloadListItems_Inst();
    PsItemStringTable &table = PsItemStringTable::s_instance;
    // The kit's LFOs offer the seven waves of the shared LFO wave list.
    table.assignLfoWaveList(drumStringTableKey(PsId::Drum::LfoVibWave));
    table.assignLfoWaveList(drumStringTableKey(PsId::Drum::LfoLfoWave));
    QStringList groups{QStringLiteral("OFF")};
    for (int group = 1; group <= drumAssignGroupCount; ++group)
        groups.append(QString::number(group));
    table.assign(drumStringTableKey(PsId::Drum::InstrumentsAssignGroup), groups);
}

void DrumEditorWidget::reloadListItems_Inst()
{
    PsItemStringTable::s_instance.assignPsList(drumStringTableKey(PsId::Drum::InstrumentsSplitsNumber),
                                               PS::Inst);
}

QWidget *DrumEditorWidget::toneBase() const
{
    return m_ui->toneBase;
}

QList<EditorPartsMixin *> DrumEditorWidget::perKeyParts() const
{
    return {m_ui->lineSelect,       m_ui->rxNoteOff,        m_ui->volume,
            m_ui->reverbSend,       m_ui->assignGroup,      m_ui->pan,
            m_ui->chorusSend,       m_ui->splitNumber0,     m_ui->splitNumber1,
            m_ui->splitNumber2,     m_ui->splitNumber3,     m_ui->velocityRangeHi0,
            m_ui->velocityRangeHi1, m_ui->velocityRangeHi2, m_ui->velocityRangeHi3};
}

void DrumEditorWidget::changeInstBlock(int bn)
{
    const QList<EditorPartsMixin *> keyParts = perKeyParts();
    const Block current = keyParts.first()->getPsBlock();
    // Nothing is bound before initialize, and a cleared selector names no key.
    if (bn < 0 || current.isEmpty())
        return;
    const int previous = current.first();
    {
        // Showing another key's values is no edit: nothing is stored or sent, and the
        // split tops of that key are shown as they are.
        ContainerLock lock(container());
        for (EditorPartsMixin *part : keyParts) {
            Block block = part->getPsBlock();
            if (block.isEmpty())
                continue;
            block[0] = static_cast<unsigned short>(bn);
            part->setPsBlock(block);
            reloadWidget(part);
        }
    }
    // Undo and redo re-select keys with the buffer locked, so they add no step; choosing
    // the key already shown adds none either.
    if (previous != bn) {
        const DrumAssignKeyUndoBufferItem item(m_ui->assignKeySelect, previous, bn);
        appendToUndoBuffer(&item);
    }
}

void DrumEditorWidget::copyCurrentInstBlock()
{
    const auto key = static_cast<unsigned short>(std::max(0, m_ui->assignKeySelect->currentIndex()));
    copyFromSelectedBlock({key}, QStringLiteral("DRUM_INSTRUMENTS_(?!SPLITS)"),
                          QStringLiteral("InstrumentsCommon"));
    for (int split = 0; split < drumSplitCount; ++split)
        copyFromSelectedBlock({key, static_cast<unsigned short>(split)},
                              QStringLiteral("DRUM_INSTRUMENTS_SPLITS_"),
                              QStringLiteral("Split%1").arg(split));
}

void DrumEditorWidget::pasteCurrentInstBlock()
{
    const auto key = static_cast<unsigned short>(std::max(0, m_ui->assignKeySelect->currentIndex()));
    pasteToSelectedBlock({key}, QStringLiteral("InstrumentsCommon"));
    for (int split = 0; split < drumSplitCount; ++split)
        pasteToSelectedBlock({key, static_cast<unsigned short>(split)}, QStringLiteral("Split%1").arg(split));
    reload();
}

ZQ_REGISTER_EDITOR_PAGE(DrumEditorWidget)

}  // namespace kyv::ted::gui

#include "moc_drumeditorwidget.cpp"
