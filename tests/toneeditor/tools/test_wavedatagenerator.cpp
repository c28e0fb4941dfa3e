// The wave data generator: the layout of waves in the two division files (capacity,
// banks, NDPCM boundaries), the report, the C source table, cancel and failures.
#include "toneeditor/tools/heavyprocessmessenger.h"
#include "toneeditor/tools/progressbarform.h"
#include "toneeditor/tools/wavedatagenerator.h"
#include "toneeditor/tools/wavedatainfo.h"

#include "filesizelimit.h"
#include "messageboxrecorder.h"
#include "specialfiles.h"

#include <QDir>
#include <QFile>
#include <QPushButton>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <ostream>

// Report lines and file names read as text in failure messages.
inline void PrintTo(const QString &text, std::ostream *os)
{
    *os << '"' << text.toStdString() << '"';
}

namespace {

using kyv::ted::data::HeavyProcessMessenger;
using kyv::ted::data::NdpcmWaveDataInfo;
using kyv::ted::data::WaveDataGenerator;
using kyv::ted::data::WaveDataInfo;

// The length of wavedata2.bin whenever a wave spills into wavedata.bin, 32 bytes short of kBank; a
// wave that would end past it moves to wavedata.bin.
constexpr qint64 kCapacity = 16777184;
// The bank size: in wavedata.bin no wave may reach past a multiple of this, and a wave of this
// size or more is reported tooLarge.
constexpr qint64 kBank = 16777216;

// One input wave: format picks the data file's suffix through suffixFor, and the field notes tell
// the fixture which files to leave out.
struct Wave {
    const char *name;
    const char *format;  // nullptr: no set file
    qint64 size;  // below 0: no data file
};

struct Entry {
    int area;
    qint64 address;
    qint64 size;
    bool operator==(const Entry &) const = default;
};

// Lets gtest print an Entry as {area, address, size} when two lists differ.
void PrintTo(const Entry &e, std::ostream *os)
{
    *os << "{" << e.area << ", " << e.address << ", " << e.size << "}";
}

// Gives the suffix the generator appends to a wave's name for its format, or an empty suffix when
// the wave has no set file.
QString suffixFor(const char *format)
{
    return format ? WaveDataInfo::forWaveFormat(QString::fromLatin1(format))->suffix() : QString();
}

// The bytes of a synthetic wave: a pattern at both ends, zeros (a hole) between.
QByteArray pattern(qint64 size, int seed)
{
    // Caps the pattern at 4096 bytes, so a 16 MiB wave costs two small writes and a resize; the
    // int cast never sees more than 4096.
    QByteArray bytes(int(std::min<qint64>(size, 4096)), Qt::Uninitialized);
    for (qsizetype i = 0; i < bytes.size(); ++i)
        bytes[i] = char((i * 7 + seed * 31 + 1) & 0xFF);
    return bytes;
}

class WaveDataGeneratorTest : public ::testing::Test
{
protected:
    // Each fixture gets its own temporary root with params, waves, out and tmp folders.
    WaveDataGeneratorTest()
        : oldTmp(qgetenv("TMPDIR"))
    {
        for (const char *sub : {"params", "waves", "out", "tmp"})
            QDir(root.path()).mkpath(QString::fromLatin1(sub));
        // The run's working folder goes here, where the tests can see it.
        qputenv("TMPDIR", QFile::encodeName(path("tmp")));
    }
    // Puts TMPDIR back as it was, unsetting it when it had not been set, so later tests do not use
    // this fixture's removed folder.
    ~WaveDataGeneratorTest() override
    {
        if (oldTmp.isNull())
            qunsetenv("TMPDIR");
        else
            qputenv("TMPDIR", oldTmp);
    }

    QString path(const QString &relative) const { return QDir(root.path()).filePath(relative); }
    QString out(const QString &name) const { return path(QStringLiteral("out/") + name); }

