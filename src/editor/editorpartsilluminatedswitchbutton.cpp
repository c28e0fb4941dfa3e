/*
 * Maps an on/off lamp to a parameter's two texts. A loaded string picks the state, each
 * stateChanged becomes a request carrying the matching text, and assignItemList replaces the
 * texts.
 */
#include "editor/editorpartsilluminatedswitchbutton.h"

namespace kyv::ted::gui {

namespace {

const QStringList &noStrings()
{
    // Values are compared after lower-casing, so "OFF" and "No" also mean off.
    static const QStringList words{QStringLiteral(""),   QStringLiteral("off"), QStringLiteral("false"),
                                   QStringLiteral("x"),  QStringLiteral("0"),   QStringLiteral("no"),
                                   QStringLiteral("ng"), QStringLiteral("unchecked")};
    return words;
}

}  // namespace

EditorPartsIlluminatedSwitchButton::EditorPartsIlluminatedSwitchButton(QWidget *parent)
    : IlluminatedSwitchButton(parent)
    , m_offText(QStringLiteral("0"))
    , m_onText(QStringLiteral("1"))
{
    connect(this, qOverload<bool>(&IlluminatedSwitchButton::stateChanged), this,
            &EditorPartsIlluminatedSwitchButton::emitPsDataChangeRequired);
}

void EditorPartsIlluminatedSwitchButton::setValueFromString(QString value)
{
    // Example: with the texts "Off" and "On", "On" turns it on; "off" misses the exact match but
    // its lower case is in the list, so it means off; "7" turns it on.
    if (value == m_onText)
        setOnOff(true);
    else if (value == m_offText)
        setOnOff(false);
    else
        setOnOff(!noStrings().contains(value.toLower()));
}

void EditorPartsIlluminatedSwitchButton::assignItemList(QStringList list)
{
    // A list of fewer than two entries restores the "0"/"1" pair rather than reading past its end.
    if (list.size() < 2)
        list = QStringList{QStringLiteral("0"), QStringLiteral("1")};
    m_offText = list.at(0);
    m_onText = list.at(1);
}

QString EditorPartsIlluminatedSwitchButton::getWidgetValueAsString()
{
    return isOn() ? m_onText : m_offText;
}

void EditorPartsIlluminatedSwitchButton::setupByPsAttribute(const kyv::vyro::sysex::PS::ParameterAttrib &attrib)
{
    setOnOff(attrib.defaultValue != 0);
}

void EditorPartsIlluminatedSwitchButton::emitPsDataChangeRequired(bool on)
{
    emit psDataChangeRequired(on ? m_onText : m_offText);
}

}  // namespace kyv::ted::gui

#include "moc_editorpartsilluminatedswitchbutton.cpp"
