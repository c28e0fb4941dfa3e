/*
 * Holds a value string in a widget that is never shown; setData stores it and requests the same
 * string.
 */
#include "editor/editorpartshidden.h"

namespace kyv::ted::gui {

EditorPartsHidden::EditorPartsHidden(QWidget *parent)
    : QWidget(parent)
{
    hide();
}

void EditorPartsHidden::setData(QString value)
{
    setValueFromString(value);
    emit psDataChangeRequired(value);
}

}  // namespace kyv::ted::gui

#include "moc_editorpartshidden.cpp"
