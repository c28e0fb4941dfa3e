#pragma once

#include "files/audio/ndpcmparameter.h"
#include "userwave/userwaveconvertwidget.h"

#include <QByteArray>
#include <QList>
#include <QPair>

namespace kyv::vyro::gui {

// Four bytes of one channel that saving overwrites at a loop seam, with the bytes that
// stood there before (fewer than four when the stretch begins in front of the channel).
struct CrestPointInfo {
    bool valid = false;
    qint32 point = 0;
    QByteArray value;
    bool operator==(const CrestPointInfo &) const = default;
};
// (before the earlier of start and loop, at the end point) of one split of one channel.
using CrestPointPair = QPair<CrestPointInfo, CrestPointInfo>;

// The wave data body of a user wave tone file: the page's wave coded to NDPCM, one
// channel or two, always 524,284 bytes. Before a channel is coded the four bytes in
// front of each split and the four at its end point are set so that the coded wave runs
// on across the loop seam; the bytes that stood there go into the crest list, which the
// sampling body keeps and a load writes back.
class UserWaveDataBody
{
public:
    using Point3 = UserWaveConvertWidget::Point3;
    using WaveInfo = UserWaveConvertWidget::WaveInfo;

    static constexpr qsizetype kBodySize = 524284;
    static constexpr qsizetype kLeftDataOffset = 508;
    static constexpr qsizetype kLeftPartSize = 262140;
    static constexpr qsizetype kRightPartSize = 262144;
    static constexpr qsizetype kRightHeaderSize = 512;
    static constexpr qsizetype kRightDataOffset = kLeftPartSize + kRightHeaderSize;
    // Added to the right channel's start and end addresses, and to its loop address.
    static constexpr quint32 kRightAddressOffset = 0x40000;
    static constexpr quint32 kRightLoopAddressOffset = 0x4000000;

    struct Result {
        QByteArray body;
        QList<audio::NdpcmParameter> left;
        QList<audio::NdpcmParameter> right;  // stereo only
        QList<CrestPointPair> crests;        // ten: five left splits, then five right
    };

    // Both channels of the wave, each exactly twice chMaxPoint(info.stereo) bytes (cut or
    // padded with silence); in mono the right channel is silence.
    static void divideWaveInfoToLR(const WaveInfo &info, QByteArray &left, QByteArray &right);
    static QByteArray makeNdpcmHeader(bool stereo, unsigned size);
    static QByteArray makeLchHeader(bool stereo, unsigned size);
    static QByteArray makeRchHeader();
    // Sets the seam stretches of the five splits into one channel (points beyond n count
    // as n); appends each split's parameters (stored PCM addresses) and crest pair.
    static void stretchSeams(QByteArray &channel, const QList<Point3> &points, quint32 n,
                             QList<audio::NdpcmParameter> *parameters, QList<CrestPointPair> *crests);
    // The body of the wave in the chosen channel mode, with the gain applied to each channel.
    static Result build(const WaveInfo &info, const QList<Point3> &points, double gain, bool stereo);
};

}  // namespace kyv::vyro::gui
