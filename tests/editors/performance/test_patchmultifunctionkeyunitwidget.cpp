// One multi-function key against the simulated keyboard: what a target brings along
// (lists, labels, defaults, layout), values split over two parameters, and index edits
// checked with the keyboard before they are stored.
#include "mfkeytesthelpers.h"

#include "base/keyboardinfo.h"
#include "editor/editorscopedguards.h"
#include "editor/undobufferitem.h"
#include "editors/performance/patchmultifunctionkeytargets.h"
#include "midi/sim/simkeyboard.h"
#include "psdata/bitplacecsvhandler.h"
#include "psdata/psallparameterhandler.h"
#include "psdata/psitemstringtable.h"

#include <QGridLayout>
#include <QSignalSpy>

#include "formchild.h"
#include <gtest/gtest.h>

namespace PS = kyv::vyro::sysex::PS;
namespace PatchId = kyv::PsId::Patch;
using mfkeytest::MfKeyPageTest;

namespace mfkeyunittest {

// The keyboard revision decides whether keys have the extended third setting.
void mfUnitUseRevision(kyv::ted::gui::PatchMultiFunctionKeyBaseWidget *page, quint32 revision)
{
    // Replaces the process-wide current keyboard. Every later test in the same process sees this
    // revision until another call changes it.
    kyv::vyro::data::KeyboardInfo::sm_nowKeyboard =
        kyv::vyro::data::KeyboardInfo::fromNameAndRevision(QStringLiteral("ZQ-M4"), revision);
    // On failure, ASSERT_TRUE returns only from this helper, so the calling test keeps running and
    // keyboardConnected is not emitted.
    ASSERT_TRUE(kyv::vyro::data::KeyboardInfo::sm_nowKeyboard.isSet());
    // The page rereads the keyboard only when this signal is emitted. Without it, a unit's
    // isExtended and layout stay as they were before the revision changed.
    emit page->keyboardConnected();
}

// Gives the grid row that holds the widget, or -1 when the widget is not in this grid, so a
// missing widget fails the row checks instead of crashing.
int mfUnitRowOf(QGridLayout *grid, QWidget *widget)
{
    int row = -1, column = -1, rowSpan = 0, columnSpan = 0;
    const int index = grid->indexOf(widget);
    if (index < 0)
        return -1;
    // Only the row is used. Column and spans are filled in because getItemPosition writes all four
    // outputs.
    grid->getItemPosition(index, &row, &column, &rowSpan, &columnSpan);
    return row;
}

}  // namespace mfkeyunittest

using mfkeyunittest::mfUnitRowOf;
using mfkeyunittest::mfUnitUseRevision;

// Keys 0 to 10 can start only "Pharse 1", keys 12 to 22 only "Phrase 2", and keys 11, 23 and 24
// neither. Each group box is titled with its key's note.
TEST_F(MfKeyPageTest, EachKeyOffersOnlyThePhrasesItCanStartAndIsTitledWithItsNote)
{
    struct Case {
        int key;
        bool phrase1;
        bool phrase2;
        QString title;
    };
    // The cases are the first, last and next key of each group, so an off-by-one at any group edge
    // fails.
    const QList<Case> cases = {
        {0, true, false, "C  5"},   {10, true, false, "Bb 5"}, {11, false, false, "B  5"},
        {12, false, true, "C  6"},  {22, false, true, "Bb 6"}, {23, false, false, "B  6"},
        {24, false, false, "C  7"},
    };
    // The second pass repeats every check after reloadListItems, so rebuilding the lists must keep
    // the per-key filtering rather than restore the full target list.
    for (int pass = 0; pass < 2; ++pass) {
        for (const Case &c : cases) {
            SCOPED_TRACE(testing::Message() << "key " << c.key << (pass ? " after a list reload" : ""));
            const QStringList targets =
                items(formChild<kyv::ted::gui::LookupComboBox>(unit(c.key), "target"));
            // "Pharse 1" is the exact item text the target box offers, spelled as the combo shows
            // it.
            EXPECT_EQ(targets.contains(QStringLiteral("Pharse 1")), c.phrase1);
            EXPECT_EQ(targets.contains(QStringLiteral("Phrase 2")), c.phrase2);
            // The full target list has 15 entries, the same fifteen covered in
            // EachTargetLabelsAndEnablesItsSettings. Each phrase target the key cannot start
            // removes one, so for example key 11 shows 15 - 2 + 0 + 0 = 13.
            EXPECT_EQ(targets.size(), 15 - 2 + int(c.phrase1) + int(c.phrase2));
            EXPECT_EQ(formChild<QGroupBox>(unit(c.key), "groupBox")->title(), c.title);
        }
        page->reloadListItems();
    }
}

