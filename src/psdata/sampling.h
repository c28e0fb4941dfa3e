#pragma once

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
};

}  // namespace kyv::ted::data
