/*
 * Lets QLineEdit handle each key first, then emits its code, so listeners see the already updated
 * text.
 */
#include "editor/simplefaderlineedit.h"

#include <QKeyEvent>

namespace kyv::ted::gui {

SimpleFaderLineEdit::SimpleFaderLineEdit(QWidget *parent)
    : QLineEdit(parent)
{
}

void SimpleFaderLineEdit::keyPressEvent(QKeyEvent *event)
{
    const int key = event->key();
    QLineEdit::keyPressEvent(event);
    emit keyPressed(key);
}

}  // namespace kyv::ted::gui

#include "moc_simplefaderlineedit.cpp"
