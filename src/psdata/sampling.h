#pragma once

#include <atomic>

namespace kyv::ted::data {

// Helpers for sampled tones: base areas of the user sampling tones, stereo pan and
// sample-point conversions between stored values and the editor's units.
class Sampling
{
public:
    Sampling() = delete;

    // Set number of a tone's wave parameters: 10 for a user sampling tone, else 0.
    static unsigned memUserWaveParamBaseArea(unsigned tone);
    // Set number of a tone's sampling data: 1 for a user sampling tone, else 0.
    static unsigned memUserSamplingBaseArea(unsigned tone);

    // A stereo split's single pan value to the pans of its left and right channels.
    static void stereoSplitUiPanValueToLRPan(int value, int &left, int &right);
    static int stereoPanToMonoPan(int left, int right);

    // Stored sample point to editor units and back; `blocks` marks points kept in
    // units of 256 samples.
    static unsigned calcPoint_PsDataToGui(bool blocks, unsigned point);
    static unsigned calcPoint_GuiToPsData(bool blocks, unsigned value);

    // Keyboard dialogues (blocking, through the editor communicator).
    // Brings the keyboard's panel to its base screen; true when it is there. False at
    // once, with nothing sent, on a model without remote panel access.
    static bool goToBase();
    // Makes the keyboard load the user sampling wave of the tone part 1 plays; true
    // when the wave is in memory afterwards.
    static bool goToBaseAndLoadSampling();

    // Pauses of the worker thread (ms): after the panel events, and while the keyboard
    // loads a wave. Tests shorten them.
    static int basePauseMs() { return s_basePauseMs.load(); }
    static void setBasePauseMs(int ms) { s_basePauseMs.store(ms); }
    static int loadPauseMs() { return s_loadPauseMs.load(); }
    static void setLoadPauseMs(int ms) { s_loadPauseMs.store(ms); }

private:
    static std::atomic<int> s_basePauseMs;
    static std::atomic<int> s_loadPauseMs;
};

}  // namespace kyv::ted::data
