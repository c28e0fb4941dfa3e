/*
 * Reads each category's bit-placement table from its resource once, under a mutex, and caches it
 * for the process. The packers and unpackers walk the lines in order, writing or reading each
 * usable line's bit range with the bit-stream helpers. Packing by key looks values up in a hash,
 * packing by position takes the value at the line's own index, and unpacking gives one key/value
 * pair per line, with unusable lines reading as 0.
 */
#include "psdata/bitplacecsvhandler.h"

#include "base/bitstreamhandler.h"

#include <QFile>
#include <QMutex>
#include <QMutexLocker>

#include <map>
#include <memory>

namespace kyv::ted::data {

namespace PS = kyv::vyro::sysex::PS;

namespace {

// A line wider than 32 bits (or reversed) cannot be read or written; it is kept so
// that line positions stay those of the resource, and skipped when converting.
bool usable(const BitPlaceCsvHandler::Line &line)
{
    // Example: first 8 and last 15 is a 16-bit field and usable; first 0 and last 32 spans 33 bits
    // (32 is not below 32), so it is not.
    return line.last >= line.first && line.last - line.first < 32;
}

}  // namespace

QVector<BitPlaceCsvHandler::Line> BitPlaceCsvHandler::parse(const QByteArray &text)
{
    QVector<Line> result;
    qsizetype start = 0;
    while (start < text.size()) {
        // A final line without a trailing newline runs to the end of the text.
        qsizetype end = text.indexOf('\n', start);
        if (end < 0)
            end = text.size();
        const QByteArray line = text.mid(start, end - start).trimmed();
        start = end + 1;
        if (line.isEmpty())
            break;
        const QList<QByteArray> fields = line.split(',');
        if (fields.size() < 3)
            continue;
        Line entry;
        entry.key = QString::fromLatin1(fields.at(0));
        bool ok = false;
        entry.first = fields.at(1).toUInt(&ok);
        if (!ok)
            entry.first = 0;
        entry.last = fields.at(2).toUInt(&ok);
        if (!ok)
            entry.last = 0;
        result.append(entry);
    }
    return result;
}

const QVector<BitPlaceCsvHandler::Line> &BitPlaceCsvHandler::lines(Category category)
{
    static QMutex mutex;
    // std::map never moves its nodes and each vector sits behind its own pointer, so references
    // already handed out stay valid as other categories are added.
    static std::map<int, std::unique_ptr<const QVector<Line>>> cache;
    // The lock covers both the lookup and the load, so two threads asking for the same category
    // parse its file only once.
    QMutexLocker locker(&mutex);
    auto it = cache.find(category);
    if (it == cache.end()) {
        QVector<Line> parsed;
        const QString path = PS::PsUtility::bitPlaceCsvPath(category);
        // A category with no path, or whose file cannot be opened, caches an empty table and is
        // never tried again.
        if (!path.isEmpty()) {
            QFile file(path);
            if (file.open(QIODevice::ReadOnly))
                parsed = parse(file.readAll());
        }
        it = cache.emplace(category, std::make_unique<const QVector<Line>>(std::move(parsed))).first;
    }
    // The vector lives as long as the process and is never changed once stored.
    return *it->second;
}

int BitPlaceCsvHandler::bodySize(Category category)
{
    quint32 highest = 0;
    bool any = false;
    for (const Line &line : lines(category)) {
        if (!usable(line))
            continue;
        highest = std::max(highest, line.last);
        any = true;
    }
    // Example: a highest usable last bit of 15 gives 15 / 8 + 1 = 2 bytes; with no usable line the
    // size is 0.
    return any ? int(highest / 8 + 1) : 0;
}

QByteArray BitPlaceCsvHandler::pad(QByteArray body, int alignment)
{
    if (alignment > 0 && body.size() % alignment != 0)
        body.append(alignment - body.size() % alignment, '\0');
    return body;
}

QByteArray BitPlaceCsvHandler::psTableToBinary(Category category, const QHash<QString, uint> &table, int alignment)
{
    const QVector<Line> &table_lines = lines(category);
    if (table_lines.isEmpty())
        return QByteArray();
    QByteArray body;
    // Unlike psValuesToBinary, the body is not pre-sized here; the reserve only spares
    // reallocations.
    body.reserve(bodySize(category) + 4);
    for (const Line &line : table_lines) {
        if (usable(line))
            kyv::BitStreamHandler::write(body, table.value(line.key, 0u), line.first, line.last);
    }
    return pad(std::move(body), alignment);
}

QByteArray BitPlaceCsvHandler::psTableToBinary(Category category, const QList<QPair<QString, uint>> &pairs,
                                               int alignment)
{
    QHash<QString, uint> table;
    table.reserve(pairs.size());
    // On a duplicate key the later pair wins, because insert replaces the earlier value.
    for (const auto &pair : pairs)
        table.insert(pair.first, pair.second);
    return psTableToBinary(category, table, alignment);
}

QByteArray BitPlaceCsvHandler::psValuesToBinary(Category category, const QVector<uint> &values, int alignment)
{
    const QVector<Line> &table_lines = lines(category);
    if (table_lines.isEmpty())
        return QByteArray();
    QByteArray body(bodySize(category), '\0');
    for (qsizetype i = 0; i < table_lines.size(); ++i) {
        const Line &line = table_lines.at(i);
        if (usable(line))
            kyv::BitStreamHandler::write(body, i < values.size() ? values.at(i) : 0u, line.first, line.last);
    }
    return pad(std::move(body), alignment);
}

QList<QPair<QString, uint>> BitPlaceCsvHandler::binaryToPsTable(Category category, const QByteArray &binary)
{
    const QVector<Line> &table_lines = lines(category);
    QList<QPair<QString, uint>> result;
    result.reserve(table_lines.size());
    for (const Line &line : table_lines) {
        // Unusable lines still give a pair, so the result has exactly one entry per table line.
        const uint value = usable(line) ? uint(kyv::BitStreamHandler::read(binary, line.first, line.last)) : 0u;
        result.append({line.key, value});
    }
    return result;
}

QHash<QString, uint> BitPlaceCsvHandler::binaryToPsTableHash(Category category, const QByteArray &binary)
{
    QHash<QString, uint> result;
    // Duplicate keys in the table collapse to the value of the later line.
    for (const auto &pair : binaryToPsTable(category, binary))
        result.insert(pair.first, pair.second);
    return result;
}

}  // namespace kyv::ted::data
