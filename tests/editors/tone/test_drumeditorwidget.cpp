// The drum page against the simulated keyboard: the key selector that rebinds one key's
// parts, the split tops kept rising, block copy and paste, and what a published page hides.
#include "tonetesthelpers.h"

#include "editor/editorpartsilluminatedswitchbutton.h"

#include "catalogue/psids.h"
#include "editor/editorpartsdial2.h"
#include "editor/lookupcombobox.h"
#include "editor/pslookupcombobox.h"
#include "editor/undobuffer.h"
#include "editors/tone/drumeditorwidget.h"
#include "psdata/psdatacontainer.h"

#include <QAction>
#include <QMenu>
#include <QSignalSpy>

#include <gtest/gtest.h>

#include "formchild.h"
#include <array>
#include <memory>

namespace {

namespace PS = kyv::vyro::sysex::PS;
namespace DrumId = kyv::PsId::Drum;
using kyv::ted::data::PsDataContainer;
using kyv::ted::gui::DrumEditorWidget;
using kyv::ted::gui::EditorPartsDial2;

// A publishing page's own instrument list.
class DrumEditorOwnInstPage : public DrumEditorWidget
{
public:
    void reloadListItems_Inst() override
    {
        kyv::ted::data::PsItemStringTable::s_instance.assign(
            {PS::Drum, DrumId::InstrumentsSplitsNumber.id},
            {QStringLiteral("Kick"), QStringLiteral("Snare")});
    }
};

class DrumEditorPageTest : public tonetest::ToneKeyboardTest
{
protected:
    void TearDown() override
    {
        page.reset();
        ToneKeyboardTest::TearDown();
    }
    // The host's order: container (locked), data, lists, initialize, then unlocked.
    void build(DrumEditorWidget *made = nullptr)
    {
        // A null argument means a plain DrumEditorWidget; otherwise the page takes ownership of
        // the one passed in. Resetting destroys any earlier page and its container, which lets the
        // case loops below call build() once per case.
        page.reset(made ? made : new DrumEditorWidget);
        // The container is created with the page as its parent, so it goes when the page is reset;
        // the raw pointer is only valid while the page lives.
        container = new PsDataContainer(PS::Drum, page.get());
        page->setPsData(container);
        page->reloadListItems();
        page->initialize();
        container->unlock();
        // Setup may already have reached the simulated keyboard; clearing here makes every send a
        // test counts its own.
        clearSent();
    }
    // Index i is split i, the same number used as the second block of InstrumentsSplitsRangeTop in
    // storedTops and loadTops.
    std::array<EditorPartsDial2 *, 4> tops() const
    {
        return {formChild<EditorPartsDial2>(page, "velocityRangeHi0"),
                formChild<EditorPartsDial2>(page, "velocityRangeHi1"),
                formChild<EditorPartsDial2>(page, "velocityRangeHi2"),
                formChild<EditorPartsDial2>(page, "velocityRangeHi3")};
    }
    QList<int> shownTops() const
    {
        QList<int> values;
        for (EditorPartsDial2 *dial : tops())
            values.append(dial->value());
        return values;
    }
    // Each top is read at block {key, split} as a raw number, so the result can be compared with
    // shownTops element by element.
    QList<int> storedTops(unsigned short key = 0) const
    {
        QList<int> values;
        for (unsigned short split = 0; split < 4; ++split)
            values.append(
                int(container->getDataAsPsValue(DrumId::InstrumentsSplitsRangeTop.id, {key, split}, 0)));
        return values;
    }
    // Stores a key's tops without sending them, as loaded data does, and shows them.
    void loadTops(const QList<int> &values, unsigned short key = 0)
    {
        for (unsigned short split = 0; split < 4; ++split)
            container->setData(uint(values.at(split)), DrumId::InstrumentsSplitsRangeTop.id, {key, split}, 0,
                               false);
        // Reload makes the dials show the stored tops; clearing afterwards drops anything reload
        // itself sent.
        page->reload();
        clearSent();
    }
    // The selector holds the 128 notes in order, so the index equals the key number.
    void selectKey(int key)
    {
        formChild<kyv::ted::gui::LookupComboBox>(page, "assignKeySelect")->setCurrentIndex(key);
    }
    // As the checks below show, the key string is "key|PARAM|0" for a per-key part,
    // "key:split|PARAM|0" for a split part, and "|PARAM|0" for a kit-wide part.
    QString keyOf(kyv::ted::gui::EditorPartsMixin *part) const
    {
        return page->getPsKeyFromParts(part->asWidget());
    }

