#pragma once

#include <functional>

namespace kyv::vyro::gui {

// Runs `work` on a thread of its own and returns when it has ended. Meanwhile the GUI
// thread waits as a blocking keyboard request behind the waiting window does: every few
// milliseconds the window system's events are handled and the windows paint (so the
// window manager's "are you alive" ping is answered), but nothing of the program runs
// (no input, timers or posted calls) until the work has ended. The caller's flow goes on
// afterwards as if the work had run in its place, and what the user did meanwhile (a
// click, the close of a window) is handled after it.
//
// The work must not touch widgets: it reads what it was given and hands its results back
// through what it captured. An exception it throws is thrown again here. Called off the
// GUI thread, it runs the work there and then.
void runBesideGuiThread(const std::function<void()> &work);

// For tests: called on the work's thread before each work starts; none by default.
void setBesideGuiThreadObserver(std::function<void()> observer);

}  // namespace kyv::vyro::gui
