#pragma once

// WAV files for the User Wave Convert page's tests, built in memory and written to a
// temporary folder.

#include "files/audio/wavefileheader.h"

#include <QByteArray>
#include <QFile>
#include <QList>
#include <QString>
#include <QTemporaryDir>
#include <QtEndian>

#include <functional>

namespace userwavetest {

// 16-bit PCM whose sample n of channel c is sample(n, c).
inline QByteArray pcm16(quint32 frames, int channels, const std::function<qint16(quint32, int)> &sample)
{
    QByteArray data(qsizetype(frames) * channels * 2, '\0');
    for (quint32 n = 0; n < frames; ++n)
        for (int c = 0; c < channels; ++c)
            qToLittleEndian<qint16>(sample(n, c), data.data() + (qsizetype(n) * channels + c) * 2);
    return data;
}

inline QByteArray wavImage(const QByteArray &data, quint32 rate, quint16 bits, quint16 channels,
                           const QList<kyv::vyro::file::WaveFileHeader::Loop> &loops = {})
{
    kyv::vyro::file::WaveFileHeader::SmplChunkData smpl;
    if (!loops.isEmpty()) {
        smpl.present = true;
        smpl.loops = loops;
    }
    QByteArray wav = kyv::vyro::file::WaveFileHeader::createHeader(quint32(data.size()), rate, bits, channels, smpl);
    wav += data;
    if (data.size() % 2)
        wav += '\0';
    return wav;
}

inline bool writeBytes(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly | QIODevice::Truncate) && file.write(bytes) == bytes.size();
}

// The data chunk's size that a WAV image declares.
inline quint32 declaredDataSize(const QByteArray &wav, const QString &scratchPath)
{
    writeBytes(scratchPath, wav);
    kyv::vyro::file::WaveFileHeader header;
    if (header.parse(scratchPath) != kyv::vyro::file::WaveParseResult::Success)
        return 0xFFFFFFFFu;
    return header.m_dataSize;
}

}  // namespace userwavetest