    std::unique_ptr<DrumEditorWidget> page;
    PsDataContainer *container = nullptr;
};

}  // namespace

TEST_F(DrumEditorPageTest, TheSelectorListsTheNotesAndStartsOnKeyZero)
{
    build();
    auto *select = formChild<kyv::ted::gui::LookupComboBox>(page, "assignKeySelect");
    ASSERT_EQ(select->count(), 128);
    EXPECT_EQ(select->itemText(0), QStringLiteral("C -1"));
    EXPECT_EQ(select->itemText(60), QStringLiteral("C  4"));
    EXPECT_EQ(select->itemText(127), QStringLiteral("G  9"));
    EXPECT_EQ(select->currentText(), QStringLiteral("C -1"));
    // Before any selection, per-key parts are bound to key 0 and split parts to key 0 with their
    // own split, here 3.
    EXPECT_EQ(keyOf(formChild<EditorPartsDial2>(page, "volume")),
              QStringLiteral("0|DRUM_INSTRUMENTS_VOLUME|0"));
    EXPECT_EQ(keyOf(formChild<kyv::ted::gui::PsLookupComboBox>(page, "splitNumber3")),
              QStringLiteral("0:3|DRUM_INSTRUMENTS_SPLITS_NUMBER|0"));
    // Only a lower bound on the width is checked.
    EXPECT_GE(select->minimumWidth(), 80);
}

TEST_F(DrumEditorPageTest, AKeyChangeRebindsTheKeysPartsWithoutStoringAndIsOneUndoStep)
{
    build();
    // Key 60's first top lies above key 0's second: showing it must not move anything.
    loadTops({40, 80, 100, 127}, 0);
    // The volume is stored from text for key 60, which must then show as 20.
    container->setData(QStringLiteral("20"), DrumId::InstrumentsVolume.id, {60}, 0, false);
    container->setData(100u, DrumId::InstrumentsSplitsRangeTop.id, {60, 0}, 0, false);
    // The LFO rate has an empty block, so it is kit-wide: a key change must leave both its binding
    // and its value alone.
    container->setData(90u, DrumId::LfoVibRate.id, {}, 0, false);
    page->reload();
    clearSent();
    // Snapshot of every stored value, compared after the key change to prove that showing a key
    // writes nothing.
    const auto before = container->data();
    kyv::ted::gui::UndoBuffer *undo = page->getCurrentUndoBuffer();
    const int steps = undo->count();

    selectKey(60);
    const QList<kyv::ted::gui::EditorPartsMixin *> keyParts{
        formChild<kyv::ted::gui::LookupComboBox>(page, "lineSelect"),
        formChild<kyv::ted::gui::EditorPartsIlluminatedSwitchButton>(page, "rxNoteOff"),
        formChild<EditorPartsDial2>(page, "volume"),
        formChild<EditorPartsDial2>(page, "reverbSend"),
        formChild<kyv::ted::gui::LookupComboBox>(page, "assignGroup"),
        formChild<EditorPartsDial2>(page, "pan"),
        formChild<EditorPartsDial2>(page, "chorusSend")};
    for (auto *part : keyParts)
        EXPECT_TRUE(keyOf(part).startsWith(QStringLiteral("60|"))) << keyOf(part).toStdString();
    const std::array<kyv::ted::gui::EditorPartsMixin *, 4> numbers{
        formChild<kyv::ted::gui::PsLookupComboBox>(page, "splitNumber0"),
        formChild<kyv::ted::gui::PsLookupComboBox>(page, "splitNumber1"),
        formChild<kyv::ted::gui::PsLookupComboBox>(page, "splitNumber2"),
        formChild<kyv::ted::gui::PsLookupComboBox>(page, "splitNumber3")};
    for (unsigned short split = 0; split < 4; ++split) {
        const QString prefix = QStringLiteral("60:%1|").arg(split);
        EXPECT_TRUE(keyOf(numbers[split]).startsWith(prefix)) << keyOf(numbers[split]).toStdString();
        EXPECT_TRUE(keyOf(tops()[split]).startsWith(prefix)) << keyOf(tops()[split]).toStdString();
    }
    EXPECT_EQ(keyOf(formChild<EditorPartsDial2>(page, "lfoVibRate")), QStringLiteral("|DRUM_LFO_VIB_RATE|0"));
    EXPECT_EQ(formChild<EditorPartsDial2>(page, "volume")->value(), 20);
    // Key 60's unset splits 1 to 3 read 127. Its first top of 100 is shown as stored, not pushed
    // or clamped against key 0's tops.
    EXPECT_EQ(shownTops(), QList<int>({100, 127, 127, 127}));
    EXPECT_EQ(formChild<EditorPartsDial2>(page, "lfoVibRate")->value(), 90);
    EXPECT_EQ(container->data(), before);
    EXPECT_EQ(sendCount(), 0);
    // Rebinding to another key counts as exactly one undo step, although it stores nothing.
    ASSERT_EQ(undo->count(), steps + 1);

    // Undo moves the selector back to key 0 and rebinds the parts, so key 0's tops show again.
    page->undoCurrentData();
    EXPECT_EQ(formChild<kyv::ted::gui::LookupComboBox>(page, "assignKeySelect")->currentIndex(), 0);
    EXPECT_TRUE(keyOf(formChild<EditorPartsDial2>(page, "volume")).startsWith(QStringLiteral("0|")));
    EXPECT_EQ(shownTops(), QList<int>({40, 80, 100, 127}));
    page->redoCurrentData();
    EXPECT_EQ(formChild<kyv::ted::gui::LookupComboBox>(page, "assignKeySelect")->currentIndex(), 60);
    // Redo replays the existing step rather than adding one, and still neither stores nor sends.
    EXPECT_EQ(undo->count(), steps + 1);
    EXPECT_EQ(container->data(), before);
    EXPECT_EQ(sendCount(), 0);
}

