/*
 * Tests the binary layout and load rules of the ZQ data-file classes. A saved file holds an 8-byte
 * file id, a header format id at offset 8 (0 single-data, 1 multi-data), a CRC-32 of the bodies at
 * 12, and further 32-bit little-endian fields from 16 on, then the bodies. Helpers build patterned
 * bodies and a table of every class with its extension and data version. Cases then corrupt saved
 * bytes field by field, compare loads from memory with loads from disk, and probe size bounds. The
 * DataFileOnDisk fixture checks that a failed save leaves the previous file in place, with
 * DiskInformation's query swapped for a fake volume in some tests and reset in TearDown.
 */
#include "files/dspdatafile.h"
#include "files/zqalldatafile.h"
#include "files/zqarpeggiodatafile.h"
#include "files/zqdrawbardatafile.h"
#include "files/zqdrumdatafile.h"
#include "files/zqdspdatafile.h"
#include "files/zqlayertonedatafile.h"
#include "files/zqmelodydatafile.h"
#include "files/zqperformancedatafile.h"
#include "files/zqphrasedatafile.h"
#include "files/zqsamplingdatafile.h"
#include "files/zqsettingdatafile.h"
#include "files/zqstepseqchaindatafile.h"
#include "files/zqstepseqdatafile.h"
#include "files/zqsynthdatafile.h"

#include "base/diskinformation.h"
#include "base/keyboardinfo.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QtEndian>

#include <gtest/gtest.h>

#include <functional>
#include <memory>

#include <sys/wait.h>
#include <unistd.h>

using namespace kyv::vyro::file;
namespace PS = kyv::vyro::sysex::PS;
using Error = AbstractFile::Error;

namespace {

// Bytes step by 7 from the seed and wrap in char, so equal-sized bodies with different seeds
// differ; e.g. filled(3, 1) gives 1, 8, 15.
QByteArray filled(int size, char seed)
{
    QByteArray bytes(size, '\0');
    for (int i = 0; i < size; ++i)
        bytes[i] = char(seed + i * 7);
    return bytes;
}

// Header fields are 32-bit little-endian; this patches one in place, and offset must leave four
// bytes in the array.
void putU32(QByteArray &bytes, int offset, quint32 value)
{
    qToLittleEndian(value, bytes.data() + offset);
}

quint32 getU32(const QByteArray &bytes, int offset)
{
    return qFromLittleEndian<quint32>(bytes.constData() + offset);
}

// Gives a multi-data file one distinct body per entry of its category list.
void fillComplete(Zq1File &file)
{
    // Each category gets a body of its own size and seed, so a swap or loss of bodies shows up in
    // a comparison.
    QList<ZqFileBody> list;
    int seed = 1;
    for (const PS::Category c : file.categories())
        list << ZqFileBody{c, filled(10 + seed, char(seed++))};
    file.setDataList(list);
}

// One row per file class: a name used for traces and lookups, a factory, the extension written
// into the file id, and the data version expected at offset 16.
struct FileKind {
    const char *name;
    std::function<std::unique_ptr<ZqFile>()> make;
    const char *ext;
    quint32 version852;
};

template<typename T>
std::function<std::unique_ptr<ZqFile>()> maker()
{
    // initialize() runs before the file is returned, so every test starts from a set-up object.
    return [] {
        auto file = std::make_unique<T>();
        file->initialize();
        return file;
    };
}

const QList<FileKind> &fileKinds()
{
    // Built once on first use. Later tests find rows by name ("Melody", "All") and skip "ZPF" and
    // "ZSY" by extension, so a changed name or extension changes what they test.
    static const QList<FileKind> kinds{
        {"Performance", maker<ZqPerformanceDataFile>(), "ZPF", 1},
        {"Synth", maker<ZqSynthDataFile>(), "ZSY", 1},
        {"LayerTone", maker<ZqLayerToneDataFile>(), "ZLT", 0},
        {"Drawbar", maker<ZqDrawbarDataFile>(), "ZDO", 0},
        {"Melody", maker<ZqMelodyDataFile>(), "ZTN", 1},
        {"Drum", maker<ZqDrumDataFile>(), "ZDR", 1},
        {"Sampling", maker<ZqSamplingDataFile>(), "ZWT", 1},
        {"Dsp", maker<ZqDspDataFile>(), "DS7", 0},
        {"StepSeq", maker<ZqStepSeqDataFile>(), "ZSS", 0},
        {"StepSeqChain", maker<ZqStepSeqChainDataFile>(), "ZSC", 0},
        {"Arpeggio", maker<ZqArpeggioDataFile>(), "ZAR", 0},
        {"Phrase", maker<ZqPhraseDataFile>(), "ZPH", 0},
        {"Setting", maker<ZqSettingDataFile>(), "ZST", 1},
        {"All", maker<ZqAllDataFile>(), "ZAL", 1},
    };
    return kinds;
}

void fill(ZqFile &file)
{
    // Multi-data classes derive from Zq1File and need a body for every category; single-data
    // classes take one 33-byte body.
    if (auto *multi = dynamic_cast<Zq1File *>(&file))
        fillComplete(*multi);
    else
        file.setBody(filled(33, 5));
}

QByteArray saved(const AbstractFile &file)
{
    QByteArray bytes;
    // A failed save is reported through gtest, and the caller still gets whatever save left in the
    // array.
    EXPECT_EQ(file.save(bytes), Error::None);
    return bytes;
}

}  // namespace

