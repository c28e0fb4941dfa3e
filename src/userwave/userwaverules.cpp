/*
 * Implements the page's arithmetic as free-standing static functions that share no state. The
 * sample helper reads signed 16-bit little-endian samples by sample index, and gain scaling, mono
 * mixing and conversion from stereo frames are built on it. Positions are truncated or rounded and
 * then held within 32 bits. joinedLoopInfo, importPoints and importShares run in that order on an
 * import: each file's loop becomes a range at 42819 Hz, the ranges become five splits, and each
 * file's share is reported. wavePiece and exportSmpl supply the bytes and sampler chunk for test
 * playback and WAV export.
 */
#include "userwave/userwaverules.h"

#include <QtEndian>

#include <algorithm>
#include <cmath>
#include <limits>

namespace kyv::vyro::gui {

namespace {

// Saved tone files hold the wave at 0.24 times the level of the WAV it came from.
constexpr double kUserWaveRulesWavToZwtGain = 0.24;
// changeWaveGain treats any gain closer to 1 than this as exactly 1 and returns its input
// unchanged.
constexpr double kUserWaveRulesGainAccuracy = 1e-7;
// About 4.1667, so applying 0.24 on save and this on export gives back the user's gain.
const double kUserWaveRulesZwtToWavGain = 1.0 / kUserWaveRulesWavToZwtGain;

// Margin of the cut length beyond the longest mono wave, in frames.
constexpr quint32 kUserWaveRulesCutMargin = 1000;
// Points the full scale reaches beyond a split that lies past the valid points.
constexpr quint32 kUserWaveRulesFullScaleMargin = 10000;

// index counts samples, not frames: in interleaved stereo, frame i has its left sample at 2*i and
// its right at 2*i+1.
inline qint16 userWaveRulesSampleAt(const char *bytes, qsizetype index)
{
    return qFromLittleEndian<qint16>(bytes + 2 * index);
}

}  // namespace

// Index 0 is 21k mono, 1 is 21k stereo, 2 is 42k mono and 3 is 42k stereo; any rate other than
// kRate42k counts as 21k.
int UserWaveRules::getFormatIndex(quint32 rate, bool stereo)
{
    if (rate == kRate42k)
        return stereo ? 3 : 2;
    return stereo ? 1 : 0;
}

quint32 UserWaveRules::chMaxPoint(bool stereo)
{
    return stereo ? kStereoValidPoints : kMonoValidPoints;
}

quint32 UserWaveRules::usableFrames(quint32 rate)
{
    // Worked example: rate 21409 gives 410000 + 1000 = 411000 frames; rate 42819 gives
    // trunc(410000 × 42819 / 21409) = 820019, plus 1000 = 821019.
    const double frames =
        std::trunc(double(kMonoValidPoints) / (double(kRate21k) / double(rate))) + kUserWaveRulesCutMargin;
    return quint32(std::min(frames, double(std::numeric_limits<quint32>::max())));
}

QByteArray UserWaveRules::changeWaveGain(const QByteArray &pcm, double gain)
{
    if (std::abs(gain - 1.0) < kUserWaveRulesGainAccuracy)
        return pcm;
    // An odd trailing byte is not a whole sample and is dropped from the output.
    const qsizetype samples = pcm.size() / 2;
    QByteArray out(samples * 2, Qt::Uninitialized);
    const char *in = pcm.constData();
    char *target = out.data();
    for (qsizetype i = 0; i < samples; ++i) {
        // Truncation goes toward zero, and the clamp catches overflow: -3 at gain 0.5 gives -1,
        // and 20000 at gain 2 gives 40000, clamped to 32767.
        const double scaled = std::trunc(double(userWaveRulesSampleAt(in, i)) * gain);
        const double clamped = std::clamp(scaled, -32768.0, 32767.0);
        qToLittleEndian<qint16>(qint16(clamped), target + 2 * i);
    }
    return out;
}

double UserWaveRules::substanceGain(bool fromWav, bool forToneFile, double gain)
{
    // There are four cases. A tone file from WAVs gets gain × 0.24, a WAV from a tone file gets
    // gain / 0.24, and the other two keep the gain as it is.
    if (forToneFile)
        return fromWav ? gain * kUserWaveRulesWavToZwtGain : gain;
    return fromWav ? gain : gain * kUserWaveRulesZwtToWavGain;
}

quint32 UserWaveRules::positionToPoint(double value, quint32 fullResolution)
{
    // Example: value 0.1234567 on a scale of 410000 gives 50617.2, which rounds to 50617. A value
    // past 1 can give a point beyond the scale.
    const double x = double(fullResolution) * value;
    // A position left of the scale's start is the first point, never a wrapped number.
    if (!(x > 0.0))
        return 0;
    const double rounded = std::trunc(x + 0.5);
    return quint32(std::min(rounded, double(std::numeric_limits<quint32>::max())));
}

quint32 UserWaveRules::fullResolutionFor(const QList<Point3> &points, quint32 validPoints)
{
    quint32 full = validPoints;
    for (const Point3 &p : points) {
        const quint32 top = std::max({p.start, p.loop, p.end});
        // Each split is compared with the running scale. With 410000 valid points, an end at
        // 420000 raises the scale to 430000, and a later split reaching 425000 then leaves it
        // unchanged.
        if (top > full)
            full = quint32(std::min<quint64>(quint64(top) + kUserWaveRulesFullScaleMargin,
                                             std::numeric_limits<quint32>::max()));
    }
    return full;
}

qint16 UserWaveRules::mixToMono(qint16 left, qint16 right)
{
    // The sum is taken in int so two extreme samples cannot overflow; the division truncates
    // toward zero, so -3 and 0 give -1.
    return qint16((int(left) + int(right)) / 2);
}

void UserWaveRules::getLoopInfo(const file::WaveFileHeader &header, LoopInfo *info)
{
    info->start = 0;
    info->sampleRate = header.m_sampleRate;
    const auto &smpl = header.m_smplChunkData;
    // Only the first sampler loop counts. start is always 0, and without a loop all three loop
    // fields are zero.
    if (smpl.present && !smpl.loops.isEmpty()) {
        info->hasLoop = true;
        info->loopStart = smpl.loops.first().start;
        info->loopEnd = smpl.loops.first().end;
    } else {
        info->hasLoop = false;
        info->loopStart = 0;
        info->loopEnd = 0;
    }
}

void UserWaveRules::shiftLoopInfo(LoopInfo *info, quint32 offset)
{
    info->start += offset;
    info->loopStart += offset;
    info->loopEnd += offset;
}

UserWaveRules::LoopInfo UserWaveRules::joinedLoopInfo(const file::WaveFileHeader &header, quint32 frames,
                                                      quint32 offset)
{
    LoopInfo info;
    getLoopInfo(header, &info);
    // r converts source frames to 42819 Hz frames: a 44100 Hz file with its loop start at frame
    // 44100 gets 42819. Products past 32 bits are capped before the cast.
    const double r = double(kRate42k) / double(header.m_sampleRate);
    if (info.hasLoop) {
        info.loopStart = quint32(std::trunc(std::min(double(info.loopStart) * r, 4294967295.0)));
        info.loopEnd = quint32(std::trunc(std::min(r * double(info.loopEnd), 4294967295.0)));
    } else {
        // Without a loop, frames is used unscaled, so the caller passes it already counted at
        // 42819 Hz.
        info.hasLoop = true;
        info.loopStart = frames;
        info.loopEnd = frames;
    }
    shiftLoopInfo(&info, offset);
    return info;
}

QList<UserWaveRules::Point3> UserWaveRules::importPoints(const QList<LoopInfo> &loops, double ratio,
                                                         quint32 length)
{
    const double len = double(length);
    const auto scaled = [&](quint32 frames) {
        return quint32(std::trunc(std::min(double(frames) * ratio, len)));
    };
    QList<Point3> points;
    quint32 prev = 0;
    for (int i = 0; i < kSplitCount; ++i) {
        Point3 p;
        // There are three cases. A looped entry is scaled and clamped to length; an unlooped entry
        // starts kSplitGap after the previous split's end and runs to length; a split past the
        // list starts on the last point.
        if (i < loops.size() && loops.at(i).hasLoop) {
            p.start = scaled(loops.at(i).start);
            p.loop = scaled(loops.at(i).loopStart);
            p.end = scaled(loops.at(i).loopEnd);
        } else if (i < loops.size()) {
            p = {prev, length, length};
        } else {
            // An empty wave has no last point to start on.
            p = {length > 0 ? length - 1 : 0, length, length};
        }
        points.append(p);
        // Example: ratio 0.5 and length 400, with a loop of 100, 300 and 900, gives {50, 150,
        // 400}. An unlooped entry after it then gets {404, 400, 400}.
        prev = p.end + kSplitGap;
    }
    return points;
}

QList<UserWaveRules::ImportShare> UserWaveRules::importShares(const QList<LoopInfo> &loops,
                                                              quint64 totalFrames, double ratio, quint32 kept)
{
    // Counted as the split points are: frames times the ratio, truncated.
    const auto points = [ratio](quint64 frames) { return std::trunc(double(frames) * ratio); };
    QList<ImportShare> shares;
    for (qsizetype k = 0; k < loops.size(); ++k) {
        const quint64 from = loops.at(k).start;
        quint64 to = totalFrames;
        if (k + 1 < loops.size()) {
            const quint64 next = loops.at(k + 1).start;
            // When the next file starts within the gap, this file's range is empty rather than
            // wrapping below its start.
            to = next > from + kSplitGap ? next - kSplitGap : from;
        }
        const double first = points(from);
        const double last = points(std::max(to, from));
        ImportShare share;
        // Example: ratio 1 and kept 1000, with files starting at 0 and 800 and 1500 frames in
        // total. File 0 ends at 796 and is Whole with 796 points; file 1 runs from 800 to 1500 and
        // is Cut with 200 points.
        if (last <= double(kept)) {
            share.kind = ImportShare::Whole;
            share.keptPoints = quint32(last - first);
        } else if (first >= double(kept)) {
            share.kind = ImportShare::LeftOut;
        } else {
            share.kind = ImportShare::Cut;
            share.keptPoints = quint32(double(kept) - first);
        }
        shares.append(share);
    }
    return shares;
}

QByteArray UserWaveRules::waveFromFrames(QByteArray frames, bool stereo, bool hasRight)
{
    if (stereo)
        return frames;
    // Mono reads four bytes per frame; a trailing partial frame is dropped.
    const qsizetype count = frames.size() / 4;
    QByteArray result(count * 2, Qt::Uninitialized);
    const char *in = frames.constData();
    char *out = result.data();
    for (qsizetype i = 0; i < count; ++i) {
        const qint16 left = userWaveRulesSampleAt(in, 2 * i);
        const qint16 value = hasRight ? mixToMono(left, userWaveRulesSampleAt(in, 2 * i + 1)) : left;
        qToLittleEndian<qint16>(value, out + 2 * i);
    }
    return result;
}

QByteArray UserWaveRules::wavePiece(const WaveInfo &wave, const QList<Point3> &points, int split, int repeats,
                                    bool withHeader, bool fromEarlierPoint, bool fromPlaybackData,
                                    int *durationMs)
{
    if (split > 4)
        return QByteArray();
    const QByteArray &source = fromPlaybackData ? wave.playbackData : wave.data;
    const bool stereo = wave.stereo;
    // A stereo buffer with an odd byte count cannot hold whole samples and yields nothing.
    if (source.isEmpty() || (stereo && source.size() % 2 != 0))
        return QByteArray();

    const quint32 max = chMaxPoint(stereo);
    quint32 start = 0;
    quint32 loop = 0;
    quint32 end = max;
    if (split >= 0) {
        // points.value gives an all-zero split for an index past the list, and that piece comes
        // out empty.
        const Point3 p = points.value(split);
        start = p.start;
        loop = p.loop;
        end = p.end;
    } else if (split == -1) {
        // For -1, the loop point stays 0, so the loop section repeated is the whole looper range.
        // For other negative splits it is the whole buffer up to chMaxPoint.
        end = points.isEmpty() ? 0 : points.last().end;
    }
    // Points are clamped to the format's valid points, not to the buffer; slice copes with a
    // buffer that is shorter.
    start = std::min(start, max);
    loop = std::min(loop, max);
    end = std::min(end, max);

    const qsizetype b = stereo ? 4 : 2;
    // With fromEarlierPoint and a loop before the start, the head begins at the loop point, so the
    // head and the loop section share a start.
    const quint32 headStart = fromEarlierPoint && loop < start ? loop : start;
    // A range whose end lies before its start is empty.
    const auto slice = [&source, b](quint32 from, quint32 to) {
        const qsizetype at = b * qsizetype(from);
        if (at >= source.size())
            return QByteArray();
        // mid stops at the end of the buffer, so a range running past it is shortened, not padded.
        return source.mid(at, b * qsizetype(spanLength(from, to)));
    };
    // Example: mono split {100, 200, 300} with 10 repeats gives a head of 200 frames and ten
    // 100-frame loop sections, 1200 frames in all, which is 56 ms at 21409 Hz.
    QByteArray result = slice(headStart, end);
    const QByteArray loopSection = slice(loop, end);
    if (!loopSection.isEmpty()) {
        for (int i = 0; i < repeats; ++i) {
            result += loopSection;
            // The cap is checked after each append, so the result can pass it by up to one loop
            // section.
            if (result.size() > kTestSoundCapBytes)
                break;
        }
    }
    if (durationMs) {
        const quint64 frames = quint64(result.size()) / quint64(b);
        *durationMs = int(frames * 1000 / std::max<quint32>(wave.sampleRate, 1));
    }
    if (withHeader) {
        file::WaveFileHeader::SmplChunkData none;
        none.present = false;
        // The header is prepended after the duration is measured, so durationMs counts only sample
        // frames.
        result.prepend(file::WaveFileHeader::createHeader(quint32(result.size()), wave.sampleRate, 16,
                                                          stereo ? 2 : 1, none));
    }
    return result;
}

file::WaveFileHeader::SmplChunkData UserWaveRules::exportSmpl(const QList<Point3> &points, int split,
                                                              quint32 frames)
{
    file::WaveFileHeader::SmplChunkData smpl;
    smpl.present = true;
    smpl.midiUnityNote = 0;
    smpl.midiPitchFraction = 0;
    file::WaveFileHeader::Loop loop;
    if (split < 0) {
        loop.end = points.isEmpty() ? 0 : points.last().end;
    } else {
        const Point3 p = points.value(split);
        // The loop is counted from the split's start; a loop point before the start becomes 0. The
        // loop end is the exported frame count.
        loop.start = p.loop >= p.start ? p.loop - p.start : 0;
        loop.end = frames;
    }
    smpl.loops = {loop};
    return smpl;
}

}  // namespace kyv::vyro::gui
