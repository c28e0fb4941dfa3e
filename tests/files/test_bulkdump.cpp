/*
 * Tests the conversion of a loaded data file into the list of bulk-dump blocks sent to the
 * keyboard. BodyListFile hands back a fixed body list, reversedBodies fills that list with tagged
 * bodies in the reverse of a category's psId list, and blocksOf reduces each block to its category
 * and number for comparison. The tests check block order and numbering for each category, that
 * each body's bytes reach the block of its category, and that incomplete or null input gives an
 * empty list while a surplus body is dropped.
 */
#include "files/bulkdumpdatalist.h"
#include "files/mimedata.h"
#include "files/zqalldatafile.h"
#include "files/zqdatafilefactory.h"
#include "files/zqsamplingdatafile.h"

#include "base/datacategories.h"


#include <gtest/gtest.h>

using namespace kyv::vyro;
using comm::BulkDumpData;
using data::DataCategory;
namespace PS = sysex::PS;

namespace {

// A data file that hands out whatever bodies it is given, in the given order.
class BodyListFile : public file::ZqFile
{
public:
    explicit BodyListFile(QList<file::ZqFileBody> list) : m_list(std::move(list)) {}
    void setDataList(QList<file::ZqFileBody> list) override { m_list = list; }
    QList<file::ZqFileBody> dataList() const override { return m_list; }
    quint32 headerFormatId() const override { return 1; }
    QString fileExt() const override { return QStringLiteral("TST"); }
    void initialize() override {}
    // load and save always report Format; these tests only hand the file to the converters.
    Error::E load(QByteArray) override { return Error::Format; }
    Error::E save(QByteArray &) const override { return Error::Format; }
    bool verifyData() const override { return true; }

private:
    QList<file::ZqFileBody> m_list;
};

// Names a body by its category number and its occurrence k, so the data of each block shows which
// body it came from, e.g. the third body of a category gets k = 2.
QByteArray tag(PS::Category category, int k = 0)
{
    return QByteArray::number(int(category)) + "/" + QByteArray::number(k);
}

// One body per position of the category's psId list, given in reverse order.
QList<file::ZqFileBody> reversedBodies(const DataCategory *category)
{
    QList<file::ZqFileBody> list;
    const QList<PS::Category> ids = category->psIdList();
    // seen counts the earlier occurrences of each category, so repeated categories get tags 0, 1,
    // 2 in psId order before prepend reverses the whole list.
    QMap<PS::Category, int> seen;
    for (const PS::Category c : ids)
        list.prepend(file::ZqFileBody{c, tag(c, seen[c]++)});
    return list;
}

struct Block {
    PS::Category category;
    int number;
};

QList<Block> blocksOf(const QList<BulkDumpData> &list, PS::MemType memType)
{
    QList<Block> blocks;
    for (const BulkDumpData &b : list) {
        // Every block of one category's dump must carry the same memory type.
        EXPECT_EQ(b.memType, memType);
        blocks << Block{b.category, int(b.number)};
    }
    return blocks;
}

bool operator==(const Block &a, const Block &b)
{
    return a.category == b.category && a.number == b.number;
}

// Lets googletest print a Block in failure messages.
void PrintTo(const Block &b, std::ostream *os)
{
    *os << "(" << b.category << ", " << b.number << ")";
}

}  // namespace

