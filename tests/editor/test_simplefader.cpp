// The fader: clamping, saturating steps, display offset and radix, typed entry, and the
// drag throttle, alone and on a page sending to the simulated keyboard.
#include "catalogue/psids.h"
#include "editortesthelpers.h"
#include "widgettesthelpers.h"

#include "editor/mousetracker.h"
#include "editor/simplefader.h"
#include "editor/simplefaderlineedit.h"
#include "psdata/psdatacontainer.h"

#include <QLabel>
#include <QSignalSpy>
#include <QTest>

#include "spytexts.h"

#include <gtest/gtest.h>

#include <limits>

using namespace kyv::ted::gui;
using kyv::ted::data::PsDataContainer;
namespace PS = kyv::vyro::sysex::PS;

using zqtest::texts;

namespace {

constexpr quint64 kMax64 = std::numeric_limits<quint64>::max();

QLineEdit *lineEditOf(SimpleFader &fader)
{
    return fader.findChild<SimpleFaderLineEdit *>(QStringLiteral("lineEdit"));
}

QColor textColor(SimpleFader &fader)
{
    return lineEditOf(fader)->palette().color(QPalette::Active, QPalette::Text);
}

void typeAndReturn(SimpleFader &fader, const QString &text)
{
    QLineEdit *edit = lineEditOf(fader);
    edit->selectAll();
    QTest::keyClicks(edit, text);
    QTest::keyClick(edit, Qt::Key_Return);
}

}  // namespace

// A default-constructed fader must already carry these named children and this styling, because
// the helpers above and the drag fixtures find the line edit and the tracker by name and
// dereference them without further checks.
TEST(SimpleFaderTest, FormHasTheNamedChildren)
{
    SimpleFader fader;
    EXPECT_EQ(fader.objectName(), QStringLiteral("SimpleFader"));
    EXPECT_EQ(lineEditOf(fader)->minimumWidth(), 36);
    MouseTracker *tracker = fader.findChild<MouseTracker *>(QStringLiteral("tracker"));
    ASSERT_NE(tracker, nullptr);
    EXPECT_EQ(tracker->minimumHeight(), 20);
    EXPECT_EQ(tracker->maximumHeight(), 20);
    EXPECT_EQ(tracker->frameShape(), QFrame::Panel);
    EXPECT_EQ(tracker->frameShadow(), QFrame::Raised);
    QLabel *label = fader.findChild<QLabel *>(QStringLiteral("label"));
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->text(), QStringLiteral("--"));
    EXPECT_EQ(label->cursor().shape(), Qt::SizeHorCursor);
    EXPECT_EQ(lineEditOf(fader)->text(), QStringLiteral("0"));
}

// Each case builds a fresh fader (range 0..100) and sets its value before the spies exist, so only
// the range change is counted. The expectations encode the rules: an inverted range changes
// nothing; an accepted setMinMax emits the value even when it already lies inside; setMinimum and
// setMaximum emit only when they clamp the value; a bound that would cross the other bound is
// refused.
TEST(SimpleFaderTest, RangeSettersEmitOnlyWhenTheyShould)
{
    struct Case {
        const char *what;
        quint64 value;  // set before, range 0..100
        std::function<void(SimpleFader &)> change;
        QStringList emitted;
        quint64 min, max, after;
    };
    const Case cases[] = {
        {"inverted range", 4, [](SimpleFader &f) { f.setMinMax(5, 3); }, {}, 0, 100, 4},
        {"range already holding the value", 4, [](SimpleFader &f) { f.setMinMax(3, 5); }, {"4"}, 3, 5, 4},
        {"range below the value", 80, [](SimpleFader &f) { f.setMinMax(3, 5); }, {"5"}, 3, 5, 5},
        {"maximum below the value", 80, [](SimpleFader &f) { f.setMaximum(50); }, {"50"}, 0, 50, 50},
        {"maximum above the value", 20, [](SimpleFader &f) { f.setMaximum(50); }, {}, 0, 50, 20},
        {"minimum above the value", 20, [](SimpleFader &f) { f.setMinimum(30); }, {"30"}, 30, 100, 30},
        {"minimum below the value", 20, [](SimpleFader &f) { f.setMinimum(10); }, {}, 10, 100, 20},
        {"minimum above the maximum", 20, [](SimpleFader &f) { f.setMinimum(101); }, {}, 0, 100, 20},
        {"maximum below the minimum", 20,
         [](SimpleFader &f) {
             f.setMinimum(10);
             f.setMaximum(5);
         },
         {}, 10, 100, 20},
    };
    for (const Case &c : cases) {
        SimpleFader fader;
        fader.setValue(c.value);
        QSignalSpy requests(&fader, SIGNAL(psDataChangeRequired(QString)));
        QSignalSpy numbers(&fader, SIGNAL(valueChanged(quint64)));
        c.change(fader);
        EXPECT_EQ(texts(requests), c.emitted) << c.what;
        // Both signals must fire the same number of times; a fader that sent only one of them
        // would fail here.
        EXPECT_EQ(numbers.count(), c.emitted.size()) << c.what;
        EXPECT_EQ(fader.minimum(), c.min) << c.what;
        EXPECT_EQ(fader.maximum(), c.max) << c.what;
        EXPECT_EQ(fader.value(), c.after) << c.what;
        EXPECT_EQ(fader.getWidgetValueAsString(), QString::number(c.after)) << c.what;
    }
}

