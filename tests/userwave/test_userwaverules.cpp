#include "userwave/userwaveconvertwidget.h"

#include "files/audio/wavefileheader.h"

#include <gtest/gtest.h>

#include <QtEndian>

#include <cmath>

using kyv::vyro::gui::UserWaveConvertWidget;
using UwPoint = UserWaveConvertWidget::Point3;
using UwLoop = UserWaveConvertWidget::LoopInfo;

namespace {

QByteArray rulesSamples(std::initializer_list<qint16> values)
{
    QByteArray bytes(qsizetype(values.size()) * 2, '\0');
    int i = 0;
    for (qint16 v : values)
        qToLittleEndian<qint16>(v, bytes.data() + 2 * i++);
    return bytes;
}

}  // namespace

TEST(UserWaveRules, UsableFramesPerRate)
{
    struct Row {
        quint32 rate;
        quint32 frames;
    };
    for (const Row &row : {Row{21409, 411000}, Row{42819, 821019}, Row{44100, 845551}, Row{48000, 920239}})
        EXPECT_EQ(UserWaveConvertWidget::usableFrames(row.rate), row.frames) << row.rate;
    // An absurd rate is held within 32 bits instead of wrapping to a short cut.
    EXPECT_EQ(UserWaveConvertWidget::usableFrames(0xFFFFFFFFu), 0xFFFFFFFFu);
}

TEST(UserWaveRules, ChangeWaveGain)
{
    const QByteArray input = rulesSamples({20000, -20000, -3, 3, 0});
    // Within the accuracy the very same bytes come back.
    const QByteArray same = UserWaveConvertWidget::changeWaveGain(input, 1.00000005);
    EXPECT_EQ(same.constData(), input.constData());

    EXPECT_EQ(UserWaveConvertWidget::changeWaveGain(input, 2.0), rulesSamples({32767, -32768, -6, 6, 0}));
    // Truncation toward zero: -1.5 becomes -1, 1.5 becomes 1.
    EXPECT_EQ(UserWaveConvertWidget::changeWaveGain(input, 0.5), rulesSamples({10000, -10000, -1, 1, 0}));
    // A trailing odd byte is not a sample.
    QByteArray odd = rulesSamples({100});
    odd.append('\x7f');
    EXPECT_EQ(UserWaveConvertWidget::changeWaveGain(odd, 2.0), rulesSamples({200}));
}

TEST(UserWaveRules, MonoMixTruncatesTowardZero)
{
    EXPECT_EQ(UserWaveConvertWidget::mixToMono(3, -6), -1);
    EXPECT_EQ(UserWaveConvertWidget::mixToMono(32767, 32767), 32767);
    EXPECT_EQ(UserWaveConvertWidget::mixToMono(-32768, -32767), -32767);
}

TEST(UserWaveRules, FormatTable)
{
    EXPECT_EQ(UserWaveConvertWidget::getFormatIndex(21409, false), 0);
    EXPECT_EQ(UserWaveConvertWidget::getFormatIndex(21409, true), 1);
    EXPECT_EQ(UserWaveConvertWidget::getFormatIndex(42819, false), 2);
    EXPECT_EQ(UserWaveConvertWidget::getFormatIndex(42819, true), 3);
    // Every other rate counts as 21 kHz.
    EXPECT_EQ(UserWaveConvertWidget::getFormatIndex(44100, true), 1);
    EXPECT_EQ(UserWaveConvertWidget::chMaxPoint(true), 205000u);
    EXPECT_EQ(UserWaveConvertWidget::chMaxPoint(false), 410000u);
}

TEST(UserWaveRules, PositionToPointRoundsHalfUp)
{
    struct Row {
        double value;
        quint32 full;
        quint32 point;
    };
    const Row rows[] = {
        {0.25, 410000, 102500},
        {0.5 / 410000, 410000, 1},  // exactly half a point goes up
        {0.49 / 410000, 410000, 0},
        {1.0, 205000, 205000},
        {0.0, 205000, 0},
        {-0.5, 205000, 0},  // left of the scale: the first point, not a wrapped one
        {1e6, 0xFFFFFFFFu, 0xFFFFFFFFu},  // held within 32 bits
    };
    for (const Row &row : rows)
        EXPECT_EQ(UserWaveConvertWidget::positionToPoint(row.value, row.full), row.point) << row.value;
}

TEST(UserWaveRules, FullResolutionFollowsSplitsInOrder)
{
    const auto withTops = [](std::initializer_list<quint32> tops) {
        QList<UwPoint> points;
        for (quint32 top : tops)
            points.append({0, top / 2, top});
        return points;
    };
    EXPECT_EQ(UserWaveConvertWidget::fullResolutionFor(withTops({210000, 215000}), 205000), 220000u);
    EXPECT_EQ(UserWaveConvertWidget::fullResolutionFor(withTops({215000, 230000}), 205000), 240000u);
    EXPECT_EQ(UserWaveConvertWidget::fullResolutionFor(withTops({100, 205000}), 205000), 205000u);
    EXPECT_EQ(UserWaveConvertWidget::fullResolutionFor(withTops({410000}), 410000), 410000u);
    // The largest of start, loop and end counts, whichever it is.
    EXPECT_EQ(UserWaveConvertWidget::fullResolutionFor({{300000, 0, 0}}, 205000), 310000u);
}

