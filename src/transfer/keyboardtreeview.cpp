/*
 * Shows the areas of one data category on the connected keyboard, one row per area, and moves data
 * to and from them. reload builds placeholder rows. A single-shot 100 ms timer, restarted by every
 * viewport event, then requests names only for rows near the visible range, and each reply fills
 * its row. Sends and clears seal their row as "<Queued>" in m_ignoreRows until the bulk send
 * finishes; queued rows then return to "<Loading>" and are fetched again. Name fetches and the
 * memory bar share one retry counter, which gives up on the fifth failure.
 */
#include "transfer/keyboardtreeview.h"

#include "base/alwaysyeschecker.h"
#include "base/keyboardinfo.h"
#include "base/settings.h"
#include "base/tonedatacategory.h"
#include "base/types/messagedialogtype.h"
#include "comm/bulkdumpcommand.h"
#include "comm/keyboardcommunicator.h"
#include "files/bulkdumpdatalist.h"
#include "files/datapackage.h"
#include "files/mimedata.h"
#include "files/phrase/phraseconverter.h"
#include "files/ziphandler.h"
#include "files/zqfile.h"
#include "ui/alphapixmapcreator.h"
#include "ui/messagedialog.h"
#include "ui/senddatachecker.h"

#include <QDebug>
#include <QEvent>
#include <QFile>
#include <QFileInfo>
#include <QHeaderView>
#include <QLoggingCategory>
#include <QStandardItemModel>
#include <QTemporaryFile>