// In this attribute the third and fourth numbers act as the range and the fifth as the default, as
// the assertion on defaultValue confirms.
TEST(SimpleFaderTest, ValueStringsAreUnsignedDecimalWithDefaultFallback)
{
    SimpleFader fader;
    fader.setMinMax(10, 90);
    PS::ParameterAttrib attrib{1, 7, 10, 90, 42, 0, {}};
    fader.setupByPsAttribute(attrib);
    ASSERT_EQ(fader.defaultValue(), 42u);
    struct Case {
        const char *in;
        quint64 value;
    };
    // The traced outcomes are: "-1" ends at the maximum 90, text that is not a number and the
    // empty string fall back to the default 42, and 3 and 1000 are clamped to 10 and 90.
    const Case cases[] = {{"55", 55}, {"-1", 90}, {"junk", 42}, {"", 42}, {"3", 10}, {"1000", 90}};
    for (const Case &c : cases) {
        QSignalSpy requests(&fader, SIGNAL(psDataChangeRequired(QString)));
        fader.setValueFromString(QString::fromLatin1(c.in));
        EXPECT_EQ(fader.value(), c.value) << c.in;
        // Every call emits, even when the value does not change, as "junk" followed by "" shows:
        // both end at 42 and both emit "42".
        EXPECT_EQ(texts(requests), QStringList{QString::number(c.value)}) << c.in;
    }
}

// The attribute's -1 maximum becomes 4294967295, the 32-bit unsigned value, not 2^64-1. The sixth
// number is the display offset, so the line edit shows 7 - 64 = -57.
TEST(SimpleFaderTest, AttributeNumbersAreWidenedWithoutSign)
{
    SimpleFader fader;
    PS::ParameterAttrib attrib{1, 32, 0, -1, 7, 64, {}};
    QSignalSpy requests(&fader, SIGNAL(psDataChangeRequired(QString)));
    fader.setupByPsAttribute(attrib);
    EXPECT_EQ(fader.maximum(), 4294967295u);
    EXPECT_EQ(fader.displayOffset(), 64u);
    EXPECT_EQ(fader.value(), 7u);
    EXPECT_EQ(lineEditOf(fader)->text(), QStringLiteral("-57"));
    EXPECT_EQ(requests.last().first().toString(), QStringLiteral("7")) << "the value string has no offset";
}

