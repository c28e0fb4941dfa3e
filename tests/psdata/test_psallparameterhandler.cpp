/*
 * Tests PsAllParameterHandler, which turns a whole parameter set into a packed binary body and
 * back using BitPlaceCsvHandler's bit-placement tables. Key lists come from templates or, where a
 * table exists, from its line order. A body packed with a category's default alignment must unpack
 * into one stored value per table line and repack to the same bytes. The tests also check that
 * assigning a body stores values without sending them, stores nothing into a locked container, and
 * stores registered preferential parameters first. Tests built on the WholeSetTest fixture hold a
 * zqtest::ProcessStateGuard for their whole run.
 */
#include "psdatatesthelpers.h"

#include "psdata/bitplacecsvhandler.h"
#include "psdata/psallparameterhandler.h"
#include "psdata/psdatacontainer.h"

#include <QRandomGenerator>
#include <QSignalSpy>

#include <gtest/gtest.h>

using namespace kyv::ted::data;
namespace PS = kyv::vyro::sysex::PS;

namespace {

// Categories that have a bit-placement table. The loops below take each one's key list, body size
// and round trip from BitPlaceCsvHandler::lines of that category.
const PS::Category kTableCategories[] = {PS::Patch, PS::Tone,     PS::Melody,    PS::Drum,     PS::Drawbar,
                                         PS::LayerTone, PS::Synth, PS::Sampling, PS::Inst,     PS::WaveParam,
                                         PS::WaveData, PS::Dsp,   PS::Spec};

class WholeSetTest : public ::testing::Test
{
protected:
    zqtest::ProcessStateGuard guard;
};

}  // namespace

TEST(WholeSet, AlignmentRule)
{
    // Sweeps from -1 to well past the defined categories, so out-of-range values are covered too:
    // only 6, 8, 13 and 19 align to 2, and every other value aligns to 4.
    for (int c = -1; c <= 50; ++c) {
        const bool two = c == 6 || c == 8 || c == 13 || c == 19;
        EXPECT_EQ(PsAllParameterHandler::getDefaultAlignment(PS::Category(c)), two ? 2 : 4) << c;
    }
}

TEST(WholeSet, KeyListsFollowTheTemplates)
{
    const QStringList tone = PsAllParameterHandler::makeAllKeyList(PS::Tone);
    // Tone's 59 keys also fix how many values PreferentialParameterIsStoredFirst expects to be
    // stored.
    ASSERT_EQ(tone.size(), 59);
    EXPECT_EQ(tone.first(), "|TONE_SYS_FX_SEND_CHO_SEND|0");
    EXPECT_EQ(tone.last(), "|TONE_MODULATION_SW_DEPTH|0");

    // Categories without a bit-placement table have key lists too.
    const std::pair<PS::Category, int> counts[] = {
        {PS::System, 155},      {PS::Piano, 4124},    {PS::Split, 302},       {PS::Fxu, 19},
        {PS::Keyscanner, 516},  {PS::ScaleTune, 25},  {PS::All, 2},           {PS::Sequence, 2},
        {PS::Registration, 2},  {PS::Rhythm, 18},     {PS::MusicPreset, 14},  {PS::StepSeq, 18},
        {PS::StepSeqChain, 18}, {PS::ArpeggioDir, 18}, {PS::PhraseDir, 18},   {PS::LcdController, 280},
    };
    // Each count is the key list's length only; order is checked only for the table categories
    // further down.
    for (auto [category, count] : counts)
        EXPECT_EQ(PsAllParameterHandler::makeAllKeyList(category).size(), count) << category;
    EXPECT_EQ(PsAllParameterHandler::makeAllKeyList(PS::System).first(), "|SYSTEM_VERSION_FLASH_RELEASE_VERSION|0");
    // An undefined category yields an empty list rather than a failure.
    EXPECT_TRUE(PsAllParameterHandler::makeAllKeyList(PS::Category(77)).isEmpty());

    // With a table, the key list is the table's line order.
    for (PS::Category category : kTableCategories) {
        QStringList tableKeys;
        for (const auto &line : BitPlaceCsvHandler::lines(category))
            tableKeys << line.key;
        // The comparison is of whole lists, so both order and duplicates must match the table line
        // for line.
        EXPECT_EQ(PsAllParameterHandler::makeAllKeyList(category), tableKeys) << category;
    }
}

