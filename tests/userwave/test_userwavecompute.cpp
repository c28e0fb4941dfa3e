// The page's arithmetic and file work on their own, without a widget.

#include "userwave/userwaveconverter.h"
#include "userwave/userwaverules.h"
#include "userwavetesthelpers.h"

#include "files/audio/wavefileheader.h"

#include <gtest/gtest.h>

#include <QBuffer>
#include <QTemporaryDir>
#include <QTemporaryFile>
#include <QtEndian>

using kyv::vyro::file::WaveFileHeader;
using kyv::vyro::gui::UserWaveConverter;
using kyv::vyro::gui::UserWaveRules;

namespace {

// Packs signed values as consecutive little-endian 16-bit samples, two bytes each.
QByteArray computeSamples(std::initializer_list<qint16> values)
{
    QByteArray bytes(qsizetype(values.size()) * 2, '\0');
    int i = 0;
    for (qint16 v : values)
        qToLittleEndian<qint16>(v, bytes.data() + 2 * i++);
    return bytes;
}

// A mono wave whose sample n is n (so a piece shows which samples it took).
UserWaveRules::WaveInfo computeRampWave(quint32 frames, quint32 rate)
{
    // Frame n holds n in data and −n in playbackData, so a piece shows both which frames it took
    // and from which buffer.
    UserWaveRules::WaveInfo wave;
    wave.data = userwavetest::pcm16(frames, 1, [](quint32 n, int) { return qint16(n); });
    wave.playbackData = userwavetest::pcm16(frames, 1, [](quint32 n, int) { return qint16(-qint16(n)); });
    wave.sampleRate = rate;
    return wave;
}

// Runs from `from` up to but not including `to`: computeRamp(10, 30) is the twenty samples 10 to
// 29.
QByteArray computeRamp(quint32 from, quint32 to)
{
    return userwavetest::pcm16(to - from, 1, [from](quint32 n, int) { return qint16(from + n); });
}

}  // namespace

TEST(UserWaveCompute, WaveFromFramesKeepsStereoAndMixesOrTakesLeftForMono)
{
    // Three stereo frames: (100, 300), (−5, −6) and (32767, 32767).
    const QByteArray frames = computeSamples({100, 300, -5, -6, 32767, 32767});
    struct Row {
        bool stereo;
        bool hasRight;
        QByteArray expected;
    };
    // Stereo output is the input as given in both rows; mono with a right channel averages each
    // pair, (100 + 300) / 2 = 200, (−5 − 6) / 2 = −5 toward zero, and two 32767s stay 32767
    // without overflow, while mono without a right channel takes the left sample.
    const Row rows[] = {
        {true, true, frames},
        {true, false, frames},
        {false, true, computeSamples({200, -5, 32767})},
        {false, false, computeSamples({100, -5, 32767})},
    };
    for (const Row &row : rows)
        EXPECT_EQ(UserWaveRules::waveFromFrames(frames, row.stereo, row.hasRight), row.expected)
            << row.stereo << row.hasRight;
    // A trailing part of a frame is no sample.
    EXPECT_EQ(UserWaveRules::waveFromFrames(frames + QByteArray(3, '\1'), false, false).size(), 6);
}

TEST(UserWaveCompute, SubstanceGainPerDirectionAndSource)
{
    // With both flags true the value is multiplied by 0.24 (2.0 × 0.24 = 0.48), with both false it
    // is divided by 0.24, and mixed flags leave it unchanged.
    EXPECT_DOUBLE_EQ(UserWaveRules::substanceGain(true, true, 2.0), 0.48);
    EXPECT_DOUBLE_EQ(UserWaveRules::substanceGain(false, true, 2.0), 2.0);
    EXPECT_DOUBLE_EQ(UserWaveRules::substanceGain(true, false, 2.0), 2.0);
    EXPECT_DOUBLE_EQ(UserWaveRules::substanceGain(false, false, 2.0), 2.0 / 0.24);
}