TEST(SimpleFaderTest, TypedNumbersTakeOffsetAndRadix)
{
    SimpleFader fader;
    // With an offset of 64 and a default of 64, the line edit shows 64 - 64 = 0.
    fader.setupByPsAttribute(PS::ParameterAttrib{1, 7, 0, 127, 64, 64, {}});
    EXPECT_EQ(lineEditOf(fader)->text(), QStringLiteral("0"));
    QSignalSpy requests(&fader, SIGNAL(psDataChangeRequired(QString)));
    // The typed -3 has the offset added back: -3 + 64 = 61 is stored and emitted.
    typeAndReturn(fader, QStringLiteral("-3"));
    EXPECT_EQ(fader.value(), 61u);
    EXPECT_EQ(texts(requests), QStringList{QStringLiteral("61")});
    EXPECT_EQ(lineEditOf(fader)->text(), QStringLiteral("-3"));

    requests.clear();
    typeAndReturn(fader, QStringLiteral("x1"));
    EXPECT_EQ(fader.value(), 61u) << "text that is no number keeps the value";
    EXPECT_EQ(texts(requests), QStringList{QStringLiteral("61")}) << "and emits it again";
    EXPECT_EQ(lineEditOf(fader)->text(), QStringLiteral("-3"));

    SimpleFader hex;
    hex.setMinMax(0, 0xFFFF);
    // A radix of 1 makes the line edit show and parse hexadecimal in upper case, as the following
    // expectations show.
    hex.m_radix = 1;
    hex.setValue(0xabc);
    EXPECT_EQ(lineEditOf(hex)->text(), QStringLiteral("ABC"));
    QSignalSpy hexRequests(&hex, SIGNAL(psDataChangeRequired(QString)));
    typeAndReturn(hex, QStringLiteral("1f"));
    EXPECT_EQ(hex.value(), 0x1Fu);
    // Typed 0x1F is emitted as its decimal form, 31.
    EXPECT_EQ(texts(hexRequests), QStringList{QStringLiteral("31")}) << "value strings stay decimal";
    // setValueFromString reads decimal even on the hex fader: 255 is shown as FF.
    hex.setValueFromString(QStringLiteral("255"));
    EXPECT_EQ(lineEditOf(hex)->text(), QStringLiteral("FF"));
}

TEST(SimpleFaderTest, StepsSaturateAndClamp)
{
    SimpleFader fader;
    QSignalSpy requests(&fader, SIGNAL(psDataChangeRequired(QString)));
    // At the default 0, a downward step stays at 0 but still emits "0".
    zqtest::sendWheel(&fader, -120);
    EXPECT_EQ(fader.value(), 0u) << "no wrap below 0";
    EXPECT_EQ(texts(requests), QStringList{QStringLiteral("0")});
    zqtest::sendWheel(&fader, 0);
    EXPECT_EQ(fader.value(), 1u) << "a zero delta steps up";
    fader.m_wheelStep = 10;
    zqtest::sendWheel(&fader, 120);
    EXPECT_EQ(fader.value(), 11u);
    fader.setValue(95);
    zqtest::sendWheel(&fader, 120);
    EXPECT_EQ(fader.value(), 100u) << "clamped to the maximum";

    QLineEdit *edit = lineEditOf(fader);
    // The arrow keys move by 1 although m_wheelStep is 10: 100 goes to 99 and back to 100.
    QTest::keyClick(edit, Qt::Key_Down);
    EXPECT_EQ(fader.value(), 99u);
    QTest::keyClick(edit, Qt::Key_Up);
    EXPECT_EQ(fader.value(), 100u);

    SimpleFader wide;
    wide.setMinMax(0, kMax64);
    // kMax64 - 1 + 5 would wrap past the top, so the step saturates at kMax64.
    wide.setValue(kMax64 - 1);
    wide.m_wheelStep = 5;
    zqtest::sendWheel(&wide, 120);
    EXPECT_EQ(wide.value(), kMax64) << "no wrap above 2^64-1";
    EXPECT_EQ(wide.getWidgetValueAsString(), QStringLiteral("18446744073709551615"));
    wide.setMaximum(kMax64 - 10);
    // kMax64 - 12 + 5 = kMax64 - 7, which lies above the new maximum kMax64 - 10, so the result is
    // clamped to the maximum.
    wide.setValue(kMax64 - 12);
    zqtest::sendWheel(&wide, 120);
    EXPECT_EQ(wide.value(), kMax64 - 10) << "saturated, then clamped";
}

