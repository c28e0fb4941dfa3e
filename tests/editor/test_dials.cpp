// Dials and sliders: the vertical drag, the input box with the display offset, view
// mode, and one undo step per drag on a page against the simulated keyboard.
#include "catalogue/psids.h"
#include "editortesthelpers.h"
#include "widgettesthelpers.h"

#include "editor/editorpartsdial2.h"
#include "editor/editorpartsslider.h"
#include "editor/simplefaderlineedit.h"
#include "editor/undobuffer.h"
#include "editor/undobufferitem.h"
#include "psdata/psdatacontainer.h"
#include "ui/sharedstyle.h"

#include <QAction>
#include <QApplication>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QMenu>
#include <QSignalSpy>
#include <QTest>
#include <QVBoxLayout>

#include "spytexts.h"

#include <gtest/gtest.h>

using namespace kyv::ted::gui;
using kyv::ted::data::PsDataContainer;
namespace PS = kyv::vyro::sysex::PS;

using zqtest::texts;

namespace {

// Presses at y, moves through the given ys, releases at the last.
void dragDial(QWidget *dial, int y, std::initializer_list<int> ys, Qt::MouseButton button = Qt::LeftButton)
{
    // The press and every move use x 10, and only y changes, because the dial follows vertical
    // movement alone. The same button is passed with each event, so a right-button drag goes
    // through the same path.
    zqtest::sendMouse(dial, QEvent::MouseButtonPress, QPointF(10, y), button);
    // last starts at the press point, so an empty ys releases where the press happened.
    int last = y;
    for (int to : ys) {
        zqtest::sendMouse(dial, QEvent::MouseMove, QPointF(10, to), button);
        last = to;
    }
    // The release happens at the last position reached, so the drag's final value is the one at
    // the last move.
    zqtest::sendMouse(dial, QEvent::MouseButtonRelease, QPointF(10, last), button);
}

}  // namespace

TEST(UpDownDialTest, DragUpRaisesByMoveStepAndTurnsBackAtOnceAtTheEnds)
{
    EditorPartsDial2 dial;
    dial.setRange(0, 127);
    dial.setMoveRange(256);
    // The move step is the range width over the move range: 127 values over 256 pixels gives about
    // 0.496 per pixel.
    EXPECT_DOUBLE_EQ(dial.moveStep(), 127.0 / 256.0);
    EXPECT_EQ(dial.style(), kyv::vyro::gui::sharedFusionStyle());
    dial.setValue(0);

    zqtest::sendMouse(&dial, QEvent::MouseButtonPress, QPointF(10, 300));
    EXPECT_TRUE(dial.isSliderDown());
    // 128 px × 127/256 = 63.5 above 0, which the dial truncates to 63.
    zqtest::sendMouse(&dial, QEvent::MouseMove, QPointF(10, 172));  // 128 px up
    EXPECT_EQ(dial.value(), 63) << "63.5 truncated";
    // 500 px up would be about 248 over 0, so the value clamps at the maximum 127.
    zqtest::sendMouse(&dial, QEvent::MouseMove, QPointF(10, -200));  // far past the top
    EXPECT_EQ(dial.value(), 127);
    // From the press point the pointer is still 496 px up, which would stay clamped at 127. The
    // value drops to 125 because 4 px × 0.496 is about 2, measured from where the clamp was
    // reached.
    zqtest::sendMouse(&dial, QEvent::MouseMove, QPointF(10, -196));  // 4 px back down
    EXPECT_EQ(dial.value(), 125) << "measured from where the top was passed";
    zqtest::sendMouse(&dial, QEvent::MouseButtonRelease, QPointF(10, -196));
    EXPECT_FALSE(dial.isSliderDown());

    // The button is up, so this move must leave the value alone even though 500 is far below the
    // press.
    zqtest::sendMouse(&dial, QEvent::MouseMove, QPointF(10, 500));
    EXPECT_EQ(dial.value(), 125) << "moves without a press do nothing";
    // A right-button drag 50 px up would add about 25 if it were tracked.
    dragDial(&dial, 0, {-50}, Qt::RightButton);
    EXPECT_EQ(dial.value(), 125) << "only the left button drags";
}