TEST(UserWaveCompute, WavePieceTakesTheHeadThenTheLoopRepeated)
{
    const UserWaveRules::WaveInfo wave = computeRampWave(1000, 21409);
    QList<UserWaveRules::Point3> points = {
        {10, 20, 30}, {100, 150, 200}, {300, 250, 350}, {400, 500, 450}, {600, 600, 700}};
    int duration = -1;
    // Split 0 with two repeats: the head runs from start to end, frames 10 to 29, then the loop 20
    // to 29 twice, 40 frames in all.
    EXPECT_EQ(UserWaveRules::wavePiece(wave, points, 0, 2, false, false, false, &duration),
              computeRamp(10, 30) + computeRamp(20, 30).repeated(2));
    // Duration is the frame count over the rate in whole milliseconds: 40 × 1000 / 21409 truncates
    // to 1.
    EXPECT_EQ(duration, 40 * 1000 / 21409);
    // The earlier point starts the head when the loop lies before the start.
    EXPECT_EQ(UserWaveRules::wavePiece(wave, points, 2, 0, false, true, false, nullptr),
              computeRamp(250, 350));
    // Without the sixth argument the head starts at the start, 300, and the earlier loop point 250
    // is not used; with zero repeats no loop follows.
    EXPECT_EQ(UserWaveRules::wavePiece(wave, points, 2, 0, false, false, false, nullptr),
              computeRamp(300, 350));
    // An end before the loop leaves the loop empty, an end before the start the head too.
    EXPECT_EQ(UserWaveRules::wavePiece(wave, points, 3, 5, false, false, false, nullptr),
              computeRamp(400, 450));
    // The looper range runs from 0 to the last split's end.
    EXPECT_EQ(UserWaveRules::wavePiece(wave, points, -1, 0, false, false, false, nullptr),
              computeRamp(0, 700));
    // Any other negative split is the whole buffer, cut at the valid points.
    EXPECT_EQ(UserWaveRules::wavePiece(wave, points, -2, 0, false, false, false, nullptr), wave.data);
    // Playback data is the other buffer.
    EXPECT_EQ(UserWaveRules::wavePiece(wave, points, 0, 0, false, false, true, nullptr),
              wave.playbackData.mid(20, 40));
    // Index 5 is past the five splits and yields an empty piece, as does an empty wave.
    EXPECT_TRUE(UserWaveRules::wavePiece(wave, points, 5, 1, false, false, false, nullptr).isEmpty());
    EXPECT_TRUE(UserWaveRules::wavePiece({}, points, 0, 1, false, false, false, nullptr).isEmpty());
}

TEST(UserWaveCompute, WavePieceStopsRepeatingPastTheCapAndCanCarryAHeader)
{
    // One split over frames 0 to 400000 with the loop at 0, so each pass adds 400000 frames,
    // 800000 bytes, at a rate of 42819.
    const UserWaveRules::WaveInfo wave = computeRampWave(UserWaveRules::kMonoValidPoints, 42819);
    const QList<UserWaveRules::Point3> points = {{0, 0, 400000}};
    // Ten repeats are asked for, but passes stop once the size exceeds 0x500000, 5242880 bytes:
    // six passes make 4800000, the seventh 5600000.
    const QByteArray capped = UserWaveRules::wavePiece(wave, points, 0, 10, false, false, false, nullptr);
    // 800000 bytes a pass: the seventh pass is the first past 0x500000.
    EXPECT_EQ(capped.size(), 7 * 800000);

    // With the header flag the piece is prefixed by a 44-byte wave header whose data size is 30
    // bytes: head 0 to 9 plus one loop 5 to 9, fifteen samples.
    const QByteArray withHeader =
        UserWaveRules::wavePiece(wave, {{0, 5, 10}}, 0, 1, true, false, false, nullptr);
    EXPECT_EQ(withHeader.mid(44), computeRamp(0, 10) + computeRamp(5, 10));
    EXPECT_EQ(withHeader.left(44), WaveFileHeader::createHeader(30, 42819, 16, 1, {}));
}

