/*
 * Checks the keyboard model descriptions against fixed expectations. It covers how an area number
 * is shown for each category and memory type, how all data is split into transfer blocks, and
 * which progress steps, images and empty templates each model gives. Each table case runs through
 * one call under a trace of model class and arguments, so one failing row does not hide the
 * others. A local subclass supplies its own block sizes to show that the progress steps stay
 * between 0 and 70 even for empty or huge layouts.
 */
#include "base/mx851info.h"
#include "base/mx851info2.h"
#include "base/mx852info.h"
#include "base/mx852info2.h"

#include <gtest/gtest.h>

#include <QFile>

using namespace kyv::vyro::data;
namespace PS = kyv::vyro::sysex::PS;

namespace {

// One row of the area name table. Category and memory type are plain ints, cast at the call, so
// values outside the enums (42, -1, 3) can be written. An empty expected string means the model
// gives no name for that combination.
struct NameCase {
    const KeyboardInfo *info;
    int category;
    int memType;
    int area;
    const char *expected;
};

}  // namespace

TEST(AreaNames, BothRules)
{
    // The prefix follows memType: 2 and 0 give U, 1 gives P. Some categories add a hundreds offset
    // to the area: category 5 with area 5 gives U:105, and area 1000 gives U:1100 because the
    // offset is added rather than formatted. The sibling rule splits the area before its last
    // digit with a dash, so 37 becomes 3-7. Past each range, such as 320 under preset or 111 under
    // user for category 5, the sibling model falls back to the bare number.
    const NameCase cases[] = {
        // The supported model's own rule.
        {mx852Info(), 9, 2, 0, "U:000"},
        {mx852Info(), 9, 1, 99, "P:099"},
        {mx852Info(), 9, 0, 7, "U:007"},
        {mx852Info(), 5, 2, 99, "U:199"},
        {mx852Info(), 5, 2, 5, "U:105"},
        {mx852Info(), 5, 2, 1000, "U:1100"},
        {mx852Info(), 6, 1, 3, "P:403"},
        {mx852Info(), 6, 2, 0, "U:300"},
        {mx852Info(), 10, 1, 3, "P:000"},
        {mx852Info(), 10, 2, 9, "U:209"},
        {mx852Info(), 42, 2, 0, ""},
        {mx852Info(), 3, 2, 12, "U:000"},
        {mx852Info2(), 5, 3, 1, "U:101"},
        // Six categories through the sibling model's rule.
        {mx852Info(), 2, 2, 37, "U:3-7"},
        {mx852Info(), 2, 1, 0, "P:0-0"},
        {mx852Info(), 2, 0, 37, ""},
        {mx852Info(), 19, 1, 5, "P:0-5"},
        {mx852Info(), 41, 2, 99, "U:9-9"},
        {mx852Info2(), 40, 2, 12, "U:1-2"},
        // The sibling model.
        {mx851Info(), 19, -1, 5, "ton"},
        {mx851Info(), 2, -1, 5, ""},
        {mx851Info(), 0, 2, 7, "7"},
        {mx851Info(), 6, 2, 37, "VAR:U:3-7"},
        {mx851Info(), 7, 1, 4, "DRW:P:0-4"},
        {mx851Info(), 8, 2, 12, "VRN:U:1-2"},
        {mx851Info(), 9, 1, 99, "SOL:P:9-9"},
        {mx851Info(), 5, 1, 0, "VAR:P:2-0"},
        {mx851Info(), 5, 1, 319, "VAR:P:33-9"},
        {mx851Info(), 5, 1, 320, "320"},
        {mx851Info(), 5, 2, 0, "VAR:U:1-0"},
        {mx851Info(), 5, 2, 110, "VAR:U:12-0"},
        {mx851Info(), 5, 2, 111, "111"},
        {mx851Info(), 5, 3, 4, ""},
        {mx851Info2(), 9, 2, 5, "SOL:U:0-5"},
    };
    for (const NameCase &c : cases) {
        // className names the concrete model, so rows for the two variants of one model can be
        // told apart when a case fails.
        SCOPED_TRACE(testing::Message() << c.info->metaObject()->className() << " (" << c.category << ", "
                                        << c.memType << ", " << c.area << ")");
        // The raw ints reach areaNumberToUiString unchecked through these casts; the unknown
        // category and memory types rely on this.
        EXPECT_EQ(c.info->areaNumberToUiString(PS::Category(c.category), PS::MemType(c.memType), c.area),
                  QString::fromLatin1(c.expected));
    }
}

