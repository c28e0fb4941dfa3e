/*
 * Maps a two-state switch onto the parameter's two display strings: state 0 is the first string
 * and state 1 the second. Each stateChanged becomes a request carrying the matching text, and
 * getWidgetValueAsString reads the same text back. The page therefore stores one of the two item
 * strings.
 */
#include "editor/editorpartsswitchbutton.h"

namespace kyv::ted::gui {

EditorPartsSwitchButton::EditorPartsSwitchButton(QWidget *parent)
    : StandardGuiSwitchButton(parent)
{
    connect(this, &StandardGuiSwitchButton::stateChanged, this, &EditorPartsSwitchButton::emitPsDataChangeRequired);
}

void EditorPartsSwitchButton::setValueFromString(QString value)
{
    // Any string other than the on text shows state 0, and nothing is thrown.
    setState(value == m_onText ? 1 : 0);
}

void EditorPartsSwitchButton::assignItemList(QStringList items)
{
    // Two texts are needed; a shorter list leaves the texts as they are.
    if (items.size() < 2)
        return;
    // Items after the second are ignored.
    m_offText = items.at(0);
    m_onText = items.at(1);
    setDisplayText(m_offText, m_onText);
}

QString EditorPartsSwitchButton::getWidgetValueAsString()
{
    return state() == 1 ? m_onText : m_offText;
}

// Range and default play no part here; the two texts come from assignItemList.
void EditorPartsSwitchButton::setupByPsAttribute(const kyv::vyro::sysex::PS::ParameterAttrib &)
{
}

void EditorPartsSwitchButton::emitPsDataChangeRequired(int state)
{
    // States other than 0 and 1 request nothing.
    if (state == 0)
        emit psDataChangeRequired(m_offText);
    else if (state == 1)
        emit psDataChangeRequired(m_onText);
}

}  // namespace kyv::ted::gui

#include "moc_editorpartsswitchbutton.cpp"
