#pragma once

#include <QDialog>

#include <functional>

namespace kyv::vyro::gui {

// The one place the pages run a modal dialog of theirs: exec() unless a runner was set.
// Tests set one to answer the dialog themselves, so no real dialog ever waits. GUI
// thread only.
class ModalDialogRunner
{
public:
    using Runner = std::function<int(QDialog &dialog)>;

    ModalDialogRunner() = delete;

    // Runs `dialog` and gives its result.
    static int run(QDialog &dialog);
    // Replaces how dialogs are run; an empty runner restores exec().
    static void setRunner(Runner runner);

    // A runner for dialogs of one class: `runner` answers those, others run with exec().
    template<typename Dialog> static Runner forClass(std::function<int(Dialog &)> runner)
    {
        if (!runner)
            return {};
        return [runner = std::move(runner)](QDialog &dialog) {
            if (auto *typed = dynamic_cast<Dialog *>(&dialog))
                return runner(*typed);
            return dialog.exec();
        };
    }
};

}  // namespace kyv::vyro::gui
