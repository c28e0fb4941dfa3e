#pragma once

class QString;
class QWidget;

namespace kyv::vyro::gui {

// Gives every group box under `root` (made there now or later) the look the style sheet
// `sheet` gives a group box, the same to the pixel. A style sheet on the root would put
// every widget under it under a style-sheet style, and that style keeps a few kilobytes
// of rules and palettes for each widget, group box or not; here only one hidden model
// group box holds the sheet, and the panels are drawn and measured as that model is.
// Group boxes keep the look when they move elsewhere. A sheet that sets the panels' font
// cannot be lent this way (the font would reach the panels' children) and is set on the
// root as a style sheet, unless an ancestor already holds it. GUI thread only.
void applyPanelLook(QWidget *root, const QString &sheet);

// Whether `widget` or one of its ancestors was given the look of `sheet`.
bool hasPanelLook(const QWidget *widget, const QString &sheet);

}  // namespace kyv::vyro::gui
