/*
 * Loads a package through a fresh temporary copy, bounded in size before any byte is read, and
 * checks it against the current model and, for categories with a package-wide limit, against the
 * keyboard's free memory. prepareSend turns every readable, accepted entry into its bulk-dump
 * blocks and collects the names of skipped ones; queuePrepared then registers one bulk send per
 * entry with the communicator. The receiver and members stored by setSignalReceiver, and
 * m_commandHooks, are copied into each send when it is queued, so they must be set before
 * queuePrepared or send runs. m_temporaryFile holds the copy the loaded package reads from, for
 * the sender's lifetime.
 */
#include "transfer/packagesender.h"

#include "base/alwaysyeschecker.h"
#include "base/datacategory.h"
#include "base/keyboardinfo.h"
#include "comm/keyboardcommunicator.h"
#include "files/abstractfile.h"
#include "files/bulkdumpdatalist.h"
#include "files/ziphandler.h"
#include "files/zqfile.h"
#include "ui/senddatachecker.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>

namespace kyv::vyro::comm {

PackageSender::PackageSender(KeyboardCommunicator *communicator, QObject *parent)
    : QObject(parent)
    , m_communicator(communicator)
{
}

void PackageSender::setSignalReceiver(const QObject *receiver, const char *startSlot, const char *finishSlot,
                                      const char *progressMember, const char *newCommandMember)
{
    m_receiver = receiver;
    m_startSlot = startSlot;
    m_finishSlot = finishSlot;
    m_progressMember = progressMember;
    // Each call with both given adds another connection, so every queued send is announced once
    // per such call.
    if (receiver && newCommandMember)
        connect(this, SIGNAL(newCommandRegistered()), receiver, newCommandMember);
}

int PackageSender::loadPackageFile(const QString &path, file::PackageFile &package)
{
    // The working copy lands in m_temporaryFile; a later successful load replaces it, and that
    // deletes the earlier copy.
    return loadThroughCopy(path, m_temporaryFile, package);
}

qint64 PackageSender::maxPackageFileSize()
{
    // Per entry: its local and central headers with a long name, and a data descriptor.
    constexpr qint64 entryOverhead = 1024;
    // The control file may be as large as the archive's largest entry.
    const qint64 controlFile = qint64(etc::ZipHandler::maxEntrySize());
    qint64 total = controlFile + entryOverhead;
    const data::KeyboardInfo *model = data::KeyboardInfo::sm_nowKeyboard;
    // With no current model only the control file and its overhead are allowed.
    if (!model)
        return total;
    for (const data::KeyboardDataCategoryInfo &info : model->m_categoryInfoList) {
        if (!info.category)
            continue;
        const QSharedPointer<file::AbstractFile> formatter = info.category->getFileFormatter();
        // A missing formatter, or one that reports a negative size, gives no bound, so the
        // archive's largest entry size stands in.
        qint64 largest = formatter ? formatter->maxFileSize() : -1;
        if (largest < 0)
            largest = qint64(etc::ZipHandler::maxEntrySize());
        // A negative area count counts as none. For example, 4 areas whose largest file is 10000
        // bytes add 4 × (10000 + 1024) = 44096.
        total += qint64(qMax(0, model->getAreaCount(info.category))) * (largest + entryOverhead);
    }
    return total;
}

int PackageSender::loadThroughCopy(const QString &path, std::unique_ptr<QTemporaryFile> &copy,
                                   file::PackageFile &package)
{
    // Checked before reading: a FIFO would block for ever, a link to a device never end, a
    // huge sparse file take the memory.
    const QFileInfo info(path);
    if (!info.exists() || !info.isFile())
        return FileUnreadable;
    const qint64 limit = maxPackageFileSize();
    if (info.size() > limit)
        return FileTooLarge;
    QFile source(path);
    if (!source.open(QIODevice::ReadOnly))
        return FileUnreadable;
    // One byte more than the limit is read, so a file that grew after the size check is still
    // caught: with a limit of 1000, 1001 bytes come back and the result is FileTooLarge.
    const QByteArray bytes = source.read(limit + 1);
    source.close();
    if (bytes.size() > limit)
        return FileTooLarge;
    auto fresh = std::make_unique<QTemporaryFile>();
    if (!fresh->open())
        return CopyUnwritable;
    // The flush makes every byte reach the file before the package loads it by name; a short write
    // also gives CopyUnwritable.
    if (fresh->write(bytes) != bytes.size() || !fresh->flush())
        return CopyUnwritable;
    // Loaded into a local, so `package` and `copy` are left as they were on every failure.
    file::PackageFile loaded;
    if (!loaded.load(fresh->fileName()))
        return NotAPackage;
    loaded.updateFileSizeInfoFromZip();
    package = loaded;
    // Loaded beside the GUI thread, the copy is handed to the GUI thread, which keeps it
    // while the package's entries are read and deletes it.
    if (const QCoreApplication *app = QCoreApplication::instance())
        fresh->moveToThread(app->thread());
    // Assigning deletes the earlier copy, if there was one.
    copy = std::move(fresh);
    return Success;
}

int PackageSender::checkPackageFile(const QString &path)
{
    file::PackageFile package;
    const int loaded = loadPackageFile(path, package);
    // A failed load's code is returned as it is; the check only runs on a loaded package.
    return loaded != Success ? loaded : checkPackageFile(package);
}

int PackageSender::checkPackageFile(file::PackageFile &package)
{
    if (!m_communicator)
        return NoCommunicator;
    const data::KeyboardInfo *model = data::KeyboardInfo::sm_nowKeyboard;
    // The model name is trimmed before the match, as it is again in prepareSend.
    if (!package.isModelMatched(model->unifiedModelName().trimmed()))
        return ModelMismatch;
    for (const data::KeyboardDataCategoryInfo &info : model->m_categoryInfoList) {
        const data::DataCategory *category = info.category;
        // Only categories that ask for the entire-size check are looked at; no other category can
        // give MemoryFull.
        if (!category || !category->entireDataSizeCheckingRequired())
            continue;
        const QList<unsigned int> sizes = m_communicator->getDataSizes(category->psId());
        // The keyboard must report one size per area: 3 sizes for a category with 4 areas give
        // SizesUnavailable.
        if (sizes.size() != model->getAreaCount(category))
            return SizesUnavailable;
        const file::PackageFileDataCategory *entries = package.getCategoryData(category->id());
        QSharedPointer<file::AbstractFile> format = category->getFileFormatter();
        // Without a formatter nothing is taken off the entries' sizes.
        const int surplus = format ? format->surplusSize() : 0;
        const qint32 capacity = model->entireDataSizeForPackage(category);
        if (!checkMemoryFull(entries, sizes, unsigned(capacity), surplus))
            return MemoryFull;
    }
    return Success;
}

bool PackageSender::checkMemoryFull(const file::PackageFileDataCategory *entries, const QList<unsigned int> &sizes,
                                    unsigned int capacity, int surplus)
{
    // In 64 bits and never below 0 per area, so that no entry list, however odd, can
    // make a package that does not fit look as if it did.
    quint64 total = 0;
    // The keyboard's size list sets how many areas are counted; elements past its end are ignored
    // and `entries` may be null.
    for (qsizetype i = 0; i < sizes.size(); ++i) {
        const file::PackageFileElement *element
            = entries && i < entries->m_elements.size() ? &entries->m_elements.at(i) : nullptr;
        // Example: sizes {100, 200, 300}, area 0 filled with 150 bytes, area 1 empty, no element
        // for area 2, surplus 20: total = 130 + 200 + 300 = 630.
        if (element && element->isFilled())
            total += quint64(std::max<qint64>(qint64(element->m_size) - surplus, 0));
        else
            total += sizes.at(i);
    }
    // Strictly below: with a capacity of 630 the example above does not fit.
    return total < capacity;
}

int PackageSender::send(const QString &path)
{
    file::PackageFile package;
    const int loaded = loadPackageFile(path, package);
    return loaded != Success ? loaded : send(package);
}

int PackageSender::send(file::PackageFile &package)
{
    if (!m_communicator)
        return NoCommunicator;
    // With m_packageChecked set, the check is skipped and the package goes straight to being
    // prepared.
    if (!m_packageChecked) {
        const int checked = checkPackageFile(package);
        if (checked != Success)
            return checked;
    }
    // Success is returned even when entries were skipped or a send was refused; skipped entries
    // only show in m_unreadableFiles and m_invalidFiles.
    queuePrepared(prepareSend(package));
    return Success;
}

QList<PackageSender::PreparedEntry> PackageSender::prepareSend(file::PackageFile &package)
{
    QList<PreparedEntry> prepared;
    const data::KeyboardInfo *model = data::KeyboardInfo::sm_nowKeyboard;
    const QString modelName = model->unifiedModelName().trimmed();
    // Cleared on every call, so the lists describe only this package.
    m_unreadableFiles.clear();
    m_invalidFiles.clear();
    // Categories come in sending-order groups; within one, areas go from index 0 up to areaCount -
    // 1.
    for (const data::KeyboardDataCategoryInfo &info : model->m_categoryInfoList.getSendingOrderGroupSorted()) {
        const data::DataCategory *category = info.category;
        if (!category)
            continue;
        const QString keyword = category->id();
        for (int i = 0; i < info.areaCount; ++i) {
            QByteArray bytes;
            const int read = package.getData(keyword, i, bytes);
            // An area the package has no data for is passed over without a report; any other
            // result that is not DataRead counts as unreadable.
            if (read == file::PackageFile::NoData)
                continue;
            const QString displayName = package.getDisplayFileName(keyword, i);
            if (read != file::PackageFile::DataRead) {
                m_unreadableFiles.append(displayName);
                continue;
            }
            // The title is the quoted display name, followed by " to ", the category name and the
            // area's name when the category tells its areas apart.
            QString title = QStringLiteral("Sending \"") + displayName + QLatin1Char('"');
            if (category->existAreaDistinction())
                title += QStringLiteral(" to ") + category->name() + QLatin1Char(' ')
                    + model->areaNumberToUiString(category->psId(), sysex::PS::Store, i);
            file::FileError::E error = file::FileError::None;
            // The bytes are checked for this category and model; an error, or a result that is no
            // ZqFile, puts the entry in m_invalidFiles.
            QSharedPointer<file::AbstractFile> checked
                = gui::SendDataChecker::execute(category, modelName, bytes, &error);
            auto zqFile = checked.dynamicCast<file::ZqFile>();
            if (error != file::FileError::None || !zqFile) {
                m_invalidFiles.append(displayName);
                continue;
            }
            // Index i becomes area number areaMinNum + i: with areaMinNum 1, index 2 goes to area
            // 3.
            prepared.append(PreparedEntry{
                title, data::zqFileToBulkDumpDataList(category, zqFile.data(), info.areaMinNum + i)});
        }
    }
    return prepared;
}

void PackageSender::queuePrepared(const QList<PreparedEntry> &entries)
{
    // A package replaces the keyboard's data without asking area by area.
    static etc::AlwaysYesChecker ayc;
    for (const PreparedEntry &entry : entries) {
        KeyboardCommunicator::ConnectInfo connectInfo;
        // ConnectInfo takes a non-const receiver.
        connectInfo.receiver = const_cast<QObject *>(m_receiver);
        connectInfo.startedSlot = m_startSlot;
        connectInfo.finishedSlot = m_finishSlot;
        connectInfo.progressSlot = m_progressMember;
        // The command hooks add their part to each send's connection info.
        m_commandHooks.fill(connectInfo);
        // No comparison with the keyboard's current data is asked for.
        UserDataCompareInfo compare{false, false, QString(), 0};
        // A send the communicator refuses is passed over: it is neither announced nor reported.
        if (!m_communicator->beginBulkSend(entry.blocks, entry.title, &ayc, compare,
                                           QStringLiteral(":/lcd/loading.lcd"), connectInfo))
            continue;
        emit newCommandRegistered();
    }
}

}  // namespace kyv::vyro::comm

#include "moc_packagesender.cpp"
