#include "editors/performance/patcheditorwidget.h"

#include "ui_patcheditorwidget.h"

#include "base/checkedconnect.h"
#include "catalogue/psids.h"
#include "editor/editorpageregistry.h"
#include "editor/editorpartslineedit.h"
#include "editor/editorscopedguards.h"
#include "editors/performance/patchetccontrollerunitwidget.h"
#include "editors/performance/patchetceffectunitwidget.h"
#include "editors/performance/patchetcmidiunitcontainerwidget.h"
#include "editors/performance/patchetcmidiunitwidget.h"
#include "editors/performance/patchetcsequencesunitwidget.h"
#include "editors/performance/patchitemlists.h"
#include "editors/performance/patchmultifunctionkeybasewidget.h"
#include "editors/performance/patchpartssynchronizer.h"
#include "editors/performance/patchpartunitwidget.h"
#include "psdata/psitemstringtable.h"
#include "ui/waitingnotifierwindow.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QIcon>
#include <QPixmap>
#include <QSpacerItem>
#include <QVBoxLayout>

#include <optional>

namespace kyv::ted::gui {

namespace {
constexpr int PATCH_PAGE_ZONES = 4;
}  // namespace

PatchEditorWidget::PatchEditorWidget(QWidget *parent)
    : EditorWidgetBase(parent)
    , m_ui(std::make_unique<Ui::PatchEditorWidget>())
{
    m_ui->setupUi(this);
}

PatchEditorWidget::~PatchEditorWidget() = default;

PatchPartUnitWidget *PatchEditorWidget::createPartUnitWidget(int part)
{
    return new PatchPartUnitWidget(part, this);
}

void PatchEditorWidget::initialize()
{
    // Every unit attached below shares the one synchronizer.
    setSynchronizer(new PatchPartsSynchronizer(container(), this));
    // The MIDI tab's defaults hold from now, whenever its units are made.
    for (int part = 0; part < PatchEtcMidiUnitContainerWidget::PartCount; ++part)
        PatchEtcMidiUnitWidget::registerChannelDefaults(part);
    m_ui->tabWidget->setMinimumSize(10, 10);

    buildZoneTab();
    // Shown only for models that send zone MIDI (changeZoneMidiTabVisible); the page
    // stays alive for that.
    m_ui->tabWidget->removeTab(m_ui->tabWidget->indexOf(m_ui->tabZoneMidi));
    buildUnitTabs();
    prepareMultiFunctionKeyTab();
    m_ui->tabWidget->setCurrentIndex(0);

    m_nameLineEdit = new EditorPartsLineEdit(this);
    m_nameLineEdit->setObjectName(QStringLiteral("nameLineEdit"));
    setupParts({{m_nameLineEdit, kyv::PsId::Patch::EtcName, {}, 0}});
    m_nameLineEdit->hide();

    // The units were bound after the container was handed to them.
    reload();
    m_initialized = true;
}

void PatchEditorWidget::buildZoneTab()
{
    // The row of zones sits in its tab before the units are made in it (see UnitsMadeIn).
    // Detaching the tab moves this layout, units and all, into its window.
    delete m_ui->tabZone->layout();
    auto *column = new QVBoxLayout(m_ui->tabZone);
    auto *zones = new QWidget(m_ui->tabZone);
    auto *row = new QHBoxLayout(zones);
    {
        const UnitsMadeIn inRow(this, zones);
        for (int part = 0; part < PATCH_PAGE_ZONES; ++part) {
            PatchPartUnitWidget *unit = createPartUnitWidget(part);
            initializeSubUnit(unit);
            row->addWidget(unit);
            m_partUnits.append(unit);
            connect(unit, &PatchPartUnitWidget::allSyncStateChangeRequired, this,
                    &PatchEditorWidget::setAllSyncButtonState);
            // Only a unit that takes the tone area (the publishing one) is connected to
            // it; the page's own units have no such slot and are left out in silence.
            if (part == 0 && unit->metaObject()->indexOfSlot("setPart1ToneAreaWithoutSend(int)") >= 0)
                kyv::vyro::etc::connectChecked(this, SIGNAL(part1ToneAreaChangedFromExternal(int)), unit,
                                               SLOT(setPart1ToneAreaWithoutSend(int)));
            if (part == 0) {
                connect(this, &PatchEditorWidget::part1DspLineChangedFromExternal, unit,
                        &PatchPartUnitWidget::setPart1DspLineWithoutSend);
            }
            connect(unit, &PatchPartUnitWidget::part1234Changed, this,
                    &PatchEditorWidget::part1234ChangedFromInternal);
            connect(this, &PatchEditorWidget::part1234ChangedFromExternal, unit,
                    &PatchPartUnitWidget::setPart1234DataWithoutSend);
        }
    }
    row->addItem(new QSpacerItem(0, 0, QSizePolicy::Expanding, QSizePolicy::Minimum));
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(2);

    column->addWidget(zones);
    column->addItem(new QSpacerItem(0, 0, QSizePolicy::Preferred, QSizePolicy::Expanding));

    QPixmap spacer(1, 16);
    spacer.fill(Qt::transparent);
    m_ui->tabWidget->setTabIcon(0, QIcon(spacer));
    m_ui->tabWidget->setIconSize(spacer.size());
}

void PatchEditorWidget::placeTabUnit(QWidget *placeholder, EditorWidgetBase *unit)
{
    initializeSubUnit(unit);
    auto *box = new QHBoxLayout(placeholder);
    box->setSpacing(2);
    box->setContentsMargins(0, 0, 0, 0);
    box->addWidget(unit);
}

void PatchEditorWidget::placeLateTabUnit(QWidget *placeholder, EditorWidgetBase *unit)
{
    placeholder->removeEventFilter(this);
    UndoLock noUndo(this);
    ContainerLock noStores(container());
    placeTabUnit(placeholder, unit);
    unit->reload();
    if (placeholder->isVisible())
        unit->show();
}

template<class Unit> Unit *PatchEditorWidget::lateTabUnit(Unit *&unit, QWidget *placeholder)
{
    if (!unit && m_initialized) {
        unit = new Unit(placeholder);
        placeLateTabUnit(placeholder, unit);
    }
    return unit;
}

PatchEtcControllerUnitWidget *PatchEditorWidget::controllerUnit()
{
    return lateTabUnit(m_controllerUnit, m_ui->controller);
}

PatchEtcSequencesUnitWidget *PatchEditorWidget::sequencesUnit()
{
    return lateTabUnit(m_sequencesUnit, m_ui->sequencers);
}

PatchEtcMidiUnitContainerWidget *PatchEditorWidget::midiUnitContainer()
{
    return lateTabUnit(m_midiUnitContainer, m_ui->midi);
}

PatchMultiFunctionKeyBaseWidget *PatchEditorWidget::multiFunctionKeys()
{
    const bool made = m_multiFunctionKeys;
    lateTabUnit(m_multiFunctionKeys, m_multiFunctionKeyHolder);
    if (!made && m_multiFunctionKeys)
        connect(this, &PatchEditorWidget::keyboardConnected, m_multiFunctionKeys,
                &PatchMultiFunctionKeyBaseWidget::keyboardConnected);
    return m_multiFunctionKeys;
}

void PatchEditorWidget::makeLateUnits()
{
    controllerUnit();
    sequencesUnit();
    midiUnitContainer();
    multiFunctionKeys();
}

void PatchEditorWidget::buildUnitTabs()
{
    for (QWidget *placeholder : {m_ui->controller, m_ui->sequencers, m_ui->midi})
        placeholder->installEventFilter(this);

    m_effectUnit = new PatchEtcEffectUnitWidget(this);
    connect(m_effectUnit, &PatchEtcEffectUnitWidget::dspSelectRequired, this,
            &PatchEditorWidget::dspSelectRequired);
    connect(this, &PatchEditorWidget::dspNumberChangedFromExternal, m_effectUnit,
            &PatchEtcEffectUnitWidget::setDspNumberWithoutSend);
    connect(this, &PatchEditorWidget::masterDspLineChangedFromExternal, m_effectUnit,
            &PatchEtcEffectUnitWidget::setDspLineWithoutSend);
    placeTabUnit(m_ui->effect, m_effectUnit);
}

// The tab holds an empty holder until it is first shown, in the page or in the window it
// was detached into (detaching takes the tab's layout, holder and all, along). The other
// tabs' placeholders come from the form.
void PatchEditorWidget::prepareMultiFunctionKeyTab()
{
    m_multiFunctionKeyHolder = new QWidget(m_ui->tabMultiFuncKey);
    auto *layout = new QHBoxLayout(m_ui->tabMultiFuncKey);
    layout->addWidget(m_multiFunctionKeyHolder);
    m_multiFunctionKeyHolder->installEventFilter(this);
}

bool PatchEditorWidget::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::Show) {
        // A unit made when its tab is first shown reads what it shows from the keyboard (the
        // sequencers' data names): showing the tab then is one keyboard wait, as a tab of
        // the Parameter Edit page built on its first show is.
        const bool made = (watched == m_multiFunctionKeyHolder && m_multiFunctionKeys) ||
            (watched == m_ui->controller && m_controllerUnit) ||
            (watched == m_ui->sequencers && m_sequencesUnit) ||
            (watched == m_ui->midi && m_midiUnitContainer);
        std::optional<kyv::vyro::gui::WaitingNotifierWindow> keyboardWait;
        if (!made && m_initialized)
            keyboardWait.emplace();
        if (watched == m_multiFunctionKeyHolder)
            multiFunctionKeys();
        else if (watched == m_ui->controller)
            controllerUnit();
        else if (watched == m_ui->sequencers)
            sequencesUnit();
        else if (watched == m_ui->midi)
            midiUnitContainer();
    }
    return EditorWidgetBase::eventFilter(watched, event);
}