// Both variants of the main model split all data into 55 blocks: one of 0x28FFC bytes, fifty of
// 0xFFFC, then four tail blocks. The summed total catches an edit that changes a size but keeps
// the count: 167932 + 50 * 65532 + 131068 + 65532 + 8188 + 65532 = 3714852. The sum is 64-bit so
// it cannot wrap.
TEST(AllDataLayout, BlockSizesOfBothModels)
{
    for (const KeyboardInfo *info : {static_cast<const KeyboardInfo *>(mx852Info()), static_cast<const KeyboardInfo *>(mx852Info2())}) {
        const QList<quint32> sizes = info->allDataBlockSizes();
        ASSERT_EQ(sizes.size(), 55);
        EXPECT_EQ(sizes.first(), 0x28FFCu);
        for (int i = 1; i <= 50; ++i)
            EXPECT_EQ(sizes.at(i), 0xFFFCu) << i;
        EXPECT_EQ(sizes.mid(51), (QList<quint32>{0x1FFFC, 0xFFFC, 0x1FFC, 0xFFFC}));
        quint64 total = 0;
        for (quint32 s : sizes)
            total += s;
        EXPECT_EQ(total, 3714852u);
    }
    // The sibling variant uses seven equal blocks instead.
    const QList<quint32> sibling = mx851Info2()->allDataBlockSizes();
    EXPECT_EQ(sibling, QList<quint32>(7, 0x1FFFC));
}

// There is one progress step more than there are blocks, 56 for 55 blocks. Steps start at 0, end
// at 70 and never decrease. The save and load image paths and the raw images come in the same
// count, with each image 280 bytes.
TEST(AllDataLayout, ProgressStepsAndImagePaths)
{
    const QList<quint32> steps = mx852Info()->allDataLcdProgresses();
    ASSERT_EQ(steps.size(), 56);
    EXPECT_EQ(steps.mid(0, 5), (QList<quint32>{0, 3, 4, 6, 7}));
    EXPECT_EQ(steps.mid(50), (QList<quint32>{64, 65, 67, 69, 69, 70}));
    for (int i = 1; i < steps.size(); ++i)
        EXPECT_LE(steps.at(i - 1), steps.at(i));

    const QStringList save = mx852Info2()->lcdResourcePathList(true);
    ASSERT_EQ(save.size(), 56);
    EXPECT_EQ(save.first(), QStringLiteral(":/lcd/all_save_0.lcd"));
    EXPECT_EQ(save.last(), QStringLiteral(":/lcd/all_save_70.lcd"));
    const QStringList load = mx852Info()->lcdResourcePathList(false);
    EXPECT_EQ(load.at(1), QStringLiteral(":/lcd/all_load_3.lcd"));
    EXPECT_EQ(load.last(), QStringLiteral(":/lcd/all_load_70.lcd"));

    for (bool direction : {true, false}) {
        const QList<QByteArray> images = mx852Info()->lcdResouceList(direction);
        ASSERT_EQ(images.size(), 56);
        for (const QByteArray &image : images)
            EXPECT_EQ(image.size(), 280);
    }
}

namespace {

// A model whose all-data layout is given by the test.
class LayoutModel : public Mx852Info
{
public:
    // Only the block sizes are replaced, so the progress and image lists inherited from Mx852Info
    // are derived from the layout the test gives.
    explicit LayoutModel(QList<quint32> sizes) : m_sizes(std::move(sizes)) {}
    QList<quint32> allDataBlockSizes() const override { return m_sizes; }

private:
    QList<quint32> m_sizes;
};

}  // namespace

// An empty layout still yields the single final step 70, and zero sizes give steps of 0 before it.
// Two blocks of 0xFFFFFFFF sum past 32 bits, yet the middle step is 35, half of 70, so the running
// total does not wrap.
TEST(AllDataLayout, DegenerateLayoutsStayWithinTheImageRange)
{
    EXPECT_EQ(LayoutModel({}).allDataLcdProgresses(), QList<quint32>{70});
    EXPECT_EQ(LayoutModel({0, 0}).allDataLcdProgresses(), (QList<quint32>{0, 0, 70}));
    EXPECT_EQ(LayoutModel({0xFFFFFFFF, 0xFFFFFFFF}).allDataLcdProgresses(), (QList<quint32>{0, 35, 70}));
    // A step whose image is missing still takes its place in the list.
    EXPECT_EQ(LayoutModel({}).lcdResouceList(true).size(), 1);
}

// The main model uses one melody template for any area. The sibling model uses one through area
// 101 and another from 102 on, and the last check confirms that the resource for 102 is not
// bundled.
TEST(AllDataLayout, EmptyMelodyTemplatePaths)
{
    EXPECT_EQ(mx852Info()->melodyEmptyDataResourcePath(57), QStringLiteral(":/empty/852/Untitled.ZTN"));
    EXPECT_EQ(mx852Info2()->melodyEmptyDataResourcePath(0), QStringLiteral(":/empty/852/Untitled.ZTN"));
    EXPECT_EQ(mx851Info()->melodyEmptyDataResourcePath(0), QStringLiteral(":/empty/851/Untitled_Various.ZTN"));
    EXPECT_EQ(mx851Info()->melodyEmptyDataResourcePath(101), QStringLiteral(":/empty/851/Untitled_Various.ZTN"));
    EXPECT_EQ(mx851Info2()->melodyEmptyDataResourcePath(5), QStringLiteral(":/empty/851u/Untitled_Various.ZTN"));
    EXPECT_EQ(mx851Info()->melodyEmptyDataResourcePath(102), QStringLiteral(":/empty/851/Untitled_Unknown.ZTN"));
    EXPECT_FALSE(QFile::exists(mx851Info()->melodyEmptyDataResourcePath(102)));
}
