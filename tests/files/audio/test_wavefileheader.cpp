/*
 * Tests for a WAVE header reader and writer. The tests build byte images with the shared helpers
 * (riff, chunk, fmtBody, le16/le32), write them through the fixture into a temporary directory,
 * and call WaveFileHeader::parse. They then check the returned WaveParseResult and the fields
 * parse filled in, so every field check depends on a parse that came first. Other tests set fields
 * by hand to check the playability and import rules, or compare written headers byte by byte. When
 * sox is installed, the sample values are checked against sox in both directions: files sox writes
 * are read, and files the writer produces are read back by sox.
 */
#include "files/audio/waveconverter.h"
#include "files/audio/wavefileheader.h"
#include "specialfiles.h"
#include "wavtestutil.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

using kyv::vyro::file::WaveFileHeader;
using kyv::vyro::file::WaveParseResult;
using namespace wavtest;

namespace {

// Each test gets its own QTemporaryDir and counter. Every write() therefore lands in a fresh file,
// and no case can read bytes left by an earlier one.
class WaveFileHeaderTest : public ::testing::Test
{
protected:
    QString write(const QByteArray &bytes)
    {
        // The counter makes the names t0.wav, t1.wav and so on. It is never reset within a test,
        // so paths stay unique.
        const QString path = m_dir.filePath(QStringLiteral("t%1.wav").arg(m_count++));
        // EXPECT rather than ASSERT, because gtest's ASSERT macros only work in functions
        // returning void. A failed write is still reported, and the parse of the path then fails
        // on its own.
        EXPECT_TRUE(writeFile(path, bytes));
        return path;
    }
    QTemporaryDir m_dir;
    int m_count = 0;
};

// Builds a smpl chunk body. It is nine 32-bit fields (36 bytes), with `note` fourth, `loops`
// eighth and `samplerDataSize` ninth. Then come 24 bytes per loop, then `samplerDataSize` filler
// bytes. For example, smplBody(2, 0) is 36 + 48 = 84 bytes.
QByteArray smplBody(quint32 loops, quint32 samplerDataSize, quint32 note = 60)
{
    QByteArray b = le32(0) + le32(0) + le32(0) + le32(note) + le32(7) + le32(0) + le32(0) + le32(loops) +
        le32(samplerDataSize);
    // Loop i starts at 100·(i+1) and ends 50 frames later: loop 0 runs 100 to 150 and loop 1 runs
    // 200 to 250. The other fields are i and zeros.
    for (quint32 i = 0; i < loops; ++i)
        b += le32(i) + le32(0) + le32(100 * (i + 1)) + le32(100 * (i + 1) + 50) + le32(0) + le32(0);
    b += QByteArray(int(samplerDataSize), 'x');
    return b;
}

// A 16-bit stereo fmt chunk at 44100 Hz: 8 header bytes plus a 16-byte body.
const QByteArray kFmt16Stereo = chunk("fmt ", fmtBody(2, 44100, 16));
// Eight data bytes, which is two whole 4-byte frames of the stereo format above.
const QByteArray kData8 = chunk("data", QByteArray(8, '\1'));

// The extensible form of a fmt chunk: the plain 16 bytes (format tag 0xFFFE), the
// extension's size, valid bits, speaker mask and the sub-format's GUID (its first two
// bytes the plain form's tag), then `extra` bytes more.
QByteArray extensibleFmt(quint16 channels, quint32 rate, quint16 bits, quint16 validBits, quint16 subTag,
                         bool standardGuid = true, int extra = 0, qint64 extSize = -1)
{
    // The 14 bytes that follow the two tag bytes in the GUID. The second tail is there only so
    // that the sub-format is not the standard one.
    const QByteArray tail = standardGuid ? QByteArray::fromHex("000000001000800000aa00389b71")
                                         : QByteArray::fromHex("0000000011d3b3c6000c29a0b98a");
    QByteArray b = fmtBody(channels, rate, bits, 0xFFFE);
    // The extension size defaults to 22 + extra: 2 bytes of valid bits, 4 bytes of mask and 16
    // bytes of GUID. Passing extSize overrides it, so the declared size can contradict the bytes
    // present, as in "extension too short" with 10.
    b += le16(quint16(extSize >= 0 ? extSize : 22 + extra)) + le16(validBits) + le32(3) + le16(subTag) + tail;
    // The extra zero bytes go behind the GUID. The chunk grows by them, and the default extension
    // size already counts them.
    return chunk("fmt ", b + QByteArray(extra, '\0'));
}

// One row of a table-driven parse test. `name` is printed with any failure so a broken row can be
// found.
struct ParseCase {
    const char *name;
    QByteArray bytes;
    WaveParseResult::E expected;
};

}  // namespace

