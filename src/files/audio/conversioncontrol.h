#pragma once

#include <atomic>
#include <chrono>

namespace kyv::vyro::audio {

// The cancel and suspend requests of whoever runs a long conversion. A converter polls
// it at every progress report: while `suspended` is set it sleeps `suspendPoll` at a
// time, and once `canceled` is set it stops. The flags may be set from any thread.
//
// A converter has one of its own (set through its cancel() and suspendChangeRequired()
// slots); a command that owns the conversion can hand in its own instance with
// setControl() instead, so that its cancel and suspend reach every converter it runs.
struct ConversionControl {
    std::atomic<bool> canceled{false};
    std::atomic<bool> suspended{false};
    // How long to sleep between looks at a set suspend flag. Set before the conversion.
    std::chrono::milliseconds suspendPoll{100};
};

}  // namespace kyv::vyro::audio
