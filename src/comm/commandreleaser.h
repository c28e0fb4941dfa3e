#pragma once

#include "comm/abstractcommand.h"

#include <QList>
#include <QMutex>
#include <QObject>
#include <QSharedPointer>

namespace kyv::vyro::comm {

// Takes the worker's last references to finished commands and drops them in the
// releaser's own thread, the one the commands were made in. There the progress strip's
// cancel and suspend reach a command's slots directly; a command deleted on the worker
// could go while one of those slots runs. Dropped between two events of that thread,
// none of them can be running.
class CommandReleaser : public QObject
{
    Q_OBJECT

public:
    using QObject::QObject;

    // Keeps `command` until the releaser's thread next handles its events. A command of
    // another thread, or the releaser's own, is dropped at once.
    void release(QSharedPointer<AbstractCommand> command);

public slots:
    void drain();

private:
    QMutex m_mutex;
    QList<QSharedPointer<AbstractCommand>> m_held;  // under m_mutex
};

}  // namespace kyv::vyro::comm
