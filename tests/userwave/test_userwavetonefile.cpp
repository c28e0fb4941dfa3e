/*
 * Checks how UserWaveToneFile turns editor split points into the key/value tables of a sampling
 * tone file, and back. Each test starts from the empty template resource loaded into
 * ZqSamplingDataFile and reads the bodies of one category as tables with getPsHash. It runs
 * applySampling, applyTone or compose on them, then checks single keys addressed as block, name
 * and index. Split j is checked in both block j and block j+5. The compose tests decode their
 * result and expect the points, rate and channel layout back.
 */
#include "userwave/userwavetonefile.h"

#include "userwavetesthelpers.h"

#include <gtest/gtest.h>

using kyv::vyro::file::ZqFileBody;
using kyv::vyro::file::ZqSamplingDataFile;
using kyv::vyro::gui::UserWaveToneFile;
namespace UwTonePS = kyv::vyro::sysex::PS;
using UwTonePoint = UserWaveToneFile::Point3;

namespace {

ZqSamplingDataFile uwToneTemplate()
{
    ZqSamplingDataFile file;
    // EXPECT is used because gtest's ASSERT needs a void function; when loading fails, an empty
    // file is still returned.
    EXPECT_EQ(file.loadFromFile(QStringLiteral(":/empty/852/Untitled.ZWT")), kyv::vyro::file::FileError::None);
    return file;
}

// Tables come back in file order; value(0) on an empty list gives an empty table, which callers
// check.
QList<UserWaveToneFile::Table> uwToneTables(const ZqSamplingDataFile &file, UwTonePS::Category category)
{
    QList<UserWaveToneFile::Table> tables;
    for (const ZqFileBody &body : file.dataList())
        if (body.category == category)
            tables.append(UserWaveToneFile::getPsHash(body));
    return tables;
}

QString uwToneKey(int block, const char *name)
{
    // For example, uwToneKey(7, "X") gives "7|X|0".
    return QString::number(block) + "|" + name + "|0";
}

// Splits 0 .. count-1 hold a wave, the rest are placed as an import leaves unused ones.
QList<UwTonePoint> uwTonePoints(int count)
{
    QList<UwTonePoint> points;
    for (int j = 0; j < 5; ++j)
        points.append(j < count ? UwTonePoint{quint32(j * 1000), quint32(j * 1000), quint32(j * 1000 + 900)}
                                : UwTonePoint{4999, 5000, 5000});
    return points;
}

}  // namespace

TEST(UserWaveToneFile, SplitExistence)
{
    // In every case here, a split exists exactly when loop is below end; start plays no part.
    EXPECT_FALSE(UserWaveToneFile::splitExists({0, 0, 0}));
    EXPECT_FALSE(UserWaveToneFile::splitExists({4999, 5000, 5000}));
    EXPECT_TRUE(UserWaveToneFile::splitExists({0, 0, 2}));
    EXPECT_TRUE(UserWaveToneFile::splitExists({10, 10, 11}));  // loop before end
    EXPECT_FALSE(UserWaveToneFile::splitExists({10, 11, 11}));
}