// Keys 0 and 1 get different targets before one reload, to prove that each unit refills its lists
// from its own target and not from a shared one.
TEST_F(MfKeyPageTest, AListReloadGivesEveryKeyTheListsOfItsOwnTarget)
{
    chooseTarget(0, QStringLiteral("Tone"));
    chooseTarget(1, QStringLiteral("Note"));
    page->reloadListItems();
    // Key 0's Tone list has 643 entries, while key 1's Note list has 128 entries.
    EXPECT_EQ(formChild<kyv::ted::gui::LookupComboBox>(unit(0), "index2")->count(), 643);
    EXPECT_EQ(formChild<kyv::ted::gui::LookupComboBox>(unit(1), "index2")->count(), 128);
    // A Note target defaults its second setting to C 4.
    EXPECT_EQ(formChild<kyv::ted::gui::LookupComboBox>(unit(1), "index2")->currentText(),
              QStringLiteral("C  4"));
    // Key 2 has no target set, so its first setting has no list at all.
    EXPECT_EQ(formChild<kyv::ted::gui::LookupComboBox>(unit(2), "index1")->count(), 0);
}

// Raising the zone from 1 to 3 shrinks the tone list from 643 to 443. The 200 entries removed are
// P:000 to P:099 and U:000 to U:099, and the selection moves to the first tone left.
TEST_F(MfKeyPageTest, AToneKeyOutsideTheFirstZoneLosesTheFirstHundredTonesAndMovesToTone100)
{
    chooseTarget(5, QStringLiteral("Tone"));
    const QObject *form = unit(5);
    EXPECT_EQ(formChild<kyv::ted::gui::LookupComboBox>(form, "index2")->count(), 643);
    // A fresh Tone target starts on P:000 in zone 1.
    EXPECT_EQ(formChild<kyv::ted::gui::LookupComboBox>(form, "index2")->currentText(),
              QStringLiteral("P:000"));
    EXPECT_EQ(formChild<kyv::ted::gui::LookupComboBox>(form, "index1")->currentText(), QStringLiteral("1"));

    choose(formChild<kyv::ted::gui::LookupComboBox>(form, "index1"), QStringLiteral("3"));
    const QStringList tones = items(formChild<kyv::ted::gui::LookupComboBox>(form, "index2"));
    EXPECT_EQ(tones.size(), 443);
    // The two step entries "+" and "-" stay at the top of the shortened list, ahead of P:100.
    EXPECT_EQ(tones.mid(0, 3), (QStringList{"+", "-", "P:100"}));
    EXPECT_FALSE(tones.contains(QStringLiteral("U:099")));
    EXPECT_TRUE(tones.contains(QStringLiteral("U:100")));
    EXPECT_EQ(formChild<kyv::ted::gui::LookupComboBox>(form, "index2")->currentText(),
              QStringLiteral("P:100"));
    // P:100 is stored as raw 102, which fits P:n being n + 2 after the "+" and "-" entries. It is
    // written to the keyboard too, not only to the data.
    EXPECT_EQ(storedRaw(PatchId::EtcMultifunckeyKeysettingIndex2, 5), 102u);
    EXPECT_EQ(onKeyboard(PatchId::EtcMultifunckeyKeysettingIndex2, 5), 102u);
    // The moved tone fits in the low byte, so the high setting is sent as 0.
    EXPECT_EQ(onKeyboard(PatchId::EtcMultifunckeyKeysettingIndex3, 5), 0u);
}

