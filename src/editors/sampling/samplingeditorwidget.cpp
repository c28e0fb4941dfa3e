/*
 * Builds the page of a user sampled tone. initialize binds the common LFO and looper controls,
 * puts one split unit into each split tab and wires the units to the Points tab: a unit's point
 * changes go to the Points editor, and the editor's edits come back through setSplitPoint to the
 * unit of that split. It also gives every tab a sync button. reload has the keyboard load the
 * tone, then reads the sampling rate and looper channel at the areas the virtual base-area methods
 * give, and hands both to the Points tab and the split units before the base reload. The
 * split-unit list that reload and setSplitPoint walk is filled only by initialize.
 */
#include "editors/sampling/samplingeditorwidget.h"

#include "ui_samplingeditorwidget.h"

#include "editors/sampling/samplingpartssynchronizer.h"
#include "editors/sampling/samplingsplitpointunitwidget.h"
#include "editors/sampling/samplingsplitunitwidget.h"

#include "catalogue/psids.h"
#include "comm/keyboardcommunicatorted.h"
#include "editor/editorpageregistry.h"
#include "editor/partssyncbutton.h"
#include "psdata/midinotename.h"
#include "psdata/psallparameterhandler.h"
#include "psdata/psitemstringtable.h"
#include "psdata/sampling.h"

#include <QGridLayout>
#include <QTabBar>