// Typing colours the text red in both the active and the inactive palette group. Any later
// emission restores the normal colour, whether it comes from setValueFromString or from Return.
TEST(SimpleFaderTest, TypedTextIsRedUntilTheNextEmission)
{
    SimpleFader fader;
    const QColor normal = textColor(fader);
    ASSERT_NE(normal, QColor(255, 0, 0));
    QTest::keyClicks(lineEditOf(fader), QStringLiteral("5"));
    EXPECT_EQ(textColor(fader), QColor(255, 0, 0));
    EXPECT_EQ(lineEditOf(fader)->palette().color(QPalette::Inactive, QPalette::Text), QColor(255, 0, 0));
    fader.setValueFromString(QStringLiteral("7"));  // the page reloading
    EXPECT_EQ(textColor(fader), normal);

    QTest::keyClicks(lineEditOf(fader), QStringLiteral("1"));
    EXPECT_EQ(textColor(fader), QColor(255, 0, 0));
    QTest::keyClick(lineEditOf(fader), Qt::Key_Return);
    EXPECT_EQ(textColor(fader), normal);
}

// The drag throttle with time driven by hand.
class FaderDragTest : public ::testing::Test
{
protected:
    // The fader's clock reads the fixture's `now`, so the throttle's time is whatever the test
    // sets. The trailing interval of 20 ms runs on a real timer, which is why the tests wait with
    // qWaitFor.
    void SetUp() override
    {
        fader.setMinMax(0, 1000);
        fader.setClock([this] { return now; });
        fader.setTrailingInterval(20);
        tracker = fader.findChild<MouseTracker *>(QStringLiteral("tracker"));
        ASSERT_NE(tracker, nullptr);
    }
    // Presses at x 0, moves 1 px every `stepMs` for `moves` moves, releases.
    void drag(int moves, int stepMs)
    {
        zqtest::sendMouse(tracker, QEvent::MouseButtonPress, QPointF(0, 5));
        EXPECT_EQ(tracker->frameShadow(), QFrame::Sunken);
        for (int i = 1; i <= moves; ++i) {
            now += stepMs;
            zqtest::sendMouse(tracker, QEvent::MouseMove, QPointF(i, 5));
        }
        zqtest::sendMouse(tracker, QEvent::MouseButtonRelease, QPointF(moves, 5));
        EXPECT_EQ(tracker->frameShadow(), QFrame::Raised);
    }

    // The clock starts at 1000, not 0, so elapsed times are measured from this value.
    qint64 now = 1000;
    SimpleFader fader;
    MouseTracker *tracker = nullptr;
};

// A hundred 1 px moves, 10 ms apart, raise the value by the default drag step to 100. The expected
// list implies a move emits only once more than 100 ms have passed since the last emission. At
// 1100 the gap is exactly 100, so the first emission goes out at 1110 carrying 11. The value of
// 100 is held back for the trailing emission.
TEST_F(FaderDragTest, AtMostOneEmissionPerGapAndATrailingOne)
{
    QSignalSpy requests(&fader, SIGNAL(psDataChangeRequired(QString)));
    drag(100, 10);  // one second of drag
    EXPECT_EQ(fader.value(), 100u);
    EXPECT_EQ(lineEditOf(fader)->text(), QStringLiteral("100")) << "shown at once";
    // The clock started at 1000 with the fader: emissions at 1110, 1220, ..., 1990.
    EXPECT_EQ(texts(requests), (QStringList{"11", "22", "33", "44", "55", "66", "77", "88", "99"}));
    // The trailing emission needs the real 20 ms timer to run out; the 60 s limit only bounds a
    // hung test.
    ASSERT_TRUE(QTest::qWaitFor([&] { return requests.count() == 10; }, 60000));
    EXPECT_EQ(requests.last().first().toString(), QStringLiteral("100")) << "the trailing timer sends the last";
    // Waiting a further 60 ms shows the trailing timer fires once and is not restarted.
    QTest::qWait(60);
    EXPECT_EQ(requests.count(), 10) << "one trailing emission only";
}

