/*
 * Brings a source WAV onto the card in a fixed order: readability and writability probes, the
 * directory entry count, a header check and a free-space estimate, then conversion through the
 * work files, the copy under a new name, and the directory update. Each step reports failure by
 * throwing a CommandErrorCode, which mainProcess catches into the command's error code. m_stage is
 * shared state: each step sets it before it can report progress, and relayConvertProgressInfo maps
 * it to a band of the 0–100 scale. A failed copy is removed from the card unless the directory
 * already names it, and every work file is removed at the end.
 */
#include "files/wavefilecopytosdcommand.h"

#include "base/availablefilename.h"
#include "base/directorymanager.h"
#include "base/diskinformation.h"
#include "base/errorconverter.h"
#include "base/regularfile.h"
#include "files/audio/waveconverter.h"
#include "files/audio/wavefileheader.h"
#include "files/cardaudiocontrolfile.h"
#include "files/sdaudiofileattribute.h"

#include <QDebug>
#include <QLoggingCategory>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryFile>

// A progress report outside a converting stage is a fault worth a look while developing,
// not a line on a normal run.
Q_LOGGING_CATEGORY(lcWaveCopyToSd, "zq.files.cardcopy", QtInfoMsg)

namespace kyv::vyro::comm {

using etc::ErrorConverter;
using file::CardAudioControlFile;
using file::CardAudioInfo;
using file::WaveFileHeader;

namespace {

constexpr quint16 s_dstChannelCount = 2;
constexpr quint16 s_dstBitRate = 16;
constexpr quint32 s_dstSamplingRate = 44100;
constexpr qint64 kWaveFileCopyBlockSize = 1024;
constexpr quint64 PlainHeaderSize = 44;

// Turns a parse result other than Success into the mapped command error, thrown.
void raiseParse(file::WaveParseResult::E result)
{
    if (result != file::WaveParseResult::Success)
        throw ErrorConverter::waveParseResultToCommandError(result);
}

// Same for file errors: only None passes without a throw.
void raiseFile(file::FileError::E error)
{
    if (error != file::FileError::None)
        throw ErrorConverter::AbstractFileErrorToCommandErrorCode(error);
}

}  // namespace

WaveFileCopyToSdCommand::WaveFileCopyToSdCommand(const QString &sourcePath, const QDir &cardFolder,
                                                 int playOnlyIndex, quint64 byteLimit, QObject *parent)
    : FileCopyCommand(sourcePath, QString(), byteLimit, QDir(), QString(), QString(), parent)
    , m_cardFolder(cardFolder)
    , m_playOnlyIndex(playOnlyIndex)
    , m_converter(std::make_unique<audio::WaveConverter>())
{
    // The work files are children of the command, so Qt deletes them with it; convertWaveFile uses
    // indexes 1 to 3.
    for (int i = 0; i < WorkFileCount; ++i)
        m_workFiles.append(new QTemporaryFile(this));
    // A direct connection runs the relay in the emitting thread at the moment of the emit, so it
    // still reads the m_stage that is current for that report.
    connect(this, &FileCopyCommand::progressByDouble, this, &WaveFileCopyToSdCommand::relayConvertProgressInfo,
            Qt::DirectConnection);
    // Our own slot: a failure here is a programming error, which the converter has
    // already reported by name.
    [[maybe_unused]] const bool hooked = m_converter->setProgressSlot(this, SLOT(relayConvertProgressInfo(double)));
    Q_ASSERT(hooked);
}

WaveFileCopyToSdCommand::~WaveFileCopyToSdCommand() = default;

void WaveFileCopyToSdCommand::cancel()
{
    // The converter is cancelled too, so a running conversion step stops as well as the block
    // copies.
    FileCopyCommand::cancel();
    m_converter->cancel();
}

void WaveFileCopyToSdCommand::mainProcess()
{
    try {
        {
            // Only checks that the source opens as a regular file; it is closed again at the end
            // of this block.
            QFile source(m_sourcePath);
            if (!etc::RegularFile::open(source))
                throw CommandErrorCode::SourceUnreadable;
        }
        {
            // A throwaway temporary file proves the card folder is writable before any work
            // starts; it is deleted when the block ends.
            QTemporaryFile probe(outputDir().absoluteFilePath(QStringLiteral("qt_temp.XXXXXX")));
            if (!probe.open())
                throw CommandErrorCode::TargetUnwritable;
        }
        checkControlFileCount();

        WaveFileHeader header;
        raiseParse(header.parse(m_sourcePath));
        if (!header.availablePlayTimeOnKeyboardPlayer() || !header.hasImportableSound())
            throw CommandErrorCode::Format;
        // Kept because convertWaveFile points m_sourcePath at the converted work file, and the
        // display name comes from the user's file name.
        m_initialSourcePath = m_sourcePath;

        // The result is 16-bit stereo at 44100 Hz: as many bytes per frame as that takes,
        // and as many frames as the rate conversion makes of the source's.
        const quint64 frames = header.m_dataSize / header.m_blockAlign;
        // Example: 8-bit mono at 22050 Hz with 22050 data bytes and blockAlign 1 gives 22050
        // frames, 22050·44100/22050+1 = 44101 output frames, and 44101·16·2/8 + 44 = 176448 bytes
        // needed.
        const quint64 outFrames = frames * s_dstSamplingRate / header.m_sampleRate + 1;
        const quint64 estimate = outFrames * s_dstBitRate * s_dstChannelCount / 8 + PlainHeaderSize;
        if (etc::DiskInformation(outputDir()).m_availableBytes < estimate)
            throw CommandErrorCode::TargetUnwritable;

        // Afterwards m_sourcePath is the converted file, so the second parse checks the result
        // rather than the source.
        convertWaveFile();
        raiseParse(header.parse(m_sourcePath));
        if (!header.availableOnKeyboardPlayer())
            throw CommandErrorCode::Format;

        // The copy's progress reports fall in the last band, 85 to 100.
        m_stage = 7;
        copyWaveFile();
        updateControlFile(header);
        setErrorCode(CommandErrorCode::None);
    } catch (CommandErrorCode::T e) {
        setErrorCode(e);
    } catch (...) {
        setErrorCode(CommandErrorCode::Unexpected);
    }
    // A file that made it into the directory is kept; otherwise the copy is removed. It is
    // detached first because attach left it read-only.
    if (errorCode() != CommandErrorCode::None && !m_destinationCommitted && !m_destinationPath.isEmpty()
        && QFileInfo::exists(m_destinationPath)) {
        etc::SdAudioFileAttribute::detach(m_destinationPath);
        if (!QFile::remove(m_destinationPath))
            qWarning() << "could not remove" << m_destinationPath << "after a failed copy";
    }
    // Runs on success and failure alike, so no work file outlives the command.
    for (int i = 0; i < m_workFiles.size(); ++i)
        removeWorkFile(i);
    finish();
}

void WaveFileCopyToSdCommand::checkControlFileCount()
{
    if (!isControlFileCountCheckingRequired())
        return;
    CardAudioControlFile directory;
    directory.initialize();
    raiseFile(directory.loadFromFile(m_cardFolder.absoluteFilePath(CardAudioControlFile::fileName)));
    // With 999 entries or more there is no room for another one, so the copy is refused before any
    // conversion.
    if (directory.count() >= MaxDirectoryEntries)
        throw CommandErrorCode::TargetUnwritable;
}

void WaveFileCopyToSdCommand::prepareWorkFile(QTemporaryFile &work)
{
    // Opening a QTemporaryFile creates it and fixes its name; closing keeps the file, so the
    // converter can write to that path.
    if (!work.open())
        throw CommandErrorCode::TargetUnwritable;
    work.close();
}

void WaveFileCopyToSdCommand::removeWorkFile(int index)
{
    QTemporaryFile *work = m_workFiles.at(index);
    work->close();
    // A work file that was never opened has no name and nothing on disk to remove.
    if (!work->fileName().isEmpty())
        work->remove();
}

void WaveFileCopyToSdCommand::getUniformedWaveFile(const QString &source, QTemporaryFile &work)
{
    WaveFileHeader header;
    raiseParse(header.parse(source));
    if (!work.open())
        throw CommandErrorCode::TargetUnwritable;
    QFile in(source);
    if (!etc::RegularFile::open(in)) {
        work.close();
        throw CommandErrorCode::SourceUnreadable;
    }
    try {
        // The work file may hold an earlier result, so it is truncated before the new header goes
        // in.
        work.resize(0);
        const QByteArray head = WaveFileHeader::createHeader(header.m_dataSize, header.m_sampleRate,
                                                             header.m_bitsPerSample, header.m_channels);
        if (work.write(head) != head.size())
            throw CommandErrorCode::TargetUnwritable;
        if (!in.seek(header.m_dataOffset))
            throw CommandErrorCode::SourceUnreadable;
        // The data chunk with its pad byte, and nothing after it.
        const qint64 total = qint64(header.m_dataEnd) - qint64(header.m_dataOffset) + 1;
        qint64 copied = 0;
        while (copied < total) {
            const QByteArray block = in.read(qMin(kWaveFileCopyBlockSize, total - copied));
            if (block.isEmpty())
                break;
            if (work.write(block) != block.size())
                throw CommandErrorCode::TargetUnwritable;
            copied += block.size();
            // A short block is the last one the source has; it ends the loop before the report and
            // cancel check, and the 1.0 below covers it.
            if (block.size() < kWaveFileCopyBlockSize)
                break;
            emit progressByDouble(double(copied) / double(total));
            if (canceled())
                throw CommandErrorCode::Canceled;
        }
        if (!work.flush())
            throw CommandErrorCode::TargetUnwritable;
        emit progressByDouble(1.0);
    } catch (...) {
        in.close();
        work.close();
        throw;
    }
    in.close();
    work.close();
}

QString WaveFileCopyToSdCommand::convertStep(int stage, const QString &input, int workIndex, Operation operation)
{
    // Set before anything else, so every progress report the converter sends during this step
    // lands in this stage's band.
    m_stage = stage;
    QTemporaryFile &work = *m_workFiles.at(workIndex);
    prepareWorkFile(work);
    const QString output = work.fileName();
    audio::WaveConvertResult::E result = audio::WaveConvertResult::Unsupported;
    switch (operation) {
    case Stereoize: result = m_converter->stereoize(input, output); break;
    case BitDepth: result = m_converter->convertBitRate(input, output, s_dstBitRate); break;
    case SampleRate: result = m_converter->convertSamplingRate(input, output, s_dstSamplingRate); break;
    case Normalize: result = m_converter->normalize(input, output); break;
    }
    // NothingToDo means the input already has the wanted form; the input path is passed on and
    // this step's work file stays empty.
    if (result == audio::WaveConvertResult::NothingToDo)
        return input;
    if (result != audio::WaveConvertResult::Done)
        throw ErrorConverter::waveConverterResultToCommandError(result);
    return output;
}

void WaveFileCopyToSdCommand::convertWaveFile()
{
    m_stage = 0;
    // Stage 0 (band 0–10) is the plain copy into work file 1; the steps that follow read from it.
    getUniformedWaveFile(m_sourcePath, *m_workFiles.at(1));
    QString current = m_workFiles.at(1)->fileName();

    current = convertStep(3, current, 2, Stereoize);
    // Once stereoizing has written work file 2, the plain copy in file 1 is no longer needed.
    if (current == m_workFiles.at(2)->fileName())
        removeWorkFile(1);
    current = convertStep(2, current, 3, BitDepth);
    // Once file 3 holds the result, both earlier files can go; removeWorkFile skips any file that
    // was never opened.
    if (current == m_workFiles.at(3)->fileName()) {
        removeWorkFile(1);
        removeWorkFile(2);
    }
    current = convertStep(4, current, 4, SampleRate);

    m_sourcePath = current;
    // Stage 6 has no progress band, so a report during the re-parse is only logged at debug level.
    m_stage = 6;
}

void WaveFileCopyToSdCommand::copyWaveFile()
{
    const etc::DirectoryManager manager(m_cardFolder.absolutePath());
    // An empty name means no free name could be found, and the copy is refused.
    m_cardFileName = manager.getRandomUniqueFileName(QStringLiteral("WV7"), false, QStringLiteral("_"));
    if (m_cardFileName.isEmpty())
        throw CommandErrorCode::TargetUnwritable;
    m_destinationPath = m_cardFolder.absoluteFilePath(m_cardFileName);
    const CommandErrorCode::T code = copyToNewFile(m_sourcePath, m_destinationPath, m_byteLimit);
    if (code != CommandErrorCode::None)
        throw code;
    // Protection goes on only after a complete copy; mainProcess lifts it again if a later step
    // fails.
    etc::SdAudioFileAttribute::attach(m_destinationPath);
}

void WaveFileCopyToSdCommand::updateControlFile(WaveFileHeader &header)
{
    const QString directoryPath = m_cardFolder.absoluteFilePath(CardAudioControlFile::fileName);
    CardAudioControlFile directory;
    directory.initialize();
    raiseFile(directory.loadFromFile(directoryPath));

    // The name up to its first dot: "My.Song.wav" shows as "My".
    QString displayName = etc::AvailableFileName::toAvailableDataName(QFileInfo(m_initialSourcePath).baseName());
    // Cut or space-padded to exactly DisplayNameLength characters before the uniqueness check, so
    // names compare at their stored width.
    displayName = displayName.leftJustified(CardAudioInfo::DisplayNameLength, QLatin1Char(' '), true);
    displayName = directory.getUniqueDisplayName(displayName);

    const QFileInfo cardFile(m_cardFileName);
    CardAudioInfo entry;
    entry.m_fileName = cardFile.completeBaseName();
    entry.m_extension = cardFile.suffix();
    entry.m_audioType = header.audioType();
    // Sizes above the largest qint32 are stored as that maximum.
    entry.m_dataSize = qint32(qMin<quint32>(header.m_dataSize, quint32(std::numeric_limits<qint32>::max())));
    // Whole seconds: e.g. 1,764,000 data bytes / 4 per frame / 44100 Hz = 10.
    entry.m_playTime = qint32(header.m_dataSize / header.m_blockAlign / header.m_sampleRate);
    entry.m_displayName = displayName;

    QString replacedFile;
    // The old entry's file path is taken before the entry is overwritten, since afterwards it is
    // gone from the directory.
    if (const CardAudioInfo *old = directory.getPlayOnlyData(m_playOnlyIndex)) {
        replacedFile = CardAudioControlFile::audioFilePath(m_cardFolder, *old);
        directory.replacePlayOnlyData(m_playOnlyIndex, entry);
    } else {
        directory.append(entry);
    }
    raiseFile(directory.saveToFileWithPermissionControl(directoryPath));

    // The directory now names the new file, which must stay whatever happens next; the
    // replaced audio file goes last, and a refused removal is reported.
    m_destinationCommitted = true;
    if (!replacedFile.isEmpty() && QFileInfo::exists(replacedFile)) {
        etc::SdAudioFileAttribute::detach(replacedFile);
        if (!QFile::remove(replacedFile)) {
            // The old file is protected again so that it stays as it was; the new copy stays too
            // because it is already committed.
            etc::SdAudioFileAttribute::attach(replacedFile);
            throw CommandErrorCode::TargetUnwritable;
        }
    }
}

QDir WaveFileCopyToSdCommand::outputDir() const
{
    return m_cardFolder;
}

bool WaveFileCopyToSdCommand::isControlFileCountCheckingRequired() const
{
    return true;
}

void WaveFileCopyToSdCommand::relayConvertProgressInfo(double current)
{
    int base = 0;
    int weight = 0;
    switch (m_stage) {
    // Bands in time order: plain copy 0–10, stereo 10–20, bit depth 20–35, sample rate 35–85, card
    // copy 85–100; e.g. stage 4 at 0.5 gives 35 + 25 = 60.
    case 0: base = 0; weight = 10; break;
    case 2: base = 20; weight = 15; break;
    case 3: base = 10; weight = 10; break;
    case 4: base = 35; weight = 50; break;
    case 7: base = 85; weight = 15; break;
    default:
        qCDebug(lcWaveCopyToSd) << "ineffective phase: WaveFileCopyToSdCommand::relayConvertProgressInfo";
        return;
    }
    // The fraction is assumed to lie in 0..1; the int cast drops the fraction of a percent.
    emit progress2(int(base + weight * current), 100);
}

}  // namespace kyv::vyro::comm

#include "moc_wavefilecopytosdcommand.cpp"