TEST(UserWaveRules, ImportPoints)
{
    // A mono 44100 Hz WAV of 100000 frames in "42kHz Stereo".
    const double ratio = 42819.0 / 44100.0;
    const quint32 len = quint32(std::trunc(400000 * ratio * 0.25));
    ASSERT_EQ(len, 97095u);
    const QList<UwPoint> plain =
        UserWaveConvertWidget::importPoints({UwLoop{false, 0, 0, 0, 44100}}, ratio, len);
    const QList<UwPoint> expected = {{0, 97095, 97095},
                                     {97094, 97095, 97095},
                                     {97094, 97095, 97095},
                                     {97094, 97095, 97095},
                                     {97094, 97095, 97095}};
    EXPECT_EQ(plain, expected);

    // A sampler loop gives the split's loop and end.
    const QList<UwPoint> looped =
        UserWaveConvertWidget::importPoints({UwLoop{true, 0, 1000, 5000, 42819}}, 1.0, 30000);
    EXPECT_EQ(looped.first(), (UwPoint{0, 1000, 5000}));
    // Loop points past the wave stop at its length.
    const QList<UwPoint> beyond =
        UserWaveConvertWidget::importPoints({UwLoop{true, 0, 1000, 90000, 42819}}, 1.0, 30000);
    EXPECT_EQ(beyond.first(), (UwPoint{0, 1000, 30000}));
    // A split without a loop starts four points after the previous one's end.
    const QList<UwPoint> chained = UserWaveConvertWidget::importPoints(
        {UwLoop{true, 0, 100, 200, 42819}, UwLoop{false, 0, 0, 0, 42819}}, 1.0, 1000);
    EXPECT_EQ(chained.at(1), (UwPoint{204, 1000, 1000}));
    // An empty wave: splits beyond the list start at 0, not at a wrapped "length - 1".
    const QList<UwPoint> empty = UserWaveConvertWidget::importPoints({UwLoop{false, 0, 0, 0, 42819}}, 1.0, 0);
    EXPECT_EQ(empty.at(4), (UwPoint{0, 0, 0}));
}

TEST(UserWaveRules, ImportSharesSayWhatTheWaveKeepsOfEachFile)
{
    using Share = UserWaveConvertWidget::ImportShare;
    // Three joined files of 1000, 2000 and 500 frames with the gap of four between them.
    const QList<UwLoop> joined = {UwLoop{true, 0, 0, 1000, 42819}, UwLoop{true, 1004, 1004, 3004, 42819},
                                  UwLoop{true, 3008, 3008, 3508, 42819}};
    struct Row {
        const char *name;
        QList<UwLoop> loops;
        quint64 total;
        double ratio;
        quint32 kept;
        QList<Share> shares;
    };
    const Row rows[] = {
        {"all fit",
         joined,
         3508,
         1.0,
         3508,
         {{Share::Whole, 1000}, {Share::Whole, 2000}, {Share::Whole, 500}}},
        {"the last one cut",
         joined,
         3508,
         1.0,
         3200,
         {{Share::Whole, 1000}, {Share::Whole, 2000}, {Share::Cut, 192}}},
        {"the wave full inside the second",
         joined,
         3508,
         1.0,
         1500,
         {{Share::Whole, 1000}, {Share::Cut, 496}, {Share::LeftOut, 0}}},
        {"full right at a file's start",
         joined,
         3508,
         1.0,
         3008,
         {{Share::Whole, 1000}, {Share::Whole, 2000}, {Share::LeftOut, 0}}},
        {"at half the rate",
         joined,
         3508,
         0.5,
         1502,
         {{Share::Whole, 500}, {Share::Whole, 1000}, {Share::LeftOut, 0}}},
        // One file at its own rate: its length truncated as the points are counted.
        {"one file that fits",
         {UwLoop{false, 0, 0, 0, 44100}},
         100000,
         42819.0 / 44100.0,
         97095,
         {{Share::Whole, 97095}}},
        {"one long file", {UwLoop{false, 0, 0, 0, 42819}}, 300000, 1.0, 205000, {{Share::Cut, 205000}}},
        {"nothing imported", {}, 0, 1.0, 0, {}},
    };
    for (const Row &row : rows)
        EXPECT_EQ(UserWaveConvertWidget::importShares(row.loops, row.total, row.ratio, row.kept), row.shares)
            << row.name;
}

TEST(UserWaveRules, LoopInfoFromHeaderAndShift)
{
    kyv::vyro::file::WaveFileHeader header;
    header.m_sampleRate = 44100;
    UwLoop info;
    UserWaveConvertWidget::getLoopInfo(header, &info);
    EXPECT_EQ(info, (UwLoop{false, 0, 0, 0, 44100}));

    header.m_smplChunkData.present = true;
    header.m_smplChunkData.loops = {{1000, 5000}, {7, 9}};
    UserWaveConvertWidget::getLoopInfo(header, &info);
    EXPECT_EQ(info, (UwLoop{true, 0, 1000, 5000, 44100}));

    UserWaveConvertWidget::shiftLoopInfo(&info, 10004);
    EXPECT_EQ(info, (UwLoop{true, 10004, 11004, 15004, 44100}));
}

TEST(UserWaveRules, SpanLengthOfPointsOutOfOrderIsEmpty)
{
    EXPECT_EQ(UserWaveConvertWidget::spanLength(100, 250), 150u);
    EXPECT_EQ(UserWaveConvertWidget::spanLength(250, 100), 0u);
    EXPECT_EQ(UserWaveConvertWidget::spanLength(7, 7), 0u);
}
