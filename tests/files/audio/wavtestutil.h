/*
 * Builds WAV files byte by byte for tests and decodes their samples in two ways. le16, le32,
 * chunk, fmtBody and riff assemble RIFF images whose size, block-align and byte-rate fields can
 * take any value. pcmWav takes its header from WaveFileHeader::createHeader instead. readSamples
 * parses a file with WaveFileHeader and decodes its data chunk. soxSamples32 has the sox program
 * on the PATH decode the same file, so the two readings can be compared.
 */
#pragma once

#include "files/audio/wavefileheader.h"

#include <QByteArray>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QString>
#include <QStringList>
#include <QtEndian>

#include <vector>

namespace wavtest {

inline QByteArray le16(quint16 v)
{
    char b[2];
    qToLittleEndian(v, b);
    return QByteArray(b, 2);
}

inline QByteArray le32(quint32 v)
{
    char b[4];
    qToLittleEndian(v, b);
    return QByteArray(b, 4);
}

// One RIFF chunk; sizeField overrides the declared size. Odd bodies get their pad byte.
inline QByteArray chunk(const char *id, const QByteArray &body, qint64 sizeField = -1)
{
    QByteArray out(id, 4);
    out += le32(quint32(sizeField >= 0 ? sizeField : body.size()));
    out += body;
    if (body.size() & 1)
        out += '\0';
    return out;
}

inline QByteArray fmtBody(quint16 channels, quint32 rate, quint16 bits, quint16 tag = 1,
                          qint64 blockAlign = -1, qint64 byteRate = -1)
{
    // The default block align is channels times whole bytes per sample, with bits rounded up: 2
    // channels of 20 bits give 2 * 3 = 6.
    const quint16 align = blockAlign >= 0 ? quint16(blockAlign) : quint16(channels * ((bits + 7) / 8));
    QByteArray b = le16(tag) + le16(channels) + le32(rate);
    // The default byte rate is rate times block align, e.g. 44100 * 6 = 264600.
    b += le32(byteRate >= 0 ? quint32(byteRate) : rate * align);
    b += le16(align) + le16(bits);
    return b;
}

// "RIFF" with the size of what follows (or riffSize), "WAVE", then the chunks.
inline QByteArray riff(const QByteArray &chunks, qint64 riffSize = -1)
{
    // The default RIFF size counts the four bytes of "WAVE" as well as the chunks.
    return QByteArray("RIFF") + le32(quint32(riffSize >= 0 ? riffSize : chunks.size() + 4))
        + QByteArray("WAVE") + chunks;
}

inline bool writeFile(const QString &path, const QByteArray &bytes)
{
    QFile f(path);
    return f.open(QIODevice::WriteOnly) && f.write(bytes) == bytes.size();
}

inline QByteArray readFile(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Sample bytes in the WAV convention (8 bits unsigned around 128, wider ones signed).
inline QByteArray encodeSamples(const std::vector<qint64> &samples, int bits)
{
    const int bytes = (bits + 7) / 8;
    QByteArray out;
    for (qint64 s : samples) {
        // 8-bit samples are shifted by 128, so -128..127 become 0..255. Wider negative values wrap
        // to two's complement and only their low bytes are written, so -2 at 16 bits gives FE FF.
        quint64 v = quint64(bits == 8 ? s + 128 : s);
        for (int i = 0; i < bytes; ++i)
            out += char(v >> (8 * i));
    }
    return out;
}

inline QByteArray pcmWav(int bits, int channels, quint32 rate, const std::vector<qint64> &samples)
{
    const QByteArray data = encodeSamples(samples, bits);
    QByteArray out = kyv::vyro::file::WaveFileHeader::createHeader(
                         quint32(data.size()), rate, quint16(bits), quint16(channels))
        + data;
    // An odd data length, such as a single 8-bit mono sample, gets a pad byte after the data.
    if (data.size() & 1)
        out += '\0';
    return out;
}

// The samples of a parsed WAV file, signed.
inline std::vector<qint64> readSamples(const QString &path)
{
    kyv::vyro::file::WaveFileHeader h;
    std::vector<qint64> out;
    if (h.parse(path) != kyv::vyro::file::WaveParseResult::Success)
        return out;
    const QByteArray all = readFile(path);
    const int bytes = h.bytesPerSample();
    // Samples are read little-endian from the data offset the parser found, and the loop stops
    // before a trailing partial sample.
    for (quint32 p = 0; p + bytes <= h.m_dataSize; p += bytes) {
        quint64 v = 0;
        for (int i = 0; i < bytes; ++i)
            v |= quint64(uchar(all[qsizetype(h.m_dataOffset + p + i)])) << (8 * i);
        qint64 s;
        if (bytes == 1)
            s = qint64(v) - 128;
        else
            s = qint64(v << (64 - 8 * bytes)) >> (64 - 8 * bytes);
        out.push_back(s);
    }
    return out;
}

inline QString soxProgram()
{
    return QStandardPaths::findExecutable(QStringLiteral("sox"));
}

// Runs sox; its standard output, or a null array when it failed.
inline QByteArray runSox(const QStringList &args)
{
    QProcess p;
    p.start(soxProgram(), args);
    // A timeout after 60 seconds, a crash or a non-zero exit code all count as failure.
    if (!p.waitForFinished(60000) || p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0)
        return QByteArray();
    QByteArray out = p.readAllStandardOutput();
    // Keeps a successful run with no output distinct from the null array that means failure.
    if (out.isNull())
        out = QByteArray("");
    return out;
}

// The samples of any WAV file as sox decodes them, as signed 32-bit values.
inline std::vector<qint32> soxSamples32(const QString &path)
{
    // "-t s32 -" has sox write the decoded samples as raw signed 32-bit values to standard output.
    const QByteArray raw = runSox({path, QStringLiteral("-t"), QStringLiteral("s32"), QStringLiteral("-")});
    std::vector<qint32> out;
    for (qsizetype i = 0; i + 4 <= raw.size(); i += 4)
        out.push_back(qFromLittleEndian<qint32>(raw.constData() + i));
    return out;
}

}  // namespace wavtest