// Each category's item goes out as one block per parameter set: its own set first, the
// tone set last, whatever order the file holds them in.
TEST(BulkDumpDataList, ResultsTable)
{
    // User wave: one WaveData block, ten WaveParam and ten Inst blocks numbered 40 to 49, then
    // Sampling and Tone 204, which is 23 blocks in all.
    QList<Block> userWave{{PS::WaveData, 4}};
    for (int k = 0; k < 10; ++k)
        userWave << Block{PS::WaveParam, 40 + k};
    for (int k = 0; k < 10; ++k)
        userWave << Block{PS::Inst, 40 + k};
    userWave << Block{PS::Sampling, 4} << Block{PS::Tone, 204};

    struct Row {
        const DataCategory *category;
        int area;
        QList<Block> expected;
        PS::MemType memType;
    };
    // The Tone block's number depends on the category: area 7 gives Tone 7 for synth but Tone 107
    // for layer, drawbar and melody, and drum area 3 gives Tone 213. Spec is the only row stored
    // to User memory.
    const QList<Row> rows{
        {data::synthDataCategory(), 7, {{PS::Synth, 7}, {PS::Tone, 7}}, PS::Store},
        {data::layerToneDataCategory(), 7, {{PS::LayerTone, 7}, {PS::Tone, 107}}, PS::Store},
        {data::drawbarDataCategory(), 7, {{PS::Drawbar, 7}, {PS::Tone, 107}}, PS::Store},
        {data::melodyDataCategory(), 7, {{PS::Melody, 7}, {PS::Tone, 107}}, PS::Store},
        {data::drumDataCategory(), 3, {{PS::Drum, 3}, {PS::Tone, 213}}, PS::Store},
        {data::samplingDataCategory(), 4, userWave, PS::Store},
        {data::patchDataCategory(), 9, {{PS::Patch, 9}}, PS::Store},
        {data::dspDataCategory(), 9, {{PS::Dsp, 9}}, PS::Store},
        {data::stepSeqDataCategory(), 9, {{PS::StepSeq, 9}}, PS::Store},
        {data::stepSeqChainDataCategory(), 9, {{PS::StepSeqChain, 9}}, PS::Store},
        {data::phraseDataCategory(), 9, {{PS::PhraseDir, 9}}, PS::Store},
        {data::arpeggioDataCategory(), 9, {{PS::ArpeggioDir, 9}}, PS::Store},
        {data::specDataCategory(), 0, {{PS::Spec, 0}}, PS::User},
    };
    for (const Row &r : rows) {
        SCOPED_TRACE(r.category->id().toStdString());
        const BodyListFile file(reversedBodies(r.category));
        const QList<BulkDumpData> list = data::zqFileToBulkDumpDataList(r.category, &file, r.area);
        EXPECT_EQ(blocksOf(list, r.memType), r.expected);
        // Repeated categories keep the file's relative order.
        QMap<PS::Category, int> next;
        for (const BulkDumpData &b : list) {
            const int count = int(r.category->psIdList().count(b.category));
            // Bodies were given reversed, so the n-th block of a category carries occurrence count
            // - 1 - n, e.g. with ten WaveParam blocks the first block carries k = 9.
            const int k = count - 1 - next[b.category]++;  // given reversed
            EXPECT_EQ(b.data, tag(b.category, k));
        }
    }
}

TEST(BulkDumpDataList, SynthFileStoredToneFirst)
{
    // The file holds Tone before Synth, yet the Synth block still comes first.
    const BodyListFile file({{PS::Tone, "tone bytes"}, {PS::Synth, "synth bytes"}});
    const QList<BulkDumpData> list = data::zqFileToBulkDumpDataList(data::synthDataCategory(), &file, 7);
    ASSERT_EQ(list.size(), 2);
    EXPECT_EQ(list.at(0), BulkDumpData(PS::Synth, PS::Store, 7, "synth bytes"));
    EXPECT_EQ(list.at(1), BulkDumpData(PS::Tone, PS::Store, 7, "tone bytes"));
}

