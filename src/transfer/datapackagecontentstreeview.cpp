/*
 * Edits a package file. One list shows the areas of the current category with the file each holds,
 * and an overview tree shows every filled area of every category. The package lives in m_package:
 * drops from other lists write local file paths into it and clearing empties areas. Each change
 * sets m_modified and reloads the list, which hands a copy of the package to the overview through
 * reloaded. New and Open go through confirmModifiedPackageSave, so unsaved edits are offered for
 * saving first. Each area's memory use is computed by loading its data through the category's
 * formatter, and cached by category and area until the entry or its local file changes.
 */
#include "transfer/datapackagecontentstreeview.h"

#include "base/datacategory.h"
#include "base/directorymanager.h"
#include "base/keyboardinfo.h"
#include "base/settings.h"
#include "base/types/commandrecords.h"
#include "base/types/messagedialogtype.h"
#include "files/abstractfile.h"
#include "files/mimedata.h"
#include "transfer/packagesender.h"
#include "ui/alphapixmapcreator.h"
#include "ui/messagedialog.h"
#include "ui/savefilenamegetter.h"
#include "ui/senddatachecker.h"

#include <QDate>
#include <QDragEnterEvent>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QHeaderView>
#include <QMessageBox>
#include <QStandardItemModel>

#include <algorithm>

