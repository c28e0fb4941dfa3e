#pragma once

#include <QSize>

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

}  // namespace kyv::vyro::gui
