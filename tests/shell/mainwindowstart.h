#pragma once

#include "shell/mainwindow.h"

#include <QTest>

namespace zqtest {

// Shows the window and waits until the start it leaves for after its first paint (the
// lists' first reloads, the first connection attempt) has run.
inline bool showMainWindowAndWaitForStart(kyv::vyro::gui::MainWindow &window, int timeoutMs = 20000)
{
    window.show();
    return QTest::qWaitFor([&window] { return window.isStartFinished(); }, timeoutMs);
}

}  // namespace zqtest