TEST(UpDownDialTest, MoveStepFollowsTheRangeOnlyOnUpdateAndWheelSteps)
{
    // This is EditorPartsDial, not EditorPartsDial2. The same move-step and wheel rules are
    // checked on it.
    EditorPartsDial dial;
    // After setup the dial holds 64 as value, default and display offset. Its move step matches a
    // 127-wide range.
    dial.setupByPsAttribute(PS::ParameterAttrib{1, 7, 0, 127, 64, 64, {}});
    EXPECT_EQ(dial.value(), 64);
    EXPECT_EQ(dial.displayOffset(), 64);
    EXPECT_EQ(dial.defaultValue(), 64);
    EXPECT_DOUBLE_EQ(dial.moveStep(), 127.0 / 256.0);
    // Raising the maximum alone leaves the move step computed for the old range.
    dial.setMaximum(255);
    EXPECT_DOUBLE_EQ(dial.moveStep(), 127.0 / 256.0) << "kept until the page updates it";
    // 255 values over the 256-pixel move range gives 255/256.
    dial.updateMoveRange();
    EXPECT_DOUBLE_EQ(dial.moveStep(), 255.0 / 256.0);

    QSignalSpy requests(&dial, SIGNAL(psDataChangeRequired(QString)));
    // With a wheel step of 10, each notch moves the value by 10 rather than by 1.
    dial.setWheelStep(10);
    // A zero delta counts as upward: 64 + 10 = 74.
    zqtest::sendWheel(&dial, 0);
    EXPECT_EQ(dial.value(), 74) << "a zero delta raises";
    // A negative delta lowers by one wheel step: 74 − 10 = 64.
    zqtest::sendWheel(&dial, -120);
    EXPECT_EQ(dial.value(), 64);
    // With the offset of 64 applied, the shown values would be 10 and 0. The requests carry the
    // raw 74 and 64.
    EXPECT_EQ(texts(requests), (QStringList{"74", "64"})) << "value strings carry no offset";

    // An unparsable string falls back to the default value 64, not to 0.
    dial.setValueFromString(QStringLiteral("junk"));
    EXPECT_EQ(dial.value(), 64) << "the default value";
    // 999 is clamped to the maximum of 255 set above.
    dial.setValueFromString(QStringLiteral("999"));
    EXPECT_EQ(dial.getWidgetValueAsString(), QStringLiteral("255"));
}

// A shown dial with its input box.
class DialBoxTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The layout on window parents the dial, so window owns it and deletes it.
        auto *layout = new QVBoxLayout(&window);
        dial = new EditorPartsDial2(&window);
        layout->addWidget(dial);
        // The attribute gives value 64 and display offset 64, so the box shows 0 at start.
        dial->setupByPsAttribute(PS::ParameterAttrib{1, 7, 0, 127, 64, 64, {}});
        // A 20 ms hide interval keeps the wheel test's wait short.
        dial->hideTimer()->setInterval(20);
        window.resize(120, 120);
        window.show();
        // Until the window is exposed, the mapToGlobal comparisons below would not reflect real
        // geometry.
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
        // The box exists before it is first shown, so the pointer can be taken once here.
        box = dial->inputBox();
    }
    void showBox()
    {
        // setAppendixContextMenu adds the "Show Input Box" entry as the menu's last action.
        // Triggering that action is how the box is opened.
        dial->setAppendixContextMenu();
        ASSERT_EQ(dial->contextMenu()->actions().last()->text(), QStringLiteral("Show Input Box"));
        dial->contextMenu()->actions().last()->trigger();
        ASSERT_TRUE(box->isVisible());
    }

    QWidget window;
    EditorPartsDial2 *dial = nullptr;
    SimpleFaderLineEdit *box = nullptr;
};

