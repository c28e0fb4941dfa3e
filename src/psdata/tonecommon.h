#pragma once

namespace kyv::ted::data {

// Helpers about the tones a part plays.
class ToneCommon
{
public:
    ToneCommon() = delete;

    // The three user sampling tones of the Tone category: 426, 427 and 428.
    static bool isMemUserTone(unsigned tone);
};

}  // namespace kyv::ted::data
