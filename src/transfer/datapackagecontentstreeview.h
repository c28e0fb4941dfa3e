#pragma once

#include "base/types/commanderrorcode.h"
#include "files/packagefile.h"
#include "files/packagefileelement.h"
#include "transfer/constdatacategory.h"
#include "transfer/remotetreeview.h"

#include <QDateTime>
#include <QHash>
#include <QTemporaryFile>
#include <QVariant>

#include <functional>
#include <memory>

class QStandardItemModel;

namespace kyv::vyro::comm {
class KeyboardCommunicator;
}

namespace kyv::vyro::gui {

// The file-dialog filter of the package editor's Open and Save.
const QString &packageFileFilter();

// The package editor ("Current Category" tab): owns the edited package and lists the
// areas of one category, one row per element. Files dropped from the computer list are
// checked and referenced (archived only when the package is saved); rows dragged to the
// trash are emptied; rows dragged to the computer list are extracted there. For a
// category with a package-wide limit (phrase) the memory bar shows how much of it the
// package uses, and a drop that would pass it is refused.
//
// Every opened or saved package is copied to a private working file first and read from
// there, so the user's file is never held open.
class DataPackageContentsTreeView : public RemoteTreeView
{
    Q_OBJECT

public:
    explicit DataPackageContentsTreeView(QWidget *parent = nullptr);
    ~DataPackageContentsTreeView() override;

    // The edited package. The package category selector reads it (the main window gives
    // it this member's address).
    file::PackageFile m_package;
    // Not used by the editor itself (it never talks to the keyboard); set by the main
    // window like the other lists'.
    comm::KeyboardCommunicator *m_communicator = nullptr;

    void dropEventProc(const QModelIndex &index, const QMimeData *mimeData) override;
    data::MimeData *createMimeData(const QList<QModelIndex> &indexes) override;
    QPixmap getDragPixmap(const QList<QModelIndex> &indexes) override;

    bool confirmModifiedPackageSave();
    void openSpecifiedFile(QString path);
    // Bytes of data the package puts in one area (the category's initial size for an
    // empty area), and in all areas of the category.
    qint64 getCurrentMemory(const data::DataCategory *category, int area);
    qint64 getCurrentMemory(const data::DataCategory *category);
    void updateCurrentMemory(const data::DataCategory *category);

    const data::DataCategory *category() const { return m_category; }
    QString filePath() const { return m_filePath; }
    bool isModified() const { return m_modified; }
    QStandardItemModel *itemModel() const { return m_itemModel; }
    // The label text for a package file name: over 20 characters it is cut to 20 and
    // "..." follows.
    static QString shortenedFileName(const QString &name);

    // The open dialog (QFileDialog::getOpenFileName's arguments). Tests install their own
    // so that nothing waits on a real dialog; an empty function restores Qt's.
    using OpenDialog = std::function<QString(QWidget *parent, const QString &caption, const QString &dir,
                                             const QString &filter)>;
    static void setOpenDialog(OpenDialog dialog);

signals:
    void reloaded(QVariant package);
    void failedReload();
    void successReload();
    void successReload(bool);
    void successReload(QString);
    void newCommandRegistered();
    void commandStarted(QVariant);
    void commandProgress(int, int);
    void commandFinished(QVariant);
    void notifyError(kyv::vyro::comm::CommandErrorCode::T code, QString text);
    void notifyPackageFileName(QString name);
    void notifyMemoryDisplayRequired(bool required);
    void notifyCategoryTotalMemory(int maximum);
    void notifyCategoryCurrentMemory(int percent);

public slots:
    virtual void assignNewElement(QString path, int area, kyv::vyro::data::const_DataCategory *category);
    virtual void overwriteElement(kyv::vyro::data::const_DataCategory *category, int area, QString path);
    virtual void initialize();
    virtual void initializeWithConfirm();
    virtual void reload(kyv::vyro::data::const_DataCategory *category);
    virtual void reload(QString filePath);
    virtual void reload();
    virtual bool save();
    void openFile();
    void openFileWithConfirm();
    virtual void clearSelectedArea();
    void sendToTrash() override;
    virtual void reloadMemoryBar(kyv::vyro::data::const_DataCategory *category);
    void onFinishCommand(QVariant result);
    void dropToSelfAreaEventProc(const QModelIndex &index, const QMimeData *mimeData) override;

private:
    // Copies the file to the working file and loads it; false when the file could not
    // be read (nothing changed) or is no package (a new package is in place).
    bool loadPackageFile(const QString &filePath);
    QString userDataFolder() const;

    const data::DataCategory *m_category = nullptr;
    const data::DataCategory *m_previousCategory = nullptr;
    // The working copy the package's archived entries are read from; a load replaces it
    // only once the new package was read.
    std::unique_ptr<QTemporaryFile> m_temporaryFile;
    QString m_filePath;
    QHash<const data::DataCategory *, qint64> m_categoryMemory;
    bool m_modified = false;
    QStandardItemModel *m_itemModel = nullptr;

    // Body sizes already measured, per (category keyword, area). An entry is used only
    // while the element (and, for a local file, its size and time) is unchanged; the
    // whole cache goes whenever another package is put in place.
    struct MemoryCacheEntry {
        file::PackageFileElement element;
        QDateTime localModified;
        qint64 localSize = -1;
        qint64 bodySize = 0;
    };
    QHash<QString, MemoryCacheEntry> m_memoryCache;
};

// The package overview ("All Category" tab): every non-empty entry of the edited
// package under its category, under the model. Remembers which categories the user
// collapsed across reloads; takes no drops.
class DataPackageAllContentsTreeView : public QTreeView
{
    Q_OBJECT

public:
    explicit DataPackageAllContentsTreeView(QWidget *parent = nullptr);

    QStandardItemModel *itemModel() const { return m_itemModel; }

public slots:
    void reload(QVariant package);
    void reload(file::PackageFile &package);

protected:
    void dragEnterEvent(QDragEnterEvent *event) override;
    void dragMoveEvent(QDragMoveEvent *event) override;
    void dragLeaveEvent(QDragLeaveEvent *event) override;

private:
    void storeTreeState();
    void recallTreeState();

    QStringList m_collapsedCategoryNames;
    bool m_rootExpanded = true;
    QStandardItemModel *m_itemModel = nullptr;
};

// A Yes / Yes to All / No / No to All question that stops asking once one of the "to
// All" answers was given.
class MultiYesNoMessageBox
{
public:
    explicit MultiYesNoMessageBox(QWidget *parent) : m_parent(parent) {}

    bool show(const QString &title, const QString &text);

    // What actually asks (QMessageBox::question's arguments). Tests install their own.
    using Asker = std::function<int(QWidget *parent, const QString &title, const QString &text)>;
    static void setAsker(Asker asker);

private:
    bool m_yesToAll = false;
    bool m_noToAll = false;
    QWidget *m_parent = nullptr;
};

}  // namespace kyv::vyro::gui