// A tone or pitch bend value spans index2 as low byte and index3 as high byte, and the box shows
// the combined value. For pitch bend, raw = value + 257 and KeyOn = 0. So 255 gives 512, which is
// low 0 and high 2, and -256 gives 1, which is low 1 and high 0.
TEST_F(MfKeyPageTest, ToneAndPitchBendValuesAreStoredAsLowAndHighByteAndShownWhole)
{
    struct Case {
        QString target;
        QString value;
        unsigned int low;
        unsigned int high;
    };
    // For tones, P:253 gives low 255 and high 0, the last one-byte value. U:210 and U:300 share
    // high byte 2 and lie 90 apart in the low byte.
    const QList<Case> cases = {
        {"Tone", "U:300", 210, 2},    {"Tone", "U:210", 120, 2},   {"Tone", "P:253", 255, 0},
        {"Tone", "+", 0, 0},          {"Pitch Bend", "255", 0, 2}, {"Pitch Bend", "KeyOn", 0, 0},
        {"Pitch Bend", "-256", 1, 0}, {"Pitch Bend", "000", 1, 1},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(testing::Message() << c.target.toStdString() << " " << c.value.toStdString());
        chooseTarget(5, c.target);
        // From another value, so that the choice is a change.
        formChild<kyv::ted::gui::LookupComboBox>(unit(5), "index2")
            ->setCurrentIndex(
                formChild<kyv::ted::gui::LookupComboBox>(unit(5), "index2")->findText(c.value) == 3 ? 4 : 3);
        choose(formChild<kyv::ted::gui::LookupComboBox>(unit(5), "index2"), c.value);
        EXPECT_EQ(onKeyboard(PatchId::EtcMultifunckeyKeysettingIndex2, 5), c.low);
        EXPECT_EQ(onKeyboard(PatchId::EtcMultifunckeyKeysettingIndex3, 5), c.high);
        EXPECT_EQ(storedRaw(PatchId::EtcMultifunckeyKeysettingIndex2, 5), c.low);
        EXPECT_EQ(storedRaw(PatchId::EtcMultifunckeyKeysettingIndex3, 5), c.high);
        {
            // Under the container lock, clearing the box leaves the stored bytes untouched. The
            // reload below therefore has to rebuild the shown value from both stored bytes.
            kyv::ted::gui::ContainerLock lock(container.get());
            formChild<kyv::ted::gui::LookupComboBox>(unit(5), "index2")->setCurrentIndex(-1);
        }
        // reload must combine index2 and index3 back into one list entry, which is checked against
        // the chosen text.
        page->reload();
        EXPECT_EQ(formChild<kyv::ted::gui::LookupComboBox>(unit(5), "index2")->currentText(), c.value);
        // Resetting to "---" makes the next case's chooseTarget a real change, so its defaults are
        // written again.
        chooseTarget(5, QStringLiteral("---"));
    }
}

