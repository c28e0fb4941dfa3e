/*
 * Keeps a table from value to action, built from a menu tree, and shows the chosen value by check
 * marks. A triggered action selects its own value and requests it. setValueFromString first clears
 * the marks it set before, then checks the action and each submenu action above it.
 * getWidgetValueAsString follows the checked actions down from the assigned menu to a leaf.
 */
#include "editor/editorpartsmenu.h"

#include <QAction>
#include <QMenu>
#include <QVariant>

namespace kyv::ted::gui {

namespace {

QString valueOf(const QAction *action)
{
    return action->property("VALUE").toString();
}

}  // namespace

EditorPartsMenu::EditorPartsMenu(QWidget *parent)
    : QWidget(parent)
{
}

void EditorPartsMenu::assignMenu(QMenu *menu)
{
    m_menu = menu;
    if (menu)
        setupAllAction(menu);
}

void EditorPartsMenu::setupAllAction(QMenu *menu)
{
    for (QAction *action : menu->actions()) {
        // Actions start unchecked and not checkable, so only marks set by setValueFromString ever
        // show.
        action->setChecked(false);
        action->setCheckable(false);
        // UniqueConnection keeps a second assignMenu of the same menu from connecting an action
        // twice and requesting its value twice.
        connect(action, &QAction::triggered, this, &EditorPartsMenu::emitPsDataChangeRequired, Qt::UniqueConnection);
        // Submenu actions are entered too, and actions without a VALUE are stored under the empty
        // string. When two actions share a value, the later one replaces the earlier in the table.
        m_valueTable.insert(valueOf(action), action);
        if (QMenu *sub = action->menu())
            setupAllAction(sub);
    }
}

void EditorPartsMenu::emitPsDataChangeRequired()
{
    // sender() is set only when this runs from a signal; a direct call does nothing.
    auto *action = qobject_cast<QAction *>(sender());
    if (!action)
        return;
    const QString value = valueOf(action);
    setValueFromString(value);
    emit psDataChangeRequired(value);
}

void EditorPartsMenu::setValueFromString(QString value)
{
    for (QAction *action : std::as_const(m_checked)) {
        if (action) {
            action->setChecked(false);
            action->setCheckable(false);
        }
    }
    m_checked.clear();

    QAction *action = m_valueTable.value(value);
    // An unknown value leaves nothing checked and reports no action, while currentAction keeps the
    // action it had.
    if (!action) {
        emit currentActionChanged(nullptr);
        return;
    }
    action->setCheckable(true);
    action->setChecked(true);
    m_checked.insert(action);
    m_currentAction = action;
    emit currentActionChanged(action);
    // Mark the submenus on the path, the assigned menu's own action included.
    for (auto *menu = qobject_cast<QMenu *>(action->parent()); menu; menu = qobject_cast<QMenu *>(menu->parent())) {
        QAction *menuAction = menu->menuAction();
        menuAction->setCheckable(true);
        menuAction->setChecked(true);
        m_checked.insert(menuAction);
    }
}

QString EditorPartsMenu::getWidgetValueAsString()
{
    QMenu *level = m_menu;
    while (level) {
        QAction *checked = nullptr;
        for (QAction *action : level->actions()) {
            if (action->isChecked()) {
                checked = action;
                break;
            }
        }
        // A level with nothing checked, as after an unknown value, reads back as an empty string.
        if (!checked)
            return QString();
        if (!checked->menu())
            return valueOf(checked);
        level = checked->menu();
    }
    return QString();
}

QStringList EditorPartsMenu::getActionPath(QAction *action) const
{
    if (!action)
        return {QStringLiteral("/ERROR")};
    QStringList path{action->text()};
    // Stops at the assigned menu, so its own title is left out. Example: action "Leaf" in submenu
    // "Sub" gives ["Sub", "Leaf"].
    for (auto *m = qobject_cast<QMenu *>(action->parent()); m && m != m_menu; m = qobject_cast<QMenu *>(m->parent()))
        path.prepend(m->menuAction()->text());
    return path;
}

}  // namespace kyv::ted::gui

#include "moc_editorpartsmenu.cpp"
