/*
 * Shows the WAV files of the wave folder named in the settings, and turns drops onto the list into
 * keyboard communicator commands. reload() keeps only regular files and, in a card's music folder,
 * hides the WAV files that the folder's audio control file already names. A drop of the program's
 * own mime data is handed, item by item, to a handler chosen by audio type, while desktop files
 * are copied in. Export and copy first read the WAV header for the byte length, and header errors
 * go to notifyError. Each card command ends in onFinishFileAudioExportCommand.
 */
#include "cardaudio/abstractwavefiletreeview.h"

#include "base/common.h"
#include "base/errorconverter.h"
#include "base/regularfile.h"
#include "base/settings.h"
#include "base/types/filecopycommandresult.h"
#include "cardaudio/audiosizetext.h"
#include "files/audio/wavefileheader.h"
#include "files/cardaudiocontrolfile.h"
#include "files/mimedata.h"

#include <QFile>
#include <QFileInfo>
#include <QMimeData>
#include <QSet>
#include <QUrl>

#include <algorithm>
#include <limits>

namespace kyv::vyro::gui {

using file::CardAudioControlFile;
using file::CardAudioInfo;

namespace {
const QString WaveFileExtension = QStringLiteral(".WAV");
}

AbstractWaveFileTreeView::AbstractWaveFileTreeView(QWidget *parent)
    : LocalTreeView(parent)
{
}

AbstractWaveFileTreeView::~AbstractWaveFileTreeView() = default;

// The folder is read from the settings on each call, so a changed folder applies at the next
// reload or copy; setupDir runs on the path before the QDir is built.
QDir AbstractWaveFileTreeView::dataDirecotry() const
{
    const QString path = etc::Settings::get()->m_waveDataDirectory;
    etc::Settings::setupDir(path);
    return QDir(path);
}

bool AbstractWaveFileTreeView::isAcceptableFileExtension(const QString &extension) const
{
    // The check is case-insensitive, so ".wav" and ".Wav" pass; copyDesktopFiles passes the dot
    // with the suffix.
    return extension.compare(WaveFileExtension, Qt::CaseInsensitive) == 0;
}

QString AbstractWaveFileTreeView::dataSizeString(unsigned long long size) const
{
    return AudioSizeText::text(size);
}

void AbstractWaveFileTreeView::reload()
{
    const QDir dir = dataDirecotry();
    QFileInfoList files = dir.entryInfoList(fileFilters(), QDir::Files, QDir::NoSort);
    // A link listed as a file may lead to a FIFO or a device, which no copy can read.
    files.erase(
        std::remove_if(files.begin(), files.end(),
                       [](const QFileInfo &f) { return !etc::RegularFile::check(f.absoluteFilePath()); }),
        files.end());
    // A wave folder that is a card's music folder shows only the WAV files the keyboard
    // does not know as its audio.
    if (dir.dirName() == data::Common::musicDatDirName) {
        CardAudioControlFile directory;
        directory.initialize();
        // When the control file does not load, nothing is hidden and every WAV file stays listed.
        if (directory.loadFromFile(dir.absoluteFilePath(CardAudioControlFile::fileName))
            == file::AbstractFile::Error::None) {
            // Names are matched against fileName() exactly, case included, so "A.WAV" does not
            // hide "a.wav".
            QSet<QString> known;
            for (const CardAudioInfo &info : directory.entries())
                known.insert(info.audioFileName());
            files.erase(std::remove_if(files.begin(), files.end(),
                                       [&known](const QFileInfo &f) { return known.contains(f.fileName()); }),
                        files.end());
        }
    }
    LocalTreeView::reload(files, icon());
}

void AbstractWaveFileTreeView::dropEventProc(const QModelIndex &, const QMimeData *mimeData)
{
    const auto *payload = qobject_cast<const data::MimeData *>(mimeData);
    // With no communicator, such a drop falls back to the base class handling instead of a copy.
    if (!payload) {
        // Files from the desktop: copied into the folder when they are WAV files.
        if (m_communicator)
            copyDesktopFiles(mimeData);
        else
            LocalTreeView::dropEventProc(QModelIndex(), mimeData);
        return;
    }
    // The two lists are paired by index; an empty or mismatched payload, or no communicator, drops
    // the whole request without a message.
    if (payload->m_audioInfos.isEmpty() || payload->m_audioInfos.size() != payload->m_filePaths.size()
        || !m_communicator)
        return;
    for (int i = 0; i < payload->m_filePaths.size(); ++i) {
        const QString &path = payload->m_filePaths.at(i);
        const CardAudioInfo &info = payload->m_audioInfos.at(i);
        // Audio types outside 0 to 2 are skipped silently.
        switch (info.m_audioType) {
        case 0:
            dropRecordableItemEvent(path, info);
            break;
        case 1:
            dropPlayOnly428ItemEvent(path, info);
            break;
        case 2:
            dropPlayOnly441ItemEvent(path, info);
            break;
        default:
            break;
        }
    }
}

void AbstractWaveFileTreeView::copyDesktopFiles(const QMimeData *mimeData)
{
    if (!mimeData)
        return;
    for (const QUrl &url : mimeData->urls()) {
        if (!url.isLocalFile())
            continue;
        const QFileInfo source(url.toLocalFile());
        // Only regular files: a FIFO or a device would block the copy for ever.
        if (!isAcceptableFileExtension(QLatin1Char('.') + source.suffix()) ||
            !etc::RegularFile::check(source.absoluteFilePath()))
            continue;
        // The base name up to its first dot is numbered when taken, the rest kept.
        const QString name = source.fileName();
        // For example, "Loop.take2.wav" gives base "Loop" and rest ".take2.wav"; a name with no
        // dot keeps all of it as base.
        const qsizetype dot = name.indexOf(QLatin1Char('.'));
        const QString base = dot < 0 ? name : name.left(dot);
        const QString rest = dot < 0 ? QString() : name.mid(dot);
        const QString title = QStringLiteral("Copying \"%1\"").arg(name);
        comm::KeyboardCommunicator::ConnectInfo connect =
            connectInfo(SLOT(onFinishDesktopFileCopy(QVariant)));
        // The largest quint64 is passed as the length here, whereas card items pass the length
        // read from their WAV header.
        if (m_communicator->beginFileCopy(source.absoluteFilePath(), base, rest, dataDirecotry(),
                                          std::numeric_limits<quint64>::max(), title, connect))
            emit newCommandRegistered();
    }
}

// The length runs from the file start through the end of the data chunk: offset 44 and size 1000
// give 1044. Errors are thrown as CommandErrorCode, not returned.
quint64 AbstractWaveFileTreeView::getRecordedDataLength(const QString &path)
{
    file::WaveFileHeader header;
    const file::WaveParseResult::E parsed = header.parse(path);
    if (parsed != file::WaveParseResult::Success) {
        const comm::CommandErrorCode::T code = etc::ErrorConverter::waveParseResultToCommandError(parsed);
        // A failure that maps to None would otherwise read as success, so it is thrown as
        // Unexpected.
        throw code == comm::CommandErrorCode::None ? comm::CommandErrorCode::Unexpected : code;
    }
    // A valid WAV that the keyboard player cannot play is a Format error.
    if (!header.availableOnKeyboardPlayer())
        throw comm::CommandErrorCode::Format;
    return quint64(header.m_dataOffset) + quint64(header.m_dataSize);
}

comm::KeyboardCommunicator::ConnectInfo AbstractWaveFileTreeView::connectInfo(const char *finishedSlot)
{
    return m_commandHooks.connectInfo(this, finishedSlot);
}

// Catches the thrown code, reports it and requests a full reload; returning false keeps the caller
// from queuing a command.
bool AbstractWaveFileTreeView::exportLength(const QString &path, quint64 &length)
{
    try {
        length = getRecordedDataLength(path);
        return true;
    } catch (comm::CommandErrorCode::T code) {
        emit notifyError(code, QString());
        emit allReloadRequired();
        return false;
    }
}

void AbstractWaveFileTreeView::executeRecordedAudioExport(const QString &path, const CardAudioInfo &info,
                                                          const QString &title)
{
    quint64 length = 0;
    // Without a communicator it returns before the header is read, so no error is shown.
    if (!m_communicator || !exportLength(path, length))
        return;
    comm::KeyboardCommunicator::ConnectInfo connect = connectInfo(SLOT(onFinishFileAudioExportCommand(QVariant)));
    if (m_communicator->beginRecordedAudioExport(path, info.m_displayName, dataDirecotry(), length, title, connect))
        emit newCommandRegistered();
}

void AbstractWaveFileTreeView::executeWaveDataCopy(const QString &path, const CardAudioInfo &info,
                                                   const QString &extension, const QString &title)
{
    quint64 length = 0;
    if (!m_communicator || !exportLength(path, length))
        return;
    comm::KeyboardCommunicator::ConnectInfo connect = connectInfo(SLOT(onFinishFileCopyCommand(QVariant)));
    if (m_communicator->beginFileCopy(path, info.m_displayName, extension, dataDirecotry(), length, title, connect))
        emit newCommandRegistered();
}

void AbstractWaveFileTreeView::onFinishFileAudioExportCommand(QVariant result)
{
    comm::FileCopyCommandResult record;
    // Any other payload leaves the record at NoResult with an empty destination, so nothing is
    // removed and NoResult is reported.
    if (result.canConvert<comm::FileCopyCommandResult>())
        record = result.value<comm::FileCopyCommandResult>();
    // No partial export is left behind.
    if (record.errorCode != comm::CommandErrorCode::None && !record.destinationPath.isEmpty()
        && QFile::exists(record.destinationPath))
        QFile::remove(record.destinationPath);
    emit notifyError(comm::CommandErrorCode::T(record.errorCode), QString());
    emit commandFinished(result);
    emit allReloadRequired();
}

void AbstractWaveFileTreeView::onFinishFileCopyCommand(QVariant result)
{
    // Plain copies share the export ending, including removal of a failed destination.
    onFinishFileAudioExportCommand(result);
}

void AbstractWaveFileTreeView::onFinishDesktopFileCopy(QVariant result)
{
    // This runs first, so a failed copy is already removed when the folder is listed again.
    onFinishFileCopyCommand(result);
    // The copy landed in this list's own folder.
    reload();
}

void AbstractWaveFileTreeView::sendToTrash()
{
    // After the base class handling, a full reload is requested as well.
    LocalTreeView::sendToTrash();
    emit allReloadRequired();
}

}  // namespace kyv::vyro::gui

#include "moc_abstractwavefiletreeview.cpp"
