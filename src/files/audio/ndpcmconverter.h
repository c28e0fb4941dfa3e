#pragma once

#include "files/audio/ndpcmconverteriodata.h"

#include <QObject>

namespace kyv::vyro::audio {

// The keyboard's NDPCM code for sampled tones: frames of a 16-bit scale followed by up
// to 510 signed 8-bit deltas, one per 16-bit sample; a 24-bit accumulator runs across
// the whole stream. Encodes, decodes, and translates split addresses between the PCM
// and NDPCM byte layouts.
class NdpcmConverter : public QObject
{
    Q_OBJECT
public:
    static constexpr int ND_FLAME_ALL_SIZE = 512;
    static constexpr int ND_FLAME_NORM_SIZE = 2;
    static constexpr int ND_FLAME_DATA_SIZE = 510;
    static constexpr int NDPCM_INT_VALUE_MIN = -8388608;
    static constexpr int NDPCM_INT_VALUE_MAX = 8388607;
    static constexpr int INTERPOLATION_BUFFER_SIZE = 4;
    // Largest scale a frame carries: the decoder reads the scale as signed 16 bits.
    static constexpr int kMaxScale = 32767;
    static constexpr int kInitialGain = 32639;
    static constexpr int kGainStep = 100;

    explicit NdpcmConverter(QObject *parent = nullptr);

    // 16-bit little-endian PCM (an odd trailing byte is ignored) to NDPCM; parameters
    // from PCM to NDPCM addresses with their integral values filled in.
    NdpcmConverterIoData pcmToNdpcm(NdpcmConverterIoData io) const;
    // NDPCM to 16-bit little-endian PCM; parameters back to PCM addresses.
    NdpcmConverterIoData ndpcmToPcm(NdpcmConverterIoData io) const;

    // NDPCM byte address of the sample behind PCM address a (addresses below 4 count as 4).
    static unsigned calcNDPCMAddress(unsigned pcmAddress);
    // Sample index of the NDPCM address, less one (never below 0).
    static unsigned calcPCMAddress(unsigned ndpcmAddress);
    // acc + 2 * scale * delta, held in the 24-bit range.
    static int accumlation(int acc, char delta, int scale);
    // Decodes the frame at *cursor into out, advances the cursor and returns the number
    // of stream bytes left. A frame cut inside its scale is dropped (returns 0).
    static unsigned long decode_a_frame(QByteArray &out, const unsigned char **cursor, int *acc,
                                        unsigned long remaining);
};

}  // namespace kyv::vyro::audio
