/*
 * Builds the card list from the card's directory file. reload clears the model; fillRows checks
 * the folder and disk, loads the file and adds one row for each entry the subclass displays;
 * finishRows sets headers and column sizing and restores the saved view state. Row numbers are
 * positions in the directory file. getCardAudioInfo maps a row back to its entry through the
 * recordable or play-only accessor. The sizes of displayed entries are summed and sent, with the
 * free space, as megabytes for the capacity bar. Drags carry the audio files' paths, their entries
 * and whether all of them may be deleted.
 */
#include "cardaudio/cardaudiotreeview.h"

#include "base/availablefilename.h"
#include "base/common.h"
#include "base/diskinformation.h"
#include "cardaudio/audiosizetext.h"
#include "files/mimedata.h"
#include "ui/alphapixmapcreator.h"

#include <QHeaderView>
#include <QResizeEvent>
#include <QStandardItemModel>

namespace kyv::vyro::gui {

using file::CardAudioControlFile;
using file::CardAudioInfo;

CardAudioTreeView::CardAudioTreeView(QWidget *parent)
    : BaseTreeView(parent)
{
    // Before the first load: no entries, the plain end marker.
    m_cardAudioControlFile.setSentinel(file::CardAudioInfoSentinel(file::CardAudioInfoSentinel::Plain, 255));
}

CardAudioTreeView::~CardAudioTreeView() = default;

QDir CardAudioTreeView::getMusicDatDir(const QString &sdDirPath) const
{
    // musicDatDirName is joined to the given card folder as a relative name.
    return QDir(QDir(sdDirPath).filePath(data::Common::musicDatDirName));
}

file::AbstractFile::Error::E CardAudioTreeView::loadCardAudioControlFile(const QString &sdDirPath)
{
    m_cardAudioControlFile.initialize();
    return m_cardAudioControlFile.loadFromFile(
        getMusicDatDir(sdDirPath).absoluteFilePath(CardAudioControlFile::fileName));
}

const CardAudioControlFile &CardAudioTreeView::loadCardAudioControlFile()
{
    // The error code is dropped here; the caller gets whatever the member holds after the attempt.
    loadCardAudioControlFile(m_sdDir.absolutePath());
    return m_cardAudioControlFile;
}

file::AbstractFile::Error::E CardAudioTreeView::saveCardAudioControlFile(CardAudioControlFile &file) const
{
    // Always writes into the card folder loaded last, not a folder chosen by the caller.
    return file.saveToFileWithPermissionControl(
        getMusicDatDir(m_sdDir.absolutePath()).absoluteFilePath(CardAudioControlFile::fileName));
}

const CardAudioInfo *CardAudioTreeView::getCardAudioInfo(int row) const
{
    // The row is looked up among the recordable or play-only entries, chosen by the subclass's
    // isRecordable.
    return isRecordable() ? m_cardAudioControlFile.getRecordableData(row)
                          : m_cardAudioControlFile.getPlayOnlyData(row);
}

void CardAudioTreeView::reload(QDir sdDir)
{
    // The view state is saved before the model is cleared and restored in finishRows, whether the
    // load succeeds or fails.
    storeCurrentVisualStatus();
    auto *items = qobject_cast<QStandardItemModel *>(model());
    items->clear();
    // The reset reaches the bar directly, before any rows are filled; the new size values come
    // from fillRows.
    emit requireAudioSizeReset();
    // On failure the list is disabled and holds one blank row of three cells, so the three columns
    // that finishRows names still exist.
    if (!fillRows(sdDir)) {
        emit cardLoadFailed();
        setEnabled(false);
        items->appendRow({new QStandardItem, new QStandardItem, new QStandardItem});
    }
    finishRows();
}

void CardAudioTreeView::reload()
{
    reload(m_sdDir);
}

bool CardAudioTreeView::fillRows(const QDir &sdDir)
{
    // The folder selector's "nothing selected" is a relative folder (the working folder);
    // a card is always an absolute folder.
    if (sdDir.isRelative() || !sdDir.exists())
        return false;
    // m_sdDir changes only once the folder passes the check above. A relative or missing folder
    // leaves the previous one in place for hasCard and reload().
    m_sdDir = sdDir;

    const etc::DiskInformation disk(m_sdDir);
    // A disk that reports no total, or more free space than total, counts as an unusable card.
    if (disk.m_totalBytes == 0 || disk.m_availableBytes > disk.m_totalBytes)
        return false;
    if (loadCardAudioControlFile(m_sdDir.absolutePath()) != file::AbstractFile::Error::None)
        return false;

    setEnabled(true);
    emit cardLoadSucceeded();

    auto *items = qobject_cast<QStandardItemModel *>(model());
    quint64 sum = 0;
    int position = 0;
    // position counts every entry, hidden ones too, so a row shows its entry's place in the
    // directory file. If entry 1 is a recording, the first play-only row shows 2.
    for (const CardAudioInfo &info : m_cardAudioControlFile.entries()) {
        ++position;
        if (!isDisplayingItem(info))
            continue;
        auto *number = new QStandardItem(QString::number(position));
        // The keyboard shows no control or non-ASCII characters; neither does the list.
        auto *name = new QStandardItem(icon(info), etc::AvailableFileName::toAvailableDataName(info.m_displayName));
        // m_dataSize is taken as an unsigned 32-bit value before widening, both for the size text
        // and for the sum.
        auto *size = new QStandardItem(dataSizeString(quint64(quint32(info.m_dataSize))));
        for (QStandardItem *item : {number, name, size})
            item->setEditable(false);
        number->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
        size->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
        items->appendRow({number, name, size});
        sum += quint32(info.m_dataSize);
    }
    // The total is free space plus what the displayed entries use. Example: 100 MB free and 20 MB
    // of entries give a bar maximum of 120 and a value of 20.
    emit notifyAudioSizeTotal(AudioSizeText::megabytes(disk.m_availableBytes + sum));
    emit notifyAudioSizeCurrent(AudioSizeText::megabytes(sum));

    // The "No Data" row cannot be selected, edited or dragged, so no drag or delete reaches an
    // entry through it.
    if (items->rowCount() == 0) {
        QList<QStandardItem *> row{new QStandardItem(QStringLiteral("-")), new QStandardItem(QStringLiteral("No Data")),
                                   new QStandardItem(QStringLiteral("-"))};
        for (QStandardItem *item : row) {
            item->setSelectable(false);
            item->setEditable(false);
            item->setDragEnabled(false);
        }
        row.first()->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
        row.last()->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
        items->appendRow(row);
    }
    setUnselectableToNotDragDropInterfaceColumn(items);
    return true;
}

void CardAudioTreeView::finishRows()
{
    auto *items = qobject_cast<QStandardItemModel *>(model());
    if (QStandardItem *first = items->item(0, 0))
        first->setData(iconSize(), Qt::SizeHintRole);
    setHeaderTitles({QStringLiteral("File"), QStringLiteral("Data Name"), QStringLiteral("Size")});
    header()->setSectionResizeMode(0, QHeaderView::ResizeToContents);
    header()->setSectionResizeMode(1, QHeaderView::Stretch);
    header()->setSectionResizeMode(2, QHeaderView::ResizeToContents);
    recallPreviousVisualStatus();
}

data::MimeData *CardAudioTreeView::createMimeData(const QList<QModelIndex> &indexes)
{
    const QDir musicDir = getMusicDatDir(m_sdDir.absolutePath());
    QStringList paths;
    QList<CardAudioInfo> infos;
    bool deletable = true;
    // Only column-0 indexes count, so each selected row adds one path at most.
    for (const QModelIndex &index : indexes) {
        if (index.column() != 0)
            continue;
        const CardAudioInfo *info = getCardAudioInfo(index.row());
        if (!info)
            continue;
        // An empty recording slot is nothing to drag; a recording with data is the
        // keyboard's and is never deleted from here.
        if (info->m_audioType == 0 && info->m_dataSize == 0)
            continue;
        // A name from the card becomes a path only inside the music folder.
        const QString path = CardAudioControlFile::audioFilePath(musicDir, *info);
        if (path.isEmpty())
            continue;
        // A single recording in the drag makes the whole payload not deletable.
        if (info->m_audioType == 0)
            deletable = false;
        paths.append(path);
        infos.append(*info);
    }
    // When nothing qualifies, the result is null rather than an empty payload.
    if (paths.isEmpty())
        return nullptr;
    auto *payload = new data::MimeData(this);
    payload->m_filePaths = paths;
    payload->m_audioInfos = infos;
    payload->m_deletable = deletable;
    return payload;
}

QPixmap CardAudioTreeView::getDragPixmap(const QList<QModelIndex> &)
{
    // The drag image is the same for any selection, made from the icon of a default-constructed
    // entry at 24 by 24 pixels.
    return etc::AlphaPixmapCreator::execute(icon(CardAudioInfo()).pixmap(24, 24), 1.0, 0.5);
}

QString CardAudioTreeView::dataSizeString(unsigned long long size) const
{
    return AudioSizeText::text(size);
}

void CardAudioTreeView::resizeEvent(QResizeEvent *event)
{
    BaseTreeView::resizeEvent(event);
    // resized is emitted after the base class has handled the new size.
    emit resized();
}

}  // namespace kyv::vyro::gui

#include "moc_cardaudiotreeview.cpp"