TEST(WholeSet, KeyExtractionMatchesEveryMarkOnce)
{
    // Only marks holding a pipe-separated key are kept, in the order they occur: "bad" and the
    // empty "$$$$" give nothing, and the "//" comment text around the marks does not hide them.
    EXPECT_EQ(PsAllParameterHandler::extractKeys("{ //x\n    $$|A_B|0$$, // a\n$$1:2|C|3$$,$$bad$$ $$$$ $$|D|0$$\n"),
              (QStringList{"|A_B|0", "1:2|C|3", "|D|0"}));
    // The explicit length 17 keeps the embedded NUL byte (8 + 1 + 8 bytes); the key after it is
    // not returned.
    EXPECT_EQ(PsAllParameterHandler::extractKeys(QByteArray("$$|A|0$$\0$$|B|0$$", 17)), QStringList{"|A|0"});
}

TEST_F(WholeSetTest, FreshContainersPackToTheStatedBodySize)
{
    // Byte sizes of the body packed from a container with nothing stored, so every field takes its
    // default.
    const std::pair<PS::Category, int> sizes[] = {
        {PS::Patch, 476}, {PS::Tone, 60},       {PS::Melody, 76},  {PS::Drum, 2830}, {PS::Drawbar, 16},
        {PS::LayerTone, 174}, {PS::Synth, 460}, {PS::Sampling, 496}, {PS::Inst, 86}, {PS::WaveParam, 76},
        {PS::WaveData, 12}, {PS::Dsp, 38},      {PS::Spec, 80},
    };
    for (auto [category, size] : sizes) {
        PsDataContainer c(category);
        EXPECT_EQ(PsAllParameterHandler::psDataToBinary(&c).size(), size) << category;
    }
    PsDataContainer system(PS::System);
    // System has no bit-placement table, so packing yields an empty body rather than failing.
    EXPECT_TRUE(PsAllParameterHandler::psDataToBinary(&system).isEmpty());

    // The Tone body of all defaults: reverb sends 40, level 127, blank names, DSP 10 ...
    PsDataContainer tone(PS::Tone);
    // Unpacks the packed defaults through the same table to read single fields back; 32 in a name
    // slot is the ASCII space.
    const QHash<QString, uint> values = BitPlaceCsvHandler::binaryToPsTableHash(PS::Tone,
                                                                               PsAllParameterHandler::psDataToBinary(&tone));
    EXPECT_EQ(values.value("|TONE_SYS_FX_SEND_REV_SEND|0"), 40u);
    EXPECT_EQ(values.value("|TONE_LEVEL|0"), 127u);
    EXPECT_EQ(values.value("|TONE_NAME|15"), 32u);
    EXPECT_EQ(values.value("|TONE_DSP_ALGORITHM|0"), 10u);
    EXPECT_EQ(values.value("|TONE_MODULATION_SW_DEPTH|0"), 64u);
}

TEST_F(WholeSetTest, AssignThenPackIsTheIdentityForEveryTable)
{
    PsItemStringTable::s_instance.initialize();  // the fixed lists take part in the conversions
    // The fixed seed makes the random values the same on every run, so a failure can be
    // reproduced.
    QRandomGenerator random(20261214);
    for (PS::Category category : kTableCategories) {
        SCOPED_TRACE(category);
        PsDataContainer parser(category);
        QHash<QString, uint> table;
        for (const auto &line : BitPlaceCsvHandler::lines(category)) {
            // The field spans bits first..last inclusive, so bits 3..9 give width 7 and mask 0x7F.
            // The separate width >= 32 branch exists because shifting 1u by 32 is undefined.
            const int width = int(line.last - line.first + 1);
            uint value = random.generate() & (width >= 32 ? 0xFFFFFFFFu : ((1u << width) - 1));
            // A value inside a ranged list's range reads back as the range's own value:
            // only those values are representable there.
            const PsItemStringTable::Key key(category, parser.extractPsIdFromKey(line.key));
            const QList<uint> listed = PsItemStringTable::s_instance.getPsValueList(key);
            // For a ranged list, a random value is replaced by one of its listed values, so that
            // unpacking and repacking keep it unchanged.
            if (!PsItemStringTable::s_instance.getRangedPsValueList(key).isEmpty() && !listed.isEmpty())
                value = listed.at(int(random.bounded(uint(listed.size()))));
            table.insert(line.key, value);
        }
        // Packed with the category's default alignment, the same one psDataToBinary must use for
        // the bytes to match.
        const QByteArray body =
            BitPlaceCsvHandler::psTableToBinary(category, table, PsAllParameterHandler::getDefaultAlignment(category));
        PsDataContainer c(category);
        // Without unlock the assignment would store nothing;
        // AssignStoresSilentlyAndALockedContainerEndsEmpty shows this.
        c.unlock();
        PsAllParameterHandler::assignBinaryToPsData(&c, body);
        // One stored entry per table line: no line is skipped or merged.
        EXPECT_EQ(c.data().size(), BitPlaceCsvHandler::lines(category).size());
        EXPECT_EQ(PsAllParameterHandler::psDataToBinary(&c), body);
    }
}

