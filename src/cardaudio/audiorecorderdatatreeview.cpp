/*
 * Gives the recorder placeholder list its single empty row and makes each drag from it carry a
 * MimeData with nothing set.
 */
#include "cardaudio/audiorecorderdatatreeview.h"

#include "files/mimedata.h"

#include <QStandardItemModel>

namespace kyv::vyro::gui {

AudioRecorderDataTreeView::AudioRecorderDataTreeView(QWidget *parent)
    : RemoteTreeView(parent)
{
    // The row is added only when the view's model is a QStandardItemModel.
    if (auto *items = qobject_cast<QStandardItemModel *>(model()))
        items->appendRow(new QStandardItem(QString()));
}

data::MimeData *AudioRecorderDataTreeView::createMimeData(const QList<QModelIndex> &)
{
    return new data::MimeData(this);
}

}  // namespace kyv::vyro::gui

#include "moc_audiorecorderdatatreeview.cpp"
