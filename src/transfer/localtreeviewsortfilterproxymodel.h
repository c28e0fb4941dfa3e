#pragma once

#include <QSortFilterProxyModel>

namespace kyv::vyro::gui {

// The order of a computer file list: file names in natural order (a leading number
// compares by value, however many digits it has), sizes by their byte counts.
class LocalTreeViewSortFilterProxyModel : public QSortFilterProxyModel
{
    Q_OBJECT

public:
    // The role under which the size column holds the file's size as a 64-bit integer.
    static constexpr int SizeRole = Qt::UserRole + 100;

    explicit LocalTreeViewSortFilterProxyModel(QObject *parent = nullptr);

    // Whether `a` sorts before `b`.
    bool fileNameCompare(const QString &a, const QString &b) const;
    bool fileSizeCompare(const QModelIndex &left, const QModelIndex &right) const;

protected:
    bool lessThan(const QModelIndex &left, const QModelIndex &right) const override;
};

}  // namespace kyv::vyro::gui
