#pragma once

#include <QHash>
#include <QList>
#include <QPointer>
#include <QSettings>
#include <QString>
#include <QTabWidget>

#include <memory>

class QLabel;
class QLayout;
class QMenu;
class QPoint;
class QShowEvent;

namespace kyv::vyro::gui {

class DetachableWindow;

// A tab widget whose pages can be moved into windows of their own (the tab's context
// menu offers Detach); closing such a window puts the page back. The emptied page shows
// "Detached." meanwhile. The dynamic property "ID" names the widget in the settings.
//
// Detached windows are kept by page, so tabs inserted or removed meanwhile (a tab shown
// only for some models) do not mix them up; a window closing returns its layout to its
// own page.
class DetachableTabWidget : public QTabWidget
{
    Q_OBJECT

public:
    explicit DetachableTabWidget(QWidget *parent = nullptr);
    ~DetachableTabWidget() override;

    // Every tab widget alive, in construction order.
    static QList<DetachableTabWidget *> s_allList;

    // Moves the page of tab `index` into a new window; nothing when it is detached
    // already or there is no such tab.
    void detachTab(int index, bool visible);
    // The window holding tab `index` when detached, else the tab's page.
    QWidget *getWidget(int index) const;
    // The title the page's window gets when it is next detached (else the tab text).
    void setDetachedWindowTitle(QWidget *page, const QString &title);

    bool isDetached(int index) const { return m_windows.contains(widget(index)); }
    DetachableWindow *detachedWindow(int index) const { return m_windows.value(widget(index)); }

    // The context menu of tab `index` (-1: no tab): the one action "Detach", disabled
    // when that tab is detached already.
    std::unique_ptr<QMenu> createPopupMenu(int index) const;

    // Settings key of tab `index`: the "ID" property, "-", the tab text.
    QString settingsKey(int index) const;

    // For the main window: at start-up, detach (hidden) every tab the settings record
    // as detached and give its window the stored geometry; at exit, record every tab's
    // state. Both walk s_allList. A tab widget made after the start-up restore (a page
    // built when first shown) restores its own tabs from the same settings when it is
    // first shown, its windows shown with it.
    static void restoreAllDetachedTabs(QSettings *settings);
    static void saveAllDetachedTabs(QSettings *settings);

signals:
    // Before the page of a tab moves into its window: a page that fills its tabs when
    // they are first shown fills this one now (a detached tab's page is never shown).
    void tabAboutToDetach(QWidget *page);

public slots:
    void setDetachedWindowVisibles(bool visible);

protected:
    void showEvent(QShowEvent *event) override;

private slots:
    void onPopupMenuRequested(const QPoint &pos);
    void restoreTab(QLayout *layout, int tabIndex);

private:
    void restoreDetachedTabs(QSettings *settings, bool visible);

    // The settings the start-up restore read, for tab widgets made after it.
    static QPointer<QSettings> s_restoredFrom;
    bool m_restored = false;
    QHash<QWidget *, QString> m_detachedWindowTitles;
    QHash<QWidget *, DetachableWindow *> m_windows;
    QHash<DetachableWindow *, QLabel *> m_placeholders;
};

}  // namespace kyv::vyro::gui
