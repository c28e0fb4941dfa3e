/*
 * Checks how a user wave becomes a fixed-size body image: the NDPCM and channel headers, the split
 * of interleaved 16-bit data into zero-padded left and right channels, the four-byte stretches
 * written at each split's seams, and the final layout of the coded channels. The layout tests
 * rebuild the expected body by hand in the same order that build() must follow (divide, apply gain
 * to the right channel, stretch the seams, code with NdpcmConverter) and compare byte for byte, so
 * a change in any of those steps shows here. A last test checks the values applyWaveParameter
 * writes into a tone-file table.
 */
#include "userwave/userwavedatabody.h"
#include "userwave/userwavetonefile.h"

#include "files/audio/ndpcmconverter.h"
#include "userwavetesthelpers.h"

#include <gtest/gtest.h>

#include <QtEndian>

using kyv::vyro::audio::NdpcmConverter;
using kyv::vyro::audio::NdpcmParameter;
using kyv::vyro::gui::CrestPointInfo;
using kyv::vyro::gui::CrestPointPair;
using kyv::vyro::gui::UserWaveDataBody;
using UwBodyPoint = UserWaveDataBody::Point3;

namespace {

// Reads a little-endian 32-bit value at a byte offset, used for the length words at the start of
// the body.
quint32 uwBodyU32(const QByteArray &bytes, qsizetype at)
{
    return qFromLittleEndian<quint32>(bytes.constData() + at);
}

// A channel whose byte i is (i * 7 + 1) & 0xFF, so each stretch is recognisable.
QByteArray uwBodyRamp(qsizetype size)
{
    // Step 7 is odd, so any 256 consecutive bytes are all different and a four-byte stretch copied
    // elsewhere can be told from its neighbours.
    QByteArray bytes(size, '\0');
    for (qsizetype i = 0; i < size; ++i)
        bytes[i] = char((i * 7 + 1) & 0xFF);
    return bytes;
}

// Sample values follow frame mod 200, from (0 − 100) × 150 = −15000 up to 99 × 150 = 14850, and
// the right channel adds 7, so the two channels differ; the playback buffer is the same data.
UserWaveDataBody::WaveInfo uwBodyWave(quint32 frames, bool stereo)
{
    UserWaveDataBody::WaveInfo info;
    info.stereo = stereo;
    info.data = userwavetest::pcm16(frames, stereo ? 2 : 1,
                                    [](quint32 n, int c) { return qint16((int(n % 200) - 100) * 150 + c * 7); });
    info.playbackData = info.data;
    info.sampleRate = 21409;
    return info;
}

// Five splits as start, loop, end, each starting four frames after the previous end; splits one,
// three and five loop from their start and the other two loop later.
const QList<UwBodyPoint> kUwBodyPoints = {
    {100, 100, 5000}, {5004, 6000, 9000}, {9004, 9004, 12000}, {12004, 13000, 20000}, {20004, 20004, 30000}};

}  // namespace

