/*
 * Builds the layer tone page: the shared LFO and detune parts, six oscillator units, and a
 * synchronizer that links the same parameter across oscillators. The units are made, initialized
 * and placed through virtual hooks, in that order for each unit, with the final placement after
 * all six; a variant page can replace any hook.
 */
#include "toneeditor/pages/layertoneeditorwidget.h"

#include "ui_layertoneeditorwidget.h"

#include "catalogue/psids.h"
#include "editor/editorpageregistry.h"
#include "psdata/midinotename.h"
#include "psdata/psitemstringtable.h"
#include "toneeditor/pages/layertoneoscunitwidget.h"

#include <QGridLayout>

namespace kyv::ted::gui {

namespace PS = kyv::vyro::sysex::PS;
using kyv::ted::data::PsItemStringTable;

namespace {

// A string-table key is the parameter's category and id.
PsItemStringTable::Key layerToneListKey(PS::ParamId id)
{
    return {id.category, id.id};
}

}  // namespace

// Never skipping means every linked pair is kept in step.
bool LayerTonePartsSynchronizer::isSkip(EditorPartsMixin *, EditorPartsMixin *)
{
    return false;
}

LayerToneEditorWidget::LayerToneEditorWidget(QWidget *parent)
    : EditorWidgetBase(parent)
    , m_ui(std::make_unique<Ui::LayerToneEditorWidget>())
{
    m_ui->setupUi(this);
}

LayerToneEditorWidget::~LayerToneEditorWidget() = default;

void LayerToneEditorWidget::initialize()
{
    // The units register their parts on it while they initialize.
    setSynchronizer(new LayerTonePartsSynchronizer(container(), this));

    using namespace kyv::PsId::LayerTone;
    // Parameters shared by all oscillators, each with a single value per tone.
    setupParts({
        {m_ui->lfoVibWave, LfoVibWave, {}, 0},
        {m_ui->lfoVibRate, LfoVibRate, {}, 0},
        {m_ui->lfoVibAutoDelay, LfoVibAutoDelay, {}, 0},
        {m_ui->lfoVibAutoRise, LfoVibAutoRise, {}, 0},
        {m_ui->lfoVibAutoDepth, LfoVibAutoDepth, {}, 0},
        {m_ui->lfoVibModDepth, LfoVibModDepth, {}, 0},
        {m_ui->lfoVibAfterDepth, LfoVibAfterDepth, {}, 0},
        {m_ui->lfoAmpWave, LfoLfoWave, {}, 0},
        {m_ui->lfoAmpRate, LfoLfoRate, {}, 0},
        {m_ui->lfoAmpAutoDelay, LfoLfoAmpAutoDelay, {}, 0},
        {m_ui->lfoAmpAutoRise, LfoLfoAmpAutoRise, {}, 0},
        {m_ui->lfoAmpAutoDepth, LfoLfoAmpAutoDepth, {}, 0},
        {m_ui->lfoAmpModDepth, LfoLfoAmpModDepth, {}, 0},
        {m_ui->lfoAmpAfterDepth, LfoLfoAmpAfterDepth, {}, 0},
        {m_ui->detuneNumber, DetuneNumber, {}, 0},
    });

    // The layout comes from a hook, so a variant can choose another arrangement.
    QLayout *layout = createOscWidgetLayout(m_ui->oscillators);
    // Each unit is initialized as a sub-unit before it is placed, and kept in index order.
    for (int index = 0; index < 6; ++index) {
        LayerToneOscUnitWidget *unit = createOscUnitWidget(index);
        initializeSubUnit(unit);
        addOscWidgetToLayout(layout, unit, index);
        m_oscUnits.append(unit);
    }
    // Runs once every unit is in the layout.
    modifyWidgetPlacement();

    addCopyPasteMenuItem(this, QStringLiteral("All Layertone"), QStringLiteral(".+"));
}

void LayerToneEditorWidget::reloadListItems_Substance()
{
    using namespace kyv::PsId::LayerTone;
    // Through the hook, so a variant can fill the split list differently; the LFO and key-range
    // lists follow.
    reloadListItems_OscSplit();
    PsItemStringTable &table = PsItemStringTable::s_instance;
    table.assignLfoWaveList(layerToneListKey(LfoVibWave));
    table.assignLfoWaveList(layerToneListKey(LfoLfoWave));
    // Both key-range ends take the same MIDI note names.
    const QStringList notes = kyv::ted::data::MidiNoteName::get();
    table.assign(layerToneListKey(OscKeyRangeLow), notes);
    table.assign(layerToneListKey(OscKeyRangeHigh), notes);
}

void LayerToneEditorWidget::reloadListItems_OscSplit()
{
    // The oscillator split choice lists the split parameter sets.
    PsItemStringTable::s_instance.assignPsList(layerToneListKey(PsId::LayerTone::OscSplitNumber), PS::Split);
}

LayerToneOscUnitWidget *LayerToneEditorWidget::createOscUnitWidget(int index)
{
    return new LayerToneOscUnitWidget(index, this);
}

QLayout *LayerToneEditorWidget::createOscWidgetLayout(QWidget *holder)
{
    return new QGridLayout(holder);
}

// Index 4 lands in row 1, column 1. A layout that is not a grid gets no units from this hook.
void LayerToneEditorWidget::addOscWidgetToLayout(QLayout *layout, QWidget *unit, int index)
{
    // Two rows of three, in oscillator order.
    if (auto *grid = qobject_cast<QGridLayout *>(layout))
        grid->addWidget(unit, index / 3, index % 3);
}

void LayerToneEditorWidget::modifyWidgetPlacement()
{
    // The oscillators fit the page: they leave the scroll area for the group box.
    m_ui->scrollArea->takeWidget();
    // takeWidget() hands the oscillators back out of the scroll area, so adding them to the group
    // box's layout gives them their new place; the group box needs a layout for this.
    m_ui->oscillatorsGroupBox->layout()->addWidget(m_ui->oscillators);
    m_ui->scrollArea->hide();
}

ZQ_REGISTER_EDITOR_PAGE(LayerToneEditorWidget)

}  // namespace kyv::ted::gui

#include "moc_layertoneeditorwidget.cpp"
