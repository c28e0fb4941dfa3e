/*
 * Lists the .ZPK files found directly in the data directory, each row under the one package icon
 * loaded at construction, and gives every drag a pixmap made from that icon at 24×24.
 */
#include "transfer/datapackagefiletreeview.h"

#include "ui/alphapixmapcreator.h"

namespace kyv::vyro::gui {

DataPackageFileTreeView::DataPackageFileTreeView(QWidget *parent)
    : PcTreeView(parent)
    , m_packageIcon(QStringLiteral(":/images/package.png"))
{
}

void DataPackageFileTreeView::reload()
{
    // Only regular files that match *.ZPK are taken, and NoSort leaves them in directory order
    // when they are handed to LocalTreeView::reload.
    const QFileInfoList files
        = dataDirecotry().entryInfoList({QStringLiteral("*.ZPK")}, QDir::Files, QDir::NoSort);
    LocalTreeView::reload(files, m_packageIcon);
}

QPixmap DataPackageFileTreeView::getDragPixmap(const QList<QModelIndex> &)
{
    return etc::AlphaPixmapCreator::execute(m_packageIcon.pixmap(24, 24), 1.0, 0.5);
}

}  // namespace kyv::vyro::gui

#include "moc_datapackagefiletreeview.cpp"