TEST(UserWaveBody, HeadersAndChannelSplit)
{
    // 0x01020304 comes out as 04 03 02 01, little-endian; stereo repeats the value in the second
    // four bytes and mono puts zeros there.
    const QByteArray mono = UserWaveDataBody::makeNdpcmHeader(false, 0x01020304);
    EXPECT_EQ(mono, QByteArray::fromHex("0403020100000000"));
    EXPECT_EQ(UserWaveDataBody::makeNdpcmHeader(true, 0x01020304), QByteArray::fromHex("0403020104030201"));
    // The left header is 508 bytes, the 8-byte NDPCM header and 500 zeros; the right header is 512
    // zeros.
    const QByteArray lch = UserWaveDataBody::makeLchHeader(true, 9);
    EXPECT_EQ(lch.size(), 508);
    EXPECT_EQ(lch.left(8), UserWaveDataBody::makeNdpcmHeader(true, 9));
    EXPECT_EQ(lch.mid(8), QByteArray(500, '\0'));
    EXPECT_EQ(UserWaveDataBody::makeRchHeader(), QByteArray(512, '\0'));

    UserWaveDataBody::WaveInfo info;
    info.stereo = true;
    // Ten bytes are two four-byte stereo frames plus half a frame; the half frame's 09 0a still
    // goes to the left channel, and the right channel gets nothing for it.
    info.data = QByteArray::fromHex("0102030405060708090a");  // two frames and a half
    QByteArray left;
    QByteArray right;
    UserWaveDataBody::divideWaveInfoToLR(info, left, right);
    // Stereo channels are zero-padded to 410000 bytes each; mono puts everything in a left channel
    // of 820000 bytes and makes the right one 820000 zeros.
    ASSERT_EQ(left.size(), 410000);
    ASSERT_EQ(right.size(), 410000);
    EXPECT_EQ(left.left(8), QByteArray::fromHex("01020506090a0000"));
    EXPECT_EQ(right.left(8), QByteArray::fromHex("0304070800000000"));
    info.stereo = false;
    UserWaveDataBody::divideWaveInfoToLR(info, left, right);
    ASSERT_EQ(left.size(), 820000);
    EXPECT_EQ(left.left(12), QByteArray::fromHex("0102030405060708090a0000"));
    EXPECT_EQ(right, QByteArray(820000, '\0'));
}

// The stretches in front of each split and at its end point.
TEST(UserWaveBody, SeamStretches)
{
    // Each row names a split, the byte offset of the four-byte stretch written in front of it, and
    // how many of those four bytes fall inside the channel.
    struct Row {
        const char *what;
        UwBodyPoint p;
        qint32 beforePoint;
        int beforeBytes;
    };
    // The front stretch starts four bytes before the earlier of start and loop, in bytes: 2 × 100
    // − 4 = 196 for the first three rows, −4 with no byte inside for a point at 0, and −2 with two
    // bytes inside for a loop at 1.
    const Row rows[] = {
        {"loop at start", {100, 100, 300}, 196, 4},
        {"loop after start", {100, 150, 300}, 196, 4},
        {"loop before start", {150, 100, 300}, 196, 4},
        {"earlier point at 0", {0, 10, 300}, -4, 0},
        {"earlier point at 1", {5, 1, 300}, -2, 2},
    };
    const quint32 n = 410000;
    for (const Row &row : rows) {
        // Each row starts from a fresh ramp, so one row's writes cannot affect the next.
        const QByteArray original = uwBodyRamp(2 * n);
        QByteArray channel = original;
        QList<NdpcmParameter> parameters;
        QList<CrestPointPair> crests;
        // One point is given, yet five parameters and five crest pairs come back.
        UserWaveDataBody::stretchSeams(channel, {row.p}, n, &parameters, &crests);
        ASSERT_EQ(parameters.size(), 5) << row.what;
        ASSERT_EQ(crests.size(), 5) << row.what;
        // Each frame point becomes its byte offset moved on by four: start 100 gives 2 × 100 + 4 =
        // 204.
        EXPECT_EQ(parameters.at(0), (NdpcmParameter{2 * row.p.start + 4, 2 * row.p.loop + 4, 2 * row.p.end + 4, 0, 0}))
            << row.what;
        const CrestPointInfo &before = crests.at(0).first;
        const CrestPointInfo &after = crests.at(0).second;
        EXPECT_TRUE(before.valid);
        EXPECT_EQ(before.point, row.beforePoint) << row.what;
        // The crest before records the bytes the front stretch covers as they were before the
        // write, clipped at offset 0.
        EXPECT_EQ(before.value, original.mid(std::max(row.beforePoint, 0), row.beforeBytes)) << row.what;
        const qsizetype E = 2 * row.p.end;
        // The crest after sits at the end's byte offset and holds the four bytes found there
        // before they were overwritten.
        EXPECT_EQ(after.point, E);
        EXPECT_EQ(after.value, original.mid(E, 4)) << row.what;

        // In front: the end's bytes when the loop begins at the start, else zeros.
        const QByteArray expectedFront = row.p.start == row.p.loop ? original.mid(E, 4) : QByteArray(4, '\0');
        for (int i = 0; i < 4; ++i) {
            // Bytes at negative offsets lie outside the channel and are not checked.
            if (row.beforePoint + i >= 0) {
                EXPECT_EQ(channel.at(row.beforePoint + i), expectedFront.at(i)) << row.what << i;
            }
        }
        // At the end: the loop point's bytes.
        EXPECT_EQ(channel.mid(E, 4), original.mid(2 * row.p.loop, 4)) << row.what;
        // An end inside the channel leaves its size at 2n.
        EXPECT_EQ(channel.size(), 2 * qsizetype(n)) << row.what;
    }

    // An end at n grows the channel by four bytes; points above n count as n.
    QByteArray channel = uwBodyRamp(2 * 205000);
    const QByteArray original = channel;
    QList<NdpcmParameter> parameters;
    QList<CrestPointPair> crests;
    UserWaveDataBody::stretchSeams(channel, {{10, 20, 205000}, {300000, 300000, 300000}}, 205000, &parameters,
                                   &crests);
    // The channel grows by four bytes past 2 × 205000, and the crest after that end holds four
    // zeros because no original bytes lay there.
    EXPECT_EQ(channel.size(), 2 * 205000 + 4);
    EXPECT_EQ(crests.at(0).second.value, QByteArray(4, '\0'));
    // The second split's points, all 300000, count as 205000: 2 × 205000 + 4 = 410004.
    EXPECT_EQ(parameters.at(1), (NdpcmParameter{410004, 410004, 410004, 0, 0}));
}

