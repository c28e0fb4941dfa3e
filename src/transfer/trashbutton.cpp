/*
 * A push-button trash can: it takes any drag, shows checked while the drag is over it, and on a
 * drop hands the rows to the list they came from.
 */
#include "transfer/trashbutton.h"

#include "transfer/trashlabel.h"

#include <QDragEnterEvent>
#include <QMessageBox>

namespace kyv::vyro::gui {

TrashButton::TrashButton(QWidget *parent)
    : QPushButton(parent)
{
}

void TrashButton::showButtonMessage()
{
    QMessageBox::about(this, QString(), QStringLiteral("If you drop item to this button, delete items."));
}

void TrashButton::dragEnterEvent(QDragEnterEvent *event)
{
    event->accept();
    // Checkable only while a drag hovers, so a click never leaves it checked.
    setCheckable(true);
    setChecked(true);
}

void TrashButton::dragLeaveEvent(QDragLeaveEvent *event)
{
    event->accept();
    setChecked(false);
    setCheckable(false);
}

void TrashButton::dropEvent(QDropEvent *event)
{
    event->accept();
    setChecked(false);
    setCheckable(false);
    sendDroppedRowsToTrash(event->mimeData());
}

}  // namespace kyv::vyro::gui

#include "moc_trashbutton.cpp"
