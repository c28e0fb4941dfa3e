#include "files/audio/wavefileheader.h"

#include "base/regularfile.h"

#include <QFile>
#include <QtEndian>

#include <cstring>

namespace kyv::vyro::file {

namespace {

// Sequential little-endian reader over an open file. Any short read marks the reader as
// failed, so a truncated header never yields numbers that were not in the file.
class ChunkReader
{
public:
    explicit ChunkReader(QFile &file)
        : m_file(file)
        , m_size(file.size())
    { }

    qint64 pos() const { return m_file.pos(); }
    qint64 size() const { return m_size; }
    bool atEnd() const { return m_file.pos() >= m_size; }

    bool read(char *out, qint64 n) { return m_file.read(out, n) == n; }
    bool readU16(quint16 &v)
    {
        uchar b[2];
        if (!read(reinterpret_cast<char *>(b), 2))
            return false;
        v = qFromLittleEndian<quint16>(b);
        return true;
    }
    bool readU32(quint32 &v)
    {
        uchar b[4];
        if (!read(reinterpret_cast<char *>(b), 4))
            return false;
        v = qFromLittleEndian<quint32>(b);
        return true;
    }
    // Moves n bytes on; false (and no move) when fewer than n bytes are left.
    bool skip(qint64 n)
    {
        if (n < 0 || pos() + n > m_size)
            return false;
        return m_file.seek(pos() + n);
    }

private:
    QFile &m_file;
    qint64 m_size;
};

void putU16(QByteArray &out, quint16 v)
{
    char b[2];
    qToLittleEndian(v, b);
    out.append(b, 2);
}

void putU32(QByteArray &out, quint32 v)
{
    char b[4];
    qToLittleEndian(v, b);
    out.append(b, 4);
}

}  // namespace

WaveFileHeader::ParseResult::E WaveFileHeader::parse(const QString &path)
{
    m_smplChunkData = SmplChunkData();
    m_refusal = Refusal::None;
    m_formatTag = 0;
    m_extensible = false;
    QFile file(path);
    if (!etc::RegularFile::open(file))
        return ParseResult::OpenFailed;
    ChunkReader in(file);
    const auto refuse = [this](Refusal why) {
        m_refusal = why;
        return ParseResult::Unsupported;
    };

    char id[4];
    quint32 riffSize = 0;
    if (!in.read(id, 4) || std::memcmp(id, "RIFF", 4) != 0)
        return refuse(Refusal::NotWave);
    if (!in.readU32(riffSize))
        return refuse(Refusal::NotWave);
    if (!in.read(id, 4) || std::memcmp(id, "WAVE", 4) != 0)
        return refuse(Refusal::NotWave);
    if (qint64(riffSize) > in.size() - 8)
        return refuse(Refusal::Damaged);

    bool fmtRead = false, dataRead = false;
    // The RIFF size counts from behind its own field, so the RIFF body ends at riffSize + 8;
    // a chunk header may start anywhere before that (an empty data chunk at its very end).
    // Every chunk is looked at: a second fmt or data chunk makes the file ambiguous.
    while (in.pos() < qint64(riffSize) + 8 && !in.atEnd()) {
        const qint64 chunkStart = in.pos();
        quint32 declared = 0;
        if (!in.read(id, 4) || !in.readU32(declared))
            break;  // a few stray bytes behind the last chunk end the scan
        const qint64 size = qint64(declared) + (declared & 1);

        if (std::memcmp(id, "fmt ", 4) == 0) {
            if (fmtRead)
                return refuse(Refusal::Ambiguous);
            m_fmtOffset = quint32(in.pos());
            if (size < 16)
                return refuse(Refusal::Damaged);
            quint16 ext = 0;
            quint32 byteRate = 0;
            if (!in.readU16(m_formatTag))
                return refuse(Refusal::Damaged);
            m_extensible = m_formatTag == kFormatExtensible;
            if (m_formatTag != kFormatPcm && !m_extensible)
                return refuse(Refusal::Encoding);
            if (!in.readU16(m_channels) || m_channels == 0)
                return refuse(Refusal::Damaged);
            if (!in.readU32(m_sampleRate) || !in.readU32(byteRate) || !in.readU16(m_blockAlign))
                return refuse(Refusal::Damaged);
            // A zero rate or frame size would make every later frame count divide by zero.
            if (m_sampleRate == 0 || m_blockAlign == 0 || quint64(m_blockAlign) * m_sampleRate != byteRate)
                return refuse(Refusal::Damaged);
            if (!in.readU16(m_bitsPerSample) || m_bitsPerSample == 0)
                return refuse(Refusal::Damaged);
            // A frame is one sample of each channel: a block align saying otherwise
            // leaves it open which samples belong together.
            if (m_blockAlign != quint32(m_channels) * bytesPerSample())
                return refuse(Refusal::Ambiguous);
            if (size != 16) {
                if (!in.readU16(ext) || in.pos() != chunkStart + size - ext + 8)
                    return refuse(Refusal::Damaged);
            }
            if (m_extensible) {
                // Valid bits, the speaker mask and the sub-format's GUID, whose first two
                // bytes are the format tag of the plain form behind a fixed tail.
                static const uchar kGuidTail[14] = {0x00, 0x00, 0x00, 0x00, 0x10, 0x00, 0x80,
                                                    0x00, 0x00, 0xAA, 0x00, 0x38, 0x9B, 0x71};
                quint16 validBits = 0;
                quint32 speakers = 0;
                uchar guid[16];
                if (ext < 22 || !in.readU16(validBits) || !in.readU32(speakers) ||
                    !in.read(reinterpret_cast<char *>(guid), 16) || !in.skip(ext - 22))
                    return refuse(Refusal::Damaged);
                m_formatTag = std::memcmp(guid + 2, kGuidTail, sizeof kGuidTail) == 0
                    ? qFromLittleEndian<quint16>(guid)
                    : kFormatExtensible;
                if (m_formatTag != kFormatPcm)
                    return refuse(Refusal::Encoding);
                if (validBits > m_bitsPerSample)
                    return refuse(Refusal::Damaged);
            } else if (!in.skip(ext)) {
                return refuse(Refusal::Damaged);
            }
            fmtRead = true;
        } else if (std::memcmp(id, "data", 4) == 0) {
            if (dataRead)
                return refuse(Refusal::Ambiguous);
            const qint64 offset = in.pos();
            // Many writers leave out the pad byte behind an odd-sized chunk that ends
            // the file.
            const qint64 present = in.skip(size) ? size : (in.skip(declared) && in.atEnd() ? declared : -1);
            if (present < 0 || offset + present - 1 > qint64(0xFFFFFFFF))
                return refuse(Refusal::Damaged);
            m_dataSize = declared;
            m_dataOffset = quint32(offset);
            m_dataEnd = quint32(offset + present - 1);
            dataRead = true;
        } else if (std::memcmp(id, "smpl", 4) == 0) {
            quint32 note = 0, loopCount = 0, samplerDataSize = 0;
            if (!in.skip(12) || !in.readU32(note) || !in.readU32(m_smplChunkData.midiPitchFraction) ||
                !in.skip(8) || !in.readU32(loopCount) || !in.readU32(samplerDataSize))
                return refuse(Refusal::Damaged);
            m_smplChunkData.midiUnityNote = quint8(note & 0xFF);
            if (qint64(samplerDataSize) + 24 * qint64(loopCount) + 36 != size)
                return refuse(Refusal::Damaged);
            m_smplChunkData.loops.clear();
            for (quint32 i = 0; i < loopCount; ++i) {
                Loop loop;
                if (!in.skip(8) || !in.readU32(loop.start) || !in.readU32(loop.end) || !in.skip(8))
                    return refuse(Refusal::Damaged);
                m_smplChunkData.loops.append(loop);
            }
            // The sampler-specific bytes behind the loops are not a chunk header: step
            // over them to the next chunk.
            if (!in.skip(chunkStart + 8 + size - in.pos()))
                return refuse(Refusal::Damaged);
            m_smplChunkData.present = true;
        } else {
            if (!in.skip(size))
                break;
        }
    }
    return fmtRead && dataRead ? ParseResult::Success : refuse(Refusal::Damaged);
}

QString WaveFileHeader::importRefusalText() const
{
    switch (m_refusal) {
    case Refusal::NotWave:
        return QStringLiteral("It is not a WAVE file.");
    case Refusal::Damaged:
        return QStringLiteral("Its header is damaged or cut short.");
    case Refusal::Ambiguous:
        return QStringLiteral("Its header contradicts itself (two format or data chunks, or a frame size "
                              "that does not match its channels).");
    case Refusal::Encoding:
        switch (m_formatTag) {
        case kFormatFloat:
            return QStringLiteral("Its samples are floating-point numbers.");
        case kFormatExtensible:
            return QStringLiteral("Its samples are of an unknown encoding.");
        default:
            return QStringLiteral("Its samples are compressed or encoded (format 0x%1).")
                .arg(m_formatTag, 4, 16, QLatin1Char('0'));
        }
    case Refusal::None:
        break;
    }
    if (frames() == 0)
        return QStringLiteral("It holds no sound.");
    if (m_sampleRate < kMinImportRate || m_sampleRate > kMaxImportRate)
        return QStringLiteral("Its sample rate of %1 Hz is out of range.").arg(m_sampleRate);
    if (!hasConvertibleDepth())
        return QStringLiteral("Its samples have %1 bits.").arg(m_bitsPerSample);
    return QString();
}

QString WaveFileHeader::importableFormatText()
{
    return QStringLiteral("WAVE files of integer PCM samples with 8, 16, 24 or 32 bits, at %1 to %2 Hz, "
                          "are taken.")
        .arg(kMinImportRate)
        .arg(kMaxImportRate);
}

QByteArray WaveFileHeader::createHeader(quint32 dataSize, quint32 sampleRate, quint16 bitsPerSample,
                                        quint16 channels, const SmplChunkData &smpl)
{
    const quint32 bytes = (bitsPerSample + 7u) / 8u;
    const quint32 loops = smpl.present ? quint32(smpl.loops.size()) : 0;
    const quint32 smplSize = smpl.present ? 44 + 24 * loops : 0;

    QByteArray out;
    out.reserve(int(44 + smplSize));
    out.append(riffHeader(36 + dataSize + smplSize + 8));
    out.append("fmt ", 4);
    putU32(out, 16);
    putU16(out, 1);
    putU16(out, channels);
    putU32(out, sampleRate);
    putU32(out, sampleRate * bytes * channels);
    putU16(out, quint16(bytes * channels));
    putU16(out, bitsPerSample);
    if (smpl.present) {
        out.append("smpl", 4);
        putU32(out, 36 + 24 * loops);
        putU32(out, 0);  // manufacturer
        putU32(out, 0);  // product
        putU32(out, 0);  // sample period
        putU32(out, smpl.midiUnityNote);
        putU32(out, smpl.midiPitchFraction);
        putU32(out, 0);  // SMPTE format
        putU32(out, 0);  // SMPTE offset
        putU32(out, loops);
        putU32(out, 0);  // sampler data size
        for (const Loop &loop : smpl.loops) {
            putU32(out, 0);  // identifier
            putU32(out, 0);  // forward loop
            putU32(out, loop.start);
            putU32(out, loop.end);
            putU32(out, 0);  // fraction
            putU32(out, 0);  // play count: endless
        }
    }
    out.append("data", 4);
    putU32(out, dataSize);
    return out;
}

QByteArray WaveFileHeader::createHeader(quint32 dataSize, quint32 sampleRate, quint16 bitsPerSample,
                                        quint16 channels)
{
    return createHeader(dataSize, sampleRate, bitsPerSample, channels, SmplChunkData());
}

QByteArray WaveFileHeader::riffHeader(quint32 totalSize)
{
    QByteArray out("RIFF", 4);
    putU32(out, totalSize - 8);
    out.append("WAVE", 4);
    return out;
}

QByteArray WaveFileHeader::toByteArray() const
{
    return createHeader(m_dataSize, m_sampleRate, m_bitsPerSample, m_channels);
}

int WaveFileHeader::audioType() const
{
    switch (m_sampleRate) {
    case 42819:
        return 1;
    case 44100:
        return 2;
    default:
        return -1;
    }
}

bool WaveFileHeader::availablePlayTimeOnKeyboardPlayer() const
{
    if (m_blockAlign == 0 || m_sampleRate == 0)
        return false;  // no meaningful play time
    return (m_dataSize / m_blockAlign) / m_sampleRate <= kMaxPlaySeconds;
}

bool WaveFileHeader::availableOnKeyboardPlayer() const
{
    // The keyboard's player reads the plain form only.
    return !m_extensible && m_bitsPerSample == 16 && m_channels == 2 && m_blockAlign == 4 &&
        audioType() != -1 && availablePlayTimeOnKeyboardPlayer();
}

}  // namespace kyv::vyro::file