TEST_F(WholeSetTest, AssignStoresSilentlyAndALockedContainerEndsEmpty)
{
    PsDataContainer tone(PS::Tone);
    tone.unlock();
    tone.setData(QStringLiteral("5"), 8, {}, 0, false);
    QSignalSpy sent(&tone, &PsDataContainer::sent);
    PsAllParameterHandler::assignBinaryToPsData(&tone, QByteArray(60, '\0'));
    // sendEnableCount back at 0 shows that disabling and re-enabling during the assignment are
    // balanced.
    EXPECT_EQ(sent.count(), 0);  // sending is disabled while a body is assigned
    EXPECT_EQ(tone.sendEnableCount(), 0);
    // The all-zero body overwrites the level with 0.
    EXPECT_EQ(tone.getData(QStringLiteral("|TONE_LEVEL|0")), "0");

    PsDataContainer locked(PS::Tone);
    locked.setData(QStringLiteral("|TONE_LEVEL|0"), QStringLiteral("5"));
    PsAllParameterHandler::assignBinaryToPsData(&locked, QByteArray(60, '\1'));
    // The earlier setData was already dropped because a new container starts locked, so after the
    // assignment nothing at all is stored.
    EXPECT_TRUE(locked.data().isEmpty());
}

TEST_F(WholeSetTest, PreferentialParameterIsStoredFirst)
{
    const uint depth = PS::PsUtility::stringToId(PS::Tone, QStringLiteral("TONE_MODULATION_SW_DEPTH"));
    PsAllParameterHandler::registerPreferentialParam({PS::Tone, depth});
    // Registering the same parameter twice still stores it once; the 59 entries below would
    // otherwise be 60.
    PsAllParameterHandler::registerPreferentialParam({PS::Tone, depth});
    PsDataContainer tone(PS::Tone);
    tone.unlock();
    QStringList order;
    QObject context;
    // The watcher records keys in the order values are stored, which is what the assertions check.
    tone.watchAll(&context, [&order, &tone](const PsDataContainer::Change &change) {
        order << tone.getKey(change.id, change.block, change.index);
    });
    PsAllParameterHandler::assignBinaryToPsData(&tone, QByteArray(60, '\1'));
    ASSERT_EQ(order.size(), 59);
    EXPECT_EQ(order.first(), "|TONE_MODULATION_SW_DEPTH|0");
    // After the preferential key, storing continues in table order from the table's first key.
    EXPECT_EQ(order.at(1), "|TONE_SYS_FX_SEND_CHO_SEND|0");
}

TEST_F(WholeSetTest, CheckStringErrorListsStoredTextsMissingFromTheirList)
{
    const uint lineSelect = PS::PsUtility::stringToId(PS::Tone, QStringLiteral("TONE_LINE_SELECT"));
    // Gives the line select parameter a list, so stored texts are checked against its two items.
    PsItemStringTable::s_instance.assign({PS::Tone, lineSelect}, {"Normal", "DSP"});
    PsDataContainer tone(PS::Tone);
    tone.unlock();
    tone.setData(QStringLiteral("Bypass"), lineSelect, {}, 0, false);
    tone.setData(QStringLiteral("loud"), 8, {}, 0, false);  // no list: not checked
    using Pairs = QList<QPair<QString, QString>>;
    // Each pair is the full key and the stored text that its list lacks.
    EXPECT_EQ(PsAllParameterHandler::checkStringError(&tone), (Pairs{{"|TONE_LINE_SELECT|0", "Bypass"}}));
    tone.setData(QStringLiteral("DSP"), lineSelect, {}, 0, false);
    EXPECT_TRUE(PsAllParameterHandler::checkStringError(&tone).isEmpty());
}
