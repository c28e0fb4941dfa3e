/*
 * Checks how the keyboard model descriptions are offered and described. It covers which
 * descriptions KeyboardInfo lists for selection, how a model name and revision pick one, and how
 * the current-model holder falls back to a default. It also checks that the singleton getters hand
 * out one object to every thread, and verifies the per-model constants, category tables, size
 * limits and preset name lists. The tests that assign the process-wide current model do so only
 * while a CurrentModelGuard is alive. Most tests walk a table of cases, with SCOPED_TRACE naming
 * the failing row.
 */
#include "currentmodelguard.h"

#include "base/datacategories.h"
#include "base/keyboardinfo.h"
#include "base/mx851info.h"
#include "base/mx851info2.h"
#include "base/mx852info.h"
#include "base/mx852info2.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QThread>

#include <vector>

using namespace kyv::vyro::data;
namespace PS = kyv::vyro::sysex::PS;

TEST(KeyboardInfoSelection, ListHoldsOnlyThe852Descriptions)
{
    // The list holds the two 852 descriptions in this order. A second call compares equal, so
    // callers can compare or keep a copy of the list.
    const QList<const KeyboardInfo *> list = KeyboardInfo::keyboardInfoList();
    ASSERT_EQ(list.size(), 2);
    EXPECT_EQ(list.at(0), mx852Info());
    EXPECT_EQ(list.at(1), mx852Info2());
    EXPECT_EQ(KeyboardInfo::keyboardInfoList(), list);
}

TEST(KeyboardInfoSelection, MatchesByTrimmedNameAndInclusiveRevisionRange)
{
    struct Case {
        const char *name;
        quint32 revision;
        const KeyboardInfo *expected;
    };
    // The rows trace the matching rules. The name is compared case-sensitively after trimming
    // whitespace at both ends. The revision must lie inside a description's inclusive range: 26241
    // is the last revision of mx852Info and 26242 the first of mx852Info2. Revisions 0 and 100000
    // fall outside both ranges and give nullptr. ZQ-M7 gives nullptr although mx851Info carries
    // that name, which fits the list holding only the 852 descriptions.
    const Case cases[] = {
        {"ZQ-M4   ", 1, mx852Info()},
        {"ZQ-M4   ", 26241, mx852Info()},
        {"ZQ-M4   ", 26242, mx852Info2()},
        {"ZQ-M4   ", 99999, mx852Info2()},
        {"ZQ-M4   ", 0, nullptr},
        {"ZQ-M4   ", 100000, nullptr},
        {"ZQ-M4", 500, mx852Info()},
        {"  ZQ-M4\t", 30000, mx852Info2()},
        {"zq-m4   ", 500, nullptr},
        {"ZQ-M7   ", 100, nullptr},  // the sibling model is never offered
        {"", 500, nullptr},
    };
    for (const Case &c : cases) {
        // The name is quoted so that its trailing spaces or tab are visible in a failure message.
        SCOPED_TRACE(testing::Message() << '"' << c.name << "\" " << c.revision);
        EXPECT_EQ(KeyboardInfo::fromNameAndRevision(QString::fromLatin1(c.name), c.revision), c.expected);
    }
    // fromName ignores revisions and answers with mx852Info, the first of the two descriptions
    // that share the name.
    EXPECT_EQ(KeyboardInfo::fromName(QStringLiteral("ZQ-M4")), mx852Info());
    EXPECT_EQ(KeyboardInfo::fromName(QStringLiteral("ZQ-M7")), nullptr);
}

TEST(KeyboardInfoSelection, CurrentModelDefaultsToFirstDescriptionAndFollowsAssignment)
{
    // The guard lives for the whole test because the test assigns the process-wide sm_nowKeyboard.
    const zqtest::CurrentModelGuard guard;
    // Clearing the holder makes isSet() false, yet get() and operator-> still answer with the
    // first description, mx852Info. Readers of the current model therefore never receive null.
    KeyboardInfo::sm_nowKeyboard = nullptr;
    EXPECT_FALSE(KeyboardInfo::sm_nowKeyboard.isSet());
    EXPECT_EQ(KeyboardInfo::sm_nowKeyboard.get(), mx852Info());
    EXPECT_EQ(KeyboardInfo::sm_nowKeyboard->mxNumber(), QStringLiteral("852"));

    KeyboardInfo::sm_nowKeyboard = mx852Info2();
    // The holder also converts implicitly to a KeyboardInfo pointer. Assigning nullptr again
    // brings the default back, so a cleared state can follow an assigned one at any time.
    EXPECT_EQ(static_cast<const KeyboardInfo *>(KeyboardInfo::sm_nowKeyboard), mx852Info2());
    KeyboardInfo::sm_nowKeyboard = nullptr;
    EXPECT_EQ(KeyboardInfo::sm_nowKeyboard.get(), mx852Info());
}

