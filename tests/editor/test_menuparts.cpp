// Menu parts, the hidden part and the DSP line button of part 1.
#include "editortesthelpers.h"

#include "editor/dsplineselectbutton.h"
#include "editor/editorpartshidden.h"
#include "editor/editorpartsmenu.h"
#include "editor/editorpartsmenubutton.h"
#include "midi/sim/simkeyboard.h"
#include "psdata/psdatacontainer.h"

#include <QAction>
#include <QMenu>
#include <QSignalSpy>

#include <gtest/gtest.h>

using namespace kyv::ted::gui;
using kyv::ted::data::PsDataContainer;
namespace PS = kyv::vyro::sysex::PS;

namespace {

QAction *leaf(QMenu *menu, const char *text, const char *value)
{
    QAction *a = menu->addAction(QString::fromLatin1(text));
    a->setProperty("VALUE", QString::fromLatin1(value));
    return a;
}

// Top: "Off" (0), "Sub" > {"Leaf" (21), "Other" (22), "Deep" > {"Bottom" (31)}}.
struct MenuTree {
    MenuTree()
    {
        off = leaf(&top, "Off", "0");
        sub = top.addMenu(QStringLiteral("Sub"));
        leafAction = leaf(sub, "Leaf", "21");
        other = leaf(sub, "Other", "22");
        deep = sub->addMenu(QStringLiteral("Deep"));
        bottom = leaf(deep, "Bottom", "31");
    }
    QList<QAction *> checked() const
    {
        QList<QAction *> result;
        for (QAction *a : {off, sub->menuAction(), leafAction, other, deep->menuAction(), bottom, top.menuAction()})
            if (a->isChecked())
                result << a;
        return result;
    }
    QMenu top{QStringLiteral("Top")};
    QMenu *sub;
    QMenu *deep;
    QAction *off, *leafAction, *other, *bottom;
};

}  // namespace

TEST(EditorPartsMenuTest, ChoosingALeafRequestsItsValueAndShowsItsPath)
{
    QWidget holder;
    // The button is parented to the holder, and its internal parts menu is parented to the same
    // holder rather than to the button.
    auto *button = new EditorPartsMenuButton(&holder);
    EXPECT_EQ(button->popupMode(), QToolButton::InstantPopup);
    EXPECT_EQ(button->partsMenu()->parentWidget(), &holder);
    MenuTree tree;
    // Assigning a menu marks nothing checked; marks appear only after a value is chosen or shown.
    button->assignMenu(&tree.top);
    EXPECT_EQ(button->menu(), &tree.top);
    EXPECT_TRUE(tree.checked().isEmpty());

    QSignalSpy requests(button, SIGNAL(psDataChangeRequired(QString)));
    QSignalSpy current(button, SIGNAL(currentActionChanged(QAction*)));
    // Triggering Leaf emits one request carrying its "VALUE" of "21". It checks Sub, Leaf and the
    // top menu's own action, and the text joins the submenu titles down to the leaf, so it reads
    // "Sub > Leaf" without the top menu's title.
    tree.leafAction->trigger();
    ASSERT_EQ(requests.count(), 1);
    EXPECT_EQ(requests.first().first().toString(), QStringLiteral("21"));
    EXPECT_EQ(current.count(), 1);
    EXPECT_EQ(button->text(), QStringLiteral("Sub > Leaf"));
    EXPECT_EQ(tree.checked(), (QList<QAction *>{tree.sub->menuAction(), tree.leafAction, tree.top.menuAction()}));
    EXPECT_EQ(button->partsMenu()->currentAction(), tree.leafAction);
    EXPECT_EQ(button->getWidgetValueAsString(), QStringLiteral("21"));

    // Choosing the current action again is not filtered out: each trigger sends its own request.
    tree.leafAction->trigger();
    EXPECT_EQ(requests.count(), 2) << "choosing it again requests it again";

    // setValueFromString finds the action by "VALUE" and marks its path, and it emits no
    // psDataChangeRequired. For "31", the marks of the Sub > Leaf path are cleared before Sub,
    // Deep, Bottom and the top action are checked.
    button->setValueFromString(QStringLiteral("31"));
    EXPECT_EQ(button->text(), QStringLiteral("Sub > Deep > Bottom"));
    EXPECT_EQ(tree.checked(), (QList<QAction *>{tree.sub->menuAction(), tree.deep->menuAction(), tree.bottom,
                                                tree.top.menuAction()}))
        << "the first selection's marks are gone";
    EXPECT_EQ(button->getWidgetValueAsString(), QStringLiteral("31"));
    EXPECT_EQ(requests.count(), 2) << "showing a value requests nothing";

    button->setValueFromString(QStringLiteral("0"));
    EXPECT_EQ(button->text(), QStringLiteral("Off")) << "a leaf of the top menu has a one-part path";
}

