#pragma once

#include <QString>

namespace kyv::vyro::midi {

// Chooses the process's MIDI backend once, from the environment variable
// ZQ_MIDI_BACKEND: "sim" for the simulated keyboard, "alsa" (the default, also for any
// other value) for the ALSA sequencer. Call it at start-up before the first device is
// opened; later calls return the first choice.
//
// With the simulated keyboard, ZQ_SIM_LATENCY_MS delays each of its replies by that many
// milliseconds (0 to 1000), so that progress and Cancel can be tried by hand.
class MidiBackendSelector
{
public:
    static QString install();

    static constexpr int MaxSimLatencyMs = 1000;
    // The latency ZQ_SIM_LATENCY_MS asks for; 0 when unset or not a number.
    static int simLatencyMs();
};

}  // namespace kyv::vyro::midi
