/*
 * Exercises the conversion applied when older synth and performance files are loaded. A test file
 * is saved, its 32-bit little-endian version at byte 16 is overwritten, and loading it back runs
 * the conversion. Synth conversion rewrites the four oscillator fields of a block from lookup
 * tables read under the table root; the fixture points that root at test data and resets it to the
 * resource root afterwards. Performance conversion depends on which keyboard model is current, so
 * those tests reassign KeyboardInfo::sm_nowKeyboard. Values are compared as the key-to-value
 * hashes BitPlaceCsvHandler produces.
 */
#include "currentmodelguard.h"

#include "base/keyboardinfo.h"
#include "base/mx852info.h"
#include "base/mx852info2.h"
#include "files/zqperformancedatafile.h"
#include "files/zqsynthdatafile.h"
#include "psdata/bitplacecsvhandler.h"

#include <QTemporaryDir>
#include <QtEndian>

#include <gtest/gtest.h>

using namespace kyv::vyro::file;
using kyv::ted::data::BitPlaceCsvHandler;
using kyv::vyro::data::KeyboardInfo;
namespace PS = kyv::vyro::sysex::PS;
using Error = AbstractFile::Error;

namespace {

QString key(int block, const char *name)
{
    return QStringLiteral("%1|%2|0").arg(block).arg(QLatin1String(name));
}

// The four fields the conversion rewrites together; the defaulted comparison lets EXPECT_EQ check
// them as one value.
struct Osc {
    uint ui, split, type, select;
    bool operator==(const Osc &) const = default;
};

void setOsc(QHash<QString, uint> &values, int block, Osc o)
{
    values[key(block, "SYNTH_OSC_SPLIT_UI_NUMBER")] = o.ui;
    values[key(block, "SYNTH_OSC_SPLIT_NUMBER")] = o.split;
    values[key(block, "SYNTH_OSC_TYPE")] = o.type;
    values[key(block, "SYNTH_OSC_SPLIT_WAVE_SELECT")] = o.select;
}

// value() yields 0 for a key the hash lacks, so fields that are absent read as zero.
Osc getOsc(const QHash<QString, uint> &values, int block)
{
    return {values.value(key(block, "SYNTH_OSC_SPLIT_UI_NUMBER")), values.value(key(block, "SYNTH_OSC_SPLIT_NUMBER")),
            values.value(key(block, "SYNTH_OSC_TYPE")), values.value(key(block, "SYNTH_OSC_SPLIT_WAVE_SELECT"))};
}

QByteArray toneBody()
{
    QByteArray tone(60, '\0');
    for (int i = 0; i < tone.size(); ++i)
        tone[i] = char(i * 13 + 1);
    return tone;
}

// A synth file's bytes with the given synth values, stamped with a data version.
QByteArray synthFile(const QHash<QString, uint> &values, quint32 version)
{
    ZqSynthDataFile file;
    file.initialize();
    // The tone block comes first and the synth block second; convert() depends on this order when
    // it checks index 0 and decodes index 1.
    file.setDataList({{PS::Tone, toneBody()}, {PS::Synth, BitPlaceCsvHandler::psTableToBinary(PS::Synth, values, 4)}});
    QByteArray bytes;
    EXPECT_EQ(file.save(bytes), Error::None);
    qToLittleEndian(version, bytes.data() + 16);  // the version is not covered by the CRC
    return bytes;
}

class ModelConversion : public ::testing::Test
{
protected:
    // Every test starts with the test tables; TearDown restores the resource root so later tests
    // read the shipped tables. modelGuard is a fixture member, so it exists for the whole of each
    // test that reassigns the current model.
    void SetUp() override { ZqSynthDataFile::setTableRoot(QStringLiteral(ZQ_TEST_DATA_DIR "/modelconv")); }
    void TearDown() override
    {
        ZqSynthDataFile::setTableRoot(QStringLiteral(":"));
    }
    zqtest::CurrentModelGuard modelGuard;

    // Loads a version-0 file on the 852 model and returns the converted synth values.
    QHash<QString, uint> convert(const QHash<QString, uint> &values, ZqSynthDataFile *out = nullptr)
    {
        ZqSynthDataFile file;
        file.initialize();
        EXPECT_EQ(file.load(synthFile(values, 0)), Error::None);
        // A version-0 file reports version 1 once loaded, and verifyData must still pass on the
        // converted data.
        EXPECT_EQ(file.version().toUInt(), 1u);
        EXPECT_TRUE(file.verifyData());
        EXPECT_EQ(file.dataList().size(), 2);
        EXPECT_EQ(file.dataList().value(0).category, PS::Tone);
        EXPECT_EQ(file.dataList().value(0).data, toneBody());
        // Copies the converted file out for tests that save it again.
        if (out)
            *out = file;
        return BitPlaceCsvHandler::binaryToPsTableHash(PS::Synth, file.dataList().value(1).data);
    }
};

}  // namespace

