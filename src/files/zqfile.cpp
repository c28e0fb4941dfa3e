/*
 * Supplies what every keyboard data file shares: per-category body bounds, the 16-byte common
 * header, little-endian 32-bit numbers and the zlib CRC-32. The header is the 8-byte file id, then
 * headerFormatId and the CRC. Both are written by appendUnsigned and read back by unsignedAt at
 * offsets 8 and 12.
 */
#include "files/zqfile.h"

#include "base/keyboardinfo.h"

#include <zlib.h>

namespace kyv::vyro::file {

namespace PS = sysex::PS;

qint64 ZqFile::maxBodySize(PS::Category category)
{
    switch (category) {
    case PS::Patch: return 476;
    case PS::Tone: return 60;
    case PS::Melody: return 76;
    case PS::Drum: return 2830;
    case PS::Drawbar: return 16;
    case PS::LayerTone: return 174;
    case PS::Synth: return 460;
    case PS::Sampling: return 496;
    case PS::Inst: return 86;
    case PS::WaveParam: return 76;
    case PS::WaveData: return 524284;
    case PS::Dsp: return 38;
    case PS::StepSeq: return 4144;
    case PS::StepSeqChain: return 312;
    case PS::ArpeggioDir: return 200;
    // A phrase's size varies; none can outgrow the keyboard's phrase memory.
    case PS::PhraseDir: return 0x1FFF8;
    case PS::Spec: return 80;
    case PS::All: {
        // The all-data bound is the largest block of any known model, so a file of any model
        // passes; 0 when no model lists blocks.
        qint64 largest = 0;
        for (const data::KeyboardInfo *model : data::KeyboardInfo::keyboardInfoList()) {
            for (const quint32 size : model->allDataBlockSizes())
                largest = qMax<qint64>(largest, size);
        }
        return largest;
    }
    default: return -1;
    }
}

QByteArray ZqFile::makeFileId() const
{
    // With a three-letter extension the id is 1 + 3 + 1 + 3 = 8 bytes, which extractFileId reads
    // back.
    QByteArray id(1, '\0');
    id += fileExt().toLatin1();
    id += 'F';
    id += QByteArray(3, '\0');
    return id;
}

QByteArray ZqFile::makeCommonHeader(const QByteArray &bodies) const
{
    return makeCommonHeaderForCrc(crc32(bodies));
}

QByteArray ZqFile::makeCommonHeaderForCrc(quint32 crc) const
{
    QByteArray header = makeFileId();
    appendUnsigned(header, headerFormatId());
    appendUnsigned(header, crc);
    return header;
}

QByteArray ZqFile::extractFileId(const QByteArray &bytes)
{
    return bytes.left(8);
}

quint32 ZqFile::extractHeaderFormatId(const QByteArray &bytes)
{
    return unsignedAt(bytes, 8);
}

quint32 ZqFile::extractCrc32(const QByteArray &bytes)
{
    return unsignedAt(bytes, 12);
}

quint32 ZqFile::byteArrayToUnsigned(const QByteArray &bytes)
{
    quint32 value = 0;
    const qsizetype count = qMin<qsizetype>(bytes.size(), 4);
    // Bytes are folded from the last to the first: 0x34 0x12 gives 0x12, then 0x1234.
    for (qsizetype i = count - 1; i >= 0; --i)
        value = (value << 8) | quint8(bytes.at(i));
    return value;
}

quint32 ZqFile::unsignedAt(const QByteArray &bytes, qsizetype offset)
{
    // An offset past the end gives 0; near the end fewer than four bytes are read, so the missing
    // high bytes count as zero.
    if (offset < 0 || offset >= bytes.size())
        return 0;
    return byteArrayToUnsigned(bytes.mid(offset, 4));
}

void ZqFile::appendUnsigned(QByteArray &out, quint32 value)
{
    for (int i = 0; i < 4; ++i)
        out += char((value >> (8 * i)) & 0xFF);
}

quint32 ZqFile::crc32(const QByteArray &bytes)
{
    return crc32Update(0, bytes);
}

quint32 ZqFile::crc32Update(quint32 crc, const QByteArray &bytes)
{
    // crc32_z takes a size_t length, so bodies of any size are hashed in one call.
    return quint32(::crc32_z(crc, reinterpret_cast<const Bytef *>(bytes.constData()), size_t(bytes.size())));
}

}  // namespace kyv::vyro::file
