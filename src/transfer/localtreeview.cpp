#include "transfer/localtreeview.h"

#include "base/availablefilename.h"
#include "base/directorymanager.h"
#include "base/keyboardinfo.h"
#include "base/shellfilecopy.h"
#include "base/trashboxsender.h"
#include "base/wholefilewriter.h"
#include "base/types/messagedialogtype.h"
#include "comm/keyboardcommunicator.h"
#include "files/mimedata.h"
#include "files/packagefile.h"
#include "files/zqfile.h"
#include "transfer/localtreeviewdelegate.h"
#include "transfer/localtreeviewsortfilterproxymodel.h"
#include "ui/alphapixmapcreator.h"
#include "ui/messagedialog.h"
#include "ui/waitingnotifierwindow.h"

#include <QDate>
#include <QDragEnterEvent>
#include <QFile>
#include <QFileInfo>
#include <QFutureWatcher>
#include <QHeaderView>
#include <QMutex>
#include <QStandardItemModel>
#include <QUrl>
#include <QtConcurrent/QtConcurrentRun>

#include <algorithm>
#include <cstring>
#include <utility>

#if defined(Q_OS_UNIX)
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace kyv::vyro::gui {

namespace {

using Type = MessageDialogType;

QStandardItem *sizeHintedItem(const QIcon &icon, const QString &text, const QSize &size)
{
    auto *item = new QStandardItem(icon, text);
    item->setData(size, Qt::SizeHintRole);
    return item;
}

}  // namespace

// The data categories of a model's category table, in table order.
data::DataCategoryList modelCategories(const data::KeyboardInfo *model)
{
    data::DataCategoryList list;
    if (!model)
        return list;
    for (const data::KeyboardDataCategoryInfo &info : model->m_categoryInfoList) {
        if (info.category)
            list.append(info.category);
    }
    return list;
}

namespace {

QString fileSuffixWithDot(const QFileInfo &info)
{
    return QLatin1Char('.') + info.suffix();
}

// What follows the last dot of a file name, with the dot ("." without one).
QString suffixWithDot(const QString &name)
{
    const qsizetype dot = name.lastIndexOf(QLatin1Char('.'));
    return dot < 0 ? QStringLiteral(".") : name.mid(dot);
}

// A category's icons by upper-case extension.
QHash<QString, QIcon> categoryIcons(const data::DataCategory *category)
{
    QHash<QString, QIcon> icons;
    const QStringList extensions = category->fileExtensions();
    for (int i = 0; i < extensions.size(); ++i)
        icons.insert(extensions.at(i).toUpper(), category->icon(i));
    return icons;
}

std::function<void()> &localListingStartHook()
{
    static std::function<void()> hook;
    return hook;
}

}  // namespace

LocalTreeView::LocalTreeView(QWidget *parent)
    : BaseTreeView(parent)
{
    data::registerConstDataCategoryType();
    auto *proxy = new LocalTreeViewSortFilterProxyModel(this);
    proxy->setSourceModel(model());
    setModel(proxy);
    auto *delegate = new LocalTreeViewDelegate(this);
    setItemDelegate(delegate);
    connect(delegate, &LocalTreeViewDelegate::modelDataChanged, this, &LocalTreeView::fileRenamed);
    connect(selectionModel(), &QItemSelectionModel::selectionChanged, this,
            &LocalTreeView::emitSelectedFileName);
    m_dropToItem = false;
    // Files read in natural order from the top: when the form turns sorting on, it
    // sorts by the header's indicator, which Qt starts descending.
    header()->setSortIndicator(0, Qt::AscendingOrder);
}

LocalTreeView::~LocalTreeView()
{
    // A listing touches nothing of the list, but its watcher, a child, is about to go:
    // the listing thread may still be handing its result over to what the watcher holds.
    // Waiting here also leaves no listing of a closed window running into the exit.
    for (QFutureWatcherBase *watcher : findChildren<QFutureWatcherBase *>(Qt::FindDirectChildrenOnly))
        watcher->waitForFinished();
}

void LocalTreeView::setListingStartHook(std::function<void()> hook)
{
    localListingStartHook() = std::move(hook);
}

QStandardItemModel *LocalTreeView::sourceModel() const
{
    auto *proxy = qobject_cast<QSortFilterProxyModel *>(model());
    return qobject_cast<QStandardItemModel *>(proxy ? proxy->sourceModel() : model());
}

// The regular files of `folder` (links followed, hidden files left out, as a listing of
// files by name filters has them) whose names end in one of `extensions` in any case.
// Touches nothing but its arguments, so it runs on any thread. A folder of a musician's
// library holds every category's files: only the names that match are decoded and their
// sizes read.
QList<LocalTreeView::ListedFile> LocalTreeView::listFolder(const QString &folder,
                                                           const QStringList &extensions)
{
    QList<ListedFile> files;
#if defined(Q_OS_UNIX)
    QList<QByteArray> endings;
    for (const QString &extension : extensions)
        endings.append(QFile::encodeName(extension));
    // Opened here and handed to the listing, rather than by opendir(), whose descriptor
    // is made inside the C library: the thread sanitizer then sees this thread make the
    // descriptor it closes, and does not take the close for a race with the thread that
    // last opened a file of that number (a file Qt closed, out of the sanitizer's sight).
    const int fd = ::open(QFile::encodeName(folder).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)
        return files;
    DIR *dir = fdopendir(fd);
    if (!dir) {
        ::close(fd);
        return files;
    }
    while (const dirent *entry = readdir(dir)) {
        const char *name = entry->d_name;
        if (name[0] == '.')
            continue;
        if (entry->d_type != DT_REG && entry->d_type != DT_LNK && entry->d_type != DT_UNKNOWN)
            continue;
        const size_t length = std::strlen(name);
        const bool matches =
            std::any_of(endings.cbegin(), endings.cend(), [name, length](const QByteArray &end) {
                return length >= size_t(end.size()) &&
                    qstrnicmp(name + length - size_t(end.size()), end.constData(), end.size()) == 0;
            });
        struct stat status {
        };
        if (!matches || fstatat(fd, name, &status, 0) != 0 || !S_ISREG(status.st_mode))
            continue;
        files.append({QFile::decodeName(name), qint64(status.st_size)});
    }
    closedir(dir);
#else
    QStringList filters;
    for (const QString &extension : extensions)
        filters.append(QLatin1Char('*') + extension);
    for (const QFileInfo &file : QDir(folder).entryInfoList(filters, QDir::Files, QDir::NoSort))
        files.append({file.fileName(), file.size()});
#endif
    return files;
}

void LocalTreeView::reload(data::const_DataCategory *category)
{
    if (!category)
        return;
    if (std::exchange(m_reloadedAhead, nullptr) == category)
        return;
    m_dataCategory = category;
    if (m_listingInBackground) {
        startListing(category);
        return;
    }
    // Whatever was being listed in the background is older than this.
    ++m_reloadCount;
    m_listing = false;
    fill(listFolder(dataDirecotry().absolutePath(), category->fileExtensions()), categoryIcons(category));
}

void LocalTreeView::reloadAhead(data::const_DataCategory *category)
{
    if (!category)
        return;
    m_reloadedAhead = nullptr;
    reload(category);
    m_reloadedAhead = category;
}

void LocalTreeView::startListing(const data::DataCategory *category)
{
    const quint64 reload = ++m_reloadCount;
    m_listing = true;
    // The watcher is the list's child: gone with the list (which waits for the listing
    // first), it reports nothing, while the worker only ever touches the copies it was
    // given.
    auto *watcher = new QFutureWatcher<QList<ListedFile>>(this);
    connect(watcher, &QFutureWatcherBase::finished, this,
            [this, watcher, reload, icons = categoryIcons(category)] {
                watcher->deleteLater();
                if (reload != m_reloadCount)
                    return;
                m_listing = false;
                fill(watcher->result(), icons);
            });
    watcher->setFuture(QtConcurrent::run(
        [hook = localListingStartHook()](const QString &folder, const QStringList &extensions) {
            if (hook)
                hook();
            return listFolder(folder, extensions);
        },
        dataDirecotry().absolutePath(), category->fileExtensions()));
}

void LocalTreeView::reload(QFileInfoList files, QIcon icon)
{
    QHash<QString, QIcon> icons;
    icons.insert(QString(), icon);
    reload(files, icons);
}

void LocalTreeView::reload(QFileInfoList files, QHash<QString, QIcon> icons)
{
    // Whatever was being listed in the background is older than these files.
    ++m_reloadCount;
    m_listing = false;
    m_reloadedAhead = nullptr;
    QList<ListedFile> listed;
    listed.reserve(files.size());
    for (const QFileInfo &file : files)
        listed.append({file.fileName(), file.size()});
    fill(listed, icons);
}

void LocalTreeView::fill(const QList<ListedFile> &files, const QHash<QString, QIcon> &icons)
{
    storeCurrentVisualStatus();
    QStandardItemModel *items = sourceModel();
    // The rows are made while the sorting proxy is detached, and it sorts them once when
    // attached again: attached, it would sort anew for every row and every value set.
    auto *proxy = qobject_cast<QSortFilterProxyModel *>(model());
    if (proxy)
        proxy->setSourceModel(nullptr);
    items->clear();
    if (files.isEmpty()) {
        QStandardItem *name = sizeHintedItem(QIcon(), QStringLiteral("No File"), iconSize());
        auto *size = new QStandardItem(QStringLiteral("-"));
        for (QStandardItem *item : {name, size}) {
            item->setSelectable(false);
            item->setEditable(false);
            item->setDragEnabled(false);
        }
        items->appendRow({name, size});
    } else {
        const bool oneIcon = icons.contains(QString());
        const QIcon sharedIcon = icons.value(QString());
        const QSize hint = iconSize();
        const QVariant sizeAlignment = int(Qt::AlignRight | Qt::AlignVCenter);
        items->setColumnCount(2);
        items->setRowCount(int(files.size()));
        for (int row = 0; row < files.size(); ++row) {
            const ListedFile &file = files.at(row);
            const QIcon &icon = oneIcon ? sharedIcon : icons.value(suffixWithDot(file.name).toUpper());
            items->setItem(row, 0, sizeHintedItem(icon, file.name, hint));
            // The size column is no drag handle: it cannot be selected.
            auto *size = new QStandardItem(dataSizeString(quint64(file.size)));
            size->setEditable(false);
            size->setSelectable(false);
            size->setData(QVariant::fromValue<qint64>(file.size),
                          LocalTreeViewSortFilterProxyModel::SizeRole);
            size->setData(sizeAlignment, Qt::TextAlignmentRole);
            items->setItem(row, 1, size);
        }
    }
    if (proxy)
        proxy->setSourceModel(items);
    clearSelection();
    emit selected(QStringList());
    // Titles only: the name column stretches and the size column follows its contents,
    // so measuring the rows for the columns' widths here would be thrown away.
    items->setHeaderData(0, Qt::Horizontal, QStringLiteral("File Name"));
    items->setHeaderData(1, Qt::Horizontal, QStringLiteral("Size"));
    recallPreviousVisualStatus();
    header()->setSectionResizeMode(0, QHeaderView::Stretch);
    header()->setSectionResizeMode(1, QHeaderView::ResizeToContents);
    emit reloaded();
}

void LocalTreeView::reload()
{
    reload(m_dataCategory);
}

bool LocalTreeView::isAcceptableFileExtension(const QString &extension) const
{
    // Built once per process from the model known at the first drop.
    static QMutex mutex;
    static QStringList acceptExts;
    static bool built = false;
    {
        QMutexLocker lock(&mutex);
        if (!built) {
            const data::KeyboardInfo *model = data::KeyboardInfo::sm_nowKeyboard;
            for (const data::DataCategory *category : modelCategories(model))
                acceptExts.append(category->fileExtensions());
            acceptExts.append(QStringLiteral(".ZPK"));
            for (QString &ext : acceptExts)
                ext = ext.toUpper();
            built = true;
        }
    }
    return acceptExts.contains(extension.toUpper());
}

bool LocalTreeView::deleteSelectedFile()
{
    const QModelIndexList selectedIndexes = selectionModel()->selectedRows(0);
    if (selectedIndexes.isEmpty())
        return false;
    WaitingNotifierWindow waiting(nullptr);
    waiting.display();
    const QDir dir = dataDirecotry();
    const int firstRow = selectedIndexes.first().row();
    bool allSent = true;
    for (const QModelIndex &index : selectedIndexes) {
        if (!etc::TrashBoxSender::send(dir.absoluteFilePath(index.data(Qt::DisplayRole).toString())))
            allSent = false;
    }
    if (!allSent)
        MessageDialog::request(Type::FileWrite, QVariant());
    // The row to select is one of the new rows: the folder is listed before going on.
    const bool background = std::exchange(m_listingInBackground, false);
    reload();
    m_listingInBackground = background;
    const QModelIndex current = model()->index(std::min(firstRow, model()->rowCount() - 1), 0);
    if (current.isValid())
        selectionModel()->setCurrentIndex(current, QItemSelectionModel::Select);
    return allSent;
}

void LocalTreeView::sendToTrash()
{
    deleteSelectedFile();
    emit fileDeleted();
}

void LocalTreeView::emitSelectedFileName(const QItemSelection &, const QItemSelection &)
{
    const QDir dir = dataDirecotry();
    QStringList paths;
    const QModelIndexList rows = selectionModel()->selectedRows(0);
    for (const QModelIndex &index : rows)
        paths.append(dir.absoluteFilePath(index.data(Qt::DisplayRole).toString()));
    emit selected(paths);
}

data::MimeData *LocalTreeView::createMimeData(const QList<QModelIndex> &indexes)
{
    auto *payload = new data::MimeData(this);
    const QDir dir = dataDirecotry();
    QList<QUrl> urls;
    for (const QModelIndex &index : indexes) {
        if (index.column() != 0)
            continue;
        const QString path = dir.absoluteFilePath(index.data(Qt::DisplayRole).toString());
        payload->m_filePaths.append(path);
        urls.append(QUrl::fromLocalFile(path));
    }
    payload->setUrls(urls);
    payload->m_category = m_dataCategory;
    return payload;
}

QPixmap LocalTreeView::getDragPixmap(const QList<QModelIndex> &)
{
    if (!m_dataCategory)
        return QPixmap();
    return etc::AlphaPixmapCreator::execute(m_dataCategory->icon().pixmap(24, 24), 1.0, 0.5);
}

void LocalTreeView::dragEnterEvent(QDragEnterEvent *event)
{
    BaseTreeView::dragEnterEvent(event);
    if (qobject_cast<const data::MimeData *>(event->mimeData()))
        return;
    event->ignore();
    const QList<QUrl> urls = event->mimeData() ? event->mimeData()->urls() : QList<QUrl>();
    for (const QUrl &url : urls) {
        const QFileInfo file(url.toLocalFile());
        if (url.isLocalFile() && file.isFile() && isAcceptableFileExtension(fileSuffixWithDot(file))) {
            event->accept();
            return;
        }
    }
}

void LocalTreeView::dragMoveEvent(QDragMoveEvent *event)
{
    BaseTreeView::dragMoveEvent(event);
}

void LocalTreeView::dropEventProc(const QModelIndex &, const QMimeData *mimeData)
{
    if (const auto *payload = qobject_cast<const data::MimeData *>(mimeData)) {
        QObject *source = payload->m_sourceWidget;
        if (source && source->inherits("kyv::vyro::gui::KeyboardEntiretyLabel")) {
            emit entiretyKeyboardDropped();
        } else if (source && source->inherits("kyv::vyro::gui::DataPackageContentsTreeView")) {
            packageInsideDataDropped(payload);
        } else {
            for (int area : payload->m_areas) {
                auto record = payload->m_compareInfos.constFind(area);
                if (record == payload->m_compareInfos.constEnd())
                    continue;
                comm::UserDataCompareInfo compare = record.value();
                receiveFromKeyboard(m_dataCategory, area, compare);
            }
        }
    } else if (mimeData) {
        QList<QFileInfo> files;
        for (const QUrl &url : mimeData->urls()) {
            const QFileInfo file(url.toLocalFile());
            if (url.isLocalFile() && file.isFile() && isAcceptableFileExtension(fileSuffixWithDot(file)))
                files.append(file);
        }
        if (!files.isEmpty() && !etc::ShellFileCopy::execute(files, dataDirecotry()))
            MessageDialog::request(Type::FileWrite, QVariant());
    }
    reload();
}

void LocalTreeView::receiveFromKeyboard(const data::DataCategory *category, int area,
                                        comm::UserDataCompareInfo &compare)
{
    if (!m_communicator || !category)
        return;
    const data::KeyboardInfo *model = data::KeyboardInfo::sm_nowKeyboard;
    const int first = model->getAreaMinNum(category);
    QString title;
    if (category->existAreaDistinction()) {
        title = QStringLiteral("Receiving from ") + category->name() + QStringLiteral(" Area ") +
            model->areaNumberToUiString(category->psId(), sysex::PS::Store, area - first);
    } else {
        title = QStringLiteral("Receiving ") + category->name() + QStringLiteral(" Data");
    }

    // Nothing is received when the file could not be written afterwards.
    if (!etc::DirectoryManager(dataDirecotry()).isWritable()) {
        MessageDialog::request(comm::CommandErrorCode::TargetUnwritable, QVariant());
        return;
    }

    const QList<int> areas = category->getStoreAreaCorresponding(category->uiPsIdIndex(), area);
    const QList<sysex::PS::Category> psIds = category->psIdList();
    QList<comm::BulkDumpData> blocks;
    for (int i = 0; i < psIds.size() && i < areas.size(); ++i)
        blocks.append(
            comm::BulkDumpData(psIds.at(i), category->transferModeTargetMemType(), quint32(areas.at(i))));

    comm::KeyboardCommunicator::ConnectInfo info =
        m_commandHooks.connectInfo(this, SLOT(onFinishBulkReceive(QVariant)));
    if (m_communicator->beginBulkReceive(blocks, title, compare, info))
        emit newCommandRegistered();
}

void LocalTreeView::onFinishBulkReceive(QVariant value)
{
    emit commandFinished(value);
    comm::BulkReceiveCommandResult result;
    comm::recordFromVariant(value, result);
    const auto category = sysex::PS::Category(result.category);
    // Data that came with a cancel or a failure is not saved.
    if (!result.received || result.errorCode != comm::CommandErrorCode::None) {
        if (m_communicator)
            m_communicator->registerRejectCommand(category, result.number);
        MessageDialog::request(result.errorCode, QVariant());
        return;
    }
    if (m_communicator) {
        if (result.furtherItems.isEmpty())
            m_communicator->registerMultipleBulkSendEndCommand(category, result.number);
        else
            m_communicator->registerMultipleBulkSendEndCommand(result.furtherItems.last().category,
                                                               result.furtherItems.last().number);
    }
    const data::DataCategory *fileCategory = data::DataCategory::fromPsId(category, int(result.number));
    if (!fileCategory) {
        MessageDialog::request(Type::FileWrite, QVariant());
        reload();
        return;
    }
    QString baseName;
    if (fileCategory->isFixedUserName()) {
        baseName = data::KeyboardInfo::sm_nowKeyboard->unifiedModelName().trimmed() + QLatin1Char('_') +
            QDate::currentDate().toString(QStringLiteral("yyMMdd"));
    } else {
        baseName = result.name.trimmed();
    }
    // The keyboard's name becomes a file name only through the legal-name rules, so it
    // can neither leave the folder nor replace a file.
    baseName = etc::AvailableFileName::get(baseName);
    const QString path = etc::DirectoryManager(dataDirecotry())
                             .getUniqueFilePath(baseName, fileCategory->fileExtension(), false);

    QSharedPointer<file::AbstractFile> formatter = fileCategory->getFileFormatter();
    auto file = formatter.dynamicCast<file::ZqFile>();
    if (!file) {
        MessageDialog::request(Type::FileWrite, QVariant());
        reload();
        return;
    }
    QList<file::ZqFileBody> bodies;
    bodies.append({category, result.data});
    for (const comm::BulkDumpData &block : result.furtherItems)
        bodies.append({block.category, block.data});
    file->setDataList(bodies);
    const file::AbstractFile::Error::E error = file->saveToFile(path);
    if (error != file::AbstractFile::Error::None)
        MessageDialog::request(error, QVariant());
    reload();
}

void LocalTreeView::packageInsideDataDropped(const data::MimeData *payload)
{
    if (!payload->m_category || !payload->m_packageFile)
        return;
    const QString keyword = payload->m_category->id();
    const etc::DirectoryManager manager(dataDirecotry());
    for (int area : payload->m_areas) {
        const QString displayName = payload->m_packageFile->getDisplayFileName(keyword, area);
        // The entry's name comes from the package: only its last component, made legal,
        // becomes a file name, and the suffix is made legal too.
        const QFileInfo entry(QFileInfo(displayName).fileName());
        const QString baseName = etc::AvailableFileName::get(entry.baseName());
        QString suffix = entry.completeSuffix();
        if (!suffix.isEmpty())
            suffix = QLatin1Char('.') + etc::AvailableFileName::get(suffix);
        QByteArray bytes;
        const int read = payload->m_packageFile->getData(keyword, area, bytes);
        if (read != 0 || bytes.isEmpty()) {
            MessageDialog::request(Type::FileRead, entry.fileName());
            continue;
        }
        // The name is reserved by creating the file, so nothing existing is overwritten,
        // and the bytes replace the reservation whole or not at all.
        const QString path = manager.getUniqueFilePath(baseName, suffix, true);
        etc::WholeFileWriter out(path);
        const bool written = !path.isEmpty() && out.open(QIODevice::WriteOnly) &&
            out.write(bytes) == bytes.size() && out.commit();
        if (!written) {
            if (!path.isEmpty())
                QFile::remove(path);
            MessageDialog::request(Type::FileWrite, path.isEmpty() ? entry.fileName() : QFileInfo(path).fileName());
        }
    }
}

}  // namespace kyv::vyro::gui

#include "moc_localtreeview.cpp"
