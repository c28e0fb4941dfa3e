#pragma once

#include <QDialog>

#include <functional>
#include <typeindex>
#include <typeinfo>

namespace kyv::vyro::gui {

// The one place the pages run a modal dialog of theirs: exec() unless a runner answers it.
// Tests set runners to answer dialogs themselves, so no real dialog ever waits. A runner
// may be set for each class of dialog, and they stand side by side; a dialog goes to the
// runner of its own class, else to one set for a class it derives from, else to the runner
// for every dialog, else to exec(). GUI thread only.
class ModalDialogRunner
{
public:
    using Runner = std::function<int(QDialog &dialog)>;

    ModalDialogRunner() = delete;

    // Runs `dialog` and gives its result.
    static int run(QDialog &dialog);
    // Replaces how dialogs no class runner answers are run; an empty runner restores exec().
    static void setRunner(Runner runner);

    // Sets the runner for dialogs of class `Dialog` (and of classes derived from it that
    // have none of their own); an empty runner removes it.
    template<typename Dialog> static void setRunnerFor(std::function<int(Dialog &)> runner)
    {
        if (!runner) {
            setClassRunner(typeid(Dialog), {}, {});
            return;
        }
        setClassRunner(
            typeid(Dialog), [](QDialog &dialog) { return dynamic_cast<Dialog *>(&dialog) != nullptr; },
            [runner = std::move(runner)](QDialog &dialog) { return runner(dynamic_cast<Dialog &>(dialog)); });
    }

private:
    using Matcher = std::function<bool(QDialog &dialog)>;
    static void setClassRunner(std::type_index type, Matcher matches, Runner runner);
};

}  // namespace kyv::vyro::gui