TEST(UserWaveCompute, ExportLoopIsCountedFromTheSplitsStart)
{
    const QList<UserWaveRules::Point3> points = {
        {100, 160, 300}, {400, 350, 500}, {0, 0, 0}, {0, 0, 0}, {600, 650, 900}};
    struct Row {
        int split;
        quint32 frames;
        WaveFileHeader::Loop loop;
    };
    // Both loop points count from the piece's first frame: split 0 gives 160 − 100 = 60 and 300 −
    // 100 = 200; split 1 starts at its earlier loop 350, so 0 and 500 − 350 = 150; split −2 starts
    // at 0 and ends at the last split's end, 900, not at the 5000 frames passed in.
    const Row rows[] = {
        {0, 200, {60, 200}},
        // A loop before its start begins the exported piece.
        {1, 150, {0, 150}},
        {-2, 5000, {0, 900}},
    };
    for (const Row &row : rows) {
        const WaveFileHeader::SmplChunkData smpl = UserWaveRules::exportSmpl(points, row.split, row.frames);
        EXPECT_TRUE(smpl.present) << row.split;
        EXPECT_EQ(smpl.midiUnityNote, 0) << row.split;
        ASSERT_EQ(smpl.loops.size(), 1) << row.split;
        EXPECT_EQ(smpl.loops.first(), row.loop) << row.split;
    }
    // With no points the single loop is a default-constructed one.
    EXPECT_EQ(UserWaveRules::exportSmpl({}, -2, 10).loops.first(), WaveFileHeader::Loop{});
}

TEST(UserWaveCompute, JoinedLoopScalesToTheJoinedRateAndMovesToItsOffset)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString looped = dir.filePath(QStringLiteral("looped.wav"));
    const QString plain = dir.filePath(QStringLiteral("plain.wav"));
    const QByteArray data = userwavetest::pcm16(100, 1, [](quint32, int) { return qint16(0); });
    ASSERT_TRUE(userwavetest::writeBytes(looped, userwavetest::wavImage(data, 21409, 16, 1, {{10, 40}})));
    ASSERT_TRUE(userwavetest::writeBytes(plain, userwavetest::wavImage(data, 42819, 16, 1)));
    WaveFileHeader loopedHeader;
    WaveFileHeader plainHeader;
    ASSERT_EQ(loopedHeader.parse(looped), kyv::vyro::file::WaveParseResult::Success);
    ASSERT_EQ(plainHeader.parse(plain), kyv::vyro::file::WaveParseResult::Success);

    // 1000 becomes start and is added to both scaled loop points; the reported rate stays the
    // file's own 21409.
    const UserWaveRules::LoopInfo scaled = UserWaveRules::joinedLoopInfo(loopedHeader, 200, 1000);
    EXPECT_TRUE(scaled.hasLoop);
    EXPECT_EQ(scaled.start, 1000u);
    // 42819 / 21409 is a little over 2: the scaled points are truncated.
    EXPECT_EQ(scaled.loopStart, 1000u + 20u);
    EXPECT_EQ(scaled.loopEnd, 1000u + 80u);
    EXPECT_EQ(scaled.sampleRate, 21409u);

    // A file without a loop still reports one, with both loop points at 7 + 100 = 107, an empty
    // loop at the piece's end.
    const UserWaveRules::LoopInfo atEnd = UserWaveRules::joinedLoopInfo(plainHeader, 100, 7);
    EXPECT_TRUE(atEnd.hasLoop);
    EXPECT_EQ(atEnd.start, 7u);
    EXPECT_EQ(atEnd.loopStart, 107u);
    EXPECT_EQ(atEnd.loopEnd, 107u);
}