// Key ranges of a new page by the number of existing splits, before and after the 127 rule.
TEST(UserWaveToneFile, KeyRangesOfANewPage)
{
    const ZqSamplingDataFile base = uwToneTemplate();
    const UserWaveToneFile::Table original = uwToneTables(base, UwTonePS::Sampling).value(0);
    ASSERT_FALSE(original.isEmpty());
    struct Range {
        uint centre, low, high;
    };
    struct Row {
        int count;
        QList<Range> splits;
    };
    // With no splits, each split keeps a 12-key band. With one split, all five get centre 65 and
    // the full range 0..127. With three, split 2 (the last existing one) has its high key raised
    // to 127.
    const Row rows[] = {
        {0, {{41, 0, 47}, {53, 48, 59}, {65, 60, 71}, {77, 72, 83}, {89, 84, 95}}},
        {1, {{65, 0, 127}, {65, 0, 127}, {65, 0, 127}, {65, 0, 127}, {65, 0, 127}}},
        {3, {{41, 0, 47}, {53, 48, 59}, {65, 60, 127}, {77, 72, 83}, {89, 84, 95}}},
    };
    for (const Row &row : rows) {
        UserWaveToneFile::Table table = original;
        UserWaveToneFile::SaveInput input;
        input.points = uwTonePoints(row.count);
        input.stereo = true;
        input.loadedStereo = true;
        UserWaveToneFile::applySampling(table, input, {});
        for (int j = 0; j < 5; ++j) {
            for (const int block : {j, j + 5}) {
                EXPECT_EQ(table.value(uwToneKey(block, "SAMPLING_SPLIT_KEY_FOLLOW_BASE")), row.splits[j].centre)
                    << row.count << " " << block;
                EXPECT_EQ(table.value(uwToneKey(block, "SAMPLING_SPLIT_ORIGINAL_KEY")), row.splits[j].centre);
                EXPECT_EQ(table.value(uwToneKey(block, "SAMPLING_SPLIT_KEY_RANGE_LOW")), row.splits[j].low)
                    << row.count << " " << block;
                EXPECT_EQ(table.value(uwToneKey(block, "SAMPLING_SPLIT_KEY_RANGE_HIGH")), row.splits[j].high)
                    << row.count << " " << block;
            }
            // The existence flag is set in the left block and in the copied right block alike.
            EXPECT_EQ(table.value(uwToneKey(j, "SAMPLING_SPLIT_EXISTENCE")), j < row.count ? 1u : 0u);
            EXPECT_EQ(table.value(uwToneKey(j + 5, "SAMPLING_SPLIT_EXISTENCE")), j < row.count ? 1u : 0u);
        }
        // A stereo save sets the looper channel to 1; MonoComposition expects 0 for mono.
        EXPECT_EQ(table.value("|SAMPLING_LOOPER_CHANNEL|0"), 1u);
    }

    // An opened file keeps its ranges.
    UserWaveToneFile::Table table = original;
    table.insert(uwToneKey(2, "SAMPLING_SPLIT_KEY_RANGE_LOW"), 33);
    table.insert(uwToneKey(2, "SAMPLING_SPLIT_KEY_RANGE_HIGH"), 44);
    UserWaveToneFile::SaveInput input;
    input.points = uwTonePoints(3);
    // With isNewData false, applySampling takes the key ranges from the table instead of
    // recomputing them.
    input.isNewData = false;
    UserWaveToneFile::applySampling(table, input, {});
    EXPECT_EQ(table.value(uwToneKey(2, "SAMPLING_SPLIT_KEY_RANGE_LOW")), 33u);
    EXPECT_EQ(table.value(uwToneKey(2, "SAMPLING_SPLIT_KEY_RANGE_HIGH")), 44u);
    // The copy to the right channel's blocks carries them along, the pans excepted.
    EXPECT_EQ(table.value(uwToneKey(7, "SAMPLING_SPLIT_KEY_RANGE_LOW")), 33u);
}

TEST(UserWaveToneFile, PanThroughStereoAndBackToMono)
{
    const UserWaveToneFile::Table original = uwToneTables(uwToneTemplate(), UwTonePS::Sampling).value(0);
    // The check runs over every pan value 0..127. Mono to stereo splits pan v into a left of
    // max(v-63, 0) and a right of min(v+64, 127), so v=64 gives 1 and 127, and v=0 gives 0 and 64.
    // Going back to mono must restore v in block 1.
    for (uint v = 0; v <= 127; ++v) {
        UserWaveToneFile::Table table = original;
        table.insert(uwToneKey(1, "SAMPLING_SPLIT_PAN"), v);
        // Block 6 starts at 99 to show that the stereo pass overwrites the right channel's pan and
        // does not keep it.
        table.insert(uwToneKey(6, "SAMPLING_SPLIT_PAN"), 99);
        UserWaveToneFile::SaveInput input;
        input.points = uwTonePoints(2);
        input.stereo = true;
        input.loadedStereo = false;
        UserWaveToneFile::applySampling(table, input, {});
        ASSERT_EQ(table.value(uwToneKey(1, "SAMPLING_SPLIT_PAN")), uint(std::max(int(v) - 63, 0)));
        ASSERT_EQ(table.value(uwToneKey(6, "SAMPLING_SPLIT_PAN")), std::min(v + 64, 127u));
        input.stereo = false;
        input.loadedStereo = true;
        UserWaveToneFile::applySampling(table, input, {});
        ASSERT_EQ(table.value(uwToneKey(1, "SAMPLING_SPLIT_PAN")), v);
    }
}

