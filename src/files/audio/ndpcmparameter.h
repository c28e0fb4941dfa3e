#pragma once

#include <QtGlobal>

namespace kyv::vyro::audio {

// The points of one split of a sampled wave, as byte addresses on the PCM side or the
// NDPCM side, with the decoder's state at the start and loop points.
struct NdpcmParameter {
    quint32 start = 0;
    quint32 loop = 0;   // NDPCM side: byte address x 256 (8 fractional bits)
    quint32 end = 0;
    qint32 startIntegralWave = 0;  // decoded sample value at the start point
    qint32 loopIntegralWave = 0;   // decoded sample value at the loop point
    bool operator==(const NdpcmParameter &) const = default;
};

}  // namespace kyv::vyro::audio
