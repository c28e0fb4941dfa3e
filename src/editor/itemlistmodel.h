#pragma once

#include <QAbstractListModel>
#include <QMap>
#include <QStringList>

namespace kyv::ted::gui {

// The items of a list box. A page holds hundreds of boxes showing the same few lists, and
// the standard item model keeps an object per item of every box; here the texts are one
// implicitly shared list, so boxes given the same list hold one copy of it, and a box
// whose items change gets its own copy only then. Other roles (user data, icons) are
// kept per row when set. Toward the box it behaves as the standard item model it
// replaces: one column, every item selectable, enabled and editable.
class ItemListModel : public QAbstractListModel
{
public:
    using QAbstractListModel::QAbstractListModel;

    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    bool setData(const QModelIndex &index, const QVariant &value, int role = Qt::EditRole) override;
    QMap<int, QVariant> itemData(const QModelIndex &index) const override;
    Qt::ItemFlags flags(const QModelIndex &index) const override;
    bool insertRows(int row, int count, const QModelIndex &parent = QModelIndex()) override;
    bool removeRows(int row, int count, const QModelIndex &parent = QModelIndex()) override;

    // Appends a row for each text in one step; into an empty model the list is taken as
    // it is, shared with whoever else holds it.
    void appendTexts(const QStringList &texts);
    const QStringList &texts() const { return m_texts; }

private:
    bool isItem(const QModelIndex &index) const;

    QStringList m_texts;
    QList<QMap<int, QVariant>> m_otherRoles;  // empty, or one entry per row once a row has another role
};

}  // namespace kyv::ted::gui
