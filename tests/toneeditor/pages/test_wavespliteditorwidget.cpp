// The wave-split editor: the key-range normalisation, its writes, paging and the units'
// wave and copy actions.
#include "../../editor/editortesthelpers.h"
#include "pagetesthelpers.h"

#include "editor/editorpartscombobox.h"
#include "editor/pslookupcombobox.h"

#include "catalogue/psids.h"
#include "editor/keysplitview.h"
#include "editor/simplefader.h"
#include "psdata/psdatacontainer.h"
#include "psdata/psitemstringtable.h"
#include "toneeditor/pages/wavespliteditorwidget.h"

#include <QDir>
#include <QSignalSpy>

#include <gtest/gtest.h>

#include "formchild.h"
#include "widgetgrab.h"
#include <memory>

using kyv::ted::data::PsDataContainer;
using kyv::ted::gui::KeySplits;
using kyv::ted::gui::normalizeKeySplits;
using kyv::ted::gui::WaveSplitEditorWidget;
using kyv::ted::gui::WaveSplitUnitWidget;
namespace PS = kyv::vyro::sysex::PS;
namespace SplitId = kyv::PsId::Split;

namespace {

// The list is padded to 16 upper keys with 127, one per split. A list of 16 or more is returned as
// it is.
QList<int> withTopKeys(QList<int> first)
{
    while (first.size() < 16)
        first.append(127);
    return first;
}

}  // namespace

// Normalisation raises each upper key to at least one above the previous ordered key. It clamps
// the result to 127 and starts each split one key above the previous ordered upper key. For
// example, 65, 50, 60, 70 becomes 65, 66, 67, 70 with lower keys 0, 66, 67, 68, 71. The last
// split's upper key is forced to 127, even when 119 is stored.
TEST(WaveSplitNormalization, KeyRangesBecomeGapFreeAndAscending)
{
    QList<int> tens;
    for (int k = 10; k <= 120; k += 10)
        tens.append(k);
    const struct {
        const char *what;
        // These are the 16 upper keys as stored, before any normalisation.
        QList<int> stored;
        QList<int> lows;  // of the first splits
        QList<int> highs;  // of the first splits
    } cases[] = {
        {"all at the top", withTopKeys({}), {0, 127, 127, 127}, {127, 127, 127, 127}},
        {"one split raised above the next",
         withTopKeys({65, 50, 60, 70}),
         {0, 66, 67, 68, 71},
         {65, 66, 67, 70, 127}},
        {"split 3 lowered below split 2", withTopKeys({40, 50, 45, 70}), {0, 41, 51, 52}, {40, 50, 51, 70}},
        {"ascending tens",
         withTopKeys(tens),
         {0, 11, 21, 31, 41, 51, 61, 71, 81, 91, 101, 111, 121, 127, 127, 127},
         {10, 20, 30, 40, 50, 60, 70, 80, 90, 100, 110, 120, 127, 127, 127, 127}},
        {"last split lowered",
         withTopKeys({10, 20, 30, 40, 50, 60, 70, 80, 90, 100, 110, 115, 116, 117, 118, 119}),
         {0},
         {10}},
    };
    for (const auto &c : cases) {
        const KeySplits splits = normalizeKeySplits(c.stored);
        ASSERT_EQ(splits.lows.size(), 16) << c.what;
        ASSERT_EQ(splits.highs.size(), 16) << c.what;
        EXPECT_EQ(splits.lows.mid(0, c.lows.size()), c.lows) << c.what;
        EXPECT_EQ(splits.highs.mid(0, c.highs.size()), c.highs) << c.what;
        EXPECT_EQ(splits.highs.last(), 127) << c.what;  // the last split always ends at the top
        // Each lower key is checked against the unclamped ordered key, so a crowded top gives 127
        // and not 128.
        for (int j = 1; j < 16; ++j)
            EXPECT_EQ(splits.lows[j], std::min(127, splits.orderedHighs[j - 1] + 1))
                << c.what << " split " << j;
    }
    // Ordering can carry the upper keys past the top; the view is given them unclamped.
    const KeySplits crowded = normalizeKeySplits(withTopKeys({127, 127, 127}));
    EXPECT_EQ(crowded.orderedHighs.mid(0, 3), (QList<int>{127, 128, 129}));
    EXPECT_EQ(crowded.highs.mid(0, 3), (QList<int>{127, 127, 127}));
}

