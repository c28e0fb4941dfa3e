/*
 * Ties the all-data file to the current keyboard model, whose block sizes are read again on every
 * call. The body count, each body's bound and the largest file size all come from those sizes.
 * Bytes go in through setBody, cut into blocks, and come out of body concatenated. Device reads go
 * body by body.
 */
#include "files/zqalldatafile.h"

#include "base/keyboardinfo.h"

namespace kyv::vyro::file {

namespace PS = sysex::PS;

QString ZqAllDataFile::fileExt() const { return QStringLiteral("ZAL"); }
QString ZqAllDataFile::description() const { return QStringLiteral("All-Data File"); }
PS::Category ZqAllDataFile::mainCategory() const { return PS::All; }

QList<PS::Category> ZqAllDataFile::categories() const
{
    return QList<PS::Category>(data::KeyboardInfo::sm_nowKeyboard->allDataBlockSizes().size(), PS::All);
}

void ZqAllDataFile::setBody(const QByteArray &body)
{
    QList<ZqFileBody> list;
    qsizetype offset = 0;
    for (const quint32 size : data::KeyboardInfo::sm_nowKeyboard->allDataBlockSizes()) {
        // qMin keeps mid's start inside the bytes: with blocks of 100 and 200, 80 bytes give an
        // 80-byte piece, then an empty one.
        list << ZqFileBody{PS::All, body.mid(qMin(offset, body.size()), qsizetype(size))};
        offset += qsizetype(size);
    }
    setDataList(list);
}

qint64 ZqAllDataFile::maxFileSize() const
{
    const QList<quint32> sizes = data::KeyboardInfo::sm_nowKeyboard->allDataBlockSizes();
    // Each body adds its 8-byte category and size pair to the fixed header.
    qint64 total = FixedHeaderSize + 8 * qint64(sizes.size());
    for (const quint32 size : sizes)
        total += size;
    return total + MaxTailSize;
}

qint64 ZqAllDataFile::maxBodySizeAt(int index, PS::Category) const
{
    const QList<quint32> sizes = data::KeyboardInfo::sm_nowKeyboard->allDataBlockSizes();
    return index >= 0 && index < sizes.size() ? qint64(sizes.at(index)) : 0;
}

AbstractFile::Error::E ZqAllDataFile::readFrom(QIODevice &device, qint64 limit)
{
    return loadStreamed(device, limit);
}

QByteArray ZqAllDataFile::body() const
{
    return concatData();
}

}  // namespace kyv::vyro::file
