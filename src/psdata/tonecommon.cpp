/*
 * Helpers about the tone part 1 plays, read from the keyboard through blocking parameter reads.
 */
#include "psdata/tonecommon.h"

#include "catalogue/psids.h"
#include "comm/keyboardcommunicatorted.h"
#include "psdata/sampling.h"

namespace kyv::ted::data {

namespace PS = kyv::vyro::sysex::PS;

bool ToneCommon::isMemUserTone(unsigned tone)
{
    return tone >= 426 && tone <= 428;
}

int ToneCommon::getCurrentPart1Timbre()
{
    comm::KeyboardCommunicatorTed *communicator = comm::KeyboardCommunicatorTed::instance();
    bool ok = false;
    // The first read gets part 1's tone number; when it fails, -1 is returned before the timbre
    // type is asked for.
    const unsigned tone =
        communicator->receiveParameter(PS::Patch, PsId::Patch::SgPartToneNum, 0, 0, {0}, PS::User, &ok);
    if (!ok)
        return -1;
    // A user sampling tone keeps its tone parameters in its own set.
    const unsigned type = communicator->receiveParameter(
        PS::Tone, PsId::Tone::TimbreType, 0, Sampling::memUserSamplingBaseArea(tone), {}, PS::User, &ok);
    if (!ok)
        return -1;
    return int(type);
}

}  // namespace kyv::ted::data
