#pragma once

#include <QApplication>
#include <QDir>
#include <QDragEnterEvent>
#include <QFile>
#include <QMimeData>
#include <QTemporaryDir>
#include <QWidget>

namespace zqtest {

// Offscreen drags return at once, so a drop is tested in two halves: the payload is
// built by the source directly, then these events are delivered to the target.
enum class DragStep { Enter, Move, Drop, Leave };

// Sends one drag event at `pos` of the target's viewport; returns whether it was accepted.
inline bool sendDrag(QWidget *viewport, DragStep step, const QPoint &pos, const QMimeData *data)
{
    const Qt::DropActions actions = Qt::CopyAction;
    switch (step) {
    case DragStep::Enter: {
        QDragEnterEvent event(pos, actions, data, Qt::LeftButton, Qt::NoModifier);
        event.setAccepted(false);
        QApplication::sendEvent(viewport, &event);
        return event.isAccepted();
    }
    case DragStep::Move: {
        QDragMoveEvent event(pos, actions, data, Qt::LeftButton, Qt::NoModifier);
        event.setAccepted(false);
        QApplication::sendEvent(viewport, &event);
        return event.isAccepted();
    }
    case DragStep::Drop: {
        QDropEvent event(QPointF(pos), actions, data, Qt::LeftButton, Qt::NoModifier);
        event.setAccepted(false);
        QApplication::sendEvent(viewport, &event);
        return event.isAccepted();
    }
    case DragStep::Leave: {
        QDragLeaveEvent event;
        QApplication::sendEvent(viewport, &event);
        return true;
    }
    }
    return false;
}

inline void writeFile(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    if (file.open(QIODevice::WriteOnly))
        file.write(bytes);
}

inline QByteArray readFile(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

}  // namespace zqtest