TEST(UserWaveBody, MonoLayout)
{
    const auto info = uwBodyWave(40000, false);
    // Gain 1.0 with the last argument false; the body comes out at 524284 bytes for this wave and
    // for an empty one.
    const UserWaveDataBody::Result r = UserWaveDataBody::build(info, kUwBodyPoints, 1.0, false);
    ASSERT_EQ(r.body.size(), 524284);
    // The first word is the coded left length; the second, the right length, is 0 for mono.
    const quint32 nl = uwBodyU32(r.body, 0);
    EXPECT_EQ(uwBodyU32(r.body, 4), 0u);
    // The 500 zeros after the 8-byte header complete the 508-byte left header, so coded data
    // begins at offset 508.
    EXPECT_EQ(r.body.mid(8, 500), QByteArray(500, '\0'));
    EXPECT_EQ(r.left.size(), 5);
    EXPECT_TRUE(r.right.isEmpty());
    // Ten crest pairs come back even for mono, though only the left parameter list is filled.
    EXPECT_EQ(r.crests.size(), 10);

    // The data at 508 is the coded left channel with its seams stretched.
    QByteArray left;
    QByteArray right;
    UserWaveDataBody::divideWaveInfoToLR(info, left, right);
    QList<NdpcmParameter> parameters;
    QList<CrestPointPair> crests;
    // Mono stretches seams over 410000 frames, twice the 205000 used for a stereo channel,
    // matching the 820000-byte channel.
    UserWaveDataBody::stretchSeams(left, kUwBodyPoints, 410000, &parameters, &crests);
    const auto coded = NdpcmConverter().pcmToNdpcm({left, parameters});
    EXPECT_EQ(nl, quint32(coded.data.size()));
    EXPECT_EQ(r.body.mid(508, nl), coded.data);
    EXPECT_EQ(r.left, coded.parameters);
    // Everything after the coded data, up to the fixed size, is zero.
    EXPECT_EQ(r.body.mid(508 + nl), QByteArray(524284 - 508 - nl, '\0'));
    // An empty wave is silence in the same layout.
    EXPECT_EQ(UserWaveDataBody::build({}, kUwBodyPoints, 1.0, false).body.size(), 524284);
}