TEST(EditorPartsMenuTest, AnUnknownValueShowsErrorAndReadsEmpty)
{
    EditorPartsMenuButton button;
    MenuTree tree;
    button.assignMenu(&tree.top);
    // "22" first makes Other the current action, so the later unknown value can be seen to leave
    // it in place.
    button.setValueFromString(QStringLiteral("22"));
    // The spy is connected only after the first selection, so it counts just the signal caused by
    // the unknown value.
    QSignalSpy current(button.partsMenu(), &EditorPartsMenu::currentActionChanged);
    // "99" matches no "VALUE". The text becomes "/ERROR", every mark is cleared, and
    // currentActionChanged fires once with nullptr, yet currentAction() still returns Other. With
    // no checked path, the value reads back empty.
    button.setValueFromString(QStringLiteral("99"));
    EXPECT_EQ(button.text(), QStringLiteral("/ERROR"));
    EXPECT_TRUE(tree.checked().isEmpty());
    ASSERT_EQ(current.count(), 1);
    EXPECT_EQ(current.first().first().value<QAction *>(), nullptr);
    EXPECT_EQ(button.partsMenu()->currentAction(), tree.other) << "the current action stays";
    EXPECT_EQ(button.getWidgetValueAsString(), QString());

    // After a valid value is shown again, an item list and a parameter attribute are applied, and
    // the button keeps showing and reading back its menu value.
    button.setValueFromString(QStringLiteral("22"));
    button.assignItemList({QStringLiteral("x")});
    button.setupByPsAttribute(PS::ParameterAttrib{1, 7, 0, 127, 0, 0, {}});
    EXPECT_EQ(button.getWidgetValueAsString(), QStringLiteral("22"));
    EXPECT_EQ(button.text(), QStringLiteral("Sub > Other"));
}

TEST(EditorPartsMenuTest, TheLastActionOfAValueWinsAndBareMenuMarksAreRead)
{
    EditorPartsMenu part;
    MenuTree tree;
    // Twin carries the same "21" as Leaf and comes after it in depth-first order, so the lookup
    // for "21" resolves to Twin.
    QAction *twin = leaf(tree.deep, "Twin", "21");  // the same value later in depth-first order
    part.assignMenu(&tree.top);
    part.setValueFromString(QStringLiteral("21"));
    EXPECT_EQ(part.currentAction(), twin);
    // The path lists the submenu titles below the top menu, then the action's own text; a null
    // action gives the single entry "/ERROR".
    EXPECT_EQ(part.getActionPath(twin), (QStringList{"Sub", "Deep", "Twin"}));
    EXPECT_EQ(part.getActionPath(nullptr), QStringList{QStringLiteral("/ERROR")});
    // The check marks, not the table, give the value read back.
    tree.deep->menuAction()->setChecked(false);
    // With Deep unchecked and Leaf checked by hand, the only checked path runs Top, Sub, Leaf, so
    // "21" is read from Leaf and not from the current action Twin.
    tree.leafAction->setCheckable(true);
    tree.leafAction->setChecked(true);
    EXPECT_EQ(part.getWidgetValueAsString(), QStringLiteral("21"));
    // Unchecking Sub breaks the path from the top, so no checked leaf is reached and the value
    // reads back empty.
    tree.sub->menuAction()->setChecked(false);
    EXPECT_EQ(part.getWidgetValueAsString(), QString());
}

