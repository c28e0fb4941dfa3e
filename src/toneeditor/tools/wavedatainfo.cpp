/*
 * Holds the per-format layout rules used by the wave memory image. forWaveFormat() picks a rule
 * object from the format text. Each object supplies the data file suffix and, through
 * paddingSize(), the fill needed before a wave. padding() writes that fill at the device's
 * position.
 */
#include "toneeditor/tools/wavedatainfo.h"

#include <QByteArray>
#include <QIODevice>

#include <algorithm>

namespace kyv::ted::data {

void writeRepeatedByte(QIODevice *device, qint64 count, char byte)
{
    if (count <= 0)
        return;
    // One piece of at most 64 KiB is reused, so a large fill never needs a buffer of its full
    // size.
    const QByteArray piece(int(std::min<qint64>(count, 64 * 1024)), byte);
    while (count > 0) {
        const qint64 n = std::min<qint64>(count, piece.size());
        if (device->write(piece.constData(), n) != n)
            throw device->errorString();
        count -= n;
    }
}

WaveDataInfo::~WaveDataInfo() = default;

std::shared_ptr<WaveDataInfo> WaveDataInfo::forWaveFormat(const QString &format)
{
    if (format.contains(QLatin1String("EDPCM")))
        return std::make_shared<EdpcmWaveDataInfo>();
    if (format.contains(QLatin1String("NDPCM")))
        return std::make_shared<NdpcmWaveDataInfo>();
    return std::make_shared<EtcWaveDataInfo>();
}

qint64 WaveDataInfo::paddingSize(quint64) const
{
    return 0;
}

qint64 WaveDataInfo::padding(QIODevice *device) const
{
    // The base rule gives 0, so only formats that override paddingSize() write any fill.
    const qint64 size = paddingSize(quint64(device->pos()));
    writeRepeatedByte(device, size, char(0xFF));
    return size;
}

QString EdpcmWaveDataInfo::suffix() const
{
    return QStringLiteral("_e");
}

QString NdpcmWaveDataInfo::suffix() const
{
    return QStringLiteral("_n");
}

qint64 NdpcmWaveDataInfo::paddingSize(quint64 position) const
{
    // With a border of 512, position 1000 leaves a rest of 488, so 24 bytes are needed. A position
    // already on a boundary needs none.
    const quint64 rest = position % border;
    return rest == 0 ? 0 : qint64(border - rest);
}

QString EtcWaveDataInfo::suffix() const
{
    return QString();
}

}  // namespace kyv::ted::data
