#include "transfer/trashlabel.h"

#include "files/mimedata.h"
#include "transfer/basetreeview.h"

#include <QDragEnterEvent>

namespace kyv::vyro::gui {

bool isTrashablePayload(const QMimeData *mimeData)
{
    const auto *payload = qobject_cast<const data::MimeData *>(mimeData);
    return payload && payload->m_deletable;
}

void sendDroppedRowsToTrash(const QMimeData *mimeData)
{
    const auto *payload = qobject_cast<const data::MimeData *>(mimeData);
    if (!payload)
        return;
    // The source list still has the dragged rows selected.
    if (auto *list = qobject_cast<BaseTreeView *>(payload->m_sourceWidget))
        list->sendToTrash();
}

TrashLabel::TrashLabel(QWidget *parent)
    : QLabel(parent)
    , m_closed(QStringLiteral(":/images/trash.png"))
    , m_opened(QStringLiteral(":/images/trash2.png"))
{
    showCan(false);
}

void TrashLabel::showCan(bool open)
{
    m_open = open;
    setPixmap(open ? m_opened : m_closed);
}

void TrashLabel::dragEnterEvent(QDragEnterEvent *event)
{
    if (isTrashablePayload(event->mimeData())) {
        event->accept();
        showCan(true);
    } else {
        event->ignore();
    }
}

void TrashLabel::dragLeaveEvent(QDragLeaveEvent *event)
{
    event->accept();
    showCan(false);
}

void TrashLabel::dropEvent(QDropEvent *event)
{
    event->accept();
    showCan(false);
    sendDroppedRowsToTrash(event->mimeData());
}

}  // namespace kyv::vyro::gui
