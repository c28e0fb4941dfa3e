/*
 * Lays the solo-synth page out on one detachable tab widget and builds parts of it on demand.
 * modifyWidgetPlacement fills the ten tabs: a made oscillator goes in its tab, while an empty tab
 * is watched by this page's event filter. It also puts a sync button on each oscillator tab.
 * Oscillators 2 to 6 and the virtual controllers are made when their tab is first shown or
 * detached, or an oscillator when its sync button turns on. The made-late hooks then drop the
 * watch, place the unit and widen the page's minimum size.
 */
#include "paramedit/syntheditorwidgetforpublish.h"

#include "ui_syntheditorwidget.h"

#include "editor/editorpageregistry.h"
#include "editor/partssyncbutton.h"
#include "editors/synth/synthenvelopeeditorwidget.h"
#include "editors/synth/synthlfounitwidget.h"
#include "editors/tone/toneeditorwidget.h"
#include "paramedit/synthoscunitwidgetforpublish.h"
#include "ui/detachabletabwidget.h"

#include <QEvent>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QTabBar>

namespace kyv::ted::gui {

namespace {

// Tabs 0 to 5 hold the oscillators, in the order Synth1, Synth2, PCM1, PCM2, EXT and Noise, and
// tab 8 holds the virtual controllers. Tabs 6 (LFO) and 7 (T-Filter) are used by number in
// modifyWidgetPlacement.
constexpr int SYNTH_PAGE_OSCILLATOR_TABS = 6;
constexpr int SYNTH_PAGE_VIRTUAL_CONTROLLER_TAB = 8;
constexpr int SYNTH_PAGE_UNIT_SPACING = 3;

// Without its window flags a widget that was a window of its own sits in its parent.
void synthPageEmbed(QWidget *widget)
{
    widget->setWindowFlags(Qt::Widget);
    widget->show();
}

}  // namespace

SynthEditorWidgetForPublish::SynthEditorWidgetForPublish(QWidget *parent)
    : SynthEditorWidget(parent)
    , m_tabWidget(new kyv::vyro::gui::DetachableTabWidget(this))
{
    m_tabWidget->setProperty("ID", QStringLiteral("SynthEdit"));
    // The oscillator units and the total filter's envelope go into the tabs at once.
    placeSubUnitWindowsInPage();
}

SynthOscUnitWidget *SynthEditorWidgetForPublish::createOscUnitWidget(int oscillator)
{
    // Made in its tab: a move after would re-style every widget of the unit.
    const UnitsMadeIn inTab(this, oscillator < SYNTH_PAGE_OSCILLATOR_TABS ? tabPages().at(oscillator) : nullptr);
    // An oscillator number of 6 or more gets no tab page for UnitsMadeIn. The guard stays in scope
    // while the unit is constructed here.
    return new SynthOscUnitWidgetForPublish(oscillator, this);
}

const QList<QWidget *> &SynthEditorWidgetForPublish::tabPages()
{
    // The pages are made once, on the first call. The last one, Common, becomes m_commonPage,
    // which assignToneEditorWidget needs before it can place the tone page.
    if (m_tabPages.isEmpty()) {
        const QStringList titles{QStringLiteral("Synth1"), QStringLiteral("Synth2"), QStringLiteral("PCM1"),
                                 QStringLiteral("PCM2"),   QStringLiteral("EXT"),    QStringLiteral("Noise"),
                                 QStringLiteral("LFO"),    QStringLiteral("T-Filter"), QStringLiteral("V-Ctrl"),
                                 QStringLiteral("Common")};
        for (const QString &title : titles) {
            auto *tab = new QWidget;
            m_tabWidget->addTab(tab, title);
            m_tabPages.append(tab);
        }
        m_commonPage = m_tabPages.last();
    }
    return m_tabPages;
}

void SynthEditorWidgetForPublish::assignWidget(QWidget *container, QWidget *child)
{
    EditorWidgetBase::assignWidgetToTopLeft(container, child, true);
}

void SynthEditorWidgetForPublish::modifyWidgetPlacement()
{
    // The old layout is deleted first, because a widget holds only one layout. The new layout
    // holds only the tab widget.
    delete layout();
    auto *pageLayout = new QHBoxLayout(this);
    pageLayout->addWidget(m_tabWidget);

    const QList<QWidget *> &tabs = tabPages();
    // oscUnits() holds null for a deferred oscillator. Its tab then gets this page as its event
    // filter, so the tab's first Show makes the unit.
    for (int oscillator = 0; oscillator < oscUnits().size() && oscillator < SYNTH_PAGE_OSCILLATOR_TABS; ++oscillator) {
        if (SynthOscUnitWidget *unit = oscUnits().at(oscillator))
            assignWidget(tabs.at(oscillator), unit);
        else
            tabs.at(oscillator)->installEventFilter(this);
    }

    auto *lfos = new QWidget(this);
    auto *lfoRow = new QHBoxLayout(lfos);
    lfoRow->setSpacing(SYNTH_PAGE_UNIT_SPACING);
    for (SynthLfoUnitWidget *lfo : lfoUnits())
        lfoRow->addWidget(lfo);
    assignWidget(tabs.at(6), lfos);

    auto *totalFilter = new QWidget(this);
    auto *filterRow = new QHBoxLayout(totalFilter);
    filterRow->setSpacing(SYNTH_PAGE_UNIT_SPACING);
    filterRow->addWidget(ui()->totalFilterParams);
    if (SynthTotalFilterEnvelopeEditorWidget *envelope = totalFilterEnvelopeEditor()) {
        filterRow->addWidget(envelope);
        // The envelope editor may be a window of its own, so it loses its window flags to sit in
        // the filter row.
        synthPageEmbed(envelope);
    }
    ui()->totalFilterEnvelope->hide();
    assignWidget(tabs.at(7), totalFilter);

    // The controllers' window takes its place while it is still empty.
    if (QWidget *controllers = virtualControllerWindow()) {
        assignWidget(tabs.at(SYNTH_PAGE_VIRTUAL_CONTROLLER_TAB), controllers);
        // With no units yet, the tab is watched so its first Show makes the controllers.
        if (virtualControllerUnits().isEmpty())
            tabs.at(SYNTH_PAGE_VIRTUAL_CONTROLLER_TAB)->installEventFilter(this);
    }

    for (int oscillator = 0; oscillator < SYNTH_PAGE_OSCILLATOR_TABS; ++oscillator) {
        // The sync group's name is the oscillator index as a string, the same key oscUnitMadeLate
        // passes to setActive. The button index matches the tab index, since the oscillator tabs
        // come first.
        auto *button = new PartsSyncButton(synchronizer(), QString::number(oscillator), this);
        connect(button, &PartsSyncButton::allSyncStateChangeRequired, this,
                &SynthEditorWidgetForPublish::setAllSyncButtonState);
        // After the button's own hand-over to the synchronizer, which ignores the group
        // of an oscillator not made yet: making it registers the group in that state.
        connect(button, qOverload<bool>(&PartsSyncButton::stateChanged), this, [this, oscillator](bool on) {
            if (on)
                oscUnit(oscillator);
        });
        connect(button, qOverload<QWidget *, bool>(&PartsSyncButton::stateChanged), this,
                &SynthEditorWidgetForPublish::appendSynchronizerUndoBufferItem);
        m_tabWidget->tabBar()->setTabButton(oscillator, QTabBar::RightSide, button);
        m_syncButtons.append(button);
    }

    ui()->widgetForToneEditor->hide();

    // A tab is made before it detaches, so its window never opens empty. indexOf gives -1 for a
    // page not in the list, and makeTabContents ignores that.
    connect(m_tabWidget, &kyv::vyro::gui::DetachableTabWidget::tabAboutToDetach, this, [this](QWidget *page) {
        makeTabContents(m_tabPages.indexOf(page));
    });
}

void SynthEditorWidgetForPublish::makeTabContents(qsizetype tab)
{
    // Tab indices 0 to 5 are oscillator numbers. Tabs 6, 7 and 9, and -1, make nothing here.
    if (tab >= 0 && tab < SYNTH_PAGE_OSCILLATOR_TABS)
        oscUnit(int(tab));
    else if (tab == SYNTH_PAGE_VIRTUAL_CONTROLLER_TAB)
        makeVirtualControllers();
}

void SynthEditorWidgetForPublish::setupForPublish()
{
    // The flag is kept so that an oscillator made later gets the same setup in oscUnitMadeLate.
    m_setUpForPublish = true;
    SynthEditorWidget::setupForPublish();
}

bool SynthEditorWidgetForPublish::defersOscUnit(int oscillator) const
{
    // Oscillator 0 is made with the page, 1 to 5 wait, and 6 and above are not deferred.
    return oscillator > 0 && oscillator < SYNTH_PAGE_OSCILLATOR_TABS;
}

bool SynthEditorWidgetForPublish::defersVirtualControllers() const
{
    return true;
}

void SynthEditorWidgetForPublish::oscUnitMadeLate(int oscillator)
{
    SynthOscUnitWidget *unit = oscUnits().at(oscillator);
    QWidget *tab = tabPages().at(oscillator);
    tab->removeEventFilter(this);
    if (m_setUpForPublish)
        unit->setupForPublish();
    assignWidget(tab, unit);
    // The group is activated from its button's state now, because the synchronizer ignored the
    // group's state changes while the oscillator was missing.
    if (oscillator < m_syncButtons.size() && synchronizer())
        synchronizer()->setActive(QString::number(oscillator), m_syncButtons.at(oscillator)->isOn());
    keepRoomForMadeTab();
}

void SynthEditorWidgetForPublish::virtualControllersMadeLate()
{
    tabPages().at(SYNTH_PAGE_VIRTUAL_CONTROLLER_TAB)->removeEventFilter(this);
    keepRoomForMadeTab();
}

void SynthEditorWidgetForPublish::keepRoomForMadeTab()
{
    // expandedTo only grows the minimum, so a smaller tab made later never takes back room that a
    // bigger one needed.
    setMinimumSize(minimumSize().expandedTo(minimumSizeHint()));
}

bool SynthEditorWidgetForPublish::eventFilter(QObject *watched, QEvent *event)
{
    // A made tab has had its filter removed, so only an unmade watched tab reaches a make here.
    // Tabs not in the list give -1, which does nothing.
    if (event->type() == QEvent::Show && !m_tabPages.isEmpty())
        makeTabContents(m_tabPages.indexOf(watched));
    return SynthEditorWidget::eventFilter(watched, event);
}

void SynthEditorWidgetForPublish::assignToneEditorWidget(ToneEditorWidget *tonePage)
{
    // Does nothing before tabPages has run, because m_commonPage is set there.
    if (!tonePage || !m_commonPage)
        return;
    tonePage->hideUiForSynth();
    auto *group = new QGroupBox;
    auto *groupRow = new QHBoxLayout(group);
    groupRow->setContentsMargins(0, 0, 0, 0);
    groupRow->addWidget(tonePage->commonBase());
    auto *holder = new QWidget;
    auto *holderRow = new QHBoxLayout(holder);
    holderRow->addWidget(group);
    assignWidget(m_commonPage, holder);
}

void SynthEditorWidgetForPublish::setDetachedWindowVisibles(bool visible)
{
    // Detached tab windows are shown or hidden together with the base page's own windows.
    m_tabWidget->setDetachedWindowVisibles(visible);
    SynthEditorWidget::setDetachedWindowVisibles(visible);
}

ZQ_REGISTER_EDITOR_PAGE(SynthEditorWidgetForPublish)

}  // namespace kyv::ted::gui

#include "moc_syntheditorwidgetforpublish.cpp"
