/*
 * Runs on the communication worker as one command. mainProcess loads the card's directory file,
 * removes the audio file of each wanted play-only entry still listed, prunes entries whose files
 * are gone and saves the directory back, recording in m_result where it stopped. result() returns
 * that record together with the command's error code.
 */
#include "files/cardaudiodeletecommand.h"

#include "base/errorconverter.h"
#include "files/cardaudiocontrolfile.h"

#include <mutex>

namespace kyv::vyro::comm {

using file::CardAudioControlFile;
using file::CardAudioInfo;

CardAudioDeleteCommand::CardAudioDeleteCommand(const QDir &musicFolder, const QList<CardAudioInfo> &entries,
                                               QObject *parent)
    : AbstractCommand(nullptr, parent)
    , m_musicFolder(musicFolder)
    , m_entries(entries)
{
    // Registration happens once for all instances, even when commands are built on several
    // threads.
    static std::once_flag once;
    std::call_once(once, [] {
        qRegisterMetaType<CardAudioDeleteCommandResult>("kyv::vyro::comm::CardAudioDeleteCommandResult");
    });
}

CardAudioDeleteCommand::~CardAudioDeleteCommand() = default;

void CardAudioDeleteCommand::mainProcess()
{
    using Step = CardAudioDeleteCommandResult;
    const QString directoryPath = m_musicFolder.absoluteFilePath(CardAudioControlFile::fileName);
    CardAudioControlFile directory;
    directory.initialize();
    const file::AbstractFile::Error::E read = directory.loadFromFile(directoryPath);
    if (read != file::AbstractFile::Error::None) {
        // Saving what was not read would write an empty directory over the card's.
        m_result.step = Step::DirectoryRead;
        m_result.fileError = read;
        setErrorCode(CommandErrorCode::SourceUnreadable);
        finish();
        return;
    }

    for (const CardAudioInfo &wanted : m_entries) {
        if (wanted.m_audioType == 0)
            continue;
        // Matching compares the whole record, so an entry changed on the card since the list was
        // taken counts as gone. The index stays valid because deleteDataFile never removes the
        // entry from the list.
        const int index = directory.entries().indexOf(wanted);
        if (index < 0)
            continue;
        if (!directory.deleteDataFile(m_musicFolder, index)) {
            m_result.step = Step::FileDelete;
            setErrorCode(CommandErrorCode::TargetUnwritable);
            break;
        }
        ++m_result.deletedCount;
    }

    // This also runs after a failed removal, so the entries of files already deleted are still
    // dropped from the saved directory.
    directory.clearNoExistPlayOnlyFileInfos(m_musicFolder);
    const file::AbstractFile::Error::E saved = directory.saveToFileWithPermissionControl(directoryPath);
    // A save error is reported only when no earlier step failed, so the first failure stays in the
    // result.
    if (saved != file::AbstractFile::Error::None && m_result.step == Step::Done) {
        m_result.step = Step::DirectorySave;
        m_result.fileError = saved;
        setErrorCode(etc::ErrorConverter::AbstractFileErrorToCommandErrorCode(saved));
    }
    finish();
}

QVariant CardAudioDeleteCommand::result() const
{
    CardAudioDeleteCommandResult r = m_result;
    r.errorCode = errorCode();
    return QVariant::fromValue(r);
}

}  // namespace kyv::vyro::comm

#include "moc_cardaudiodeletecommand.cpp"
