/*
 * Lays wave sample data out in the division files and records where each wave landed. For each
 * parameter set file, in order, execute() picks the format's rules through WaveDataInfo. It then
 * decides where the wave starts: in the next division file, at the next bank, or after format
 * fill. It saves a WaveData set with area, address and size in a temporary folder and copies the
 * sample bytes. After the loop it writes the report and the C source built from the saved sets,
 * then commits every output. The helpers above turn each write failure into a text that names the
 * file.
 */
#include "toneeditor/tools/wavedatagenerator.h"

#include "base/regularfile.h"
#include "base/wholefilewriter.h"
#include "catalogue/psids.h"
#include "psdata/csourcegenerator.h"
#include "psdata/psdatacontainer.h"
#include "toneeditor/tools/heavyprocessmessenger.h"
#include "toneeditor/tools/wavedatainfo.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <atomic>
#include <memory>
#include <vector>

namespace kyv::ted::data {

namespace PS = kyv::vyro::sysex::PS;

namespace {

// Disconnects when the run ends, however it ends.
class ConnectionGuard
{
public:
    explicit ConnectionGuard(QMetaObject::Connection connection)
        : m_connection(std::move(connection))
    { }
    // Runs however execute() ends, even by a throw. The cancel lambda refers to a local of
    // execute() and must not run once that local is gone.
    ~ConnectionGuard() { QObject::disconnect(m_connection); }
    ConnectionGuard(const ConnectionGuard &) = delete;
    ConnectionGuard &operator=(const ConnectionGuard &) = delete;

private:
    QMetaObject::Connection m_connection;
};

void emitProgress(HeavyProcessMessenger *messenger, double value)
{
    if (messenger)
        emit messenger->progressSignal(value);
}

using kyv::vyro::etc::WholeFileWriter;

// A write into an output that failed (a full disk) is told with the output's name.
template<typename Write>
void waveDataWriteOrThrow(const WholeFileWriter &target, const Write &write)
{
    try {
        write();
    } catch (const QString &reason) {
        // The device's own error text is wrapped, so the message also names the output file.
        throw QStringLiteral("Cannot write %1: %2").arg(target.targetPath(), reason);
    }
}

// Copies size bytes from source to target through the buffer.
void waveDataCopyBytes(QFile &source, const QString &sourcePath, quint64 size, WholeFileWriter &target,
                       std::vector<char> &buffer)
{
    while (size > 0) {
        // Reads at most one buffer per pass: copying 3 MiB with the 1 MiB buffer takes three
        // passes.
        const qint64 want = qint64(std::min<quint64>(size, buffer.size()));
        const qint64 got = source.read(buffer.data(), want);
        // size was taken when the file was opened, so a read of 0 bytes before size is reached
        // means the file has shrunk since. A negative count is a read error.
        if (got <= 0)
            throw QStringLiteral("Cannot read %1: %2")
                .arg(sourcePath, got < 0 ? source.errorString() : QStringLiteral("the file became shorter"));
        if (target.write(buffer.data(), got) != got)
            throw QStringLiteral("Cannot write %1: %2").arg(target.targetPath(), target.errorString());
        size -= quint64(got);
    }
}

void waveDataCommitOrThrow(WholeFileWriter &file)
{
    if (!file.commit())
        throw QStringLiteral("Cannot write %1: %2").arg(file.targetPath(), file.errorString());
}

}  // namespace

const QString &WaveDataGenerator::workingFolderPrefix()
{
    static const QString prefix = QStringLiteral("zqtoneeditor_WaveOut_");
    return prefix;
}

const QList<WaveDataDivisionInfo> &WaveDataGenerator::divisions()
{
    static const QList<WaveDataDivisionInfo> s_divInfo = {
        WaveDataDivisionInfo(QStringLiteral("wavedata2.bin"), 0xFFFFE0, 1),
        WaveDataDivisionInfo(QStringLiteral("wavedata.bin"), ~quint64(0), 0),
    };
    return s_divInfo;
}

quint32 WaveDataGenerator::currentBankNumber(quint64 address)
{
    // The bits above the 24-bit bank offset: 0x01234567 lies in bank 1.
    return quint32(address >> 24);
}

bool WaveDataGenerator::isSameBank(quint64 a, quint64 b)
{
    return currentBankNumber(a) == currentBankNumber(b);
}

quint64 WaveDataGenerator::nextBankStartAddress(quint64 address)
{
    // Always the start of the following bank, even from a bank's first byte: 0x01000000 gives
    // 0x02000000.
    return (quint64(currentBankNumber(address)) + 1) << 24;
}

bool WaveDataGenerator::execute(const QStringList &paramFiles, const QString &waveDataFolder,
                                const QString &outputFolder, const QString &cSourcePath,
                                const QString &reportPath, HeavyProcessMessenger *messenger)
{
    // Set from whichever thread emits the cancel.
    std::atomic<bool> cancelRequested{false};
    // Declared after the flag, so it is destroyed first and the connection is gone before the flag
    // it writes.
    std::unique_ptr<ConnectionGuard> cancelConnection;
    if (messenger) {
        // A direct connection runs the lambda on whichever thread emits, hence the atomic flag.
        // The messenger's own canceled flag is polled as well.
        cancelConnection = std::make_unique<ConnectionGuard>(QObject::connect(
            messenger, &HeavyProcessMessenger::cancelSignal, messenger,
            [&cancelRequested] { cancelRequested = true; }, Qt::DirectConnection));
    }
    const auto canceled = [&] { return cancelRequested.load() || (messenger && messenger->isCanceled()); };

    // Every division file is opened up front, also those that receive no wave. Each is
    // written beside its target and replaces it only when the whole run succeeds.
    const QList<WaveDataDivisionInfo> &divs = divisions();
    const QDir outputDir(outputFolder);
    std::vector<std::unique_ptr<WholeFileWriter>> divFiles;
    for (const WaveDataDivisionInfo &div : divs) {
        auto file = std::make_unique<WholeFileWriter>(outputDir.filePath(div.fileName));
        // Opened before any input is read, so an unwritable output folder fails before any work is
        // done.
        if (!file->open(QIODevice::WriteOnly))
            throw int(DivisionFileNotWritten);
        divFiles.push_back(std::move(file));
    }

    PsDataContainer waveParam(PS::WaveParam);
    PsDataContainer waveData(PS::WaveData);
    waveData.unlock();

    // Private and unique; removed with everything in it when the run ends in any way.
    QTemporaryDir workingDir(
        QDir(QDir::tempPath()).filePath(workingFolderPrefix() + QStringLiteral("XXXXXX")));
    if (!workingDir.isValid())
        throw QStringLiteral("Cannot create a working folder: %1").arg(workingDir.errorString());

    const QDir waveDir(waveDataFolder);
    std::vector<char> buffer(kCopyBufferSize);
    QStringList report;
    QStringList setPaths;
    qsizetype d = 0;
    const qsizetype count = paramFiles.size();
    for (qsizetype i = 0; i < count; ++i) {
        // Checked once per wave, before it is placed. A cancel after the last wave is caught after
        // the loop, before any output is opened.
        if (canceled())
            return false;
        const QString &path = paramFiles.at(i);
        const QString baseName = QFileInfo(path).fileName().section(QLatin1Char('.'), 0, 0);

        bool loaded = false;
        if (kyv::vyro::etc::RegularFile::check(path)) {
            try {
                waveParam.load(path, baseName, PS::Preset, int(i));
                loaded = true;
            } catch (QFile::FileError) { }
        }
        // The container is reused for every wave. Clearing it keeps a failed load from taking over
        // the previous wave's format.
        if (!loaded)
            waveParam.clear(false);
        const std::shared_ptr<WaveDataInfo> rules =
            WaveDataInfo::forWaveFormat(waveParam.getData(PsId::WaveParam::WaveFormat, {}, 0));

        const QString dataPath =
            waveDir.filePath(PsDataContainer::baseNameToFileName(PS::WaveData, baseName + rules->suffix()));
        QFile source(dataPath);
        const bool readable = kyv::vyro::etc::RegularFile::open(source, QIODevice::ReadOnly);
        // An unreadable data file gives size 0. The wave still gets an entry and any format fill,
        // but no bytes are copied.
        const quint64 size = readable ? quint64(source.size()) : 0;

        WholeFileWriter *file = divFiles.at(d).get();
        quint64 address = quint64(file->pos());
        quint64 written = size;
        if (size >= kBankSize) {
            // Wherever it started, it would cross a bank boundary.
            report.append(baseName + QStringLiteral("\ttooLarge\t") + QString::number(size));
            written = 0;
        } else {
            // The NDPCM fill counts in both tests: the wave itself must fit.
            quint64 fill = quint64(rules->paddingSize(address));
            qint64 divisionFill = 0;
            // Only a division before the last can be left. Example: at 0xFFFF00, a 0x100-byte wave
            // would end at 0x1000000, past the capacity 0xFFFFE0. So 0xE0 bytes of 0xFF close the
            // first file, and the wave starts in the next one.
            if (d + 1 < divs.size() && divs.at(d).capacity < address + fill + size) {
                divisionFill = qint64(divs.at(d).capacity - address);
                waveDataWriteOrThrow(*file, [&] { writeRepeatedByte(file, divisionFill, char(0xFF)); });
                file = divFiles.at(++d).get();
                address = quint64(file->pos());
                // The fill depends on the start position, so it is worked out again for the new
                // file's position.
                fill = quint64(rules->paddingSize(address));
            }
            qint64 bankMove = 0;
            // Example: a wave at 0x00FFFF00 with 0x200 bytes would end in bank 1. It is placed at
            // 0x01000000 and 0x100 bytes are reported. The first division's capacity lies below
            // the first bank boundary, so a wave that passed the capacity test never moves here in
            // that file.
            if (!isSameBank(address, address + fill + size)) {
                const quint64 next = nextBankStartAddress(address);
                // The gap is left unwritten: the next write extends the file with zeros.
                if (!file->seek(qint64(next)))
                    throw QStringLiteral("Cannot write %1: %2").arg(file->targetPath(), file->errorString());
                bankMove = qint64(next - address);
                address = next;
            }
            qint64 formatFill = 0;
            // padding() reads the position itself. After a bank move, the fill is therefore taken
            // from the bank start, not from the fill worked out above.
            waveDataWriteOrThrow(*file, [&] { formatFill = rules->padding(file); });
            // The wave's start after all fill; this is the address the set records.
            address = quint64(file->pos());
            // Amounts of zero are skipped, so the report lists only fill that was applied, in the
            // order it was applied.
            const auto line = [&](const char *kind, qint64 n) {
                if (n != 0)
                    report.append(baseName + QLatin1Char('\t') + QLatin1String(kind) + QLatin1Char('\t') +
                                  QString::number(n));
            };
            line("byBinDiv", divisionFill);
            line("byBank", bankMove);
            line("byNDPCM", formatFill);
        }

        // One container is rewritten for each wave, and only area, address and size change. For a
        // tooLarge wave they are the current division, the current position and 0.
        waveData.setData(uint(divs.at(d).area), PsId::WaveData::InfoArea, {}, 0, false);
        waveData.setData(uint(address), PsId::WaveData::InfoAddress, {}, 0, false);
        waveData.setData(uint(written), PsId::WaveData::InfoSize, {}, 0, false);
        // Each set is named by its wave's index, so the names never clash and setPaths keeps input
        // order for the C source.
        const QString setPath = QDir(workingDir.path()).filePath(QString::number(i));
        try {
            waveData.save(setPath);
        } catch (QFile::FileError) {
            throw QStringLiteral("Cannot write %1").arg(setPath);
        }
        setPaths.append(setPath);

        if (written > 0)
            waveDataCopyBytes(source, dataPath, written, *file, buffer);
        // Sent once wave i is done, so the first wave reports 0.
        emitProgress(messenger, double(i) / double(count));
    }
    if (canceled())
        return false;

    // Opened only after the last cancel check, so a canceled run never starts the report.
    WholeFileWriter reportFile(reportPath);
    if (!reportFile.open(QIODevice::WriteOnly))
        throw int(ReportNotWritten);
    for (const QString &line : std::as_const(report)) {
        const QByteArray bytes = line.toUtf8() + '\n';
        if (reportFile.write(bytes) != bytes.size())
            throw int(ReportNotWritten);
    }

    WholeFileWriter cSourceFile(cSourcePath);
    if (!cSourceFile.open(QIODevice::WriteOnly))
        throw QStringLiteral("Cannot write %1: %2").arg(cSourcePath, cSourceFile.errorString());
    // Generated into memory first, so the whole text goes out in one checked write.
    QBuffer cSource;
    // The sets hold the places computed above, written as they are.
    CSourceGenerator::generate(PS::WaveData, PS::Preset, setPaths, &cSource, true,
                               CSourceGenerator::Values::AsStored);
    if (cSourceFile.write(cSource.data()) != cSource.data().size())
        throw QStringLiteral("Cannot write %1: %2").arg(cSourcePath, cSourceFile.errorString());

    // Commits come only after every output has been written in full. A throw or an early return
    // before this point discards them all.
    for (const auto &file : divFiles)
        waveDataCommitOrThrow(*file);
    waveDataCommitOrThrow(reportFile);
    waveDataCommitOrThrow(cSourceFile);

    emitProgress(messenger, 1.0);
    return true;
}

}  // namespace kyv::ted::data
