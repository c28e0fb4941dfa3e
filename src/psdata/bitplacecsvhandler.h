#pragma once

#include "catalogue/psutility.h"

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QPair>
#include <QString>
#include <QVector>

namespace kyv::ted::data {

// Converts between a table of raw values keyed by container key and the keyboard's packed
// binary body of a category, through the category's bit-placement table
// (":/bitplace/<keyword>.csv": one "key,first,last" line per value, in body order).
// Each table is read once and kept for the life of the process; safe from any thread.
class BitPlaceCsvHandler
{
public:
    using Category = kyv::vyro::sysex::PS::Category;

    // One value's place in the body: bits first..last (inclusive), lowest bit first.
    struct Line {
        QString key;
        quint32 first = 0;
        quint32 last = 0;
    };

    BitPlaceCsvHandler() = delete;

    // Values missing from the table pack as 0; keys without a line are ignored; values
    // too wide for their field lose their high bits. The result is padded with zero
    // bytes to a multiple of `alignment` (nothing for 0 or less). Empty for a category
    // without a table.
    static QByteArray psTableToBinary(Category category, const QHash<QString, uint> &table, int alignment);
    static QByteArray psTableToBinary(Category category, const QList<QPair<QString, uint>> &pairs, int alignment);
    // Values in table-line order (shorter lists pack the missing ones as 0).
    static QByteArray psValuesToBinary(Category category, const QVector<uint> &values, int alignment);
    // Every line's value in line order; bytes past the end of `binary` read as 0.
    static QList<QPair<QString, uint>> binaryToPsTable(Category category, const QByteArray &binary);
    static QHash<QString, uint> binaryToPsTableHash(Category category, const QByteArray &binary);

    // The category's table (empty without one), parsed on first use.
    static const QVector<Line> &lines(Category category);
    // Bytes a body needs before padding: the byte of the highest last bit, plus one.
    static int bodySize(Category category);
    // Parses table text: lines are trimmed, the first empty line ends the table, fields
    // that are not numbers read as 0, lines with fewer than three fields are skipped.
    static QVector<Line> parse(const QByteArray &text);

private:
    static QByteArray pad(QByteArray body, int alignment);
};

}  // namespace kyv::ted::data