TEST_F(DialBoxTest, TypedNumbersTakeTheDisplayOffset)
{
    EXPECT_FALSE(box->isVisible());
    showBox();
    // The box shows value minus offset: 64 − 64 = 0.
    EXPECT_EQ(box->text(), QStringLiteral("0")) << "value 64 shown with offset 64";
    EXPECT_EQ(box->width(), dial->width());
    // The box must sit centred on the dial, allowing 2 px of rounding.
    EXPECT_LE(
        (box->mapToGlobal(box->rect().center()) - dial->mapToGlobal(dial->rect().center())).manhattanLength(),
        2)
        << "centred over the dial";

    QSignalSpy requests(dial, SIGNAL(psDataChangeRequired(QString)));
    box->selectAll();
    // Typed text is in display units: −10 + 64 = 54.
    QTest::keyClicks(box, QStringLiteral("-10"));
    QTest::keyClick(box, Qt::Key_Return);
    EXPECT_EQ(dial->value(), 54);
    // One request per Return, carrying the raw value 54, not the typed −10.
    EXPECT_EQ(texts(requests), QStringList{QStringLiteral("54")});
    EXPECT_FALSE(box->isVisible());

    showBox();
    box->selectAll();
    // Text with no number still closes the box, but the value stays at 54.
    QTest::keyClicks(box, QStringLiteral("abc"));
    QTest::keyClick(box, Qt::Key_Return);
    EXPECT_EQ(dial->value(), 54) << "no number, no change";
    EXPECT_FALSE(box->isVisible());

    showBox();
    // Up raises by one even while the box has the keys: 55, shown as 55 − 64 = −9.
    QTest::keyClick(box, Qt::Key_Up);
    EXPECT_EQ(dial->value(), 55);
    EXPECT_EQ(box->text(), QStringLiteral("-9"));
    QTest::keyClick(box, Qt::Key_Down);
    // Two Downs from 55 give 53, each a separate step.
    QTest::keyClick(box, Qt::Key_Down);
    EXPECT_EQ(dial->value(), 53);
    QTest::keyClick(box, Qt::Key_Escape);
    // Escape clears the text; the value keeps the 53 reached by the arrows.
    EXPECT_TRUE(box->text().isEmpty());

    // A press outside the pop-up closes it.
    showBox();
    // (−20, −20) in the box's own coordinates lies outside its rectangle.
    zqtest::sendMouse(box, QEvent::MouseButtonPress, QPointF(-20, -20));
    EXPECT_FALSE(box->isVisible());
}

TEST_F(DialBoxTest, WheelClosesTheBoxLaterUnlessViewModePinsIt)
{
    // Qt drops wheel events aimed outside an open pop-up, so the wheel turns first.
    zqtest::sendWheel(dial, 120);
    // Wheel 120 raises 64 to 65, so the box opened next shows 65 − 64 = 1.
    EXPECT_EQ(dial->value(), 65);
    showBox();
    EXPECT_EQ(box->text(), QStringLiteral("1"));
    // 60000 ms is only an upper bound; the 20 ms hide timer set in SetUp should fire long before.
    EXPECT_TRUE(QTest::qWaitFor([&] { return !box->isVisible(); }, 60000)) << "the hide timer closes it";

    dial->setViewMode(true);
    EXPECT_TRUE(box->isVisible());
    // The timer is restarted by hand and allowed to run past its 20 ms, to show it no longer hides
    // a pinned box.
    dial->hideTimer()->start();
    QTest::qWait(60);
    EXPECT_TRUE(box->isVisible()) << "the timer leaves a pinned box open";
    // In view mode, Return commits without closing the box, and a drag on the dial leaves it open
    // too.
    QTest::keyClick(box, Qt::Key_Return);
    EXPECT_TRUE(box->isVisible());
    dragDial(dial, 50, {40});
    EXPECT_TRUE(box->isVisible());
    // Leaving view mode hides the box at once, with no timer.
    dial->setViewMode(false);
    EXPECT_FALSE(box->isVisible());
}

TEST_F(DialBoxTest, ABoxOpenedOnItsOwnTakesTheKeysAndClosesWhenAClickGoesElsewhere)
{
    // A second focusable widget gives clicks somewhere else to land.
    auto *other = new QLineEdit(&window);
    window.layout()->addWidget(other);
    other->show();
    // The window must be active before focus checks mean anything.
    window.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    const auto clickOther = [&] {
        // The click goes through the window handle, as the window system would deliver it, rather
        // than straight to a widget.
        QTest::mouseClick(window.windowHandle(), Qt::LeftButton, {},
                          other->mapTo(&window, other->rect().center()));
    };

    showBox();
    EXPECT_TRUE(box->hasFocus()) << "typing goes into the box just opened";
    QTest::keyClick(box, Qt::Key_Return);
    EXPECT_FALSE(box->isVisible());
    // Closing with Return hands focus back to the dial, so keys keep reaching the dial.
    EXPECT_TRUE(dial->hasFocus()) << "the focus goes back to the dial";

    showBox();
    clickOther();
    EXPECT_TRUE(other->hasFocus());
    EXPECT_FALSE(box->isVisible()) << "a click elsewhere closes it";
    // Closing by a click elsewhere commits nothing: the value stays 64.
    EXPECT_EQ(dial->value(), 64);

    dial->setViewMode(true);
    // In view mode the box appears without taking focus, so the user's typing stays where it was.
    EXPECT_FALSE(box->hasFocus()) << "view mode opens the box without taking the focus";
    QTest::mouseClick(box->window()->windowHandle(), Qt::LeftButton, {},
                      box->mapTo(box->window(), box->rect().center()));
    // A real click on the pinned box gives it the focus.
    EXPECT_TRUE(box->hasFocus());
    clickOther();
    EXPECT_TRUE(box->isVisible()) << "view mode keeps it";
}

