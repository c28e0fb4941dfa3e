/*
 * Orders the rows of a file list. Column 0 uses a natural name order: a leading number by value,
 * then the base name by locale collation, then the uppercased suffix by collation. Column 1
 * compares a size role, and other columns compare as equal. Name keys are built once per source
 * row and cached, and changes in the source model drop them.
 */
#include "transfer/localtreeviewsortfilterproxymodel.h"

#include <QCollator>

#include <algorithm>

namespace kyv::vyro::gui {

namespace {

// The user's locale's text order, the one QString::localeAwareCompare() follows.
const QCollator &textOrder()
{
    // The collator is built once, with the default locale, on first use, and its sort keys compare
    // the way the collator does.
    static const QCollator collator;
    return collator;
}

}  // namespace

LocalTreeViewSortFilterProxyModel::LocalTreeViewSortFilterProxyModel(QObject *parent)
    : QSortFilterProxyModel(parent)
{ }

LocalTreeViewSortFilterProxyModel::NameKey LocalTreeViewSortFilterProxyModel::nameKey(const QString &name)
{
    // The name of a path's last component; its base name ends at its first dot.
    const QStringView file = QStringView(name).mid(name.lastIndexOf(QLatin1Char('/')) + 1);
    const qsizetype dot = file.indexOf(QLatin1Char('.'));
    const QStringView base = dot < 0 ? file : file.left(dot);
    const QString suffix = dot < 0 ? QString() : file.mid(dot + 1).toString().toUpper();

    // Only ASCII digits make a number.
    qsizetype digits = 0;
    while (digits < name.size() && name.at(digits) >= QLatin1Char('0') && name.at(digits) <= QLatin1Char('9'))
        ++digits;
    qsizetype zeros = 0;
    while (zeros < digits && name.at(zeros) == QLatin1Char('0'))
        ++zeros;
    // For "012ab.cd.ef" the digit count is 3 and the zero count is 1, so the number is "12", the
    // base is "012ab" and the suffix is "CD.EF". For "000" the number is empty but still counts as
    // a number, equal to the number of "0".
    return NameKey{name.mid(zeros, digits - zeros), digits > 0, textOrder().sortKey(base.toString()),
                   textOrder().sortKey(suffix)};
}

bool LocalTreeViewSortFilterProxyModel::nameKeyLess(const NameKey &a, const NameKey &b)
{
    // If only one of the two names has a number, numbers play no part and the base decides. So "9"
    // sorts before "10" by length, while "7" and "007" tie on number and fall through to the base.
    if (a.hasNumber && b.hasNumber) {
        // Without leading zeros, a longer number is a larger one, and numbers of the same
        // length compare digit by digit.
        if (a.number.size() != b.number.size())
            return a.number.size() < b.number.size();
        const int byValue = a.number.compare(b.number);
        if (byValue != 0)
            return byValue < 0;
    }
    const int byBase = a.base.compare(b.base);
    if (byBase != 0)
        return byBase < 0;
    // Keys with equal base and suffix give false both ways, so those rows compare as equal.
    return a.suffix.compare(b.suffix) < 0;
}

bool LocalTreeViewSortFilterProxyModel::fileNameCompare(const QString &a, const QString &b) const
{
    return nameKeyLess(nameKey(a), nameKey(b));
}

bool LocalTreeViewSortFilterProxyModel::fileSizeCompare(const QModelIndex &left,
                                                        const QModelIndex &right) const
{
    return left.data(SizeRole).toLongLong() < right.data(SizeRole).toLongLong();
}

void LocalTreeViewSortFilterProxyModel::setSourceModel(QAbstractItemModel *model)
{
    if (sourceModel())
        disconnect(sourceModel(), nullptr, this, nullptr);
    m_rowKeys.clear();
    // Connected before the proxy's own handlers, so that the keys are forgotten before
    // a changed or inserted row is sorted into place.
    if (model) {
        // Structural changes can renumber rows, so the whole cache is dropped rather than single
        // entries.
        const auto forgetAll = [this] { m_rowKeys.clear(); };
        connect(model, &QAbstractItemModel::modelReset, this, forgetAll);
        connect(model, &QAbstractItemModel::layoutChanged, this, forgetAll);
        connect(model, &QAbstractItemModel::rowsInserted, this, forgetAll);
        connect(model, &QAbstractItemModel::rowsRemoved, this, forgetAll);
        connect(model, &QAbstractItemModel::rowsMoved, this, forgetAll);
        connect(model, &QAbstractItemModel::dataChanged, this,
                [this](const QModelIndex &topLeft, const QModelIndex &bottomRight) {
                    // Keys come only from column 0, so only changes covering that column drop the
                    // keys of the changed rows.
                    if (topLeft.column() <= 0 && bottomRight.column() >= 0)
                        forgetKeys(topLeft.row(), bottomRight.row());
                });
    }
    QSortFilterProxyModel::setSourceModel(model);
}

void LocalTreeViewSortFilterProxyModel::forgetKeys(int first, int last)
{
    // The range is clamped to the cache, because rows beyond it were never keyed.
    for (int row = std::max(first, 0); row <= last && row < int(m_rowKeys.size()); ++row)
        m_rowKeys[size_t(row)].reset();
}

bool LocalTreeViewSortFilterProxyModel::lessThan(const QModelIndex &left, const QModelIndex &right) const
{
    if (left.column() != right.column())
        return QSortFilterProxyModel::lessThan(left, right);
    switch (left.column()) {
    case 0:
        // Each key lives in its own heap object. The reference from rowKey(left) therefore stays
        // valid even if rowKey(right) grows the cache.
        return nameKeyLess(rowKey(left), rowKey(right));
    case 1:
        return fileSizeCompare(left, right);
    // No order is defined for other columns, so their rows compare as equal.
    default:
        return false;
    }
}

const LocalTreeViewSortFilterProxyModel::NameKey &
LocalTreeViewSortFilterProxyModel::rowKey(const QModelIndex &source) const
{
    const auto row = size_t(source.row());
    if (row >= m_rowKeys.size())
        m_rowKeys.resize(std::max(row + 1, size_t(sourceModel()->rowCount())));
    std::unique_ptr<NameKey> &key = m_rowKeys[row];
    // A key is built only on first use, from the display text of column 0 in that row, whichever
    // column is being sorted.
    if (!key)
        key = std::make_unique<NameKey>(
            nameKey(source.sibling(source.row(), 0).data(Qt::DisplayRole).toString()));
    return *key;
}

}  // namespace kyv::vyro::gui

#include "moc_localtreeviewsortfilterproxymodel.cpp"
