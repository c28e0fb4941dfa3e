/*
 * Tests WaveConverter, which rewrites PCM WAV files. Its operations change bit depth with dither,
 * make mono stereo or drop extra channels, normalize, give the file a plain header, cut it to a
 * frame count, and convert the sample rate. Each operation returns a Result::E. The tests check
 * the samples written, and that refused cases write nothing. Progress, cancel and suspend run
 * through Qt signals or a ConversionControl, some from a worker thread. WarningLog captures Qt
 * warnings so tests can check how an unusable signal or slot is reported. A seeded random
 * generator makes the dither, and so the exact expected samples, repeatable.
 */
#include "files/audio/waveconverter.h"
#include "files/audio/wavefileheader.h"
#include "wavtestutil.h"

#include <QRandomGenerator>
#include <QStringList>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <atomic>
#include <thread>

using kyv::vyro::audio::ConversionControl;
using kyv::vyro::audio::WaveConverter;
using kyv::vyro::etc::MemoryLikeFile;
using kyv::vyro::file::WaveFileHeader;
using kyv::vyro::file::WaveParseResult;
using Result = WaveConverter::Result;
using namespace wavtest;

namespace {

class ProgressReceiver : public QObject
{
    Q_OBJECT
public slots:
    // Keeps only the latest value. last stays -1 when no report arrived, which shows the slot was
    // never connected.
    void onProgress(double v) { last = v; }

public:
    double last = -1;
};

// Collects the warnings logged while it lives.
class WarningLog
{
public:
    // The handler is a plain function with no object, so it reaches the list through the static
    // s_lines; only one WarningLog can collect at a time. The previous handler is kept so the
    // destructor can put it back.
    WarningLog() { s_lines = &m_lines, m_previous = qInstallMessageHandler(&WarningLog::handle); }
    ~WarningLog()
    {
        // The previous handler is restored first and s_lines then cleared. handle checks s_lines,
        // so a late call appends nothing.
        qInstallMessageHandler(m_previous);
        s_lines = nullptr;
    }
    const QStringList &lines() const { return m_lines; }

private:
    static void handle(QtMsgType type, const QMessageLogContext &, const QString &message)
    {
        // Only warnings are kept. While the log lives, other message types are neither collected
        // nor passed to the previous handler.
        if (type == QtWarningMsg && s_lines)
            s_lines->append(message);
    }
    static inline QStringList *s_lines = nullptr;
    QStringList m_lines;
    QtMessageHandler m_previous = nullptr;
};

class WaveConverterTest : public ::testing::Test
{
protected:
    QString path(const QString &name) const { return m_dir.filePath(name); }
    QString wav(const QString &name, int bits, int channels, quint32 rate, const std::vector<qint64> &s)
    {
        EXPECT_TRUE(writeFile(path(name), pcmWav(bits, channels, rate, s)));
        return path(name);
    }
    WaveFileHeader header(const QString &file)
    {
        WaveFileHeader h;
        EXPECT_EQ(h.parse(file), WaveParseResult::Success);
        return h;
    }
    QTemporaryDir m_dir;
    // The fixed seed makes the dither noise the same on every run, which lets ConvertsBitDepth
    // expect exact samples.
    QRandomGenerator m_random{12345};
};

}  // namespace

TEST(WaveConverterSamples, ReadsAndWritesEveryDepth)
{
    QTemporaryDir dir;
    QFile f(dir.filePath("s.bin"));
    ASSERT_TRUE(f.open(QIODevice::ReadWrite));
    const QByteArray bytes = QByteArray::fromHex("7f" "80" "0080" "ffff" "000080" "ffff7f" "00000080");
    f.write(bytes);
    MemoryLikeFile<unsigned char> file(&f);
    // Each case reads one sample of the given byte width and bit depth at a byte offset. The seven
    // samples follow one another through the sixteen bytes written.
    struct Case {
        qint64 pos;
        unsigned bytes;
        unsigned short bits;
        qint64 value;
    } const cases[] = {
        {0, 1, 8, -1}, {1, 1, 8, 0}, {2, 2, 16, -32768}, {4, 2, 16, -1},
        {6, 3, 24, -8388608}, {9, 3, 24, 8388607}, {12, 4, 32, -2147483647LL - 1},
    };
    for (const Case &c : cases)
        EXPECT_EQ(WaveConverter::read1Sample(file, c.pos, c.bytes, c.bits), c.value) << c.pos;
    // Writing back what was read (through the toward-zero truncation) restores the bytes.
    for (const Case &c : cases)
        WaveConverter::write1Sample(file, c.pos, double(c.value) + (c.value < 0 ? -0.7 : 0.7),
                                    c.bytes, c.bits);
    // Pushes pending writes to f before f is read directly.
    file.flush();
    f.seek(0);
    EXPECT_EQ(f.readAll(), bytes);
}

