#pragma once

#include <QString>

namespace kyv::vyro::midi {

// Chooses the process's MIDI backend once, from the environment variable
// ZQ_MIDI_BACKEND: "sim" for the simulated keyboard, "alsa" (the default, also for any
// other value) for the ALSA sequencer. Call it at start-up before the first device is
// opened; later calls return the first choice.
class MidiBackendSelector
{
public:
    static QString install();
};

}  // namespace kyv::vyro::midi
