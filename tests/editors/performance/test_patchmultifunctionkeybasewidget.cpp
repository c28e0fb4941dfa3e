// The MF-Key tab: its lowest-key list, the grid of 25 keys, the phrase stop keys, and
// its place on the performance page.
#include "mfkeytesthelpers.h"
#include "performancetesthelpers.h"

#include "base/keyboardinfo.h"
#include "psdata/midinotename.h"

#include <QGridLayout>
#include <QScrollArea>
#include <QTabWidget>

#include "formchild.h"
#include <gtest/gtest.h>

namespace PS = kyv::vyro::sysex::PS;
namespace PatchId = kyv::PsId::Patch;
using kyv::ted::data::PsDataContainer;
using mfkeytest::MfKeyPageTest;

namespace mfkeypagetest {

QString mfPageNoteName(int note)
{
    // Raw MIDI note numbers index the shared note-name list directly. For example, 72 gives "C  5"
    // because 72 / 12 - 1 = 5.
    return kyv::ted::data::MidiNoteName::get().at(note);
}

}  // namespace mfkeypagetest

using mfkeypagetest::mfPageNoteName;

TEST_F(MfKeyPageTest, TheLowestKeyIsOneOfTheTwentyFiveNotesFromC5)
{
    // The lowest-key box offers 25 notes, raw 72 to 96.
    const QStringList notes = items(formChild<kyv::ted::gui::LookupComboBox>(page, "keyRangeLow"));
    ASSERT_EQ(notes.size(), 25);
    EXPECT_EQ(notes.first(), QStringLiteral("C  5"));
    EXPECT_EQ(notes.last(), QStringLiteral("C  7"));

    // Another note is chosen first, so selecting index 0 afterwards is a real change that must
    // reach the data.
    choose(formChild<kyv::ted::gui::LookupComboBox>(page, "keyRangeLow"), QStringLiteral("Eb 5"));
    formChild<kyv::ted::gui::LookupComboBox>(page, "keyRangeLow")->setCurrentIndex(0);
    // Index 0 of the box must come out as raw note 72, the "C  5" entry, not as raw 0.
    EXPECT_EQ(onKeyboard(PatchId::EtcMultifunckeyLowkey, 0), 72u);
    // Reloading the list items must neither add entries to the box nor lose its current choice.
    page->reloadListItems();
    EXPECT_EQ(formChild<kyv::ted::gui::LookupComboBox>(page, "keyRangeLow")->count(), 25);
    EXPECT_EQ(formChild<kyv::ted::gui::LookupComboBox>(page, "keyRangeLow")->currentText(),
              QStringLiteral("C  5"));
}

TEST_F(MfKeyPageTest, KeysFillTheGridFiveToARowAndTheTargetListIsTheKeyboards)
{
    // The 25 key units sit in the grid layout of the scroll area's inner widget.
    auto *grid = qobject_cast<QGridLayout *>(formChild<QScrollArea>(page, "unitBase")->widget()->layout());
    ASSERT_NE(grid, nullptr);
    ASSERT_EQ(page->keyUnits().size(), 25);
    // Keys are placed row = key / 5 and column = key % 5. For example, key 7 lands at row 1,
    // column 2, and key 24 at row 4, column 4.
    for (int key : {0, 7, 24}) {
        int row = -1, column = -1, rowSpan = 0, columnSpan = 0;
        grid->getItemPosition(grid->indexOf(unit(key)), &row, &column, &rowSpan, &columnSpan);
        EXPECT_EQ(row, key / 5);
        EXPECT_EQ(column, key % 5);
    }
    const QStringList targets = kyv::ted::data::PsItemStringTable::s_instance.getList(
        {PS::Patch, PatchId::EtcMultifunckeyKeysettingTarget});
    // The texts are compared literally as the table holds them, including "Pharse 1". The tests
    // below store exactly these strings.
    EXPECT_EQ(targets.mid(0, 3), (QStringList{"---", "Pharse 1", "Phrase 2"}));
    EXPECT_EQ(targets.size(), 15);
}

namespace mfkeypagetest {

// Stored as a loaded performance would hold them, without the keyboard.
class MfKeyPhraseStopTest : public MfKeyPageTest
{
protected:
    void storeTarget(unsigned short key, const QString &target)
    {
        // The target is stored as text, so the container converts it through the target list in
        // the string table.
        container->setData(target, PatchId::EtcMultifunckeyKeysettingTarget.id, {key}, 0, false);
    }
    void storeLowKey(int note)
    {
        // The container takes the note as text here, so the number is first turned into its name.
        container->setData(mfPageNoteName(note), PatchId::EtcMultifunckeyLowkey.id, {}, 0, false);
    }
    bool isStopKey(int key) const
    {
        // A stop key needs both parts: a label ending in " Stop" and a hidden target box. A label
        // alone does not count.
        return formChild<QLabel>(unit(key), "labelTarget")->text().endsWith(QStringLiteral(" Stop")) &&
            formChild<kyv::ted::gui::LookupComboBox>(unit(key), "target")->isHidden();
    }
};

}  // namespace mfkeypagetest

