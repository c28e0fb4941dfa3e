#pragma once

#include "base/types/commandrecords.h"
#include "transfer/basetreeview.h"
#include "transfer/constdatacategory.h"

#include <QDir>
#include <QFileInfoList>
#include <QHash>
#include <QItemSelection>
#include <QVariant>

#include <functional>

template<typename T> class QFutureWatcher;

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
    // Waits for the background listings still running: their watchers go with the list.
    ~LocalTreeView() override;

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

    void receiveFromKeyboard(const data::DataCategory *category, int area,
                             comm::UserDataCompareInfo &compare);
    void packageInsideDataDropped(const data::MimeData *payload);

    // The source model under the sorting proxy.
    QStandardItemModel *sourceModel() const;

    // Whether a reload by category lists the folder on a worker thread and fills the list
    // when the listing is ready, so that a large folder never holds the window; off (the
    // default), the list is filled before the reload returns. A listing overtaken by a
    // later reload is dropped, and none touches the list once it is gone.
    void setListingInBackground(bool on) { m_listingInBackground = on; }
    // Whether a background listing was asked for whose rows are not in the list yet.
    bool isListing() const { return m_listing; }
    // Reloads the list for `category` now, for a caller that knows the category before the
    // reload is asked for and has work to do meanwhile that writes nothing into the folder:
    // the next reload of that category (alone) is then taken by this one.
    void reloadAhead(kyv::vyro::data::const_DataCategory *category);
    // Called on the listing's thread before each background listing reads the folder (an
    // empty function: nothing), so that a test can hold a listing back. Taken by the
    // listing when it is started.
    static void setListingStartHook(std::function<void()> hook);

signals:
    void commandStarted(QVariant title);
    void commandProgress(int done, int total);
    void commandFinished(QVariant result);
    void newCommandRegistered();
    void selected(QStringList paths);
    void entiretyKeyboardDropped();
    void fileDeleted();
    void fileRenamed();
    // The list was filled anew (after every reload, whether listed in the background or not).
    void reloaded();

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

private:
    // What a row shows of a file.
    struct ListedFile {
        QString name;
        qint64 size = 0;
    };
    static QList<ListedFile> listFolder(const QString &folder, const QStringList &extensions);
    void fill(const QList<ListedFile> &files, const QHash<QString, QIcon> &icons);
    void startListing(const data::DataCategory *category);

    bool m_listingInBackground = false;
    bool m_listing = false;
    // Counts the reloads: a background listing fills the list only if no reload came after it.
    quint64 m_reloadCount = 0;
    const data::DataCategory *m_reloadedAhead = nullptr;
};

}  // namespace kyv::vyro::gui
