#pragma once

#include "comm/abstractcommand.h"

#include <QList>

namespace kyv::vyro::comm {

// Runs a list of commands one after another on the worker, as one queued command.
class ComplexCommand : public AbstractCommand
{
    Q_OBJECT

public:
    explicit ComplexCommand(QObject *parent = nullptr);

    // The command becomes a Qt child of this one.
    void append(AbstractCommand *command);

    void mainProcess() override;
    // The results of the listed commands, in list order.
    QVariant result() const override;
    bool isRequiredClearMidiIn() const override;

private:
    QList<AbstractCommand *> m_commands;
};

}  // namespace kyv::vyro::comm