    // Each set file in a folder of its own, so that two waves may share a name.
    QStringList makeInputs(const QList<Wave> &waves)
    {
        QStringList params;
        for (qsizetype i = 0; i < waves.size(); ++i) {
            const Wave &w = waves.at(i);
            const QString name = QString::fromLatin1(w.name);
            const QString folder = path(QStringLiteral("params/%1").arg(i));
            QDir().mkpath(folder);
            const QString set = folder + QLatin1Char('/') + name + QStringLiteral(".waveparam");
            // A set file is written only when the wave has a format, but its path is still
            // returned, so a nullptr format reaches the generator as a missing set file.
            if (w.format) {
                QFile file(set);
                EXPECT_TRUE(file.open(QIODevice::WriteOnly));
                file.write("|WAVEPARAM_WAVE_FORMAT|0\t" + QByteArray(w.format) + '\n');
            }
            params.append(set);
            // Files of the other formats' names, which the wave must not take.
            for (const char *other : {"_e", "_n", ""})
                if (QString::fromLatin1(other) != suffixFor(w.format))
                    writeData(name + QLatin1String(other), 77, 99);
            // A negative size writes no data file, so the wave's entry must come out with size 0.
            if (w.size >= 0)
                writeData(name + suffixFor(w.format), w.size, int(i));
        }
        return params;
    }
    // Writes the pattern at both ends with a zero hole between. For example, size 10000 gives 4096
    // pattern bytes, 1808 zeros from the resize, and the pattern again at offset 5904. A size up
    // to 4096 is just the pattern, and size 0 gives an empty file.
    void writeData(const QString &stem, qint64 size, int seed)
    {
        QFile file(path(QStringLiteral("waves/") + stem + QStringLiteral(".wavedata")));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        const QByteArray ends = pattern(size, seed);
        file.write(ends);
        if (size > ends.size()) {
            ASSERT_TRUE(file.resize(size));
            file.seek(size - ends.size());
            file.write(ends);
        }
    }
    // Reads a wave back as written, or gives empty bytes when the file is missing, which equals a
    // zero-size slice.
    QByteArray dataOf(const QString &stem) const
    {
        QFile file(path(QStringLiteral("waves/") + stem + QStringLiteral(".wavedata")));
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }

    // All outputs go to out/, so outputFiles sees every file the run leaves behind.
    bool run(const QStringList &params, HeavyProcessMessenger *messenger = nullptr)
    {
        return WaveDataGenerator::execute(params, path("waves"), path("out"), out("wavedata.c"),
                                          out("report.txt"), messenger);
    }