TEST_F(WaveFileHeaderTest, ParsesOrRejectsByTheChunkRules)
{
    // An 18-byte fmt body whose extension size is 0 describes nothing more, so it is read like the
    // plain 16-byte form.
    const QByteArray fmt18ext0 = chunk("fmt ", fmtBody(2, 44100, 16) + le16(0));
    // Extension size 2 claims two more bytes that the chunk does not hold, so the file is refused.
    const QByteArray fmt18ext2 = chunk("fmt ", fmtBody(2, 44100, 16) + le16(2));
    // 12 bytes of RIFF header + 24 of fmt + 16 of data = 52 bytes, with a RIFF size field of 44.
    const QByteArray wholeFile = riff(kFmt16Stereo + kData8);
    // Some rows show where tolerance ends. A RIFF size of 45 against 44 real bytes is refused. A
    // data chunk declaring 4000 bytes, with the RIFF size set to the real 44, is also refused. A
    // LIST chunk running past the end after fmt and data is taken. "sample rate 0" keeps its byte
    // rate consistent at 0 × 4 = 0, so only the rate is at fault. In "smpl size disagrees", the
    // chunk declares 88 bytes while the loop count and sampler data size add up to 36 + 48 + 0 =
    // 84.
    const ParseCase cases[] = {
        {"canonical", wholeFile, WaveParseResult::Success},
        {"18-byte fmt, extension 0", riff(fmt18ext0 + kData8), WaveParseResult::Success},
        {"18-byte fmt, extension 2", riff(fmt18ext2 + kData8), WaveParseResult::Unsupported},
        {"data before fmt", riff(kData8 + kFmt16Stereo), WaveParseResult::Success},
        {"RIFF size beyond the file", riff(kFmt16Stereo + kData8, wholeFile.size() - 8 + 1),
         WaveParseResult::Unsupported},
        {"truncated download", wholeFile.left(wholeFile.size() - 2), WaveParseResult::Unsupported},
        {"data chunk past the end", riff(kFmt16Stereo + chunk("data", QByteArray(8, 0), 4000), 4 + 24 + 16),
         WaveParseResult::Unsupported},
        {"other chunk past the end after fmt and data",
         riff(kFmt16Stereo + kData8 + chunk("LIST", QByteArray(4, 0), 4000)), WaveParseResult::Success},
        {"LIST before data", riff(kFmt16Stereo + chunk("LIST", "INFOabc") + kData8),
         WaveParseResult::Success},
        {"no data chunk", riff(kFmt16Stereo), WaveParseResult::Unsupported},
        {"no fmt chunk", riff(kData8), WaveParseResult::Unsupported},
        {"not RIFF", QByteArray("RIFX") + wholeFile.mid(4), WaveParseResult::Unsupported},
        {"not WAVE", wholeFile.left(8) + "AVI " + wholeFile.mid(12), WaveParseResult::Unsupported},
        {"float format", riff(chunk("fmt ", fmtBody(2, 44100, 32, 3)) + kData8),
         WaveParseResult::Unsupported},
        {"extensible format", riff(chunk("fmt ", fmtBody(2, 44100, 16, 0xFFFE)) + kData8),
         WaveParseResult::Unsupported},
        {"zero channels", riff(chunk("fmt ", fmtBody(0, 44100, 16, 1, 4)) + kData8),
         WaveParseResult::Unsupported},
        {"byte rate mismatch", riff(chunk("fmt ", fmtBody(2, 44100, 16, 1, 4, 1000)) + kData8),
         WaveParseResult::Unsupported},
        {"block align 0", riff(chunk("fmt ", fmtBody(2, 44100, 16, 1, 0, 0)) + kData8),
         WaveParseResult::Unsupported},
        {"sample rate 0", riff(chunk("fmt ", fmtBody(2, 0, 16, 1, 4, 0)) + kData8),
         WaveParseResult::Unsupported},
        {"fmt below 16 bytes", riff(chunk("fmt ", fmtBody(2, 44100, 16).left(14)) + kData8),
         WaveParseResult::Unsupported},
        {"smpl size disagrees", riff(kFmt16Stereo + chunk("smpl", smplBody(2, 0), 36 + 24 * 2 + 4) + kData8),
         WaveParseResult::Unsupported},
        {"smpl with sampler data before data", riff(kFmt16Stereo + chunk("smpl", smplBody(1, 6)) + kData8),
         WaveParseResult::Success},
        {"empty file", QByteArray(), WaveParseResult::Unsupported},
    };
    // Each row gets a fresh header, so no field from an earlier parse can affect the result.
    for (const ParseCase &c : cases) {
        WaveFileHeader h;
        EXPECT_EQ(h.parse(write(c.bytes)), c.expected) << c.name;
    }
    // A path that does not exist gives OpenFailed, which is distinct from the Unsupported that an
    // unreadable layout gives.
    WaveFileHeader h;
    EXPECT_EQ(h.parse(m_dir.filePath(QStringLiteral("missing.wav"))), WaveParseResult::OpenFailed);
}

