/*
 * Runs the play-only card list's commands. Each file dropped from the computer list becomes one
 * queued copy into the card's music folder, and a trash drop becomes one delete command for the
 * selected entries. Both are handed to the communicator with connect info from the command hooks,
 * so each result comes back to the matching finish slot. Those slots show any error through
 * MessageDialog, ask every list to reload and then pass the result on. A refused copy gets its
 * detail from parsing the source file's WAV header again.
 */
#include "cardaudio/cardaudioplayonlytreeview.h"

#include "base/types/filecopycommandresult.h"
#include "base/types/messagedialogtype.h"
#include "files/audio/wavefileheader.h"
#include "files/cardaudiodeletecommand.h"
#include "files/filecopycommand.h"
#include "files/mimedata.h"
#include "ui/messagedialog.h"

#include <QFileInfo>

namespace kyv::vyro::gui {

using file::CardAudioControlFile;
using file::CardAudioInfo;

namespace {

// What a refused copy says: the file's name and, where its header tells, why it was
// refused and what the copy takes.
QVariant formatErrorDetail(const QString &path)
{
    const QString name = QFileInfo(path).fileName();
    file::WaveFileHeader header;
    // The copy result gives only the source path, so the file is parsed again here to find a
    // reason.
    const file::WaveParseResult::E parsed = header.parse(path);
    QString reason;
    // The first matching case gives the reason: an unsupported format, then a bit depth the copy
    // cannot convert, then a length beyond kMaxPlaySeconds. Any other parse outcome leaves no
    // reason.
    if (parsed == file::WaveParseResult::Unsupported)
        reason = header.importRefusalText();
    else if (parsed == file::WaveParseResult::Success && !header.hasConvertibleDepth())
        reason = QStringLiteral("Its samples have %1 bits.").arg(header.m_bitsPerSample);
    else if (parsed == file::WaveParseResult::Success && !header.availablePlayTimeOnKeyboardPlayer())
        reason =
            QStringLiteral("It plays longer than %1 seconds.").arg(file::WaveFileHeader::kMaxPlaySeconds);
    // With no reason, the detail is the bare file name, as for other errors. Otherwise it is a
    // three-item list: the name, the reason and the formats that are taken.
    if (reason.isEmpty())
        return name;
    return QStringList{name, reason,
                       QStringLiteral("WAVE files of integer PCM samples with 8, 16, 24 or 32 bits, "
                                      "up to %1 seconds long, are taken.")
                           .arg(file::WaveFileHeader::kMaxPlaySeconds)};
}

}  // namespace

CardAudioPlayOnlyTreeView::CardAudioPlayOnlyTreeView(QWidget *parent)
    : CardAudioTreeView(parent)
{
    // A drop of the computer list's files lands anywhere in the list and picks no row.
    m_dropToItem = false;
}

CardAudioPlayOnlyTreeView::~CardAudioPlayOnlyTreeView() = default;

QIcon CardAudioPlayOnlyTreeView::icon(const CardAudioInfo &) const
{
    // The icon is built once, on the first call, and shared by every row.
    static const QIcon wv7(QStringLiteral(":/images/wv7.png"));
    return wv7;
}

comm::KeyboardCommunicator::ConnectInfo CardAudioPlayOnlyTreeView::connectInfo(const char *finishedSlot)
{
    return m_commandHooks.connectInfo(this, finishedSlot);
}

void CardAudioPlayOnlyTreeView::dropEventProc(const QModelIndex &, const QMimeData *mimeData)
{
    // Only the program's own MimeData is taken. Other drag data, a missing communicator or no
    // loaded card ends the drop with nothing queued.
    const auto *payload = qobject_cast<const data::MimeData *>(mimeData);
    if (!payload || !m_communicator || !hasCard())
        return;
    const QDir musicDir = getMusicDatDir(m_sdDir.absolutePath());
    for (const QString &path : payload->m_filePaths) {
        const QString title = QStringLiteral("Importing \"%1\"").arg(QFileInfo(path).fileName());
        // Each file gets its own connect info, so each copy's result reaches onFinishCommand on
        // its own.
        comm::KeyboardCommunicator::ConnectInfo info = connectInfo(SLOT(onFinishCommand(QVariant)));
        // newCommandRegistered is emitted only for copies the communicator accepted.
        if (m_communicator->beginWaveFileCopyToSd(path, musicDir, -1, comm::FileCopyCommand::NoLimit, title,
                                                  info))
            emit newCommandRegistered();
    }
}

void CardAudioPlayOnlyTreeView::onFinishCommand(QVariant result)
{
    // A result of another type is ignored: no dialog, no reload and no commandFinished.
    if (!result.canConvert<comm::FileCopyCommandResult>())
        return;
    const auto record = result.value<comm::FileCopyCommandResult>();
    // A dialog is requested for every result code. Only a Format error carries the header-based
    // detail; any other code gets just the file name.
    const auto code = comm::CommandErrorCode::T(record.errorCode);
    MessageDialog::request(code,
                           code == comm::CommandErrorCode::Format
                               ? formatErrorDetail(record.sourcePath)
                               : QVariant(QFileInfo(record.sourcePath).fileName()));
    // The reload is asked for even after an error, so the card list shows what the copy left on
    // the card.
    emit allReloadRequired();
    emit commandFinished(result);
}

void CardAudioPlayOnlyTreeView::sendToTrash()
{
    // selectedIndexes holds one index per selected cell; the column-0 filter below keeps one entry
    // per row.
    const QModelIndexList indexes = selectedIndexes();
    if (indexes.isEmpty() || !m_communicator || !hasCard())
        return;
    // The entries as the rows show them; the command finds them again in the directory
    // file it reads when it runs, after every copy queued before it.
    QList<CardAudioInfo> entries;
    for (const QModelIndex &index : indexes) {
        if (index.column() != 0)
            continue;
        if (const CardAudioInfo *info = getCardAudioInfo(index.row()))
            entries.append(*info);
    }
    // If no selected row maps to an entry, nothing is queued.
    if (entries.isEmpty())
        return;
    // Example: one entry named "Song  " gives Deleting "Song"; three entries give Deleting 3
    // Items.
    const QString title = entries.size() == 1
        ? QStringLiteral("Deleting \"%1\"").arg(entries.first().m_displayName.trimmed())
        : QStringLiteral("Deleting %1 Items").arg(entries.size());
    // The command gets copies of the entries and the music folder, not the view's loaded directory
    // file.
    comm::CommandPointer command(
        new comm::CardAudioDeleteCommand(getMusicDatDir(m_sdDir.absolutePath()), entries));
    comm::KeyboardCommunicator::ConnectInfo info = connectInfo(SLOT(onFinishDeleteCommand(QVariant)));
    if (m_communicator->beginFileCommand(command, title, info))
        emit newCommandRegistered();
}

void CardAudioPlayOnlyTreeView::onFinishDeleteCommand(QVariant result)
{
    if (result.canConvert<comm::CardAudioDeleteCommandResult>()) {
        using Step = comm::CardAudioDeleteCommandResult;
        const auto record = result.value<comm::CardAudioDeleteCommandResult>();
        // Only these three steps open a dialog: a read error naming the directory file, a write
        // error for a failed deletion, and the save's own file error code. Other steps show
        // nothing.
        switch (record.step) {
        case Step::DirectoryRead:
            MessageDialog::request(MessageDialogType::FileRead, QVariant(CardAudioControlFile::fileName));
            break;
        case Step::FileDelete:
            MessageDialog::request(MessageDialogType::FileWrite, QVariant());
            break;
        case Step::DirectorySave:
            MessageDialog::request(file::FileError::E(record.fileError), QVariant());
            break;
        default:
            break;
        }
    }
    // As after a copy, every list reloads and the result is passed on, even when its type is not
    // recognized.
    emit allReloadRequired();
    emit commandFinished(result);
}

}  // namespace kyv::vyro::gui

#include "moc_cardaudioplayonlytreeview.cpp"