TEST_F(DrumEditorPageTest, SplitTopsStayRising)
{
    struct Case {
        QList<int> tops;
        int split;
        int value;
        QList<int> expected;
        // (split, top) in the order the keyboard receives them: a raised later top
        // goes before the edited one.
        QList<QPair<int, int>> sends;
    };
    // Worked rules from the cases: lowering split 1 to 30, below split 0's 40, stores 41. Raising
    // split 0 to 90 pushes split 1 from 80 to 91 and leaves 100 alone. Sends run from the highest
    // raised split down to the edited one. Tops stop at 127, so with every top at 127, setting
    // split 2 to 50 keeps 127.
    const Case cases[] = {
        {{40, 80, 100, 127}, 1, 30, {40, 41, 100, 127}, {{1, 41}}},
        {{40, 80, 100, 127}, 0, 90, {90, 91, 100, 127}, {{1, 91}, {0, 90}}},
        {{40, 80, 100, 110}, 0, 127, {127, 127, 127, 127}, {{3, 127}, {2, 127}, {1, 127}, {0, 127}}},
        {{127, 127, 127, 127}, 2, 50, {127, 127, 127, 127}, {{2, 127}}},
        {{40, 80, 100, 127}, 3, 10, {40, 80, 100, 101}, {{3, 101}}},
        {{40, 80, 100, 110}, 3, 120, {40, 80, 100, 120}, {{3, 120}}},
        // Lowering a top never lowers another.
        {{40, 80, 100, 127}, 1, 60, {40, 60, 100, 127}, {{1, 60}}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(testing::Message() << "split " << c.split << " := " << c.value);
        // A fresh page per case, so no case sees another case's tops or sends.
        build();
        loadTops(c.tops);
        tops()[c.split]->setValue(c.value);
        EXPECT_EQ(shownTops(), c.expected);
        EXPECT_EQ(storedTops(), c.expected);
        QList<QPair<int, int>> sends;
        // Every send must be a top of key 0 (block0), with block1 giving the split. That is what
        // lets the pairs compare with the expected order.
        for (const tonetest::ToneSentParam &p : sentToneParams()) {
            EXPECT_EQ(p.id, DrumId::InstrumentsSplitsRangeTop.id);
            EXPECT_EQ(p.block0, 0u);
            sends.append({int(p.block1), int(p.value)});
        }
        EXPECT_EQ(sends, c.sends);
    }
}

// "Default" on a top and undo or redo of a top's step keep the tops rising, as an edit
// of the top does (Default once made 40, 80, 100, 127 into 40, 127, 100, 127).
TEST_F(DrumEditorPageTest, DefaultUndoAndRedoOfASplitTopKeepTheTopsRising)
{
    // Each top must lie above the one before it, except that 127 may repeat once the cap is
    // reached; for example 40, 127, 127, 127 passes.
    const auto isRising = [](const QList<int> &values) {
        for (qsizetype i = 1; i < values.size(); ++i)
            if (values.at(i) <= values.at(i - 1) && values.at(i) != 127)
                return false;
        return true;
    };
    // The dial's context menu entry is found by its text. When no entry matches, the lambda
    // records a failure instead of triggering anything.
    const auto toDefault = [](EditorPartsDial2 *dial) {
        for (QAction *action : dial->contextMenu()->actions())
            if (action->text() == QStringLiteral("Default"))
                return action->trigger();
        ADD_FAILURE() << "no Default entry";
    };
    struct Case {
        const char *what;
        int split;
        // -1: "Default" from the top's menu.
        int value;
        QList<int> edited;
    };
    // "Default" on split 1 stores 127 there and raises the later tops to 127. On split 0 it raises
    // all four.
    const Case cases[] = {
        {"Default of top 2", 1, -1, {40, 127, 127, 127}},
        {"Default of top 1", 0, -1, {127, 127, 127, 127}},
        {"top 1 raised", 0, 90, {90, 91, 100, 127}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        build();
        loadTops({40, 80, 100, 127});
        // The undo buffer is emptied so the undo loop walks back only this case's steps, ending at
        // the loaded tops.
        page->getCurrentUndoBuffer()->clear();
        if (c.value < 0)
            toDefault(tops()[c.split]);
        else
            tops()[c.split]->setValue(c.value);
        EXPECT_EQ(storedTops(), c.edited);
        EXPECT_EQ(shownTops(), c.edited);
        // Starts from the loaded tops and overlays each sent top by its split, so the result is
        // what the keyboard now holds.
        QList<int> onKeyboard{40, 80, 100, 127};
        for (const tonetest::ToneSentParam &p : sentToneParams())
            onKeyboard[int(p.block1)] = int(p.value);
        EXPECT_EQ(onKeyboard, c.edited);

        int steps = 0;
        // The cap of 10 ends the loop even if undo never turns itself off. Every intermediate
        // state must still be rising.
        while (page->undoEnabled() && steps < 10) {
            page->undoCurrentData();
            ++steps;
            EXPECT_TRUE(isRising(storedTops())) << storedTops().size();
        }
        EXPECT_EQ(storedTops(), QList<int>({40, 80, 100, 127}));
        EXPECT_EQ(shownTops(), QList<int>({40, 80, 100, 127}));
        // Redo runs at most as many times as undo did; steps-- > 0 counts them back down.
        while (page->redoEnabled() && steps-- > 0) {
            page->redoCurrentData();
            EXPECT_TRUE(isRising(storedTops()));
        }
        EXPECT_EQ(storedTops(), c.edited);
    }
}

TEST_F(DrumEditorPageTest, TheAssignGroupAndWaveListsAreTheKitsOwn)
{
    build();
    auto *group = formChild<kyv::ted::gui::LookupComboBox>(page, "assignGroup");
    ASSERT_EQ(group->count(), 16);
    // Raw 0 shows "OFF" and raw 15 shows "15", covering both ends of the 16 entries.
    container->setData(0u, DrumId::InstrumentsAssignGroup.id, {0}, 0, false);
    page->reload();
    EXPECT_EQ(group->currentText(), QStringLiteral("OFF"));
    container->setData(15u, DrumId::InstrumentsAssignGroup.id, {0}, 0, false);
    page->reload();
    EXPECT_EQ(group->currentText(), QStringLiteral("15"));

    // The kit's LFOs offer the seven waves of the shared list.
    const QStringList waves{"Sin", "Tri", "SawUp", "SawDown", "Puls_1:3", "Puls_2:2", "Puls_3:1"};
    for (auto *wave : {formChild<kyv::ted::gui::LookupComboBox>(page, "lfoVibWave"),
                       formChild<kyv::ted::gui::LookupComboBox>(page, "lfoAmpWave")}) {
        QStringList items;
        for (int i = 0; i < wave->count(); ++i)
            items << wave->itemText(i);
        EXPECT_EQ(items, waves);
    }
    EXPECT_EQ(formChild<kyv::ted::gui::LookupComboBox>(page, "lineSelect")->count(), 3);
}

TEST_F(DrumEditorPageTest, ACopiedKeyBlockIsPastedOntoAnotherKey)
{
    build();
    // Publishing first shows that copy and paste still reach controls that publishing hides, as
    // checked at the end.
    page->setupForPublish();
    const QList<QPair<kyv::vyro::sysex::PS::ParamId, uint>> common{
        {DrumId::InstrumentsAssignGroup, 3}, {DrumId::InstrumentsLineSelect, 2},
        {DrumId::InstrumentsRxNoteoff, 1},   {DrumId::InstrumentsVolume, 150},
        {DrumId::InstrumentsPan, 20},        {DrumId::InstrumentsChorusSend, 70},
        {DrumId::InstrumentsReverbSend, 10}};
    // Every common value is written to key 36 only.
    for (const auto &[id, value] : common)
        container->setData(value, id.id, {36}, 0, false);
    for (unsigned short split = 0; split < 4; ++split) {
        container->setData(uint(30 + 20 * split), DrumId::InstrumentsSplitsRangeTop.id, {36, split}, 0,
                           false);
        container->setData(0u, DrumId::InstrumentsSplitsNumber.id, {36, split}, 0, false);
    }
    // Kit-wide value, which a paste onto key 38 must not touch.
    container->setData(77u, DrumId::LfoLfoRate.id, {}, 0, false);
    selectKey(36);
    const auto before = container->data();

    // Nothing copied yet: the paste changes nothing.
    selectKey(38);
    // The slots are called by name through the meta-object system. With nothing copied, the paste
    // must leave the data as the snapshot holds it.
    QMetaObject::invokeMethod(page.get(), "pasteCurrentInstBlock");
    EXPECT_EQ(container->data(), before);

    selectKey(36);
    QMetaObject::invokeMethod(page.get(), "copyCurrentInstBlock");
    selectKey(38);
    clearSent();
    QMetaObject::invokeMethod(page.get(), "pasteCurrentInstBlock");
    for (const auto &[id, value] : common)
        EXPECT_EQ(container->getDataAsPsValue(id.id, {38}, 0), value) << id.id;
    for (unsigned short split = 0; split < 4; ++split)
        EXPECT_EQ(container->getDataAsPsValue(DrumId::InstrumentsSplitsRangeTop.id, {38, split}, 0),
                  30u + 20u * split);
    EXPECT_EQ(container->getDataAsPsValue(DrumId::LfoLfoRate.id, {}, 0), 77u);
    // Only key 36 and kit-wide entries (keys starting with '|') are checked for change. Keys only
    // go to 127, so no key other than 36 has a string starting with "36".
    for (auto it = before.cbegin(); it != before.cend(); ++it) {
        if (it.key().startsWith(QStringLiteral("36")) || it.key().startsWith(QLatin1Char('|'))) {
            EXPECT_EQ(container->data().value(it.key()), it.value()) << it.key().toStdString();
        }
    }
    // The page shows the pasted block, hidden controls included.
    EXPECT_EQ(formChild<EditorPartsDial2>(page, "pan")->value(), 20);
    // Raw line select 2 pasted from key 36 shows as "Common".
    EXPECT_EQ(formChild<kyv::ted::gui::LookupComboBox>(page, "lineSelect")->currentText(),
              QStringLiteral("Common"));
    EXPECT_EQ(shownTops(), QList<int>({30, 50, 70, 90}));
    // Pasted values reach the keyboard at key 38.
    bool volumeSent = false;
    // The paste sends the volume addressed to key 38 (block0), carrying the copied 150.
    for (const tonetest::ToneSentParam &p : sentToneParams())
        if (p.category == PS::Drum && p.id == DrumId::InstrumentsVolume.id) {
            EXPECT_EQ(p.block0, 38u);
            EXPECT_EQ(p.value, 150u);
            volumeSent = true;
        }
    EXPECT_TRUE(volumeSent);
}

TEST_F(DrumEditorPageTest, APublishedPageHidesChorusAndLineSelect)
{
    build();
    // isVisible is false for any widget whose window is not shown. Showing the page first means
    // the hidden controls are hidden by publishing, and the volume check can pass.
    page->show();
    page->setupForPublish();
    for (QWidget *w : {static_cast<QWidget *>(formChild<EditorPartsDial2>(page, "chorusSend")),
                       static_cast<QWidget *>(formChild<QLabel>(page, "chorusSendLabel")),
                       static_cast<QWidget *>(formChild<kyv::ted::gui::LookupComboBox>(page, "lineSelect")),
                       static_cast<QWidget *>(formChild<QLabel>(page, "lineSelectLabel"))})
        EXPECT_FALSE(w->isVisible()) << w->objectName().toStdString();
    EXPECT_TRUE(formChild<EditorPartsDial2>(page, "volume")->isVisible());
    EXPECT_EQ(page->toneBase(), formChild<QGroupBox>(page, "toneBase"));
}

TEST_F(DrumEditorPageTest, InstrumentsComeFromTheInstListHookAndOpenTheInstEditor)
{
    // The subclass hook replaces the instrument list, so every split number box lists exactly
    // "Kick" and "Snare".
    build(new DrumEditorOwnInstPage);
    ASSERT_EQ(formChild<kyv::ted::gui::PsLookupComboBox>(page, "splitNumber2")->count(), 2);
    EXPECT_EQ(formChild<kyv::ted::gui::PsLookupComboBox>(page, "splitNumber2")->itemText(1),
              QStringLiteral("Snare"));
    // Split 2 of key 0 set to 1 selects "Snare", the name the Inst editor request must carry.
    container->setData(1u, DrumId::InstrumentsSplitsNumber.id, {0, 2}, 0, false);
    page->reload();
    QSignalSpy editors(page.get(), &kyv::ted::gui::EditorWidgetBase::otherEditorRequired);
    formChild<kyv::ted::gui::PsLookupComboBox>(page, "splitNumber2")->onTrigger();
    ASSERT_EQ(editors.count(), 1);
    EXPECT_EQ(editors.at(0).at(0).toInt(), int(PS::Inst));
    EXPECT_EQ(editors.at(0).at(1).toString(), QStringLiteral("Snare"));
}

// Writes pictures of the page when ZQ_GRAB_DIR names a folder, for looking at it.
TEST_F(DrumEditorPageTest, GrabsOnRequest)
{
    const QString dir = qEnvironmentVariable("ZQ_GRAB_DIR");
    // Skipped unless the variable is set, so the default run writes no files.
    if (dir.isEmpty())
        GTEST_SKIP() << "set ZQ_GRAB_DIR to write the pictures";
    build();
    // The tops are loaded for key 36 and that key is selected, so the picture shows them.
    loadTops({40, 80, 100, 127}, 36);
    selectKey(36);
    // The page is never shown, so it is sized to its hint before grabbing.
    page->resize(page->sizeHint());
    EXPECT_TRUE(page->grab().save(dir + QStringLiteral("/drum_page.png")));
    page->setupForPublish();
    EXPECT_TRUE(page->grab().save(dir + QStringLiteral("/drum_page_published.png")));
}
