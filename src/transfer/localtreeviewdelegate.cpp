/*
 * Lets the user rename a file in the list's folder by editing its row. The typed text gets the
 * file's extension and must stay in the same folder. The file is renamed on disk before the row
 * shows the new name, so a refused rename leaves both the file and the row unchanged.
 */
#include "transfer/localtreeviewdelegate.h"

#include "base/filerenamer.h"
#include "transfer/localtreeview.h"

#include <QFileInfo>
#include <QLineEdit>

namespace kyv::vyro::gui {

LocalTreeViewDelegate::LocalTreeViewDelegate(QWidget *parent)
    : QStyledItemDelegate(parent)
{
}

QString LocalTreeViewDelegate::newFileName(const QString &oldName, const QString &typed)
{
    const QString oldSuffix = QFileInfo(oldName).suffix();
    // For example, with "a.dat", typing "b" gives "b.dat", "b.DAT" stays as typed, and "b.txt"
    // becomes "b.txt.dat".
    if (QFileInfo(typed).suffix().toLower() != oldSuffix.toLower())
        return typed + QLatin1Char('.') + oldSuffix;
    return typed;
}

void LocalTreeViewDelegate::setModelData(QWidget *editor, QAbstractItemModel *model, const QModelIndex &index) const
{
    auto *lineEdit = qobject_cast<QLineEdit *>(editor);
    // Only the owning list knows the folder, so without a LocalTreeView parent nothing is written.
    auto *list = qobject_cast<LocalTreeView *>(parent());
    if (!lineEdit || !list)
        return;
    const QString oldName = index.data(Qt::DisplayRole).toString();
    const QString newName = newFileName(oldName, lineEdit->text());
    if (newName == oldName)
        return;
    const QDir dir = list->dataDirecotry();
    const QString oldPath = dir.absoluteFilePath(oldName);
    const QString newPath = dir.absoluteFilePath(newName);
    // A name with a folder in it would move the file elsewhere.
    if (QFileInfo(newPath).absolutePath() != QFileInfo(oldPath).absolutePath())
        return;
    if (!etc::FileRenamer::execute(oldPath, newPath))
        return;
    // The base class writes the editor's text into the model, so the editor must hold the
    // completed name.
    lineEdit->setText(newName);
    QStyledItemDelegate::setModelData(editor, model, index);
    emit modelDataChanged();
}

}  // namespace kyv::vyro::gui

#include "moc_localtreeviewdelegate.cpp"