// A tone edit writes the zone and both byte settings as one undoable step, and the zone is sent
// before the tone.
TEST_F(MfKeyPageTest, AToneIsSentAfterItsZoneAndAsOneUndoStep)
{
    chooseTarget(5, QStringLiteral("Tone"));
    // Clearing the undo buffer and the sent log leaves only this one edit's effects to count.
    page->getCurrentUndoBuffer()->clear();
    clearSent();
    choose(formChild<kyv::ted::gui::LookupComboBox>(unit(5), "index2"), QStringLiteral("U:300"));

    // drain is called before reading sentParams so that queued parameter messages have gone out.
    drain();
    QList<unsigned int> ids;
    for (const zqtest::ParamMessage &m : sentParams())
        if (m.action == kyv::vyro::sysex::IPS)
            ids << m.id;
    // The target is unchanged, so only the three setting ids go out, in ascending order.
    EXPECT_EQ(ids, (QList<unsigned int>{181, 182, 183}));

    ASSERT_EQ(page->getCurrentUndoBuffer()->position(), 1);
    const auto *step =
        dynamic_cast<const kyv::ted::gui::EditorPartsUndoBufferItem *>(page->getCurrentUndoBuffer()->peek(1));
    ASSERT_NE(step, nullptr);
    // Undo must restore all four parameters in one go. A separate step per byte would let one undo
    // leave half a tone.
    EXPECT_EQ(step->transitions.size(), 4) << "target and the three settings";
    page->undoCurrentData();
    EXPECT_EQ(formChild<kyv::ted::gui::LookupComboBox>(unit(5), "index2")->currentText(),
              QStringLiteral("P:000"));
    // Undo brings back P:000, which is raw 2 with high byte 0, on the keyboard as well as in the
    // box.
    EXPECT_EQ(onKeyboard(PatchId::EtcMultifunckeyKeysettingIndex2, 5), 2u);
    EXPECT_EQ(onKeyboard(PatchId::EtcMultifunckeyKeysettingIndex3, 5), 0u);
}

TEST_F(MfKeyPageTest, ANewSplitTargetWritesItsDefaultThroughBothBytes)
{
    chooseTarget(5, QStringLiteral("Tone"));
    choose(formChild<kyv::ted::gui::LookupComboBox>(unit(5), "index2"), QStringLiteral("U:300"));
    // Starts with high byte 2, so the next target switch must overwrite it rather than inherit it.
    ASSERT_EQ(onKeyboard(PatchId::EtcMultifunckeyKeysettingIndex3, 5), 2u);

    // Pitch bend "000" is raw 257: one byte can not hold it, and the tone's high byte
    // must not shift it.
    chooseTarget(5, QStringLiteral("Pitch Bend"));
    // 257 splits into low 1 and high 1, which shows as pitch bend "000".
    EXPECT_EQ(onKeyboard(PatchId::EtcMultifunckeyKeysettingIndex2, 5), 1u);
    EXPECT_EQ(onKeyboard(PatchId::EtcMultifunckeyKeysettingIndex3, 5), 1u);
    EXPECT_EQ(formChild<kyv::ted::gui::LookupComboBox>(unit(5), "index2")->currentText(),
              QStringLiteral("000"));
    // Choosing Pitch Bend also resets the first setting to its default part, "01".
    EXPECT_EQ(formChild<kyv::ted::gui::LookupComboBox>(unit(5), "index1")->currentText(),
              QStringLiteral("01"));

    // And back: the tone default clears the high byte.
    chooseTarget(5, QStringLiteral("Tone"));
    // Tone's default P:000 is raw 2, so the high byte drops from 1 to 0.
    EXPECT_EQ(onKeyboard(PatchId::EtcMultifunckeyKeysettingIndex2, 5), 2u);
    EXPECT_EQ(onKeyboard(PatchId::EtcMultifunckeyKeysettingIndex3, 5), 0u);
    EXPECT_EQ(formChild<kyv::ted::gui::LookupComboBox>(unit(5), "index2")->currentText(),
              QStringLiteral("P:000"));
}