TEST_F(WaveConverterTest, ConvertsBitDepth)
{
    // Widening scales by the depth difference: 8 → 16 turns 127 into 32512 = 127·256. In 16 → 24,
    // 1000 gives 256000, while −1000 gives −255999, one step toward zero.
    struct Case {
        int from, to;
        std::vector<qint64> in, out;
    } const cases[] = {
        {8, 16, {0, -1, 127, -128}, {0, -255, 32512, -32767}},
        // Positive samples keep their top byte; negative ones mostly move one step toward
        // zero, since the dithered value is truncated.
        {16, 8, {0x1234, -0x1234, 0x7FFF, -0x8000}, {0x12, -0x12, 0x7F, -0x7F}},
        {16, 24, {1000, -1000}, {256000 + 0, -256000 + 1}},
        {24, 16, {0x123456, -0x123456}, {0x1234, -0x1234}},
        {16, 32, {-1}, {-65535}},
        {32, 16, {-2147483647LL - 1, 0x7FFFFFFF}, {-32767, 32767}},
    };
    for (const Case &c : cases) {
        const QString src = wav("in.wav", c.from, 1, 22050, c.in);
        WaveConverter converter;
        converter.setRandomGenerator(&m_random);
        // All cases are mono at 22050 Hz. The header must show the new depth, the unchanged rate
        // and a data size of samples × bytes per sample, e.g. 4 × 2 = 8 bytes for 8 → 16.
        ASSERT_EQ(converter.convertBitRate(src, path("out.wav"), c.to), Result::Done) << c.from << c.to;
        const WaveFileHeader h = header(path("out.wav"));
        EXPECT_EQ(h.m_bitsPerSample, c.to);
        EXPECT_EQ(h.m_dataSize, c.in.size() * quint32(c.to / 8));
        EXPECT_EQ(h.m_sampleRate, 22050u);
        EXPECT_EQ(readSamples(path("out.wav")), c.out) << c.from << "->" << c.to;
    }
}

TEST_F(WaveConverterTest, ReportsWhyItDidNotConvert)
{
    const QString mono16 = wav("m16.wav", 16, 1, 44100, {1, 2, 3, 4});
    const QString stereo16 = wav("s16.wav", 16, 2, 44100, {1, 2, 3, 4});
    const QString mono12 = wav("m12.wav", 12, 1, 44100, {16, 32});
    ASSERT_TRUE(writeFile(path("junk.wav"), "RIFF junk"));
    const QString missing = path("missing.wav"), unwritable = path("no/folder/out.wav"), out = path("o.wav");
    // One converter serves every case, and each lambda captures it and the paths by reference.
    // Same depth, already stereo, same rate or a cut not shorter give NothingToDo. A 12-bit source
    // or 20-bit target gives UnsupportedBitDepth. A non-WAV source, or a mono source for rate
    // conversion, gives Unsupported.
    WaveConverter c;
    struct Case {
        const char *name;
        std::function<Result::E()> run;
        Result::E expected;
    } const cases[] = {
        {"same depth", [&] { return c.convertBitRate(mono16, out, 16); }, Result::NothingToDo},
        {"12-bit source", [&] { return c.convertBitRate(mono12, out, 16); }, Result::UnsupportedBitDepth},
        {"20-bit target", [&] { return c.convertBitRate(mono16, out, 20); }, Result::UnsupportedBitDepth},
        {"junk source", [&] { return c.convertBitRate(path("junk.wav"), out, 8); }, Result::Unsupported},
        {"missing source", [&] { return c.convertBitRate(missing, out, 8); }, Result::SourceUnreadable},
        {"unwritable destination", [&] { return c.convertBitRate(mono16, unwritable, 8); },
         Result::DestinationUnwritable},
        {"stereo already", [&] { return c.stereoize(stereo16, out); }, Result::NothingToDo},
        {"stereoize missing", [&] { return c.stereoize(missing, out); }, Result::SourceUnreadable},
        {"same rate", [&] { return c.convertSamplingRate(stereo16, out, 44100); }, Result::NothingToDo},
        {"rate of mono", [&] { return c.convertSamplingRate(mono16, out, 42819); }, Result::Unsupported},
        {"rate unwritable", [&] { return c.convertSamplingRate(stereo16, unwritable, 42819); },
         Result::DestinationUnwritable},
        {"cut longer", [&] { return c.cut(mono16, out, 5); }, Result::NothingToDo},
        {"cut unwritable", [&] { return c.cut(mono16, unwritable, 2); }, Result::DestinationUnwritable},
        {"uniformize junk", [&] { return c.uniformize(path("junk.wav"), out); }, Result::Unsupported},
        {"normalize missing", [&] { return c.normalize(missing, out); }, Result::SourceUnreadable},
    };
    for (const Case &k : cases)
        EXPECT_EQ(k.run(), k.expected) << k.name;
    // No case, NothingToDo included, may create the destination.
    EXPECT_FALSE(QFile::exists(out)) << "a refused conversion wrote its destination";
}

