#pragma once

namespace kyv::ted::data {

// Helpers about the tones a part plays.
class ToneCommon
{
public:
    ToneCommon() = delete;

    // The three user sampling tones of the Tone category: 426, 427 and 428.
    static bool isMemUserTone(unsigned tone);

    // The timbre type of the tone part 1 plays, read from the keyboard (blocking);
    // -1 when the keyboard does not answer either read.
    static int getCurrentPart1Timbre();
};

}  // namespace kyv::ted::data
