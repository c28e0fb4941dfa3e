// The rotary switch assignment: the value in force written into the target element,
// dial and combo box mirroring, a new target's range, and the undo clean-up after an
// algorithm change.
#include "dsppagetest.h"

#include "editor/undobufferitem.h"

#include <gtest/gtest.h>

#include <functional>

namespace dsppagetest {

class DspRotarySwitchTest : public DspPageFixture
{
public:  // the table's actions reach the helpers
    // The list written here gives algorithm "Rot" five parameters (P1 to P3 with range 0..127,
    // "Two" with range 0..1, "Small" with range 0..5) and gives "Other" a single parameter. The
    // tests below pick them by target index.
    void SetUp() override
    {
        DspPageFixture::SetUp();
        // Id 10 is the record's default algorithm, so a fresh record holds "Rot".
        const QString list = dsptestfiles::writeList(
            dir, {{0x0A, QStringLiteral("Rot"), QStringLiteral("Rot"), QStringLiteral("Rot"),
                   {{QStringLiteral("P1"), 0, 127, 0, 64, 0},
                    {QStringLiteral("P2"), 0, 127, 0, 64, 0},
                    {QStringLiteral("P3"), 0, 127, 0, 64, 0},
                    {QStringLiteral("Two"), 0, 1, 0, 0, 2},
                    {QStringLiteral("Small"), 0, 5, 0, 2, 0}}},
                  {0x01, QStringLiteral("Other"), QStringLiteral("Oth"), QStringLiteral("Other"),
                   {{QStringLiteral("Q1"), 0, 127, 0, 10, 0}}}});
        // The assertion shows that the fresh record took the default algorithm before any test
        // runs. Every test relies on "Rot" being the current algorithm.
        build(false, list);
        ASSERT_EQ(stored(2), QStringLiteral("Rot"));
    }

    // The switch's state is mirrored into element 4 of the record, as setSwitch checks after each
    // click.
    kyv::ted::gui::EditorPartsIlluminatedSwitchButton *onOff() const
    {
        return part<kyv::ted::gui::EditorPartsIlluminatedSwitchButton>("rotarySwOnOff");
    }
    kyv::ted::gui::LookupComboBox *target() const { return part<kyv::ted::gui::LookupComboBox>("rotarySwTarget"); }
    kyv::ted::gui::EditorPartsDial2 *onDial() const { return page->rotarySwOnValueDial(); }
    kyv::ted::gui::EditorPartsDial2 *offDial() const { return page->rotarySwOffValueDial(); }
    kyv::ted::gui::LookupComboBox *onBox() const { return part<kyv::ted::gui::LookupComboBox>("rotarySwOnValueComboBox"); }

    // It clicks only when the state differs, so asking for the current state neither sends nor
    // adds an undo step. processEvents lets queued page work run before element 4 is checked for
    // "1" or "0".
    void setSwitch(bool on)
    {
        if (onOff()->isOn() != on)
            onOff()->click();
        QCoreApplication::processEvents();
        ASSERT_EQ(stored(4), on ? QStringLiteral("1") : QStringLiteral("0"));
    }
    // Index 0 means no target. Index n selects parameter element n-1, so target 3 writes element
    // 2, target 4 writes element 3 ("Two") and target 5 writes element 4 ("Small").
    void setTarget(int index)
    {
        target()->setCurrentIndex(index);
        QCoreApplication::processEvents();  // the page takes a new target on the next pass
    }
    // The values sent for PARAMETER7, in order.
    QList<unsigned> elementSends()
    {
        QList<unsigned> out;
        for (const auto &s : sends())
            if (s[0] == PS::Dsp && s[1] == 3)
                out.append(s[2]);
        return out;
    }