namespace {

class WaveSplitEditorTest : public zqtest::EditorKeyboardTest
{
protected:
    void SetUp() override
    {
        EditorKeyboardTest::SetUp();
        // The shared string table is filled before any editor is built, and the split container is
        // unlocked so that edits can store.
        kyv::ted::data::PsItemStringTable::s_instance.initialize();
        container = std::make_unique<PsDataContainer>(PS::Split);
        container->unlock();
    }
    // Stores the upper keys (and the lower keys as they stand), then builds the editor.
    void build(const QList<int> &highs, const QList<int> &lows = {})
    {
        for (int j = 0; j < highs.size(); ++j)
            container->setData(uint(highs[j]), SplitId::WaveSplitsKeyHigh.id, block(j), 0, false);
        for (int j = 0; j < lows.size(); ++j)
            container->setData(uint(lows[j]), SplitId::WaveSplitsKeyLow.id, block(j), 0, false);
        // As the split page attaches it: bound (whose reload normalises), then built.
        editor = std::make_unique<WaveSplitEditorWidget>();
        editor->setPsData(container.get());
        editor->reloadListItems();
        editor->initialize();
        // Sends from building and normalising are dropped, so tests count only their own edits.
        clearSent();
    }
    // A split is addressed by a single-element block holding its index.
    static kyv::ted::gui::EditorWidgetBase::Block block(int j) { return {static_cast<unsigned short>(j)}; }
    int stored(PS::ParamId id, int j) const { return int(container->getDataAsUInt(id.id, block(j), 0)); }
    QList<int> storedKeys(PS::ParamId id, int count) const
    {
        QList<int> keys;
        for (int j = 0; j < count; ++j)
            keys.append(stored(id, j));
        return keys;
    }
    void move(kyv::ted::gui::SimpleFader *fader, quint64 value) { pagetest::moveFader(fader, value); }
    // The index is a unit's position among the visible units, not a split number; after paging,
    // unit i shows split first + i.
    WaveSplitUnitWidget *unit(int i) const { return editor->units().at(i); }

    std::unique_ptr<PsDataContainer> container;
    std::unique_ptr<WaveSplitEditorWidget> editor;
};

}  // namespace

// Building writes the normalised keys back into the set. The view is given the first upper keys,
// and unit 1's fader shows 66.
TEST_F(WaveSplitEditorTest, BuildingNormalisesTheStoredKeys)
{
    build(withTopKeys({65, 50, 60, 70}));
    EXPECT_EQ(storedKeys(SplitId::WaveSplitsKeyHigh, 5), (QList<int>{65, 66, 67, 70, 127}));
    EXPECT_EQ(storedKeys(SplitId::WaveSplitsKeyLow, 5), (QList<int>{0, 66, 67, 68, 71}));
    EXPECT_EQ(formChild<kyv::ted::gui::KeySplitView>(editor, "keySplitView")->m_splitTopKeys.mid(0, 4),
              (QList<int>{65, 66, 67, 70}));
    EXPECT_EQ(formChild<kyv::ted::gui::SimpleFader>(unit(1), "keyRangeHigh")->value(), 66u);
}

