/*
 * Checks the DataCategory singletons. It covers their identity values, the flags where categories
 * differ, the mapping from a PS category and area back to a category, the PS id lists of compound
 * categories, and how one category's store areas correspond to the areas of its related PS
 * entries. Most tests are tables run row by row under SCOPED_TRACE. One test calls a getter from
 * eight threads at once to show that first use still yields a single shared object.
 */
#include "base/datacategories.h"
#include "base/keyboardinfo.h"
#include "base/mx852info.h"

#include <gtest/gtest.h>

#include <limits>
#include <thread>
#include <vector>

using namespace kyv::vyro::data;

namespace {

// Both ends are included, so range(40, 49) has ten entries.
QList<int> range(int first, int last)
{
    QList<int> list;
    for (int i = first; i <= last; ++i)
        list << i;
    return list;
}

// The expected areas for user wave number wave, in the order of the sampling category's PS ids:
// the wave data area, ten wave parameter areas, ten instrument areas, the sampling area, then the
// tone area at wave + 200. For wave 4 this is 4, 40..49, 40..49, 4, 204.
QList<int> userWaveList(int wave)
{
    return QList<int>{wave} + range(10 * wave, 10 * wave + 9) + range(10 * wave, 10 * wave + 9)
        + QList<int>{wave, wave + 200};
}

}  // namespace

// Eight threads race for the first call of one getter, and each must get the same pointer as a
// later call.
TEST(DataCategory, GettersGiveOneObjectEvenUnderConcurrentFirstUse)
{
    std::vector<const DataCategory *> seen(8, nullptr);
    std::vector<std::thread> threads;
    for (int i = 0; i < 8; ++i)
        threads.emplace_back([&seen, i] { seen[i] = stepSeqChainDataCategory(); });
    for (std::thread &t : threads)
        t.join();
    for (const DataCategory *c : seen)
        EXPECT_EQ(c, stepSeqChainDataCategory());
    EXPECT_EQ(synthDataCategory(), synthDataCategory());
}