// Level, chorus send and reverb send on one shown page, in view mode: each dial's box,
// clicked and typed into through the window system as a user would, edits its own value.
class ViewModeBoxTest : public zqtest::EditorKeyboardTest
{
protected:
    void SetUp() override
    {
        EditorKeyboardTest::SetUp();
        // The container is unlocked before the page is bound to it.
        container = std::make_unique<PsDataContainer>(PS::Tone);
        container->unlock();
        page = std::make_unique<zqtest::TestPage>(PS::Tone);
        auto *layout = new QHBoxLayout(page.get());
        // Each dial is bound to its own parameter, with an empty second key and index 0.
        for (const PS::ParamId &id : ids) {
            auto *dial = new EditorPartsDial2(page.get());
            dial->setFixedSize(40, 40);
            layout->addWidget(dial);
            page->setupParts(dial, id, {}, 0);
            dials << dial;
        }
        // other is a focus target outside the dials' boxes.
        layout->addWidget(other = new QLineEdit(page.get()));
        // The data is attached only after all dials are set up on the page.
        page->setPsData(container.get());
        page->show();
        page->activateWindow();
        // press() below sends keys to the focus window, so the page must be the active window.
        ASSERT_TRUE(QTest::qWaitForWindowActive(page.get()));
        // View mode opens every box at once; the loop confirms each is shown.
        page->setPartsViewMode(true);
        for (EditorPartsDial2 *dial : std::as_const(dials))
            ASSERT_TRUE(dial->inputBox()->isVisible());
        // Traffic from setup and loading is cleared, so sentFor sees only what the test causes.
        clearSent();
    }
    void TearDown() override
    {
        // The page and its dials are destroyed before the base fixture's teardown runs.
        page.reset();
        EditorKeyboardTest::TearDown();
    }
    // A click of the box's middle, at the window system's level, where the pointer grab
    // of a pop-up would turn it aside.
    static void clickInto(SimpleFaderLineEdit *box)
    {
        QTest::mouseClick(box->window()->windowHandle(), Qt::LeftButton, {},
                          box->mapTo(box->window(), box->rect().center()));
    }
    // Keys as the window system delivers them: to the window that has the focus.
    static void press(Qt::Key key, Qt::KeyboardModifiers modifiers = {})
    {
        // With no focused window the key has nowhere to go, so the test stops here.
        QWindow *focus = QGuiApplication::focusWindow();
        ASSERT_NE(focus, nullptr);
        QTest::keyClick(focus, key, modifiers);
    }
    QList<unsigned> sentFor(const PS::ParamId &id)
    {
        // Queued messages are drained first, then filtered down to this parameter's messages.
        drain();
        QList<unsigned> values;
        for (const zqtest::ParamMessage &m : sentParams())
            if (m.is(kyv::vyro::sysex::IPS, id.category, id.id))
                values << m.value;
        return values;
    }

    const QList<PS::ParamId> ids{kyv::PsId::Tone::Level, kyv::PsId::Tone::SysFxSendChoSend,
                                 kyv::PsId::Tone::SysFxSendRevSend};
    std::unique_ptr<PsDataContainer> container;
    std::unique_ptr<zqtest::TestPage> page;
    QList<EditorPartsDial2 *> dials;
    QLineEdit *other = nullptr;
};