TEST_F(WaveConverterTest, StereoizesMonoAndDropsExtraChannels)
{
    // Mono samples are doubled into both channels. With three or four channels only the first two
    // of each frame are kept, so {1,2,3,4},{11,12,13,14} becomes {1,2},{11,12}.
    struct Case {
        int channels;
        std::vector<qint64> in, out;
    } const cases[] = {
        {1, {5, -6, 7}, {5, 5, -6, -6, 7, 7}},
        {4, {1, 2, 3, 4, 11, 12, 13, 14}, {1, 2, 11, 12}},
        {3, {-1, -2, -3}, {-1, -2}},
    };
    for (const Case &c : cases) {
        for (int bits : {8, 16, 24}) {
            const QString src = wav("in.wav", bits, c.channels, 44100, c.in);
            WaveConverter converter;
            ASSERT_EQ(converter.stereoize(src, path("out.wav")), Result::Done);
            const WaveFileHeader h = header(path("out.wav"));
            EXPECT_EQ(h.m_channels, 2);
            EXPECT_EQ(h.m_bitsPerSample, bits);
            // Three mono frames at 24 bits become six samples, 18 bytes of data.
            EXPECT_EQ(h.m_dataSize, c.out.size() * quint32(bits / 8));
            EXPECT_EQ(readSamples(path("out.wav")), c.out) << c.channels << " " << bits;
        }
    }
}

TEST_F(WaveConverterTest, NormalizesUpToThreeAndAHalf)
{
    // The cases fit a gain of positive full scale over the largest magnitude, capped at 3.5. 8192
    // would need about 4, so it gets 3.5: 8192 → 28672 and 100 → 350. 16383 gets 32767/16383, and
    // −100 becomes −200 after truncation. In 8 bits, −64 gets 127/64, so 32 becomes 63.5,
    // truncated to 63. A −32768 peak or silence leaves nothing to do.
    struct Case {
        int bits;
        std::vector<qint64> in;
        Result::E result;
        std::vector<qint64> out;
    } const cases[] = {
        {16, {8192, -8192, 100, 0}, Result::Done, {28672, -28672, 350, 0}},  // quarter scale
        {16, {16383, -100}, Result::Done, {32767, -200}},                     // gain 2.00006
        {16, {-32768, 5}, Result::NothingToDo, {}},
        {16, {0, 0}, Result::NothingToDo, {}},
        {8, {-64, 32}, Result::Done, {-127, 63}},
    };
    for (const Case &c : cases) {
        const QString src = wav("in.wav", c.bits, 1, 44100, c.in);
        WaveConverter converter;
        ASSERT_EQ(converter.normalize(src, path("out.wav")), c.result) << c.in[0];
        if (c.result == Result::Done) {
            EXPECT_EQ(readSamples(path("out.wav")), c.out) << c.in[0];
        }
    }
}

