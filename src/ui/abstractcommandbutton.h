#pragma once

#include "comm/commandhooks.h"

#include <QToolButton>
#include <QVariant>

namespace kyv::vyro::comm {
class KeyboardCommunicator;
}

namespace kyv::vyro::gui {

// Base of the tool buttons that queue keyboard commands when clicked (backup, restore,
// package send). It follows the progress protocol: the four signals below feed the
// progress strip, and the hooks are passed with every queued command so the strip can
// suspend and cancel it. The owner (the main window) sets the hooks after construction;
// connectCancelerAndSuspender() in progressattach.h fills them from the strip. Commands
// report their start and progress straight to the button's signals
// (CommandHooks::connectInfo).
class AbstractCommandButton : public QToolButton
{
    Q_OBJECT

public:
    explicit AbstractCommandButton(QWidget *parent = nullptr);

    comm::KeyboardCommunicator *m_communicator = nullptr;
    comm::CommandHooks m_commandHooks;

signals:
    void commandStarted(QVariant title);
    void commandProgress(int current, int total);
    void commandFinished(QVariant result);
    void newCommandRegistered();
};

}  // namespace kyv::vyro::gui
