/*
 * Reads and writes a fixed 276-byte header followed by a body. The header holds a 4-character data
 * id at 0, an 8-character model name at 4, the body size at 12, the data type at 16 and 64 block
 * sizes from 20 to 275. load checks the size field against the byte count before it splits the
 * header into fields, and save writes the fields back in the same order. initialize fills the
 * fields from the current keyboard model and from the subclass's id and category. The data type is
 * byte-swapped on both read and write, while the other numbers go through the ZqFile helpers
 * unchanged.
 */
#include "files/commonformatfile.h"

#include "base/keyboardinfo.h"
#include "base/datacategory.h"
#include "files/zqfile.h"

#include <QtEndian>

namespace kyv::vyro::file {

void CommonFormatFile::initialize()
{
    // The id comes from the subclass, and the data type is 0 when the subclass gives no category.
    m_dataId = correctDataId();
    m_modelName = data::KeyboardInfo::sm_nowKeyboard->unifiedModelName();
    m_blockSizes = QList<quint32>(BlockSizeCount, 0);
    const data::DataCategory *category = dataCategory();
    m_dataType = category ? data::KeyboardInfo::sm_nowKeyboard->getDataVersion(category->psId()) : 0;
}

AbstractFile::Error::E CommonFormatFile::load(QByteArray bytes)
{
    // `<=` also rejects a header with an empty body: exactly 276 bytes gives Error::Format.
    if (bytes.size() <= HeaderSize)
        return Error::Format;
    const quint32 size = getDataSize(bytes);
    // Widened to 64 bits so that size + 276 cannot wrap. A size field of 100 needs exactly 376
    // bytes; any other length is a format error.
    if (quint64(bytes.size()) != quint64(size) + HeaderSize)
        return Error::Format;
    m_dataId = getDataId(bytes);
    m_modelName = getModelName(bytes);
    m_dataType = getDataType(bytes);
    m_blockSizes = getDataBlockSizes(bytes);
    setBody(bytes.mid(HeaderSize));
    return Error::None;
}

AbstractFile::Error::E CommonFormatFile::save(QByteArray &out) const
{
    out.clear();
    // The header is 276 bytes only when the id has 4 characters and the name has 8, because their
    // lengths are not checked here; verifyData checks the name length.
    out += m_dataId.toLatin1();
    out += m_modelName.toLatin1();
    const QByteArray data = body();
    ZqFile::appendUnsigned(out, quint32(data.size()));
    // This swaps the byte order to mirror getDataType, so a loaded value saves back to the same
    // bytes.
    ZqFile::appendUnsigned(out, changeEndian(m_dataType));
    for (int i = 0; i < BlockSizeCount; ++i)
        ZqFile::appendUnsigned(out, i < m_blockSizes.size() ? m_blockSizes.at(i) : 0);
    out += data;
    return Error::None;
}

bool CommonFormatFile::verifyData() const
{
    // The model name must have 8 characters, and the subclass's own check must also pass.
    return m_modelName.size() == 8 && verifySpecificData();
}

int CommonFormatFile::surplusSize() const
{
    // The header is what a file carries beyond its body.
    return HeaderSize;
}

bool CommonFormatFile::verifySpecificData() const
{
    return m_dataId == correctDataId();
}

void CommonFormatFile::setDataBlockSizes(const QList<quint32> &sizes)
{
    m_blockSizes = sizes.mid(0, BlockSizeCount);
    while (m_blockSizes.size() < BlockSizeCount)
        m_blockSizes << 0;
}

QString CommonFormatFile::getString(const QByteArray &bytes, int first, int count)
{
    return QString::fromLatin1(bytes.mid(first, count));
}

QString CommonFormatFile::getDataId(const QByteArray &bytes)
{
    return getString(bytes, 0, 4);
}

QString CommonFormatFile::getModelName(const QByteArray &bytes)
{
    return getString(bytes, 4, 8);
}

quint32 CommonFormatFile::getUnsigned(const QByteArray &bytes, int offset)
{
    return ZqFile::unsignedAt(bytes, offset);
}

quint32 CommonFormatFile::getDataSize(const QByteArray &bytes)
{
    return getUnsigned(bytes, 12);
}

quint32 CommonFormatFile::getDataType(const QByteArray &bytes)
{
    // The data type is stored in the opposite byte order to the other numbers, so it is swapped
    // after the plain read.
    return changeEndian(getUnsigned(bytes, 16));
}

QList<quint32> CommonFormatFile::getDataBlockSizes(const QByteArray &bytes)
{
    QList<quint32> sizes;
    for (int i = 0; i < BlockSizeCount; ++i)
        sizes << getUnsigned(bytes, 20 + 4 * i);
    return sizes;
}

quint32 CommonFormatFile::changeEndian(quint32 value)
{
    return qbswap(value);
}

}  // namespace kyv::vyro::file