TEST(KeyboardInfoSelection, SingletonsAreSharedAcrossThreads)
{
    // Each thread writes only its own slot, and the slots are read only after every wait() has
    // returned and the thread object has been deleted.
    const KeyboardInfo *seen[4] = {};
    std::vector<QThread *> threads;
    for (int i = 0; i < 4; ++i)
        threads.push_back(QThread::create([&seen, i] { seen[i] = mx851Info2(); }));
    for (QThread *t : threads)
        t->start();
    for (QThread *t : threads) {
        t->wait();
        delete t;
    }
    for (const KeyboardInfo *p : seen)
        EXPECT_EQ(p, mx851Info2());
    // In this test the workers may be the first to ask for the description, yet its QObject thread
    // affinity is still the application's main thread.
    EXPECT_EQ(mx851Info2()->thread(), QCoreApplication::instance()->thread());
}

TEST(KeyboardInfoConstants, ModelConstantsOfTheFourDescriptions)
{
    struct Case {
        const KeyboardInfo *info;
        quint32 first, last;
        const char *name, *mx, *emptyDir;
        qint32 phraseLimit;
        bool uim, zoneMidi, syncVc, multiKey;
    };
    // Each row lists one description's inclusive revision range, space-padded model name, model
    // number, empty-data folder, phrase area limit and four feature flags. The two 852
    // descriptions differ only in their range and in multiFunctionKeyExtended. The 851 pair differ
    // in nearly every flag, in their limit (8192 against 8222) and in their folder ("851" against
    // "851u").
    const Case cases[] = {
        {mx852Info(), 1, 26241, "ZQ-M4   ", "852", "852", 8222, true, false, true, false},
        {mx852Info2(), 26242, 99999, "ZQ-M4   ", "852", "852", 8222, true, false, true, true},
        {mx851Info(), 1, 24743, "ZQ-M7   ", "851", "851", 8192, false, false, false, false},
        {mx851Info2(), 24744, 99999, "ZQ-M7   ", "851", "851u", 8222, true, true, true, false},
    };
    for (const Case &c : cases) {
        // The class name tells which description a failing row belongs to.
        SCOPED_TRACE(c.info->metaObject()->className());
        EXPECT_EQ(c.info->revisionRange(), qMakePair(c.first, c.last));
        EXPECT_EQ(c.info->unifiedModelName(), QString::fromLatin1(c.name));
        EXPECT_EQ(c.info->mxNumber(), QString::fromLatin1(c.mx));
        EXPECT_EQ(c.info->emptyDataDirName(), QString::fromLatin1(c.emptyDir));
        EXPECT_EQ(c.info->phraseAreaSizeLimit(), c.phraseLimit);
        EXPECT_EQ(c.info->uimAccessAvailable(), c.uim);
        EXPECT_EQ(c.info->zoneMidiOutExist(), c.zoneMidi);
        EXPECT_EQ(c.info->syncVcExtended(), c.syncVc);
        EXPECT_EQ(c.info->multiFunctionKeyExtended(), c.multiKey);
        // The three icon paths are built from mxNumber, so every model number needs images with
        // these three names.
        EXPECT_EQ(c.info->mainWindowIconResourcePath(), QStringLiteral(":/images/windowicon_%1.png").arg(c.mx));
        EXPECT_EQ(c.info->smallKeyboardIconResourcePath(), QStringLiteral(":/images/keyboard_%1.png").arg(c.mx));
        EXPECT_EQ(c.info->bigKeyboardIconResourcePath(), QStringLiteral(":/images/kbdbig_%1.png").arg(c.mx));
    }
}

TEST(KeyboardInfoConstants, PanelStyleSheetFillsEverySelector)
{
    // panelStyleSheet puts the given selector into every %1 placeholder, producing one rule for
    // the widget and one for its ::title. The 852 title has a red background with white text. The
    // last check in each block makes sure no placeholder is left unfilled.
    const QString red = mx852Info2()->panelStyleSheet(QStringLiteral("QGroupBox"));
    EXPECT_TRUE(red.startsWith(QStringLiteral("QGroupBox {    background-color: qlineargradient(")));
    EXPECT_TRUE(red.contains(QStringLiteral("}QGroupBox::title {    background-color: #DD1012;")));
    EXPECT_TRUE(red.contains(QStringLiteral("color: white;")));
    EXPECT_FALSE(red.contains(QStringLiteral("%1")));

    // The 851 sheet draws a 2px amber border with rounded corners and bold text instead.
    const QString amber = mx851Info()->panelStyleSheet(QStringLiteral("QFrame"));
    EXPECT_TRUE(amber.contains(QStringLiteral("border: 2px solid #FFB500;    border-radius: 3px;    font: bold;}QFrame::title")));
    EXPECT_FALSE(amber.contains(QStringLiteral("%1")));
}

