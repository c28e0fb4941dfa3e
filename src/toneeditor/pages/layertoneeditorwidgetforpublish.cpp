/*
 * Builds the embeddable layer-tone page in two parts. A split list is read once per process from a
 * tab-separated resource and feeds the oscillators' split boxes. The page takes the plain page's
 * oscillator units and moves their contents into a detachable tab widget. modifyWidgetPlacement
 * gives each unit a Layer tab with a sync button, moves the ETC widget to its own tab and leaves
 * Common empty. assignToneEditorWidget fills Common, and it does nothing until
 * modifyWidgetPlacement has created that tab.
 */
#include "toneeditor/pages/layertoneeditorwidgetforpublish.h"

#include "ui_layertoneeditorwidget.h"

#include "base/keyboardinfo.h"
#include "catalogue/psids.h"
#include "editor/editorpageregistry.h"
#include "editor/partssyncbutton.h"
#include "editors/tone/toneeditorwidget.h"
#include "psdata/psitemstringtable.h"
#include "toneeditor/pages/layertoneoscunitwidgetforpublish.h"
#include "ui/detachabletabwidget.h"

#include <QFile>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QIODevice>
#include <QTabBar>

#include <mutex>

namespace kyv::ted::gui {

namespace {

// Number of Layer tabs; oscillator units past the sixth get no tab and no sync button.
constexpr int LAYER_PUBLISH_OSC_TABS = 6;
// A row needs the UI number, the name and the actual number; any further fields are ignored.
constexpr qsizetype LAYER_SPLIT_FIELDS = 3;

}  // namespace

// --- split list ---

struct LayerToneSplitList::Lists {
    // UI numbers and names are appended together, so index i of each comes from the same row.
    QList<unsigned int> uiNumbers;
    QStringList names;
    // Maps UI number to actual number; QHash::insert replaces, so a repeated UI number keeps its
    // last row.
    QHash<unsigned int, unsigned int> actualNumbers;
    // Actual number to the first UI number that plays it.
    QHash<unsigned int, unsigned int> firstUiNumbers;
};

QList<LayerToneSplitRow> LayerToneSplitList::readRows(QIODevice *device)
{
    QList<LayerToneSplitRow> rows;
    // A null device yields no rows.
    if (!device)
        return rows;
    while (!device->atEnd()) {
        // Trimming runs before the split, so trailing tabs are lost: "5\tname\t" becomes two
        // fields and is skipped.
        const QStringList fields =
            QString::fromLatin1(device->readLine()).trimmed().split(QLatin1Char('\t'), Qt::KeepEmptyParts);
        if (fields.size() < LAYER_SPLIT_FIELDS)
            continue;
        // Numbers are parsed in base 10, and a field that is not a number becomes 0. Example:
        // "3\tPiano\t17" gives {3, "Piano", 17}.
        rows.append({fields.at(0).toUInt(nullptr, 10), fields.at(1), fields.at(2).toUInt(nullptr, 10)});
    }
    return rows;
}

const LayerToneSplitList::Lists &LayerToneSplitList::lists()
{
    // Built by the first caller of any thread, exactly once; the others wait for it.
    static const Lists loaded = [] {
        Lists lists;
        // The resource folder is the current keyboard's mxNumber, read only at this single build.
        QFile file(QStringLiteral(":/") + kyv::vyro::data::KeyboardInfo::sm_nowKeyboard->mxNumber() +
                   QStringLiteral("/LayerToneSplits.txt"));
        if (!file.open(QIODevice::ReadOnly))
            return lists;
        for (const LayerToneSplitRow &row : readRows(&file)) {
            lists.uiNumbers.append(row.uiNumber);
            lists.names.append(row.name);
            // Example: rows (1,A,17) then (4,B,17) give actualNumbers 1→17 and 4→17, while
            // firstUiNumbers keeps 17→1.
            lists.actualNumbers.insert(row.uiNumber, row.actualNumber);
            if (!lists.firstUiNumbers.contains(row.actualNumber))
                lists.firstUiNumbers.insert(row.actualNumber, row.uiNumber);
        }
        return lists;
    }();
    return loaded;
}

const QList<unsigned int> &LayerToneSplitList::uiNumbers()
{
    return lists().uiNumbers;
}

const QStringList &LayerToneSplitList::names()
{
    return lists().names;
}

const QHash<unsigned int, unsigned int> &LayerToneSplitList::actualNumbers()
{
    return lists().actualNumbers;
}

qint64 LayerToneSplitList::uiNumberOf(unsigned int actualNumber)
{
    const QHash<unsigned int, unsigned int> &first = lists().firstUiNumbers;
    const auto found = first.constFind(actualNumber);
    // A qint64 holds every unsigned int plus -1 for not found; with the rows above, uiNumberOf(17)
    // gives 1.
    return found == first.constEnd() ? -1 : qint64(found.value());
}

// --- page ---

LayerToneEditorWidgetForPublish::LayerToneEditorWidgetForPublish(QWidget *parent)
    : LayerToneEditorWidget(parent)
    , m_tabWidget(new kyv::vyro::gui::DetachableTabWidget(this))
{
    m_tabWidget->setProperty("ID", QStringLiteral("VornLayerEdit"));
}

LayerToneEditorWidgetForPublish::~LayerToneEditorWidgetForPublish() = default;

void LayerToneEditorWidgetForPublish::reloadListItems_OscSplit()
{
    // Item i shows name i and stands for UI number i; the preset split names of the
    // plain page are not offered.
    kyv::ted::data::PsItemStringTable::s_instance.assign(
        {kyv::vyro::sysex::PS::LayerTone, PsId::LayerTone::OscSplitUiNumber.id}, LayerToneSplitList::names(),
        LayerToneSplitList::uiNumbers());
}

LayerToneOscUnitWidget *LayerToneEditorWidgetForPublish::createOscUnitWidget(int index)
{
    // Each oscillator is the publish variant, whose split box edits the UI number instead of the
    // actual split number.
    return new LayerToneOscUnitWidgetForPublish(index, this);
}

QLayout *LayerToneEditorWidgetForPublish::createOscWidgetLayout(QWidget *holder)
{
    // The units stay here, emptied: their contents move to the tabs.
    return new QHBoxLayout(holder);
}

// The index is unused: units go into one row in creation order.
void LayerToneEditorWidgetForPublish::addOscWidgetToLayout(QLayout *layout, QWidget *unit, int)
{
    layout->addWidget(unit);
}

void LayerToneEditorWidgetForPublish::modifyWidgetPlacement()
{
    // A widget accepts a new layout only once its old one is gone; deleting the layout leaves the
    // child widgets alive and parented to the page.
    delete layout();
    auto *pageLayout = new QHBoxLayout(this);
    pageLayout->addWidget(m_tabWidget);

    QList<QWidget *> tabs;
    // The six Layer tabs are added first, so tab indices 0 to 5 match oscillator indices when the
    // sync buttons are attached below; ETC becomes tab 6 and Common tab 7.
    for (int layer = 1; layer <= LAYER_PUBLISH_OSC_TABS; ++layer) {
        tabs.append(new QWidget);
        m_tabWidget->addTab(tabs.last(), QStringLiteral("Layer %1").arg(layer));
    }
    auto *etcPage = new QWidget;
    m_tabWidget->addTab(etcPage, QStringLiteral("ETC"));
    m_commonPage = new QWidget;
    m_tabWidget->addTab(m_commonPage, QStringLiteral("Common"));

    // Bounded by both counts, so fewer units leave the later Layer tabs empty.
    for (int index = 0; index < LAYER_PUBLISH_OSC_TABS && index < oscUnits().size(); ++index) {
        assignWidgetToTopLeft(tabs.at(index), oscUnits().at(index)->contentsWidget(), false);
        // The button's name is the unit index as text, the same name each oscillator unit
        // registers its parts under with the synchronizer.
        auto *button = new PartsSyncButton(synchronizer(), QString::number(index), this);
        connect(button, &PartsSyncButton::allSyncStateChangeRequired, this,
                &LayerToneEditorWidgetForPublish::setAllSyncButtonState);
        connect(button, qOverload<QWidget *, bool>(&PartsSyncButton::stateChanged), this,
                &LayerToneEditorWidgetForPublish::appendSynchronizerUndoBufferItem);
        m_tabWidget->tabBar()->setTabButton(index, QTabBar::RightSide, button);
        m_syncButtons.append(button);
    }

    assignWidgetToTopLeft(etcPage, ui()->etcWidget, false);
    // The original root is hidden because the contents it showed now live in the tabs.
    ui()->root->hide();
}

void LayerToneEditorWidgetForPublish::assignToneEditorWidget(ToneEditorWidget *tonePage)
{
    // Does nothing for a null page, or before modifyWidgetPlacement has made the Common tab.
    if (!tonePage || !m_commonPage)
        return;
    auto *group = new QGroupBox;
    // Zero margins keep the group box frame tight around the tone page's common controls.
    auto *groupRow = new QHBoxLayout(group);
    groupRow->setContentsMargins(0, 0, 0, 0);
    groupRow->addWidget(tonePage->commonBase());
    auto *holder = new QWidget;
    auto *holderRow = new QHBoxLayout(holder);
    holderRow->addWidget(group);
    assignWidgetToTopLeft(m_commonPage, holder, true);
}

void LayerToneEditorWidgetForPublish::setDetachedWindowVisibles(bool visible)
{
    // The detached tab windows are switched as well as whatever the base page shows.
    m_tabWidget->setDetachedWindowVisibles(visible);
    LayerToneEditorWidget::setDetachedWindowVisibles(visible);
}

ZQ_REGISTER_EDITOR_PAGE(LayerToneEditorWidgetForPublish)

}  // namespace kyv::ted::gui

#include "moc_layertoneeditorwidgetforpublish.cpp"
