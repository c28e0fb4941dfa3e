#pragma once

#include "base/settings.h"
#include "files/zqdatafilefactory.h"
#include "ui/messagedialog.h"

#include <QApplication>
#include <QDir>
#include <QDragEnterEvent>
#include <QFile>
#include <QMimeData>
#include <QTemporaryDir>
#include <QWidget>

namespace zqtest {

// What every librarian test starts from: data files can be made, the message dialog
// exists, and the user data folder of the settings is a fresh temporary folder.
class LibrarianFolder
{
public:
    LibrarianFolder()
    {
        kyv::vyro::file::registerDataFileFactory();
        kyv::vyro::gui::MessageDialog::initialize();
        if (m_dir.isValid())
            kyv::vyro::etc::Settings::get()->m_mainDataDirectory = m_dir.path();
    }
    bool isValid() const { return m_dir.isValid(); }
    QString path() const { return m_dir.path(); }
    QString filePath(const QString &name) const { return m_dir.filePath(name); }

private:
    QTemporaryDir m_dir;
};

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