TEST_F(WaveFileHeaderTest, AFifoOrALinkToOneIsNotOpened)
{
    // Both a FIFO and a symbolic link to it must be created, otherwise the loop below would test
    // less than it claims.
    const auto fifos =
        zqtest::makeFifoAndLink(QDir(m_dir.path()), QStringLiteral("pipe.wav"), QStringLiteral("link.wav"));
    ASSERT_EQ(fifos.size(), 2);
    // The watchdog is handed both files before any parse, and it is checked only after the loop.
    zqtest::FifoWatchdog watchdog(fifos);
    for (const zqtest::SpecialFile &f : fifos) {
        WaveFileHeader h;
        // The pipe and the link to it are both expected to be turned away at open time, before any
        // header byte is read.
        EXPECT_EQ(h.parse(f.path), WaveParseResult::OpenFailed) << f.what;
    }
    watchdog.stop();
    // The watchdog must report that it never fired, meaning each parse returned on its own.
    EXPECT_FALSE(watchdog.fired());
}

TEST_F(WaveFileHeaderTest, ReportsWhereTheSamplesLie)
{
    struct Case {
        int dataBytes;
        quint32 dataEnd;
    } const cases[] = {{8, 44 + 8 - 1}, {7, 44 + 8 - 1}, {0, 43}};
    for (const Case &c : cases) {
        WaveFileHeader h;
        const QByteArray data(c.dataBytes, '\2');
        ASSERT_EQ(h.parse(write(riff(kFmt16Stereo + chunk("data", data)))), WaveParseResult::Success);
        // 44 = 12 bytes of RIFF header + 24 bytes of fmt chunk + 8 bytes of data chunk header.
        EXPECT_EQ(h.m_dataOffset, 44u);
        // The size is the declared one: 7 stays 7 even though dataEnd covers the pad byte.
        EXPECT_EQ(h.m_dataSize, quint32(c.dataBytes));
        EXPECT_EQ(h.m_dataEnd, c.dataEnd);
        // 20 = 12 + 8, which is where the fmt chunk's body starts, past its own header.
        EXPECT_EQ(h.m_fmtOffset, 20u);
        EXPECT_EQ(h.m_channels, 2);
        EXPECT_EQ(h.m_bitsPerSample, 16);
        EXPECT_EQ(h.m_blockAlign, 4);
        EXPECT_EQ(h.m_sampleRate, 44100u);
        EXPECT_FALSE(h.m_smplChunkData.present);
    }
}