TEST_F(ViewModeBoxTest, EachBoxEditsItsOwnDialAndSendsOnce)
{
    EXPECT_EQ(QApplication::activePopupWidget(), nullptr);
    EXPECT_EQ(QWidget::mouseGrabber(), nullptr);
    EXPECT_EQ(QWidget::keyboardGrabber(), nullptr);

    // Each pass edits one dial and checks that the other two and their messages stay untouched.
    for (int target = 0; target < dials.size(); ++target) {
        SCOPED_TRACE(target);
        QList<int> before;
        for (EditorPartsDial2 *dial : std::as_const(dials))
            before << dial->value();
        // 77, 76 and 75 are two-digit numbers, typed as two separate digit keys.
        const int typed = 77 - target;  // a value no dial holds yet
        clearSent();

        clickInto(dials[target]->inputBox());
        EXPECT_TRUE(dials[target]->inputBox()->hasFocus());
        // Ctrl+A selects the box's current text, so the digits replace it instead of appending.
        press(Qt::Key_A, Qt::ControlModifier);
        for (Qt::Key digit : {Qt::Key(Qt::Key_0 + typed / 10), Qt::Key(Qt::Key_0 + typed % 10)})
            press(digit);
        press(Qt::Key_Return);
        // Return commits the typed value; Up then adds one, so two values go out.
        press(Qt::Key_Up);

        drain();
        for (int n = 0; n < dials.size(); ++n) {
            SCOPED_TRACE(n);
            const PS::ParamId &id = ids[n];
            // Only the target dial moves, to typed + 1; the others keep their values from before
            // the pass.
            const int expected = n == target ? typed + 1 : before[n];
            EXPECT_EQ(dials[n]->value(), expected);
            // The new value must reach the container and the simulated keyboard alike.
            EXPECT_EQ(container->getData(id, {}, 0), QString::number(expected));
            EXPECT_EQ(keyboard->parameter(PS::Tone, id.id), unsigned(expected));
            const QList<unsigned> sends =
                n == target ? QList<unsigned>{unsigned(typed), unsigned(typed + 1)} : QList<unsigned>{};
            EXPECT_EQ(sentFor(id), sends) << "the typed value and one step up, each once";
            // In view mode each box stays open after Return and the arrow key.
            EXPECT_TRUE(dials[n]->inputBox()->isVisible());
        }
    }
}

TEST_F(ViewModeBoxTest, BoxesGoWhereTheirDialsGo)
{
    // A box counts as over its dial when the two centres are within 2 px.
    const auto overDial = [](EditorPartsDial2 *dial) {
        const QPoint offset = dial->inputBox()->mapToGlobal(dial->inputBox()->rect().center()) -
            dial->mapToGlobal(dial->rect().center());
        return offset.manhattanLength() <= 2;
    };
    // Counts visible top-level widgets that are input boxes; 0 means each box is a child of the
    // page, not a window of its own.
    const auto shownBoxWindows = [] {
        int shown = 0;
        for (QWidget *top : QApplication::topLevelWidgets())
            shown += top->isVisible() && qobject_cast<SimpleFaderLineEdit *>(top) ? 1 : 0;
        return shown;
    };
    EXPECT_EQ(shownBoxWindows(), 0) << "no box is a window of its own";

    // processEvents lets the move reach the widgets before positions are compared.
    page->move(page->pos() + QPoint(120, 80));
    QCoreApplication::processEvents();
    for (EditorPartsDial2 *dial : std::as_const(dials))
        EXPECT_TRUE(overDial(dial)) << "moved with the window";

    // Hiding and showing the page hides and restores every box with it.
    page->hide();
    for (EditorPartsDial2 *dial : std::as_const(dials))
        EXPECT_FALSE(dial->inputBox()->isVisible()) << "hidden with the window";
    page->show();
    for (EditorPartsDial2 *dial : std::as_const(dials)) {
        EXPECT_TRUE(dial->inputBox()->isVisible());
        EXPECT_TRUE(overDial(dial));
    }

    // Leaving view mode closes every box.
    page->setPartsViewMode(false);
    for (EditorPartsDial2 *dial : std::as_const(dials))
        EXPECT_FALSE(dial->inputBox()->isVisible());
}

