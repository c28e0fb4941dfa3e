#pragma once

#include "comm/abstractcommand.h"

#include <QDir>
#include <QSharedPointer>
#include <QString>

namespace kyv::vyro::comm {

// Builds the SD-card file commands (plain copy, WAV to the card, recording to the
// computer). They convert audio and write the card's directory file, which the file
// layer above this one does, so src/files implements this interface and registers it at
// start-up (kyv::vyro::file::registerSdCardCommandFactory()); until then the
// communicator's SD-card calls queue nothing.
class SdCardCommandFactory
{
public:
    virtual ~SdCardCommandFactory();

    // A copy of at most byteLimit bytes into the folder under a free name: the wanted
    // name, numbered while taken, followed by the suffix.
    virtual QSharedPointer<AbstractCommand> createFileCopy(const QString &sourcePath, const QString &name,
                                                           const QString &suffix, const QDir &destinationFolder,
                                                           quint64 byteLimit) const = 0;
    // A WAV file converted into the card's audio form and entered in the card folder's
    // directory file (replacing play-only entry playOnlyIndex, or appended for -1).
    virtual QSharedPointer<AbstractCommand> createWaveFileCopyToSd(const QString &sourcePath,
                                                                   const QDir &cardFolder, int playOnlyIndex,
                                                                   quint64 byteLimit) const = 0;
    // A recording of the card brought to "<export name>.WAV" in the export folder.
    virtual QSharedPointer<AbstractCommand> createRecordedAudioExport(const QString &cardFilePath,
                                                                      const QString &exportName,
                                                                      const QDir &exportFolder,
                                                                      quint64 byteLimit) const = 0;

    // Hands the canceller's and suspender's signals (string-named, either may be null) to
    // the audio conversion that a command of createWaveFileCopyToSd or
    // createRecordedAudioExport runs, so that they reach it while it runs. False, with a
    // warning, when a name does not connect.
    virtual bool connectConversionControls(AbstractCommand *command, QObject *canceller, const char *cancelSignal,
                                           QObject *suspender, const char *suspendSignal) const = 0;

    // The registered factory, or null. Registration may happen from any thread; the
    // factory must live until exit.
    static const SdCardCommandFactory *instance();
    static void setInstance(const SdCardCommandFactory *factory);
};

}  // namespace kyv::vyro::comm