void PatchEditorWidget::reloadListItems_Substance()
{
    installItemLists(kyv::ted::data::PsItemStringTable::s_instance);
}

void PatchEditorWidget::installItemLists(kyv::ted::data::PsItemStringTable &table)
{
    PatchItemLists::install(table);
    // The MF-Key tab's lists, whenever its units are made.
    PatchMultiFunctionKeyBaseWidget::installItemLists(table);
}

QList<PartsSyncButton *> PatchEditorWidget::syncButtons() const
{
    QList<PartsSyncButton *> buttons;
    for (const PatchPartUnitWidget *unit : m_partUnits)
        buttons.append(unit->syncButton());
    return buttons;
}

QLineEdit *PatchEditorWidget::nameLineEdit() const
{
    return m_nameLineEdit;
}

void PatchEditorWidget::changeZoneMidiTabVisible(bool on)
{
    const int index = m_ui->tabWidget->indexOf(m_ui->tabZoneMidi);
    if (on && index == -1)
        m_ui->tabWidget->insertTab(m_ui->tabWidget->indexOf(m_ui->tabZone) + 1, m_ui->tabZoneMidi,
                                   QStringLiteral("Zone MIDI"));
    else if (!on && index != -1)
        m_ui->tabWidget->removeTab(index);
}

void PatchEditorWidget::setDetachedWindowVisibles(bool visible)
{
    m_ui->tabWidget->setDetachedWindowVisibles(visible);
    EditorWidgetBase::setDetachedWindowVisibles(visible);
}

ZQ_REGISTER_EDITOR_PAGE(PatchEditorWidget)

}  // namespace kyv::ted::gui

#include "moc_patcheditorwidget.cpp"