TEST_F(WaveFileHeaderTest, WritesCanonicalHeaders)
{
    // The arguments are data size, rate, bits and channels. The RIFF size is 36 + 1000 = 1036, the
    // byte rate at offset 28 is 44100 × 4, the block align at 32 is 4, and the data size at 40 is
    // 1000.
    const QByteArray plain = WaveFileHeader::createHeader(1000, 44100, 16, 2);
    ASSERT_EQ(plain.size(), 44);
    EXPECT_EQ(plain.left(4), "RIFF");
    EXPECT_EQ(qFromLittleEndian<quint32>(plain.constData() + 4), 1036u);
    EXPECT_EQ(qFromLittleEndian<quint32>(plain.constData() + 28), 44100u * 4);
    EXPECT_EQ(qFromLittleEndian<quint16>(plain.constData() + 32), 4);
    EXPECT_EQ(plain.mid(36, 4), "data");
    EXPECT_EQ(qFromLittleEndian<quint32>(plain.constData() + 40), 1000u);
    // 12 bits take two bytes per sample.
    EXPECT_EQ(qFromLittleEndian<quint16>(WaveFileHeader::createHeader(0, 8000, 12, 1).constData() + 32), 2);

    // The smpl chunk is written between fmt and data when `present` is set.
    WaveFileHeader::SmplChunkData smpl;
    smpl.present = true;
    smpl.midiUnityNote = 72;
    smpl.midiPitchFraction = 0x80000000u;
    smpl.loops = {{10, 400}, {500, 900}};
    // Two loops give a smpl body of 36 + 2 × 24 = 84 bytes. That makes the header 44 + 8 + 84 =
    // 136 bytes, and the RIFF size 36 + 1000 + 44 + 48 = 1128.
    const QByteArray looped = WaveFileHeader::createHeader(1000, 44100, 16, 2, smpl);
    ASSERT_EQ(looped.size(), 136);
    EXPECT_EQ(looped.mid(36, 4), "smpl");
    EXPECT_EQ(qFromLittleEndian<quint32>(looped.constData() + 40), 84u);
    EXPECT_EQ(qFromLittleEndian<quint32>(looped.constData() + 4), 36u + 1000 + 44 + 48);

    // What we write, we read back (with a pad byte behind odd data).
    WaveFileHeader h;
    // The 1000 zero bytes are the data that the header announces, so the file is complete.
    ASSERT_EQ(h.parse(write(looped + QByteArray(1000, 0))), WaveParseResult::Success);
    // Every smpl field set above, including the loops and the pitch fraction, must survive the
    // round trip.
    EXPECT_EQ(h.m_smplChunkData, smpl);
    EXPECT_EQ(h.m_dataOffset, 136u);
    // toByteArray of the parsed looped file equals the plain 44-byte header, so the smpl chunk is
    // not part of its output.
    EXPECT_EQ(h.toByteArray(), plain);

    // riffHeader takes the whole file size and stores that size minus 8: 1044 → 1036.
    EXPECT_EQ(WaveFileHeader::riffHeader(1044), QByteArray("RIFF") + le32(1036) + "WAVE");
}

TEST(WaveFileHeaderPlayability, FollowsTheKeyboardPlayersRule)
{
    struct Case {
        quint16 bits, channels, align;
        quint32 rate, seconds;
        int audioType;
        bool playable;
    } const cases[] = {
        {16, 2, 4, 44100, 5999, 2, true}, {16, 2, 4, 44100, 6000, 2, false}, {16, 2, 4, 42819, 10, 1, true},
        {16, 2, 4, 48000, 10, -1, false}, {16, 1, 2, 44100, 10, 2, false},   {24, 2, 6, 44100, 10, 2, false},
        {16, 2, 0, 44100, 10, 2, false},
    };
    for (const Case &c : cases) {
        WaveFileHeader h;
        h.m_bitsPerSample = c.bits;
        h.m_channels = c.channels;
        h.m_blockAlign = c.align;
        h.m_sampleRate = c.rate;
        // Derives the data size from whole seconds, for example 5999 × 44100 × 4 = 1,058,223,600,
        // which fits in quint32. An align of 0 makes the size 0.
        h.m_dataSize = c.seconds * c.rate * c.align;
        EXPECT_EQ(h.audioType(), c.audioType) << c.rate;
        EXPECT_EQ(h.availableOnKeyboardPlayer(), c.playable) << c.rate << " " << c.seconds;
    }
    WaveFileHeader empty;  // no format at all: no play time to speak of
    // A default-constructed header has no format fields, and the expected result is false.
    EXPECT_FALSE(empty.availablePlayTimeOnKeyboardPlayer());
}