// Labels and enabled states follow the target. index3 is disabled in every case because the
// default keyboard is not extended.
TEST_F(MfKeyPageTest, EachTargetLabelsAndEnablesItsSettings)
{
    struct Case {
        int key;
        QString target;
        QStringList labels;
        QList<bool> enabled;
    };
    const QList<Case> cases = {
        {5, "---", {"---", "---", "---"}, {false, false, false}},
        {5, "Pharse 1", {"PlayPart", "Phrase", "KeyShift"}, {true, true, false}},
        {12, "Phrase 2", {"PlayPart", "Phrase", "KeyShift"}, {true, true, false}},
        {5, "Tempo", {"Value", "---", "---"}, {true, false, false}},
        {5, "Tone", {"Zone", "Tone", "---"}, {true, true, false}},
        {5, "Step Seq", {"StepSeq", "---", "---"}, {true, false, false}},
        {5, "Chain", {"Chain", "---", "---"}, {true, false, false}},
        {5, "DSP", {"DSP", "---", "---"}, {true, false, false}},
        {5, "DSP Line", {"Part", "---", "---"}, {true, false, false}},
        {5, "Note", {"Part", "Key", "Velocity"}, {true, true, false}},
        {5, "Ctrl Chng", {"Part", "Control", "Value"}, {true, true, false}},
        {5, "Prog Chng", {"Part", "BankMSB", "Value"}, {true, true, false}},
        {5, "Ch Press", {"Part", "Value", "---"}, {true, true, false}},
        {5, "Pitch Bend", {"Part", "Value", "---"}, {true, true, false}},
        {5, "Poly Press", {"Part", "Key", "Value"}, {true, true, false}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.target.toStdString());
        // The spy is made before chooseTarget so that targetChanged signals sent during the choice
        // are counted.
        QSignalSpy changed(unit(c.key), &kyv::ted::gui::PatchMultiFunctionKeyUnitWidget::targetChanged);
        chooseTarget(c.key, c.target);
        const QObject *form = unit(c.key);
        EXPECT_EQ((QStringList{formChild<QLabel>(form, "labelIndex1")->text(),
                               formChild<QLabel>(form, "labelIndex2")->text(),
                               formChild<QLabel>(form, "labelIndex3")->text()}),
                  c.labels);
        EXPECT_EQ((QList<bool>{formChild<kyv::ted::gui::LookupComboBox>(form, "index1")->isEnabled(),
                               formChild<kyv::ted::gui::LookupComboBox>(form, "index2")->isEnabled(),
                               formChild<kyv::ted::gui::LookupComboBox>(form, "index3")->isEnabled()}),
                  c.enabled);
        // An enabled first setting must also have a filled list, and a disabled one an empty list.
        EXPECT_EQ(formChild<kyv::ted::gui::LookupComboBox>(form, "index1")->count() > 0, c.enabled.at(0));
        // Choosing "---" on a key that already has no target may emit nothing, so only real
        // targets must signal.
        if (c.target != QStringLiteral("---")) {
            EXPECT_GE(changed.count(), 1);
        }
    }
}

// On an extended keyboard Step Seq swaps index2 and index3 in the grid. The pattern box index3
// moves up to row 2 and is enabled, and index2 drops to row 3 and is disabled.
TEST_F(MfKeyPageTest, StepSeqShowsItsPatternInTheSecondRowOnExtendedKeyboards)
{
    mfUnitUseRevision(page.get(), 26242);
    chooseTarget(5, QStringLiteral("Step Seq"));
    const QObject *form = unit(5);
    EXPECT_EQ(mfUnitRowOf(formChild<QGridLayout>(form, "gridLayout"),
                          formChild<kyv::ted::gui::LookupComboBox>(form, "index3")),
              2);
    EXPECT_EQ(mfUnitRowOf(formChild<QGridLayout>(form, "gridLayout"),
                          formChild<kyv::ted::gui::LookupComboBox>(form, "index2")),
              3);
    EXPECT_EQ(formChild<QLabel>(form, "labelIndex2")->text(), QStringLiteral("Pattern"));
    // The pattern list is "Stay" followed by patterns 1 to 8, and "Stay" is the default.
    EXPECT_EQ(items(formChild<kyv::ted::gui::LookupComboBox>(form, "index3")),
              (QStringList{"Stay", "1", "2", "3", "4", "5", "6", "7", "8"}));
    EXPECT_EQ(formChild<kyv::ted::gui::LookupComboBox>(form, "index3")->currentText(),
              QStringLiteral("Stay"));
    EXPECT_TRUE(formChild<kyv::ted::gui::LookupComboBox>(form, "index3")->isEnabled());
    EXPECT_EQ(formChild<QLabel>(form, "labelIndex3")->text(), QStringLiteral("---"));
    EXPECT_FALSE(formChild<kyv::ted::gui::LookupComboBox>(form, "index2")->isEnabled());
    // The first setting defaults to step sequence "P:0-0".
    EXPECT_EQ(formChild<kyv::ted::gui::LookupComboBox>(form, "index1")->currentText(),
              QStringLiteral("P:0-0"));

    // Switching to Note must put the two boxes back in their usual rows. Otherwise a later target
    // would keep the Step Seq layout.
    chooseTarget(5, QStringLiteral("Note"));
    EXPECT_EQ(mfUnitRowOf(formChild<QGridLayout>(form, "gridLayout"),
                          formChild<kyv::ted::gui::LookupComboBox>(form, "index2")),
              2);
    EXPECT_EQ(mfUnitRowOf(formChild<QGridLayout>(form, "gridLayout"),
                          formChild<kyv::ted::gui::LookupComboBox>(form, "index3")),
              3);
}

