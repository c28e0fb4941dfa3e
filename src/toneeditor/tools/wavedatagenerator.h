#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <QtGlobal>

namespace kyv::ted::data {

class HeavyProcessMessenger;

// One file of the wave memory image: its name, how many bytes it may hold (all ones: no
// limit) and the area number recorded for the waves it holds.
struct WaveDataDivisionInfo {
    WaveDataDivisionInfo(QString fileName, quint64 capacity, qint32 area)
        : fileName(std::move(fileName))
        , capacity(capacity)
        , area(area)
    { }

    QString fileName;
    quint64 capacity;
    qint32 area;
};

// Lays the sample data of many waves out as the keyboard's wave memory image: the waves
// one after another in two division files ("wavedata2.bin", area 1, at most 16,777,184
// bytes, then "wavedata.bin", area 0), each wave inside one 16 MiB bank, NDPCM waves on
// 512-byte boundaries. Where each wave landed (area, address, size) is written as a C
// source table of WaveData entries, one per wave in input order, and every stretch of
// fill as a line of the report: "<base name>\t<kind>\t<bytes>", kind "byBinDiv" (0xFF
// up to the first file's capacity), "byBank" (zeros up to the next bank) or "byNDPCM"
// (0xFF up to the next 512-byte boundary). A wave of 16 MiB or more cannot lie inside
// one bank: it gets the line "<base name>\ttooLarge\t<bytes>", is not written, and its
// entry has size 0 at the position it would have started.
class WaveDataGenerator
{
public:
    static constexpr quint64 kBankSize = quint64(1) << 24;
    static constexpr qint64 kCopyBufferSize = 1024 * 1024;
    // The prefix of the working folder's name in the system's temporary folder.
    static const QString &workingFolderPrefix();

    // The integers execute() throws.
    enum Failure : int {
        DivisionFileNotWritten = 1,
        ReportNotWritten = 3,
    };

    WaveDataGenerator() = delete;

    // The division files, in the order they are filled.
    static const QList<WaveDataDivisionInfo> &divisions();

    static quint32 currentBankNumber(quint64 address);
    static bool isSameBank(quint64 a, quint64 b);
    static quint64 nextBankStartAddress(quint64 address);

    // Runs on the calling thread until done; that is the GUI thread, as for every user of
    // the parameter-set data model. paramFiles: the wave-parameter set files,
    // one per wave, in layout order (a wave's base name is its file name up to the first
    // dot); waveDataFolder holds each wave's data file "<base name><suffix>.wavedata",
    // read in pieces, never whole. A set file that cannot be read lays its wave out
    // with the default format; a data file that cannot be read counts as empty.
    //
    // Progress goes out through the messenger (i / n after wave i, 1.0 at the end). A
    // cancel (the messenger's cancelSignal() during the run, or its canceled flag) stops
    // the run before the next wave and returns false; the output files are then left as
    // they were. True when the output is written. A caller that shows a progress window
    // lets its events through from a slot on progressSignal() (with the rest of the
    // program blocked, e.g. by a modal window), so that the window paints and a
    // confirmed Cancel reaches the run.
    //
    // The output appears all together or not at all (each file replaced atomically, the
    // previous files kept on any failure). Failures throw: the integer
    // DivisionFileNotWritten when a division file cannot be written, ReportNotWritten
    // when the report cannot, otherwise an error text (a QString). The working folder
    // for the WaveData sets is removed on every exit.
    static bool execute(const QStringList &paramFiles, const QString &waveDataFolder,
                        const QString &outputFolder, const QString &cSourcePath, const QString &reportPath,
                        HeavyProcessMessenger *messenger = nullptr);
};

}  // namespace kyv::ted::data
