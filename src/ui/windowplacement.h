#pragma once

#include <QSize>

#include <functional>
#include <memory>

class QObject;
class QWidget;

namespace kyv::vyro::gui {

// What the window manager's frame adds to the size of the top-level `window`: known once
// the window was shown on a platform that tells it, else an estimate from the style's
// title bar and frame widths, so that a window sized before it is shown fits too.
QSize windowFrameExtra(const QWidget *window);

// `size`, a top-level window's own size, bounded so that the window with its frame fits
// into the available area of its screen.
QSize boundedToAvailableArea(const QWidget *window, QSize size);

// Moves the top-level `window` so that it stands centred over the window that holds
// `over`, kept inside the available area of that window's screen. Nothing without `over`.
void placeOverWindow(QWidget *window, const QWidget *over);

// Shows the top-level `window` placed over the window that holds `over`; placed again
// once shown when the platform then tells the frame's true size.
void showOverWindow(QWidget *window, const QWidget *over);

// Moves the top-level `window` so that its frame lies inside the available area of its
// screen, where it fits.
void keepInsideAvailableArea(QWidget *window);

// Calls `then` once the top-level `window`, just shown, stands where the window manager
// placed it, so that a box opened then stands over it: a window manager places a window
// between its show and its first expose, and a box placed before that would stand where
// the window was not. `then` runs in `context`'s turn of the event loop, never inside the
// expose; in the next turn when the window is exposed already; not at all once `context`
// is gone.
void whenWindowPlaced(QWidget *window, QObject *context, std::function<void()> then);

// While it lives, keeps the open `box` over the window that holds `over` (as
// placeOverWindow() places it): placed again whenever that window moves or either of them
// changes its size, as a window just shown may still be moved and sized by the window
// manager while the box opens.
class KeepOverWindow
{
public:
    KeepOverWindow(QWidget *box, const QWidget *over);
    ~KeepOverWindow();
    KeepOverWindow(const KeepOverWindow &) = delete;
    KeepOverWindow &operator=(const KeepOverWindow &) = delete;

private:
    std::unique_ptr<QObject> m_watch;
};

}  // namespace kyv::vyro::gui