TEST_F(ModelConversion, SynthOscillatorsFrom851To852)
{
    // Each case names the rule that picks the result; the expected numbers come from the tables
    // under the modelconv test data, so editing those tables changes these rows. Block 4 is listed
    // as untouched.
    struct Case {
        const char *name;
        int block;
        Osc in;
        Osc out;
    } cases[] = {
        {"listed and compatible", 0, {3, 0, 0, 0}, {6, 42, 0, 1}},
        {"found by split, type and select: smaller UI", 1, {99, 30, 2, 0}, {6, 42, 0, 1}},
        {"listed but not in the table: first UI", 0, {4, 19, 0, 0}, {1, 17, 0, 1}},
        {"#N/A: target's first UI", 1, {5, 30, 2, 0}, {1, 17, 0, 1}},
        {"PCM #N/A", 2, {327, 501, 0, 1}, {781, 521, 0, 0}},
        {"PCM unknown: source's first UI", 3, {999, 9, 7, 1}, {782, 784, 0, 1}},
        {"noise", 5, {312, 3, 0, 1}, {768, 4, 0, 1}},
        {"block 4 is left alone", 4, {5, 77, 3, 1}, {5, 77, 3, 1}},
    };
    for (const Case &c : cases) {
        QHash<QString, uint> values;
        setOsc(values, c.block, c.in);
        values[QStringLiteral("|SYNTH_NAME|0")] = 'Q';  // untouched values survive
        const QHash<QString, uint> converted = convert(values);
        EXPECT_EQ(getOsc(converted, c.block), c.out) << c.name;
        // Only keys outside the oscillator fields that survive into the converted hash are
        // compared, so every other value must come through the conversion unchanged.
        for (const auto &[k, v] : values.asKeyValueRange()) {
            if (!k.contains(QLatin1String("SYNTH_OSC_")) && converted.contains(k)) {
                EXPECT_EQ(converted.value(k), v) << c.name << " " << k.toStdString();
            }
        }
    }
}

TEST_F(ModelConversion, ConvertedFileSavesTheConversion)
{
    QHash<QString, uint> values;
    setOsc(values, 0, {3, 0, 0, 0});
    ZqSynthDataFile file;
    convert(values, &file);
    QByteArray saved;
    ASSERT_EQ(file.save(saved), Error::None);
    ZqSynthDataFile again;
    again.initialize();
    ASSERT_EQ(again.load(saved), Error::None);  // version 1 now: loads unchanged
    EXPECT_EQ(again.dataList(), file.dataList());
}

TEST_F(ModelConversion, SynthVersionsThatCannotBeConverted)
{
    QHash<QString, uint> values;
    setOsc(values, 0, {3, 0, 0, 0});
    ZqSynthDataFile file;
    file.initialize();
    // A version-1 file is already current: its oscillator values come through as written.
    ASSERT_EQ(file.load(synthFile(values, 1)), Error::None);
    EXPECT_EQ(getOsc(BitPlaceCsvHandler::binaryToPsTableHash(PS::Synth, file.dataList().value(1).data), 0),
              (Osc{3, 0, 0, 0}));

    const auto before = file.dataList();
    // Version 2 is refused with Error::Format, and the data list and version from the previous
    // load stay as they were.
    EXPECT_EQ(file.load(synthFile(values, 2)), Error::Format);
    EXPECT_EQ(file.dataList(), before);  // a failed load changes nothing
    EXPECT_EQ(file.version().toUInt(), 1u);
}

TEST_F(ModelConversion, MissingTablesFallBack)
{
    QTemporaryDir empty;
    ZqSynthDataFile::setTableRoot(empty.path());
    QHash<QString, uint> values;
    setOsc(values, 0, {3, 30, 2, 0});
    setOsc(values, 4, {9, 9, 1, 1});
    const QHash<QString, uint> converted = convert(values);
    EXPECT_EQ(getOsc(converted, 0), (Osc{0, 0, 0, 0}));
    EXPECT_EQ(getOsc(converted, 4), (Osc{9, 9, 1, 1}));
    EXPECT_EQ(ZqSynthDataFile::loadSplitInfo(empty.filePath(QStringLiteral("none.txt"))).firstUiNumber, -1);
    EXPECT_TRUE(ZqSynthDataFile::loadCompatInfo(empty.filePath(QStringLiteral("none.csv"))).isEmpty());
}