// Files written by sox: format fields and every sample as sox itself decodes them.
TEST_F(WaveFileHeaderTest, ReadsFilesWrittenBySox)
{
    // The sox comparisons are skipped rather than failed where the program is missing.
    if (soxProgram().isEmpty())
        GTEST_SKIP() << "sox is not installed (scripts/setup.sh installs it)";
    for (int bits : {8, 16, 24}) {
        for (int channels : {1, 2}) {
            for (int rate : {22050, 42819, 48000}) {
                const QString path =
                    m_dir.filePath(QStringLiteral("sox_%1_%2_%3.wav").arg(bits).arg(channels).arg(rate));
                // "-t wavpcm" asks for the plain form. The test then expects every
                // bits/channels/rate combination to parse with the block align that channels ×
                // bits / 8 gives.
                ASSERT_FALSE(runSox({"-n", "-r", QString::number(rate), "-c", QString::number(channels), "-b",
                                     QString::number(bits), "-t", "wavpcm", path, "synth", "0.05", "sine",
                                     "440", "sine", "1000", "gain", "-3"})
                                 .isNull());
                WaveFileHeader h;
                ASSERT_EQ(h.parse(path), WaveParseResult::Success) << path.toStdString();
                EXPECT_EQ(h.m_bitsPerSample, bits);
                EXPECT_EQ(h.m_channels, channels);
                EXPECT_EQ(h.m_sampleRate, quint32(rate));
                EXPECT_EQ(h.m_blockAlign, channels * bits / 8);
                const std::vector<qint32> reference = soxSamples32(path);
                const std::vector<qint64> ours = readSamples(path);
                ASSERT_EQ(ours.size(), reference.size());
                // The frame count times the channel count must match the number of samples read,
                // so no partial frame is counted.
                ASSERT_EQ(h.frames() * quint32(channels), ours.size());
                for (size_t i = 0; i < ours.size(); ++i)
                    ASSERT_EQ(ours[i] * (qint64(1) << (32 - bits)), reference[i]) << i;
            }
        }
    }
}

// Our writer's files, with and without a sampler chunk, as sox reads them.
TEST_F(WaveFileHeaderTest, WritesFilesSoxReads)
{
    if (soxProgram().isEmpty())
        GTEST_SKIP() << "sox is not installed (scripts/setup.sh installs it)";
    std::vector<qint64> samples;
    for (int i = 0; i < 301; ++i)
        samples.push_back((i * 977) % 65536 - 32768);
    WaveFileHeader::SmplChunkData smpl;
    smpl.present = true;
    smpl.loops = {{0, 100}};
    for (bool withSmpl : {false, true}) {
        const QByteArray data = encodeSamples(samples, 16);
        const QByteArray bytes =
            WaveFileHeader::createHeader(quint32(data.size()), 42819, 16, 1,
                                         withSmpl ? smpl : WaveFileHeader::SmplChunkData()) +
            data;
        const QString path = write(bytes);
        const std::vector<qint32> back = soxSamples32(path);
        ASSERT_EQ(back.size(), samples.size()) << withSmpl;
        for (size_t i = 0; i < samples.size(); ++i)
            ASSERT_EQ(back[i], qint32(samples[i] * 65536)) << i;
        // sox itself must report the unusual rate of 42819 Hz that was written.
        EXPECT_EQ(runSox({"--i", "-r", path}).trimmed(), "42819");
    }
}