// Every class writes its own file id and data version, and reads back what it wrote.
TEST(DataFiles, EveryClassRoundTrips)
{
    for (const FileKind &kind : fileKinds()) {
        SCOPED_TRACE(kind.name);
        const auto file = kind.make();
        fill(*file);
        const QByteArray bytes = saved(*file);
        // The id is a zero byte, the three-letter extension, 'F' and three zero bytes: eight bytes
        // in all.
        EXPECT_EQ(bytes.left(8), QByteArray("\0", 1) + kind.ext + QByteArray("F\0\0\0", 4));
        EXPECT_EQ(getU32(bytes, 16), kind.version852);

        const auto reread = kind.make();
        ASSERT_EQ(reread->load(bytes), Error::None);
        EXPECT_TRUE(reread->verifyData());
        // Comparing the lists and the re-saved bytes checks that load and save undo each other in
        // both directions.
        EXPECT_EQ(reread->dataList(), file->dataList());
        EXPECT_EQ(saved(*reread), bytes);
    }
}

TEST(DataFiles, EmptyPerformanceFileLayout)
{
    ZqPerformanceDataFile file;
    file.initialize();
    file.setBody(QByteArray(476, '\0'));
    const QByteArray bytes = saved(file);
    // The 476-byte body plus the 28-byte single-data header gives 504: id 8, format id, CRC,
    // version, category and size at 4 bytes each.
    ASSERT_EQ(bytes.size(), 504);
    EXPECT_EQ(file.makeFileId().toHex(' '), "00 5a 50 46 46 00 00 00");
    EXPECT_EQ(bytes.left(8), file.makeFileId());
    EXPECT_EQ(getU32(bytes, 8), 0u);                              // single-data
    EXPECT_EQ(getU32(bytes, 12), ZqFile::crc32(QByteArray(476, '\0')));
    EXPECT_EQ(getU32(bytes, 16), 1u);
    EXPECT_EQ(getU32(bytes, 20), 2u);
    EXPECT_EQ(getU32(bytes, 24), 476u);
    EXPECT_EQ(file.surplusSize(), 28);
    EXPECT_EQ(ZqSynthDataFile().surplusSize(), 8 * 2 + 32);
}

TEST(DataFiles, Crc32IsTheStandardOne)
{
    // 0xCBF43926 is the well-known CRC-32 check value for the ASCII digits 1 to 9, and an empty
    // input must give 0.
    EXPECT_EQ(ZqFile::crc32("123456789"), 0xCBF43926u);
    EXPECT_EQ(ZqFile::crc32(QByteArray()), 0u);
}

