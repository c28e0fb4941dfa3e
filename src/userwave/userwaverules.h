#pragma once

#include "files/audio/wavefileheader.h"

#include <QByteArray>
#include <QList>
#include <QtGlobal>

namespace kyv::vyro::gui {

// The arithmetic of the User Wave Convert page, without a widget: formats and their
// lengths, gain, split points, the loops of imported WAV files, and the pieces of the
// wave that test playback and the WAV export take.
class UserWaveRules
{
public:
    // Start, loop and end point of one split.
    struct Point3 {
        quint32 start = 0;
        quint32 loop = 0;
        quint32 end = 0;
        bool operator==(const Point3 &) const = default;
    };
    // The loop of one imported WAV, or the range of one file inside a joined import, in
    // sample frames of the WAV it describes.
    struct LoopInfo {
        bool hasLoop = false;
        quint32 start = 0;
        quint32 loopStart = 0;
        quint32 loopEnd = 0;
        quint32 sampleRate = 0;
        bool operator==(const LoopInfo &) const = default;
    };
    // The wave in the selected format: signed 16-bit little-endian samples, interleaved
    // when stereo. playbackData is what test playback plays.
    struct WaveInfo {
        QByteArray data;
        QByteArray playbackData;
        bool stereo = false;
        quint32 sampleRate = 0;
    };
    // How much of one imported file the wave keeps, in points of the selected format.
    struct ImportShare {
        enum Kind { Whole, Cut, LeftOut };
        Kind kind = Whole;
        quint32 keptPoints = 0;
        bool operator==(const ImportShare &) const = default;
    };
    // One step of the WAV converter.
    struct ConvType {
        enum E { SamplingRate = 0, BitRate = 1, Stereo = 2, Cut = 3, Uniformize = 4 };
    };

    static constexpr int kSplitCount = 5;
    static constexpr quint32 kRate21k = 21409;
    static constexpr quint32 kRate42k = 42819;
    static constexpr quint32 kMonoValidPoints = 410000;
    static constexpr quint32 kStereoValidPoints = 205000;
    // Points that separate two splits, and the silence put between joined files.
    static constexpr quint32 kSplitGap = 4;
    static constexpr double kMagnificationMin = 1.0;
    static constexpr double kMagnificationMax = 500.0;
    static constexpr double kMagnificationStep = 1.4;
    // A test sound stops adding loop repeats once it is longer than this.
    static constexpr qsizetype kTestSoundCapBytes = 0x500000;
    static constexpr int kTestSoundRepeats = 10;

    static int getFormatIndex(quint32 rate, bool stereo);
    static quint32 chMaxPoint(bool stereo);
    // Frames a WAV of this rate is cut to before any conversion:
    // trunc(410000 / (21409 / rate)) + 1000, held within 32 bits.
    static quint32 usableFrames(quint32 rate);
    // Each 16-bit little-endian sample times gain, truncated toward zero and clamped;
    // a gain within 1e-7 of 1 returns the input itself.
    static QByteArray changeWaveGain(const QByteArray &pcm, double gain);
    // The gain a save or export applies for the gain the user chose: a tone file made
    // from WAV files holds the wave at 0.24 times its level, a WAV exported from a tone
    // file gets it back.
    static double substanceGain(bool fromWav, bool forToneFile, double gain);
    // The nearest point to value x full, a half going up.
    static quint32 positionToPoint(double value, quint32 fullResolution);
    // The full scale: the valid points, raised past any split that reaches beyond them.
    static quint32 fullResolutionFor(const QList<Point3> &points, quint32 validPoints);
    // A length between two points; empty when they are out of order.
    static quint32 spanLength(quint32 from, quint32 to) { return to > from ? to - from : 0; }
    // Mono from a left and right sample: their sum halved, truncated toward zero.
    static qint16 mixToMono(qint16 left, qint16 right);
    static void getLoopInfo(const file::WaveFileHeader &header, LoopInfo *info);
    static void shiftLoopInfo(LoopInfo *info, quint32 offset);
    // The range of one file inside a joined import at 42819 Hz: its own loop scaled to
    // that rate (or, without one, a loop at its end), moved to `offset`.
    static LoopInfo joinedLoopInfo(const file::WaveFileHeader &header, quint32 frames, quint32 offset);
    // The five splits of an import whose wave is `length` points long in the selected
    // format, from one loop description per split (counted at ratio points per frame),
    // before the editor's ordering rules move them.
    static QList<Point3> importPoints(const QList<LoopInfo> &loops, double ratio, quint32 length);
    // What an import keeps of each of its files. File k runs from loops[k].start to the
    // next file's start less the gap (the last one to totalFrames), in frames of the
    // imported wave; at ratio points per frame the splits hold the first `kept` points.
    static QList<ImportShare> importShares(const QList<LoopInfo> &loops, quint64 totalFrames, double ratio,
                                           quint32 kept);
    // The wave in the selected format from 16-bit stereo frames: the frames themselves
    // for stereo; for mono the left samples, or the mix of both sides when the source had
    // a right side.
    static QByteArray waveFromFrames(QByteArray frames, bool stereo, bool hasRight);
    // A piece of a wave: split 0 to 4, -1 the looper range (0 to split 5's end), any
    // other negative number the whole buffer; the head, then the loop section repeated
    // (stopping once the result passes the cap). Empty for a split past 4 or a wave that
    // cannot be cut.
    static QByteArray wavePiece(const WaveInfo &wave, const QList<Point3> &points, int split, int repeats,
                                bool withHeader, bool fromEarlierPoint, bool fromPlaybackData,
                                int *durationMs);
    // The sampler chunk of an exported piece of `frames` frames: the loop of its split
    // (counted from the split's start), or for the whole wave a loop ending at the last
    // split's end.
    static file::WaveFileHeader::SmplChunkData exportSmpl(const QList<Point3> &points, int split,
                                                          quint32 frames);
};

}  // namespace kyv::vyro::gui
