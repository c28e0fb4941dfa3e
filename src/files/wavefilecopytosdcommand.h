#pragma once

#include "files/filecopycommand.h"

#include <QDir>
#include <QList>
#include <QString>

#include <memory>

class QTemporaryFile;

namespace kyv::vyro::audio {
class WaveConverter;
}
namespace kyv::vyro::file {
class WaveFileHeader;
}

namespace kyv::vyro::comm {

// Brings a WAV file onto the keyboard's SD card: converts it to 16-bit stereo 44100 Hz in
// work files, copies the result into the card's music folder under a new name
// "_XXXXXXX.WV7", protects it, and enters it in the card's "VALKOWAV.DIR" (appending, or
// replacing a play-only entry). Progress goes out as progress2(percent, 100); cancel
// stops at the next block or conversion report and leaves nothing on the card.
class WaveFileCopyToSdCommand : public FileCopyCommand
{
    Q_OBJECT

public:
    static constexpr int MaxDirectoryEntries = 999;
    static constexpr int WorkFileCount = 10;

    WaveFileCopyToSdCommand(const QString &sourcePath, const QDir &cardFolder, int playOnlyIndex,
                            quint64 byteLimit, QObject *parent = nullptr);
    ~WaveFileCopyToSdCommand() override;

    void mainProcess() override;
    audio::WaveConverter *converter() const { return m_converter.get(); }
    QString cardFileName() const { return m_cardFileName; }
    int stage() const { return m_stage; }

public slots:
    void cancel() override;
    virtual void relayConvertProgressInfo(double current);

signals:
    void progress2(int done, int total);

protected:
    enum Operation { Stereoize, BitDepth, SampleRate, Normalize };

    virtual void convertWaveFile();
    virtual void copyWaveFile();
    virtual void updateControlFile(file::WaveFileHeader &header);
    virtual QDir outputDir() const;
    virtual bool isControlFileCountCheckingRequired() const;

    // Raises the mapped error when the directory file cannot be loaded or holds 999
    // entries or more.
    void checkControlFileCount();
    // Plain copy of the source's samples behind a canonical 44-byte header.
    void getUniformedWaveFile(const QString &source, QTemporaryFile &work);
    // Opens and closes a work file so that it exists (7 when it cannot).
    void prepareWorkFile(QTemporaryFile &work);
    void removeWorkFile(int index);
    // One conversion step; returns the path that holds its result.
    QString convertStep(int stage, const QString &input, int workIndex, Operation operation);

    QList<QTemporaryFile *> m_workFiles;
    QDir m_cardFolder;
    QString m_cardFileName;
    int m_playOnlyIndex;
    QString m_initialSourcePath;
    std::unique_ptr<audio::WaveConverter> m_converter;
    int m_stage = 0;
    // Set once the directory file names the copied file: from then on it is never removed.
    bool m_destinationCommitted = false;
};

}  // namespace kyv::vyro::comm
