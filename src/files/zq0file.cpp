/*
 * Reads and writes a file that holds one body of the category(): bytes 16, 20 and 24 hold the data
 * version, the category and the body size, ahead of the body itself at byte 28. load accepts the
 * bytes only when the id, the format 0, the category, the exact length and the body CRC all match,
 * and save writes the same layout. initialize and verifyData dereference the current model, which
 * must be set.
 */
#include "files/zq0file.h"

#include "base/keyboardinfo.h"

namespace kyv::vyro::file {

void Zq0File::initialize()
{
    m_version = data::KeyboardInfo::sm_nowKeyboard->getDataVersion(category());
}

bool Zq0File::verifyData() const
{
    return m_version == data::KeyboardInfo::sm_nowKeyboard->getDataVersion(category());
}

AbstractFile::Error::E Zq0File::load(QByteArray bytes)
{
    if (bytes.size() < HeaderSize || extractFileId(bytes) != makeFileId()
        || extractHeaderFormatId(bytes) != headerFormatId())
        return Error::Format;
    const quint32 crc = extractCrc32(bytes);
    const quint32 version = extractFileVersion(bytes);
    if (extractPsCategory(bytes) != quint32(category()))
        return Error::Format;
    // The length must be exact: a 1000-byte body gives a 1028-byte file, with no tail allowed.
    if (quint64(bytes.size()) != quint64(extractDataSize(bytes)) + HeaderSize)
        return Error::Format;
    const QByteArray body = bytes.mid(HeaderSize);
    // The CRC covers the body only, not the header.
    if (crc32(body) != crc)
        return Error::Format;
    m_version = version;
    setBody(body);
    return Error::None;
}

AbstractFile::Error::E Zq0File::save(QByteArray &out) const
{
    const QByteArray data = body();
    out.clear();
    out += makeCommonHeader(data);
    out += makeDataHeader();
    out += data;
    return Error::None;
}

int Zq0File::surplusSize() const
{
    return HeaderSize;
}

qint64 Zq0File::maxFileSize() const
{
    const qint64 body = maxBodySize(category());
    // A negative body limit means no bound, which is passed on as -1; e.g. a 1000-byte limit gives
    // 1028.
    return body < 0 ? -1 : HeaderSize + body;
}

void Zq0File::setDataList(QList<ZqFileBody> list)
{
    if (!list.isEmpty())
        setBody(list.first().data);
}

QList<ZqFileBody> Zq0File::dataList() const
{
    return {ZqFileBody{category(), body()}};
}

quint32 Zq0File::headerFormatId() const
{
    return 0;
}

QVariant Zq0File::version() const
{
    return QVariant::fromValue(m_version);
}

bool Zq0File::isMultiData() const
{
    return false;
}

QByteArray Zq0File::makeDataHeader() const
{
    QByteArray header;
    appendUnsigned(header, m_version);
    appendUnsigned(header, quint32(category()));
    appendUnsigned(header, quint32(body().size()));
    return header;
}

quint32 Zq0File::extractFileVersion(const QByteArray &bytes)
{
    return unsignedAt(bytes, 16);
}

quint32 Zq0File::extractPsCategory(const QByteArray &bytes)
{
    return unsignedAt(bytes, 20);
}

quint32 Zq0File::extractDataSize(const QByteArray &bytes)
{
    return unsignedAt(bytes, 24);
}

}  // namespace kyv::vyro::file
