#pragma once

#include <QStyledItemDelegate>

namespace kyv::vyro::gui {

// Renames a computer file in place. The file keeps its extension: a typed name with
// another suffix gets the old extension appended. A name that holds a folder, or that
// the file system refuses (for example because the name is taken), leaves the file as
// it was.
class LocalTreeViewDelegate : public QStyledItemDelegate
{
    Q_OBJECT

public:
    explicit LocalTreeViewDelegate(QWidget *parent = nullptr);

    void setModelData(QWidget *editor, QAbstractItemModel *model, const QModelIndex &index) const override;

    // The name a typed text becomes for a file named `oldName`.
    static QString newFileName(const QString &oldName, const QString &typed);

signals:
    void modelDataChanged() const;
};

}  // namespace kyv::vyro::gui
