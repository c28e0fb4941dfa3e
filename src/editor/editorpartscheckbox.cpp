/*
 * Turns the check state into the value text "1" or "0" in both directions: each state change, by
 * the user or by code, is relayed as a request, and incoming text is looked up in a fixed list of
 * words that uncheck.
 */
#include "editor/editorpartscheckbox.h"

namespace kyv::ted::gui {

namespace {

const QStringList &uncheckedWords()
{
    // The empty entry makes an empty value uncheck the box.
    static const QStringList words{QStringLiteral("unchecked"), QStringLiteral("ng"), QStringLiteral("no"),
                                   QStringLiteral("0"),         QStringLiteral("x"),  QStringLiteral("false"),
                                   QStringLiteral("")};
    return words;
}

}  // namespace

EditorPartsCheckBox::EditorPartsCheckBox(QWidget *parent)
    : QCheckBox(parent)
{
    connect(this, &QCheckBox::stateChanged, this, &EditorPartsCheckBox::emitPsDataChangeRequired);
}

void EditorPartsCheckBox::emitPsDataChangeRequired(int state)
{
    // Only a fully checked state sends "1"; a partially checked state sends "0".
    emit psDataChangeRequired(state == Qt::Checked ? QStringLiteral("1") : QStringLiteral("0"));
}

void EditorPartsCheckBox::setValueFromString(QString value)
{
    // Lowercased but not trimmed: "False" unchecks, while " no" and "2" check the box.
    setChecked(!uncheckedWords().contains(value.toLower()));
}

void EditorPartsCheckBox::assignItemList(QStringList)
{
}

QString EditorPartsCheckBox::getWidgetValueAsString()
{
    return checkState() == Qt::Checked ? QStringLiteral("1") : QStringLiteral("0");
}

void EditorPartsCheckBox::setupByPsAttribute(const kyv::vyro::sysex::PS::ParameterAttrib &)
{
}

}  // namespace kyv::ted::gui

#include "moc_editorpartscheckbox.cpp"
