#pragma once

#include "comm/commandhooks.h"
#include "ui/commandprogressindicator.h"

class QObject;

namespace kyv::vyro::gui {

// How the main window attaches the objects that queue keyboard commands (producers) to
// its progress strip. A producer declares the signals newCommandRegistered(),
// commandStarted(QVariant), commandProgress(int,int) and commandFinished(QVariant);
// they are connected by signature, so any class with them can be attached.

// Connects the producer's four signals: commandStarted to `startSlot` (a SLOT() string
// of the strip), commandProgress to setProgressValue(int,int), commandFinished to
// incrementCommandCountCurrent() and newCommandRegistered to incrementCommandCountMax().
// False when a connection failed (a signal the producer lacks).
bool connectToProgressIndicatorInternal(QObject *producer, CommandProgressIndicator *strip, const char *startSlot);
// With the count bar: start(QVariant).
bool connectToProgressIndicator(QObject *producer, CommandProgressIndicator *strip);
// Without it, for single commands: startWithoutTotalProgress(QVariant).
bool connectToProgressIndicatorWithoutTotalProgress(QObject *producer, CommandProgressIndicator *strip);

// Makes the strip the producer's canceller and suspender, so that every command it
// queues is cancelled by cancelRequested() and suspended by suspendChangeRequested().
// For any producer with the hooks member (m_commandHooks): the command buttons and the
// data lists.
inline comm::CommandHooks commandHooksOf(CommandProgressIndicator *strip)
{
    return {strip, SIGNAL(cancelRequested()), strip, SIGNAL(suspendChangeRequested(bool))};
}
template<typename Producer>
void connectCancelerAndSuspender(Producer *producer, CommandProgressIndicator *strip)
{
    producer->m_commandHooks = commandHooksOf(strip);
}

}  // namespace kyv::vyro::gui
