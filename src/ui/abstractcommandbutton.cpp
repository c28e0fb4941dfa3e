/*
 * Constructor only; the owner sets the communicator and hooks afterwards.
 */
#include "ui/abstractcommandbutton.h"

namespace kyv::vyro::gui {

AbstractCommandButton::AbstractCommandButton(QWidget *parent) : QToolButton(parent)
{
}

}  // namespace kyv::vyro::gui

#include "moc_abstractcommandbutton.cpp"
