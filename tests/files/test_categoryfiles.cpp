/*
 * Checks that each data category builds a fresh ZqFile formatter whose extension and starting body
 * list match the category. It also checks that the empty templates a category hands out load and
 * verify, that a size value read from eight threads at once agrees, and that every shipped empty
 * template has the body sizes listed here. The fixture registers the data-file factory before each
 * test so that getFileFormatter() can build files. allCategories() gives the fixed list of
 * fourteen categories that two of the tests walk, with the all-data category last.
 */
#include "files/zqdatafilefactory.h"
#include "files/zqfile.h"
#include "files/zqphrasedatafile.h"

#include "base/datacategories.h"


#include <QFile>
#include <QHash>

#include <gtest/gtest.h>

#include <thread>
#include <vector>

using namespace kyv::vyro;
using data::DataCategory;
namespace PS = sysex::PS;

namespace {

class CategoryFiles : public ::testing::Test
{
protected:
    void SetUp() override { file::registerDataFileFactory(); }
};

const data::DataCategoryList &allCategories()
{
    // A function-local static, so it is built once on first call, thread-safe by the language
    // rules, and shared by every test.
    static const data::DataCategoryList list{
        data::synthDataCategory(), data::layerToneDataCategory(), data::samplingDataCategory(),
        data::melodyDataCategory(), data::drumDataCategory(), data::drawbarDataCategory(),
        data::patchDataCategory(), data::dspDataCategory(), data::stepSeqDataCategory(),
        data::stepSeqChainDataCategory(), data::phraseDataCategory(), data::arpeggioDataCategory(),
        data::specDataCategory(), data::allDataCategory()};
    return list;
}

}  // namespace

// Each category makes a new file of its own class: its extension, its category list.
TEST_F(CategoryFiles, FormatterMatchesTheCategory)
{
    for (const DataCategory *category : allCategories()) {
        SCOPED_TRACE(category->id().toStdString());
        // Two calls must give two distinct objects, so one caller can change its formatter without
        // touching another's.
        const QSharedPointer<file::AbstractFile> a = category->getFileFormatter();
        const QSharedPointer<file::AbstractFile> b = category->getFileFormatter();
        ASSERT_TRUE(a);
        EXPECT_NE(a.data(), b.data());
        const auto *zq = dynamic_cast<const file::ZqFile *>(a.data());
        ASSERT_NE(zq, nullptr);
        EXPECT_EQ("." + zq->fileExt(), category->fileExtension());
        // The all-data category is left out of the psId comparison; only its extension is checked.
        if (category != data::allDataCategory()) {
            QList<PS::Category> expected = category->psIdList();
            QList<PS::Category> actual;
            for (const file::ZqFileBody &body : zq->dataList())
                actual << body.category;
            // Header format id 0 is the single-data layout (offset 8 of a saved file), which
            // starts with a body list already naming the category's psIds. Multi-data formatters
            // start with no bodies until a list is set.
            if (zq->headerFormatId() == 0)
                EXPECT_EQ(actual, expected);
            else
                EXPECT_TRUE(actual.isEmpty());
        }
    }
}

// The templates this program ships load into their category's file and verify; the
// ones the model lacks give no bytes.
TEST_F(CategoryFiles, EmptyTemplates)
{
    struct Case {
        const DataCategory *category;
        int size;  // -1: the model has no template
    };
    // Sizes are body plus the 28-byte single-data header, e.g. 4144 + 28 is a StepSeq body of 4144
    // bytes; the phrase's 68 is its 40-byte body plus 28.
    const QList<Case> cases{
        {data::phraseDataCategory(), 68},
        {data::stepSeqDataCategory(), 4144 + 28},
        {data::stepSeqChainDataCategory(), 312 + 28},
        {data::arpeggioDataCategory(), 200 + 28},
        {data::layerToneDataCategory(), -1},
        {data::drawbarDataCategory(), -1},
        {data::allDataCategory(), -1},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.category->id().toStdString());
        const QByteArray bytes = c.category->emptyData(0);
        if (c.size < 0) {
            EXPECT_TRUE(bytes.isEmpty());
            continue;
        }
        ASSERT_EQ(bytes.size(), c.size);
        const QSharedPointer<file::AbstractFile> f = c.category->getFileFormatter();
        // Each template must pass both the structural load and the content check.
        ASSERT_EQ(f->load(bytes), file::AbstractFile::Error::None);
        EXPECT_TRUE(f->verifyData());
    }

    // An empty phrase: the header with the default name, one bar of rest, the end.
    file::ZqPhraseDataFile phrase;
    // Loading emptyData(3) and comparing byte for byte pins the exact template; the expected hex
    // is 4+4+10+12+5+5 = 40 bytes, the phrase body size in the next test.
    ASSERT_EQ(phrase.load(data::phraseDataCategory()->emptyData(3)), file::AbstractFile::Error::None);
    EXPECT_EQ(phrase.body(), QByteArray::fromHex("50564c4b" "28000000" "01000148000001000000"
                                                 "556e7469746c656420202020" "80ff010000" "00fc000000"));
}

