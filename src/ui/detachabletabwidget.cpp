/*
 * Moves tab pages into parentless windows and back. detachTab() hands the page's layout to a new
 * window and fills the page with a placeholder label. When the window closes, its closing() signal
 * returns the layout through restoreTab(), which deletes the label and the window. Two maps, one
 * keyed by page and one by window, track this state. A static list of all live widgets lets the
 * main window save and restore every detached state at once.
 */
#include "ui/detachabletabwidget.h"

#include "base/detachabletabsettings.h"
#include "ui/detachablewindow.h"

#include <QCursor>
#include <QLabel>
#include <QMenu>
#include <QSpacerItem>
#include <QTabBar>
#include <QVBoxLayout>
#include <QVariant>

namespace kyv::vyro::gui {

QList<DetachableTabWidget *> DetachableTabWidget::s_allList;
QPointer<QSettings> DetachableTabWidget::s_restoredFrom;

DetachableTabWidget::DetachableTabWidget(QWidget *parent) : QTabWidget(parent)
{
    tabBar()->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(tabBar(), &QWidget::customContextMenuRequested, this, &DetachableTabWidget::onPopupMenuRequested);
    s_allList.append(this);
}

DetachableTabWidget::~DetachableTabWidget()
{
    // The main window walks the list when it closes; a widget gone earlier must not be
    // found there.
    s_allList.removeAll(this);
    // Detached windows have no parent; they hold the pages' contents and go with them.
    const QList<DetachableWindow *> windows = m_windows.values();
    // The maps are emptied before the windows go, and each window is disconnected first, so its
    // closing cannot reach restoreTab() on a widget that is being destroyed.
    m_windows.clear();
    m_placeholders.clear();
    for (DetachableWindow *window : windows) {
        window->disconnect(this);
        delete window;
    }
}

std::unique_ptr<QMenu> DetachableTabWidget::createPopupMenu(int index) const
{
    auto menu = std::make_unique<QMenu>();
    QAction *detach = menu->addAction(tr("Detach"));
    // For index -1 widget() is null, which is never a key, so Detach stays enabled;
    // onPopupMenuRequested then ignores the choice.
    if (isDetached(index))
        detach->setEnabled(false);
    return menu;
}

void DetachableTabWidget::onPopupMenuRequested(const QPoint &pos)
{
    const int index = tabBar()->tabAt(pos);
    std::unique_ptr<QMenu> menu = createPopupMenu(index);
    const QAction *chosen = menu->exec(QCursor::pos());
    // Any chosen action detaches, since Detach is the menu's only action.
    if (chosen && index >= 0)
        detachTab(index, true);
}

void DetachableTabWidget::detachTab(int index, bool visible)
{
    QWidget *page = widget(index);
    if (!page || m_windows.contains(page))
        return;
    emit tabAboutToDetach(page);

    auto *window = new DetachableWindow(nullptr);
    const auto title = m_detachedWindowTitles.constFind(page);
    window->setWindowTitle(title != m_detachedWindowTitles.constEnd() ? *title : tabText(index));
    // The window gets the page's layout and the tab's index, and hands both back through closing()
    // to restoreTab().
    window->setup(page->layout(), index);
    connect(window, &DetachableWindow::closing, this, &DetachableTabWidget::restoreTab);

    auto *placeholderLayout = new QVBoxLayout(page);
    auto *label = new QLabel(tr("Detached."), page);
    placeholderLayout->addWidget(label);
    placeholderLayout->addItem(new QSpacerItem(0, 0, QSizePolicy::Preferred, QSizePolicy::Expanding));

    m_windows.insert(page, window);
    m_placeholders.insert(window, label);

    // A page whose dynamic property RESIZE_AT_DETACH is set opens at its current size.
    if (page->property("RESIZE_AT_DETACH").toBool())
        window->resize(page->width(), page->height());
    window->setVisible(visible);
}

void DetachableTabWidget::restoreTab(QLayout *layout, int tabIndex)
{
    // The window knows the index its tab had when it was detached; the page it belongs
    // to is the one it was made for, wherever that tab is now.
    auto *window = qobject_cast<DetachableWindow *>(sender());
    // When a window calls this, the page is the one mapped to that window; a direct call takes the
    // page at tabIndex and looks up its window in the map.
    QWidget *page = window ? m_windows.key(window) : widget(tabIndex);
    if (!window)
        window = m_windows.value(page);
    if (page) {
        // The placeholder layout is deleted first so that the page can take the returned layout.
        delete page->layout();
        if (layout)
            page->setLayout(layout);  // takes the layout back from the window, with its widgets
    }
    m_windows.remove(page);
    if (QLabel *label = m_placeholders.take(window))
        delete label;
    // The window is not used again; the next Detach builds a new one.
    if (window) {
        window->disconnect(this);
        // deleteLater is used because this normally runs inside the window's own closing()
        // emission.
        window->deleteLater();
    }
}

QWidget *DetachableTabWidget::getWidget(int index) const
{
    if (DetachableWindow *window = detachedWindow(index))
        return window;
    return widget(index);
}

void DetachableTabWidget::setDetachedWindowTitle(QWidget *page, const QString &title)
{
    m_detachedWindowTitles.insert(page, title);
}

void DetachableTabWidget::setDetachedWindowVisibles(bool visible)
{
    for (DetachableWindow *window : std::as_const(m_windows))
        window->setVisible(visible);
}

QString DetachableTabWidget::settingsKey(int index) const
{
    // An ID of "main" and a tab text of "Phrase" give "main-Phrase"; a renamed tab loses its
    // stored state.
    return property("ID").toString() + QLatin1Char('-') + tabText(index);
}

void DetachableTabWidget::restoreAllDetachedTabs(QSettings *settings)
{
    // Kept for tab widgets not yet shown; as a QPointer it becomes null if the settings object is
    // deleted.
    s_restoredFrom = settings;
    for (DetachableTabWidget *tabs : std::as_const(s_allList))
        tabs->restoreDetachedTabs(settings, false);
}

void DetachableTabWidget::restoreDetachedTabs(QSettings *settings, bool visible)
{
    // Set first, so a widget restored at start-up does not restore again when it is shown.
    m_restored = true;
    for (int i = 0; i < count(); ++i) {
        etc::DetachableTabSettings record;
        record.id = settingsKey(i);
        record.load(settings, record.id);
        if (!record.detached)
            continue;
        // After this, getWidget(i) is the new window, which takes the stored geometry and the
        // visibility the caller asked for.
        detachTab(i, false);
        if (record.geometry.isValid())
            getWidget(i)->setGeometry(record.geometry);
        getWidget(i)->setVisible(visible);
    }
}

void DetachableTabWidget::showEvent(QShowEvent *event)
{
    if (!m_restored && s_restoredFrom)
        restoreDetachedTabs(s_restoredFrom, true);
    QTabWidget::showEvent(event);
}

void DetachableTabWidget::saveAllDetachedTabs(QSettings *settings)
{
    for (DetachableTabWidget *tabs : std::as_const(s_allList)) {
        for (int i = 0; i < tabs->count(); ++i) {
            const QWidget *shown = tabs->getWidget(i);
            etc::DetachableTabSettings record;
            record.id = tabs->settingsKey(i);
            record.detached = tabs->isDetached(i);
            // An attached tab records its page's geometry too; restore reads the geometry only
            // when detached is true.
            record.geometry = shown->geometry();
            record.maximized = shown->isMaximized();
            record.save(settings);
        }
    }
}

}  // namespace kyv::vyro::gui

#include "moc_detachabletabwidget.cpp"