// The load rules, each a change to a valid file and the verdict.
TEST(DataFiles, LoadRules)
{
    ZqMelodyDataFile melody;
    melody.initialize();
    fillComplete(melody);
    const QByteArray multi = saved(melody);  // pairs: (3, 11 bytes), (5, 12 bytes)

    ZqPerformanceDataFile performance;
    performance.initialize();
    performance.setBody(filled(40, 3));
    const QByteArray single = saved(performance);

    // Recomputes the CRC at offset 12 over everything from bodiesAt to the end, so a changed body
    // area stays CRC-valid and only the structural rule decides.
    const auto withCrc = [](QByteArray bytes, int bodiesAt) {
        putU32(bytes, 12, ZqFile::crc32(bytes.mid(bodiesAt)));
        return bytes;
    };
    // Melody files have two bodies, so the pairs end and the bodies start at 24 + 8 * 2 = 40.
    const int multiBodies = 24 + 8 * 2;

    struct Case {
        const char *name;
        QByteArray bytes;
        bool multiData;
        Error::E expected;
    };
    // The Melody pair and its body are moved first; the body order changes the CRC, so this case
    // goes through withCrc below.
    QByteArray swapped = multi;  // the pairs and bodies in the other order
    {
        const QByteArray tone = melody.dataList().at(0).data, own = melody.dataList().at(1).data;
        putU32(swapped, 24, PS::Melody);
        putU32(swapped, 28, quint32(own.size()));
        putU32(swapped, 32, PS::Tone);
        putU32(swapped, 36, quint32(tone.size()));
        swapped = swapped.left(multiBodies) + own + tone;
    }
    QByteArray repeated = multi;
    // The second pair also names Tone, so one category appears twice.
    putU32(repeated, 32, PS::Tone);
    QByteArray wrongCount = multi;
    // Offset 20 holds the body count: 3 claimed with only two pairs present.
    putU32(wrongCount, 20, 3);
    QByteArray hugeCount = multi;
    putU32(hugeCount, 20, 0xFFFFFFFF);
    QByteArray oversized = multi;
    // The second body's size is set near 2^32; an offset sum that would wrap in 32 bits must still
    // give Format.
    putU32(oversized, 36, 0xFFFFFFF0);
    QByteArray singleOversized = single;
    putU32(singleOversized, 24, 0xFFFFFFFF);
    QByteArray otherId = single;
    // Byte 2 lies inside the extension, so the id names no known class.
    otherId[2] = 'Q';
    QByteArray otherFormat = single;
    // Format id 1 claims multi-data for a single-data file.
    putU32(otherFormat, 8, 1);
    QByteArray otherCategory = single;
    putU32(otherCategory, 20, PS::Tone);
    QByteArray otherCrc = single;
    // One flipped bit in the stored CRC, with the bodies untouched.
    otherCrc[12] = char(otherCrc[12] ^ 1);
    QByteArray otherBodyByte = single;
    // Byte 30 is inside the body, which starts at 28, while the stored CRC is left unchanged.
    otherBodyByte[30] = char(otherBodyByte[30] ^ 0x40);
    QByteArray otherMultiBody = multi;
    // multiBodies + 3 falls inside the first body.
    otherMultiBody[multiBodies + 3] = char(otherMultiBody[multiBodies + 3] ^ 1);

    // Bytes after the last body load only when the CRC covers them. Any change to the id, format
    // id, category, CRC or a body gives Format, as do truncations to 27 and 23 bytes, one short of
    // the 28-byte single header and the 24-byte multi header.
    const QList<Case> cases{
        {"valid single", single, false, Error::None},
        {"valid multi", multi, true, Error::None},
        {"pairs in the other order", withCrc(swapped, multiBodies), true, Error::None},
        // Bytes after the last body belong to no body: the file loads without them.
        {"trailing bytes under the CRC", withCrc(multi + "tail", multiBodies), true, Error::None},
        {"a third body, a copy of the second, under the CRC", withCrc(multi + multi.right(12), multiBodies),
         true, Error::None},
        {"trailing bytes outside the CRC", multi + "tail", true, Error::Format},
        {"one byte more", single + 'x', false, Error::Format},
        {"one byte less", single.chopped(1), false, Error::Format},
        {"multi one byte less", withCrc(multi.chopped(1), multiBodies), true, Error::Format},
        {"repeated category", repeated, true, Error::Format},
        {"count differs", wrongCount, true, Error::Format},
        {"count huge", hugeCount, true, Error::Format},
        {"body size past the end", oversized, true, Error::Format},
        {"single size past the end", singleOversized, false, Error::Format},
        {"file id byte", otherId, false, Error::Format},
        {"header format id", otherFormat, false, Error::Format},
        {"category field", otherCategory, false, Error::Format},
        {"CRC field", otherCrc, false, Error::Format},
        {"body byte", otherBodyByte, false, Error::Format},
        {"multi body byte", otherMultiBody, true, Error::Format},
        {"empty", QByteArray(), false, Error::Format},
        {"header only", single.left(27), false, Error::Format},
        {"multi header only", multi.left(23), true, Error::Format},
        {"single-data loaded as multi", single, true, Error::Format},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        std::unique_ptr<ZqFile> file;
        if (c.multiData)
            file = std::make_unique<ZqMelodyDataFile>();
        else
            file = std::make_unique<ZqPerformanceDataFile>();
        // A fresh initialized file per case, so one failed load cannot affect the next.
        file->initialize();
        EXPECT_EQ(file->load(c.bytes), c.expected);
        if (c.expected != Error::None && c.multiData) {
            EXPECT_TRUE(file->dataList().isEmpty());  // a failed load leaves the list alone
        }
    }
}

// A multi-data file gets one answer whether its bytes come from memory (packages, the
// contents view) or from a file on disk, which the all-data file reads body by body:
// bytes after the last body, under the CRC, are ignored and counted on both paths.
TEST(DataFiles, BytesAfterTheLastBodyGetOneAnswerFromMemoryAndFromDisk)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    for (const FileKind &each : fileKinds()) {
        const FileKind *kind = &each;
        if (QByteArray(kind->name) != "Melody" && QByteArray(kind->name) != "All")
            continue;
        SCOPED_TRACE(kind->name);
        const auto source = kind->make();
        fill(*source);
        const QByteArray whole = saved(*source);
        // The count at offset 20 gives where bodies start: 2 melody bodies put them at 40; 55
        // all-data blocks at 24 + 440 = 464.
        const int bodiesAt = 24 + 8 * int(getU32(whole, 20));
        const auto withCrc = [bodiesAt](QByteArray bytes) {
            putU32(bytes, 12, ZqFile::crc32(bytes.mid(bodiesAt)));
            return bytes;
        };
        // The largest valid file must exceed the saved one, or the last case could not be built.
        const qint64 limit = source->maxFileSize();
        ASSERT_GT(limit, whole.size());
        const QByteArray lastBody = source->dataList().last().data;
        struct Case {
            const char *what;
            QByteArray bytes;
            Error::E expected;
            qint64 tail;
        };
        // tail is the number of bytes after the last body that tailSize must report after a
        // successful load.
        const Case cases[] = {
            {"as saved", whole, Error::None, 0},
            {"trailing bytes under the CRC", withCrc(whole + "tail"), Error::None, 4},
            {"the last body once more under the CRC", withCrc(whole + lastBody), Error::None,
             lastBody.size()},
            {"trailing bytes outside the CRC", whole + "tail", Error::Format, 0},
            {"one byte short", withCrc(whole.chopped(1)), Error::Format, 0},
            {"one byte over the largest file",
             withCrc(whole + QByteArray(int(limit) - whole.size() + 1, 'x')), Error::Format, 0},
        };
        for (const Case &c : cases) {
            SCOPED_TRACE(c.what);
            // The same path is reused for each case; opening WriteOnly truncates what the previous
            // case wrote.
            const QString path = dir.filePath(QStringLiteral("file.") + kind->ext);
            QFile out(path);
            ASSERT_TRUE(out.open(QIODevice::WriteOnly));
            ASSERT_EQ(out.write(c.bytes), c.bytes.size());
            out.close();
            const auto fromMemory = kind->make();
            const auto fromDisk = kind->make();
            EXPECT_EQ(fromMemory->load(c.bytes), c.expected);
            EXPECT_EQ(fromDisk->loadFromFile(path), c.expected);
            if (c.expected != Error::None)
                continue;
            EXPECT_EQ(fromMemory->dataList(), source->dataList());
            EXPECT_EQ(fromDisk->dataList(), source->dataList());
            // Both load paths must count the extra bytes alike, not just accept them.
            EXPECT_EQ(dynamic_cast<Zq1File &>(*fromMemory).tailSize(), c.tail);
            EXPECT_EQ(dynamic_cast<Zq1File &>(*fromDisk).tailSize(), c.tail);
            // What is saved again holds the bodies only.
            EXPECT_EQ(saved(*fromDisk), whole);
        }
    }
}

