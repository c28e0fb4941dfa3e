#pragma once

#include "comm/keyboardcommunicator.h"

#include <QObject>
#include <QPointer>

namespace kyv::vyro::comm {

// Who may cancel and who may suspend the commands a producer (a command button, a data
// list, the package sender) queues: an object and a SIGNAL() string each, either
// pair may be empty. The main window gives every producer the progress strip's pair.
struct CommandHooks {
    QPointer<QObject> canceller;
    const char *cancelSignal = nullptr;
    QPointer<QObject> suspender;
    const char *suspendSignal = nullptr;

    // Puts the hooks into `info`, leaving its receiver and report slots alone.
    void fill(KeyboardCommunicator::ConnectInfo &info) const
    {
        info.canceller = canceller;
        info.cancelSignal = cancelSignal;
        info.suspender = suspender;
        info.suspendSignal = suspendSignal;
    }

    // The connection of one command of `producer`: its start and progress reports are
    // passed on as the producer's own commandStarted(QVariant) and
    // commandProgress(int,int) signals (or `startedMember` and `progressMember`, SLOT()
    // or SIGNAL() strings), its end goes to `finishedSlot`, and the hooks come along.
    KeyboardCommunicator::ConnectInfo
    connectInfo(QObject *producer, const char *finishedSlot,
                const char *startedMember = SIGNAL(commandStarted(QVariant)),
                const char *progressMember = SIGNAL(commandProgress(int, int))) const
    {
        KeyboardCommunicator::ConnectInfo info;
        info.receiver = producer;
        info.startedSlot = startedMember;
        info.finishedSlot = finishedSlot;
        info.progressSlot = progressMember;
        fill(info);
        return info;
    }
};

}  // namespace kyv::vyro::comm
