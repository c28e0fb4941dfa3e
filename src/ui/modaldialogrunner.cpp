/*
 * Routes every modal dialog through runners kept in function-local statics: class entries in the
 * order they were set, plus one runner for every dialog. run() tries an exact class match first,
 * then the first entry whose matcher accepts the dialog, then the runner for every dialog, then
 * exec().
 */
#include "ui/modaldialogrunner.h"

#include <vector>

namespace kyv::vyro::gui {

namespace {

struct ModalDialogClassRunner {
    std::type_index type;
    std::function<bool(QDialog &dialog)> matches;
    ModalDialogRunner::Runner runner;
};

ModalDialogRunner::Runner &modalDialogRunner()
{
    static ModalDialogRunner::Runner runner;
    return runner;
}

std::vector<ModalDialogClassRunner> &modalDialogClassRunners()
{
    static std::vector<ModalDialogClassRunner> runners;
    return runners;
}

}  // namespace

int ModalDialogRunner::run(QDialog &dialog)
{
    // Copies: a runner may set or remove runners while it answers.
    const std::vector<ModalDialogClassRunner> classRunners = modalDialogClassRunners();
    const std::type_index type(typeid(dialog));
    // The exact type is checked first, so a runner for a derived class wins over one for its base,
    // whatever order they were set in.
    for (const ModalDialogClassRunner &entry : classRunners)
        if (entry.type == type)
            return entry.runner(dialog);
    for (const ModalDialogClassRunner &entry : classRunners)
        if (entry.matches(dialog))
            return entry.runner(dialog);
    // Copied as well, so a runner that replaces itself does not destroy the function it is running
    // in.
    const Runner runner = modalDialogRunner();
    return runner ? runner(dialog) : dialog.exec();
}

void ModalDialogRunner::setRunner(Runner runner)
{
    modalDialogRunner() = std::move(runner);
}

void ModalDialogRunner::setClassRunner(std::type_index type, Matcher matches, Runner runner)
{
    std::vector<ModalDialogClassRunner> &runners = modalDialogClassRunners();
    // Keeps at most one entry per type; the new entry goes to the end and so is tried last by
    // matcher.
    std::erase_if(runners, [type](const ModalDialogClassRunner &entry) { return entry.type == type; });
    if (runner)
        runners.push_back({type, std::move(matches), std::move(runner)});
}

}  // namespace kyv::vyro::gui