namespace kyv::ted::gui {

namespace PS = kyv::vyro::sysex::PS;
using kyv::ted::comm::KeyboardCommunicatorTed;
using kyv::ted::data::PsItemStringTable;
using kyv::ted::data::Sampling;

SamplingEditorWidget::SamplingEditorWidget(QWidget *parent)
    : EditorWidgetBase(parent)
    , m_ui(std::make_unique<Ui::SamplingEditorWidget>())
{
    // The form's widgets exist only after this, so every later use of m_ui depends on it.
    m_ui->setupUi(this);
    // Binary wave parameters store their wave format first: the format says how the
    // points that follow are to be read.
    kyv::ted::data::PsAllParameterHandler::registerPreferentialParam(
        qMakePair(PS::WaveParam, uint(PsId::WaveParam::WaveFormat.id)));
}

SamplingEditorWidget::~SamplingEditorWidget() = default;

// The unit starts with the page as its parent; adding it to its tab's layout in initialize moves
// it into the tab.
SamplingSplitUnitWidget *SamplingEditorWidget::createSplitUnit(int splitNumber)
{
    return new SamplingSplitUnitWidget(splitNumber, this);
}

// Area 0 for every tone on this page; the tone number is ignored here and only matters to a
// variant that overrides this.
unsigned int SamplingEditorWidget::waveParamBaseArea(unsigned int)
{
    return 0;
}

// Like waveParamBaseArea, area 0 whatever the tone.
unsigned int SamplingEditorWidget::samplingBaseArea(unsigned int)
{
    return 0;
}

void SamplingEditorWidget::initialize()
{
    // Every unit attached below shares the page's synchronizer.
    setSynchronizer(new SamplingPartsSynchronizer(container(), this));

    // Common parameters of the tone: no block and offset 0, unlike the split controls, which each
    // use their split number as block.
    setupParts({
        {m_ui->lfoVibWave, PsId::Sampling::LfoVibWave, {}, 0},
        {m_ui->lfoVibRate, PsId::Sampling::LfoVibRate, {}, 0},
        {m_ui->lfoVibAutoDelay, PsId::Sampling::LfoVibAutoDelay, {}, 0},
        {m_ui->lfoVibAutoRise, PsId::Sampling::LfoVibAutoRise, {}, 0},
        {m_ui->lfoVibAutoDepth, PsId::Sampling::LfoVibAutoDepth, {}, 0},
        {m_ui->lfoVibModDepth, PsId::Sampling::LfoVibModDepth, {}, 0},
        {m_ui->lfoVibAfterDepth, PsId::Sampling::LfoVibAfterDepth, {}, 0},
        {m_ui->lfoAmpWave, PsId::Sampling::LfoLfoWave, {}, 0},
        {m_ui->lfoAmpRate, PsId::Sampling::LfoLfoRate, {}, 0},
        {m_ui->lfoAmpAutoDelay, PsId::Sampling::LfoLfoAmpAutoDelay, {}, 0},
        {m_ui->lfoAmpAutoRise, PsId::Sampling::LfoLfoAmpAutoRise, {}, 0},
        {m_ui->lfoAmpAutoDepth, PsId::Sampling::LfoLfoAmpAutoDepth, {}, 0},
        {m_ui->lfoAmpModDepth, PsId::Sampling::LfoLfoAmpModDepth, {}, 0},
        {m_ui->lfoAmpAfterDepth, PsId::Sampling::LfoLfoAmpAfterDepth, {}, 0},
        {m_ui->looperLoop, PsId::Sampling::LooperLoop, {}, 0},
        {m_ui->looperHold, PsId::Sampling::LooperHold, {}, 0},
    });

    // Tab n holds split n, the same number the unit uses as its block and sync key.
    QWidget *const tabs[SplitCount] = {m_ui->split1, m_ui->split2, m_ui->split3, m_ui->split4, m_ui->split5};
    for (int n = 0; n < SplitCount; ++n) {
        SamplingSplitUnitWidget *unit = createSplitUnit(n);
        initializeSubUnit(unit);
        auto *layout = new QGridLayout(tabs[n]);
        layout->setContentsMargins(0, 0, 0, 0);
        layout->addWidget(unit, 0, 0);
        // The expanding filler in cell (1,1) takes the spare room, so the unit keeps its own size
        // in the tab's top-left corner.
        auto *filler = new QWidget(this);
        filler->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
        layout->addWidget(filler, 1, 1);
        m_splitUnits.append(unit);
        // The split units feed the Points editor, and the editor's edits come back through the
        // connection made after this loop.
        connect(unit, &SamplingSplitUnitWidget::pointChanged, m_ui->splitPoints,
                &SamplingSplitPointUnitWidget::setSplitPoint);
        connect(unit, &SamplingSplitUnitWidget::pointEditRequired, this, &SamplingEditorWidget::goToPointEdit);
    }

    initializeSubUnit(m_ui->splitPoints);
    connect(m_ui->splitPoints, &SamplingSplitPointUnitWidget::splitPointChanged, this,
            &SamplingEditorWidget::setSplitPoint);

    // The page always opens on the first split, whichever tab the form had current.
    m_ui->splitTabWidget->setCurrentIndex(0);

    for (int n = 0; n < SplitCount; ++n) {
        // The key "0".."4" is the one each split unit registers its controls under, so button n
        // links split n.
        auto *button = new PartsSyncButton(synchronizer(), QString::number(n), this);
        connect(button, &PartsSyncButton::allSyncStateChangeRequired, this, &SamplingEditorWidget::setAllSyncButtonState);
        // qOverload picks the (QWidget*, bool) form of stateChanged; each sync toggle becomes an
        // undo step of the page.
        connect(button, qOverload<QWidget *, bool>(&PartsSyncButton::stateChanged), this,
                &SamplingEditorWidget::appendSynchronizerUndoBufferItem);
        m_ui->splitTabWidget->tabBar()->setTabButton(n, QTabBar::RightSide, button);
        m_syncButtons.append(button);
    }
}

void SamplingEditorWidget::reload()
{
    if (isReloadLocked() || !container())
        return;
    // If the tone cannot be loaded, nothing below is read and the base reload is skipped, so the
    // controls keep their previous values.
    if (!Sampling::goToBaseAndLoadSampling()) {
        emit communicationErrorOccured();
        return;
    }
    KeyboardCommunicatorTed *communicator = KeyboardCommunicatorTed::instance();
    bool ok = false;
    // The tone number comes from the patch's sampling part (block 0, user area); after a failed
    // read, tone 0 is used to choose the base areas.
    unsigned int tone = communicator->receiveParameter(PS::Patch, PsId::Patch::SgPartToneNum.id, 0, 0, {0}, PS::User, &ok);
    if (!ok)
        tone = 0;

    const unsigned int rate = communicator->receiveParameter(
        PS::WaveParam, PsId::WaveParam::SamplingRate.id, 0,
        static_cast<unsigned short>(waveParamBaseArea(tone)), {}, PS::User, &ok);
    // ok is reused from the read above; if this read fails, the Points tab shows a 42 kHz wave.
    m_ui->splitPoints->setSamplingFreq(ok ? rate : SamplingSplitPointUnitWidget::SamplingFreq42k);

    const unsigned int channel = communicator->receiveParameter(
        PS::Sampling, PsId::Sampling::LooperChannel.id, 0,
        static_cast<unsigned short>(samplingBaseArea(tone)), {}, PS::User, &ok);
    // A failed read counts as mono. For example, channel 1 read successfully gives stereo, and the
    // Points scale becomes 205000 points.
    const bool stereo = ok && channel != 0;

    m_ui->splitPoints->setStereoOrMono(stereo);
    for (SamplingSplitUnitWidget *unit : std::as_const(m_splitUnits))
        unit->setStereoOrMono(stereo);

    // The base reload runs only after the Points tab and the split units have the wave's rate and
    // layout.
    EditorWidgetBase::reload();
}

void SamplingEditorWidget::reloadListItems_Substance()
{
    // Both LFO wave lists get the same wave names, and all four key parameters get the MIDI note
    // names.
    PsItemStringTable &table = PsItemStringTable::s_instance;
    table.assignLfoWaveList({PS::Sampling, PsId::Sampling::LfoVibWave.id});
    table.assignLfoWaveList({PS::Sampling, PsId::Sampling::LfoLfoWave.id});
    const QStringList notes = kyv::ted::data::MidiNoteName::get();
    for (const PS::ParamId &id : {PsId::Sampling::SplitKeyFollowBase, PsId::Sampling::SplitKeyRangeLow,
                                  PsId::Sampling::SplitKeyRangeHigh, PsId::Sampling::SplitOriginalKey})
        table.assign({PS::Sampling, id.id}, notes);
}

void SamplingEditorWidget::setSplitPoint(unsigned splitNumber, SplitPointType::E type, double value)
{
    // Split numbers past the units made in initialize are dropped; with five units, split 5 does
    // nothing.
    if (splitNumber >= unsigned(m_splitUnits.size()))
        return;
    m_splitUnits.at(int(splitNumber))->setSplitPoint(type, value);
}

void SamplingEditorWidget::goToPointEdit()
{
    m_ui->splitTabWidget->setCurrentWidget(m_ui->points);
}

void SamplingEditorWidget::setDetachedWindowVisibles(bool visible)
{
    m_ui->splitTabWidget->setDetachedWindowVisibles(visible);
    EditorWidgetBase::setDetachedWindowVisibles(visible);
}

ZQ_REGISTER_EDITOR_PAGE(SamplingEditorWidget)

}  // namespace kyv::ted::gui

#include "moc_samplingeditorwidget.cpp"
