#pragma once

namespace kyv::vyro::midi {

// Told, on the receive thread, whenever an input device has queued a message.
class IMidiInHandler
{
public:
    virtual ~IMidiInHandler() = default;
    virtual void midiInCallback() = 0;
};

}  // namespace kyv::vyro::midi