TEST_F(CategoryFiles, UserDataTotalSizeIsComputedOnceAcrossThreads)
{
    // Layer tone reports 0. The drum value is then read by eight threads at once, and every thread
    // and a later call must give the same number.
    EXPECT_EQ(data::layerToneDataCategory()->userDataTotalSize(), 0);

    std::vector<std::thread> threads;
    // Each thread writes only its own slot, so the vector needs no lock; -1 marks a slot not yet
    // written.
    std::vector<int> results(8, -1);
    for (int i = 0; i < 8; ++i)
        threads.emplace_back([&results, i] { results[i] = data::drumDataCategory()->userDataTotalSize(); });
    // Every thread is joined before results is read, so all writes are visible.
    for (std::thread &t : threads)
        t.join();
    for (const int r : results)
        EXPECT_EQ(r, results.front());
    EXPECT_EQ(data::drumDataCategory()->userDataTotalSize(), results.front());
}

// Every empty template the model ships: each body has the size the keyboard uses for its
// category (an empty phrase is 40 bytes), independently of how the templates are made.
TEST_F(CategoryFiles, EmptyTemplateBodySizes)
{
    // Body size per category; a body whose category is missing here fails at once instead of
    // comparing against 0.
    const QHash<PS::Category, int> bodySizes{
        {PS::Tone, 60},      {PS::Synth, 460},     {PS::Melody, 76},        {PS::Drum, 2830},
        {PS::Sampling, 496}, {PS::Inst, 86},       {PS::WaveParam, 76},     {PS::WaveData, 524284},
        {PS::Patch, 476},    {PS::Dsp, 38},        {PS::StepSeq, 4144},     {PS::StepSeqChain, 312},
        {PS::ArpeggioDir, 200}, {PS::PhraseDir, 40}, {PS::Spec, 80},
    };
    // Formatters whose extension is not listed have no template to check and are skipped.
    const QStringList extensions{"ZSY", "ZTN", "ZDR", "ZWT", "ZPF", "DS7", "ZSS", "ZSC", "ZAR", "ZPH", "ZST"};
    for (const DataCategory *category : allCategories()) {
        const QSharedPointer<file::AbstractFile> f = category->getFileFormatter();
        const auto *zq = dynamic_cast<const file::ZqFile *>(f.data());
        ASSERT_NE(zq, nullptr);
        if (!extensions.contains(zq->fileExt()))
            continue;
        SCOPED_TRACE(zq->fileExt().toStdString());
        // Templates come from the Qt resource tree; the path uses the extension without its dot.
        QFile t(":/empty/852/Untitled." + zq->fileExt());
        ASSERT_TRUE(t.open(QIODevice::ReadOnly));
        ASSERT_EQ(f->load(t.readAll()), file::AbstractFile::Error::None);
        const QList<file::ZqFileBody> bodies = zq->dataList();
        ASSERT_FALSE(bodies.isEmpty());
        // Multi-data templates hold several bodies of different categories, so each body is
        // checked against its own category's size.
        for (const file::ZqFileBody &body : bodies) {
            ASSERT_TRUE(bodySizes.contains(body.category)) << body.category;
            EXPECT_EQ(body.data.size(), bodySizes.value(body.category)) << "category " << body.category;
        }
    }
}