    // A missing file reads as empty, so a missing output shows up as a size mismatch rather than
    // an error.
    static QByteArray readAll(const QString &file)
    {
        QFile f(file);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
    // Parses each table entry by its three commented numbers, in the order they appear, which the
    // tests compare against the order of the waves.
    QList<Entry> entries() const
    {
        static const QRegularExpression entry(
            QStringLiteral("(\\d+), // area\\s+(\\d+), // address\\s+(\\d+), // size"));
        QList<Entry> list;
        const QString text = QString::fromLatin1(readAll(out("wavedata.c")));
        for (auto it = entry.globalMatch(text); it.hasNext();) {
            const auto m = it.next();
            list.append({m.captured(1).toInt(), m.captured(2).toLongLong(), m.captured(3).toLongLong()});
        }
        return list;
    }
    // The final newline leaves an empty last piece, which removeLast drops; an empty report gives
    // an empty list.
    QStringList report() const
    {
        const QString text = QString::fromUtf8(readAll(out("report.txt")));
        EXPECT_TRUE(text.isEmpty() || text.endsWith(QLatin1Char('\n')));
        QStringList lines = text.split(QLatin1Char('\n'));
        lines.removeLast();
        return lines;
    }
    // Lists what the generator left in the redirected TMPDIR; every run must leave it empty.
    QStringList leftInTemp() const
    {
        return QDir(path("tmp")).entryList(QDir::AllEntries | QDir::NoDotAndDotDot);
    }
    // Hidden files are listed too, so a leftover hidden temporary file in out/ fails the
    // comparisons.
    QStringList outputFiles() const { return QDir(path("out")).entryList(QDir::Files | QDir::Hidden); }

    QTemporaryDir root;
    QByteArray oldTmp;
};

// report holds the expected lines as name, reason and fill size separated by tabs; size2 and size
// are the expected lengths of the two division files.
struct LayoutCase {
    const char *what;
    QList<Wave> waves;
    QList<Entry> entries;
    QStringList report;
    qint64 size2;  // wavedata2.bin
    qint64 size;  // wavedata.bin
};

TEST_F(WaveDataGeneratorTest, LaysWavesOut)
{
    // Worked cases. A of 16777000 bytes leaves 184 bytes below kCapacity, so B of 185 moves to
    // wavedata.bin at 0, and those 184 bytes are filled and reported as byBinDiv. In the NDPCM
    // capacity case, B pads 120 bytes to 16776704 and ends at 16776804. C would then pad to
    // 16777216 and overflow, so it moves, and the fill is kCapacity - 16776804 = 380. B ending at
    // kBank - 1 leaves C of one byte ending exactly on kBank, which counts as crossing, so C goes
    // to kBank.
    const QList<LayoutCase> cases = {
        {"no waves", {}, {}, {}, 0, 0},
        {"a wave ending at the first file's capacity stays there",
         {{"A", "PCM", kCapacity}},
         {{1, 0, kCapacity}},
         {},
         kCapacity,
         0},
        {"one byte more fills the first file and starts the second",
         {{"A", "PCM", 16777000}, {"B", "PCM", 185}},
         {{1, 0, 16777000}, {0, 0, 185}},
         {"B\tbyBinDiv\t184"},
         kCapacity,
         185},
        {"a first wave larger than the capacity",
         {{"A", "PCM", kCapacity + 1}},
         {{0, 0, kCapacity + 1}},
         {"A\tbyBinDiv\t16777184"},
         kCapacity,
         kCapacity + 1},
        {"a wave ending on a bank boundary moves to the next bank",
         {{"A", "PCM", kCapacity + 1}, {"B", "DPCM", 30}, {"C", "PCM", 1}},
         {{0, 0, kCapacity + 1}, {0, kCapacity + 1, 30}, {0, kBank, 1}},
         {"A\tbyBinDiv\t16777184", "C\tbyBank\t1"},
         kCapacity,
         kBank + 1},
        {"NDPCM waves start on 512-byte boundaries, others right after",
         {{"A", "PCM", 100}, {"B", "NDPCM", 1000}, {"C", "EDPCM", 10}, {"D", "NDPCM", 5}, {"E", "Store", 3}},
         {{1, 0, 100}, {1, 512, 1000}, {1, 1512, 10}, {1, 1536, 5}, {1, 1541, 3}},
         {"B\tbyNDPCM\t412", "D\tbyNDPCM\t14"},
         1544,
         0},
        {"the NDPCM fill counts in the capacity test",
         {{"A", "PCM", 16776584}, {"B", "NDPCM", 100}, {"C", "NDPCM", 300}},
         {{1, 0, 16776584}, {1, 16776704, 100}, {0, 0, 300}},
         {"B\tbyNDPCM\t120", "C\tbyBinDiv\t380"},
         kCapacity,
         300},
        {"the NDPCM fill counts in the bank test",
         {{"A", "PCM", 16777000}, {"B", "PCM", kBank - 600}, {"C", "NDPCM", 550}},
         {{1, 0, 16777000}, {0, 0, kBank - 600}, {0, kBank, 550}},
         {"B\tbyBinDiv\t184", "C\tbyBank\t600"},
         kCapacity,
         kBank + 550},
        {"EDPCM Reverse reads the _e file",
         {{"A", "EDPCM Reverse", 10}, {"B", "NDPCM", 20}},
         {{1, 0, 10}, {1, 512, 20}},
         {"B\tbyNDPCM\t502"},
         532,
         0},
        {"a wave of 16 MiB or more is reported and not laid out",
         {{"A", "PCM", kBank}, {"B", "PCM", 10}, {"C", "NDPCM", kBank + 1}},
         {{1, 0, 0}, {1, 0, 10}, {1, 10, 0}},
         {"A\ttooLarge\t16777216", "C\ttooLarge\t16777217"},
         10,
         0},
        {"missing files and a repeated name",
         {{"A", nullptr, 5}, {"B", "NDPCM", -1}, {"C", "PCM", 3}, {"C", "PCM", 3}},
         {{1, 0, 5}, {1, 512, 0}, {1, 512, 3}, {1, 515, 3}},
         {"B\tbyNDPCM\t507"},
         518,
         0},
    };
    for (const LayoutCase &c : cases) {
        SCOPED_TRACE(c.what);
        // Each case starts from empty inputs and outputs, so files from the previous case cannot
        // be matched. tmp is not cleared, so anything left there fails the last check.
        QDir(path("out")).removeRecursively();
        QDir(path("waves")).removeRecursively();
        QDir(path("params")).removeRecursively();
        for (const char *sub : {"params", "waves", "out"})
            QDir(root.path()).mkpath(QString::fromLatin1(sub));
        const QStringList params = makeInputs(c.waves);
        HeavyProcessMessenger messenger;
        QList<double> progress;
        QObject::connect(&messenger, &HeavyProcessMessenger::progressSignal,
                         [&](double v) { progress.append(v); });

        // run returns false only on a cancel, so every layout case must succeed.
        ASSERT_TRUE(run(params, &messenger));

        EXPECT_EQ(entries(), c.entries);
        EXPECT_EQ(report(), c.report);
        const QByteArray file2 = readAll(out("wavedata2.bin"));
        const QByteArray file0 = readAll(out("wavedata.bin"));
        // Both division files exist even when empty, as in the case with no waves.
        EXPECT_TRUE(QFile::exists(out("wavedata2.bin")) && QFile::exists(out("wavedata.bin")));
        EXPECT_EQ(file2.size(), c.size2);
        EXPECT_EQ(file0.size(), c.size);
        // Exactly the four outputs, with nothing temporary beside them.
        EXPECT_EQ(outputFiles(), (QStringList{"report.txt", "wavedata.bin", "wavedata.c", "wavedata2.bin"}));
        const QString cSource = QString::fromLatin1(readAll(out("wavedata.c")));
        EXPECT_TRUE(cSource.contains(
            QStringLiteral("const WaveData WaveDataPresetData[PS_WAVEDATA_PRESET_NUM] = {")));
        // Every wave, even one reported tooLarge, gets exactly one table entry.
        EXPECT_EQ(cSource.count(QRegularExpression(QStringLiteral("// WaveData \\d+ "))), c.waves.size());

        // Each wave's bytes where its entry says, and the fill before it.
        ASSERT_EQ(entries().size(), c.waves.size());
        for (qsizetype i = 0; i < c.waves.size(); ++i) {
            const Entry e = c.entries.at(i);
            // A zero size skips the byte check, which covers tooLarge waves and missing data
            // files.
            const QByteArray &file = e.area == 1 ? file2 : file0;
            const QString name = QString::fromLatin1(c.waves.at(i).name);
            if (e.size > 0) {
                EXPECT_TRUE(file.mid(e.address, e.size) == dataOf(name + suffixFor(c.waves.at(i).format)))
                    << c.waves.at(i).name;
            }
            // For each report line naming this wave, its n fill bytes must sit right before the
            // wave, except that byBinDiv fill ends wavedata2.bin at kCapacity. byBank fill is zero
            // bytes and every other fill is 0xFF.
            for (const QString &line : c.report) {
                const QStringList f = line.split(QLatin1Char('\t'));
                if (f.at(0) != name || f.at(1) == QLatin1String("tooLarge"))
                    continue;
                const qint64 n = f.at(2).toLongLong();
                const QByteArray expected(int(n), f.at(1) == QLatin1String("byBank") ? '\0' : char(0xFF));
                if (f.at(1) == QLatin1String("byBinDiv"))
                    EXPECT_TRUE(file2.mid(kCapacity - n, n) == expected) << line.toStdString();
                else
                    EXPECT_TRUE(file.mid(e.address - n, n) == expected) << line.toStdString();
            }
        }
        ASSERT_FALSE(progress.isEmpty());
        // One progress value per wave plus the final 1.0, never decreasing.
        EXPECT_EQ(progress.size(), c.waves.size() + 1);
        EXPECT_EQ(progress.last(), 1.0);
        EXPECT_TRUE(std::is_sorted(progress.begin(), progress.end()));
        EXPECT_TRUE(leftInTemp().isEmpty()) << leftInTemp().join(QLatin1Char(' ')).toStdString();
    }
}

TEST_F(WaveDataGeneratorTest, BankAddresses)
{
    // Bank numbers and boundaries are whole multiples of kBank: kBank - 1 is still bank 0, and the
    // bank after kBank starts at 2 * kBank.
    EXPECT_EQ(WaveDataGenerator::currentBankNumber(0), 0u);
    EXPECT_EQ(WaveDataGenerator::currentBankNumber(kBank - 1), 0u);
    EXPECT_EQ(WaveDataGenerator::currentBankNumber(kBank), 1u);
    EXPECT_TRUE(WaveDataGenerator::isSameBank(kBank, 2 * kBank - 1));
    EXPECT_FALSE(WaveDataGenerator::isSameBank(kBank - 1, kBank));
    EXPECT_EQ(WaveDataGenerator::nextBankStartAddress(0), quint64(kBank));
    EXPECT_EQ(WaveDataGenerator::nextBankStartAddress(kBank), quint64(2 * kBank));

    const NdpcmWaveDataInfo ndpcm;
    // paddingSize is the distance up to the next multiple of 512, and zero when already on one:
    // 1000 needs 24 to reach 1024, and 1 needs 511.
    for (const auto &[position, fill] :
         {std::pair<quint64, qint64>{0, 0}, {1, 511}, {511, 1}, {512, 0}, {1000, 24}})
        EXPECT_EQ(ndpcm.paddingSize(position), fill) << position;
    const struct {
        const char *format;
        const char *suffix;
    } rules[] = {{"EDPCM", "_e"}, {"EDPCM Reverse", "_e"}, {"NDPCM", "_n"}, {"NDPCM EDPCM", "_e"},
                 {"ndpcm", ""},   {"PCM Reverse", ""},     {"", ""}};
    for (const auto &r : rules)
        EXPECT_EQ(suffixFor(r.format), QString::fromLatin1(r.suffix)) << r.format;
}

// A cancel between waves: by the progress window's confirmed Cancel, by the messenger
// itself, or already set before the run. The previous output stays as it was.
TEST_F(WaveDataGeneratorTest, CancelLeavesNoOutputAndNoWorkingFolder)
{
    // Before sets the flag ahead of the run, so not even the first progress report may arrive;
    // Window and Messenger cancel from inside the 0.25 report of four waves.
    enum Way { Window, Messenger, Before };
    for (Way way : {Window, Messenger, Before}) {
        SCOPED_TRACE(int(way));
        QDir(path("out")).removeRecursively();
        QDir().mkpath(path("out"));
        // An earlier wavedata.bin, which the cancelled run must leave with its old content.
        QFile old(out("wavedata.bin"));
        ASSERT_TRUE(old.open(QIODevice::WriteOnly));
        old.write("previous");
        old.close();
        const QStringList params =
            makeInputs({{"A", "PCM", 1000}, {"B", "NDPCM", 1000}, {"C", "PCM", 1000}, {"D", "PCM", 1000}});

        HeavyProcessMessenger messenger;
        kyv::ted::gui::ProgressBarForm form;
        form.connectToMessenger(&messenger);
        zqtest::MessageBoxRecorder boxes;
        boxes.answers = {QMessageBox::Yes};
        QList<double> progress;
        bool workingFolderSeen = false;
        // The connection is direct, since the messenger lives on this thread, so the slot runs
        // inside execute while the working folder still exists.
        QObject::connect(&messenger, &HeavyProcessMessenger::progressSignal, [&](double v) {
            progress.append(v);
            workingFolderSeen = leftInTemp().size() == 1 &&
                leftInTemp().first().startsWith(WaveDataGenerator::workingFolderPrefix());
            // Nothing is cancelled at 0.0, so exactly 0.0 and 0.25 are recorded before the run
            // stops.
            if (v < 0.25)
                return;
            // The Window way goes through the confirmation box answered Yes, so only it records a
            // box.
            if (way == Window)
                form.findChild<QPushButton *>(QStringLiteral("cancel"))->click();
            else if (way == Messenger)
                messenger.emitCancel();
        });
        if (way == Before)
            messenger.emitCancel();

        // A cancel makes execute return false rather than throw.
        EXPECT_FALSE(run(params, &messenger));

        EXPECT_EQ(progress, way == Before ? QList<double>{} : (QList<double>{0.0, 0.25}));
        EXPECT_EQ(workingFolderSeen, way != Before);
        EXPECT_EQ(outputFiles(), QStringList{QStringLiteral("wavedata.bin")});
        EXPECT_EQ(readAll(out("wavedata.bin")), QByteArray("previous"));
        EXPECT_TRUE(leftInTemp().isEmpty());
        EXPECT_EQ(boxes.shown.size(), way == Window ? 1 : 0);
    }
}

// Each case points one output at a folder that does not exist. The division file and report
// failures throw an int code, the C source failure throws text, and every case leaves out/ and tmp
// empty.
TEST_F(WaveDataGeneratorTest, FailuresThrowAndWriteNothing)
{
    const QStringList params = makeInputs({{"A", "PCM", 100}});
    const QString missing = path("no such folder");
    const struct {
        const char *what;
        QString outputFolder;
        QString cSource;
        QString report;
        std::optional<int> code;  // else an error text
    } cases[] = {
        {"output folder", missing, out("wavedata.c"), out("report.txt"),
         WaveDataGenerator::DivisionFileNotWritten},
        {"report", path("out"), out("wavedata.c"), missing + QStringLiteral("/report.txt"),
         WaveDataGenerator::ReportNotWritten},
        {"C source", path("out"), missing + QStringLiteral("/wavedata.c"), out("report.txt"), std::nullopt},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        std::optional<int> code;
        QString text;
        try {
            // With a null messenger the run has no one to report progress to or to cancel it.
            WaveDataGenerator::execute(params, path("waves"), c.outputFolder, c.cSource, c.report, nullptr);
            ADD_FAILURE() << "no failure";
        } catch (int e) {
            code = e;
        } catch (const QString &e) {
            text = e;
        }
        EXPECT_EQ(code, c.code);
        // Text is empty exactly when a code was expected, so only one kind of throw may happen per
        // case.
        EXPECT_EQ(text.isEmpty(), c.code.has_value());
        EXPECT_TRUE(outputFiles().isEmpty()) << outputFiles().join(QLatin1Char(' ')).toStdString();
        EXPECT_TRUE(leftInTemp().isEmpty());
    }
}

// A disk that fills up while the waves are copied: the run fails naming the output it
// could not write, and every earlier output stays as it was.
TEST_F(WaveDataGeneratorTest, AFullDiskKeepsTheEarlierOutputs)
{
    const QStringList params = makeInputs({{"A", "PCM", 100000}});
    const QStringList outputs = {QStringLiteral("report.txt"), QStringLiteral("wavedata.bin"),
                                 QStringLiteral("wavedata.c"), QStringLiteral("wavedata2.bin")};
    for (const QString &name : outputs) {
        QFile old(out(name));
        ASSERT_TRUE(old.open(QIODevice::WriteOnly));
        old.write("previous");
    }
    QString text;
    {
        // The limit is held only inside this block, so the checks below run without it; 64 KiB is
        // less than the 100000-byte wave.
        zqtest::FileSizeLimit full(64 * 1024);
        ASSERT_TRUE(full.applied());
        try {
            run(params);
            ADD_FAILURE() << "no failure";
        } catch (const QString &e) {
            text = e;
        } catch (...) {
            ADD_FAILURE() << "not told as text";
        }
    }
    // The text names wavedata2.bin as the output that could not be written.
    EXPECT_TRUE(text.startsWith(QStringLiteral("Cannot write %1: ").arg(out(QStringLiteral("wavedata2.bin")))))
        << text.toStdString();
    // All four outputs are still there with their old content, so none was replaced before the
    // failure.
    EXPECT_EQ(outputFiles(), outputs);
    for (const QString &name : outputs)
        EXPECT_EQ(readAll(out(name)), QByteArray("previous")) << name.toStdString();
    EXPECT_TRUE(leftInTemp().isEmpty());
}

TEST_F(WaveDataGeneratorTest, SpecialFilesAreNotReadAndDoNotBlock)
{
    // A's NDPCM data file becomes a link to a FIFO, and two set files become a FIFO and a link to
    // it; none of them may be read.
    const QStringList params = makeInputs({{"A", "NDPCM", 100}});
    QDir waves(path("waves"));
    QFile::remove(waves.filePath(QStringLiteral("A_n.wavedata")));
    QList<zqtest::SpecialFile> specials =
        zqtest::makeFifoAndLink(waves, QStringLiteral("fifo"), QStringLiteral("A_n.wavedata"));
    specials += zqtest::makeFifoAndLink(QDir(path("params")), QStringLiteral("B.waveparam"),
                                        QStringLiteral("C.waveparam"));
    ASSERT_EQ(specials.size(), 4);
    // The FIFO set files lay their waves out with the default format: "B.wavedata".
    zqtest::FifoWatchdog watchdog(specials);
    // Runs with A's real set file and the FIFO and link set files; the watchdog must not have had
    // to step in.
    ASSERT_TRUE(run({params.first(), specials.at(2).path, specials.at(3).path}));
    watchdog.stop();
    EXPECT_FALSE(watchdog.fired());
    // All three waves come out with no data at address 0, with no NDPCM padding since 0 is already
    // on a boundary.
    EXPECT_EQ(entries(), (QList<Entry>{{1, 0, 0}, {1, 0, 0}, {1, 0, 0}}));
}

}  // namespace
