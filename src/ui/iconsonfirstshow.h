#pragma once

class QWidget;

namespace kyv::vyro::gui {

// Buttons whose form names their icon in the dynamic property "iconOnFirstShow" instead
// of giving it: a form decodes every icon it gives as it is built, and a page that the
// first paint does not show needs none of them yet.

// Gives every such button under `page` its icon now. Each file is decoded once in the
// program: pages built from one form share their icons.
void setIconsOnFirstShow(QWidget *page);
// Gives each such button its icon when the button is first shown (at once if it is
// visible), wherever it is by then.
void setIconsWhenFirstShown(QWidget *page);

}  // namespace kyv::vyro::gui
