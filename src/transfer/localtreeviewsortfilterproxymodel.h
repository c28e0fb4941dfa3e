#pragma once

#include <QCollatorSortKey>
#include <QSortFilterProxyModel>
#include <QString>

#include <memory>
#include <vector>

namespace kyv::vyro::gui {

// The order of a computer file list: file names in natural order (a leading number
// compares by value, however many digits it has; then the name before its first dot, then
// what follows it without regard to case, both as the user's locale sorts text), sizes by
// their byte counts. Each row's name key is made once and kept until the row changes, so
// that a sort compares keys instead of reading and parsing names. Meant for flat lists.
class LocalTreeViewSortFilterProxyModel : public QSortFilterProxyModel
{
    Q_OBJECT

public:
    // The role under which the size column holds the file's size as a 64-bit integer.
    static constexpr int SizeRole = Qt::UserRole + 100;

    // What a file name sorts by.
    struct NameKey {
        QString number;  // the leading digits without their leading zeros
        bool hasNumber = false;
        QCollatorSortKey base;
        QCollatorSortKey suffix;
    };

    explicit LocalTreeViewSortFilterProxyModel(QObject *parent = nullptr);

    static NameKey nameKey(const QString &name);
    static bool nameKeyLess(const NameKey &a, const NameKey &b);
    // Whether `a` sorts before `b`.
    bool fileNameCompare(const QString &a, const QString &b) const;
    bool fileSizeCompare(const QModelIndex &left, const QModelIndex &right) const;

    void setSourceModel(QAbstractItemModel *model) override;

protected:
    bool lessThan(const QModelIndex &left, const QModelIndex &right) const override;

private:
    // The name key of a source row, made on first use.
    const NameKey &rowKey(const QModelIndex &source) const;
    void forgetKeys(int first, int last);

    // By source row of column 0; empty entries are made when asked for.
    mutable std::vector<std::unique_ptr<NameKey>> m_rowKeys;
};

}  // namespace kyv::vyro::gui
