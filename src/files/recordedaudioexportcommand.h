#pragma once

#include "files/wavefilecopytosdcommand.h"

namespace kyv::vyro::comm {

// Brings a recording from the SD card to the computer: copies its samples, resamples to
// 44100 Hz, normalises and writes "<export name>.WAV" (numbered while taken) into the
// export folder.
class RecordedAudioExportCommand : public WaveFileCopyToSdCommand
{
    Q_OBJECT

public:
    RecordedAudioExportCommand(const QString &cardFilePath, quint64 byteLimit, const QString &exportName,
                               const QDir &exportFolder, QObject *parent = nullptr);

public slots:
    void relayConvertProgressInfo(double current) override;

protected:
    void convertWaveFile() override;
    void copyWaveFile() override;
    void updateControlFile(file::WaveFileHeader &header) override;
    QDir outputDir() const override;
    bool isControlFileCountCheckingRequired() const override;

    QString m_exportName;
    QDir m_exportFolder;
};

}  // namespace kyv::vyro::comm
