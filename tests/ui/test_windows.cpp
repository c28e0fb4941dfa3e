/*
 * Checks the start-up splash, the waiting notifier, the reload button and the shared Fusion style
 * as real widgets in a Qt test process. The splash tests find its children by object name and
 * check how a fraction or a start-up phase maps onto a progress bar counting to 1000. The
 * waiting-window tests share a fixture whose teardown clears the static suppression flag and
 * requires the static instance count to be zero again, so each of those tests must destroy every
 * instance it creates. The last two tests check the order of the button's signals on a click and
 * that one style object is handed to every user.
 */
#include "ui/commandprogressindicator.h"
#include "ui/reloadbutton.h"
#include "ui/sharedstyle.h"
#include "ui/splashwindow.h"
#include "ui/waitingnotifierwindow.h"

#include <QLabel>
#include <QPointer>
#include <QProgressBar>
#include <QSignalSpy>
#include <QStyle>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>
#include <optional>

using kyv::vyro::gui::ReloadButton;
using kyv::vyro::gui::SplashWindow;
using kyv::vyro::gui::WaitingNotifierWindow;

namespace {

// Looks the bar up by object name on each call and returns null if no child has that name, which
// the first test asserts against before anything dereferences it.
QProgressBar *splashBar(SplashWindow &splash)
{
    return splash.findChild<QProgressBar *>(QStringLiteral("progressBar"));
}

TEST(SplashWindowTest, ShowsNameVersionIconAndFramelessOnTop)
{
    SplashWindow splash;
    const auto *name = splash.findChild<QLabel *>(QStringLiteral("name"));
    const auto *version = splash.findChild<QLabel *>(QStringLiteral("version"));
    const auto *icon = splash.findChild<QLabel *>(QStringLiteral("icon"));
    // An assertion rather than an expectation, so the dereferences below do not run on a missing
    // child.
    ASSERT_TRUE(name && version && icon && splashBar(splash));
    EXPECT_EQ(name->text(), QStringLiteral("VALKO Brenvo for ZQ-M4"));
    EXPECT_EQ(version->text(), QStringLiteral("Version 1.2.2"));
    EXPECT_FALSE(icon->pixmap().isNull()) << "the model icon from the resources";
    const Qt::WindowFlags flags = splash.windowFlags();
    EXPECT_TRUE(flags.testFlag(Qt::FramelessWindowHint));
    EXPECT_TRUE(flags.testFlag(Qt::WindowStaysOnTopHint));
    // The bar counts in thousandths, so setProgress resolves fractions to 0.001.
    EXPECT_EQ(splashBar(splash)->maximum(), 1000);
    EXPECT_EQ(splashBar(splash)->value(), 0);
}

TEST(SplashWindowTest, ProgressFractionBecomesThousandths)
{
    SplashWindow splash;
    // Each case pairs a fraction with the expected bar value; 0.5555 lands on 555, the thousandth
    // below it.
    const struct {
        double progress;
        int bar;
    } cases[] = {{0.1, 100}, {1.0, 1000}, {0.0, 0}, {0.5555, 555}};
    for (const auto &c : cases) {
        splash.setProgress(c.progress);
        EXPECT_EQ(splashBar(splash)->value(), c.bar) << c.progress;
    }
}

TEST(SplashWindowTest, StartUpPhasesMapOntoTheBar)
{
    // Phase 0 scales x into the first tenth (0.5 gives 0.05), phase 1 into the other nine tenths
    // from 0.1 (0.5 gives 0.1 + 0.45 = 0.55), phase 2 is the full bar, and a phase outside 0 to 2,
    // such as 3 or -1, yields no value.
    const struct {
        int phase;
        double x;
        std::optional<double> shown;
    } cases[] = {
        {0, 0.0, 0.0}, {0, 1.0, 0.1}, {0, 0.5, 0.05},   // before the editors: first tenth
        {1, 0.0, 0.1}, {1, 1.0, 1.0}, {1, 0.5, 0.55},   // editor initialisation: the rest
        {2, 0.0, 1.0}, {2, 0.3, 1.0},                   // done: whole bar whatever x is
        {3, 0.5, std::nullopt}, {-1, 0.5, std::nullopt},
    };
    for (const auto &c : cases) {
        const std::optional<double> got = SplashWindow::progressForPhase(c.phase, c.x);
        // Presence is asserted first, so both optionals below hold a value whenever they are
        // dereferenced.
        ASSERT_EQ(got.has_value(), c.shown.has_value()) << c.phase << " " << c.x;
        if (got) {
            // A tolerance of a few units in the last place is needed, since sums such as 0.1 +
            // 0.45 are not exact in binary.
            EXPECT_DOUBLE_EQ(*got, *c.shown) << c.phase << " " << c.x;
        }
    }
}

class WaitingWindowTest : public ::testing::Test
{
protected:
    // Clears suppression so a test that fails after switching it on cannot hide windows in later
    // tests, then checks the process-wide count, which only returns to zero if the test destroyed
    // each instance.
    void TearDown() override
    {
        WaitingNotifierWindow::setSuppression(false);
        EXPECT_EQ(WaitingNotifierWindow::count(), 0);
    }
    // Adds the boolean product of the cast test and visibility, so each top-level widget
    // contributes 0 or 1.
    static int visibleWaitingWindows()
    {
        int n = 0;
        for (QWidget *w : QApplication::topLevelWidgets())
            n += qobject_cast<WaitingNotifierWindow *>(w) && w->isVisible();
        return n;
    }
};

TEST_F(WaitingWindowTest, OutermostShowsModalAndTranslucent)
{
    WaitingNotifierWindow wait;
    // No other instance exists here, so this one is the outermost and display() shows it.
    wait.display();
    EXPECT_TRUE(wait.isVisible());
    EXPECT_EQ(wait.windowModality(), Qt::ApplicationModal);
    EXPECT_NEAR(wait.windowOpacity(), 0.9, 0.01) << "10 % transparent";
    const auto *label = wait.findChild<QLabel *>(QStringLiteral("label"));
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->text(), QStringLiteral("<font color=\"white\">Please Wait ...</font>"));
}

