#pragma once

#include <QLoggingCategory>

namespace kyv::vyro::midi {
// Debug lines of the device layer ("open IN", "send MIDI", ...); off unless enabled
// with QT_LOGGING_RULES="zq.midi.debug=true".
Q_DECLARE_LOGGING_CATEGORY(lcMidi)
}  // namespace kyv::vyro::midi
