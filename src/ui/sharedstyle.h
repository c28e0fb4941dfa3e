#pragma once

#include <QFont>

class QStyle;

namespace kyv::vyro::gui {

// The one Fusion style object that every widget wanting the flat, toolkit-drawn look
// (progress bars, dials, lamp buttons) is given with setStyle(). Qt 6 no longer has the
// older desktop styles; one object serves them all instead of one per widget. Created
// on first use as a child of the application object, so it lives as long as the
// application and is never deleted under a widget that uses it. GUI thread only.
QStyle *sharedFusionStyle();

// The system's fixed-pitch font, for texts that line up in columns (note names, area
// labels beside names, data names).
QFont fixedPitchFont();

}  // namespace kyv::vyro::gui