// What does not make a complete item is refused rather than sent half.
TEST(BulkDumpDataList, RefusedLists)
{
    // A patch item takes only its Patch body; the Tone body is left over.
    const BodyListFile extra({{PS::Patch, "patch"}, {PS::Tone, "stranger"}});
    const QList<BulkDumpData> one = data::zqFileToBulkDumpDataList(data::patchDataCategory(), &extra, 2);
    ASSERT_EQ(one.size(), 1);  // the extra body is dropped
    EXPECT_EQ(one.first().data, "patch");

    struct Case {
        const char *name;
        const DataCategory *category;
        QList<file::ZqFileBody> bodies;
        int area;
    };
    // mid(1) drops the first reversed body, which is the last psId position, so the user wave is
    // one set short.
    const QList<Case> cases{
        {"empty data list", data::patchDataCategory(), {}, 0},
        {"tone body missing", data::drumDataCategory(), {{PS::Drum, "drum"}}, 3},
        {"no body of the category", data::drumDataCategory(), {{PS::Tone, "t"}, {PS::Melody, "m"}}, 3},
        {"user wave short of one parameter set",
         data::samplingDataCategory(), reversedBodies(data::samplingDataCategory()).mid(1), 4},
        {"negative area", data::melodyDataCategory(), {{PS::Melody, "m"}, {PS::Tone, "t"}}, -150},
        {"all data without a body", data::allDataCategory(), {}, 0},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const BodyListFile file(c.bodies);
        EXPECT_TRUE(data::zqFileToBulkDumpDataList(c.category, &file, c.area).isEmpty());
    }
    // A synth item needs a Synth and a Tone block, so a single binary is refused as well.
    EXPECT_TRUE(data::makeBulkDumpDataList(data::synthDataCategory(), {"only one"}, 1).isEmpty());
    // A null category or a null file also gives an empty list.
    EXPECT_TRUE(data::zqFileToBulkDumpDataList(nullptr, &extra, 1).isEmpty());
    EXPECT_TRUE(data::zqFileToBulkDumpDataList(data::patchDataCategory(), nullptr, 1).isEmpty());
}

// The ordering alone follows the psId list: an all-data file's first body.
TEST(BulkDumpDataList, AllDataOrderTakesTheFirstBody)
{
    QList<file::ZqFileBody> bodies;
    // 55 bodies, all of category All; only body "0" is expected in the order list.
    for (int i = 0; i < 55; ++i)
        bodies << file::ZqFileBody{PS::All, QByteArray::number(i)};
    const BodyListFile file(bodies);
    EXPECT_EQ(data::zqFileToBulkDumpOrderBinaries(data::allDataCategory(), &file), QList<QByteArray>{"0"});
}

// An all-data file (a package's "All" entry) goes out as one block: its first body, in
// category 31 at the area asked for.
TEST(BulkDumpDataList, AllDataFileGivesOneBlock)
{
    for (const int area : {0, 3}) {
        const BodyListFile file({{PS::All, "first"}, {PS::All, "second"}, {PS::All, "third"}});
        const QList<BulkDumpData> list = data::zqFileToBulkDumpDataList(data::allDataCategory(), &file, area);
        ASSERT_EQ(list.size(), 1);
        EXPECT_EQ(list.first(), BulkDumpData(PS::All, PS::Store, quint32(area), "first"));
    }
}

// A real user-wave file, filled in any order, goes out in the keyboard's order.
TEST(BulkDumpDataList, UserWaveFileFromTheFactory)
{
    // Registers the file formatters so that the sampling category can return a ZqSamplingDataFile
    // from getFileFormatter.
    file::registerDataFileFactory();
    const QSharedPointer<file::AbstractFile> formatter = data::samplingDataCategory()->getFileFormatter();
    auto *wave = dynamic_cast<file::ZqSamplingDataFile *>(formatter.data());
    ASSERT_NE(wave, nullptr);
    wave->setDataList(reversedBodies(data::samplingDataCategory()));
    const QList<BulkDumpData> list = data::zqFileToBulkDumpDataList(data::samplingDataCategory(), wave, 4);
    // 23 is WaveData, ten WaveParam, ten Inst, Sampling and Tone, as in the user-wave row of
    // ResultsTable.
    ASSERT_EQ(list.size(), 23);
    EXPECT_EQ(list.first(), BulkDumpData(PS::WaveData, PS::Store, 4, tag(PS::WaveData)));
    EXPECT_EQ(list.at(1).data, tag(PS::WaveParam, 9));  // given last-first, kept so
    EXPECT_EQ(list.at(1).number, 40u);
    // tag's default k = 0 fits here because WaveData and Tone each appear once in the psId list.
    EXPECT_EQ(list.last(), BulkDumpData(PS::Tone, PS::Store, 204, tag(PS::Tone)));
}

