#include "files/zqfile.h"

#include <zlib.h>

namespace kyv::vyro::file {

QByteArray ZqFile::makeFileId() const
{
    QByteArray id(1, '\0');
    id += fileExt().toLatin1();
    id += 'F';
    id += QByteArray(3, '\0');
    return id;
}

QByteArray ZqFile::makeCommonHeader(const QByteArray &bodies) const
{
    QByteArray header = makeFileId();
    appendUnsigned(header, headerFormatId());
    appendUnsigned(header, crc32(bodies));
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
    for (qsizetype i = count - 1; i >= 0; --i)
        value = (value << 8) | quint8(bytes.at(i));
    return value;
}

quint32 ZqFile::unsignedAt(const QByteArray &bytes, qsizetype offset)
{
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
    return quint32(::crc32_z(0L, reinterpret_cast<const Bytef *>(bytes.constData()), size_t(bytes.size())));
}

}  // namespace kyv::vyro::file
