/*
 * Exports a card recording through the base command's pipeline with its own convert and copy
 * steps. convertWaveFile parses the source header and copies the file up to the end of its sample
 * data into work file 1. It then resamples into work file 2 and normalises into work file 3,
 * leaving the result in m_sourcePath. copyWaveFile copies that result in blocks to a unique ".WAV"
 * name in the export folder. m_stage tells relayConvertProgressInfo which slice of the 0 to 100
 * bar the current step fills.
 */
#include "files/recordedaudioexportcommand.h"

#include "base/availablefilename.h"
#include "base/directorymanager.h"
#include "base/errorconverter.h"
#include "base/regularfile.h"
#include "files/audio/wavefileheader.h"

#include <QDebug>
#include <QLoggingCategory>
#include <QFile>
#include <QTemporaryFile>

// A progress report outside a converting stage is a fault worth a look while developing,
// not a line on a normal run.
Q_LOGGING_CATEGORY(lcRecordedAudioExport, "zq.files.cardexport", QtInfoMsg)

namespace kyv::vyro::comm {

namespace {
// With 1024-byte blocks, a progress report every 4096 blocks comes about once per 4 MiB copied.
constexpr qint64 kRecordedAudioExportBlockSize = 1024;
}

RecordedAudioExportCommand::RecordedAudioExportCommand(const QString &cardFilePath, quint64 byteLimit,
                                                       const QString &exportName, const QDir &exportFolder,
                                                       QObject *parent)
    : WaveFileCopyToSdCommand(cardFilePath, QDir(), -1, byteLimit, parent)
    , m_exportName(exportName)
    , m_exportFolder(exportFolder)
{
}

void RecordedAudioExportCommand::convertWaveFile()
{
    // relayConvertProgressInfo has no range for stage 1, so progress reported while parsing is
    // only logged.
    m_stage = 1;
    file::WaveFileHeader header;
    const file::WaveParseResult::E parsed = header.parse(m_sourcePath);
    if (parsed != file::WaveParseResult::Success)
        throw etc::ErrorConverter::waveParseResultToCommandError(parsed);
    prepareWorkFile(*m_workFiles.at(1));

    m_stage = 0;
    const CommandErrorCode::T copied =
        copyToNewFile(m_sourcePath, m_workFiles.at(1)->fileName(), quint64(header.m_dataEnd) + 1);
    if (copied != CommandErrorCode::None)
        throw copied;

    QString current = m_workFiles.at(1)->fileName();
    current = convertStep(4, current, 2, SampleRate);
    // When the resampling step produced work file 2, work file 1 is no longer the current file and
    // can go.
    if (current == m_workFiles.at(2)->fileName())
        removeWorkFile(1);
    current = convertStep(5, current, 3, Normalize);

    // copyWaveFile reads from m_sourcePath, so it now names the last converted file.
    m_sourcePath = current;
    m_stage = 6;
}

void RecordedAudioExportCommand::copyWaveFile()
{
    const QString name = etc::AvailableFileName::get(m_exportName).trimmed();
    const etc::DirectoryManager manager(m_exportFolder.absolutePath());
    m_destinationPath = manager.getUniqueFilePath(name, QStringLiteral(".WAV"), true);
    // An empty path means no usable name could be found in the export folder.
    if (m_destinationPath.isEmpty())
        throw CommandErrorCode::TargetUnwritable;

    QFile in(m_sourcePath);
    QFile out(m_destinationPath);
    try {
        if (!etc::RegularFile::open(in))
            throw CommandErrorCode::SourceUnreadable;
        if (!out.open(QIODevice::ReadWrite | QIODevice::Truncate))
            throw CommandErrorCode::TargetUnwritable;
        // Using at least 1 keeps the progress division defined for an empty source.
        const double size = double(qMax<qint64>(1, in.size()));
        qint64 copied = 0;
        for (qint64 blocks = 0;; ++blocks) {
            const QByteArray block = in.read(kRecordedAudioExportBlockSize);
            if (in.error() != QFileDevice::NoError)
                throw CommandErrorCode::SourceUnreadable;
            if (out.write(block) != block.size())
                throw CommandErrorCode::TargetUnwritable;
            copied += block.size();
            // Block 0 reports first, and then every 4096th block does.
            if (blocks % 4096 == 0)
                emit progressByDouble(double(copied) / size);
            if (canceled())
                throw CommandErrorCode::Canceled;
            // A short or empty read ends the loop. A source whose size is a multiple of 1024 ends
            // on an empty block, and writing it returns 0, which matches its size.
            if (block.size() < kRecordedAudioExportBlockSize)
                break;
        }
        if (!out.flush())
            throw CommandErrorCode::TargetUnwritable;
        emit progressByDouble(1.0);
    } catch (...) {
        in.close();
        out.close();
        QFile::remove(m_destinationPath);
        throw;
    }
    in.close();
    out.close();
}

void RecordedAudioExportCommand::updateControlFile(file::WaveFileHeader &)
{
}

QDir RecordedAudioExportCommand::outputDir() const
{
    return m_exportFolder;
}

bool RecordedAudioExportCommand::isControlFileCountCheckingRequired() const
{
    return false;
}

void RecordedAudioExportCommand::relayConvertProgressInfo(double current)
{
    int base = 0;
    int weight = 0;
    // The stages split the bar as 0→0–5, 4→5–75, 5→75–95 and 7→95–100. For example, stage 4 with
    // current 0.5 emits 5 + 70 × 0.5 = 40.
    switch (m_stage) {
    case 0: base = 0; weight = 5; break;
    case 4: base = 5; weight = 70; break;
    case 5: base = 75; weight = 20; break;
    case 7: base = 95; weight = 5; break;
    default:
        qCDebug(lcRecordedAudioExport) << "ineffective phase: RecordedAudioExportCommand::relayConvertProgressInfo";
        return;
    }
    emit progress2(int(base + weight * current), 100);
}

}  // namespace kyv::vyro::comm

#include "moc_recordedaudioexportcommand.cpp"