// Revision 26241 has no third setting and 26242 has one, so this pair marks the exact boundary.
TEST_F(MfKeyPageTest, TheThirdSettingExistsOnlyFromTheSecondFirmwareRange)
{
    struct Case {
        quint32 revision;
        bool extended;
    };
    for (const Case &c : {Case{26241, false}, Case{26242, true}}) {
        SCOPED_TRACE(c.revision);
        mfUnitUseRevision(page.get(), c.revision);
        EXPECT_EQ(unit(5)->isExtended(), c.extended);
        clearSent();
        chooseTarget(5, QStringLiteral("Note"));
        const QObject *form = unit(5);
        // The label is set either way; only the box's enabled state and its list depend on the
        // revision.
        EXPECT_EQ(formChild<QLabel>(form, "labelIndex3")->text(), QStringLiteral("Velocity"));
        EXPECT_EQ(formChild<kyv::ted::gui::LookupComboBox>(form, "index3")->isEnabled(), c.extended);
        EXPECT_EQ(formChild<kyv::ted::gui::LookupComboBox>(form, "index3")->count(), c.extended ? 128 : 0);
        drain();
        QList<unsigned int> ids;
        for (const zqtest::ParamMessage &m : sentParams())
            if (m.action == kyv::vyro::sysex::IPS)
                ids << m.id;
        // Without the third setting, id 183 is never sent. The target and the first two settings
        // are still sent.
        EXPECT_EQ(ids,
                  c.extended ? (QList<unsigned int>{180, 181, 182, 183})
                             : (QList<unsigned int>{180, 181, 182}));
        // Both revisions store the same Note defaults for part and key.
        EXPECT_EQ(stored(PatchId::EtcMultifunckeyKeysettingIndex1, 5), QStringLiteral("01"));
        EXPECT_EQ(stored(PatchId::EtcMultifunckeyKeysettingIndex2, 5), QStringLiteral("C  4"));
        // Clearing the target makes the next revision's chooseTarget a change that sends all ids
        // again.
        chooseTarget(5, QStringLiteral("---"));
    }
}