// A body larger than its bound is refused from memory and from disk, even when a smaller
// body beside it keeps the whole file within the bound: loaded, it would be written back
// as a file no load accepts. The bound is the category's largest; an all-data block's is
// its own size, not the largest block of any model. A body at its bound loads.
TEST(DataFiles, ABodyOverItsCategorysLargestIsRefused)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    // blocks are the current keyboard's all-data block sizes; largestBlock is the largest block of
    // any model.
    const QList<quint32> blocks = kyv::vyro::data::KeyboardInfo::sm_nowKeyboard->allDataBlockSizes();
    qint64 largestBlock = 0;
    for (const kyv::vyro::data::KeyboardInfo *model : kyv::vyro::data::KeyboardInfo::keyboardInfoList())
        for (const quint32 size : model->allDataBlockSizes())
            largestBlock = qMax<qint64>(largestBlock, size);
    struct Case {
        const char *kind;
        int oversized;         // the body past its bound; the others hold 4 bytes
        bool overAnyModel;     // past the largest block of any model instead of its own
    };
    const Case cases[] = {
        {"Melody", 0, false}, {"Synth", 0, false}, {"Drum", 1, false}, {"All", 1, true}, {"All", 1, false},
        {"All", 0, false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(testing::Message() << c.kind << " body " << c.oversized << (c.overAnyModel ? " over any model's" : ""));
        const FileKind *kind = nullptr;
        for (const FileKind &each : fileKinds()) {
            if (QByteArray(each.name) == c.kind)
                kind = &each;
        }
        ASSERT_TRUE(kind);
        // Each case is tried one byte over its bound first, then exactly at it.
        for (const int over : {1, 0}) {
            SCOPED_TRACE(over ? "one byte over" : "at its bound");
            const auto source = kind->make();
            auto &multi = dynamic_cast<Zq1File &>(*source);
            QList<ZqFileBody> list;
            qint64 withAllAtLargest = 24;
            int i = 0;
            for (const PS::Category category : multi.categories()) {
                // All-data bodies are bounded by the current model's block at their index, or by
                // the largest block of any model; other bodies by maxBodySize.
                const int bound = int(category == PS::All ? (c.overAnyModel ? largestBlock : qint64(blocks.at(i)))
                                                          : ZqFile::maxBodySize(category));
                // withAllAtLargest adds up a file whose every body sits at its bound: 24 plus, per
                // body, an 8-byte pair and the bound.
                withAllAtLargest += 8 + (category == PS::All ? qint64(blocks.at(i)) : ZqFile::maxBodySize(category));
                // Only body c.oversized gets bound + over bytes; the others hold 4, so the whole
                // file stays small.
                list << ZqFileBody{category, filled(i == c.oversized ? bound + over : 4, char(i))};
                ++i;
            }
            multi.setDataList(list);
            const QByteArray bytes = saved(*source);
            const QString path = dir.filePath(QStringLiteral("oversized.") + kind->ext);
            QFile out(path);
            ASSERT_TRUE(out.open(QIODevice::WriteOnly));
            ASSERT_EQ(out.write(bytes), bytes.size());
            out.close();
            const auto fromMemory = kind->make();
            const auto fromDisk = kind->make();
            if (over == 0) {
                // (The largest block of any model is no bound of another block.)
                if (c.overAnyModel)
                    continue;
                EXPECT_EQ(fromMemory->load(bytes), Error::None);
                EXPECT_EQ(fromDisk->loadFromFile(path), Error::None);
                EXPECT_EQ(fromMemory->dataList(), multi.dataList());
                EXPECT_EQ(fromDisk->dataList(), multi.dataList());
                continue;
            }
            // The oversized file is still smaller than one with every body at its bound, so only
            // the per-body bound can refuse it.
            ASSERT_LT(bytes.size(), withAllAtLargest);
            EXPECT_EQ(fromMemory->load(bytes), Error::Format);
            EXPECT_EQ(fromDisk->loadFromFile(path), Error::Format);
            // A refused load must not leave a partial list behind.
            EXPECT_TRUE(fromMemory->dataList().isEmpty());
            EXPECT_TRUE(fromDisk->dataList().isEmpty());
        }
    }
}

