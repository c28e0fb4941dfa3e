/*
 * Texts live in one string list, indexed by row, and display and edit roles read and write that
 * same text. Every other role lives in m_otherRoles, which stays empty until some row first gets
 * such a role; from then on setData, insertRows, removeRows and appendTexts keep it the same
 * length as the texts. isItem guards every per-row access, so indexes from other models, child
 * indexes or rows past the end yield empty results or false.
 */
#include "editor/itemlistmodel.h"

namespace kyv::ted::gui {

namespace {

bool isTextRole(int role)
{
    return role == Qt::DisplayRole || role == Qt::EditRole;
}

}  // namespace

// A list box asks about its current row when it has none: no item there, and no warning
// (checkIndex would print one).
bool ItemListModel::isItem(const QModelIndex &index) const
{
    return index.isValid() && index.model() == this && !index.parent().isValid() && index.column() == 0 &&
        index.row() < m_texts.size();
}

int ItemListModel::rowCount(const QModelIndex &parent) const
{
    // A list has no children: any valid parent has zero rows.
    return parent.isValid() ? 0 : int(m_texts.size());
}

QVariant ItemListModel::data(const QModelIndex &index, int role) const
{
    if (!isItem(index))
        return {};
    if (isTextRole(role))
        return m_texts.at(index.row());
    if (index.row() < m_otherRoles.size())
        return m_otherRoles.at(index.row()).value(role);
    return {};
}

bool ItemListModel::setData(const QModelIndex &index, const QVariant &value, int role)
{
    if (!isItem(index))
        return false;
    const int row = index.row();
    if (isTextRole(role)) {
        const QString text = value.toString();
        // Writing the text a row already has reports success without a dataChanged signal and
        // without detaching the shared list.
        if (m_texts.at(row) == text)
            return true;
        m_texts[row] = text;
        emit dataChanged(index, index, {Qt::DisplayRole, Qt::EditRole});
        return true;
    }
    if (m_otherRoles.isEmpty())
        m_otherRoles.resize(m_texts.size());  // from now on one entry per row
    QMap<int, QVariant> &roles = m_otherRoles[row];
    // Nothing changes when the stored value equals the new one and the role is present exactly
    // when the new value is valid; so an invalid value for an absent role is a no-op, while for a
    // present role it removes the role.
    if (roles.value(role) == value && roles.contains(role) == value.isValid())
        return true;
    if (value.isValid())
        roles.insert(role, value);
    else
        roles.remove(role);
    emit dataChanged(index, index, {role});
    return true;
}

QMap<int, QVariant> ItemListModel::itemData(const QModelIndex &index) const
{
    if (!isItem(index))
        return {};
    QMap<int, QVariant> roles;
    if (index.row() < m_otherRoles.size())
        roles = m_otherRoles.at(index.row());
    // The text is inserted under both roles last, so the result always carries both.
    roles.insert(Qt::DisplayRole, m_texts.at(index.row()));
    roles.insert(Qt::EditRole, m_texts.at(index.row()));
    return roles;
}

Qt::ItemFlags ItemListModel::flags(const QModelIndex &index) const
{
    // The invalid index stands for the space around the items, which accepts drops so items can be
    // dropped there.
    if (!index.isValid())
        return Qt::ItemIsDropEnabled;
    return Qt::ItemIsSelectable | Qt::ItemIsEnabled | Qt::ItemIsEditable | Qt::ItemIsDragEnabled |
        Qt::ItemIsDropEnabled | Qt::ItemNeverHasChildren;
}

bool ItemListModel::insertRows(int row, int count, const QModelIndex &parent)
{
    // row may equal the size to append: with 3 rows, insertRows(3, 2) adds rows 3 and 4.
    if (parent.isValid() || row < 0 || row > m_texts.size() || count < 1)
        return false;
    beginInsertRows(QModelIndex(), row, row + count - 1);
    m_texts.insert(row, count, QString());
    if (!m_otherRoles.isEmpty())
        m_otherRoles.insert(row, count, {});
    endInsertRows();
    return true;
}

bool ItemListModel::removeRows(int row, int count, const QModelIndex &parent)
{
    if (parent.isValid() || row < 0 || count < 1 || row + count > m_texts.size())
        return false;
    beginRemoveRows(QModelIndex(), row, row + count - 1);
    if (count == m_texts.size())
        m_texts = QStringList();  // lets go of a list shared with others without copying it
    else
        m_texts.remove(row, count);
    if (!m_otherRoles.isEmpty())
        m_otherRoles.remove(row, count);
    endRemoveRows();
    return true;
}

void ItemListModel::appendTexts(const QStringList &texts)
{
    if (texts.isEmpty())
        return;
    const int first = int(m_texts.size());
    beginInsertRows(QModelIndex(), first, first + int(texts.size()) - 1);
    // Assigning into an empty model shares the caller's list; appending to existing texts copies
    // them in.
    if (m_texts.isEmpty())
        m_texts = texts;
    else
        m_texts += texts;
    if (!m_otherRoles.isEmpty())
        m_otherRoles.resize(m_texts.size());
    endInsertRows();
}

}  // namespace kyv::ted::gui
