/*
 * Builds the page of one solo-synth tone: it binds the total filter controls, puts the six
 * oscillator editors, the total filter envelope and a grid of eight virtual controllers in
 * top-level windows, and places two LFO units in the LFO box. initialize() runs once; the
 * synchronizer must exist before any unit is attached. A derived page can defer oscillator units
 * or the virtual controllers through the virtual hooks. oscUnit() and makeVirtualControllers()
 * then build them on demand with undo and stores held back, reload them, and call the made-late
 * hook. A keyboard connection is remembered, so controllers built later still get their
 * keyboard-dependent menu.
 */
#include "editors/synth/syntheditorwidget.h"

#include "ui_syntheditorwidget.h"

#include "catalogue/psids.h"
#include "editor/editorpageregistry.h"
#include "editor/editorscopedguards.h"
#include "editors/synth/synthenvelopeeditorwidget.h"
#include "editors/synth/synthitemlists.h"
#include "editors/synth/synthlfounitwidget.h"
#include "editors/synth/synthoscunitwidget.h"
#include "editors/synth/synthpartssynchronizer.h"
#include "editors/synth/synthvirtualcontrollerunitwidget.h"
#include "psdata/psdatacontainer.h"
#include "psdata/psitemstringtable.h"
#include "ui/sharedstyle.h"

#include <QFont>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>