namespace kyv::vyro::gui {

namespace {

using Type = MessageDialogType;
constexpr int ContentsRightCentred = Qt::AlignRight | Qt::AlignVCenter;
const QString PackageExtension = QStringLiteral(".ZPK");

DataPackageContentsTreeView::OpenDialog &openDialog()
{
    // Empty until setOpenDialog installs a function; openFile then calls it instead of
    // QFileDialog.
    static DataPackageContentsTreeView::OpenDialog dialog;
    return dialog;
}

MultiYesNoMessageBox::Asker &yesNoAsker()
{
    // Empty until MultiYesNoMessageBox::setAsker installs a function, which then replaces
    // QMessageBox::question.
    static MultiYesNoMessageBox::Asker asker;
    return asker;
}

QString cacheKey(const QString &keyword, int area)
{
    // For example, keyword K and area 3 give "K/3".
    return keyword + QLatin1Char('/') + QString::number(area);
}

}  // namespace

const QString &packageFileFilter()
{
    static const QString filter = QObject::tr("Package Files (*.ZPK)");
    return filter;
}

void DataPackageContentsTreeView::setOpenDialog(OpenDialog dialog)
{
    openDialog() = std::move(dialog);
}

DataPackageContentsTreeView::DataPackageContentsTreeView(QWidget *parent)
    : RemoteTreeView(parent)
{
    // Registered by name so a package can travel as signal data.
    qRegisterMetaType<file::PackageFile>("kyv::vyro::file::PackageFile");
    data::registerConstDataCategoryType();
    m_itemModel = new QStandardItemModel(this);
    setModel(m_itemModel);
}

DataPackageContentsTreeView::~DataPackageContentsTreeView() = default;

QString DataPackageContentsTreeView::userDataFolder() const
{
    const QString folder = etc::Settings::get()->m_mainDataDirectory;
    etc::Settings::setupDir(folder);
    return folder;
}

QString DataPackageContentsTreeView::shortenedFileName(const QString &name)
{
    // For example, a 25-character name keeps its first 20 characters followed by "..."; a name of
    // 20 or fewer characters is unchanged.
    return name.size() > 20 ? name.left(20) + QStringLiteral("...") : name;
}

// --- New, Open, Save -------------------------------------------------------------------

void DataPackageContentsTreeView::assignNewElement(QString, int, data::const_DataCategory *) {}

void DataPackageContentsTreeView::overwriteElement(data::const_DataCategory *, int, QString) {}

void DataPackageContentsTreeView::initialize()
{
    m_filePath.clear();
    const data::KeyboardInfo *model = data::KeyboardInfo::sm_nowKeyboard;
    // The new package holds the current keyboard's categories and area counts and carries that
    // model's name; a current keyboard must be set.
    m_package = file::PackageFile::createInitialData(model->getCategoryNameAndAreaNumList(),
                                                     model->unifiedModelName().trimmed());
    // Cached sizes belong to the old package's entries and are dropped with it.
    m_memoryCache.clear();
    m_modified = false;
    // m_filePath was cleared above, so the list shows no file name and Save proposes a new name.
    emit allReloadRequired();
}

void DataPackageContentsTreeView::initializeWithConfirm()
{
    if (confirmModifiedPackageSave())
        initialize();
}

void DataPackageContentsTreeView::openFileWithConfirm()
{
    if (confirmModifiedPackageSave())
        openFile();
}

void DataPackageContentsTreeView::openFile()
{
    const QString folder = QDir(userDataFolder()).absolutePath();
    const QString caption = tr("Open Package File");
    // An installed open dialog replaces QFileDialog. An empty path means the user cancelled.
    const QString path = openDialog() ? openDialog()(this, caption, folder, packageFileFilter())
                                      : QFileDialog::getOpenFileName(this, caption, folder, packageFileFilter());
    if (path.isEmpty())
        return;
    openSpecifiedFile(path);
    m_modified = false;
}

void DataPackageContentsTreeView::openSpecifiedFile(QString path)
{
    // Only a package that was read becomes the current file: a file that could not be
    // read leaves the previous package and its path, and a file that is no package
    // leaves a new package without a path, so a later Save never proposes to overwrite
    // a file that is not a package.
    if (loadPackageFile(path))
        m_filePath = path;
    emit allReloadRequired();
}

void DataPackageContentsTreeView::reload(QString filePath)
{
    // Unlike openSpecifiedFile, the outcome is not checked here; a success still sets m_filePath
    // inside loadPackageFile.
    loadPackageFile(filePath);
    emit allReloadRequired();
}

bool DataPackageContentsTreeView::loadPackageFile(const QString &filePath)
{
    const QString fileName = QFileInfo(filePath).fileName();
    file::PackageFile package;
    // The file is read through a working copy in m_temporaryFile, and only Success replaces
    // m_package.
    switch (comm::PackageSender::loadThroughCopy(filePath, m_temporaryFile, package)) {
    case comm::PackageSender::Success:
        // reload(QString) depends on this assignment, because it does not set the path itself.
        m_filePath = filePath;
        // Cached sizes belong to the package being replaced.
        m_memoryCache.clear();
        m_package = package;
        return true;
    case comm::PackageSender::NotAPackage:
        // initialize() clears the path and emits allReloadRequired before the message is shown;
        // the caller emits it again.
        initialize();
        MessageDialog::request(Type::FileFormat, fileName);
        return false;
    case comm::PackageSender::FileTooLarge:
        // Refused before reading: the package being edited stays as it was.
        MessageDialog::request(Type::FileTooLarge, fileName);
        return false;
    case comm::PackageSender::CopyUnwritable:
        // The file was read but its working copy could not be written (a full disk):
        // the package being edited stays as it was, read from its own copy. The message
        // names the file opened, not the copy the user never chose.
        MessageDialog::request(Type::FileWrite, fileName);
        return false;
    default:
        // Unreadable: the package being edited stays as it was.
        MessageDialog::request(Type::FileRead, fileName);
        return false;
    }
}

bool DataPackageContentsTreeView::save()
{
    const QDir folder(userDataFolder());
    QString proposed;
    // A known path is proposed as it is. Otherwise the proposal is a new name made of the model
    // name, an underscore and the date as yyMMdd, kept unique in the data folder.
    if (!m_filePath.isEmpty()) {
        proposed = folder.absoluteFilePath(m_filePath);
    } else {
        const QString baseName
            = m_package.modelName() + QLatin1Char('_') + QDate::currentDate().toString(QStringLiteral("yyMMdd"));
        proposed = etc::DirectoryManager(folder).getUniqueFilePath(baseName, PackageExtension, false);
    }
    // An empty path means the user cancelled, and nothing is written.
    const QString path = etc::SaveFileNameGetter::get(this, tr("Save Package File"), proposed, packageFileFilter());
    if (path.isEmpty())
        return false;
    m_package.cleanInvalidLocalFile();
    QString why;
    if (!m_package.save(path, &why)) {
        // The file's name, then why it could not be written (a full disk ...).
        MessageDialog::request(Type::FileWrite, QStringList{QFileInfo(path).fileName(), why});
        return false;
    }
    // Reopens the written file so that m_filePath, the cache and the lists match what is on disk.
    openSpecifiedFile(path);
    m_modified = false;
    return true;
}

bool DataPackageContentsTreeView::confirmModifiedPackageSave()
{
    // Nothing changed, or the package is empty: no question is asked and the caller may go on.
    if (!m_modified || m_package.isEmpty())
        return true;
    switch (MessageDialog::confirmModifiedPackageSave()) {
    case QMessageBox::Yes:
        // Yes lets the caller go on only if the save succeeded. A cancelled or failed save stops
        // it, as does any answer other than Yes or No.
        return save();
    case QMessageBox::No:
        return true;
    default:
        return false;
    }
}

// --- the list ----------------------------------------------------------------------------

void DataPackageContentsTreeView::reload(data::const_DataCategory *category)
{
    // Remembered so that reload() scrolls to the top only when the category really changed.
    m_previousCategory = m_category;
    m_category = category;
    reload();
}

void DataPackageContentsTreeView::reload()
{
    if (m_category != m_previousCategory)
        scrollToTop();
    // Equal from here on, so later reloads of the same category keep the scroll position.
    m_previousCategory = m_category;
    m_dataCategory = m_category;
    // Widths and scroll positions are taken before the model is cleared and applied again at the
    // end.
    storeCurrentVisualStatus();
    // The generic title is shown first and replaced below once a file name is known.
    emit notifyPackageFileName(QStringLiteral("Package File"));
    m_itemModel->clear();
    file::PackageFileDataCategory *entries = m_category ? m_package.getCategoryData(m_category->id()) : nullptr;
    // A category the package does not hold disables the list and sends an empty QVariant, which
    // DataPackageAllContentsTreeView::reload(QVariant) turns into an empty, disabled tree.
    if (!entries) {
        disable();
        emit reloaded(QVariant());
        return;
    }
    enable();
    const data::KeyboardInfo *model = data::KeyboardInfo::fromName(m_package.modelName());
    // With an unknown model name the list stays empty and no reloaded is sent.
    if (!model) {
        MessageDialog::request(Type::FileFormat, QFileInfo(m_filePath).fileName());
        return;
    }
    const QString keyword = m_category->id();
    const QIcon icon = m_category->icon();
    for (int row = 0; row < entries->m_elements.size(); ++row) {
        const file::PackageFileElement &element = entries->m_elements.at(row);
        // An entry whose local file has gone is emptied in the package before its row is built.
        if (!element.m_inArchive && !QFileInfo::exists(element.m_localPath))
            m_package.setLocalFileData(keyword, row, QString());
        // Read again because the line above may have changed the entry.
        const file::PackageFileElement &shown = entries->m_elements.at(row);
        // Rows are built in area order, so row n stands for area n of the category; drops and
        // clearing rely on this.
        auto *area = new QStandardItem(model->areaNumberToUiString(m_category->psId(), sysex::PS::Store, row));
        area->setData(ContentsRightCentred, Qt::TextAlignmentRole);
        QStandardItem *name = shown.isFilled() ? new QStandardItem(icon, shown.m_displayName)
                                               : new QStandardItem(dummyCategoryIcon(), QString());
        auto *size = new QStandardItem(shown.isFilled() ? dataSizeString(quint64(shown.m_size)) : QString());
        size->setData(ContentsRightCentred, Qt::TextAlignmentRole);
        m_itemModel->appendRow({area, name, size});
    }
    // With uniform row heights set by the base view, the first item's size hint fixes the height
    // of every row.
    if (QStandardItem *first = m_itemModel->item(0, 0))
        first->setData(iconSize(), Qt::SizeHintRole);
    setUnselectableToNotDragDropInterfaceColumn(m_itemModel);
    setModel(m_itemModel);
    setHeaderTitles({QStringLiteral("Area"), QStringLiteral("File Name"), QStringLiteral("Size")});
    // QVariant::fromValue stores a copy, so the overview works on a snapshot of the package.
    const QVariant package = QVariant::fromValue(m_package);
    reloadMemoryBar(m_category);
    emit reloaded(package);
    const QString fileName = QFileInfo(m_filePath).fileName();
    if (!fileName.isEmpty())
        emit notifyPackageFileName(shortenedFileName(fileName));
    // Area and size fit their content, and the file name takes the remaining width.
    header()->setSectionResizeMode(0, QHeaderView::ResizeToContents);
    header()->setSectionResizeMode(1, QHeaderView::Stretch);
    header()->setSectionResizeMode(2, QHeaderView::ResizeToContents);
    recallPreviousVisualStatus();
}

// --- memory ----------------------------------------------------------------------------

qint64 DataPackageContentsTreeView::getCurrentMemory(const data::DataCategory *category, int area)
{
    const QString keyword = category->id();
    const file::PackageFileDataCategory *entries = m_package.getCategoryData(keyword);
    // An area that is out of range or empty counts as the size of an empty area's data.
    if (!entries || area < 0 || area >= entries->m_elements.size() || !entries->m_elements.at(area).isFilled())
        return category->psInitialDataSize();
    const file::PackageFileElement &element = entries->m_elements.at(area);
    QDateTime modified;
    qint64 localSize = -1;
    // Archive entries have no file to stamp, so modified stays null and localSize stays -1; only
    // the element then decides whether the cache still holds.
    if (!element.m_inArchive) {
        const QFileInfo local(element.m_localPath);
        modified = local.lastModified();
        localSize = local.size();
    }
    const QString key = cacheKey(keyword, area);
    auto cached = m_memoryCache.constFind(key);
    // A cached size holds only while the element and its local file's time and size are unchanged;
    // replacing or editing the file recomputes it.
    if (cached != m_memoryCache.constEnd() && cached->element == element && cached->localModified == modified
        && cached->localSize == localSize)
        return cached->bodySize;

    QByteArray bytes;
    // An entry that cannot be read counts as an empty area. One that is read but has no formatter
    // counts as 0.
    qint64 bodySize = category->psInitialDataSize();
    if (m_package.getData(keyword, area, bytes) == file::PackageFile::DataRead) {
        QSharedPointer<file::AbstractFile> data = category->getFileFormatter();
        bodySize = 0;
        if (data) {
            // The size counted is that of the body the formatter makes from the bytes, not the
            // size of the file.
            data->load(bytes);
            bodySize = data->body().size();
        }
    }
    // Unreadable entries are cached too, with the empty-area size.
    m_memoryCache.insert(key, {element, modified, localSize, bodySize});
    return bodySize;
}

qint64 DataPackageContentsTreeView::getCurrentMemory(const data::DataCategory *category)
{
    // Categories without a memory display count as 0.
    if (!category || !category->memoryDisplayRequired())
        return 0;
    const data::KeyboardInfo *model = data::KeyboardInfo::fromName(m_package.modelName());
    if (!model) {
        MessageDialog::request(Type::FileFormat, QFileInfo(m_filePath).fileName());
        return 0;
    }
    qint64 total = 0;
    const int last = model->getAreaMaxNum(category);
    // Sums every area from the model's first to its last area number, inclusive.
    for (int area = model->getAreaMinNum(category); area <= last; ++area)
        total += getCurrentMemory(category, area);
    return total;
}

void DataPackageContentsTreeView::updateCurrentMemory(const data::DataCategory *category)
{
    // m_categoryMemory holds the last total per category; reloadMemoryBar reads it straight after.
    m_categoryMemory.insert(category, getCurrentMemory(category));
}

void DataPackageContentsTreeView::reloadMemoryBar(data::const_DataCategory *category)
{
    // Hidden first. It stays hidden when the category needs no memory display or the model is
    // unknown.
    emit notifyMemoryDisplayRequired(false);
    if (!category || !category->memoryDisplayRequired())
        return;
    const data::KeyboardInfo *model = data::KeyboardInfo::fromName(m_package.modelName());
    if (!model) {
        MessageDialog::request(Type::FileFormat, QFileInfo(m_filePath).fileName());
        return;
    }
    // base is what every area would use when empty, and used and free are measured above it. For
    // example, 10 areas of 100 bytes give a base of 1000. A total of 1500 against a limit of 3000
    // then gives used 500, free 2000 and 25 percent.
    const qint64 base = qint64(model->getAreaCount(category)) * category->psInitialDataSize();
    qint64 used = 0;
    // Without an overall size check, used stays 0 and the bar shows 0 percent.
    qint64 free = 1;
    if (category->entireDataSizeCheckingRequired()) {
        updateCurrentMemory(category);
        used = m_categoryMemory.value(category) - base;
        free = qint64(model->entireDataSizeForPackage(category)) - base;
    }
    // Entries smaller than an empty area's data, or an opened package already past the
    // limit, would otherwise give a bar below 0 or beyond its end.
    used = std::max<qint64>(used, 0);
    // A limit at or below base shows a full bar.
    qint64 percent = free > 0 ? used * 100 / free : 100;
    // Any use at all shows at least 1 percent. For example, used 5 of free 2000 gives 0 by integer
    // division and is raised to 1.
    if (used != 0 && percent == 0)
        percent = 1;
    percent = std::min<qint64>(percent, 100);
    // The bar's maximum is fixed at 100, and its value is the percentage.
    emit notifyCategoryTotalMemory(100);
    emit notifyCategoryCurrentMemory(int(percent));
    emit notifyMemoryDisplayRequired(true);
}

// --- drops, drags and removal -------------------------------------------------------------

void DataPackageContentsTreeView::dropEventProc(const QModelIndex &index, const QMimeData *mimeData)
{
    const auto *payload = qobject_cast<const data::MimeData *>(mimeData);
    // Only the in-process payload over a real row is taken; a drop of external URLs does nothing
    // here.
    if (!index.isValid() || index.row() < 0 || index.column() < 0 || !index.model() || !payload || !m_category)
        return;
    const data::KeyboardInfo *model = data::KeyboardInfo::fromName(m_package.modelName());
    if (!model) {
        MessageDialog::request(Type::FileFormat, QFileInfo(m_filePath).fileName());
        return;
    }
    const QString keyword = m_category->id();
    bool overflow = false;
    for (int i = 0; i < payload->m_filePaths.size(); ++i) {
        const QString path = payload->m_filePaths.at(i);
        // The i-th file goes to the i-th area from the row dropped on. For example, 3 files on row
        // 4 fill areas 4, 5 and 6.
        const int area = index.row() + i;
        file::FileError::E error = file::FileError::None;
        // Each file is checked against the current category and the package's model, not the
        // connected keyboard.
        QSharedPointer<file::AbstractFile> checked
            = SendDataChecker::execute(m_category, m_package.modelName(), path, &error);
        if (error != file::FileError::None || !checked) {
            MessageDialog::request(error != file::FileError::None ? error : file::FileError::Format,
                                   QFileInfo(path).fileName());
            // The first file that fails stops the loop, and the files placed before it stay.
            break;
        }
        // Files past the last row are not placed.
        if (area >= m_itemModel->rowCount())
            break;
        if (m_category->entireDataSizeCheckingRequired()) {
            // The area's current share is replaced by the new body. For example, a total of 2900
            // with 100 in this area and a new body of 300 gives 3100.
            const qint64 total
                = getCurrentMemory(m_category) - getCurrentMemory(m_category, area) + checked->body().size();
            // The package is sent only when its data stay below the limit, so reaching
            // the limit exactly is already too much.
            if (total >= qint64(model->entireDataSizeForPackage(m_category))) {
                overflow = true;
                break;
            }
        }
        // Only the path is recorded in the package.
        m_package.setLocalFileData(keyword, area, path);
        m_modified = true;
    }
    // One reload after all files, then the memory message if the limit stopped the loop.
    reload();
    if (overflow)
        MessageDialog::request(Type::MemoryFull, QVariant());
}

void DataPackageContentsTreeView::dropToSelfAreaEventProc(const QModelIndex &, const QMimeData *) {}

data::MimeData *DataPackageContentsTreeView::createMimeData(const QList<QModelIndex> &indexes)
{
    const file::PackageFileDataCategory *entries = m_category ? m_package.getCategoryData(m_category->id()) : nullptr;
    if (!entries)
        return nullptr;
    QList<int> areas;
    // Only filled areas are carried, so empty rows in the selection are left out; with none
    // filled, no drag starts.
    for (int row : getRowsFromIndices(indexes)) {
        if (row >= 0 && row < entries->m_elements.size() && entries->m_elements.at(row).isFilled()
            && !areas.contains(row))
            areas.append(row);
    }
    if (areas.isEmpty())
        return nullptr;
    auto *payload = new data::MimeData(this);
    payload->m_areas = areas;
    payload->m_category = m_category;
    // The payload points at this view's package, so it is valid only while this view lives.
    payload->m_packageFile = &m_package;
    return payload;
}

QPixmap DataPackageContentsTreeView::getDragPixmap(const QList<QModelIndex> &)
{
    if (!m_category)
        return QPixmap();
    return etc::AlphaPixmapCreator::execute(m_category->icon().pixmap(24, 24), 1.0, 0.5);
}

void DataPackageContentsTreeView::clearSelectedArea()
{
    if (!m_category)
        return;
    // Each selected row's area is emptied, then one reload rebuilds the list.
    for (int row : getRowsFromIndices(selectionModel()->selectedIndexes())) {
        m_package.setLocalFileData(m_category->id(), row, QString());
        m_modified = true;
    }
    reload();
}

void DataPackageContentsTreeView::sendToTrash()
{
    clearSelectedArea();
}

void DataPackageContentsTreeView::onFinishCommand(QVariant result)
{
    // The result is passed on before it is checked; only a failure also raises notifyError.
    emit commandFinished(result);
    comm::BulkSendCommandResult record;
    // An unreadable result counts as NoResult and so raises notifyError.
    if (!comm::recordFromVariant(result, record))
        record.errorCode = comm::CommandErrorCode::NoResult;
    if (record.errorCode != comm::CommandErrorCode::None)
        emit notifyError(record.errorCode, QString());
}

// --- overview ------------------------------------------------------------------------------

DataPackageAllContentsTreeView::DataPackageAllContentsTreeView(QWidget *parent)
    : QTreeView(parent)
{
    m_itemModel = new QStandardItemModel(this);
    setModel(m_itemModel);
    header()->setSectionsMovable(false);
    setIconSize(QSize(26, 26));
}

void DataPackageAllContentsTreeView::reload(QVariant package)
{
    if (!package.canConvert<file::PackageFile>()) {
        m_itemModel->clear();
        setEnabled(false);
        return;
    }
    file::PackageFile copy = package.value<file::PackageFile>();
    reload(copy);
}

void DataPackageAllContentsTreeView::reload(file::PackageFile &package)
{
    // The expanded state of the branches is saved before the model is cleared and applied to the
    // new tree at the end.
    storeTreeState();
    m_itemModel->clear();
    setEnabled(true);
    const data::KeyboardInfo *model = data::KeyboardInfo::fromName(package.modelName());
    if (!model) {
        // With an unknown model the tree stays empty but enabled.
        MessageDialog::request(Type::FileFormat, package.filePath());
        return;
    }
    auto *root = new QStandardItem(QIcon(model->smallKeyboardIconResourcePath()), package.modelName());
    m_itemModel->setColumnCount(2);
    // Categories follow the model's order, and one the package lacks is skipped.
    for (const data::KeyboardDataCategoryInfo &info : model->m_categoryInfoList) {
        const data::DataCategory *category = info.category;
        const file::PackageFileDataCategory *entries = category ? package.getCategoryData(category->id()) : nullptr;
        if (!entries)
            continue;
        auto *categoryItem = new QStandardItem(category->name());
        bool appended = false;
        for (int i = 0; i < entries->m_elements.size(); ++i) {
            const file::PackageFileElement &element = entries->m_elements.at(i);
            if (!element.isFilled())
                continue;
            // A category row is added only with its first filled area, so categories holding
            // nothing never appear; their unused item is deleted below.
            if (!appended) {
                root->appendRow({categoryItem, new QStandardItem});
                appended = true;
            }
            categoryItem->appendRow(
                {new QStandardItem(model->areaNumberToUiString(category->psId(), sysex::PS::Store, i)),
                 new QStandardItem(category->icon(), element.m_displayName)});
        }
        if (!appended)
            delete categoryItem;
    }
    // The root is the model's single top row.
    m_itemModel->setItem(0, 0, root);
    setModel(m_itemModel);
    m_itemModel->setHeaderData(0, Qt::Horizontal, QStringLiteral("Area"), Qt::EditRole);
    m_itemModel->setHeaderData(1, Qt::Horizontal, QStringLiteral("File Name"), Qt::EditRole);
    header()->setSectionResizeMode(0, QHeaderView::ResizeToContents);
    header()->setSectionResizeMode(1, QHeaderView::Stretch);
    recallTreeState();
}

void DataPackageAllContentsTreeView::storeTreeState()
{
    m_collapsedCategoryNames.clear();
    m_rootExpanded = true;
    QStandardItem *root = m_itemModel->item(0, 0);
    if (!root)
        return;
    // Saved by category text, so the state follows a category when rows shift. A category not seen
    // before opens expanded, as does a root that did not exist.
    m_rootExpanded = isExpanded(root->index());
    for (int row = 0; row < root->rowCount(); ++row) {
        QStandardItem *category = root->child(row, 0);
        if (category && !isExpanded(category->index()))
            m_collapsedCategoryNames.append(category->text());
    }
}

void DataPackageAllContentsTreeView::recallTreeState()
{
    QStandardItem *root = m_itemModel->item(0, 0);
    if (!root)
        return;
    setExpanded(root->index(), m_rootExpanded);
    for (int row = 0; row < root->rowCount(); ++row) {
        QStandardItem *category = root->child(row, 0);
        if (category)
            setExpanded(category->index(), !m_collapsedCategoryNames.contains(category->text()));
    }
}

void DataPackageAllContentsTreeView::dragEnterEvent(QDragEnterEvent *event)
{
    // Entry is accepted but every move and leave is ignored, so nothing can be dropped on the
    // overview.
    event->accept();
}

void DataPackageAllContentsTreeView::dragMoveEvent(QDragMoveEvent *event)
{
    event->ignore();
}

void DataPackageAllContentsTreeView::dragLeaveEvent(QDragLeaveEvent *event)
{
    event->ignore();
}

// --- the unused question ---------------------------------------------------------------------

void MultiYesNoMessageBox::setAsker(Asker asker)
{
    yesNoAsker() = std::move(asker);
}

bool MultiYesNoMessageBox::show(const QString &title, const QString &text)
{
    // After Yes to All or No to All, every later question is answered without asking.
    if (m_yesToAll)
        return true;
    if (m_noToAll)
        return false;
    // No is the default button, and an installed asker replaces the question box.
    const int answer = yesNoAsker()
        ? yesNoAsker()(m_parent, title, text)
        : QMessageBox::question(m_parent, title, text,
                                QMessageBox::Yes | QMessageBox::YesToAll | QMessageBox::No | QMessageBox::NoToAll,
                                QMessageBox::No);
    if (answer == QMessageBox::YesToAll)
        m_yesToAll = true;
    else if (answer == QMessageBox::NoToAll)
        m_noToAll = true;
    // Only Yes and Yes to All count as yes; any other answer counts as no.
    return answer == QMessageBox::Yes || answer == QMessageBox::YesToAll;
}

}  // namespace kyv::vyro::gui

#include "moc_datapackagecontentstreeview.cpp"
