/*
 * Reads and writes a file with several bodies, one for each of categories(). A fixed header holds
 * the version and the body count, followed by one (category, size) pair for each body, then the
 * bodies back to back and up to MaxTailSize ignored tail bytes. The CRC covers everything after
 * the pairs. load works on bytes in memory, loadStreamed reads from a device under the same size
 * limit, and both accept the same files. setDataList puts bodies into categories() order; save,
 * writeTo and streamedSize refuse any list that lacks a category or has an extra one.
 */
#include "files/zq1file.h"

#include "base/keyboardinfo.h"
#include "base/keysorter.h"

#include <QIODevice>

#include <algorithm>
#include <limits>

namespace kyv::vyro::file {

namespace PS = sysex::PS;

namespace {

QList<PS::Category> sorted(QList<PS::Category> list)
{
    std::sort(list.begin(), list.end());
    return list;
}

}  // namespace

bool Zq1File::bodiesFit(const QList<PS::Category> &categories, const QList<quint32> &sizes) const
{
    for (qsizetype i = 0; i < categories.size(); ++i) {
        // A negative limit means the category has no bound.
        const qint64 largest = maxBodySizeAt(int(i), categories.at(i));
        if (largest >= 0 && qint64(sizes.at(i)) > largest)
            return false;
    }
    return true;
}

qint64 Zq1File::maxBodySizeAt(int, PS::Category category) const
{
    return maxBodySize(category);
}

void Zq1File::initialize()
{
    m_version = data::KeyboardInfo::sm_nowKeyboard->getDataVersion(mainCategory());
}

bool Zq1File::verifyData() const
{
    return m_version == data::KeyboardInfo::sm_nowKeyboard->getDataVersion(mainCategory());
}

AbstractFile::Error::E Zq1File::load(QByteArray bytes)
{
    // The bound a file read from disk is held to, so that the same bytes get the same
    // answer from memory and from a file.
    const qint64 limit = maxFileSize();
    // Checked first, so an oversized input is refused before any of it is parsed.
    if (limit >= 0 && bytes.size() > limit)
        return Error::Format;
    if (bytes.size() < FixedHeaderSize || extractFileId(bytes) != makeFileId()
        || extractHeaderFormatId(bytes) != headerFormatId())
        return Error::Format;
    const quint32 crc = extractCrc32(bytes);
    const quint32 version = extractFileVersion(bytes);

    const QList<PS::Category> expected = categories();
    const quint32 count = extractDataCount(bytes);
    if (count != quint32(expected.size()))
        return Error::Format;
    // Example: with 3 bodies the pairs take 24 bytes, and the bodies start at FixedHeaderSize +
    // 24.
    const qsizetype headerEnd = FixedHeaderSize + 8 * qsizetype(count);
    if (bytes.size() < headerEnd)
        return Error::Format;

    QList<PS::Category> fileCategories;
    QList<quint32> sizes;
    for (int i = 0; i < int(count); ++i) {
        fileCategories << PS::Category(extractPsCategory(bytes, i));
        sizes << extractDataSize(bytes, i);
    }
    // The file may list categories in any order, but it must hold the same categories as
    // categories(); the bodies are kept in file order.
    if (sorted(fileCategories) != sorted(expected) || !bodiesFit(fileCategories, sizes))
        return Error::Format;

    const QByteArray data = bytes.mid(headerEnd);
    if (crc32(data) != crc)
        return Error::Format;

    QList<ZqFileBody> list;
    qsizetype offset = 0;
    for (int i = 0; i < int(count); ++i) {
        // Compared as unsigned 64-bit so that a size near 4 GiB cannot wrap into a valid-looking
        // count.
        if (quint64(sizes.at(i)) > quint64(data.size() - offset))
            return Error::Format;  // the body runs past the end of the file
        list << ZqFileBody{fileCategories.at(i), data.mid(offset, sizes.at(i))};
        offset += sizes.at(i);
    }
    // Bytes after the last body, covered by the CRC, belong to no body and are ignored
    // up to the size of padding; more make no file of the class.
    if (data.size() - offset > MaxTailSize)
        return Error::Format;
    m_version = version;
    m_dataList = list;
    m_tailSize = data.size() - offset;
    return Error::None;
}

AbstractFile::Error::E Zq1File::save(QByteArray &out) const
{
    out.clear();
    if (!isComplete(m_dataList))
        return Error::Format;
    const QByteArray data = concatData();
    out += makeCommonHeader(data);
    out += makeDataHeader();
    out += data;
    return Error::None;
}

qint64 Zq1File::streamedSize() const
{
    if (!isComplete(m_dataList))
        return -1;  // save() tells why
    qint64 size = FixedHeaderSize + 8 * qint64(m_dataList.size());
    for (const ZqFileBody &body : m_dataList)
        size += body.data.size();
    return size;
}

AbstractFile::Error::E Zq1File::writeTo(QIODevice &device) const
{
    if (!isComplete(m_dataList))
        return Error::Format;
    quint32 crc = 0;
    for (const ZqFileBody &body : m_dataList)
        crc = crc32Update(crc, body.data);
    const auto put = [&device](const QByteArray &bytes) { return device.write(bytes) == bytes.size(); };
    if (!put(makeCommonHeaderForCrc(crc)) || !put(makeDataHeader()))
        return Error::Write;
    for (const ZqFileBody &body : m_dataList) {
        if (!put(body.data))
            return Error::Write;
    }
    return Error::None;
}

AbstractFile::Error::E Zq1File::loadStreamed(QIODevice &device, qint64 limit)
{
    // One byte over the limit is allowed, so a file longer than the limit shows up as a used-up
    // budget. E.g. with limit 100, a 100-byte file leaves 1, while a 101-byte file leaves 0 and is
    // refused.
    qint64 budget = limit < 0 ? std::numeric_limits<qint64>::max() : limit + 1;
    // Reads up to count bytes within the budget; a read past the limit shows as a size
    // beyond it, so the caller refuses the file as load() of the whole would.
    const auto take = [&device, &budget](qint64 count) {
        count = qMin(count, budget);
        // On a random-access device a read never asks for more than remains, so a false size in
        // the header cannot force a large allocation.
        if (!device.isSequential())
            count = qMin(count, qMax<qint64>(0, device.size() - device.pos()));  // no room made for a false size
        const QByteArray bytes = device.read(count);
        budget -= bytes.size();
        return bytes;
    };

    const QByteArray header = take(FixedHeaderSize);
    if (header.size() < FixedHeaderSize || extractFileId(header) != makeFileId()
        || extractHeaderFormatId(header) != headerFormatId())
        return Error::Format;
    const quint32 crc = extractCrc32(header);
    const quint32 version = extractFileVersion(header);

    const QList<PS::Category> expected = categories();
    const quint32 count = extractDataCount(header);
    if (count != quint32(expected.size()))
        return Error::Format;
    const QByteArray pairs = take(8 * qint64(count));
    if (pairs.size() < 8 * qsizetype(count))
        return Error::Format;

    QList<PS::Category> fileCategories;
    QList<quint32> sizes;
    for (int i = 0; i < int(count); ++i) {
        fileCategories << PS::Category(unsignedAt(pairs, 8 * qsizetype(i)));
        sizes << unsignedAt(pairs, 8 * qsizetype(i) + 4);
    }
    if (sorted(fileCategories) != sorted(expected) || !bodiesFit(fileCategories, sizes))
        return Error::Format;

    QList<ZqFileBody> list;
    quint32 running = 0;
    for (int i = 0; i < int(count); ++i) {
        const QByteArray body = take(qint64(sizes.at(i)));
        // The CRC is updated as each body arrives, so the data never has to be held a second time
        // just for the check.
        running = crc32Update(running, body);
        if (body.size() < qint64(sizes.at(i)))
            return Error::Format;  // the body runs past the end of the file
        list << ZqFileBody{fileCategories.at(i), body};
    }
    // Bytes after the last body count when the CRC covers them; one byte beyond the
    // largest tail is all that is read of a longer one.
    qint64 tail = 0;
    // Reads at most MaxTailSize + 1 tail bytes in all, enough to tell whether the tail is too
    // long.
    while (tail <= MaxTailSize && !device.atEnd() && budget > 0) {
        const QByteArray rest = take(MaxTailSize + 1 - tail);
        if (rest.isEmpty())
            break;
        running = crc32Update(running, rest);
        tail += rest.size();
    }
    // A used-up budget means the device held more than the limit allows, the same case load()
    // refuses by size.
    if (tail > MaxTailSize || (limit >= 0 && budget <= 0))
        return Error::Format;  // larger than any valid file of the class
    if (running != crc)
        return Error::Format;
    m_version = version;
    m_dataList = list;
    m_tailSize = tail;
    return Error::None;
}

int Zq1File::surplusSize() const
{
    return 8 * int(categories().size()) + 32;
}

qint64 Zq1File::maxFileSize() const
{
    const QList<PS::Category> list = categories();
    qint64 total = FixedHeaderSize + 8 * qint64(list.size());
    for (const PS::Category category : list) {
        const qint64 body = maxBodySize(category);
        // One unbounded category makes the whole file unbounded (-1).
        if (body < 0)
            return -1;
        total += body;
    }
    // The tail allowance is counted in, so a file load() accepts is never over this limit.
    return total + MaxTailSize;
}

void Zq1File::setDataList(QList<ZqFileBody> list)
{
    using Sorter = KeySorter<PS::Category, ZqFileBody>;
    QList<Sorter::Data> items;
    for (const ZqFileBody &body : list)
        items << Sorter::Data{body.category, body};
    m_dataList.clear();
    // Bodies come out in categories() order whatever order they were given in, and save and
    // writeTo write them in that order.
    for (const Sorter::Data &item : Sorter::sort(items, categories()))
        m_dataList << item.value;
}

QList<ZqFileBody> Zq1File::dataList() const
{
    return m_dataList;
}

quint32 Zq1File::headerFormatId() const
{
    return 1;
}

QVariant Zq1File::version() const
{
    return QVariant::fromValue(m_version);
}

bool Zq1File::isMultiData() const
{
    return true;
}

QByteArray Zq1File::concatData() const
{
    QByteArray data;
    for (const ZqFileBody &body : m_dataList)
        data += body.data;
    return data;
}

QByteArray Zq1File::makeDataHeader() const
{
    QByteArray header;
    appendUnsigned(header, m_version);
    // The count comes from categories() but the pairs from m_dataList; they agree only for a
    // complete list, which save and writeTo check before calling this.
    appendUnsigned(header, quint32(categories().size()));
    for (const ZqFileBody &body : m_dataList) {
        appendUnsigned(header, quint32(body.category));
        appendUnsigned(header, quint32(body.data.size()));
    }
    return header;
}

quint32 Zq1File::extractFileVersion(const QByteArray &bytes)
{
    return unsignedAt(bytes, 16);
}

quint32 Zq1File::extractDataCount(const QByteArray &bytes)
{
    return unsignedAt(bytes, 20);
}

quint32 Zq1File::extractPsCategory(const QByteArray &bytes, int index)
{
    return unsignedAt(bytes, FixedHeaderSize + 8 * qsizetype(index));
}

quint32 Zq1File::extractDataSize(const QByteArray &bytes, int index)
{
    return unsignedAt(bytes, FixedHeaderSize + 4 + 8 * qsizetype(index));
}

bool Zq1File::isComplete(const QList<ZqFileBody> &list) const
{
    QList<PS::Category> present;
    for (const ZqFileBody &body : list)
        present << body.category;
    // Compared sorted, so the order does not matter; a missing, extra or repeated category makes
    // the list incomplete.
    return sorted(present) == sorted(categories());
}

}  // namespace kyv::vyro::file