TEST(KeyboardInfoCategories, AreaCountsAndDataVersions)
{
    struct Case {
        const DataCategory *category;
        qint32 min, count, max;
        quint32 version852, version852r2;
    };
    // Each row gives the area range that both 852 descriptions report for a category, where max is
    // always count - 1 and min is 0. It also gives the data version on each description. A
    // category the model lacks, and a null category, report count 0 and max -1. Patch is the one
    // category whose version differs: 1 on mx852Info and 2 on mx852Info2.
    const Case cases[] = {
        {patchDataCategory(), 0, 100, 99, 1, 2},
        {synthDataCategory(), 0, 100, 99, 1, 1},
        {melodyDataCategory(), 0, 100, 99, 1, 1},
        {samplingDataCategory(), 0, 10, 9, 1, 1},
        {drumDataCategory(), 0, 10, 9, 1, 1},
        {dspDataCategory(), 0, 100, 99, 0, 0},
        {stepSeqDataCategory(), 0, 100, 99, 0, 0},
        {stepSeqChainDataCategory(), 0, 100, 99, 0, 0},
        {phraseDataCategory(), 0, 100, 99, 0, 0},
        {arpeggioDataCategory(), 0, 100, 99, 0, 0},
        {specDataCategory(), 0, 1, 0, 1, 1},
        {allDataCategory(), 0, 1, 0, 1, 1},
        {layerToneDataCategory(), 0, 0, -1, 0, 0},  // absent on the 852
        {drawbarDataCategory(), 0, 0, -1, 0, 0},
        {nullptr, 0, 0, -1, 0, 0},  // no data category
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.category ? c.category->id().toStdString() : std::string("none"));
        // Area numbers match on both 852 descriptions, so each row is checked against both.
        for (const KeyboardInfo *info : {static_cast<const KeyboardInfo *>(mx852Info()), static_cast<const KeyboardInfo *>(mx852Info2())}) {
            EXPECT_EQ(info->getAreaMinNum(c.category), c.min);
            EXPECT_EQ(info->getAreaCount(c.category), c.count);
            EXPECT_EQ(info->getAreaMaxNum(c.category), c.max);
        }
        EXPECT_EQ(mx852Info()->getDataVersion(c.category), c.version852);
        EXPECT_EQ(mx852Info2()->getDataVersion(c.category), c.version852r2);
        // The parameter-set form answers for the data category that serves the number.
        if (c.category) {
            EXPECT_EQ(mx852Info2()->getDataVersion(c.category->psId()), c.version852r2);
        }
    }
    // A category missing from the table yields a default-constructed KeyboardDataCategoryInfo, and
    // isNull() reports it as such.
    EXPECT_TRUE(mx852Info()->getDci(layerToneDataCategory()).isNull());
    EXPECT_EQ(mx852Info()->getDci(layerToneDataCategory()), KeyboardDataCategoryInfo());
    const KeyboardDataCategoryInfo melody = mx852Info()->getDci(melodyDataCategory());
    // A category's entry points back to the DataCategory it was asked for.
    EXPECT_EQ(melody.category, melodyDataCategory());
    EXPECT_EQ(melody.flag, 1);
    // The tone category stands for the category of tone store area 0: the solo synth.
    EXPECT_EQ(mx852Info()->getDataVersion(PS::Tone), 1u);
    // The sibling model has layer tones and drawbars, every version 0.
    EXPECT_EQ(mx851Info()->getAreaCount(layerToneDataCategory()), 50);
    // mx851Info has 50 layer-tone areas, and its drawbar areas end at 49.
    EXPECT_EQ(mx851Info()->getAreaMaxNum(drawbarDataCategory()), 49);
    EXPECT_EQ(mx851Info()->getDataVersion(PS::Patch), 0u);
    // Both 851 descriptions carry equal category tables, compared whole.
    EXPECT_EQ(mx851Info2()->m_categoryInfoList, mx851Info()->m_categoryInfoList);
}

TEST(KeyboardInfoCategories, NamesAndAreaCountsInTableOrder)
{
    // The list keeps the order of the category table and pairs each upper-case category name with
    // its area count. It holds twelve entries for the 852, where layer tone and drawbar are
    // absent, against thirteen for mx851Info.
    const QList<QPair<QString, int>> list = mx852Info()->getCategoryNameAndAreaNumList();
    const QList<QPair<QString, int>> expected = {
        {"PATCH", 100}, {"SYNTH", 100}, {"MELODY", 100}, {"SAMPLING", 10}, {"DRUM", 10}, {"DSP", 100},
        {"STEPSEQ", 100}, {"STEPSEQCHAIN", 100}, {"PHRASE", 100}, {"ARPEGGIO", 100}, {"SPEC", 1}, {"ALL", 1},
    };
    EXPECT_EQ(list, expected);
    EXPECT_EQ(mx851Info()->getCategoryNameAndAreaNumList().size(), 13);
}