TEST_F(WaveConverterTest, UniformizesToAPlainHeader)
{
    // An 18-byte fmt chunk and a LIST chunk before odd-sized data.
    const QByteArray data("\x01\x02\x03\x04\x05\x06\x07", 7);
    // Two bytes appended to the fmt body make the 18-byte fmt chunk. The 7-byte data chunk is
    // odd-sized.
    const QByteArray src = riff(chunk("fmt ", fmtBody(1, 8000, 8) + le16(0)) + chunk("LIST", "INFOxx")
                                + chunk("data", data));
    ASSERT_TRUE(writeFile(path("in.wav"), src));
    // A longer older file in the destination's place leaves nothing behind.
    ASSERT_TRUE(writeFile(path("out.wav"), QByteArray(500, 'z')));
    WaveConverter converter;
    ASSERT_EQ(converter.uniformize(path("in.wav"), path("out.wav")), Result::Done);
    // The output is a fresh 44-byte header from createHeader (7 bytes, 8000 Hz, 8 bits, mono),
    // then the data and one pad byte. The LIST chunk and the extra fmt bytes are gone, and the
    // 500-byte old file is fully replaced.
    EXPECT_EQ(readFile(path("out.wav")),
              WaveFileHeader::createHeader(7, 8000, 8, 1) + data + QByteArray(1, '\0'));
}

TEST_F(WaveConverterTest, CutsToAFrameCount)
{
    const std::vector<qint64> s = {1, 2, 3, 4, 5, 6, 7, 8};  // four stereo frames
    const QString src = wav("in.wav", 16, 2, 44100, s);
    struct Case {
        unsigned frames;
        Result::E result;
        std::vector<qint64> out;
    } const cases[] = {
        {4, Result::Done, s}, {2, Result::Done, {1, 2, 3, 4}}, {0, Result::Done, {}}, {5, Result::NothingToDo, {}},
    };
    for (const Case &c : cases) {
        // Removing the destination first lets the refused case show that no file was written.
        QFile::remove(path("out.wav"));
        WaveConverter converter;
        ASSERT_EQ(converter.cut(src, path("out.wav"), c.frames), c.result) << c.frames;
        if (c.result != Result::Done) {
            EXPECT_FALSE(QFile::exists(path("out.wav")));
            continue;
        }
        EXPECT_EQ(readSamples(path("out.wav")), c.out) << c.frames;
        // 44 header bytes plus two bytes per sample: a cut file gets a plain header.
        EXPECT_EQ(QFileInfo(path("out.wav")).size(), 44 + qint64(c.out.size()) * 2);
    }
}

