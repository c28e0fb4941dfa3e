/*
 * Shows a closed or open trash can and lets only deletable MimeData payloads be dropped on it. On
 * a drop the can closes and sendDroppedRowsToTrash runs: when keyboard areas are to be cleared it
 * asks the user first, naming each area, and then tells the source list to send its still-selected
 * rows to the trash. The list does the deleting in its own way; this file only confirms and
 * forwards.
 */
#include "transfer/trashlabel.h"

#include "files/mimedata.h"
#include "base/datacategory.h"
#include "base/keyboardinfo.h"
#include "transfer/basetreeview.h"
#include "transfer/keyboardtreeview.h"
#include "ui/messagedialog.h"

#include <QDragEnterEvent>

namespace kyv::vyro::gui {

bool isTrashablePayload(const QMimeData *mimeData)
{
    const auto *payload = qobject_cast<const data::MimeData *>(mimeData);
    return payload && payload->m_deletable;
}

namespace {

// Clearing keyboard areas cannot be undone (files go to the Trash): it is asked first,
// naming each area and what it holds.
bool confirmKeyboardAreasClear(const data::MimeData &payload)
{
    // Drags that do not come from the keyboard list, or that name no areas, need no question and
    // go ahead.
    if (!qobject_cast<KeyboardTreeView *>(payload.m_sourceWidget) || payload.m_areas.isEmpty())
        return true;
    QStringList rows;
    for (int area : payload.m_areas) {
        // Areas are absolute numbers; less the category's lowest area number they give the index
        // areaNumberToUiString takes, so area 5 with a lowest number of 1 is index 4. Without a
        // category the number is shown as it is.
        QString row = payload.m_category ? data::KeyboardInfo::sm_nowKeyboard->areaNumberToUiString(
                                               payload.m_category->psId(), sysex::PS::Store,
                                               area - data::KeyboardInfo::sm_nowKeyboard->getAreaMinNum(payload.m_category))
                                         : QString::number(area);
        const QString name = payload.m_compareInfos.value(area).name.trimmed();
        // A name is added only when it is not blank after trimming.
        if (!name.isEmpty())
            row += QLatin1Char(' ') + name;
        rows << row;
    }
    const QString what = payload.m_category ? payload.m_category->name() : QStringLiteral("data");
    // With no category and two areas, this asks "Clear 2 data areas of the keyboard?" followed by
    // both rows; a single row drops the "s".
    return MessageDialog::confirm(QStringLiteral("Clear %1 %2 area%3 of the keyboard?\n%4\n"
                                                 "Their data is deleted from the keyboard.")
                                      .arg(rows.size())
                                      .arg(what, rows.size() == 1 ? QString() : QStringLiteral("s"),
                                           rows.join(QStringLiteral(", "))));
}

}  // namespace

void sendDroppedRowsToTrash(const QMimeData *mimeData)
{
    const auto *payload = qobject_cast<const data::MimeData *>(mimeData);
    if (!payload)
        return;
    if (!confirmKeyboardAreasClear(*payload))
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
    // The can starts closed.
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
        // Ignored, so nothing else can be dropped here.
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
    // Closed before the confirmation dialog can show.
    showCan(false);
    sendDroppedRowsToTrash(event->mimeData());
}

}  // namespace kyv::vyro::gui

#include "moc_trashlabel.cpp"