TEST(UserWaveBody, StereoLayout)
{
    const auto info = uwBodyWave(30000, true);
    // Gain 0.5 with the last argument true; the expected right channel below is rebuilt with the
    // same 0.5 through changeWaveGain.
    const UserWaveDataBody::Result r = UserWaveDataBody::build(info, kUwBodyPoints, 0.5, true);
    ASSERT_EQ(r.body.size(), 524284);
    const quint32 nl = uwBodyU32(r.body, 0);
    EXPECT_EQ(uwBodyU32(r.body, 4), nl);
    // The right part starts at 262140 with a 512-byte zero header, so its coded data begins at
    // 262140 + 512 = 262652.
    EXPECT_EQ(r.body.mid(262140, 512), QByteArray(512, '\0'));

    QByteArray left;
    QByteArray right;
    UserWaveDataBody::divideWaveInfoToLR(info, left, right);
    right = kyv::vyro::gui::UserWaveConvertWidget::changeWaveGain(right, 0.5);
    QList<NdpcmParameter> parameters;
    QList<CrestPointPair> crests;
    UserWaveDataBody::stretchSeams(right, kUwBodyPoints, 205000, &parameters, &crests);
    const auto coded = NdpcmConverter().pcmToNdpcm({right, parameters});
    ASSERT_EQ(quint32(coded.data.size()), nl);
    EXPECT_EQ(r.body.mid(262652, nl), coded.data);
    ASSERT_EQ(r.right.size(), 5);
    for (int i = 0; i < 5; ++i) {
        // The right parameters are the coder's own moved by fixed amounts: 0x40000 on start and
        // end, 0x4000000 on the loop, while the integral-wave value is unchanged.
        EXPECT_EQ(r.right.at(i).start, coded.parameters.at(i).start + 0x40000u) << i;
        EXPECT_EQ(r.right.at(i).end, coded.parameters.at(i).end + 0x40000u) << i;
        EXPECT_EQ(r.right.at(i).loop, coded.parameters.at(i).loop + 0x4000000u) << i;
        EXPECT_EQ(r.right.at(i).startIntegralWave, coded.parameters.at(i).startIntegralWave) << i;
    }
    // The right crests are the right channel's.
    EXPECT_EQ(r.crests.mid(5), crests);
}

TEST(UserWaveBody, WaveParameterKeys)
{
    using kyv::vyro::gui::UserWaveToneFile;
    struct Row {
        bool is42k;
        quint32 rate;
        uint keyCent;
    };
    // The flag and rate decide the key cent, 0xE800 at 21409 and 0 at 42819, while the rate itself
    // is stored as given.
    for (const Row &row : {Row{false, 21409, 0xE800}, Row{true, 42819, 0}}) {
        UserWaveToneFile::Table table;
        // A key that applyWaveParameter does not write must keep its earlier value, 77.
        table.insert("0|WAVEPARAM_LOOP_TUNE_LEVEL|0", 77);
        // The five values go to the start, loop top, loop end, start integral wave and loop
        // integral wave keys prefixed with 0; −5 is stored as its unsigned bit pattern.
        UserWaveToneFile::applyWaveParameter(table, {10, 20, 30, -5, 6}, row.is42k, row.rate);
        EXPECT_EQ(table.value("|WAVEPARAM_PITCH_KEYCENT_PITCH_KEY_CENT|0"), row.keyCent);
        EXPECT_EQ(table.value("|WAVEPARAM_SAMPLING_RATE|0"), row.rate);
        EXPECT_EQ(table.value("|WAVEPARAM_WAVE_FORMAT|0"), 8u);
        EXPECT_EQ(table.value("|WAVEPARAM_NORMALIZATION_VALUE|0"), 96u);
        EXPECT_EQ(table.value("0|WAVEPARAM_START_POINTS_POINT|0"), 10u);
        EXPECT_EQ(table.value("0|WAVEPARAM_LOOP_POINTS_TOP|0"), 20u);
        EXPECT_EQ(table.value("0|WAVEPARAM_LOOP_POINTS_END|0"), 30u);
        EXPECT_EQ(table.value("0|WAVEPARAM_START_POINTS_INTEGRAL_WAVE|0"), uint(-5));
        EXPECT_EQ(table.value("0|WAVEPARAM_LOOP_POINTS_INTEGRAL_WAVE|0"), 6u);
        EXPECT_EQ(table.value("0|WAVEPARAM_LOOP_TUNE_LEVEL|0"), 77u);
    }
}