// Conversions walk the source once per mebibyte: progress, suspend and cancel happen there.
TEST_F(WaveConverterTest, ChecksCancelAndSuspendEachMebibyte)
{
    // 3 MiB of 16-bit mono is 1572864 samples, cycling from −1000 to 999.
    std::vector<qint64> s(3 * 1024 * 1024 / 2);  // 3 MiB of 16-bit mono
    for (size_t i = 0; i < s.size(); ++i)
        s[i] = qint64(i % 2000) - 1000;
    const QString src = wav("big.wav", 16, 1, 44100, s);

    std::vector<double> reports;
    WaveConverter converter;
    QObject::connect(&converter, &WaveConverter::progress, [&](double v) { reports.push_back(v); });
    ASSERT_EQ(converter.stereoize(src, path("out.wav")), Result::Done);
    ASSERT_EQ(reports.size(), 4u);  // at 1, 2 and 3 MiB, then the end
    // The first report comes after one of three mebibytes has been walked.
    EXPECT_NEAR(reports[0], 1.0 / 3, 0.01);
    EXPECT_EQ(reports.back(), 1.0);

    // Suspended at the first report, canceled meanwhile: ends when resumed, with result 2.
    ConversionControl control;
    control.suspendPoll = std::chrono::milliseconds(2);
    WaveConverter suspended;
    suspended.setControl(&control);
    std::atomic<int> seen{0};
    // DirectConnection runs the lambda in the worker thread, so suspended is already set when the
    // first emit returns there.
    QObject::connect(&suspended, &WaveConverter::progress, &suspended, [&](double) {
        control.suspended = true;
        ++seen;
    }, Qt::DirectConnection);
    std::atomic<int> result{-1};
    // result stays −1 until convertBitRate returns. It is atomic because this thread polls it.
    std::thread worker([&] { result = suspended.convertBitRate(src, path("out8.wav"), 8); });
    for (int i = 0; i < 10000 && seen == 0; ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    ASSERT_EQ(seen, 1) << "no progress report";
    // Cancels during the suspension. 50 ms later the result must still be −1: the converter is
    // still held.
    suspended.cancel();
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    EXPECT_EQ(result, -1);
    // Resuming lets the pending cancel end the conversion with Canceled. seen staying 1 shows no
    // further report came first.
    suspended.suspendChangeRequired(false);
    worker.join();
    EXPECT_EQ(result, Result::Canceled);
    EXPECT_EQ(seen, 1);
}

TEST_F(WaveConverterTest, SampleRateConversionFollowsCancelAndProgress)
{
    std::vector<qint64> s(2 * 150000);
    for (size_t i = 0; i < s.size(); ++i)
        s[i] = qint64(i % 3000) - 1500;
    const QString src = wav("in.wav", 16, 2, 44100, s);

    // Cancel through the canceller signal the owning command names.
    QObject canceller;
    WaveConverter converter;
    // setCanceller returns true for destroyed(). Emitting destroyed() by hand from the progress
    // lambda, once progress passes 0.3, cancels mid-conversion without deleting canceller.
    ASSERT_TRUE(converter.setCanceller(&canceller, SIGNAL(destroyed())));
    QObject::connect(&converter, &WaveConverter::progress, &converter, [&](double v) {
        if (v > 0.3)
            emit canceller.destroyed();
    });
    EXPECT_EQ(converter.convertSamplingRate(src, path("out.wav"), 42819), Result::Canceled);

    // Without a cancel it converts, its progress ending at 1.
    WaveConverter plain;
    double last = 0;
    QObject::connect(&plain, &WaveConverter::progress, [&](double v) { last = v; });
    EXPECT_EQ(plain.convertSamplingRate(src, path("out.wav"), 42819), Result::Done);
    // last is compared exactly: the final report is 1.0.
    EXPECT_EQ(last, 1.0);
    EXPECT_EQ(header(path("out.wav")).m_sampleRate, 42819u);
}

// sox both writes our inputs and reads our outputs; depth conversions agree with its own
// undithered ones within the one step our dither may add.
TEST_F(WaveConverterTest, AgreesWithSox)
{
    // Skips rather than fails when no sox program is found.
    if (soxProgram().isEmpty())
        GTEST_SKIP() << "sox is not installed (scripts/setup.sh installs it)";
    for (int bits : {8, 24}) {
        const QString src = path(QStringLiteral("sox%1.wav").arg(bits));
        // sox writes 0.2 s of a 300 Hz sine at −2 dB, mono at 44100 Hz, at 8 or 24 bits. A null
        // result means sox failed.
        ASSERT_FALSE(runSox({"-n", "-r", "44100", "-c", "1", "-b", QString::number(bits), "-t", "wavpcm", src,
                             "synth", "0.2", "sine", "300", "gain", "-2"})
                         .isNull());
        const QString stereo = path("stereo.wav"), deep = path("16.wav");
        WaveConverter converter;
        converter.setRandomGenerator(&m_random);
        ASSERT_EQ(converter.stereoize(src, stereo), Result::Done);
        // The source goes through stereoize and then to 16 bits, so both channels must match the
        // mono reference.
        ASSERT_EQ(converter.convertBitRate(stereo, deep, 16), Result::Done);
        const std::vector<qint32> ours = soxSamples32(deep);
        // -D turns off dither in sox. Its raw signed 16-bit output holds one sample per mono
        // frame.
        const QByteArray theirsRaw = runSox({"-D", src, "-b", "16", "-t", "s16", "-"});
        ASSERT_EQ(ours.size(), size_t(theirsRaw.size() / 2) * 2);
        for (size_t i = 0; i < ours.size(); ++i) {
            // ours is interleaved stereo, so both samples of a frame compare with theirs at i/2.
            // Dividing by 65536 brings ours to the 16-bit scale of theirs, and one step is allowed
            // for our dither.
            const int theirs = qFromLittleEndian<qint16>(theirsRaw.constData() + 2 * (i / 2));
            ASSERT_NEAR(ours[i] / 65536, theirs, 1) << bits << " sample " << i;
        }
    }
}

// A progress slot that cannot be connected is reported to the caller and in the log,
// naming the signal and the slot, instead of leaving the owner without progress.
TEST_F(WaveConverterTest, ReportsAProgressSlotItCannotConnect)
{
    const QString src = wav("in.wav", 16, 1, 44100, {1, -2, 3, -4});
    // slot is the SLOT string handed over, or nullptr for none, which is named "(none)". Only
    // onProgress(double) matches a slot of ProgressReceiver.
    struct Case {
        const char *slot;
        bool connects;
        const char *named;
    } const cases[] = {
        {SLOT(onProgress(double)), true, nullptr},
        {SLOT(onProgres(double)), false, "onProgres(double)"},      // misspelt
        {SLOT(onProgress(QString)), false, "onProgress(QString)"},  // wrong argument
        {nullptr, false, "(none)"},
    };
    for (const Case &c : cases) {
        ProgressReceiver receiver;
        WaveConverter converter;
        WarningLog log;
        // setProgressSlot returns whether it connected. The conversion runs and succeeds either
        // way.
        EXPECT_EQ(converter.setProgressSlot(&receiver, c.slot), c.connects) << c.named;
        ASSERT_EQ(converter.stereoize(src, path("out.wav")), Result::Done);
        // last becomes 1.0, the final report of the finished stereoize, only when connected;
        // otherwise it stays -1.
        EXPECT_EQ(receiver.last, c.connects ? 1.0 : -1.0);
        if (c.connects) {
            EXPECT_TRUE(log.lines().isEmpty()) << log.lines().join('\n').toStdString();
            continue;
        }
        // The last warning must name the signal progress(double) and the slot as written, or
        // "(none)".
        const QString ours = log.lines().isEmpty() ? QString() : log.lines().last();
        EXPECT_TRUE(ours.contains("progress(double)")) << ours.toStdString();
        EXPECT_TRUE(ours.contains(c.named)) << ours.toStdString();
    }
}

// The signals a sample-rate conversion follows are checked when they are handed over.
TEST_F(WaveConverterTest, ReportsCancelAndSuspendSignalsThatCannotDriveIt)
{
    QObject sender;
    WaveConverter converter;
    // Only destroyed() as canceller is accepted. A misspelt signal, a slot string, a suspend
    // signal with a QString argument and a null sender are all refused.
    struct Case {
        const char *name;
        std::function<bool()> set;
        bool accepted;
    } const cases[] = {
        {"cancel on destroyed()", [&] { return converter.setCanceller(&sender, SIGNAL(destroyed())); }, true},
        {"misspelt cancel signal", [&] { return converter.setCanceller(&sender, SIGNAL(destroyd())); }, false},
        {"slot code instead of signal", [&] { return converter.setCanceller(&sender, SLOT(deleteLater())); }, false},
        {"suspend on objectNameChanged(QString)",
         [&] { return converter.setSuspender(&sender, SIGNAL(objectNameChanged(QString))); }, false},
        {"suspend without sender", [&] { return converter.setSuspender(nullptr, SIGNAL(destroyed())); }, false},
    };
    for (const Case &c : cases) {
        WarningLog log;
        EXPECT_EQ(c.set(), c.accepted) << c.name;
        // Each refusal logs exactly one warning and an acceptance logs none. The warning contains
        // "SamplingFormatConverter::".
        EXPECT_EQ(log.lines().size(), c.accepted ? 0 : 1) << c.name;
        if (!c.accepted && !log.lines().isEmpty()) {
            EXPECT_TRUE(log.lines()[0].contains("SamplingFormatConverter::")) << log.lines()[0].toStdString();
        }
    }
}

#include "test_waveconverter.moc"