TEST(DataFiles, OtherClassOfTheFamilyIsRefused)
{
    ZqMelodyDataFile melody;
    melody.initialize();
    fillComplete(melody);
    ZqDrumDataFile drum;
    drum.initialize();
    // The saved id names the melody class, so the drum file refuses it even though both are
    // multi-data files.
    EXPECT_EQ(drum.load(saved(melody)), Error::Format);
}

TEST(DataFiles, OtherOrderIsKeptAndSavedAgain)
{
    ZqMelodyDataFile melody;
    melody.initialize();
    // Built by hand: melody body first, then the tone body.
    const QByteArray own = filled(76, 1), tone = filled(60, 2);
    // Built field by field: id, format id 1, CRC over both bodies in file order, version 1, count
    // 2, then the (Melody, 76) and (Tone, 60) pairs.
    QByteArray bytes = melody.makeFileId();
    ZqFile::appendUnsigned(bytes, 1);
    ZqFile::appendUnsigned(bytes, ZqFile::crc32(own + tone));
    for (const quint32 v : {1u, 2u, quint32(PS::Melody), 76u, quint32(PS::Tone), 60u})
        ZqFile::appendUnsigned(bytes, v);
    bytes += own + tone;
    ASSERT_EQ(melody.load(bytes), Error::None);
    ASSERT_EQ(melody.dataList().size(), 2);
    EXPECT_EQ(melody.dataList().at(0), (ZqFileBody{PS::Melody, own}));
    // The file order is kept, so saving gives back the same bytes.
    EXPECT_EQ(saved(melody), bytes);
}

TEST(DataFiles, ChangedVersionLoadsButDoesNotVerify)
{
    for (const FileKind &kind : fileKinds()) {
        SCOPED_TRACE(kind.name);
        // Performance and solo-synth files convert another data version while loading
        // (test_modelconversion.cpp covers them).
        if (qstrcmp(kind.ext, "ZPF") == 0 || qstrcmp(kind.ext, "ZSY") == 0)
            continue;
        const auto file = kind.make();
        fill(*file);
        QByteArray bytes = saved(*file);
        // Only the version at offset 16 changes. load still succeeds, and verifyData reports the
        // mismatch.
        putU32(bytes, 16, kind.version852 + 1);
        const auto reread = kind.make();
        ASSERT_EQ(reread->load(bytes), Error::None);
        EXPECT_FALSE(reread->verifyData());
    }
}

TEST(DataFiles, IncompleteMultiDataListIsNotWritten)
{
    ZqSynthDataFile file;
    file.initialize();
    // One of the synth file's categories is missing, so save refuses it and clears the output
    // array, as the stale bytes show.
    file.setDataList({ZqFileBody{PS::Synth, "only the synth"}});
    QByteArray out("stale");
    EXPECT_EQ(file.save(out), Error::Format);
    EXPECT_TRUE(out.isEmpty());

    ZqSynthDataFile empty;
    empty.initialize();
    // A multi-data file with no bodies at all is refused as well.
    EXPECT_EQ(empty.save(out), Error::Format);
}

TEST(DataFiles, SamplingBodiesAreOrderedByCategory)
{
    ZqSamplingDataFile file;
    file.initialize();
    QList<ZqFileBody> given;
    // Patch is no sampling category and is dropped: 24 bodies given, 23 kept.
    given << ZqFileBody{PS::Tone, "tone"} << ZqFileBody{PS::Patch, "stranger"};
    for (int k = 0; k < 10; ++k)
        given << ZqFileBody{PS::Inst, "inst" + QByteArray::number(k)}
              << ZqFileBody{PS::WaveParam, "param" + QByteArray::number(k)};
    given << ZqFileBody{PS::Sampling, "sampling"} << ZqFileBody{PS::WaveData, "wave"};
    file.setDataList(given);

    // The order is wave, parameters, instruments, sampling, then tone, and each category keeps the
    // order of its bodies as given.
    const QList<ZqFileBody> list = file.dataList();
    ASSERT_EQ(list.size(), 23);
    EXPECT_EQ(list.at(0).data, "wave");
    for (int k = 0; k < 10; ++k) {
        EXPECT_EQ(list.at(1 + k).data, "param" + QByteArray::number(k));
        EXPECT_EQ(list.at(11 + k).data, "inst" + QByteArray::number(k));
    }
    EXPECT_EQ(list.at(21).data, "sampling");
    EXPECT_EQ(list.at(22).data, "tone");

    // categories() is categories2() reversed, and categories2 starts with Tone.
    QList<PS::Category> reversed = file.categories2();
    std::reverse(reversed.begin(), reversed.end());
    EXPECT_EQ(file.categories(), reversed);
    EXPECT_EQ(file.categories2().first(), PS::Tone);
}