using mfkeypagetest::MfKeyPhraseStopTest;

TEST_F(MfKeyPhraseStopTest, StopKeysFollowThePhrasesAndTheRoomTheLowestKeyLeaves)
{
    struct Case {
        int low;
        bool phrases;
        bool stop1;
        bool stop2;
    };
    // Phrase 1 sits on key 3 and Phrase 2 on key 20. Key 11 becomes Phrase 1's stop key only while
    // the lowest key is at most 82. Key 23 becomes Phrase 2's stop key only while it is at most
    // 94. With Tempo on both keys, no stop key appears at any lowest key.
    const QList<Case> cases = {
        {72, true, true, true},    {82, true, true, true},   {83, true, false, true},
        {94, true, false, true},   {95, true, false, false}, {96, true, false, false},
        {72, false, false, false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(testing::Message() << "lowest key " << c.low << (c.phrases ? " with phrases" : ""));
        // Every pass stores both targets and the lowest key again, so each case is judged on its
        // own values and not on what the last case left.
        storeTarget(3, c.phrases ? QStringLiteral("Pharse 1") : QStringLiteral("Tempo"));
        storeTarget(20, c.phrases ? QStringLiteral("Phrase 2") : QStringLiteral("Tempo"));
        storeLowKey(c.low);
        EXPECT_EQ(isStopKey(11), c.stop1);
        EXPECT_EQ(isStopKey(23), c.stop2);
        // Key 23's label must read exactly "Phrase 2 Stop" whenever it is a stop key.
        EXPECT_EQ(formChild<QLabel>(unit(23), "labelTarget")->text() == QStringLiteral("Phrase 2 Stop"),
                  c.stop2);
    }
}

TEST_F(MfKeyPhraseStopTest, RaisingTheLowestKeyPastB5EndsThePhrase1StopAtOnce)
{
    storeTarget(0, QStringLiteral("Pharse 1"));
    // Choosing 82 through the box stays within Phrase 1's room, so key 11 is its stop key.
    choose(formChild<kyv::ted::gui::LookupComboBox>(page, "keyRangeLow"), mfPageNoteName(82));
    ASSERT_TRUE(isStopKey(11));
    // A reload moves the stop key's boxes about again; they stay hidden.
    page->reload();
    ASSERT_TRUE(isStopKey(11));
    EXPECT_TRUE(formChild<kyv::ted::gui::LookupComboBox>(unit(11), "index2")->isHidden());
    // Choosing 83 takes away the room, and key 11's label goes back to "Target".
    choose(formChild<kyv::ted::gui::LookupComboBox>(page, "keyRangeLow"), mfPageNoteName(83));
    EXPECT_FALSE(isStopKey(11));
    EXPECT_EQ(formChild<QLabel>(unit(11), "labelTarget")->text(), QStringLiteral("Target"));
    // The choice is passed on to the keyboard as raw note 83.
    EXPECT_EQ(onKeyboard(PatchId::EtcMultifunckeyLowkey, 0), 83u);

    // A target change reaches the rule too.
    choose(formChild<kyv::ted::gui::LookupComboBox>(page, "keyRangeLow"), mfPageNoteName(72));
    ASSERT_TRUE(isStopKey(11));
    // Turning key 0 from Phrase 1 to Tone removes the stop key without any change to the lowest
    // key.
    chooseTarget(0, QStringLiteral("Tone"));
    EXPECT_FALSE(isStopKey(11));
}

TEST_F(MfKeyPhraseStopTest, OnlyKeysThatCanStartAPhraseMakeItsStopKey)
{
    // The lowest key is 72, where the table above gives both phrases room. So any missing stop key
    // below comes from the starting keys alone.
    storeLowKey(72);
    // Keys 11 and 12-24 cannot start phrase 1, keys 0-10 and 23-24 not phrase 2.
    storeTarget(11, QStringLiteral("Pharse 1"));
    storeTarget(12, QStringLiteral("Pharse 1"));
    storeTarget(24, QStringLiteral("Pharse 1"));
    storeTarget(10, QStringLiteral("Phrase 2"));
    storeTarget(23, QStringLiteral("Phrase 2"));
    // None of these keys can start a phrase, so neither stop key appears.
    EXPECT_FALSE(isStopKey(11));
    EXPECT_FALSE(isStopKey(23));

    // Key 0 counts even when the lowest key lies above it.
    storeLowKey(80);
    storeTarget(0, QStringLiteral("Pharse 1"));
    // Key 0 starts Phrase 1 even though 80 is above 72. With 80 at most 82, key 11 becomes the
    // stop key.
    EXPECT_TRUE(isStopKey(11));
}

TEST_F(MfKeyPhraseStopTest, AStoredLowestKeyBelowTheListStillLeavesRoomForBothPhrases)
{
    storeTarget(0, QStringLiteral("Pharse 1"));
    storeTarget(12, QStringLiteral("Phrase 2"));
    // Note 60 is not offered; the rule reads the stored note all the same.
    storeLowKey(60);
    // A stored 60 lies below the 82 and 94 limits, so both stop keys appear.
    EXPECT_TRUE(isStopKey(11));
    EXPECT_TRUE(isStopKey(23));
}

// The key page is made when its tab first shows, without storing or recording anything.
TEST_F(PerformancePageTest, TheMfKeyTabHoldsTheKeyPageAndPassesKeyboardConnectionsOn)
{
    // Before the MF-Key tab is shown, the page has no key page at all.
    EXPECT_EQ(page->findChild<kyv::ted::gui::PatchMultiFunctionKeyBaseWidget *>(), nullptr);
    auto *tab = page->findChild<QWidget *>(QStringLiteral("tabMultiFuncKey"));
    ASSERT_NE(tab, nullptr);
    auto *tabs = page->findChild<QTabWidget *>(QStringLiteral("tabWidget"));
    ASSERT_NE(tabs, nullptr);
    // Data and undo state are captured here to prove that building the key page stores, records
    // and sends nothing.
    const QMap<QString, QString> before = page->container()->data();
    const bool undoBefore = page->undoEnabled();
    page->show();
    tabs->setCurrentWidget(tab);
    auto *keys = page->findChild<kyv::ted::gui::PatchMultiFunctionKeyBaseWidget *>();
    ASSERT_NE(keys, nullptr);
    EXPECT_EQ(page->multiFunctionKeys(), keys);
    EXPECT_TRUE(tab->isAncestorOf(keys));
    EXPECT_TRUE(keys->isVisible());
    // The key page built on the first show must also be registered among the page's sub-units.
    EXPECT_TRUE(page->subUnits().contains(keys));
    EXPECT_EQ(page->container()->data(), before);
    EXPECT_EQ(page->undoEnabled(), undoBefore);
    EXPECT_EQ(sendCount(), 0);
    ASSERT_EQ(keys->keyUnits().size(), 25);

    EXPECT_FALSE(keys->keyUnits().at(4)->isExtended());
    // Key 4 is not extended until keyboard info is set and a connection is emitted. The page must
    // pass the signal on to the key page.
    kyv::vyro::data::KeyboardInfo::sm_nowKeyboard =
        kyv::vyro::data::KeyboardInfo::fromNameAndRevision(QStringLiteral("ZQ-M4"), 26242);
    emit page->keyboardConnected();
    EXPECT_TRUE(keys->keyUnits().at(4)->isExtended());
}

TEST_F(MfKeyPageTest, GrabForALook)
{
    const QByteArray dir = qgetenv("ZQ_GRAB_DIR");
    // The test only saves screenshots, and does so only when ZQ_GRAB_DIR names a directory.
    // Otherwise it is skipped.
    if (dir.isEmpty())
        GTEST_SKIP();
    kyv::vyro::data::KeyboardInfo::sm_nowKeyboard =
        kyv::vyro::data::KeyboardInfo::fromNameAndRevision(QStringLiteral("ZQ-M4"), 26242);
    emit page->keyboardConnected();
    chooseTarget(0, QStringLiteral("Pharse 1"));
    chooseTarget(1, QStringLiteral("Tone"));
    // U:300 is set on key 1's index2 box after the target is set to Tone.
    choose(formChild<kyv::ted::gui::LookupComboBox>(unit(1), "index2"), QStringLiteral("U:300"));
    chooseTarget(2, QStringLiteral("Note"));
    chooseTarget(5, QStringLiteral("Step Seq"));
    chooseTarget(13, QStringLiteral("Pitch Bend"));
    chooseTarget(16, QStringLiteral("Tempo"));
    page->resize(760, 600);
    page->show();
    page->grab().save(QString::fromLocal8Bit(dir) + QStringLiteral("/mfkey.png"));

    // On the performance page, as the parameter editor shows it.
    PsDataContainer performance(PS::Patch);
    performance.unlock();
    kyv::ted::gui::PatchEditorWidget performancePage;
    performancePage.setPsData(&performance);
    performancePage.reloadListItems();
    performancePage.initialize();
    auto *tabs = performancePage.findChild<QTabWidget *>(QStringLiteral("tabWidget"));
    ASSERT_NE(tabs, nullptr);
    // The last tab is selected before the page is shown, so its unit is built by that first show.
    tabs->setCurrentIndex(tabs->count() - 1);
    performancePage.resize(702, 504);
    performancePage.show();
    performancePage.grab().save(QString::fromLocal8Bit(dir) + QStringLiteral("/mfkey-performance.png"));
}