// Dial and slider bound to the tone level on a page sending to the simulated keyboard.
class DragUndoTest : public zqtest::EditorKeyboardTest
{
protected:
    void SetUp() override
    {
        EditorKeyboardTest::SetUp();
        // The dial edits the level and the slider edits the DSP reverb send, so the two write
        // different parameters.
        levelId = kyv::PsId::Tone::Level;
        sendId = kyv::PsId::Tone::DspRevSend;
        container = std::make_unique<PsDataContainer>(PS::Tone);
        container->unlock();
        page = std::make_unique<zqtest::TestPage>(PS::Tone);
        dial = new EditorPartsDial2(page.get());
        slider = new EditorPartsSlider(page.get());
        page->setupParts(dial, levelId, {}, 0);
        page->setupParts(slider, sendId, {}, 0);
        page->setPsData(container.get());
        dial->setMoveRange(127);  // one value per pixel
        // Setting the level this way stores 10 in the container, as the assert below checks.
        dial->setValueFromString(QStringLiteral("10"));  // as the user would: one step
        // The slider value is set directly; its send value is checked in the container the same
        // way.
        slider->setValue(10);
        ASSERT_EQ(container->getData(levelId, {}, 0), QStringLiteral("10"));
        ASSERT_EQ(container->getData(sendId, {}, 0), QStringLiteral("10"));
        // steps is the history count after these setup edits, so tests count only their own steps.
        steps = history()->count();
        // Messages from setup are cleared so sendCount() counts only the drag.
        clearSent();
    }
    UndoBuffer *history() const { return page->getCurrentUndoBuffer(); }
    const EditorPartsUndoBufferItem *lastStep() const
    {
        // peek at count − 1 is the newest step. dynamic_cast yields null if that step is some
        // other kind of item.
        return dynamic_cast<const EditorPartsUndoBufferItem *>(history()->peek(history()->count() - 1));
    }

    PS::ParamId levelId{};
    PS::ParamId sendId{};
    int steps = 0;
    std::unique_ptr<PsDataContainer> container;
    std::unique_ptr<zqtest::TestPage> page;
    EditorPartsDial2 *dial = nullptr;
    EditorPartsSlider *slider = nullptr;
};

TEST_F(DragUndoTest, ADialDragIsOneStepAndThereAndBackIsNone)
{
    // At one value per pixel the value is 10 + (100 − y): 90 → 20, 70 → 40, 85 → 25, 100 → 10.
    dragDial(dial, 100, {90, 70, 85, 100});  // 10 -> 40 -> 10
    EXPECT_EQ(dial->value(), 10);
    EXPECT_EQ(history()->count(), steps) << "no step for a drag that ends where it began";
    // The four moves each change the value, so at least four messages go out even though no step
    // is kept.
    EXPECT_GE(sendCount(), 4) << "every change of the drag is still sent";

    clearSent();
    // 10 → 20 → 30 → 40. The single step keeps only the start 10 and the end 40.
    dragDial(dial, 100, {90, 80, 70});  // 10 -> 40
    EXPECT_EQ(dial->value(), 40);
    ASSERT_EQ(history()->count(), steps + 1);
    ASSERT_NE(lastStep(), nullptr);
    ASSERT_EQ(lastStep()->transitions.size(), 1);
    EXPECT_EQ(lastStep()->transitions.first().previousValue, QStringLiteral("10"));
    EXPECT_EQ(lastStep()->transitions.first().newValue, QStringLiteral("40"));
    // Recording the step consumes the start value saved at the press.
    EXPECT_TRUE(dial->startValue().isEmpty()) << "the step took the start value";
    drain();
    EXPECT_EQ(keyboard->parameter(PS::Tone, levelId), 40u);

    // Undo restores 10 in both the dial and the container.
    page->undoCurrentData();
    EXPECT_EQ(dial->value(), 10);
    EXPECT_EQ(container->getData(levelId, {}, 0), QStringLiteral("10"));
}

TEST_F(DragUndoTest, PerformedPressAndReleaseRequestTwiceAndRecordOnce)
{
    QSignalSpy requests(dial, SIGNAL(psDataChangeRequired(QString)));
    // The press saves the current value 10 as the start value.
    dial->performSliderPress();
    EXPECT_EQ(dial->startValue(), QStringLiteral("10"));
    dial->setValue(40);
    // A change made while pressed records nothing yet.
    EXPECT_EQ(history()->count(), steps);
    dial->performSliderRelease();
    // Three requests all carry 40, yet only one step is recorded, and it starts from 10.
    EXPECT_EQ(texts(requests), (QStringList{"40", "40", "40"}));
    EXPECT_EQ(history()->count(), steps + 1);
    EXPECT_EQ(lastStep()->transitions.first().previousValue, QStringLiteral("10"));
}