// One table fixes every identity value per category. sizeChecked stands for both size checks
// because they agree on each row. On the main model it also sets the expected limits: 8222 per
// area and 130664 per package, or -1 when unchecked.
TEST(DataCategory, IdentityTable)
{
    struct Row {
        const DataCategory *category;
        const char *id;
        const char *name;
        PS::Category psId;
        const char *extension;
        PS::Category areaCategory;
        DataCategory::SendingOrderGroup group;
        const char *presetList;
        bool sizeChecked;  // per-area and whole-package size checks
    };
    const Row rows[] = {
        {synthDataCategory(), "SYNTH", "Solo Synth", PS::Synth, ".ZSY", PS::Tone, DataCategory::Group0,
         "PresetSynthNameList.txt", false},
        {layerToneDataCategory(), "LAYERTONE", "Vorn Layer", PS::LayerTone, ".ZLT", PS::Tone, DataCategory::Group0,
         "PresetLayerNameList.txt", false},
        {samplingDataCategory(), "SAMPLING", "User Wave", PS::Sampling, ".ZWT", PS::Tone, DataCategory::Group2, "",
         false},
        {melodyDataCategory(), "MELODY", "PCM Melody", PS::Melody, ".ZTN", PS::Tone, DataCategory::Group0,
         "PresetMelodyNameList.txt", false},
        {drumDataCategory(), "DRUM", "PCM Drum", PS::Drum, ".ZDR", PS::Tone, DataCategory::Group0,
         "PresetDrumNameList.txt", false},
        {drawbarDataCategory(), "DRAWBAR", "Drawbar Organ", PS::Drawbar, ".ZDO", PS::Tone, DataCategory::Group0,
         "PresetDrawbarNameList.txt", false},
        {patchDataCategory(), "PATCH", "Performance", PS::Patch, ".ZPF", PS::Patch, DataCategory::Group1,
         "PresetPatchNameList.txt", false},
        {dspDataCategory(), "DSP", "DSP", PS::Dsp, ".DS7", PS::Dsp, DataCategory::Group0, "PresetDspNameList.txt",
         false},
        {stepSeqDataCategory(), "STEPSEQ", "Step Sequence", PS::StepSeq, ".ZSS", PS::StepSeq, DataCategory::Group2,
         "PresetStepSeqNameList.txt", false},
        {stepSeqChainDataCategory(), "STEPSEQCHAIN", "Step Sequence Chain", PS::StepSeqChain, ".ZSC",
         PS::StepSeqChain, DataCategory::Group1, "", false},
        {phraseDataCategory(), "PHRASE", "Phrase", PS::PhraseDir, ".ZPH", PS::PhraseDir, DataCategory::Group2,
         "PresetPhraseNameList.txt", true},
        {arpeggioDataCategory(), "ARPEGGIO", "Arpeggio", PS::ArpeggioDir, ".ZAR", PS::ArpeggioDir,
         DataCategory::Group1, "PresetArpeggioNameList.txt", false},
        {specDataCategory(), "SPEC", "Setting", PS::Spec, ".ZST", PS::Spec, DataCategory::Group2, "", false},
        {allDataCategory(), "ALL", "All", PS::All, ".ZAL", PS::All, DataCategory::Group2, "", false},
    };
    for (const Row &r : rows) {
        SCOPED_TRACE(r.id);
        EXPECT_EQ(r.category->id(), r.id);
        EXPECT_EQ(r.category->name(), r.name);
        EXPECT_EQ(r.category->psId(), r.psId);
        EXPECT_EQ(r.category->fileExtension(), r.extension);
        EXPECT_EQ(r.category->areaDataCategory(), r.areaCategory);
        EXPECT_EQ(r.category->sendingOrderGroup(), r.group);
        EXPECT_EQ(r.category->presetDataListResourceName(), r.presetList);
        EXPECT_EQ(r.category->areaSizeLimitCheckingRequired(), r.sizeChecked);
        EXPECT_EQ(r.category->entireDataSizeCheckingRequired(), r.sizeChecked);
        // fromPsId with area 0 maps each category's own PS id back to that category, so no two
        // rows may share a PS id.
        EXPECT_EQ(DataCategory::fromPsId(r.psId, 0), r.category);
        // For every category, the empty template for area 7 is the main model's Untitled file with
        // the category's extension.
        EXPECT_EQ(r.category->emptyDataResourcePath(7), QStringLiteral(":/empty/852/Untitled") + r.extension);
        // The model descriptions take these answers from the category itself.
        const bool onModel = !mx852Info()->getDci(r.category).isNull();
        EXPECT_EQ(mx852Info()->areaSizeLimit(r.category), r.sizeChecked ? 8222 : -1);
        EXPECT_EQ(mx852Info()->entireDataSizeForPackage(r.category), r.sizeChecked ? 130664 : -1);
        if (onModel) {
            const int index = mx852Info()->m_categoryInfoList.indexOf(mx852Info()->getDci(r.category));
            EXPECT_EQ(mx852Info()->getCategoryNameAndAreaNumList().at(index).first, r.id);
        }
    }
}

