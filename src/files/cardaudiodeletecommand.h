#pragma once

#include "comm/abstractcommand.h"
#include "files/abstractfile.h"
#include "files/cardaudioinfo.h"

#include <QDir>
#include <QList>
#include <QMetaType>

namespace kyv::vyro::comm {

// Outcome of a deletion of play-only audio from an SD card.
struct CardAudioDeleteCommandResult {
    // Which step stopped the deletion.
    enum Step : qint32 {
        Done = 0,
        DirectoryRead = 1,  // the directory file could not be read: nothing was touched
        FileDelete = 2,     // an audio file could not be removed (the ones before it are gone)
        DirectorySave = 3,  // the directory file could not be written
    };
    qint32 errorCode = CommandErrorCode::NoResult;
    qint32 step = Done;
    qint32 fileError = file::AbstractFile::Error::None;  // of DirectoryRead and DirectorySave
    int deletedCount = 0;
};

// Deletes play-only audio of an SD card on the communication worker, where the copies to
// the card run too, so the card's directory file has one writer at a time: a copy queued
// before the deletion has entered its file before the deletion reads the directory.
//
// The directory file is read when the command runs; each wanted entry is looked up in it
// by its record (an entry already gone is skipped), its audio file is removed, the
// entries whose files are missing are dropped and the directory is saved. A directory
// that cannot be read stops everything before any file is touched. No MIDI.
class CardAudioDeleteCommand : public AbstractCommand
{
    Q_OBJECT

public:
    CardAudioDeleteCommand(const QDir &musicFolder, const QList<file::CardAudioInfo> &entries,
                           QObject *parent = nullptr);
    ~CardAudioDeleteCommand() override;

    void mainProcess() override;
    QVariant result() const override;
    bool isRequiredClearMidiIn() const override { return false; }

private:
    QDir m_musicFolder;
    QList<file::CardAudioInfo> m_entries;
    CardAudioDeleteCommandResult m_result;
};

}  // namespace kyv::vyro::comm

Q_DECLARE_METATYPE(kyv::vyro::comm::CardAudioDeleteCommandResult)