namespace kyv::vyro::gui {

// Placeholder names for column 1; a row's state is recognised by comparing its name with these
// exact texts.
const QString KeyboardTreeView::LoadingItemString = QStringLiteral("<Loading>");
const QString KeyboardTreeView::ReservedItemString = QStringLiteral("<Queued>");
const QString KeyboardTreeView::ErrorItemString = QStringLiteral("<Error>");

namespace {

// Off unless asked for (QT_LOGGING_RULES="zq.transfer.memory.debug=true").
Q_LOGGING_CATEGORY(lcMemoryBar, "zq.transfer.memory", QtWarningMsg)

using Type = MessageDialogType;
// Alignment for the area and size columns, stored in Qt::TextAlignmentRole.
constexpr int AreaRightCentred = Qt::AlignRight | Qt::AlignVCenter;

comm::KeyboardCommunicator::ConnectInfo sendConnectInfo(const KeyboardTreeView *view)
{
    // Bundles the view's finish and start slots for a bulk send with the command hooks; the
    // receiver has to be passed non-const.
    return view->m_commandHooks.connectInfo(const_cast<KeyboardTreeView *>(view), SLOT(onFinishBulkSend(QVariant)),
                                            SLOT(onStartBulkSend(QVariant)));
}

// The area of the category's own parameter set that a send's result names.
int uiAreaOfResult(const data::DataCategory *dataCategory, sysex::PS::Category category, int number)
{
    const QList<sysex::PS::Category> psIds = dataCategory->psIdList();
    const int uiIndex = dataCategory->uiPsIdIndex();
    // When the result names the category's UI parameter set, its number already is the UI area;
    // otherwise it is a base store area and is converted.
    if (uiIndex >= 0 && uiIndex < psIds.size() && psIds.at(uiIndex) == category)
        return number;
    return dataCategory->baseStoreAreaToUiArea(number);
}


// A standard MIDI file of a phrase is far smaller than this; anything larger is not one.
constexpr qint64 KeyboardListMaxMidiBytes = 8 * 1024 * 1024;

// What a file dropped on the list may be before a byte of it is read on the GUI thread:
// a regular file (a FIFO would block for ever, a link to a device never end) no larger
// than `limit`.
enum class KeyboardListFileCheck { Ok, NotAFile, TooLarge };

KeyboardListFileCheck keyboardListCheckFile(const QString &path, qint64 limit)
{
    // exists() and isFile() follow symbolic links, so a link to a regular file passes while a link
    // to a device does not.
    const QFileInfo info(path);
    if (!info.exists() || !info.isFile())
        return KeyboardListFileCheck::NotAFile;
    // A negative limit turns the size check off.
    if (limit >= 0 && info.size() > limit)
        return KeyboardListFileCheck::TooLarge;
    return KeyboardListFileCheck::Ok;
}

// The largest valid data file of the category; for a category without a bound, the
// largest entry a package may hold.
qint64 keyboardListMaxFileBytes(const data::DataCategory *category)
{
    const QSharedPointer<file::AbstractFile> formatter = category->getFileFormatter();
    // No formatter, or a negative maxFileSize, means the category has no bound of its own, and the
    // zip entry limit is used instead.
    const qint64 limit = formatter ? formatter->maxFileSize() : -1;
    return limit >= 0 ? limit : qint64(etc::ZipHandler::maxEntrySize());
}

}  // namespace

KeyboardTreeView::KeyboardTreeView(QWidget *parent)
    : RemoteTreeView(parent)
{
    data::registerConstDataCategoryType();
    // Single-shot with a 100 ms interval: each restart pushes the fetch back, so it runs only
    // after 100 ms without viewport events.
    m_areaDataLoadTimer.setSingleShot(true);
    m_areaDataLoadTimer.setInterval(100);
    // The model is owned by the view; itemModel() casts it back.
    setModel(new QStandardItemModel(this));
    connect(&m_areaDataLoadTimer, &QTimer::timeout, this, &KeyboardTreeView::areaDataLoadTimerSlot);
}

KeyboardTreeView::~KeyboardTreeView() = default;

QStandardItemModel *KeyboardTreeView::itemModel() const
{
    return qobject_cast<QStandardItemModel *>(model());
}

int KeyboardTreeView::firstArea() const
{
    // The keyboard's lowest area number for the category; everywhere here, row = area −
    // firstArea(). Without a category it is 0.
    return m_dataCategory ? data::KeyboardInfo::sm_nowKeyboard->getAreaMinNum(m_dataCategory) : 0;
}

bool KeyboardTreeView::deviceOpen() const
{
    return m_communicator && m_communicator->isConnected();
}

QString KeyboardTreeView::rowName(int row) const
{
    // Column 1 holds the name and column 2 the size text. An empty size text is what marks an area
    // as empty throughout this file.
    return model()->index(row, 1).data(Qt::DisplayRole).toString();
}

QString KeyboardTreeView::rowSizeText(int row) const
{
    return model()->index(row, 2).data(Qt::DisplayRole).toString();
}

void KeyboardTreeView::restartTimer()
{
    if (m_areaDataLoadTimer.isActive())
        m_areaDataLoadTimer.stop();
    // Stopping first makes start() run the full 100 ms again.
    m_areaDataLoadTimer.start();
}

bool KeyboardTreeView::viewportEvent(QEvent *event)
{
    // The names are fetched once the view has been quiet for a moment.
    restartTimer();
    return RemoteTreeView::viewportEvent(event);
}

// --- rows --------------------------------------------------------------------------

void KeyboardTreeView::reload(data::const_DataCategory *category)
{
    // A null category keeps the current rows.
    if (!category)
        return;
    if (category != m_dataCategory)
        scrollToTop();
    // The scroll and selection state is stored before the model is cleared and recalled at the
    // end.
    storeCurrentVisualStatus();
    m_dataCategory = category;
    // Each reload gives the retry counter a fresh start.
    m_infoGettingRetryCount = 0;
    QStandardItemModel *items = itemModel();
    items->clear();
    // Pending Normal-priority requests, which are the name fetches for the old rows, are dropped;
    // other priorities are left queued.
    if (m_communicator)
        m_communicator->queue().clear(comm::CommandQueue::Normal);
    reloadMemoryBar(category);

    const data::KeyboardInfo *model = data::KeyboardInfo::sm_nowKeyboard;
    // Connected: one row per area. Disconnected: a single blank row, with no fetching.
    if (deviceOpen()) {
        const int count = model->getAreaCount(category);
        for (int row = 0; row < count; ++row) {
            auto *area = new QStandardItem(model->areaNumberToUiString(category->psId(), sysex::PS::Store, row));
            auto *name = new QStandardItem(dummyCategoryIcon(), LoadingItemString);
            auto *size = new QStandardItem(QString());
            area->setData(AreaRightCentred, Qt::TextAlignmentRole);
            size->setData(AreaRightCentred, Qt::TextAlignmentRole);
            items->appendRow({area, name, size});
            // m_ignoreRows outlives reloads, so a row whose send is still pending shows "<Queued>"
            // again instead of being fetched.
            if (containIgnoreRow(category, row))
                sealArea(row);
            else
                restartTimer();
        }
        if (QStandardItem *first = items->item(0, 0))
            first->setData(iconSize(), Qt::SizeHintRole);
        setUnselectableToNotDragDropInterfaceColumn(items);
    } else {
        items->appendRow({new QStandardItem, new QStandardItem, new QStandardItem});
    }
    // The area column is shown only for categories whose areas are told apart.
    setColumnHidden(0, !category->existAreaDistinction());
    setHeaderTitles({QStringLiteral("Area"), QStringLiteral("Data Name"), QStringLiteral("Size")});
    header()->setSectionResizeMode(0, QHeaderView::ResizeToContents);
    header()->setSectionResizeMode(1, QHeaderView::Stretch);
    header()->setSectionResizeMode(2, QHeaderView::ResizeToContents);
    setColumnWidth(0, 5 * fontMetrics().horizontalAdvance(QLatin1Char('M')));
    // Requests made for the previous rows are forgotten, so every new "<Loading>" row can be
    // requested again.
    m_requestedAreas.clear();
    recallPreviousVisualStatus();
}

void KeyboardTreeView::reload()
{
    reload(m_dataCategory);
}

void KeyboardTreeView::setSpecialItem(int row, const QString &text)
{
    QStandardItemModel *items = itemModel();
    // Out-of-range rows are ignored.
    if (row < 0 || row >= items->rowCount())
        return;
    items->setData(items->index(row, 1), text, Qt::DisplayRole);
    items->setData(items->index(row, 1), dummyCategoryIcon(), Qt::DecorationRole);
    items->setData(items->index(row, 2), QString(), Qt::DisplayRole);
    // SizeRole is zeroed together with the size text, so the row reads as empty to isEmptyArea and
    // existData.
    items->setData(items->index(row, 2), 0, SizeRole);
}

void KeyboardTreeView::setLoadingItem(int row)
{
    setSpecialItem(row, LoadingItemString);
}

void KeyboardTreeView::setErrorItem(int row)
{
    setSpecialItem(row, ErrorItemString);
}

void KeyboardTreeView::sealArea(int row)
{
    QStandardItemModel *items = itemModel();
    // Unlike setSpecialItem this leaves SizeRole alone, and the row is registered as ignored even
    // when it is out of range.
    if (row >= 0 && row < items->rowCount()) {
        items->setData(items->index(row, 1), ReservedItemString, Qt::DisplayRole);
        items->setData(items->index(row, 1), dummyCategoryIcon(), Qt::DecorationRole);
        items->setData(items->index(row, 2), QString(), Qt::DisplayRole);
    }
    registerIgnoreRow(m_dataCategory, row);
}

bool KeyboardTreeView::isEmptyArea(int area) const
{
    const int first = firstArea();
    // Areas below the first count as empty; an area past the last row does too, since its invalid
    // index yields an empty size text.
    if (area < first)
        return true;
    return rowSizeText(area - first).isEmpty();
}

void KeyboardTreeView::queuedItemToLoadingItem()
{
    for (int row = 0; row < model()->rowCount(); ++row) {
        // Every sealed placeholder becomes "<Loading>" so that the next timer pass requests it.
        // The ignore set is left as it is.
        if (rowName(row) == ReservedItemString)
            setLoadingItem(row);
    }
}

void KeyboardTreeView::reloadItemToErrorItem()
{
    for (int row = 0; row < model()->rowCount(); ++row) {
        // After giving up, every row still waiting for a reply shows "<Error>".
        if (rowName(row) == LoadingItemString && rowSizeText(row).isEmpty())
            setErrorItem(row);
    }
}

void KeyboardTreeView::registerIgnoreRow(const data::DataCategory *category, int row)
{
    // operator[] creates the category's set on first use; containIgnoreRow uses value() and never
    // inserts one.
    m_ignoreRows[category].insert(row);
}

void KeyboardTreeView::removeIgnoreRow(const data::DataCategory *category, int row)
{
    m_ignoreRows[category].remove(row);
}

bool KeyboardTreeView::containIgnoreRow(const data::DataCategory *category, int row) const
{
    return m_ignoreRows.value(category).contains(row);
}

void KeyboardTreeView::clearIgnoreRow(const data::DataCategory *category)
{
    m_ignoreRows[category].clear();
}

void KeyboardTreeView::clearIgnoreRow()
{
    m_ignoreRows.clear();
}

void KeyboardTreeView::unsealUnqueued(int row)
{
    // No finish will come for a command that was not queued: the row is free again and
    // its name is fetched anew.
    removeIgnoreRow(m_dataCategory, row);
    setLoadingItem(row);
    // The fetch runs at once rather than waiting for the timer.
    areaDataLoadTimerSlot();
}

bool KeyboardTreeView::existData(int row)
{
    // Nothing keeps area records beyond the rows themselves: the row's size tells.
    return row >= 0 && row < model()->rowCount() && !rowSizeText(row).isEmpty();
}

// --- name fetching -----------------------------------------------------------------

void KeyboardTreeView::areaDataLoadTimerSlot()
{
    if (!m_dataCategory || !m_communicator)
        return;
    const int count = data::KeyboardInfo::sm_nowKeyboard->getAreaCount(m_dataCategory);
    const int first = firstArea();
    // Rows from five above the top of the viewport to five below its bottom are fetched. For
    // example, with rows 10–25 visible, rows 5–30 are fetched, clipped to the area count. An empty
    // view gives -1 at the top, which clips to 0.
    const int top = indexAt(QPoint(0, 0)).row();
    int bottom = indexAt(QPoint(0, viewport()->height())).row();
    // When the viewport's bottom lies below the last row, indexAt returns -1 and the range runs to
    // the last area.
    if (bottom < 0)
        bottom = count - 1;
    const int from = std::max(top - 5, 0);
    const int to = std::min(count - 1, bottom + 5);
    for (int row = from; row <= to && row < model()->rowCount(); ++row) {
        const int area = row + first;
        // Rows already requested, and rows that are not "<Loading>" (queued, failed or filled),
        // are skipped.
        if (m_requestedAreas.contains(area) || rowName(row) != LoadingItemString)
            continue;
        requestPsDataGet(m_dataCategory->psId(), area, this, SLOT(onFinishAreaDataLoad(QVariant)),
                         comm::CommandQueue::Normal, Qt::QueuedConnection);
    }
}

void KeyboardTreeView::requestPsDataGet(sysex::PS::Category category, int area, QObject *receiver,
                                        const char *slot, int priority, Qt::ConnectionType type)
{
    // Area 0 is used only to find the category that owns the parameter set.
    const data::DataCategory *dataCategory = data::DataCategory::fromPsId(category, 0);
    if (!dataCategory || !m_communicator)
        return;
    // The UI area is mapped to one store number per parameter set, and the base set's number is
    // the one requested.
    const QList<int> numbers = dataCategory->getStoreAreaCorresponding(dataCategory->uiPsIdIndex(), area);
    const int index = dataCategory->basePsIdIndex();
    if (index < 0 || index >= numbers.size())
        return;
    m_communicator->beginPsDataGetting(dataCategory->areaDataCategory(), unsigned(numbers.at(index)),
                                       dataCategory->transferModeTargetMemType(), receiver, slot,
                                       comm::CommandQueue::Priority(priority), type);
    // The UI area is recorded so that later timer passes do not request it again before the reply
    // arrives.
    m_requestedAreas.insert(area);
}

void KeyboardTreeView::onFinishAreaDataLoad(QVariant value)
{
    comm::AreaData reply;
    // An unreadable reply is ignored, and its area stays in m_requestedAreas until the next
    // reload.
    if (!comm::recordFromVariant(value, reply))
        return;
    const auto category = sysex::PS::Category(reply.category);
    const data::DataCategory *dataCategory = data::DataCategory::fromPsId(category, int(reply.number));
    // Replies for a category the view has since left are dropped.
    if (!dataCategory || dataCategory != m_dataCategory)
        return;
    const QList<int> areas = dataCategory->getStoreAreaCorresponding(int(reply.number));
    const int uiIndex = dataCategory->uiPsIdIndex();
    const QList<sysex::PS::Category> psIds = dataCategory->psIdList();
    if (uiIndex < 0 || uiIndex >= areas.size() || uiIndex >= psIds.size())
        return;
    // The store number is mapped back to one area per parameter set, and the UI set's area is the
    // one shown.
    const int area = areas.at(uiIndex);
    const sysex::PS::Category retryCategory = psIds.at(uiIndex);
    m_requestedAreas.remove(area);
    const int row = area - firstArea();

    if (reply.errorCode != comm::CommandErrorCode::None) {
        // On giving up, this row and every other row still loading show "<Error>". On a retry, the
        // request is sent again only while the keyboard is connected and the row is not sealed.
        if (!increaseInfoGettingRetryCount()) {
            setErrorItem(row);
            reloadItemToErrorItem();
        } else if (deviceOpen() && !containIgnoreRow(m_dataCategory, row)) {
            requestPsDataGet(retryCategory, area, this, SLOT(onFinishAreaDataLoad(QVariant)),
                             comm::CommandQueue::Normal, Qt::QueuedConnection);
        }
        return;
    }
    // A sealed row keeps "<Queued>" until its send finishes, whatever the keyboard reports
    // meanwhile.
    if (containIgnoreRow(m_dataCategory, row))
        return;
    QStandardItemModel *items = itemModel();
    if (row < 0 || row >= items->rowCount())
        return;
    QString name, sizeText;
    QIcon icon = dummyCategoryIcon();
    int size = 0;
    // For an absent area the name and size stay empty, so the row reads as empty.
    if (reply.exists) {
        name = dataCategory->isFixedUserName() ? dataCategory->name() : reply.name;
        const auto *tone = qobject_cast<const data::ToneDataCategory *>(dataCategory);
        // Tone categories show their userDataTotalSize as the text, while SizeRole still keeps the
        // reported size.
        sizeText = dataSizeString(tone ? quint64(tone->userDataTotalSize()) : quint64(reply.size));
        // The icon comes from the category found at this area of the UI parameter set, and falls
        // back to the dummy icon.
        if (const data::DataCategory *shown = data::DataCategory::fromPsId(retryCategory, area))
            icon = shown->icon();
        size = int(reply.size);
    }
    items->setData(items->index(row, 1), name, Qt::DisplayRole);
    items->setData(items->index(row, 1), icon, Qt::DecorationRole);
    items->setData(items->index(row, 2), sizeText, Qt::DisplayRole);
    items->setData(items->index(row, 2), size, SizeRole);
}

bool KeyboardTreeView::increaseInfoGettingRetryCount()
{
    // Counts 0 to 3 allow a retry and rise to 1 to 4, so four retries are allowed. The fifth
    // failure sees 4, clears the Normal queue, shows the communication dialog once and sets 5.
    // After that every failure gives up silently until a reload or clearInfoGettingRetryCount.
    if (m_infoGettingRetryCount <= 3) {
        ++m_infoGettingRetryCount;
        return true;
    }
    if (m_infoGettingRetryCount == 4) {
        if (m_communicator)
            m_communicator->queue().clear(comm::CommandQueue::Normal);
        MessageDialog::request(Type::Communication, QVariant());
        m_infoGettingRetryCount = 5;
    }
    return false;
}

void KeyboardTreeView::clearInfoGettingRetryCount()
{
    m_infoGettingRetryCount = 0;
}

// --- memory bar --------------------------------------------------------------------

void KeyboardTreeView::reloadMemoryBar(data::const_DataCategory *category)
{
    // With no category, no connection or no memory display for the category, the bar is hidden.
    if (!category || !deviceOpen() || !category->memoryDisplayRequired()) {
        emit notifyMemoryDisplayRequired(false);
        return;
    }
    // A zero total shows an empty bar while the answer is awaited.
    emit notifyCategoryTotalMemory(0);
    emit notifyMemoryDisplayRequired(true);
    // A heavy transfer waits or runs: its finish reloads the bar.
    if (!m_communicator->queue().isEmpty(comm::CommandQueue::Heavy) || comm::BulkDumpCommand::existRunningBulkDumpCommand())
        return;
    comm::CategoryMemoryCommandInfo info;
    info.initialDataSize = category->psInitialDataSize();
    // The initial size and the area count travel with the request.
    info.areaCount = data::KeyboardInfo::sm_nowKeyboard->getAreaCount(category);
    m_communicator->beginCategoryMemoryGetting(category->psId(), QVariant::fromValue(info), this,
                                               SLOT(onFinishCategoryMemoryLoad(QVariant)));
}

void KeyboardTreeView::onFinishCategoryMemoryLoad(QVariant value)
{
    comm::CategoryMemoryCommandResult result;
    // A readable result with a non-zero failed count counts as a failure too.
    bool ok = comm::recordFromVariant(value, result) && result.failed == 0;
    qint64 used = result.used;
    qint64 total = result.areaSize;
    if (ok) {
        const data::DataCategory *category = data::DataCategory::fromPsId(sysex::PS::Category(result.category), 0);
        if (category) {
            const qint64 initial = category->psInitialDataSize();
            // Every area holds its initial data whether used or not, so that reserve comes off
            // both figures. For example, with initial 100 and 64 areas, 6400 is removed: used
            // 10400 of 106400 becomes 4000 of 100000, which is 4%.
            if (initial > 0) {
                const qint64 reserved = initial * data::KeyboardInfo::sm_nowKeyboard->getAreaCount(category);
                used -= reserved;
                total -= reserved;
            }
        }
        used = std::max<qint64>(used, 0);
        total = std::max<qint64>(total, 0);
        // A zero total is treated as a failure, which also keeps the division below from dividing
        // by zero.
        if (total < 1) {
            qCDebug(lcMemoryBar) << "the category's memory total is zero";
            ok = false;
        }
    }
    if (!ok) {
        if (increaseInfoGettingRetryCount()) {
            // A retry asks again for the current category, not for the category in the result.
            reloadMemoryBar(m_dataCategory);
        } else {
            emit notifyCategoryMemoryError();
            reloadItemToErrorItem();
        }
        return;
    }
    // Any use shows at least 1%, and the bar never shows 100%. For example, 300 of 100000 gives 0,
    // raised to 1; a full area gives 100, clamped to 99.
    qint64 percent = used * 100 / total;
    if (used != 0)
        percent = std::max<qint64>(percent, 1);
    percent = std::clamp<qint64>(percent, 0, 99);
    emit requireCategoryMemoryReset();
    emit notifyCategoryTotalMemory(100);
    emit notifyCategoryCurrentMemory(int(percent));
    emit notifyCategoryMemoryOk();
}

// --- transfers -----------------------------------------------------------------------

void KeyboardTreeView::dropEventProc(const QModelIndex &index, const QMimeData *mimeData)
{
    // Only the application's own payload is taken; any other drop, or a drop off the rows, does
    // nothing.
    const auto *payload = qobject_cast<const data::MimeData *>(mimeData);
    if (!payload || !index.isValid())
        return;
    const int first = firstArea();
    // Files go to consecutive areas starting at the drop row. For example, three files dropped on
    // row 2 with first area 1 go to areas 3, 4 and 5. Files that would pass the last area are
    // refused by sendToKeyboard.
    for (int i = 0; i < payload->m_filePaths.size(); ++i)
        sendToKeyboard(payload->m_filePaths.at(i), m_dataCategory, index.row() + i + first);
}

// Dropping rows onto the same list does nothing.
void KeyboardTreeView::dropToSelfAreaEventProc(const QModelIndex &, const QMimeData *) {}

void KeyboardTreeView::loadPhraseConverterParameterFromSetting(etc::PhraseConverterParameter *parameter) const
{
    *parameter = etc::Settings::get()->m_phraseConverterParameter;
}

void KeyboardTreeView::sendToKeyboard(QString filePath, const data::DataCategory *category, int area)
{
    if (!category)
        category = m_dataCategory;
    // A send needs a replace-confirmation checker as well as a communicator.
    if (!category || !m_communicator || !m_replaceConfirmChecker)
        return;
    const data::KeyboardInfo *model = data::KeyboardInfo::sm_nowKeyboard;
    const int first = model->getAreaMinNum(category);
    // An area outside the keyboard's range is refused without any message.
    if (area < first || area > model->getAreaMaxNum(category))
        return;

    // The temporary file is made for every send but used only as the MIDI conversion target. It is
    // closed at once and keeps its name until it goes out of scope. A failure to create it is
    // reported as TargetUnwritable.
    QTemporaryFile temporary;
    if (!temporary.open()) {
        emitError(comm::CommandErrorCode::TargetUnwritable, QString());
        return;
    }
    temporary.close();
    const QString fileName = QFileInfo(filePath).fileName();
    QString sendPath = filePath;
    // Only a phrase-directory send of a ".mid" file, in any letter case, is converted.
    const bool midi =
        category->psId() == sysex::PS::PhraseDir && QFileInfo(filePath).suffix().toUpper() == QStringLiteral("MID");
    // A MIDI file has its own bound, because the category limit applies to the converted data.
    const qint64 limit = midi ? KeyboardListMaxMidiBytes : keyboardListMaxFileBytes(category);
    switch (keyboardListCheckFile(filePath, limit)) {
    case KeyboardListFileCheck::NotAFile:
        MessageDialog::request(Type::FileRead, fileName);
        return;
    case KeyboardListFileCheck::TooLarge:
        MessageDialog::request(Type::FileTooLarge, fileName);
        return;
    case KeyboardListFileCheck::Ok:
        break;
    }
    if (midi) {
        etc::PhraseConverterParameter parameter;
        loadPhraseConverterParameterFromSetting(&parameter);
        etc::PhraseConverter converter;
        const int result = converter.execute(&parameter, filePath, temporary.fileName());
        if (result != 0) {
            static const int types[] = {Type::None, Type::FileRead, Type::PhraseConvert, Type::FileTooLarge,
                                        Type::FileFormat};
            // Converter results 1 to 4 pick the dialog from the table; any other non-zero result
            // is reported as a read failure.
            MessageDialog::request(result >= 1 && result <= 4 ? types[result] : int(Type::FileRead), fileName);
            return;
        }
        QFile body(temporary.fileName());
        QByteArray bytes;
        // An output that cannot be read leaves the body empty.
        if (body.open(QIODevice::ReadOnly))
            bytes = body.readAll();
        body.close();
        QSharedPointer<file::AbstractFile> phrase = category->getFileFormatter();
        if (!phrase) {
            MessageDialog::request(Type::PhraseConvert, fileName);
            return;
        }
        // The converted bytes are wrapped in the category's file layout and written back over the
        // same temporary file, which is then sent instead of the original.
        phrase->setBody(bytes);
        if (phrase->saveToFile(temporary.fileName()) != file::AbstractFile::Error::None) {
            emitError(comm::CommandErrorCode::TargetUnwritable, QString());
            return;
        }
        sendPath = temporary.fileName();
    }

    QFile source(sendPath);
    if (!source.open(QIODevice::ReadOnly)) {
        MessageDialog::request(Type::FileRead, fileName);
        return;
    }
    // Bounded even if the file grew since it was checked.
    const qint64 sendLimit = keyboardListMaxFileBytes(category);
    // Reading one byte more than the limit tells an oversize file apart without reading all of it.
    const QByteArray bytes = source.read(sendLimit + 1);
    source.close();
    if (bytes.size() > sendLimit) {
        MessageDialog::request(Type::FileTooLarge, fileName);
        return;
    }
    file::FileError::E error = file::FileError::None;
    QSharedPointer<file::AbstractFile> checked
        = SendDataChecker::execute(category, model->unifiedModelName().trimmed(), bytes, &error);
    if (error != file::FileError::None || !checked) {
        // A checker that reports no error but returns no file is shown as a format error.
        MessageDialog::request(error != file::FileError::None ? error : file::FileError::Format, fileName);
        return;
    }
    // Only a ZqFile can be cut into bulk-dump blocks.
    auto zqFile = checked.dynamicCast<file::ZqFile>();
    if (!zqFile) {
        MessageDialog::request(file::FileError::Format, fileName);
        return;
    }
    const int row = area - first;
    QString title = QStringLiteral("Sending \"") + fileName + QLatin1Char('"');
    if (category->existAreaDistinction())
        title += QStringLiteral(" to ") + category->name() + QLatin1Char(' ')
            + model->areaNumberToUiString(category->psId(), sysex::PS::Store, row);
    comm::UserDataCompareInfo compare;
    // The compare information must be taken before sealArea empties the row's size text, or the
    // area would look empty.
    setupUserDataCompareInfo(row, compare);
    sealArea(row);
    const QList<comm::BulkDumpData> blocks = data::zqFileToBulkDumpDataList(category, zqFile.data(), area);
    comm::KeyboardCommunicator::ConnectInfo info = sendConnectInfo(this);
    // A false return means nothing was queued, so no finish will come; the row is unsealed and
    // fetched again.
    if (!m_communicator->beginBulkSend(blocks, title, m_replaceConfirmChecker, compare,
                                       QStringLiteral(":/lcd/loading.lcd"), info)) {
        unsealUnqueued(row);
        return;
    }
    emit newCommandRegistered();
}

void KeyboardTreeView::setupUserDataCompareInfo(int row, comm::UserDataCompareInfo &info) const
{
    // The comparison is switched on per category; the existing name and size come from the row.
    info.compare = m_dataCategory && m_dataCategory->isCompareUserDataAtTransferMode();
    if (!rowSizeText(row).isEmpty()) {
        info.exists = true;
        info.name = rowName(row);
        info.size = model()->index(row, 2).data(SizeRole).toInt();
    } else {
        info.exists = false;
        info.name.clear();
        info.size = 0;
    }
}

void KeyboardTreeView::clearSelectedArea()
{
    const int first = firstArea();
    // Rows are turned into areas; clearDataArea itself skips empty areas and categories that
    // cannot be deleted.
    for (int row : getRowsFromIndices(selectionModel()->selectedIndexes()))
        clearDataArea(row + first);
}

void KeyboardTreeView::sendToTrash()
{
    clearSelectedArea();
}

void KeyboardTreeView::clearDataArea(int area)
{
    // Empty areas and undeletable categories are skipped silently.
    if (!m_dataCategory || !m_communicator || isEmptyArea(area) || !m_dataCategory->deletable())
        return;
    const int row = area - firstArea();
    QSharedPointer<file::AbstractFile> formatter = m_dataCategory->getFileFormatter();
    auto empty = formatter.dynamicCast<file::ZqFile>();
    // The category's empty data for this area is what gets sent over the area's contents.
    if (!empty || empty->load(m_dataCategory->emptyData(area)) != file::AbstractFile::Error::None) {
        // Without the category's empty data the area cannot be cleared.
        MessageDialog::request(Type::FileRead, QVariant());
        return;
    }
    sealArea(row);
    const QString title = QStringLiteral("Deleting ") + m_dataCategory->name() + QStringLiteral(" Area ")
        + data::KeyboardInfo::sm_nowKeyboard->areaNumberToUiString(m_dataCategory->psId(), sysex::PS::Store, row);
    // Nothing is compared, and the checker is static so the pointer handed to the command stays
    // valid after this call returns.
    comm::UserDataCompareInfo compare{false, false, QString(), 0};
    static etc::AlwaysYesChecker ayc;
    const QList<comm::BulkDumpData> blocks = data::zqFileToBulkDumpDataList(m_dataCategory, empty.data(), area);
    comm::KeyboardCommunicator::ConnectInfo info = sendConnectInfo(this);
    // The finish arrives at onFinishBulkSend through sendConnectInfo, just as for a send, and a
    // false return unseals the row in the same way.
    if (!m_communicator->beginBulkSend(blocks, title, &ayc, compare, QStringLiteral(":/lcd/deleting.lcd"), info)) {
        unsealUnqueued(row);
        return;
    }
    emit newCommandRegistered();
}

void KeyboardTreeView::applyDataPackage(const data::DataPackage *package)
{
    if (!package)
        return;
    const QDir dir(etc::Settings::get()->m_mainDataDirectory);
    for (const data::DataPackageElement &element : package->elements()) {
        // A name that would lead outside the data folder is not sent.
        const QString path = element.filePath(dir);
        // Every element is sent on its own, so each one goes through the same checks and the same
        // replace confirmation.
        if (!path.isEmpty())
            sendToKeyboard(path, element.m_category, element.m_areaNumber);
    }
}

void KeyboardTreeView::onStartBulkSend(QVariant value)
{
    comm::BulkSendCommandInfo info;
    // The result of the conversion is not checked; only the send's name is forwarded.
    comm::recordFromVariant(value, info);
    emit commandStarted(QVariant(info.name));
}

void KeyboardTreeView::onStartAreaClear(QVariant value)
{
    onStartBulkSend(value);
}

void KeyboardTreeView::onFinishBulkSend(QVariant value)
{
    emit commandFinished(value);
    // An unreadable finish is handled as a cancelled send: rows are freed but no error is shown.
    handleBulkFinish(value, comm::CommandErrorCode::Canceled);
}

void KeyboardTreeView::onFinishAreaClear(QVariant value)
{
    emit areaDeleteFinished();
    handleBulkFinish(value, comm::CommandErrorCode::NoResult);
}

void KeyboardTreeView::handleBulkFinish(const QVariant &value, comm::CommandErrorCode::T unreadable)
{
    comm::BulkSendCommandResult result;
    // When the value cannot be read, the result is filled with the given code and no category, so
    // only the generic clean-up below runs.
    const bool readable = comm::recordFromVariant(value, result);
    if (!readable) {
        result.errorCode = unreadable;
        result.category = sysex::PS::NoCategory;
        result.number = 0;
    }
    const auto category = sysex::PS::Category(result.category);
    const data::DataCategory *dataCategory = data::DataCategory::fromPsId(category, int(result.number));
    if (result.errorCode != comm::CommandErrorCode::None) {
        // A result that cannot be read names no session to reject.
        if (m_communicator && readable)
            m_communicator->registerRejectCommand(category, result.number);
        // A tone category's send reports the tone number: its row is the area of the
        // category's own parameter set.
        const int area = dataCategory ? uiAreaOfResult(dataCategory, category, int(result.number)) : 0;
        // A cancellation shows no error, and neither does an unreadable result.
        if (result.errorCode != comm::CommandErrorCode::Canceled && readable)
            emitError(result.errorCode, dataCategory, area);
        if (dataCategory)
            removeIgnoreRow(dataCategory, area - data::KeyboardInfo::sm_nowKeyboard->getAreaMinNum(dataCategory));
        queuedItemToLoadingItem();
        areaDataLoadTimerSlot();
    } else if (m_communicator && m_communicator->registerMultipleBulkSendEndCommand(category, result.number)) {
        clearIgnoreRow();
        queuedItemToLoadingItem();
        areaDataLoadTimerSlot();
    }
    // The bar is refreshed after every finish, failed or not, for the category now shown.
    reloadMemoryBar(m_dataCategory);
}

void KeyboardTreeView::emitError(comm::CommandErrorCode::T code, const QString &text)
{
    emit notifyError(code, text);
}

void KeyboardTreeView::emitError(comm::CommandErrorCode::T code, const data::DataCategory *category, int area)
{
    if (!category) {
        emitError(code, QString());
        return;
    }
    const int first = data::KeyboardInfo::sm_nowKeyboard->getAreaMinNum(category);
    // The area is shown counting from 1: with first area 0, area 0 reads as "area 1", and with
    // first area 1, area 1 also reads as "area 1".
    emitError(code, QStringLiteral("Send to %1 area %2").arg(category->name()).arg(area - first + 1));
}

void KeyboardTreeView::emitError(comm::CommandErrorCode::T code, sysex::PS::Category psCategory, int number)
{
    // The same number both finds the category and serves as its area.
    emitError(code, data::DataCategory::fromPsId(psCategory, number), number);
}

data::MimeData *KeyboardTreeView::createMimeData(const QList<QModelIndex> &indexes)
{
    const int first = firstArea();
    QList<int> areas;
    for (int row : getRowsFromIndices(indexes)) {
        const int area = row + first;
        // Empty areas and duplicates are left out. With none left, nullptr is returned and no drag
        // starts.
        if (!isEmptyArea(area) && !areas.contains(area))
            areas.append(area);
    }
    if (areas.isEmpty())
        return nullptr;
    auto *payload = new data::MimeData(this);
    for (int area : areas) {
        comm::UserDataCompareInfo info;
        // Each dragged area carries its name and size, so the target can compare before
        // overwriting.
        setupUserDataCompareInfo(area - first, info);
        payload->m_compareInfos.insert(area, info);
    }
    payload->m_areas = areas;
    payload->m_category = m_dataCategory;
    payload->m_deletable = m_dataCategory && m_dataCategory->deletable();
    return payload;
}

QPixmap KeyboardTreeView::getDragPixmap(const QList<QModelIndex> &)
{
    if (!m_dataCategory)
        return QPixmap();
    return etc::AlphaPixmapCreator::execute(m_dataCategory->icon().pixmap(24, 24, QIcon::Normal, QIcon::On), 1.0,
                                           0.5);
}

bool KeyboardTreeView::isDragIgnoreIndex(const QModelIndex &index) const
{
    const QString name = rowName(index.row());
    // Rows that are loading, failed or sealed cannot be dragged; "<Queued>" rows are covered by
    // the ignore set.
    if (name == LoadingItemString || name == ErrorItemString)
        return true;
    return containIgnoreRow(m_dataCategory, index.row());
}

}  // namespace kyv::vyro::gui

#include "moc_keyboardtreeview.cpp"