TEST_F(DragUndoTest, ADragSendsOneMessagePerChangeAndNoneAtTheRelease)
{
    // A dial dragged by the mouse and a slider held down, each on its own or with a
    // synchronized part on a second set (whose page sends its own message per change).
    const struct {
        const char *what;
        bool isDial;
        bool synchronized;
    } cases[] = {
        {"dial", true, false},
        {"slider", false, false},
        {"dial with a partner", true, true},
        {"slider with a partner", false, true},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        const PS::ParamId id = c.isDial ? levelId : sendId;
        // The second set and its page are rebuilt for each case and destroyed at the end of the
        // pass.
        PsDataContainer second(PS::Tone);
        second.unlock();
        zqtest::TestPage secondPage(PS::Tone);
        auto *partner = new EditorPartsSlider(&secondPage);
        secondPage.setupParts(partner, id, {}, 0);
        secondPage.setPsData(&second);
        zqtest::TestSynchronizer sync(container.get());
        if (c.synchronized) {
            page->setSynchronizer(&sync);
            secondPage.setSynchronizer(&sync);
            // The dial or the slider forms set A and the partner forms set B. Both sets are
            // activated so changes propagate between them.
            sync.registerPartsList({c.isDial ? static_cast<EditorPartsMixin *>(dial) : slider},
                                   QStringLiteral("A"), false);
            sync.registerPartsList({partner}, QStringLiteral("B"), false);
            sync.setActive(QStringLiteral("A"), true);
            sync.setActive(QStringLiteral("B"), true);
        }
        const int before = history()->count();
        // start is read after any setup, so expected values build on it.
        const int start = c.isDial ? dial->value() : slider->value();
        clearSent();

        constexpr int changes = 20;
        if (c.isDial) {
            QList<int> ys;
            // ys runs from 99 down to 80: twenty 1-px moves, each one value up.
            for (int i = 1; i <= changes; ++i)
                ys << 100 - i;  // one value per pixel up
            zqtest::sendMouse(dial, QEvent::MouseButtonPress, QPointF(10, 100));
            for (int y : ys)
                zqtest::sendMouse(dial, QEvent::MouseMove, QPointF(10, y));
            zqtest::sendMouse(dial, QEvent::MouseButtonRelease, QPointF(10, ys.last()));
        } else {
            // The slider is held down so its twenty setValue calls form one drag.
            slider->setSliderDown(true);
            for (int i = 1; i <= changes; ++i)
                slider->setValue(start + i);
            slider->setSliderDown(false);
        }

        drain();
        QList<unsigned> sent;
        for (const zqtest::ParamMessage &m : sentParams())
            if (m.is(kyv::vyro::sysex::IPS, id.category, id.id))
                sent << m.value;
        // Each value appears once per set: 20 messages alone, 40 when synchronized.
        QList<unsigned> expected;
        for (int i = 1; i <= changes; ++i)
            for (int set = 0; set < (c.synchronized ? 2 : 1); ++set)
                expected << unsigned(start + i);
        EXPECT_EQ(sent, expected) << "each change once, in every set that holds it";
        // The container ends at start + 20, and the release sends no extra message.
        EXPECT_EQ(container->getData(id, {}, 0), QString::number(start + changes));
        EXPECT_EQ(history()->count(), before + 1) << "the drag is still one step";

        // The page outlives sync, which is local to this pass, so the synchronizer is detached
        // before sync is destroyed.
        page->setSynchronizer(nullptr);
        secondPage.setSynchronizer(nullptr);
    }
}

TEST_F(DragUndoTest, ASliderDragIsOneStepAndAnotherHeldSliderVetoesSteps)
{
    // While the slider is down, its changes are held and no step is added.
    slider->setSliderDown(true);
    slider->setValue(20);
    slider->setValue(30);
    EXPECT_EQ(history()->count(), steps);
    slider->setSliderDown(false);
    // The release records one step spanning the whole drag, 10 → 30.
    ASSERT_EQ(history()->count(), steps + 1);
    EXPECT_EQ(lastStep()->transitions.first().previousValue, QStringLiteral("10"));
    EXPECT_EQ(lastStep()->transitions.first().newValue, QStringLiteral("30"));

    // Wheel: one step each way; a zero delta is the slider's own business.
    zqtest::sendWheel(slider, -120);
    EXPECT_EQ(slider->value(), 29);
    zqtest::sendWheel(slider, 120);
    EXPECT_EQ(slider->value(), 30);
    // Unlike the dial, which falls back to its default, the slider gives 0 for text it cannot
    // parse.
    slider->setValueFromString(QStringLiteral("x"));
    EXPECT_EQ(slider->value(), 0) << "an unparsable string gives 0";
}