    // It is a member so the list file stays on disk for the whole life of the fixture, not just
    // during SetUp.
    QTemporaryDir dir;
};

// One row per situation: switch state, target, on and off values, the action, and what
// the target's element holds and which PARAMETER7 values were sent afterwards.
TEST_F(DspRotarySwitchTest, TheValueInForceReachesTheTarget)
{
    struct Case {
        const char *what;
        bool switchOn;
        int target;
        std::function<void(DspRotarySwitchTest *)> act;
        unsigned element;  // which element is checked
        QString stored;
        QList<unsigned> sent;
    };
    // The rows share one page and run in order, so the loop restores the target, the switch, both
    // dials and the elements before each action.
    const QList<Case> cases{
        {"switch off sends the off value", true, 3, [](DspRotarySwitchTest *t) { t->setSwitch(false); }, 2,
         QStringLiteral("20"), {20}},
        {"switch on sends the on value", false, 3, [](DspRotarySwitchTest *t) { t->setSwitch(true); }, 2,
         QStringLiteral("100"), {100}},
        {"moving the on value while off sends the off value again", false, 3,
         [](DspRotarySwitchTest *t) { t->onDial()->setValue(90); }, 2, QStringLiteral("20"), {20}},
        {"no target: the switch writes no element", true, 0, [](DspRotarySwitchTest *t) { t->setSwitch(false); }, 2,
         QStringLiteral("64"), {}},
        {"two entries: the second one sets 127", false, 4,
         [](DspRotarySwitchTest *t) {
             t->setSwitch(true);
             t->onBox()->setCurrentIndex(1);
         },
         3, QStringLiteral("FS"), {0, 127}},  // switching on writes the on value 0 first
    };
    // Each row starts from no target. That way the switch and dial setup below writes no parameter
    // element.
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        setTarget(0);
        setSwitch(c.switchOn);
        // The on value is 100 and the off value is 20. Rows expecting "100" or "20" in element 2
        // come from these two settings.
        onDial()->setValue(100);
        offDial()->setValue(20);
        // The element starts at its default, whatever earlier rows wrote.
        container->disableSend();
        for (unsigned i = 0; i < 5; ++i)
            container->setData(QString::number(i == 3 ? 0 : 64), 3, {}, i, false);
        container->enableSend();
        // Only the two-entry row lowers the on value, and it does so before its target is chosen.
        // Switching on then writes 0 first, and picking the second name writes 127, giving the
        // sends {0, 127}.
        if (c.target == 4)
            onDial()->setValue(0);
        // The target is chosen after the reset and the sends are cleared after that. Only the
        // action's own sends are compared with the row.
        setTarget(c.target);
        clearSent();
        c.act(this);
        EXPECT_EQ(stored(3, {}, c.element), c.stored);
        EXPECT_EQ(elementSends(), c.sent);
    }
    // No target: both value rows are hidden.
    setTarget(0);
    EXPECT_TRUE(part<QWidget>("rotSwOnValueBase")->isHidden());
    EXPECT_TRUE(part<QWidget>("rotSwOffValueBase")->isHidden());
}

TEST_F(DspRotarySwitchTest, ANamedTargetShowsItsValuesAsNames)
{
    // The on value is set while no target is chosen. Target 4 ("Two", two entries) then shows a
    // combo box in place of the dial.
    onDial()->setValue(100);
    setSwitch(true);
    setTarget(4);
    EXPECT_FALSE(onBox()->isHidden());
    EXPECT_TRUE(onDial()->isHidden());
    ASSERT_EQ(onBox()->count(), 2);
    EXPECT_EQ(onBox()->itemText(1), QStringLiteral("FS"));
    EXPECT_EQ(onBox()->currentIndex(), 1) << "100 lies in the second slice";
    EXPECT_EQ(onDial()->value(), 100) << "showing the value does not move it";
    clearSent();
    // With the switch on, this writes the value in force into element 3. The on value 100 stands
    // for the second entry, so the element shows "FS" and 127 is sent.
    page->setParameter7ByRotarySwOnOff();
    EXPECT_EQ(stored(3, {}, 3), QStringLiteral("FS"));
    EXPECT_EQ(elementSends(), (QList<unsigned>{127}));
}

// Target 3 allows 0..127. Target 5 ("Small") allows only 0..5, so on value 100 is lowered to 5,
// stored at id 6 block 1 and sent. Off value 3 already fits and stays.
TEST_F(DspRotarySwitchTest, ANarrowerTargetPullsTheValuesIntoItsRange)
{
    setTarget(3);
    onDial()->setValue(100);
    offDial()->setValue(3);
    clearSent();
    setTarget(5);
    EXPECT_EQ(onDial()->maximum(), 5);
    EXPECT_EQ(stored(6, {1}), QStringLiteral("5"));
    EXPECT_EQ(stored(7, {1}), QStringLiteral("3"));
    bool onValueSent = false;
    // Only the send of the lowered on value is required. Other sends made by the target change are
    // ignored.
    for (const auto &s : sends())
        onValueSent |= s[0] == PS::Dsp && s[1] == 6 && s[2] == 5;
    EXPECT_TRUE(onValueSent);
}

// Each switch click writes both the switch and element 2. A single undo after the second click
// brings back the switch at "1" and the element at 100, so both writes belong to one step.
TEST_F(DspRotarySwitchTest, SwitchingIsOneUndoStepWithTheParameterValues)
{
    setTarget(3);
    onDial()->setValue(100);
    offDial()->setValue(20);
    setSwitch(true);
    ASSERT_EQ(stored(3, {}, 2), QStringLiteral("100"));
    setSwitch(false);
    ASSERT_EQ(stored(3, {}, 2), QStringLiteral("20"));
    page->undoCurrentData();
    EXPECT_EQ(stored(4), QStringLiteral("1"));
    EXPECT_EQ(stored(3, {}, 2), QStringLiteral("100"));
}

