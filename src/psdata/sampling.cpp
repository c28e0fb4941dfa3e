#include "sampling.h"

#include "tonecommon.h"

#include <algorithm>

namespace kyv::ted::data {

unsigned Sampling::memUserWaveParamBaseArea(unsigned tone)
{
    return ToneCommon::isMemUserTone(tone) ? 10 : 0;
}

unsigned Sampling::memUserSamplingBaseArea(unsigned tone)
{
    return ToneCommon::isMemUserTone(tone) ? 1 : 0;
}

void Sampling::stereoSplitUiPanValueToLRPan(int value, int &left, int &right)
{
    left = std::max(value - 63, 0);
    right = std::min(value + 64, 127);
}

int Sampling::stereoPanToMonoPan(int left, int right)
{
    return left + right - 64;
}

unsigned Sampling::calcPoint_PsDataToGui(bool blocks, unsigned point)
{
    if (blocks)
        point >>= 8;
    return (point < 4 ? 0 : point - 4) >> 1;
}

unsigned Sampling::calcPoint_GuiToPsData(bool blocks, unsigned value)
{
    unsigned v = 2 * value + 4;
    if (blocks)
        v <<= 8;
    return v;
}

}  // namespace kyv::ted::data
