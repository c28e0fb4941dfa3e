// The work a window runs beside itself, with a window that is never shown: one run at a
// time, the outcome box's title and the keyboard check.
#include "../../editor/editortesthelpers.h"
#include "midi/devicehandler.h"
#include "toneeditor/shell/besidewindow.h"
#include "toneeditor/shell/editorquestions.h"

#include <QTimer>
#include <QWidget>

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>

namespace {

using kyv::ted::data::HeavyProcessMessenger;
using kyv::ted::gui::BesideWindow;
using kyv::ted::gui::EditorQuestions;

class BesideWindowTest : public zqtest::EditorKeyboardTest
{
protected:
    void SetUp() override
    {
        EditorKeyboardTest::SetUp();
        EditorQuestions::setOutcomeBox([this](QWidget *parent, const QString &title, const QString &text) {
            EXPECT_EQ(parent, &window);
            told.append(title + QLatin1Char('|') + text);
        });
        beside.setProgressDelay(60 * 60 * 1000);  // no progress window
    }

    void TearDown() override
    {
        EditorQuestions::setOutcomeBox({});
        m_comm->reopenDevice();
        EditorKeyboardTest::TearDown();
    }

    QWidget window;
    BesideWindow beside{&window};
    QStringList told;
};

// The outcome box carries the window's title, "Transfer" while it has none.
TEST_F(BesideWindowTest, OutcomeIsToldUnderTheWindowsTitle)
{
    const struct {
        const char *title;
        const char *shownTitle;
    } cases[] = {{"", "Transfer"}, {"Tone Editor", "Tone Editor"}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.title);
        told.clear();
        window.setWindowTitle(QString::fromLatin1(c.title));
        beside.tellOutcome(QStringLiteral("Send All Parameters to Preset 3 done."));
        EXPECT_EQ(told,
                  QStringList{QString::fromLatin1(c.shownTitle) +
                              QStringLiteral("|Send All Parameters to Preset 3 done.")});
        EXPECT_EQ(beside.lastOutcome(), QStringLiteral("Send All Parameters to Preset 3 done."));
    }
}

// Without a keyboard the operation is refused and the user told so; with one, nothing is
// told.
TEST_F(BesideWindowTest, KeyboardReadyOnlyWithAKeyboard)
{
    EXPECT_TRUE(beside.keyboardReady("Get All Parameter Bit Placement"));
    EXPECT_TRUE(told.isEmpty());

    m_comm->deviceHandler()->close();
    EXPECT_FALSE(beside.keyboardReady("Get All Parameter Bit Placement"));
    EXPECT_EQ(told,
              QStringList{QStringLiteral(
                  "Transfer|Get All Parameter Bit Placement failed: the keyboard is not connected.")});
    EXPECT_EQ(beside.lastOutcome(),
              QStringLiteral("Get All Parameter Bit Placement failed: the keyboard is not connected."));
}

// While work runs, a second run is refused without being run; afterwards a run goes again.
TEST_F(BesideWindowTest, OneRunAtATime)
{
    std::atomic<bool> secondTried{false};
    int runs = 0;
    bool secondRan = false;
    bool runningDuringWork = false;
    QTimer::singleShot(0, &window, [&] {
        runningDuringWork = beside.running();
        secondRan = beside.run(QStringLiteral("second"), false,
                               [&](HeavyProcessMessenger &, const std::atomic<bool> &) { ++runs; });
        secondTried = true;
    });
    const bool firstRan =
        beside.run(QStringLiteral("first"), false, [&](HeavyProcessMessenger &, const std::atomic<bool> &) {
            ++runs;
            while (!secondTried)
                std::this_thread::sleep_for(std::chrono::milliseconds(1));
        });
    EXPECT_TRUE(firstRan);
    EXPECT_TRUE(runningDuringWork);
    EXPECT_FALSE(secondRan);
    EXPECT_EQ(runs, 1);
    EXPECT_FALSE(beside.running());

    EXPECT_TRUE(beside.run(QStringLiteral("third"), false,
                           [&](HeavyProcessMessenger &, const std::atomic<bool> &) { ++runs; }));
    EXPECT_EQ(runs, 2);
}

}  // namespace