TEST(UserWaveCompute, ConverterSplitsAndAppendsPreparedFrames)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString path = dir.filePath(QStringLiteral("prepared.wav"));
    // Frame n: left n, right -n.
    const QByteArray frames =
        userwavetest::pcm16(5, 2, [](quint32 n, int c) { return qint16(c ? -qint16(n) : n); });
    ASSERT_TRUE(userwavetest::writeBytes(path, userwavetest::wavImage(frames, 44100, 16, 2)));

    QByteArray left;
    QByteArray right;
    // Five frames and four padding bytes: left gets samples 0 to 4 and then two zero samples,
    // right the negated samples with the same padding.
    ASSERT_TRUE(UserWaveConverter::splitFrames(path, 5, false, 4, &left, &right));
    EXPECT_EQ(left, computeSamples({0, 1, 2, 3, 4, 0, 0}));
    EXPECT_EQ(right, computeSamples({0, -1, -2, -3, -4, 0, 0}));
    // Three frames with the flag true and two padding bytes: only the left channel is filled, with
    // one zero sample after the three, and right comes back empty.
    ASSERT_TRUE(UserWaveConverter::splitFrames(path, 3, true, 2, &left, &right));
    EXPECT_EQ(left, computeSamples({0, 1, 2, 0}));
    EXPECT_TRUE(right.isEmpty());
    EXPECT_FALSE(UserWaveConverter::splitFrames(dir.filePath(QStringLiteral("missing.wav")), 3, true, 0,
                                                &left, &right));

    QBuffer out;
    out.open(QIODevice::WriteOnly);
    bool written = true;
    quint32 chunkBytes = 0;
    // The data chunk is copied to the device as it is and its size reported, 5 frames × 4 bytes =
    // 20.
    ASSERT_TRUE(UserWaveConverter::appendFrames(out, path, &written, &chunkBytes));
    EXPECT_TRUE(written);
    EXPECT_EQ(chunkBytes, 20u);
    EXPECT_EQ(out.data(), frames);
    // A device that takes nothing turns `written` false; reading still succeeds.
    QBuffer closed;
    ASSERT_TRUE(UserWaveConverter::appendFrames(closed, path, &written, &chunkBytes));
    EXPECT_FALSE(written);
}

TEST(UserWaveCompute, ConverterInterleavesAtTheSourceRateAndResamplesOtherwise)
{
    UserWaveConverter converter;
    const QByteArray left = computeSamples({1, 2, 3});
    const QByteArray right = computeSamples({-1, -2, -3});
    // At equal rates the channels are interleaved sample by sample, left first in each frame.
    EXPECT_EQ(converter.framesAtRate(left, right, 21409, 21409), computeSamples({1, -1, 2, -2, 3, -3}));
    // Without a right side the left one goes to both.
    EXPECT_EQ(converter.framesAtRate(left, {}, 21409, 21409), computeSamples({1, 1, 2, 2, 3, 3}));

    const QByteArray tone =
        userwavetest::pcm16(21409, 1, [](quint32 n, int) { return qint16((n % 50) * 100); });
    // One second of tone at 21409 converted to 42819 should give about 42819 stereo frames.
    const QByteArray doubled = converter.framesAtRate(tone, {}, 21409, 42819);
    // About twice the frames, four bytes each.
    EXPECT_EQ(doubled.size() % 4, 0);
    // The size is divided by four bytes a frame and allowed to be off by up to four frames.
    EXPECT_NEAR(double(doubled.size() / 4), 42819.0, 4.0);
}

TEST(UserWaveCompute, ConverterReportsWhatFailed)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    UserWaveConverter converter;
    const QString junk = dir.filePath(QStringLiteral("junk.wav"));
    ASSERT_TRUE(userwavetest::writeBytes(junk, QByteArray("not a wave file at all")));
    // Unparseable input returns null and leaves an error code other than None.
    EXPECT_EQ(converter.prepareImportFile(junk, 44100, 0), nullptr);
    EXPECT_NE(converter.lastError(), kyv::vyro::comm::CommandErrorCode::None);

    // The error is reset first, so the next check shows that the conversion type made from 9
    // returns an empty result without setting any error.
    converter.setLastError(kyv::vyro::comm::CommandErrorCode::None);
    EXPECT_TRUE(
        converter.convertWaveFormat(UserWaveConverter::ConvType::E(9), QByteArray("x"), 0, false).isEmpty());
    EXPECT_EQ(converter.lastError(), kyv::vyro::comm::CommandErrorCode::None);

    // A mono 16-bit image made stereo: the data chunk alone, or the whole image.
    const QByteArray mono = userwavetest::wavImage(computeSamples({7, -7}), 21409, 16, 1);
    // With the last argument true only the converted samples come back, each mono sample written
    // to both channels; false returns a whole image whose samples begin after a 44-byte header.
    EXPECT_EQ(converter.convertWaveFormat(UserWaveConverter::ConvType::Stereo, mono, 0, true),
              computeSamples({7, 7, -7, -7}));
    const QByteArray image = converter.convertWaveFormat(UserWaveConverter::ConvType::Stereo, mono, 0, false);
    EXPECT_EQ(image.mid(44), computeSamples({7, 7, -7, -7}));
}
