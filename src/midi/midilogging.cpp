/*
 * Defines lcMidi as "zq.midi", enabled from info level upward by default.
 */
#include "midi/midilogging.h"

namespace kyv::vyro::midi {
Q_LOGGING_CATEGORY(lcMidi, "zq.midi", QtInfoMsg)
}  // namespace kyv::vyro::midi
