#pragma once

namespace kyv::vyro::gui {

// Keeps the windows alive while the GUI thread waits inside an editor flow (a blocking
// keyboard request behind the waiting window): what the window system sent is handled
// (expose, configure, moves, the window manager's "are you alive" ping) and the windows
// paint, but nothing of the program runs.
//
// A plain processEvents(ExcludeUserInputEvents) would also run timers, socket notifiers
// and every posted event (queued calls, queued signals from the worker thread, deferred
// deletes), any of which can start an editor flow inside the one that waits. So one
// pump:
// - processes events without user input, timers or socket notifiers (timer and socket
//   events that a dispatcher still delivers are refused: they come again);
// - sets every posted event aside except the paint requests, for the length of the
//   pump, and puts them back afterwards in their order, so they are delivered once the
//   flow has returned to the event loop. A high-priority marker event taken out of the
//   queue first sets aside what other threads posted after the pump began.
// Input posted as an event (a mouse or key event posted to a window) is refused. The
// window system's user input stays queued by it until refuseHeldInput() ends the wait.
// GUI thread only; a pump inside a pump does nothing.
//
// Qt offers no public way to do this: the pump works inside Qt's private event queues,
// and is the only part of the program that uses Qt's internals. The build therefore
// accepts only the Qt release the pump was written for (cmake/ZqQtLayout.cmake).
class WindowSystemPump
{
public:
    static void pump();
    // A pump that also takes the user input the window system held (mouse, keys, wheel,
    // touch, to every window of the program) and refuses it, as a modal window does:
    // after the wait it would land, by position or focus, on whatever is there then. A
    // window's close stays queued, to be asked once the program runs again, and so does
    // the release of a mouse button pressed before the wait, to end that press where the
    // pointer last was for the program.
    static void refuseHeldInput();
    // pump() when at least `intervalMs` have passed since the last pump, so a run of
    // short requests keeps the window alive as one long one does.
    static void pumpIfDue(int intervalMs = 10);
};

}  // namespace kyv::vyro::gui
