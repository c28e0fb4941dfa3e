#include "transfer/localtreeviewsortfilterproxymodel.h"

#include <QFileInfo>
#include <QRegularExpression>

namespace kyv::vyro::gui {

namespace {

// Compiled once: sorting a large folder calls the comparison many thousand times.
const QRegularExpression &leadingNumber()
{
    static const QRegularExpression expression(QStringLiteral("^([0-9]+)(.*)"),
                                               QRegularExpression::DotMatchesEverythingOption);
    return expression;
}

QString numberPrefix(const QString &name)
{
    const QRegularExpressionMatch match = leadingNumber().match(name);
    return match.hasMatch() ? match.captured(1) : QString();
}

QString withoutLeadingZeros(const QString &number)
{
    qsizetype i = 0;
    while (i < number.size() && number.at(i) == QLatin1Char('0'))
        ++i;
    return number.mid(i);
}

constexpr qsizetype ChunkDigits = 16;

}  // namespace

LocalTreeViewSortFilterProxyModel::LocalTreeViewSortFilterProxyModel(QObject *parent)
    : QSortFilterProxyModel(parent)
{
}

bool LocalTreeViewSortFilterProxyModel::lessThan(const QModelIndex &left, const QModelIndex &right) const
{
    if (left.column() != right.column())
        return QSortFilterProxyModel::lessThan(left, right);
    switch (left.column()) {
    case 0:
        return fileNameCompare(left.data(Qt::DisplayRole).toString(), right.data(Qt::DisplayRole).toString());
    case 1:
        return fileSizeCompare(left, right);
    default:
        return false;
    }
}

bool LocalTreeViewSortFilterProxyModel::fileNameCompare(const QString &a, const QString &b) const
{
    const QString numberA = numberPrefix(a);
    const QString numberB = numberPrefix(b);
    if (!numberA.isEmpty() && !numberB.isEmpty()) {
        QString valueA = withoutLeadingZeros(numberA);
        QString valueB = withoutLeadingZeros(numberB);
        if (valueA.size() != valueB.size())
            return valueA.size() < valueB.size();
        // Same length: compare in chunks that fit a signed 64-bit number.
        while (!valueA.isEmpty()) {
            const qint64 chunkA = valueA.left(ChunkDigits).toLongLong();
            const qint64 chunkB = valueB.left(ChunkDigits).toLongLong();
            if (chunkA != chunkB)
                return chunkA < chunkB;
            valueA.remove(0, ChunkDigits);
            valueB.remove(0, ChunkDigits);
        }
    }
    const QFileInfo infoA(a);
    const QFileInfo infoB(b);
    const int byBase = QString::localeAwareCompare(infoA.baseName(), infoB.baseName());
    if (byBase != 0)
        return byBase < 0;
    return QString::localeAwareCompare(infoA.completeSuffix().toUpper(), infoB.completeSuffix().toUpper()) < 0;
}

bool LocalTreeViewSortFilterProxyModel::fileSizeCompare(const QModelIndex &left, const QModelIndex &right) const
{
    return left.data(SizeRole).toLongLong() < right.data(SizeRole).toLongLong();
}

}  // namespace kyv::vyro::gui
