/*
 * Makes the keyboard picture a drop target and, optionally, a drag source. A drop counts only when
 * its payload is the application's own MimeData naming exactly one file. The lowercased extension
 * of the first URL then picks which signal fires. A drag starts once a left-button press has moved
 * past the platform drag distance, and it carries a payload marked not deletable.
 */
#include "transfer/keyboardentiretylabel.h"

#include "base/alldatacategory.h"
#include "files/mimedata.h"
#include "ui/alphapixmapcreator.h"

#include <QApplication>
#include <QDrag>
#include <QDragEnterEvent>
#include <QFileInfo>
#include <QMouseEvent>

namespace kyv::vyro::gui {

KeyboardEntiretyLabel::KeyboardEntiretyLabel(QWidget *parent)
    : QLabel(parent)
{
}

bool KeyboardEntiretyLabel::isSingleSelection(const QDropEvent *event)
{
    // Only the librarian's own lists say which file they drag.
    const auto *payload = qobject_cast<const data::MimeData *>(event->mimeData());
    // Plain URL drops from outside the application fail the cast, so they are never taken.
    return payload && payload->m_filePaths.size() == 1;
}

void KeyboardEntiretyLabel::dragEnterEvent(QDragEnterEvent *event)
{
    event->accept();
}

void KeyboardEntiretyLabel::dragMoveEvent(QDragMoveEvent *event)
{
    if (isSingleSelection(event))
        event->accept();
    else
        event->ignore();
}

void KeyboardEntiretyLabel::dragLeaveEvent(QDragLeaveEvent *event)
{
    event->accept();
}

void KeyboardEntiretyLabel::dropEvent(QDropEvent *event)
{
    // The drop is accepted before any check, so a refused payload is still consumed and simply
    // emits nothing.
    event->accept();
    if (!isSingleSelection(event))
        return;
    const QList<QUrl> urls = event->mimeData()->urls();
    // Only the first URL counts, and a non-local one ends the drop silently.
    if (urls.isEmpty() || !urls.first().isLocalFile())
        return;
    const QString path = urls.first().toLocalFile();
    // Both sides are lowercased and the dot is prefixed, so "a.zpk" and "A.ZPK" match alike.
    const QString suffix = QLatin1Char('.') + QFileInfo(path).suffix().toLower();
    if (suffix == data::allDataCategory()->fileExtension().toLower())
        emit backupFileDropped(path);
    else if (suffix == QStringLiteral(".ZPK").toLower())
        emit packageFileDropped(path);
}

void KeyboardEntiretyLabel::mousePressEvent(QMouseEvent *event)
{
    QLabel::mousePressEvent(event);
    // The press point is kept only while dragging is enabled; mouseMoveEvent measures from it.
    if (m_dragEnabled && (event->buttons() & Qt::LeftButton))
        m_pressPosition = event->position().toPoint();
}

void KeyboardEntiretyLabel::mouseMoveEvent(QMouseEvent *event)
{
    QLabel::mouseMoveEvent(event);
    // The Manhattan distance from the press must exceed startDragDistance, so a plain click never
    // starts a drag.
    if (m_dragEnabled && (event->buttons() & Qt::LeftButton)
        && (m_pressPosition - event->position().toPoint()).manhattanLength() > QApplication::startDragDistance())
        startDrag();
}

QMimeData *KeyboardEntiretyLabel::createMimeData()
{
    auto *payload = new data::MimeData(this);
    // No file paths are set, so a drop of this payload on the label itself fails
    // isSingleSelection.
    payload->m_deletable = false;
    return payload;
}

void KeyboardEntiretyLabel::startDrag()
{
    auto *drag = new QDrag(this);
    drag->setMimeData(createMimeData());
    drag->setPixmap(etc::AlphaPixmapCreator::execute(pixmap(), 0.25, 0.5));
    // exec runs its own event loop until the drag ends; the QDrag is parented to the label.
    drag->exec(Qt::CopyAction);
}

}  // namespace kyv::vyro::gui

#include "moc_keyboardentiretylabel.cpp"