TEST(DataFiles, AllDataBodyIsCutIntoBlocks)
{
    const QList<quint32> sizes = kyv::vyro::data::KeyboardInfo::sm_nowKeyboard->allDataBlockSizes();
    ASSERT_EQ(sizes.size(), 55);
    ZqAllDataFile file;
    file.initialize();
    EXPECT_EQ(file.categories(), QList<PS::Category>(55, PS::All));

    // setBody cuts the body into blocks: block 0 gets its full size, block 1 the 100 bytes left,
    // blocks 2 to 54 nothing; body() joins them again.
    const QByteArray few = filled(int(sizes.at(0)) + 100, 9);
    file.setBody(few);
    ASSERT_EQ(file.dataList().size(), 55);
    EXPECT_EQ(file.dataList().at(0).data.size(), qsizetype(sizes.at(0)));
    EXPECT_EQ(file.dataList().at(1).data.size(), 100);
    EXPECT_TRUE(file.dataList().at(2).data.isEmpty());
    EXPECT_EQ(file.body(), few);

    ZqAllDataFile reread;
    ASSERT_EQ(reread.load(saved(file)), Error::None);
    EXPECT_EQ(reread.body(), few);
}

// DSP data of the older common format.
TEST(DataFiles, OldDspFormat)
{
    // Old header: 4-byte data id, 8-byte model name, body size, byte-swapped data type and 256
    // zero bytes, 4 + 8 + 4 + 4 + 256 = 276 bytes before the body.
    const auto oldFile = [](const QByteArray &id, const QByteArray &body) {
        QByteArray bytes = id + "ZQ-M4   ";
        ZqFile::appendUnsigned(bytes, quint32(body.size()));
        ZqFile::appendUnsigned(bytes, qbswap(quint32(3)));
        bytes += QByteArray(256, '\0');
        return bytes + body;
    };
    const QByteArray body = filled(36, 4);

    ZqDspDataFile dsp;
    dsp.initialize();
    ASSERT_EQ(dsp.load(oldFile("DS7F", body)), Error::None);
    // The 36-byte old body gains the two bytes 01 00 to reach the 38-byte body of the current
    // format, reports version 0 and still verifies.
    EXPECT_EQ(dsp.body(), body + QByteArray("\x01\x00", 2));
    EXPECT_EQ(dsp.version().toUInt(), 0u);
    EXPECT_TRUE(dsp.verifyData());
    // Saving writes the keyboard's own format.
    ZqDspDataFile reread;
    ASSERT_EQ(reread.load(saved(dsp)), Error::None);
    // Re-saved and reloaded, the body keeps the 38 bytes.
    EXPECT_EQ(reread.body().size(), 38);

    struct Case {
        const char *name;
        QByteArray bytes;
    };
    const QList<Case> refused{
        {"header only", oldFile("DS7F", QByteArray())},
        {"other data id", oldFile("DS6F", body)},
        {"one byte more", oldFile("DS7F", body) + 'x'},
        {"one byte less", oldFile("DS7F", body).chopped(1)},
    };
    // Each refused file must also leave the body empty.
    for (const Case &c : refused) {
        SCOPED_TRACE(c.name);
        ZqDspDataFile file;
        file.initialize();
        EXPECT_EQ(file.load(c.bytes), Error::Format);
        EXPECT_TRUE(file.body().isEmpty());
    }

    DspDataFile old;
    ASSERT_EQ(old.load(oldFile("DS7F", body)), Error::None);
    // The data type was written byte-swapped and still reads as 3, so this field is read in the
    // other byte order from the ZQ header fields.
    EXPECT_EQ(old.dataType(), 3u);
    EXPECT_EQ(old.modelName(), "ZQ-M4   ");
    EXPECT_EQ(old.dataBlockSizes().size(), 64);
}

// --- files on disk ---------------------------------------------------------------------

namespace {

// Free space reported by the fake volume; tests set it before installing fakeVolume.
quint64 g_freeBytes = 0;
// Reports g_freeBytes as both the available and the total space of any path, and always succeeds.
bool fakeVolume(const QString &, quint64 *available, quint64 *total)
{
    *available = g_freeBytes;
    *total = g_freeBytes;
    return true;
}

class DataFileOnDisk : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        path = dir.filePath("Song.ZPF");
        QFile old(path);
        // Known old contents, so a failed save can be told apart from one that replaced or damaged
        // the file.
        ASSERT_TRUE(old.open(QIODevice::WriteOnly));
        old.write("previous contents");
        old.close();
        file.initialize();
        file.setBody(filled(476, 1));
    }
    void TearDown() override
    {
        // The real disk query comes back, and the folder's owner permissions are restored so that
        // QTemporaryDir can delete it.
        kyv::vyro::etc::DiskInformation::setQuery(nullptr);
        QFile::setPermissions(dir.path(), QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    }
    QByteArray onDisk() const
    {
        QFile f(path);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }

    QTemporaryDir dir;
    QString path;
    ZqPerformanceDataFile file;
};

// A device that takes only part of what it is given.
class ShortDevice : public QIODevice
{
protected:
    qint64 readData(char *, qint64) override { return -1; }
    // Reports writing half of every request, so the save must see a short write and return Write.
    qint64 writeData(const char *, qint64 len) override { return len / 2; }
};

}  // namespace