// The lower keys are stored already normalised, so building changes nothing and sends nothing
// before the test.
TEST_F(WaveSplitEditorTest, OneEditRunsOnePassAndSendsOnlyChangedValues)
{
    QList<int> highs = withTopKeys({40, 50, 60, 70});
    QList<int> lows = normalizeKeySplits(highs).lows;
    build(highs, lows);
    ASSERT_EQ(storedKeys(SplitId::WaveSplitsKeyLow, 4), (QList<int>{0, 41, 51, 61}));

    // What an edit of one value sends (the session around it included).
    move(formChild<kyv::ted::gui::SimpleFader>(unit(1), "cutoff"), 70);
    const int oneValue = sendCount();
    ASSERT_GT(oneValue, 0);
    clearSent();

    // Raising split 1 to 65 pushes splits 2 and 3 from 50 and 60 up to 66 and 67. The lower keys
    // of splits 2 to 4 move from 41, 51, 61 to 66, 67, 68. Split 5's 71 is unchanged, so there are
    // five extra sends.
    move(formChild<kyv::ted::gui::SimpleFader>(unit(0), "keyRangeHigh"), 65);
    EXPECT_EQ(storedKeys(SplitId::WaveSplitsKeyHigh, 5), (QList<int>{65, 66, 67, 70, 127}));
    EXPECT_EQ(storedKeys(SplitId::WaveSplitsKeyLow, 5), (QList<int>{0, 66, 67, 68, 71}));
    // Besides the edit: two raised upper keys and three moved lower keys, nothing more.
    EXPECT_EQ(sendCount() - oneValue, 5);
    EXPECT_EQ(formChild<kyv::ted::gui::SimpleFader>(unit(2), "keyRangeHigh")->value(), 67u);

    // A value that changes nothing about the ranges sends only itself.
    clearSent();
    // Split 4 moving from 70 to 71 changes only the next split's lower key, 71 to 72.
    move(formChild<kyv::ted::gui::SimpleFader>(unit(3), "keyRangeHigh"), 71);
    EXPECT_EQ(sendCount() - oneValue, 1);  // split 5's lower key
    EXPECT_EQ(stored(SplitId::WaveSplitsKeyLow, 4), 72);

    // A change elsewhere in the set sends only itself.
    clearSent();
    move(formChild<kyv::ted::gui::SimpleFader>(unit(2), "cutoff"), 30);
    EXPECT_EQ(sendCount(), oneValue);
}

TEST_F(WaveSplitEditorTest, ALockedContainerKeepsItsKeysButTheViewIsCorrected)
{
    build(withTopKeys({10, 20, 30}));
    // The container is unlocked here, so the stored 5 is normalised to 11, one above split 1's 10.
    container->setData(5u, SplitId::WaveSplitsKeyHigh.id, block(1), 0, false);  // runs a pass: 5 -> 11
    ASSERT_EQ(stored(SplitId::WaveSplitsKeyHigh, 1), 11);
    clearSent();
    // While the container is locked, updating the view sends nothing, yet the view still shows the
    // normalised keys.
    container->lock();
    editor->updateKeySplit();
    container->unlock();
    EXPECT_EQ(sendCount(), 0);
    EXPECT_EQ(formChild<kyv::ted::gui::KeySplitView>(editor, "keySplitView")->m_splitTopKeys.mid(0, 3),
              (QList<int>{10, 11, 30}));
}

TEST_F(WaveSplitEditorTest, TheSelectorPagesTheUnitsThroughTheSplits)
{
    build(withTopKeys({10, 20, 30, 40, 50, 60, 70, 80, 90, 100, 110}));
    const struct {
        int index;
        int firstBlock;
    } cases[] = {{0, 0}, {2, 8}, {3, 12}, {1, 4}};
    // Selector index i pages the units to splits 4i to 4i + 3. Split 16's upper key is disabled
    // because normalisation always fixes it at 127.
    for (const auto &c : cases) {
        formChild<QComboBox>(editor, "blockSelectComboBox")->setCurrentIndex(c.index);
        for (int i = 0; i < 4; ++i) {
            const int n = c.firstBlock + i;
            EXPECT_EQ(unit(i)->blockNumber(), n);
            EXPECT_EQ(formChild<QGroupBox>(unit(i), "rootGroupBox")->title(),
                      QStringLiteral("Split %1").arg(n + 1));
            EXPECT_EQ(formChild<kyv::ted::gui::SimpleFader>(unit(i), "keyRangeHigh")->isEnabled(), n != 15)
                << n;
            EXPECT_EQ(int(formChild<kyv::ted::gui::SimpleFader>(unit(i), "keyRangeHigh")->value()),
                      stored(SplitId::WaveSplitsKeyHigh, n))
                << n;
        }
    }
    // The offsets are shown around their centres.
    const QObject *form = unit(0);
    EXPECT_EQ(formChild<kyv::ted::gui::SimpleFader>(form, "freqOffset")->displayOffset(), 128u);
    EXPECT_EQ(formChild<kyv::ted::gui::SimpleFader>(form, "freqOffset")->maximum(), 255u);
    EXPECT_EQ(formChild<kyv::ted::gui::SimpleFader>(form, "cutoff")->displayOffset(), 64u);
    EXPECT_EQ(formChild<kyv::ted::gui::SimpleFader>(form, "cutoff")->maximum(), 127u);
    EXPECT_EQ(formChild<kyv::ted::gui::SimpleFader>(form, "tvaOffset")->displayOffset(), 128u);
    EXPECT_EQ(formChild<kyv::ted::gui::SimpleFader>(form, "tvaOffset")->value(), 128u);
    // The paged units write to their own split.
    formChild<QComboBox>(editor, "blockSelectComboBox")->setCurrentIndex(2);
    move(formChild<kyv::ted::gui::SimpleFader>(unit(1), "cutoff"), 20);
    EXPECT_EQ(stored(SplitId::WaveSplitsCutoffOffset, 9), 20);
    EXPECT_EQ(stored(SplitId::WaveSplitsCutoffOffset, 1), 64);
}

