#pragma once

#include "base/types/commandrecords.h"
#include "transfer/basetreeview.h"
#include "transfer/constdatacategory.h"

#include <QDir>
#include <QFileInfoList>
#include <QHash>
#include <QItemSelection>
#include <QVariant>

namespace kyv::vyro::comm {
class KeyboardCommunicator;
}

namespace kyv::vyro::data {
class KeyboardInfo;
}

namespace kyv::vyro::gui {

// The data categories of a model's category table, in table order; empty for null.
data::DataCategoryList modelCategories(const data::KeyboardInfo *model);

// A list of the files of one folder that belong to one data category: natural order,
// rename in place, delete to the desktop trash, drags out as paths and file URLs, and
// drops in: keyboard areas are received into new files, package entries extracted,
// files from other applications copied when they are data files.
class LocalTreeView : public BaseTreeView
{
    Q_OBJECT

public:
    explicit LocalTreeView(QWidget *parent = nullptr);

    // The communicator that receives areas dropped from the keyboard list; while it is
    // null such drops are ignored.
    comm::KeyboardCommunicator *m_communicator = nullptr;

    void dropEventProc(const QModelIndex &index, const QMimeData *mimeData) override;
    data::MimeData *createMimeData(const QList<QModelIndex> &indexes) override;
    QPixmap getDragPixmap(const QList<QModelIndex> &indexes) override;
    bool acceptDropFromExternal() const override { return true; }

    virtual bool isAcceptableFileExtension(const QString &extension) const;
    // The folder the list shows and writes into.
    virtual QDir dataDirecotry() const = 0;

    void receiveFromKeyboard(const data::DataCategory *category, int area, comm::UserDataCompareInfo &compare);
    void packageInsideDataDropped(const data::MimeData *payload);

    // The source model under the sorting proxy.
    QStandardItemModel *sourceModel() const;

signals:
    void commandStarted(QVariant title);
    void commandProgress(int done, int total);
    void commandFinished(QVariant result);
    void newCommandRegistered();
    void selected(QStringList paths);
    void entiretyKeyboardDropped();
    void fileDeleted();
    void fileRenamed();

public slots:
    virtual void reload(kyv::vyro::data::const_DataCategory *category);
    virtual void reload(QFileInfoList files, QIcon icon);
    virtual void reload(QFileInfoList files, QHash<QString, QIcon> icons);
    virtual void reload();
    virtual bool deleteSelectedFile();
    void sendToTrash() override;

private slots:
    void onFinishBulkReceive(QVariant result);
    void emitSelectedFileName(const QItemSelection &selected, const QItemSelection &deselected);

protected:
    void dragEnterEvent(QDragEnterEvent *event) override;
    void dragMoveEvent(QDragMoveEvent *event) override;
};

}  // namespace kyv::vyro::gui