TEST_F(DataFileOnDisk, SaveAndLoad)
{
    ASSERT_EQ(file.saveToFile(path), Error::None);
    EXPECT_EQ(onDisk().size(), 504);
    ZqPerformanceDataFile reread;
    EXPECT_EQ(reread.loadFromFile(path), Error::None);
    EXPECT_EQ(reread.body(), file.body());
    // Only Song.ZPF is left in the folder after the save.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList{"Song.ZPF"});  // no temporary left
}

TEST_F(DataFileOnDisk, MissingOrUnreadableSourceIsAReadError)
{
    ZqPerformanceDataFile reread;
    EXPECT_EQ(reread.loadFromFile(dir.filePath("missing.ZPF")), Error::Read);
    // A folder, a null device and a missing file give Read; the readable old file with invalid
    // contents gives Format.
    EXPECT_EQ(reread.loadFromFile(dir.path()), Error::Read);  // a folder
    EXPECT_EQ(reread.loadFromFile(static_cast<QIODevice *>(nullptr)), Error::Read);
    EXPECT_EQ(reread.loadFromFile(path), Error::Format);
}

TEST_F(DataFileOnDisk, FullDiskLeavesTheOldFile)
{
    // 503 is one byte short of the 504-byte file: the save fails with Write and the old file
    // stays; 504 is exactly enough.
    g_freeBytes = 503;
    kyv::vyro::etc::DiskInformation::setQuery(&fakeVolume);
    EXPECT_EQ(file.saveToFile(path), Error::Write);
    EXPECT_EQ(onDisk(), "previous contents");
    g_freeBytes = 504;
    EXPECT_EQ(file.saveToFile(path), Error::None);
    EXPECT_EQ(onDisk().size(), 504);
}

TEST_F(DataFileOnDisk, UnwritableFolderLeavesTheOldFile)
{
    // The old file itself may be written by anyone; its folder by no one.
    const auto everyone = [](QFileDevice::Permissions p) {
        return p | QFileDevice::Permissions(int(p) >> 4) | QFileDevice::Permissions(int(p) >> 8);
    };
    ASSERT_TRUE(QFile::setPermissions(path, everyone(QFileDevice::ReadOwner | QFileDevice::WriteOwner)));
    // The folder loses its write bits while the file keeps them, so only a save that needs the
    // folder can fail.
    ASSERT_TRUE(QFile::setPermissions(dir.path(), everyone(QFileDevice::ReadOwner | QFileDevice::ExeOwner)));

    Error::E result;
    // Root ignores permissions, so a child process drops to an unprivileged user and returns the
    // Error value as its exit code; 100 marks a failed drop.
    if (geteuid() == 0) {
        // Permissions do not bind root: save as an unprivileged user in a child process.
        const pid_t pid = fork();
        ASSERT_GE(pid, 0);
        if (pid == 0) {
            if (setgid(65534) != 0 || setuid(65534) != 0)
                _exit(100);
            _exit(int(file.saveToFile(path)));
        }
        int status = 0;
        ASSERT_EQ(waitpid(pid, &status, 0), pid);
        ASSERT_TRUE(WIFEXITED(status));
        ASSERT_NE(WEXITSTATUS(status), 100);
        // The exit status carries the Error value back to the parent, so a value of 100 would be
        // taken for the failed drop.
        result = Error::E(WEXITSTATUS(status));
    } else {
        result = file.saveToFile(path);
    }
    EXPECT_EQ(result, Error::Write);
    EXPECT_EQ(onDisk(), "previous contents");
}

TEST_F(DataFileOnDisk, IncompleteFileLeavesTheOldFile)
{
    ZqSynthDataFile synth;
    synth.initialize();
    const QString synthPath = dir.filePath("Song.ZPF");
    // The synth file has no bodies, so it is refused as Format before the old file is touched,
    // whether the target is a path or a device.
    EXPECT_EQ(synth.saveToFile(synthPath), Error::Format);
    EXPECT_EQ(onDisk(), "previous contents");
    QBuffer buffer;
    EXPECT_EQ(synth.saveToFile(&buffer), Error::Format);
}

TEST_F(DataFileOnDisk, DeviceWrites)
{
    QBuffer buffer;
    EXPECT_EQ(file.saveToFile(&buffer), Error::None);
    EXPECT_EQ(buffer.data().size(), 504);
    ShortDevice shortDevice;
    EXPECT_EQ(file.saveToFile(&shortDevice), Error::Write);
    // A second buffer reads the first one's bytes, so the device round trip is checked.
    QBuffer readBack(&buffer.buffer());
    ZqPerformanceDataFile reread;
    EXPECT_EQ(reread.loadFromFile(&readBack), Error::None);
}