TEST(EditorPartsHiddenTest, HoldsExactlyWhatWasSet)
{
    QWidget holder;
    // The hidden part stays invisible under a shown parent and keeps the string exactly as given,
    // surrounding spaces included.
    auto *hidden = new EditorPartsHidden(&holder);
    holder.show();
    EXPECT_FALSE(hidden->isVisible());
    EXPECT_TRUE(hidden->getWidgetValueAsString().isEmpty());
    hidden->setValueFromString(QStringLiteral("  7 "));
    EXPECT_EQ(hidden->getWidgetValueAsString(), QStringLiteral("  7 "));
    QSignalSpy requests(hidden, SIGNAL(psDataChangeRequired(QString)));
    // setData both stores the string and emits one psDataChangeRequired carrying it.
    hidden->setData(QStringLiteral("12"));
    EXPECT_EQ(hidden->getWidgetValueAsString(), QStringLiteral("12"));
    ASSERT_EQ(requests.count(), 1);
    EXPECT_EQ(requests.first().first().toString(), QStringLiteral("12"));
}

// DSP line buttons against the simulated keyboard.
class DspLineTest : public zqtest::EditorKeyboardTest
{
protected:
    // Timbre queries: the requests for part 1's tone number.
    int queries()
    {
        // drain() comes first so that queued messages reach the sent list. Each IPR message for
        // PS::Patch with number 105 then counts as one query.
        drain();
        int n = 0;
        for (const zqtest::ParamMessage &m : sentParams())
            n += m.is(kyv::vyro::sysex::IPR, PS::Patch, 105) ? 1 : 0;
        return n;
    }
};

TEST_F(DspLineTest, PartOneStaysOnForASoloSynthTone)
{
    keyboard->setParameter(PS::Tone, 6, 5);  // part 1's tone (0) has the solo-synth timbre
    DspLineSelectButton button;
    // m_isPart1 makes the button check its tone before switching. A button without it sends no
    // such query, as the part-two case below shows.
    button.m_isPart1 = true;
    // With the tone at 5, setOnOff(false) is refused and the button stays on. toggle() is refused
    // in the same way, and each attempt queries the keyboard, hence at least two queries.
    button.setOnOff(false);
    EXPECT_TRUE(button.isOn());
    button.toggle();
    EXPECT_TRUE(button.isOn()) << "a click cannot switch it off";
    EXPECT_GE(queries(), 2);

    // At tone value 1, part 1 may switch off, and setValueFromString("1") turns it back on.
    keyboard->setParameter(PS::Tone, 6, 1);
    button.setOnOff(false);
    EXPECT_FALSE(button.isOn());
    button.setValueFromString(QStringLiteral("1"));
    EXPECT_TRUE(button.isOn());
}

TEST_F(DspLineTest, NoAnswerLeavesTheLampAndOtherPartsNeverAsk)
{
    DspLineSelectButton button;
    button.m_isPart1 = true;
    keyboard->setParameter(PS::Tone, 6, 1);
    // At tone value 1 the button switches on, so the fault below starts from a known lamp state.
    button.setOnOff(true);
    ASSERT_TRUE(button.isOn());
    // The fault makes the simulator give no answer to IPR requests, with a count of 2, so the
    // button's tone query fails.
    kyv::vyro::midi::sim::SimFault fault;
    fault.kind = kyv::vyro::midi::sim::SimFault::NoAnswer;
    fault.action = kyv::vyro::sysex::IPR;
    fault.count = 2;
    keyboard->injectFault(fault);
    // The spy shows that a failed query changes nothing and emits no stateChanged.
    QSignalSpy changes(&button, SIGNAL(stateChanged(bool)));
    button.setOnOff(false);
    EXPECT_TRUE(button.isOn()) << "unchanged when the keyboard does not answer";
    EXPECT_EQ(changes.count(), 0);
    keyboard->clearFaults();

    // The sent list is emptied so that the later counts cover only the part-two and seam buttons.
    clearSent();
    DspLineSelectButton partTwo;
    // This button is not marked as part 1, so it switches on and off without asking the keyboard.
    partTwo.setOnOff(true);
    partTwo.toggle();
    EXPECT_FALSE(partTwo.isOn());
    EXPECT_EQ(queries(), 0) << "other parts switch freely";

    // The seam answers instead of the keyboard.
    DspLineSelectButton seamed;
    seamed.m_isPart1 = true;
    // setTimbreQuery replaces the keyboard query with a function. Returning 5, as in the first
    // test, keeps part 1 on with no message sent.
    seamed.setTimbreQuery([] { return 5; });
    seamed.setOnOff(false);
    EXPECT_TRUE(seamed.isOn());
    EXPECT_EQ(queries(), 0);
}