// Checks only the exceptions. Phrase turns on memory display, an initial size of 40 and both size
// checks. Setting and all cannot be deleted, keep a fixed user name and have no area distinction,
// yet differ in transfer target and in whether user data is compared.
TEST(DataCategory, FlagsThatDifferFromTheCommonAnswer)
{
    EXPECT_TRUE(phraseDataCategory()->memoryDisplayRequired());
    EXPECT_EQ(phraseDataCategory()->psInitialDataSize(), 40);
    EXPECT_TRUE(phraseDataCategory()->areaSizeLimitCheckingRequired());
    EXPECT_TRUE(phraseDataCategory()->entireDataSizeCheckingRequired());
    EXPECT_FALSE(patchDataCategory()->entireDataSizeCheckingRequired());
    EXPECT_EQ(drumDataCategory()->psInitialDataSize(), -1);

    for (const DataCategory *fixed : {static_cast<const DataCategory *>(specDataCategory()),
                                      static_cast<const DataCategory *>(allDataCategory())}) {
        EXPECT_FALSE(fixed->deletable());
        EXPECT_TRUE(fixed->isFixedUserName());
        EXPECT_FALSE(fixed->existAreaDistinction());
    }
    EXPECT_TRUE(synthDataCategory()->deletable());
    EXPECT_EQ(specDataCategory()->transferModeTargetMemType(), PS::User);
    EXPECT_FALSE(specDataCategory()->isCompareUserDataAtTransferMode());
    EXPECT_EQ(allDataCategory()->transferModeTargetMemType(), PS::Store);
    EXPECT_TRUE(allDataCategory()->isCompareUserDataAtTransferMode());

    EXPECT_EQ(synthDataCategory()->uiPresetDataCount(), 100);
    EXPECT_EQ(melodyDataCategory()->uiPresetDataCount(), 300);
    EXPECT_EQ(drumDataCategory()->uiPresetDataCount(), 20);
    EXPECT_EQ(samplingDataCategory()->presetDataListResourceName(), QString());
    EXPECT_EQ(layerToneDataCategory()->presetDataListResourceName(), "PresetLayerNameList.txt");
    EXPECT_TRUE(synthDataCategory()->initialToneDataResourcePath().isEmpty());
}

// fromPsId returns null for PS ids that no category owns and for unknown values. PS::Tone is
// resolved by area: 0 and 99 give synth, 150 melody, 205 sampling and 215 drum. Area 220, negative
// areas and huge areas give null.
TEST(DataCategory, FromPsId)
{
    struct Case {
        PS::Category category;
        int area;
        const DataCategory *expected;
    };
    const Case cases[] = {
        {PS::Synth, 0, synthDataCategory()},
        {PS::System, 0, nullptr},
        {PS::Inst, 0, nullptr},
        {PS::Category(43), 0, nullptr},
        {PS::Piano, 0, nullptr},
        {PS::Tone, 0, synthDataCategory()},
        {PS::Tone, 99, synthDataCategory()},
        {PS::Tone, 150, melodyDataCategory()},
        {PS::Tone, 205, samplingDataCategory()},
        {PS::Tone, 215, drumDataCategory()},
        {PS::Tone, 220, nullptr},
        {PS::Tone, -1000, nullptr},
        {PS::Tone, 1 << 30, nullptr},
        {PS::Tone, std::numeric_limits<int>::max(), nullptr},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(testing::Message() << c.category << " area " << c.area);
        EXPECT_EQ(DataCategory::fromPsId(c.category, c.area), c.expected);
    }
    EXPECT_TRUE(ToneDataCategory::isFamily(PS::Melody));
    EXPECT_FALSE(ToneDataCategory::isFamily(PS::Patch));
    EXPECT_FALSE(ToneDataCategory::isFamily(PS::Inst));
    EXPECT_TRUE(ToneDataCategory::isFamily(PS::Tone));
}

TEST(DataCategory, FileNameFiltersAndIcons)
{
    // Phrase also accepts MIDI files. Differing cache keys show that icon indices 0 and 1 give
    // different images.
    EXPECT_EQ(phraseDataCategory()->fileNameFilters(), (QStringList{"*.ZPH", "*.MID"}));
    EXPECT_EQ(synthDataCategory()->fileNameFilters(), QStringList{"*.ZSY"});
    EXPECT_NE(phraseDataCategory()->icon(0).cacheKey(), phraseDataCategory()->icon(1).cacheKey());
}