TEST(KeyboardInfoCategories, SendingOrderKeepsTableOrderWithinGroups)
{
    const KeyboardDataCategoryInfoList before = mx852Info()->m_categoryInfoList;
    // The result is a reordered copy grouped by sending group, with table order kept inside each
    // group. For example, patch comes first in the table but follows synth, drum and dsp here
    // because it sits in group 1. The source list stays unchanged, and an empty list gives an
    // empty result.
    const KeyboardDataCategoryInfoList sorted = before.getSendingOrderGroupSorted();
    QList<const DataCategory *> order;
    for (const KeyboardDataCategoryInfo &info : sorted)
        order.append(info.category);
    const QList<const DataCategory *> expected = {
        // group 0
        synthDataCategory(), melodyDataCategory(), drumDataCategory(), dspDataCategory(),
        // group 1
        patchDataCategory(), stepSeqChainDataCategory(), arpeggioDataCategory(),
        // group 2
        samplingDataCategory(), stepSeqDataCategory(), phraseDataCategory(), specDataCategory(), allDataCategory(),
    };
    EXPECT_EQ(order, expected);
    EXPECT_EQ(mx852Info()->m_categoryInfoList, before);
    EXPECT_TRUE(KeyboardDataCategoryInfoList().getSendingOrderGroupSorted().isEmpty());
}

TEST(KeyboardInfoLimits, PhraseLimitsApplyToThePhraseCategoryOnly)
{
    // On every listed description the phrase category has a package size of 130664 and a per-area
    // limit of 8222. Any other category, and a null one, answers -1 to both calls.
    for (const KeyboardInfo *info : KeyboardInfo::keyboardInfoList()) {
        EXPECT_EQ(info->phraseEntireDataSizeForPackage(), 130664);
        EXPECT_EQ(info->entireDataSizeForPackage(phraseDataCategory()), 130664);
        EXPECT_EQ(info->areaSizeLimit(phraseDataCategory()), 8222);
        for (const DataCategory *other : {static_cast<const DataCategory *>(patchDataCategory()),
                                          static_cast<const DataCategory *>(synthDataCategory()),
                                          static_cast<const DataCategory *>(allDataCategory()),
                                          static_cast<const DataCategory *>(nullptr)}) {
            EXPECT_EQ(info->areaSizeLimit(other), -1);
            EXPECT_EQ(info->entireDataSizeForPackage(other), -1);
        }
    }
    // The 851 phrase limit of 8192 equals its phraseAreaSizeLimit, just as 8222 does on the 852
    // descriptions.
    EXPECT_EQ(mx851Info()->areaSizeLimit(phraseDataCategory()), 8192);
}

TEST(KeyboardInfoResources, PresetNameLists)
{
    struct Case {
        const DataCategory *category;
        int count;
    };
    // mx852Info loads 300 melody names, 20 drum names and 100 for most other categories. A
    // category whose list file is empty, one with no list, and a null category all give an empty
    // list.
    const Case cases[] = {
        {patchDataCategory(), 100}, {synthDataCategory(), 100}, {melodyDataCategory(), 300},
        {drumDataCategory(), 20}, {dspDataCategory(), 100}, {phraseDataCategory(), 100},
        {stepSeqDataCategory(), 100}, {arpeggioDataCategory(), 100},
        {drawbarDataCategory(), 0}, {layerToneDataCategory(), 0},  // empty files
        {samplingDataCategory(), 0}, {specDataCategory(), 0},      // no list
        {allDataCategory(), 0}, {stepSeqChainDataCategory(), 0},
        {nullptr, 0},                              // no data category
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.category ? c.category->id().toStdString() : std::string("none"));
        const QStringList names = mx852Info()->getPresetDataList(c.category);
        EXPECT_EQ(names.size(), c.count);
        // No name is longer than 12 characters, and none carries leading or trailing whitespace.
        for (const QString &name : names) {
            EXPECT_LE(name.size(), 12);
            EXPECT_EQ(name, name.trimmed());
        }
    }
    // The melody list starts with "Preset 001", so the loader does not skip the first row.
    EXPECT_EQ(mx852Info()->getPresetDataList(melodyDataCategory()).constFirst(), QStringLiteral("Preset 001"));
}
