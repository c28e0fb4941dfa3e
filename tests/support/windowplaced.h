#pragma once

// What a window does once the window manager placed it (a warning told over it, a box
// placed over it) runs in the event loop's turn after the window's first expose. A test
// waits for that moment instead of for a time, which a loaded machine outlasts:
//
//     window->show();
//     ASSERT_TRUE(zqtest::waitWindowPlaced(window));
//     ... what the window told once placed has been told now, or never is ...

#include <QCoreApplication>
#include <QTest>
#include <QWidget>

namespace zqtest {

// False when the window was not exposed within the bound (a minute: a hang guard).
inline bool waitWindowPlaced(QWidget *window, int timeoutMs = 60000)
{
    if (!QTest::qWaitForWindowExposed(window->window(), timeoutMs))
        return false;
    // The expose posted its calls for the next turn.
    QCoreApplication::processEvents();
    return true;
}

}  // namespace zqtest