TEST_F(ModelConversion, ShippedTablesAreReadable)
{
    // Reads the tables shipped in the resources; in the compatibility table a "#N/A" cell loads as
    // -1.
    ZqSynthDataFile::setTableRoot(QStringLiteral(":"));
    const ZqSynthDataFile::SplitInfoData pcm = ZqSynthDataFile::loadSplitInfo(QStringLiteral(":/852/PcmOscSplits.txt"));
    EXPECT_EQ(pcm.firstUiNumber, 781);
    const ZqSynthDataFile::SplitInfoData noise = ZqSynthDataFile::loadSplitInfo(QStringLiteral(":/852/NoiseOscSplits.txt"));
    EXPECT_EQ(noise.firstUiNumber, 767);
    const QHash<int, int> compat = ZqSynthDataFile::loadCompatInfo(QStringLiteral(":/compatibility/PcmOscSplits851to852.csv"));
    EXPECT_EQ(compat.value(2372), -1);  // "#N/A"

    QHash<QString, uint> values;
    setOsc(values, 2, {2372, 1248, 1, 0});
    EXPECT_EQ(getOsc(convert(values), 2).ui, 781u);
}

TEST_F(ModelConversion, PerformanceVersions)
{
    QHash<QString, uint> values;
    // Sets the three multifunction-key fields of one block; blocks 0 and 24 get target 5 and block
    // 1 gets target 4.
    auto set = [&values](int block, uint target, uint index2, uint index3) {
        values[key(block, "PATCH_ETC_MULTIFUNCKEY_KEYSETTING_TARGET")] = target;
        values[key(block, "PATCH_ETC_MULTIFUNCKEY_KEYSETTING_INDEX2")] = index2;
        values[key(block, "PATCH_ETC_MULTIFUNCKEY_KEYSETTING_INDEX3")] = index3;
    };
    set(0, 5, 7, 9);
    set(1, 4, 7, 9);
    set(24, 5, 1, 2);
    values[QStringLiteral("|PATCH_NAME|0")] = 'P';
    const QByteArray body = BitPlaceCsvHandler::psTableToBinary(PS::Patch, values, 4);
    // The binary patch body for these values is 476 bytes.
    ASSERT_EQ(body.size(), 476);

    // Like synthFile: saves a performance file holding the body, then stamps the chosen version at
    // byte 16.
    auto fileWith = [&body](quint32 version) {
        ZqPerformanceDataFile f;
        f.initialize();
        f.setBody(body);
        QByteArray bytes;
        EXPECT_EQ(f.save(bytes), Error::None);
        qToLittleEndian(version, bytes.data() + 16);
        return bytes;
    };

    // Version 1 on the later revision range: INDEX2 and INDEX3 cleared where the target is 5.
    KeyboardInfo::sm_nowKeyboard = kyv::vyro::data::mx852Info2();
    ZqPerformanceDataFile later;
    later.initialize();
    ASSERT_EQ(later.load(fileWith(1)), Error::None);
    EXPECT_EQ(later.version().toUInt(), 2u);
    EXPECT_TRUE(later.verifyData());
    // Only blocks whose target is 5 lose INDEX2 and INDEX3, so blocks 0 and 24 are zeroed while
    // block 1, with target 4, keeps 7 and 9.
    QHash<QString, uint> expected = values;
    expected[key(0, "PATCH_ETC_MULTIFUNCKEY_KEYSETTING_INDEX2")] = 0;
    expected[key(0, "PATCH_ETC_MULTIFUNCKEY_KEYSETTING_INDEX3")] = 0;
    expected[key(24, "PATCH_ETC_MULTIFUNCKEY_KEYSETTING_INDEX2")] = 0;
    expected[key(24, "PATCH_ETC_MULTIFUNCKEY_KEYSETTING_INDEX3")] = 0;
    EXPECT_EQ(later.body(), BitPlaceCsvHandler::psTableToBinary(PS::Patch, expected, 4));

    // Version 2 on the earlier range: unchanged body, version 1.
    KeyboardInfo::sm_nowKeyboard = kyv::vyro::data::mx852Info();
    ZqPerformanceDataFile earlier;
    earlier.initialize();
    ASSERT_EQ(earlier.load(fileWith(2)), Error::None);
    EXPECT_EQ(earlier.version().toUInt(), 1u);
    EXPECT_EQ(earlier.body(), body);

    // Version 3 is refused with Error::Format and the body from the previous load stays.
    EXPECT_EQ(earlier.load(fileWith(3)), Error::Format);
    EXPECT_EQ(earlier.body(), body);
}