TEST_F(MfKeyPageTest, AnEditTheKeyboardCannotConfirmIsDroppedAndTheBoxShowsTheStoredValue)
{
    // An edit goes through only after the keyboard confirms the key's target. Without that, the
    // box goes back to the stored value and no undo step is made.
    chooseTarget(5, QStringLiteral("Note"));
    page->getCurrentUndoBuffer()->clear();
    const QObject *form = unit(5);

    {
        zqtest::DebugCapture log;
        // The fault makes the keyboard ignore the check request sent before storing, so this check
        // can never be confirmed.
        keyboard->injectFault({kyv::vyro::midi::sim::SimFault::NoAnswer, kyv::vyro::sysex::IPR});
        choose(formChild<kyv::ted::gui::LookupComboBox>(form, "index2"), QStringLiteral("D  4"));
        EXPECT_EQ(formChild<kyv::ted::gui::LookupComboBox>(form, "index2")->currentText(),
                  QStringLiteral("C  4"));
        EXPECT_EQ(stored(PatchId::EtcMultifunckeyKeysettingIndex2, 5), QStringLiteral("C  4"));
        // The keyboard still holds 60, the raw note for C 4, so nothing was sent for D 4.
        EXPECT_EQ(onKeyboard(PatchId::EtcMultifunckeyKeysettingIndex2, 5), 60u);
        // The debug log must name the failed "Target Check". The joined log is printed when it
        // does not.
        EXPECT_TRUE(log.lines().join(QLatin1Char('\n')).contains(QStringLiteral("Target Check")))
            << log.lines().join(QLatin1Char('\n')).toStdString();
    }
    EXPECT_EQ(page->getCurrentUndoBuffer()->position(), 0);

    // The keyboard has another target for this key: the editor takes it over.
    keyboard->setParameter(PS::Patch, PatchId::EtcMultifunckeyKeysettingTarget.id,
                           kyv::ted::gui::PatchMultiFunctionKeyTargets::Tempo, 0, PS::User, 0, {5});
    // This check gets an answer, but it shows a different target. The editor takes over Tempo and
    // its values instead of sending D 4.
    choose(formChild<kyv::ted::gui::LookupComboBox>(form, "index2"), QStringLiteral("D  4"));
    EXPECT_EQ(stored(PatchId::EtcMultifunckeyKeysettingTarget, 5), QStringLiteral("Tempo"));
    EXPECT_EQ(formChild<kyv::ted::gui::LookupComboBox>(form, "target")->currentText(),
              QStringLiteral("Tempo"));
    EXPECT_EQ(formChild<kyv::ted::gui::LookupComboBox>(form, "index1")->currentText(), QStringLiteral("120"));
    EXPECT_FALSE(formChild<kyv::ted::gui::LookupComboBox>(form, "index2")->isEnabled());
    // Taking over the keyboard's target is not an undoable edit.
    EXPECT_EQ(page->getCurrentUndoBuffer()->position(), 0);

    // Confirmed edits are stored.
    choose(formChild<kyv::ted::gui::LookupComboBox>(form, "index1"), QStringLiteral("TAP"));
    // TAP is raw 27, the same value the loaded-body test below uses for Tempo TAP.
    EXPECT_EQ(onKeyboard(PatchId::EtcMultifunckeyKeysettingIndex1, 5), 27u);
    EXPECT_EQ(page->getCurrentUndoBuffer()->position(), 1);
}

TEST_F(MfKeyPageTest, OnlyThePhraseStopKeysTakeTheStopCaption)
{
    // Key 3 is not a phrase stop key, so assigning phrase off leaves its caption and target box as
    // they were.
    unit(3)->assignPhraseOff(true);
    EXPECT_EQ(formChild<QLabel>(unit(3), "labelTarget")->text(), QStringLiteral("Target"));
    EXPECT_FALSE(formChild<kyv::ted::gui::LookupComboBox>(unit(3), "target")->isHidden());

    for (int key : {11, 23}) {
        unit(key)->assignPhraseOff(true);
        const QObject *form = unit(key);
        // Key 11 stops phrase 1 and key 23 stops phrase 2. The caption is centred, and every box
        // and setting label is hidden.
        EXPECT_EQ(formChild<QLabel>(form, "labelTarget")->text(),
                  key == 11 ? QStringLiteral("Phrase 1 Stop") : QStringLiteral("Phrase 2 Stop"));
        EXPECT_EQ(formChild<QLabel>(form, "labelTarget")->alignment(), Qt::AlignCenter);
        for (QWidget *w :
             QList<QWidget *>{formChild<kyv::ted::gui::LookupComboBox>(form, "target"),
                              formChild<kyv::ted::gui::LookupComboBox>(form, "index1"),
                              formChild<kyv::ted::gui::LookupComboBox>(form, "index2"),
                              formChild<kyv::ted::gui::LookupComboBox>(form, "index3"),
                              formChild<QLabel>(form, "labelIndex1"), formChild<QLabel>(form, "labelIndex2"),
                              formChild<QLabel>(form, "labelIndex3")})
            EXPECT_TRUE(w->isHidden()) << w->objectName().toStdString();
        // Clearing phrase off must restore the caption, its right alignment and the setting boxes.
        unit(key)->assignPhraseOff(false);
        EXPECT_EQ(formChild<QLabel>(form, "labelTarget")->text(), QStringLiteral("Target"));
        EXPECT_EQ(formChild<QLabel>(form, "labelTarget")->alignment(), Qt::AlignRight | Qt::AlignVCenter);
        EXPECT_FALSE(formChild<kyv::ted::gui::LookupComboBox>(form, "index2")->isHidden());
    }
}

