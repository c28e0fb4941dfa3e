/*
 * Shows an EditorPartsMenu through a tool button. The parts menu stays hidden and does all the
 * value work. Its request and currentActionChanged signals are forwarded, and each change of
 * current action relabels the button with that action's path joined by " > ".
 */
#include "editor/editorpartsmenubutton.h"

#include "editor/editorpartsmenu.h"

#include <QMenu>

namespace kyv::ted::gui {

EditorPartsMenuButton::EditorPartsMenuButton(QWidget *parent)
    : QToolButton(parent)
    , m_partsMenu(new EditorPartsMenu(parent))
{
    // Without a parent widget the button keeps it, so it is never left behind.
    if (!parent)
        m_partsMenu->setParent(this);
    // The parts menu is a plain widget under the page or the button, so it is hidden to keep it
    // from drawing there.
    m_partsMenu->hide();
    // A click anywhere on the button opens the menu at once.
    setPopupMode(QToolButton::InstantPopup);
    connect(m_partsMenu, &EditorPartsMenu::psDataChangeRequired, this, &EditorPartsMenuButton::psDataChangeRequired);
    connect(m_partsMenu, &EditorPartsMenu::currentActionChanged, this, &EditorPartsMenuButton::currentActionChanged);
    // An unknown value sends a null action, so the button then reads "/ERROR".
    connect(m_partsMenu, &EditorPartsMenu::currentActionChanged, this, &EditorPartsMenuButton::setTextByAction);
}

void EditorPartsMenuButton::assignMenu(QMenu *menu)
{
    // The parts menu builds its value table and clears check marks before the button starts
    // showing the menu.
    m_partsMenu->assignMenu(menu);
    setMenu(menu);
}

void EditorPartsMenuButton::setTextByAction(QAction *action)
{
    setText(m_partsMenu->getActionPath(action).join(QStringLiteral(" > ")));
}

void EditorPartsMenuButton::setValueFromString(QString value)
{
    m_partsMenu->setValueFromString(value);
}

void EditorPartsMenuButton::assignItemList(QStringList items)
{
    m_partsMenu->assignItemList(items);
}

QString EditorPartsMenuButton::getWidgetValueAsString()
{
    return m_partsMenu->getWidgetValueAsString();
}

void EditorPartsMenuButton::setupByPsAttribute(const kyv::vyro::sysex::PS::ParameterAttrib &attrib)
{
    m_partsMenu->setupByPsAttribute(attrib);
}

}  // namespace kyv::ted::gui

#include "moc_editorpartsmenubutton.cpp"