TEST_F(FaderDragTest, SlowMovesEmitAtOnceAndStopTheTimer)
{
    QSignalSpy requests(&fader, SIGNAL(psDataChangeRequired(QString)));
    // With m_dragStep = 3, each pixel adds 3. Moves 101 ms apart each pass the throttle and are
    // emitted at once, so no trailing emission follows.
    fader.m_dragStep = 3;
    drag(3, 101);
    EXPECT_EQ(texts(requests), (QStringList{"3", "6", "9"}));
    QTest::qWait(60);
    EXPECT_EQ(requests.count(), 3) << "nothing was held back";
}

TEST_F(FaderDragTest, DragStopsAtTheEnds)
{
    fader.setValue(2);
    // A move of -10 px from the value 2 is clamped at the minimum 0 instead of wrapping.
    zqtest::sendMouse(tracker, QEvent::MouseButtonPress, QPointF(50, 5));
    now += 200;
    zqtest::sendMouse(tracker, QEvent::MouseMove, QPointF(40, 5));
    EXPECT_EQ(fader.value(), 0u);
    zqtest::sendMouse(tracker, QEvent::MouseButtonRelease, QPointF(40, 5));
    now += 200;
    // After the release the tracker ignores moves, so the value stays at 0.
    zqtest::sendMouse(tracker, QEvent::MouseMove, QPointF(90, 5));
    EXPECT_EQ(fader.value(), 0u) << "moves without a press do nothing";
}

// A page bound to the simulated keyboard: a one-second drag is a bounded burst of
// parameter messages ending with the final value.
class FaderPageTest : public zqtest::EditorKeyboardTest
{
};

TEST_F(FaderPageTest, OneSecondOfDragSendsAtMostElevenMessages)
{
    // The page binds the fader to this tone parameter. The container must be unlocked before the
    // page is given it, and the assertion shows the attribute's default is 64.
    const PS::ParamId depthId = kyv::PsId::Tone::ModulationSwDepth;
    PsDataContainer container(PS::Tone);
    container.unlock();
    zqtest::TestPage page(PS::Tone);
    auto *fader = new SimpleFader(&page);
    qint64 now = 0;
    fader->setClock([&now] { return now; });
    fader->setTrailingInterval(20);
    page.setupParts(fader, depthId, {}, 0);
    page.setPsData(&container);
    ASSERT_EQ(fader->value(), 64u) << "the attribute's default";
    // Messages sent while the page was being set up are cleared, so only the drag's messages are
    // counted.
    clearSent();

    auto *tracker = fader->findChild<MouseTracker *>(QStringLiteral("tracker"));
    zqtest::sendMouse(tracker, QEvent::MouseButtonPress, QPointF(0, 5));
    // i / 4 ends at 50 px, so the value ends at 64 + 50 = 114. With emissions needing a gap over
    // 100 ms, one second yields at most about ten messages plus the trailing one, hence the bound
    // of eleven below.
    for (int i = 1; i <= 200; ++i) {  // one second: a move every 5 ms, a pixel every fourth
        now += 5;
        zqtest::sendMouse(tracker, QEvent::MouseMove, QPointF(i / 4, 5));
    }
    zqtest::sendMouse(tracker, QEvent::MouseButtonRelease, QPointF(50, 5));
    EXPECT_EQ(fader->value(), 114u);
    // The trailing emission, after its real timer, is what writes the final 114 into the
    // container; the test waits for it before counting messages.
    ASSERT_TRUE(
        QTest::qWaitFor([&] { return container.getData(container.getKey(depthId, {}, 0)) == "114"; }, 60000));

    drain();
    const QList<zqtest::ParamMessage> params = sentParams();
    QList<zqtest::ParamMessage> sends;
    // Only messages whose action is IPS are counted; other traffic on the simulated keyboard is
    // ignored.
    for (const zqtest::ParamMessage &m : params)
        if (m.action == kyv::vyro::sysex::IPS)
            sends << m;
    EXPECT_GE(sends.size(), 2);
    EXPECT_LE(sends.size(), 11);
    ASSERT_FALSE(sends.isEmpty());
    EXPECT_TRUE(sends.last().is(kyv::vyro::sysex::IPS, PS::Tone, depthId));
    EXPECT_EQ(sends.last().value, 114u) << "the last message carries the final value";
    EXPECT_EQ(keyboard->parameter(PS::Tone, depthId), 114u);
}