TEST_F(MfKeyPageTest, ALoadedPerformanceKeepsAndShowsItsKeySettings)
{
    // A body as a file or the keyboard gives it: raw values, each key's target first.
    const auto key = [](int block, const char *name) {
        // A body key is built as "block|PATCH_ETC_MULTIFUNCKEY_<name>|0", with the key number as
        // block.
        return QStringLiteral("%1|PATCH_ETC_MULTIFUNCKEY_%2|0").arg(block).arg(QLatin1String(name));
    };
    const QHash<QString, uint> body{
        {key(5, "KEYSETTING_TARGET"), 3},   {key(5, "KEYSETTING_INDEX1"), 27},  // Tempo TAP
        {key(6, "KEYSETTING_TARGET"), 4},   {key(6, "KEYSETTING_INDEX1"), 1},  // Tone, zone 2
        {key(6, "KEYSETTING_INDEX2"), 210}, {key(6, "KEYSETTING_INDEX3"), 2},  // U:300
        {key(7, "KEYSETTING_TARGET"), 13},  {key(7, "KEYSETTING_INDEX1"), 3},
        {key(7, "KEYSETTING_INDEX2"), 0},  // bend 255
        {key(7, "KEYSETTING_INDEX3"), 2},
    };
    // The raw table is packed into binary and assigned straight to the data, as a file or the
    // keyboard would supply it, bypassing the widgets.
    kyv::ted::data::PsAllParameterHandler::assignBinaryToPsData(
        container.get(), kyv::ted::data::BitPlaceCsvHandler::psTableToBinary(PS::Patch, body, 4));
    page->reload();

    EXPECT_EQ(formChild<kyv::ted::gui::LookupComboBox>(unit(5), "target")->currentText(),
              QStringLiteral("Tempo"));
    EXPECT_EQ(formChild<kyv::ted::gui::LookupComboBox>(unit(5), "index1")->currentText(),
              QStringLiteral("TAP"));
    // Raw zone 1 shows as "2", so zones are shown counting from one.
    EXPECT_EQ(formChild<kyv::ted::gui::LookupComboBox>(unit(6), "index1")->currentText(),
              QStringLiteral("2"));
    // Low 210 and high 2 combine into U:300, and the raw bytes are kept exactly as loaded.
    EXPECT_EQ(formChild<kyv::ted::gui::LookupComboBox>(unit(6), "index2")->currentText(),
              QStringLiteral("U:300"));
    EXPECT_EQ(storedRaw(PatchId::EtcMultifunckeyKeysettingIndex2, 6), 210u);
    EXPECT_EQ(storedRaw(PatchId::EtcMultifunckeyKeysettingIndex3, 6), 2u);
    // Raw part 3 shows as "04", padded to two digits and counting from one.
    EXPECT_EQ(formChild<kyv::ted::gui::LookupComboBox>(unit(7), "index1")->currentText(),
              QStringLiteral("04"));
    // Low 0 and high 2 give raw 512, which is 512 - 257 = 255.
    EXPECT_EQ(formChild<kyv::ted::gui::LookupComboBox>(unit(7), "index2")->currentText(),
              QStringLiteral("255"));
    EXPECT_EQ(sendCount(), 0) << "a load is not sent back";
}