TEST_F(DspRotarySwitchTest, PressingAValueDialRemembersTheParameterDials)
{
    setTarget(3);
    // Pressing a value dial makes every parameter unit that shows a dial record its start value.
    // Each start value must equal that unit's stored element.
    emit onDial()->sliderPressed();
    for (kyv::ted::gui::DspParameter7UnitWidget *unit : page->parameter7Units()) {
        auto *dial = dynamic_cast<kyv::ted::gui::EditorPartsDial2 *>(unit->currentParameterParts());
        if (!dial)
            continue;  // a unit showing names, or nothing
        EXPECT_EQ(dial->startValue(), stored(3, {}, unsigned(unit->index()))) << unit->index();
    }
}

// After clearUndoBuffer the buffer still holds one entry, so three appends bring the count to 4.
// peek(1) and peek(2) are the first two steps after that entry.
TEST_F(DspRotarySwitchTest, CleaningTheHistoryDropsTheFormerAlgorithmsAssignment)
{
    using kyv::ted::gui::EditorPartsMixin;
    using kyv::ted::gui::EditorPartsUndoBufferItem;
    page->clearUndoBuffer();
    kyv::ted::gui::UndoBuffer *buffer = page->getCurrentUndoBuffer();
    EditorPartsMixin *unit0 = page->parameter7Units().at(0)->currentParameterParts();
    EditorPartsMixin *unit1 = page->parameter7Units().at(1)->currentParameterParts();
    auto *send = part<QWidget>("reverbSend");
    EditorPartsUndoBufferItem dialStep;
    dialStep.transitions = {{onDial(), QStringLiteral("1"), QStringLiteral("2")}};
    EditorPartsUndoBufferItem sendStep;
    sendStep.transitions = {{dynamic_cast<EditorPartsMixin *>(send), QStringLiteral("40"), QStringLiteral("50")}};
    EditorPartsUndoBufferItem switchStep;
    switchStep.transitions = {{onOff(), QStringLiteral("0"), QStringLiteral("1")},
                              {unit0, QStringLiteral("64"), QStringLiteral("100")},
                              {unit1, QStringLiteral("64"), QStringLiteral("20")}};
    // The on-dial-only step should disappear entirely. The send step stays whole, and the switch
    // step keeps only the switch, losing its two parameter unit transitions.
    buffer->append(&dialStep);
    buffer->append(&sendStep);
    buffer->append(&switchStep);
    ASSERT_EQ(buffer->count(), 4);

    page->cleanUndoBufferItemsForRotSw();
    // Three entries remain: the leading entry, the send step and the trimmed switch step.
    ASSERT_EQ(buffer->count(), 3);
    auto *first = dynamic_cast<EditorPartsUndoBufferItem *>(buffer->peek(1));
    auto *second = dynamic_cast<EditorPartsUndoBufferItem *>(buffer->peek(2));
    ASSERT_TRUE(first && second);
    ASSERT_EQ(first->transitions.size(), 1);
    EXPECT_EQ(first->transitions.at(0).part, dynamic_cast<EditorPartsMixin *>(send));
    EXPECT_EQ(first->transitions.at(0).newValue, QStringLiteral("50"));
    ASSERT_EQ(second->transitions.size(), 1);
    EXPECT_EQ(second->transitions.at(0).part, static_cast<EditorPartsMixin *>(onOff()));
}

TEST_F(DspRotarySwitchTest, ANewAlgorithmResetsTheTarget)
{
    // Choosing a target and moving the on dial push steps that refer to the former algorithm's
    // assignment.
    setTarget(3);
    onDial()->setValue(100);
    ASSERT_GT(page->getCurrentUndoBuffer()->count(), 1);
    // "Other" has one parameter, so the target list shrinks to no target plus that parameter. The
    // target at id 5 block 1 resets to "OFF" and the value rows hide.
    choose(QStringLiteral("Other"));
    EXPECT_EQ(stored(2), QStringLiteral("Other"));
    EXPECT_EQ(stored(5, {1}), QStringLiteral("OFF"));
    EXPECT_EQ(target()->count(), 2);
    EXPECT_TRUE(part<QWidget>("rotSwOnValueBase")->isHidden());
    // The on-value step is gone; the algorithm's step stays.
    const auto *last = dynamic_cast<kyv::ted::gui::EditorPartsUndoBufferItem *>(
        page->getCurrentUndoBuffer()->peek(page->getCurrentUndoBuffer()->count() - 1));
    ASSERT_NE(last, nullptr);
    EXPECT_EQ(last->transitions.at(0).part, static_cast<kyv::ted::gui::EditorPartsMixin *>(algorithm()));
    // The scan starts at 1 and skips the leading entry. No remaining step may refer to the on
    // dial.
    for (int i = 1; i < page->getCurrentUndoBuffer()->count(); ++i) {
        const auto *item = dynamic_cast<kyv::ted::gui::EditorPartsUndoBufferItem *>(page->getCurrentUndoBuffer()->peek(i));
        for (const auto &t : item->transitions)
            EXPECT_NE(t.part, static_cast<kyv::ted::gui::EditorPartsMixin *>(onDial()));
    }
}

}  // namespace dsppagetest