namespace kyv::ted::gui {

namespace {

// Six oscillators, numbered in the order of the buttons in oscButton(); number 4 is the one behind
// extOscButton.
constexpr int synthPageOscillatorCount = 6;
constexpr int synthPageExtOscillator = 4;
constexpr int synthPageLfoCount = 2;
constexpr int synthPageVirtualControllerCount = 8;
// Controllers fill the grid column by column: controller % 4 gives the row and controller / 4 the
// column, so controller 5 goes to row 1, column 1, giving four rows of two.
constexpr int synthPageVirtualControllerRows = 4;
// The pitch envelope's levels are shown around their centre.
constexpr int synthPagePitchEnvelopeLevelCentre = 64;

}  // namespace

SynthEditorWidget::SynthEditorWidget(QWidget *parent)
    : EditorWidgetBase(parent)
    , m_ui(std::make_unique<Ui::SynthEditorWidget>())
{
    m_ui->setupUi(this);
}

SynthEditorWidget::~SynthEditorWidget() = default;

void SynthEditorWidget::initialize()
{
    // Built once: a second pass would attach a second set of units and windows.
    if (synchronizer())
        return;
    // The oscillator units register their parts with the synchronizer as they are
    // attached, and attaching hands them the page's: it comes first.
    setSynchronizer(new SynthPartsSynchronizer(container(), this));
    registerSpecialAttributes();
    buildOscWindows();
    buildLfoUnits();

    m_totalFilterEnvelopeEditor = new SynthTotalFilterEnvelopeEditorWidget(-1, this);
    initializeSubUnitWindow(m_totalFilterEnvelopeEditor);

    buildVirtualControllerWindow();

    namespace SynthId = kyv::PsId::Synth;
    // lfo1Depth and lfo2Depth bind the same parameter id and differ only in the last field, 0 and
    // 1.
    setupParts({
        {m_ui->totalFilterType, SynthId::TotalFilterType, {}, 0},
        {m_ui->cutoff, SynthId::TotalFilterCutoff, {}, 0},
        {m_ui->resonance, SynthId::TotalFilterResonance, {}, 0},
        {m_ui->touchSensitivity, SynthId::TotalFilterTouchSensitivity, {}, 0},
        {m_ui->keyFollow, SynthId::TotalFilterKeyFollow, {}, 0},
        {m_ui->totalFilterKeyFollowBase, SynthId::TotalFilterKeyFollowBase, {}, 0},
        {m_ui->lfo1Depth, SynthId::TotalFilterLfoDepth, {}, 0},
        {m_ui->lfo2Depth, SynthId::TotalFilterLfoDepth, {}, 1},
        {m_ui->envelopeDepth, SynthId::TotalFilterEnvelopeDepth, {}, 0},
        {m_ui->egRetrigger, SynthId::TotalFilterEgRetrigger, {}, 0},
    });
    // Everything was bound after the host's first reload (a unit binds its parts after
    // it is handed the container): show the tone's values now.
    reload();

    // Note names line up only in a fixed-pitch font.
    QFont noteFont = kyv::vyro::gui::fixedPitchFont();
    m_ui->totalFilterKeyFollowBase->setWidgetFont(noteFont);

    modifyWidgetPlacement();

    // The whole page is one copy/paste group; each group box below narrows it to its own part of
    // the tone.
    addCopyPasteMenuItem(this, QStringLiteral("All Synth"), QStringLiteral(".+"));
    addCopyPasteMenuItem(m_ui->oscGroupBox, QStringLiteral("All OSC"), QStringLiteral("SYNTH_OSC"));
    addCopyPasteMenuItem(m_ui->lfoGroupBox, QStringLiteral("Both LFO"), QStringLiteral("SYNTH_LFO"));
    addCopyPasteMenuItem(m_ui->totalFilterGroupBox, QStringLiteral("Total Filter"),
                         QStringLiteral("SYNTH_TOTAL_FILTER"));
}

void SynthEditorWidget::registerSpecialAttributes()
{
    namespace PS = kyv::vyro::sysex::PS;
    namespace SynthId = kyv::PsId::Synth;
    // attribOf reads the category's attribute table at the parameter's id; keyOf builds the
    // container key for that id in one block, with the last field 0.
    const auto attribOf = [this](PS::ParamId id) {
        return PS::PsUtility::categoryInfo(category()).attribTable[id.id];
    };
    const auto keyOf = [this](PS::ParamId id, int block) {
        return data::PsDataContainer::getKey(category(), id.id, {static_cast<unsigned short>(block)}, 0);
    };
    // The external input comes in at full level unless a tone says otherwise.
    for (const PS::ParamId id :
         {SynthId::OscAmpLevel, SynthId::OscAmpEnvelopeAttackLevel, SynthId::OscAmpEnvelopeSustainLevel}) {
        PS::ParameterAttrib attrib = attribOf(id);
        // Only block 4 (the external oscillator) gets this default; the other oscillators keep the
        // table's default.
        attrib.defaultValue = attrib.maxValue;
        data::PsDataContainer::setSpecialAttribute(keyOf(id, synthPageExtOscillator), attrib);
    }
    for (const PS::ParamId id :
         {SynthId::OscPitchEnvelopeInitLevel, SynthId::OscPitchEnvelopeAttackLevel,
          SynthId::OscPitchEnvelopeSustainLevel, SynthId::OscPitchEnvelopeRelease1Level,
          SynthId::OscPitchEnvelopeRelease2Level}) {
        PS::ParameterAttrib attrib = attribOf(id);
        // Every oscillator block from 0 to 5 gets the same centred default and display offset for
        // each of the five pitch-envelope levels.
        attrib.defaultValue = synthPagePitchEnvelopeLevelCentre;
        attrib.displayOffset = synthPagePitchEnvelopeLevelCentre;
        for (int oscillator = 0; oscillator < synthPageOscillatorCount; ++oscillator)
            data::PsDataContainer::setSpecialAttribute(keyOf(id, oscillator), attrib);
    }
}

QPushButton *SynthEditorWidget::oscButton(int oscillator) const
{
    // No bounds check: callers pass 0 to 5, and the array's order fixes which button belongs to
    // which oscillator.
    QPushButton *const buttons[synthPageOscillatorCount] = {m_ui->synthOsc1Button, m_ui->synthOsc2Button,
                                                            m_ui->pcmOsc1Button,   m_ui->pcmOsc2Button,
                                                            m_ui->extOscButton,    m_ui->noiseOscButton};
    return buttons[oscillator];
}

void SynthEditorWidget::buildOscWindows()
{
    for (int oscillator = 0; oscillator < synthPageOscillatorCount; ++oscillator) {
        // A unit built now has its button show it directly. A deferred one leaves a null slot, and
        // its button goes through oscUnit(), so the first click builds it.
        if (!defersOscUnit(oscillator)) {
            m_oscUnits.append(buildOscUnit(oscillator));
            connect(oscButton(oscillator), &QPushButton::clicked, m_oscUnits.last(), &QWidget::showNormal);
            continue;
        }
        m_oscUnits.append(nullptr);
        connect(oscButton(oscillator), &QPushButton::clicked, this, [this, oscillator] {
            if (SynthOscUnitWidget *unit = oscUnit(oscillator))
                unit->showNormal();
        });
    }
}

SynthOscUnitWidget *SynthEditorWidget::buildOscUnit(int oscillator)
{
    SynthOscUnitWidget *unit = createOscUnitWidget(oscillator);
    initializeSubUnitWindow(unit);
    // The window takes its title from the oscillator's button text.
    unit->setWindowTitle(oscButton(oscillator)->text());
    return unit;
}

SynthOscUnitWidget *SynthEditorWidget::oscUnit(int oscillator)
{
    // m_oscUnits is empty until buildOscWindows() runs, so this returns null before initialize().
    if (oscillator < 0 || oscillator >= m_oscUnits.size())
        return nullptr;
    if (!m_oscUnits.at(oscillator)) {
        // Made as the page's own units were, while the host held the page's stores back:
        // nothing it stores while it sets itself up is a change of the tone.
        UndoLock noUndo(this);
        ContainerLock noStores(container());
        m_oscUnits[oscillator] = buildOscUnit(oscillator);
        // Its parts were bound after the reload that handing it the container made.
        m_oscUnits.at(oscillator)->reload();
        // Called while both locks are still held.
        oscUnitMadeLate(oscillator);
    }
    return m_oscUnits.at(oscillator);
}

void SynthEditorWidget::makeLateUnits()
{
    // Each index goes through oscUnit(), which builds only the slots still null and returns the
    // built ones unchanged.
    for (int oscillator = 0; oscillator < m_oscUnits.size(); ++oscillator)
        oscUnit(oscillator);
    makeVirtualControllers();
}

bool SynthEditorWidget::defersOscUnit(int) const
{
    return false;
}

bool SynthEditorWidget::defersVirtualControllers() const
{
    return false;
}

void SynthEditorWidget::oscUnitMadeLate(int) { }

void SynthEditorWidget::virtualControllersMadeLate() { }

void SynthEditorWidget::buildLfoUnits()
{
    auto *row = new QHBoxLayout;
    for (int lfo = 0; lfo < synthPageLfoCount; ++lfo) {
        auto *unit = new SynthLfoUnitWidget(lfo, this);
        initializeSubUnit(unit);
        row->addWidget(unit);
        m_lfoUnits.append(unit);
    }
    m_ui->lfoGroupBox->setLayout(row);
}

void SynthEditorWidget::buildVirtualControllerWindow()
{
    // Qt::Window with the page as parent makes a separate top-level window that the page still
    // owns and deletes.
    m_virtualControllerWindow = new QWidget(this, Qt::Window);
    auto *grid = new QGridLayout(m_virtualControllerWindow);
    grid->setSpacing(3);
    m_virtualControllerWindow->setWindowTitle(QStringLiteral("Virtual Controllers"));
    connect(m_ui->virtualController, &QPushButton::clicked, this, [this] {
        makeVirtualControllers();
        m_virtualControllerWindow->show();
    });
    // The flag lets controllers built after the signal (see below) still get the
    // keyboard-dependent menu.
    connect(this, &SynthEditorWidget::keyboardConnected, this, [this] { m_keyboardConnectedSeen = true; });
    if (!defersVirtualControllers())
        buildVirtualControllerUnits();
}

void SynthEditorWidget::makeVirtualControllers()
{
    // Returns before initialize() has made the window, and once units exist, so at most one set is
    // ever built.
    if (!m_virtualControllerWindow || !m_virtualControllerUnits.isEmpty())
        return;
    {
        UndoLock noUndo(this);
        ContainerLock noStores(container());
        buildVirtualControllerUnits();
        for (SynthVirtualControllerUnitWidget *unit : std::as_const(m_virtualControllerUnits))
            unit->reload();
    }
    // Called only after the undo and container locks above have been released.
    virtualControllersMadeLate();
}

void SynthEditorWidget::buildVirtualControllerUnits()
{
    auto *grid = static_cast<QGridLayout *>(m_virtualControllerWindow->layout());
    // A window does not take the page's font: a unit set up in a controller window
    // would size itself for another font. Once the window sits in the page, the units
    // are made in their boxes (see UnitsMadeIn).
    const bool inPage = !m_virtualControllerWindow->isWindow();
    for (int controller = 0; controller < synthPageVirtualControllerCount; ++controller) {
        auto *box = new QGroupBox(QStringLiteral(" %1 ").arg(controller + 1), m_virtualControllerWindow);
        auto *boxLayout = new QHBoxLayout(box);
        boxLayout->setContentsMargins(3, 12, 3, 3);
        const UnitsMadeIn inBox(this, inPage ? box : nullptr);
        auto *unit = new SynthVirtualControllerUnitWidget(controller, this);
        initializeSubUnit(unit);
        boxLayout->addWidget(unit);
        // Example: controller 6 lands at row 6 % 4 = 2 and column 6 / 4 = 1.
        grid->addWidget(box, controller % synthPageVirtualControllerRows,
                        controller / synthPageVirtualControllerRows);
        connect(this, &SynthEditorWidget::keyboardConnected, unit,
                &SynthVirtualControllerUnitWidget::setAllOscMenuVisibleByKeyboard);
        // A controller built after the keyboard connected missed the signal, so it gets the call
        // here.
        if (m_keyboardConnectedSeen)
            unit->setAllOscMenuVisibleByKeyboard();
        // Made while the window shows: the boxes show with it.
        if (m_virtualControllerWindow->isVisible())
            box->show();
        m_virtualControllerUnits.append(unit);
    }
    // The window shrinks or grows to fit the eight boxes just added.
    m_virtualControllerWindow->resize(m_virtualControllerWindow->minimumSizeHint());
}

SynthOscUnitWidget *SynthEditorWidget::createOscUnitWidget(int oscillator)
{
    return new SynthOscUnitWidget(oscillator, this);
}

void SynthEditorWidget::modifyWidgetPlacement() { }

void SynthEditorWidget::on_totalFilterEnvelope_clicked()
{
    // Null before initialize() has built the editor, so a click then does nothing.
    if (m_totalFilterEnvelopeEditor)
        m_totalFilterEnvelopeEditor->setVisible(true);
}

void SynthEditorWidget::reloadListItems_Substance()
{
    // Installs the synth display lists into the shared item string table.
    SynthItemLists::install(data::PsItemStringTable::s_instance);
}

ZQ_REGISTER_EDITOR_PAGE(SynthEditorWidget)

}  // namespace kyv::ted::gui

#include "moc_syntheditorwidget.cpp"
