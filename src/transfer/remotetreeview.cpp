/*
 * After the base drop handling, a drop of this list's own rows onto a row goes to the subclass
 * handler.
 */
#include "transfer/remotetreeview.h"

#include <QDropEvent>

namespace kyv::vyro::gui {

RemoteTreeView::RemoteTreeView(QWidget *parent)
    : BaseTreeView(parent)
{
}

void RemoteTreeView::dropEvent(QDropEvent *event)
{
    BaseTreeView::dropEvent(event);
    // Drops from elsewhere, or on empty space, keep only what the base class did.
    if (!isFromSelf(event))
        return;
    const QModelIndex index = indexAt(event->position().toPoint());
    if (!index.isValid())
        return;
    dropToSelfAreaEventProc(index, event->mimeData());
    event->accept();
}

}  // namespace kyv::vyro::gui

#include "moc_remotetreeview.cpp"
