/*
 * Gives the combo box pop-up completion drawn from its own items; text the user types is never
 * added as an item.
 */
#include "editor/obsoletelookupcombobox.h"

#include <QCompleter>

namespace kyv::ted::gui {

ObsoleteLookupComboBox::ObsoleteLookupComboBox(QWidget *parent)
    : EditorPartsComboBox(parent)
{
    setEditable(true);
    setInsertPolicy(QComboBox::NoInsert);
    // The completer reads the box's own item model, so it offers every item that the box holds.
    auto *completer = new QCompleter(model(), this);
    completer->setCaseSensitivity(Qt::CaseInsensitive);
    completer->setCompletionMode(QCompleter::PopupCompletion);
    setCompleter(completer);
}

}  // namespace kyv::ted::gui

#include "moc_obsoletelookupcombobox.cpp"