// Files whose header leaves it open what the samples are: refused, never guessed at.
// An odd 8-bit data chunk at the end of the file without its pad byte is what many
// writers produce: taken, the data ending at the file's end.
TEST_F(WaveFileHeaderTest, AmbiguousFilesAreRefusedAndAMissingLastPadByteIsTolerated)
{
    const QByteArray mono8 = chunk("fmt ", fmtBody(1, 22050, 8));
    // The data chunk is written by hand with no pad byte after its 7 bytes, and the file ends
    // there.
    const QByteArray odd8 = mono8 + QByteArray("data") + le32(7) + QByteArray(7, '\x80');
    // The block align must equal channels × bytes per sample, and 2 × 2 = 4 is neither 8 nor 2.
    // Twelve bits stored in two bytes are taken. A second data or fmt chunk is refused even when
    // other chunks lie between them.
    const ParseCase cases[] = {
        {"block align bigger than channels x sample size",
         riff(chunk("fmt ", fmtBody(2, 44100, 16, 1, 8)) + kData8), WaveParseResult::Unsupported},
        {"block align smaller than channels x sample size",
         riff(chunk("fmt ", fmtBody(2, 44100, 16, 1, 2)) + kData8), WaveParseResult::Unsupported},
        {"12-bit samples in two bytes", riff(chunk("fmt ", fmtBody(1, 44100, 12)) + kData8),
         WaveParseResult::Success},
        {"zero bits per sample", riff(chunk("fmt ", fmtBody(2, 44100, 0, 1, 4)) + kData8),
         WaveParseResult::Unsupported},
        {"two data chunks", riff(kFmt16Stereo + kData8 + chunk("data", QByteArray(4, '\3'))),
         WaveParseResult::Unsupported},
        {"two data chunks around a smpl chunk",
         riff(kFmt16Stereo + kData8 + chunk("smpl", smplBody(1, 0)) + chunk("data", QByteArray(4, '\3'))),
         WaveParseResult::Unsupported},
        {"two fmt chunks", riff(kFmt16Stereo + chunk("fmt ", fmtBody(1, 8000, 8)) + kData8),
         WaveParseResult::Unsupported},
        {"odd 8-bit data without pad byte at the end", riff(odd8), WaveParseResult::Success},
        {"odd 8-bit data with its pad byte", riff(mono8 + chunk("data", QByteArray(7, '\x80'))),
         WaveParseResult::Success},
    };
    for (const ParseCase &c : cases) {
        WaveFileHeader h;
        EXPECT_EQ(h.parse(write(c.bytes)), c.expected) << c.name;
    }

    WaveFileHeader h;
    ASSERT_EQ(h.parse(write(riff(odd8))), WaveParseResult::Success);
    EXPECT_EQ(h.m_dataSize, 7u);
    // Without the pad byte, the end lies on the last data byte, offset + 6. With the pad byte it
    // would be offset + 7.
    EXPECT_EQ(h.m_dataEnd, h.m_dataOffset + 6);
}

