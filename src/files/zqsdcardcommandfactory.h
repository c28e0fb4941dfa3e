#pragma once

#include "comm/sdcardcommandfactory.h"

namespace kyv::vyro::file {

// Builds FileCopyCommand, WaveFileCopyToSdCommand and RecordedAudioExportCommand for the
// communicator.
class ZqSdCardCommandFactory : public comm::SdCardCommandFactory
{
public:
    QSharedPointer<comm::AbstractCommand> createFileCopy(const QString &sourcePath, const QString &name,
                                                         const QString &suffix, const QDir &destinationFolder,
                                                         quint64 byteLimit) const override;
    QSharedPointer<comm::AbstractCommand> createWaveFileCopyToSd(const QString &sourcePath, const QDir &cardFolder,
                                                                 int playOnlyIndex, quint64 byteLimit) const override;
    QSharedPointer<comm::AbstractCommand> createRecordedAudioExport(const QString &cardFilePath,
                                                                    const QString &exportName,
                                                                    const QDir &exportFolder,
                                                                    quint64 byteLimit) const override;
    bool connectConversionControls(comm::AbstractCommand *command, QObject *canceller, const char *cancelSignal,
                                   QObject *suspender, const char *suspendSignal) const override;
};

// Makes the communicator's SD-card calls build their commands through
// ZqSdCardCommandFactory. Called once at start-up (and by tests); further calls change
// nothing.
void registerSdCardCommandFactory();

}  // namespace kyv::vyro::file
