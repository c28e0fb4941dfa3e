/*
 * Runs a list of commands one after another on the worker as a single queued command, and collects
 * their results in list order.
 */
#include "comm/complexcommand.h"

namespace kyv::vyro::comm {

ComplexCommand::ComplexCommand(QObject *parent)
    : AbstractCommand(nullptr, parent)
{
}

void ComplexCommand::append(AbstractCommand *command)
{
    command->setParent(this);
    m_commands.append(command);
}

void ComplexCommand::mainProcess()
{
    // Each command runs to its end before the next; nothing here checks an outcome, so the later
    // ones run anyway.
    for (AbstractCommand *command : std::as_const(m_commands))
        command->execute();
    finish();
}

QVariant ComplexCommand::result() const
{
    QVariantList results;
    for (AbstractCommand *command : m_commands)
        results.append(command->result());
    return results;
}

bool ComplexCommand::isRequiredClearMidiIn() const
{
    return false;
}

}  // namespace kyv::vyro::comm

#include "moc_complexcommand.cpp"