TEST_F(WaitingWindowTest, NestedInstancesShowOneWindowAndLeaveTheOuterOne)
{
    auto outer = std::make_unique<WaitingNotifierWindow>();
    outer->display();
    {
        // Created while the outer instance exists, so display() leaves it hidden and the static
        // count becomes 2.
        WaitingNotifierWindow inner;
        inner.display();
        EXPECT_FALSE(inner.isVisible());
        EXPECT_EQ(visibleWaitingWindows(), 1);
        EXPECT_EQ(WaitingNotifierWindow::count(), 2);
        {
            WaitingNotifierWindow innermost;
            innermost.display();
            // A third level still leaves exactly one visible window, the outer one.
            EXPECT_EQ(visibleWaitingWindows(), 1);
        }
    }
    EXPECT_TRUE(outer->isVisible()) << "the inner scope ending does not close the outer window";

    // One created while the outer exists stays hidden even after the outer is gone.
    auto late = std::make_unique<WaitingNotifierWindow>();
    // The outer instance is destroyed before display() is called, so the check shows that the late
    // one stays hidden even when no outer window exists at display time.
    outer.reset();
    late->display();
    EXPECT_EQ(visibleWaitingWindows(), 0);
    // Brings the count back to zero, which is what lets the next instance show.
    late.reset();

    WaitingNotifierWindow next;
    next.display();
    EXPECT_TRUE(next.isVisible()) << "once all are gone the next outermost one shows again";
}

TEST_F(WaitingWindowTest, SuppressionHidesNewInstancesOnly)
{
    auto shown = std::make_unique<WaitingNotifierWindow>();
    shown->display();
    // Switching suppression on after display() leaves the shown window visible.
    WaitingNotifierWindow::setSuppression(true);
    EXPECT_TRUE(shown->isVisible()) << "a window already shown stays";
    shown.reset();
    {
        WaitingNotifierWindow suppressed;
        suppressed.display();
        EXPECT_FALSE(suppressed.isVisible());
        // Besides staying hidden, a suppressed instance reports itself as not displayable.
        EXPECT_FALSE(suppressed.isDisplayable());
        EXPECT_EQ(visibleWaitingWindows(), 0);
    }
    // Switched off before the next instance is constructed; the reset in TearDown would come too
    // late for this check.
    WaitingNotifierWindow::setSuppression(false);
    WaitingNotifierWindow after;
    after.display();
    EXPECT_TRUE(after.isVisible());
}

TEST(ReloadButtonTest, ClickRequestsBeforeLaterClickSlotsAndRequestAlone)
{
    ReloadButton button;
    QStringList order;
    // Both lambdas append to the same list, so the order in which the two signals arrive on one
    // click is recorded.
    QObject::connect(&button, &ReloadButton::requested, [&] { order << QStringLiteral("requested"); });
    QObject::connect(&button, &ReloadButton::clicked, [&] { order << QStringLiteral("clicked"); });
    QTest::mouseClick(&button, Qt::LeftButton);
    // requested comes first: the button's own reaction to the click runs before this test's later
    // connection to clicked.
    EXPECT_EQ(order, (QStringList{QStringLiteral("requested"), QStringLiteral("clicked")}));

    order.clear();
    // Calling request() directly emits requested and not clicked.
    button.request();
    EXPECT_EQ(order, QStringList{QStringLiteral("requested")});
}

// The widgets that were given the removed styles share one Fusion object, and it
// outlives every widget that uses it.
TEST(SharedStyleTest, OneFusionObject)
{
    // QPointer becomes null if the style object is deleted, which is how the checks below detect
    // it being destroyed with a widget.
    QPointer<QStyle> style = kyv::vyro::gui::sharedFusionStyle();
    ASSERT_FALSE(style.isNull());
    EXPECT_EQ(style->name().toLower(), QStringLiteral("fusion"));
    {
        kyv::vyro::gui::CommandProgressIndicator strip;
        const QList<QProgressBar *> bars = strip.findChildren<QProgressBar *>();
        // The progress strip has two bars, and each must point at the single shared object.
        ASSERT_EQ(bars.size(), 2);
        for (const QProgressBar *bar : bars)
            EXPECT_EQ(bar->style(), style.data()) << bar->objectName().toStdString();
    }
    ASSERT_FALSE(style.isNull()) << "a user's end leaves the shared style";
    // A second call returns the same pointer, so the function hands out one object rather than
    // creating another.
    EXPECT_EQ(kyv::vyro::gui::sharedFusionStyle(), style.data());
    QProgressBar later;
    later.setStyle(style);
    later.resize(120, 20);
    later.setValue(40);
    // Grabbing a fresh bar drawn with the style, after the strip is gone, checks that the object
    // still paints.
    EXPECT_FALSE(later.grab().isNull());
}

}  // namespace
