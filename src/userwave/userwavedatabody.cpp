/*
 * Builds the body of a user wave tone file from a wave. build() splits the wave into left and
 * right 16-bit channels, applies the gain, patches each split's seams, and codes each channel to
 * NDPCM with one parameter set per split. divideWaveInfoToLR, stretchSeams and the header makers
 * are its helpers. The left part (header plus coded data) is padded to a fixed size; in stereo the
 * right part follows, with its addresses moved by fixed offsets.
 */
#include "userwave/userwavedatabody.h"

#include "files/audio/ndpcmconverter.h"
#include "psdata/sampling.h"

#include <QtEndian>

#include <algorithm>

namespace kyv::vyro::gui {

namespace {

// The bytes of channel at from..from+3; positions outside it read as 0.
QByteArray userWaveBodyFourBytes(const QByteArray &channel, qsizetype from)
{
    // Positions outside the channel read as zero, so seams near either end or before byte 0 get
    // silence instead of failing; for example, from = -2 gives two zeros, then channel[0] and
    // channel[1].
    QByteArray out(4, '\0');
    for (qsizetype i = 0; i < 4; ++i) {
        const qsizetype at = from + i;
        if (at >= 0 && at < channel.size())
            out[i] = channel.at(at);
    }
    return out;
}

}  // namespace

void UserWaveDataBody::divideWaveInfoToLR(const WaveInfo &info, QByteArray &left, QByteArray &right)
{
    // Each channel holds two bytes per 16-bit frame, up to chMaxPoint frames, so a short wave
    // leaves trailing zeros and a long one is cut there.
    const qsizetype m = 2 * qsizetype(UserWaveConvertWidget::chMaxPoint(info.stereo));
    left = QByteArray(m, '\0');
    right = QByteArray(m, '\0');
    const QByteArray &data = info.data;
    // Stereo frames interleave a left and a right sample in four bytes; mono frames are two bytes,
    // and right stays all zeros.
    const qsizetype step = info.stereo ? 4 : 2;
    const auto byteAt = [&data](qsizetype at) { return at < data.size() ? data.at(at) : '\0'; };
    qsizetype to = 0;
    for (qsizetype at = 0; at < data.size() && to < m; at += step, to += 2) {
        left[to] = byteAt(at);
        left[to + 1] = byteAt(at + 1);
        if (info.stereo) {
            right[to] = byteAt(at + 2);
            right[to + 1] = byteAt(at + 3);
        }
    }
}

QByteArray UserWaveDataBody::makeNdpcmHeader(bool stereo, unsigned size)
{
    QByteArray header(8, '\0');
    // Two little-endian 32-bit words: the coded data size, then that size again for stereo or 0
    // for mono.
    qToLittleEndian<quint32>(size, header.data());
    qToLittleEndian<quint32>(stereo ? size : 0, header.data() + 4);
    return header;
}

QByteArray UserWaveDataBody::makeLchHeader(bool stereo, unsigned size)
{
    QByteArray header = makeNdpcmHeader(stereo, size);
    // Zero padding up to kLeftDataOffset makes the coded left data start at that offset.
    header.resize(kLeftDataOffset, '\0');
    return header;
}

QByteArray UserWaveDataBody::makeRchHeader()
{
    return QByteArray(kRightHeaderSize, '\0');
}

void UserWaveDataBody::stretchSeams(QByteArray &channel, const QList<Point3> &points, quint32 n,
                                    QList<audio::NdpcmParameter> *parameters, QList<CrestPointPair> *crests)
{
    using ted::data::Sampling;
    // Runs kSplitCount passes; splits without an entry in points use a default Point3.
    for (int j = 0; j < UserWaveConvertWidget::kSplitCount; ++j) {
        const Point3 p = j < points.size() ? points.at(j) : Point3();
        // Each point is clamped to n, so a point past the usable length lands at its end.
        const quint32 s = std::min(p.start, n);
        const quint32 l = std::min(p.loop, n);
        const quint32 e = std::min(p.end, n);
        const qsizetype S = 2 * qsizetype(s);
        const qsizetype L = 2 * qsizetype(l);
        const qsizetype E = 2 * qsizetype(e);

        audio::NdpcmParameter parameter;
        parameter.start = Sampling::calcPoint_GuiToPsData(false, s);
        // Only the loop point is converted with the loop flag set and shifted down eight bits.
        parameter.loop = Sampling::calcPoint_GuiToPsData(true, l) >> 8;
        parameter.end = Sampling::calcPoint_GuiToPsData(false, e);
        parameter.startIntegralWave = 0;
        parameter.loopIntegralWave = 0;
        parameters->append(parameter);

        CrestPointInfo before;
        before.valid = true;
        // Records the four bytes before the earlier of start and loop. Near zero, point can be
        // negative and value shorter than four bytes; for example, S = L = 2 gives point -2 and
        // bytes 0 and 1.
        before.point = qint32(std::min(S, L) - 4);
        for (qsizetype i = 0; i < 4; ++i) {
            const qsizetype at = before.point + i;
            if (at >= 0 && at < channel.size())
                before.value.append(channel.at(at));
        }
        CrestPointInfo after;
        after.valid = true;
        after.point = qint32(E);
        after.value = userWaveBodyFourBytes(channel, E);

        // When start equals loop, the bytes before it are replaced by the four after the end;
        // otherwise they become silence. The four bytes at the loop point are copied after the
        // end.
        const QByteArray x = S == L ? userWaveBodyFourBytes(channel, E) : QByteArray(4, '\0');
        const QByteArray y = userWaveBodyFourBytes(channel, L);
        // Grows the channel so the four bytes after the end exist before they are written.
        if (channel.size() <= E + 4)
            channel.resize(E + 4, '\0');
        for (qsizetype i = 0; i < 4; ++i) {
            if (before.point + i >= 0)
                channel[before.point + i] = x.at(i);
            channel[E + i] = y.at(i);
        }
        // The crest pair keeps the bytes as they were before this pass patched them.
        crests->append({before, after});
    }
}

UserWaveDataBody::Result UserWaveDataBody::build(const WaveInfo &info, const QList<Point3> &points, double gain,
                                                 bool stereo)
{
    Result result;
    const quint32 n = UserWaveConvertWidget::chMaxPoint(stereo);
    const audio::NdpcmConverter converter;

    QByteArray left;
    QByteArray right;
    divideWaveInfoToLR(info, left, right);
    left = UserWaveConvertWidget::changeWaveGain(left, gain);
    right = UserWaveConvertWidget::changeWaveGain(right, gain);

    QList<audio::NdpcmParameter> leftParameters;
    QList<audio::NdpcmParameter> rightParameters;
    // Both channels append to one crests list, left splits first, then right.
    stretchSeams(left, points, n, &leftParameters, &result.crests);
    stretchSeams(right, points, n, &rightParameters, &result.crests);

    const audio::NdpcmConverterIoData codedLeft = converter.pcmToNdpcm({left, leftParameters});
    result.left = codedLeft.parameters;
    QByteArray body = makeLchHeader(stereo, unsigned(codedLeft.data.size()));
    body += codedLeft.data;
    // resize also cuts: a mono body becomes exactly kBodySize and a stereo left part exactly
    // kLeftPartSize.
    body.resize(stereo ? kLeftPartSize : kBodySize, '\0');
    if (stereo) {
        audio::NdpcmConverterIoData codedRight = converter.pcmToNdpcm({right, rightParameters});
        for (audio::NdpcmParameter &p : codedRight.parameters) {
            // Moves the right channel's addresses past the left part; loop uses its own offset.
            p.start += kRightAddressOffset;
            p.end += kRightAddressOffset;
            p.loop += kRightLoopAddressOffset;
        }
        result.right = codedRight.parameters;
        QByteArray part = makeRchHeader();
        part += codedRight.data;
        part.resize(kRightPartSize, '\0');
        body += part;
    }
    result.body = body;
    return result;
}

}  // namespace kyv::vyro::gui