TEST(UserWaveToneFile, ToneNameFromTheFirstWav)
{
    struct Row {
        QString file;
        QString name;
    };
    // Rows cover the three naming cases. The base name is cut to 12 characters and padded with
    // spaces to 16, and a non-ASCII character becomes '_'. Only the last extension is dropped,
    // whatever its case, so "X.b" stays. An empty file name writes no name keys, yet TONE_CHANGED
    // is still set.
    for (const Row &row : {Row{"/x/ABCDEFGHIJKLMNOP.wav", "ABCDEFGHIJKL    "}, Row{"Pad\u00e9 X.b.WAV", "Pad_ X.b        "},
                           Row{"", ""}}) {
        UserWaveToneFile::Table table;
        UserWaveToneFile::applyTone(table, row.file);
        EXPECT_EQ(table.value("|TONE_CHANGED|0"), 1u);
        QString name;
        for (int i = 0; i < 16; ++i)
            if (table.contains("|TONE_NAME|" + QString::number(i)))
                name.append(QChar(char16_t(table.value("|TONE_NAME|" + QString::number(i)))));
        EXPECT_EQ(name, row.name) << row.file.toStdString();
    }
}

// A name kept from a loaded file goes out as the keyboard's name rules allow: printable
// ASCII stays, anything else becomes '_'; a name from a WAV replaces it as before.
TEST(UserWaveToneFile, AKeptToneNameIsMadeShowable)
{
    struct Row {
        const char *what;
        QList<uint> kept;
        QString file;
        QString name;
    };
    const QList<uint> plain = {'P', 'i', 'a', 'n', 'o', ' ', ' ', ' ',
                               ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' '};
    // The expected name "A_B___~ __     _" follows from this list. 0x01, 0x1F, 0x7F, 0xE9, 0x0A,
    // 0x100 and 0x00 each become '_', while '~' and the spaces stay.
    const QList<uint> odd = {'A',  0x01,  'B', 0x1F, 0x7F, 0xE9, '~', ' ',
                             0x0A, 0x100, ' ', ' ',  ' ',  ' ',  ' ', 0x00};
    const Row rows[] = {
        {"printable name kept", plain, "", "Piano           "},
        {"control and high characters replaced", odd, "", "A_B___~ __     _"},
        {"a WAV name replaces the kept one", odd, "Strings.wav", "Strings         "},
    };
    for (const Row &row : rows) {
        UserWaveToneFile::Table table;
        // The table starts with only the kept name keys, as a loaded file would leave them.
        for (int i = 0; i < row.kept.size(); ++i)
            table.insert("|TONE_NAME|" + QString::number(i), row.kept.at(i));
        UserWaveToneFile::applyTone(table, row.file);
        QString name;
        for (int i = 0; i < 16; ++i)
            name.append(QChar(char16_t(table.value("|TONE_NAME|" + QString::number(i)))));
        EXPECT_EQ(name, row.name) << row.what;
    }
}

