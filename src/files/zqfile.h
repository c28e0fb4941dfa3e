#pragma once

#include "files/abstractfile.h"
#include "files/zqfilebody.h"

#include <QList>

namespace kyv::vyro::file {

// Base of the keyboard data files. Every file starts with a 16-byte common header: the
// file id (0x00, the three-letter extension, 'F', three 0x00), the header format id and
// the CRC-32 of the bodies; all numbers are unsigned 32-bit little endian.
class ZqFile : public AbstractFile
{
public:
    static constexpr int CommonHeaderSize = 16;

    virtual void setDataList(QList<ZqFileBody> list) = 0;
    virtual QList<ZqFileBody> dataList() const = 0;
    virtual quint32 headerFormatId() const = 0;
    virtual QString fileExt() const = 0;

    QByteArray makeFileId() const;
    QByteArray makeCommonHeader(const QByteArray &bodies) const;
    // The common header for bodies whose CRC-32 is already known.
    QByteArray makeCommonHeaderForCrc(quint32 crc) const;

    static QByteArray extractFileId(const QByteArray &bytes);
    static quint32 extractHeaderFormatId(const QByteArray &bytes);
    static quint32 extractCrc32(const QByteArray &bytes);
    // The little-endian value of up to four bytes (first byte least significant).
    static quint32 byteArrayToUnsigned(const QByteArray &bytes);
    // The number at an offset; 0 for bytes beyond the end.
    static quint32 unsignedAt(const QByteArray &bytes, qsizetype offset);
    static void appendUnsigned(QByteArray &out, quint32 value);
    // The largest body of the category that any known model stores (phrases: the
    // keyboard's whole phrase memory; all-data blocks: the largest block of any model,
    // while an all-data file bounds each block by its own size); -1 for a category
    // without data files.
    static qint64 maxBodySize(sysex::PS::Category category);
    // CRC-32 (IEEE 802.3, as zlib computes it from 0).
    static quint32 crc32(const QByteArray &bytes);
    // Continues a CRC-32 over further bytes: crc32Update(crc32(a), b) == crc32(a + b).
    static quint32 crc32Update(quint32 crc, const QByteArray &bytes);
};

}  // namespace kyv::vyro::file
