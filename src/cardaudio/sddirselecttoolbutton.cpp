/*
 * Shows a tool button whose drop-down menu is rebuilt from the detected SD card volumes each time
 * it opens, with a folder list kept in the same order as the menu's actions. Picking an entry, by
 * a click or by selectSpecifiedPathItem triggering it, runs emitSelectedSignal. That slot maps the
 * action back to its folder by position, remembers the path and announces the name, then the
 * folder.
 */
#include "cardaudio/sddirselecttoolbutton.h"

#include "base/sdcarddirectory.h"
#include "base/sdcardvolumename.h"

#include <QAction>
#include <QFileInfo>
#include <QMenu>

namespace kyv::vyro::gui {

namespace {
const QString s_notFoundString = QStringLiteral("<Not Found>");
}

SdDirSelectToolButton::SdDirSelectToolButton(QWidget *parent)
    : QToolButton(parent)
    , m_menu(new QMenu(this))
{
    setPopupMode(QToolButton::InstantPopup);
    setMenu(m_menu);
    connect(m_menu, &QMenu::aboutToShow, this, &SdDirSelectToolButton::setSdDirToMenu);
    connect(m_menu, &QMenu::triggered, this, &SdDirSelectToolButton::emitSelectedSignal);
}

SdDirSelectToolButton::~SdDirSelectToolButton() = default;

bool SdDirSelectToolButton::isSameFolder(const QDir &a, const QDir &b)
{
    // Plain text match first; canonical paths then resolve links, and canonicalPath is empty for a
    // folder that does not exist, so two missing folders never match here.
    if (QDir::cleanPath(a.absolutePath()) == QDir::cleanPath(b.absolutePath()))
        return true;
    const QString canonicalA = a.canonicalPath();
    const QString canonicalB = b.canonicalPath();
    return !canonicalA.isEmpty() && canonicalA == canonicalB;
}

void SdDirSelectToolButton::setSdDirToMenu()
{
    m_menu->clear();
    m_dirList.clear();
    const QList<QFileInfo> volumes = etc::SdCardDirectory::get();
    for (const QFileInfo &volume : volumes) {
        const QString path = volume.absoluteFilePath();
        m_dirList.append(QDir(path));
        m_menu->addAction(etc::SdCardVolumeName::get(path));
    }
    // Added only when no volume was found; emitSelectedSignal ignores this placeholder by its
    // text.
    if (m_menu->actions().isEmpty())
        m_menu->addAction(s_notFoundString);
}

void SdDirSelectToolButton::emitSelectedSignal(QAction *action)
{
    if (!action) {
        emit selected(QString());
        emit selected(QDir(QString()));
        return;
    }
    if (action->text() == s_notFoundString)
        return;
    const int i = int(m_menu->actions().indexOf(action));
    emit selected(action->text());
    // The name is announced even when the index has no folder; m_lastSelectedPath is set before
    // the folder signal, so its receivers already see the new path.
    if (i >= 0 && i < m_dirList.size()) {
        m_lastSelectedPath = m_dirList.at(i).absolutePath();
        emit selected(m_dirList.at(i));
    }
}

void SdDirSelectToolButton::selectSpecifiedPathItem(QString path)
{
    const QList<QAction *> actions = m_menu->actions();
    // An empty path would name the working folder.
    if (!path.isEmpty()) {
        const QDir wanted(path);
        // Matches against the lists built at the last menu opening; before the first opening both
        // are empty and the empty selection is announced.
        for (int i = 0; i < m_dirList.size() && i < actions.size(); ++i) {
            if (isSameFolder(m_dirList.at(i), wanted) && m_dirList.at(i).exists()) {
                // trigger() reaches emitSelectedSignal through the menu's triggered signal, so a
                // restore announces exactly what a click would.
                actions.at(i)->trigger();
                return;
            }
        }
    }
    emitSelectedSignal(nullptr);
    setButtonText(QStringLiteral("Select"));
}

void SdDirSelectToolButton::selectLastSelectedItem()
{
    selectSpecifiedPathItem(m_lastSelectedPath);
}

void SdDirSelectToolButton::setButtonText(QString s)
{
    setText(s + QStringLiteral("  "));
}

}  // namespace kyv::vyro::gui

#include "moc_sddirselecttoolbutton.cpp"