// A mono file: the right channel's wave parameters and sampling blocks hold no points.
TEST(UserWaveToneFile, MonoComposition)
{
    const ZqSamplingDataFile base = uwToneTemplate();
    UserWaveToneFile::SaveInput input;
    // Samples are n*3 cut to qint16, so the wave is not silent.
    input.wave.data = userwavetest::pcm16(30000, 1, [](quint32 n, int) { return qint16(n * 3); });
    input.wave.sampleRate = 42819;
    input.points = uwTonePoints(3);
    input.rate = 42819;
    input.pointsAre42k = true;
    input.firstWavFileName = "one.wav";
    const ZqSamplingDataFile file = UserWaveToneFile::compose(base, input);
    // Compose rewrites bodies in place and adds or drops none.
    ASSERT_EQ(file.dataList().size(), base.dataList().size());

    const auto params = uwToneTables(file, UwTonePS::WaveParam);
    // There are ten WaveParam bodies. Those at 5..9 belong to the right channel and must hold zero
    // points in a mono file.
    ASSERT_EQ(params.size(), 10);
    for (int i = 0; i < 10; ++i) {
        const auto &t = params.at(i);
        EXPECT_EQ(t.value("|WAVEPARAM_SAMPLING_RATE|0"), 42819u);
        EXPECT_EQ(t.value("|WAVEPARAM_PITCH_KEYCENT_PITCH_KEY_CENT|0"), 0u);
        EXPECT_EQ(t.value("|WAVEPARAM_WAVE_FORMAT|0"), 8u);
        EXPECT_EQ(t.value("|WAVEPARAM_NORMALIZATION_VALUE|0"), 96u);
        for (const char *key : {"0|WAVEPARAM_START_POINTS_POINT|0", "0|WAVEPARAM_LOOP_POINTS_TOP|0",
                                "0|WAVEPARAM_LOOP_POINTS_END|0", "0|WAVEPARAM_START_POINTS_INTEGRAL_WAVE|0",
                                "0|WAVEPARAM_LOOP_POINTS_INTEGRAL_WAVE|0"}) {
            if (i >= 5) {
                EXPECT_EQ(t.value(key), 0u) << i << key;
            }
        }
    }
    EXPECT_NE(params.at(1).value("0|WAVEPARAM_START_POINTS_POINT|0"), 0u);
    const auto sampling = uwToneTables(file, UwTonePS::Sampling).value(0);
    // A mono file sets the looper channel to 0.
    EXPECT_EQ(sampling.value("|SAMPLING_LOOPER_CHANNEL|0"), 0u);
    for (int k = 5; k < 10; ++k) {
        EXPECT_EQ(sampling.value(uwToneKey(k, "SAMPLING_SPLIT_EXISTENCE")), 0u);
        for (const char *name : {"SAMPLING_SPLIT_CRESTVALUE_BEFORE_START_POINT", "SAMPLING_SPLIT_CRESTVALUE_BEFORE_START_VALUE",
                                 "SAMPLING_SPLIT_CRESTVALUE_AFTER_END_POINT", "SAMPLING_SPLIT_CRESTVALUE_AFTER_END_VALUE"})
            EXPECT_EQ(sampling.value(uwToneKey(k, name)), 0u) << k << name;
    }
    // Split 1 starts at point 0: its before-start crest lies 4 below the base, value 0.
    EXPECT_EQ(sampling.value(uwToneKey(0, "SAMPLING_SPLIT_CRESTVALUE_BEFORE_START_POINT")), 0x1C036AE0u - 4);
    EXPECT_EQ(sampling.value(uwToneKey(0, "SAMPLING_SPLIT_CRESTVALUE_BEFORE_START_VALUE")), 0u);
    // The after-end crest point of split 1 lies above the same base by twice its end point: 2 *
    // 1900 = 3800.
    EXPECT_EQ(sampling.value(uwToneKey(1, "SAMPLING_SPLIT_CRESTVALUE_AFTER_END_POINT")), 0x1C036AE0u + 2 * 1900);
    const auto tone = uwToneTables(file, UwTonePS::Tone).value(0);
    // The tone name comes from "one.wav": 'o' first, then spaces from position 3 on.
    EXPECT_EQ(tone.value("|TONE_NAME|0"), uint('o'));
    EXPECT_EQ(tone.value("|TONE_NAME|3"), uint(' '));

    // The wave decodes back to the points and the format.
    UserWaveToneFile::Loaded loaded;
    ASSERT_EQ(UserWaveToneFile::decode(file, &loaded), kyv::vyro::file::FileError::None);
    EXPECT_EQ(loaded.rate, 42819u);
    EXPECT_FALSE(loaded.stereo);
    EXPECT_TRUE(loaded.pcmR.isEmpty());
    EXPECT_EQ(loaded.points, input.points);
}

// Points past the valid range (left after halving a 42 kHz layout) are coded as its end.
TEST(UserWaveToneFile, PointsPastTheRangeComeBackAsItsEnd)
{
    UserWaveToneFile::SaveInput input;
    input.wave.data = userwavetest::pcm16(1000, 2, [](quint32 n, int) { return qint16(n); });
    input.wave.stereo = true;
    input.stereo = true;
    input.loadedStereo = true;
    input.rate = 21409;
    input.points = uwTonePoints(1);
    // The end of 300000 is past 205000, the chMaxPoint for a stereo layout, so at 21409 Hz stereo
    // it should come back as 205000.
    input.points[4] = {204000, 204500, 300000};
    const ZqSamplingDataFile file = UserWaveToneFile::compose(uwToneTemplate(), input);
    UserWaveToneFile::Loaded loaded;
    ASSERT_EQ(UserWaveToneFile::decode(file, &loaded), kyv::vyro::file::FileError::None);
    EXPECT_TRUE(loaded.stereo);
    EXPECT_EQ(loaded.rate, 21409u);
    EXPECT_EQ(loaded.pcmR.size(), loaded.pcmL.size());
    EXPECT_EQ(loaded.points.mid(0, 4), input.points.mid(0, 4));
    EXPECT_EQ(loaded.points.at(4), (UwTonePoint{204000, 204500, 205000}));
    // The existence of a split uses the stored points, not the coded ones.
    const auto sampling = uwToneTables(file, UwTonePS::Sampling).value(0);
    // Both blocks of split 4 count as existing, because existence is judged from the stored end,
    // 300000, not the coded one.
    EXPECT_EQ(sampling.value(uwToneKey(4, "SAMPLING_SPLIT_EXISTENCE")), 1u);
    EXPECT_EQ(sampling.value(uwToneKey(9, "SAMPLING_SPLIT_EXISTENCE")), 1u);
}
