#pragma once

#include "shell/mainwindow.h"
#include "transfer/localtreeview.h"

#include <QTest>

namespace zqtest {

// Shows the window and waits until the start it leaves for after its first paint (the
// lists' first reloads, the first connection attempt) has run.
inline bool showMainWindowAndWaitForStart(kyv::vyro::gui::MainWindow &window, int timeoutMs = 60000)
{
    window.show();
    // The start's work includes the computer list it fills from a folder listed in the
    // background.
    return QTest::qWaitFor(
        [&window] {
            if (!window.isStartFinished())
                return false;
            for (const auto *list : window.findChildren<kyv::vyro::gui::LocalTreeView *>())
                if (list->isListing())
                    return false;
            return true;
        },
        timeoutMs);
}

}  // namespace zqtest