// Most tools write 24-bit and 32-bit files, and files of more than two channels, in the
// extensible form: with PCM samples it is read as the plain form of the same bits per
// sample; other encodings and broken extensions are refused, saying why.
TEST_F(WaveFileHeaderTest, TheExtensibleFormWithPcmSamplesIsReadAsThePlainForm)
{
    using Refusal = WaveFileHeader::Refusal;
    struct Case {
        const char *name;
        QByteArray fmt;
        WaveParseResult::E result;
        Refusal refusal;
        quint16 formatTag;
    };
    // The reported format tag becomes the sub-format's tag (1 or 3) once the extension is read. It
    // stays 0xFFFE when the GUID is unknown or the extension is too short or missing. "more valid
    // bits than stored" reads tag 1 but is still refused as damaged.
    const Case cases[] = {
        {"24-bit PCM", extensibleFmt(2, 44100, 24, 24, 1), WaveParseResult::Success, Refusal::None, 1},
        {"24 valid bits of 32", extensibleFmt(2, 44100, 32, 24, 1), WaveParseResult::Success, Refusal::None,
         1},
        {"16-bit PCM, two bytes more", extensibleFmt(1, 8000, 16, 16, 1, true, 2), WaveParseResult::Success,
         Refusal::None, 1},
        {"floating point", extensibleFmt(2, 44100, 32, 32, 3), WaveParseResult::Unsupported,
         Refusal::Encoding, 3},
        {"an unknown sub-format", extensibleFmt(2, 44100, 24, 24, 1, false), WaveParseResult::Unsupported,
         Refusal::Encoding, 0xFFFE},
        {"extension too short", extensibleFmt(2, 44100, 24, 24, 1, true, 0, 10), WaveParseResult::Unsupported,
         Refusal::Damaged, 0xFFFE},
        {"no extension", chunk("fmt ", fmtBody(2, 44100, 24, 0xFFFE)), WaveParseResult::Unsupported,
         Refusal::Damaged, 0xFFFE},
        {"more valid bits than stored", extensibleFmt(2, 44100, 16, 24, 1), WaveParseResult::Unsupported,
         Refusal::Damaged, 1},
    };
    std::vector<qint64> samples;
    for (int i = 0; i < 40; ++i)
        samples.push_back(qint64(i * 104729) % 8388608 - 4194304);
    for (const Case &c : cases) {
        // Reads the bits per sample back from the fmt chunk: the 8-byte chunk header plus the
        // field's offset of 14 within the body.
        const int bits = qFromLittleEndian<quint16>(c.fmt.constData() + 8 + 14);
        const QByteArray data = encodeSamples(samples, bits);
        // The fact chunk between fmt and data must be stepped over for the data to be found.
        const QString path = write(riff(c.fmt + chunk("fact", le32(20)) + chunk("data", data)));
        WaveFileHeader h;
        ASSERT_EQ(h.parse(path), c.result) << c.name;
        EXPECT_EQ(h.m_refusal, c.refusal) << c.name;
        EXPECT_EQ(h.m_formatTag, c.formatTag) << c.name;
        EXPECT_TRUE(h.m_extensible) << c.name;
        if (c.result != WaveParseResult::Success)
            continue;
        // The same samples as the plain file of that depth, and a plain file once uniformized.
        const QString plain = write(pcmWav(bits, 1, 8000, samples));
        EXPECT_EQ(readSamples(path), readSamples(plain)) << c.name;
        const QString uniform = m_dir.filePath(QStringLiteral("uniform.wav"));
        kyv::vyro::audio::WaveConverter converter;
        ASSERT_EQ(converter.uniformize(path, uniform), kyv::vyro::audio::WaveConvertResult::Done) << c.name;
        WaveFileHeader out;
        ASSERT_EQ(out.parse(uniform), WaveParseResult::Success);
        EXPECT_FALSE(out.m_extensible);
        // After uniformizing, the file has a 44-byte plain header followed by exactly the sample
        // bytes of the plain file.
        EXPECT_EQ(readFile(uniform).mid(44), readFile(plain).mid(44)) << c.name;
    }
    // The keyboard's player reads only the plain form.
    WaveFileHeader player;
    // The same object parses twice. The second result depends on parse replacing the extensible
    // flag that the first parse set.
    ASSERT_EQ(player.parse(write(riff(extensibleFmt(2, 44100, 16, 16, 1) + kData8))),
              WaveParseResult::Success);
    EXPECT_FALSE(player.availableOnKeyboardPlayer());
    ASSERT_EQ(player.parse(write(riff(kFmt16Stereo + kData8))), WaveParseResult::Success);
    EXPECT_TRUE(player.availableOnKeyboardPlayer());
}

TEST_F(WaveFileHeaderTest, ReadsExtensibleFilesWrittenBySox)
{
    if (soxProgram().isEmpty())
        GTEST_SKIP() << "sox is not installed (scripts/setup.sh installs it)";
    for (int bits : {24, 32}) {
        const QString path = m_dir.filePath(QStringLiteral("sox_ext_%1.wav").arg(bits));
        // Here "-t wav" is used instead of "wavpcm", and the test expects sox to choose the
        // extensible form for 24 and 32 bits.
        ASSERT_FALSE(runSox({"-n", "-r", "48000", "-c", "2", "-b", QString::number(bits), "-t", "wav", path,
                             "synth", "0.05", "sine", "440", "sine", "1000", "gain", "-3"})
                         .isNull());
        WaveFileHeader h;
        ASSERT_EQ(h.parse(path), WaveParseResult::Success) << bits;
        EXPECT_TRUE(h.m_extensible) << bits;
        EXPECT_EQ(h.m_bitsPerSample, bits);
        EXPECT_TRUE(h.hasImportableSound());
        const std::vector<qint32> reference = soxSamples32(path);
        const std::vector<qint64> ours = readSamples(path);
        ASSERT_EQ(ours.size(), reference.size());
        for (size_t i = 0; i < ours.size(); ++i)
            ASSERT_EQ(ours[i] * (qint64(1) << (32 - bits)), reference[i]) << i;
    }
}