TEST_F(WaveSplitEditorTest, OpenEditorOnAWaveAsksTheHostForTheWaveEditor)
{
    build(withTopKeys({}));
    auto *wave = formChild<kyv::ted::gui::PsLookupComboBox>(unit(2), "waveNumber");
    // The wave list may be empty in the test settings, so one item is added to have something to
    // open.
    if (wave->count() == 0)
        wave->addItem(QStringLiteral("Strings"));
    wave->setCurrentIndex(0);
    QSignalSpy spy(editor.get(), &WaveSplitEditorWidget::otherEditorRequired);
    wave->onTrigger();
    ASSERT_EQ(spy.count(), 1);
    // The request names the wave-parameter editor and the wave's shown text.
    EXPECT_EQ(spy.at(0).at(0).toInt(), int(PS::WaveParam));
    EXPECT_EQ(spy.at(0).at(1).toString(), wave->currentText());
}

TEST_F(WaveSplitEditorTest, CopyAndPasteOfASplitLeaveTheKeyRangeAlone)
{
    build(withTopKeys({30, 60, 90}));
    container->setData(7u, SplitId::WaveSplitsWaveNumber.id, block(0), 0, false);
    container->setData(20u, SplitId::WaveSplitsCutoffOffset.id, block(0), 0, false);
    container->setData(3u, SplitId::WaveSplitsTvaEnvNumber.id, block(0), 0, false);

    // An empty buffer pastes nothing.
    ASSERT_TRUE(QMetaObject::invokeMethod(unit(2), "pasteWaveSplitBlock"));
    EXPECT_EQ(stored(SplitId::WaveSplitsCutoffOffset, 2), 64);

    ASSERT_TRUE(QMetaObject::invokeMethod(unit(0), "copyWaveSplitBlock"));
    // Unit 2 is split 3 on the first page. The paste carries the wave number, cutoff and envelope
    // number, but the key ranges stay as normalised at build.
    ASSERT_TRUE(QMetaObject::invokeMethod(unit(2), "pasteWaveSplitBlock"));
    EXPECT_EQ(stored(SplitId::WaveSplitsWaveNumber, 2), 7);
    EXPECT_EQ(stored(SplitId::WaveSplitsCutoffOffset, 2), 20);
    EXPECT_EQ(stored(SplitId::WaveSplitsTvaEnvNumber, 2), 3);
    EXPECT_EQ(formChild<kyv::ted::gui::SimpleFader>(unit(2), "cutoff")->value(), 20u);
    EXPECT_EQ(storedKeys(SplitId::WaveSplitsKeyHigh, 4), (QList<int>{30, 60, 90, 127}));
    EXPECT_EQ(storedKeys(SplitId::WaveSplitsKeyLow, 4), (QList<int>{0, 31, 61, 91}));
    EXPECT_EQ(stored(SplitId::WaveSplitsCutoffOffset, 1), 64);  // the other splits keep theirs
}

TEST_F(WaveSplitEditorTest, EditorGrab)
{
    // The editor is drawn with six split keys stored, and the image is saved under the given file
    // name.
    build(withTopKeys({20, 40, 60, 72, 84, 96}));
    editor->resize(editor->sizeHint());
    zqtest::grabWidget(editor.get(), QStringLiteral("wave_split_editor.png"));
}