namespace {

// A device of any size whose bytes are zeros; it counts what is read from it.
class HugeDevice : public QIODevice
{
public:
    // A sequential device reports size 0, so the loader cannot learn the length before reading.
    HugeDevice(qint64 size, bool sequential) : m_size(size), m_sequential(sequential) {}
    bool isSequential() const override { return m_sequential; }
    qint64 size() const override { return m_sequential ? 0 : m_size; }
    qint64 bytesRead = 0;

protected:
    qint64 readData(char *data, qint64 maxlen) override
    {
        // Stops the old whole-file read early instead of filling the memory.
        if (bytesRead >= (qint64(64) << 20) || bytesRead >= m_size)
            return -1;
        // Reads stop at m_size and hand out zeros, counted in bytesRead.
        const qint64 n = qMin(maxlen, m_size - bytesRead);
        memset(data, 0, size_t(n));
        bytesRead += n;
        return n;
    }
    qint64 writeData(const char *, qint64) override { return -1; }

private:
    qint64 m_size;
    bool m_sequential;
};

}  // namespace

// A file larger than the largest valid file of its class is refused before it is read;
// the largest valid file itself still loads.
TEST(DataFiles, OversizedFileIsRefusedBeforeReading)
{
    QTemporaryDir dir;
    for (const FileKind &kind : fileKinds()) {
        SCOPED_TRACE(kind.name);
        const auto file = kind.make();
        // The limit differs by class and must be positive for the cases below to mean anything.
        const qint64 limit = file->maxFileSize();
        ASSERT_GT(limit, 0);

        // Every body at its largest.
        if (auto *multi = dynamic_cast<Zq1File *>(file.get())) {
            QList<ZqFileBody> list;
            const QList<quint32> blocks = kyv::vyro::data::KeyboardInfo::sm_nowKeyboard->allDataBlockSizes();
            int i = 0;
            for (const PS::Category c : multi->categories()) {
                const qint64 size = c == PS::All ? qint64(blocks.at(i)) : ZqFile::maxBodySize(c);
                list << ZqFileBody{c, filled(int(size), char(i++))};
            }
            multi->setDataList(list);
        } else {
            file->setBody(filled(int(ZqFile::maxBodySize(file->dataList().first().category)), 3));
        }
        const QByteArray largest = saved(*file);
        const bool multiData = dynamic_cast<Zq1File *>(file.get()) != nullptr;
        // For DS7 the limit is the old 276-byte header plus the 38-byte body, larger than the new
        // file.
        if (QByteArray(kind.ext) == "DS7")
            EXPECT_EQ(limit, 276 + 38);  // the old format's header is the larger
        else
            EXPECT_EQ(largest.size() + (multiData ? Zq1File::MaxTailSize : 0), limit);
        const QString path = dir.filePath(QStringLiteral("largest.") + kind.ext);
        QFile out(path);
        ASSERT_TRUE(out.open(QIODevice::WriteOnly));
        out.write(largest);
        out.close();
        EXPECT_EQ(kind.make()->loadFromFile(path), Error::None);

        // Bytes after full-size bodies, under the CRC: padding up to the largest tail loads,
        // from memory and from disk alike; one byte more is larger than any file of the class.
        if (multiData) {
            // Tails of 1, 4 and MaxTailSize bytes load; MaxTailSize + 1 passes the limit and is
            // refused.
            for (const qint64 tail : {qint64(1), qint64(4), Zq1File::MaxTailSize, Zq1File::MaxTailSize + 1}) {
                SCOPED_TRACE(tail);
                QByteArray longer = largest + QByteArray(int(tail), '\0');
                // The CRC is recomputed from where the bodies start, so only the size rule
                // decides.
                putU32(longer, 12, ZqFile::crc32(longer.mid(24 + 8 * int(getU32(longer, 20)))));
                ASSERT_TRUE(out.open(QIODevice::WriteOnly));
                out.write(longer);
                out.close();
                const auto fromMemory = kind.make();
                const auto fromDisk = kind.make();
                const Error::E expected = tail <= Zq1File::MaxTailSize ? Error::None : Error::Format;
                EXPECT_EQ(fromMemory->load(longer), expected);
                EXPECT_EQ(fromDisk->loadFromFile(path), expected);
                if (expected != Error::None)
                    continue;
                EXPECT_EQ(fromMemory->dataList(), file->dataList());
                EXPECT_EQ(fromDisk->dataList(), file->dataList());
                EXPECT_EQ(dynamic_cast<Zq1File &>(*fromMemory).tailSize(), tail);
                EXPECT_EQ(dynamic_cast<Zq1File &>(*fromDisk).tailSize(), tail);
            }
        }

        // 3 GiB, on disk (sparse) and from devices with and without a known size.
        ASSERT_TRUE(out.resize(qint64(3) << 30));
        EXPECT_EQ(kind.make()->loadFromFile(path), Error::Format);
        HugeDevice sized(qint64(3) << 30, false);
        EXPECT_EQ(kind.make()->loadFromFile(&sized), Error::Format);
        // A device with a known size is refused before any byte is read.
        EXPECT_EQ(sized.bytesRead, 0);
        HugeDevice stream(qint64(3) << 30, true);
        EXPECT_EQ(kind.make()->loadFromFile(&stream), Error::Format);
        // Without a size the loader may read past the limit, but only by one byte plus one
        // 16384-byte chunk.
        EXPECT_LE(stream.bytesRead, limit + 1 + 16384);
        // Removing the file frees the 3 GiB file before the next class.
        ASSERT_TRUE(QFile::remove(path));
    }
}