// Why a file is not taken in, one sentence per reason.
TEST_F(WaveFileHeaderTest, ARefusedFileSaysWhy)
{
    // The parse result is not checked here. A file can parse yet still carry a refusal text, as
    // the 1000 Hz and 12-bit rows show.
    const QByteArray wholeFile = riff(kFmt16Stereo + kData8);
    const struct {
        const char *name;
        QByteArray bytes;
        QString text;
    } cases[] = {
        {"taken", wholeFile, QString()},
        {"text", "hello", "It is not a WAVE file."},
        {"cut short", wholeFile.left(wholeFile.size() - 2), "Its header is damaged or cut short."},
        {"no data chunk", riff(kFmt16Stereo), "Its header is damaged or cut short."},
        {"two data chunks", riff(kFmt16Stereo + kData8 + kData8),
         "Its header contradicts itself (two format or data chunks, or a frame size that does not match its "
         "channels)."},
        {"float", riff(chunk("fmt ", fmtBody(2, 44100, 32, 3)) + kData8),
         "Its samples are floating-point numbers."},
        {"A-law", riff(chunk("fmt ", fmtBody(1, 8000, 8, 6)) + kData8),
         "Its samples are compressed or encoded (format 0x0006)."},
        {"extensible float", riff(extensibleFmt(2, 44100, 32, 32, 3) + kData8),
         "Its samples are floating-point numbers."},
        {"unknown sub-format", riff(extensibleFmt(2, 44100, 24, 24, 1, false) + kData8),
         "Its samples are of an unknown encoding."},
        {"no frames", riff(kFmt16Stereo + chunk("data", QByteArray())), "It holds no sound."},
        {"1000 Hz", riff(chunk("fmt ", fmtBody(2, 1000, 16)) + kData8),
         "Its sample rate of 1000 Hz is out of range."},
        {"12 bits", riff(chunk("fmt ", fmtBody(1, 44100, 12)) + kData8), "Its samples have 12 bits."},
    };
    for (const auto &c : cases) {
        WaveFileHeader h;
        h.parse(write(c.bytes));
        EXPECT_EQ(h.importRefusalText(), c.text) << c.name;
        // The text is empty exactly when the file both has importable sound and has no recorded
        // refusal.
        EXPECT_EQ(h.hasImportableSound() && h.m_refusal == WaveFileHeader::Refusal::None, c.text.isEmpty())
            << c.name;
    }
    EXPECT_EQ(
        WaveFileHeader::importableFormatText(),
        "WAVE files of integer PCM samples with 8, 16, 24 or 32 bits, at 8000 to 384000 Hz, are taken.");
}

// What the import and the card copy take in: at least one frame at a rate from 8 kHz to
// 384 kHz.
TEST(WaveFileHeaderImport, TakesSoundOnlyAtUsableRates)
{
    struct Case {
        quint32 rate;
        quint32 dataSize;
        bool importable;
    } const cases[] = {
        {44100, 4, true},    {8000, 4, true},   {384000, 4, true},  {44100, 0, false},      {44100, 3, false},
        {7999, 4000, false}, {1, 24000, false}, {384001, 4, false}, {1000000000, 4, false},
    };
    for (const Case &c : cases) {
        WaveFileHeader h;
        h.m_sampleRate = c.rate;
        h.m_dataSize = c.dataSize;
        h.m_channels = 2;
        h.m_bitsPerSample = 16;
        h.m_blockAlign = 4;
        EXPECT_EQ(h.hasImportableSound(), c.importable) << c.rate << " Hz, " << c.dataSize << " bytes";
    }
}