TEST_F(DragUndoTest, APressThatChangesNothingLeavesNoStartValue)
{
    // A press and release with no change in between leave neither a start value nor a step.
    dial->performSliderPress();
    dial->performSliderRelease();
    EXPECT_TRUE(dial->startValue().isEmpty());
    EXPECT_EQ(history()->count(), steps);

    // The value changes behind the dial's back, then a change that is no drag.
    container->setData(container->getKey(levelId, {}, 0), QStringLiteral("70"));
    page->reload();
    ASSERT_EQ(dial->value(), 70);
    // A change outside a drag records its step at once. The step starts from the reloaded 70, not
    // the earlier 10.
    dial->setValue(71);
    ASSERT_EQ(history()->count(), steps + 1);
    EXPECT_EQ(lastStep()->transitions.first().previousValue, QStringLiteral("70"));

    page->undoCurrentData();
    EXPECT_EQ(dial->value(), 70);
    EXPECT_EQ(container->getData(levelId, {}, 0), QStringLiteral("70"));
}

TEST_F(DragUndoTest, UndoHoldPartsHoldTheStepWhileTheyAreDown)
{
    // By default the only hold part is the dial itself.
    EXPECT_EQ(dial->m_undoHoldParts, (QList<EditorPartsMixin *>{dial})) << "the part itself";
    dial->m_undoHoldParts = {dial, slider};
    // With the slider in the hold list, the slider being down blocks the dial's steps.
    slider->setSliderDown(true);
    EXPECT_FALSE(dial->undoBufferAppendable());
    // The value is still stored while the step is held back.
    dial->setValue(50);
    EXPECT_EQ(history()->count(), steps) << "no step while a hold part is down";
    EXPECT_EQ(container->getData(levelId, {}, 0), QStringLiteral("50")) << "the value is still stored";
    slider->setSliderDown(false);
    EXPECT_TRUE(dial->undoBufferAppendable());

    // The dial is left out of its own list here, yet its own press still blocks steps.
    dial->m_undoHoldParts = {slider};
    dial->setSliderDown(true);
    EXPECT_FALSE(dial->undoBufferAppendable()) << "the dial's own press always holds";
    dial->setSliderDown(false);
}

TEST_F(DragUndoTest, ALinkedSliderHeldDownVetoesTheDialsSteps)
{
    // A second unit's slider on the same parameter, linked with the dial.
    zqtest::TestSynchronizer sync(container.get());
    page->setSynchronizer(&sync);
    auto *partner = new EditorPartsSlider(page.get());
    // The partner sits on the same page and is bound to the same level parameter as the dial.
    page->setupParts(partner, levelId, {}, 0);
    sync.registerPartsList({dial}, QStringLiteral("A"), false);
    sync.registerPartsList({partner}, QStringLiteral("B"), false);
    sync.setActive(QStringLiteral("A"), true);
    sync.setActive(QStringLiteral("B"), true);
    // The dial's sync list holds the dial and the partner.
    ASSERT_EQ(sync.getSyncPartsList(dial).size(), 2);
    const int before = history()->count();

    // Holding the linked slider down blocks the dial's steps, just as a hold part does.
    partner->setSliderDown(true);
    EXPECT_FALSE(dial->undoBufferAppendable());
    dial->setValue(50);
    EXPECT_EQ(history()->count(), before) << "no step while a linked slider is down";
    EXPECT_EQ(container->getData(levelId, {}, 0), QStringLiteral("50")) << "the value is still stored";
    // Releasing the partner records the held change as one step from 10.
    partner->setSliderDown(false);
    EXPECT_TRUE(dial->undoBufferAppendable());
    ASSERT_EQ(history()->count(), before + 1) << "the partner's release records the drag";
    EXPECT_EQ(lastStep()->transitions.first().previousValue, QStringLiteral("10"));
    // Once nothing is held, each later change makes its own step.
    dial->setValue(60);
    EXPECT_EQ(history()->count(), before + 2);
    // sync is local to this test, so it is detached from the page before it is destroyed.
    page->setSynchronizer(nullptr);
}
