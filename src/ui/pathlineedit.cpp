/*
 * Forwards every textChanged as textChangedOriginal; setPathText sets the given text unchanged.
 */
#include "ui/pathlineedit.h"

namespace kyv::vyro::gui {

PathLineEdit::PathLineEdit(QWidget *parent)
    : QLineEdit(parent)
{
    connect(this, &QLineEdit::textChanged, this, &PathLineEdit::textChangedOriginal);
}

void PathLineEdit::setPathText(QString rawPath)
{
    setText(rawPath);
}

}  // namespace kyv::vyro::gui

#include "moc_pathlineedit.cpp"