// A compound category lists the PS ids that make up one store item. For user wave, basePsIdIndex
// points at the final Tone entry (22) and uiPsIdIndex at Sampling (21), as the list checks above
// place them.
TEST(DataCategory, PsIdListsAndIndexes)
{
    EXPECT_EQ(allDataCategory()->psIdList(), QList<PS::Category>{PS::All});
    EXPECT_EQ(drumDataCategory()->psIdList(), (QList<PS::Category>{PS::Drum, PS::Tone}));
    const QList<PS::Category> wave = samplingDataCategory()->psIdList();
    ASSERT_EQ(wave.size(), 23);
    EXPECT_EQ(wave.first(), PS::WaveData);
    EXPECT_EQ(wave.mid(1, 10), QList<PS::Category>(10, PS::WaveParam));
    EXPECT_EQ(wave.mid(11, 10), QList<PS::Category>(10, PS::Inst));
    EXPECT_EQ(wave.mid(21), (QList<PS::Category>{PS::Sampling, PS::Tone}));
    EXPECT_EQ(samplingDataCategory()->basePsIdIndex(), 22);
    EXPECT_EQ(samplingDataCategory()->uiPsIdIndex(), 21);
    EXPECT_EQ(synthDataCategory()->basePsIdIndex(), 1);
    EXPECT_EQ(patchDataCategory()->basePsIdIndex(), 0);
}

// getStoreAreaCorresponding takes an index into the category's psIdList and an area in that
// entry's numbering, and returns the matching area in every entry. For user wave, parameter area
// 47 at index 5 gives wave 4 because 40..49 belong to it, and tone area 209 gives wave 9. Index 23
// lies past the 23-entry list, and drum's index -1 is negative, so both give an empty list. Synth
// answers the same for any index.
TEST(DataCategory, AreaCorrespondence)
{
    struct Case {
        const char *name;
        QList<int> actual;
        QList<int> expected;
    };
    const Case cases[] = {
        {"drum own", drumDataCategory()->getStoreAreaCorresponding(0, 3), {3, 213}},
        {"drum tone", drumDataCategory()->getStoreAreaCorresponding(1, 213), {3, 213}},
        {"drum negative index", drumDataCategory()->getStoreAreaCorresponding(-1, 3), {}},
        {"melody own", melodyDataCategory()->getStoreAreaCorresponding(0, 99), {99, 199}},
        {"layer tone tone", layerToneDataCategory()->getStoreAreaCorresponding(1, 107), {7, 107}},
        {"drawbar own", drawbarDataCategory()->getStoreAreaCorresponding(0, 7), {7, 107}},
        {"synth any index", synthDataCategory()->getStoreAreaCorresponding(-1, 42), {42, 42}},
        {"user wave sampling", samplingDataCategory()->getStoreAreaCorresponding(21, 4), userWaveList(4)},
        {"user wave parameter", samplingDataCategory()->getStoreAreaCorresponding(5, 47), userWaveList(4)},
        {"user wave instrument", samplingDataCategory()->getStoreAreaCorresponding(20, 49), userWaveList(4)},
        {"user wave tone", samplingDataCategory()->getStoreAreaCorresponding(22, 209), userWaveList(9)},
        {"user wave one argument", samplingDataCategory()->getStoreAreaCorresponding(204), userWaveList(4)},
        {"user wave index 23", samplingDataCategory()->getStoreAreaCorresponding(23, 4), {}},
        {"performance", patchDataCategory()->getStoreAreaCorresponding(3, 57), {57}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(c.actual, c.expected);
    }

    // uiStoreAreaToBaseArea and baseStoreAreaToUiArea must undo each other on these pairs. The
    // base area is the tone-numbered one, so drum 3 becomes 213 and layer tone 7 becomes 107,
    // while synth and performance keep their number.
    struct Conversion {
        const DataCategory *category;
        int ui;
        int base;
    };
    const Conversion conversions[] = {
        {drumDataCategory(), 3, 213},         {melodyDataCategory(), 99, 199},
        {synthDataCategory(), 42, 42},        {layerToneDataCategory(), 7, 107},
        {drawbarDataCategory(), 7, 107},      {samplingDataCategory(), 4, 204},
        {patchDataCategory(), 57, 57},        {allDataCategory(), 0, 0},
    };
    for (const Conversion &c : conversions) {
        SCOPED_TRACE(c.category->id().toStdString());
        EXPECT_EQ(c.category->uiStoreAreaToBaseArea(c.ui), c.base);
        EXPECT_EQ(c.category->baseStoreAreaToUiArea(c.base), c.ui);
    }
}
