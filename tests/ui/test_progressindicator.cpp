/*
 * Checks the command progress strip, both through a command button's signals joined by the attach
 * functions and through direct calls on the strip. Each test gets a fresh strip and a button from
 * the fixture. Cancel questions go to a MessageBoxRecorder, which answers them from its `answers`
 * list instead of waiting for the user. The strip's visibility, its two bars' texts and values,
 * and its hided, suspendChangeRequested and cancelRequested signals are what the tests check.
 */
#include "messageboxrecorder.h"
#include "ui/abstractcommandbutton.h"
#include "ui/commandprogressindicator.h"
#include "ui/progressattach.h"
#include "ui/sharedstyle.h"

#include <QFontMetrics>
#include <QProgressBar>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <memory>

using kyv::vyro::gui::AbstractCommandButton;
using kyv::vyro::gui::CommandProgressIndicator;

namespace {

// A strip with its hide delay shortened, and a command button attached to it as the
// main window attaches its producers.
class ProgressIndicatorTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        m_strip = std::make_unique<CommandProgressIndicator>();
        // A short hide delay lets the first test's wait for hided end soon after the last command
        // finishes; one test raises it again itself.
        m_strip->m_hideDelay = 30;
        // The strip starts hidden, so each isVisible check shows what start or commandStarted did.
        m_strip->hide();
        m_button = std::make_unique<AbstractCommandButton>();
    }
    // Children are found by object name; findChild returns null if a name no longer matches, and
    // the test then fails on the dereference.
    QProgressBar *total() const { return m_strip->findChild<QProgressBar *>(QStringLiteral("progressBarTotal")); }
    QProgressBar *current() const { return m_strip->findChild<QProgressBar *>(QStringLiteral("progressBarCurrent")); }
    QPushButton *cancel() const { return m_strip->findChild<QPushButton *>(QStringLiteral("cancelPushButton")); }
    // The bar's own text() is empty for a 0/0 range; the format is what it shows otherwise.
    QString totalText() const { return total()->format(); }

    std::unique_ptr<CommandProgressIndicator> m_strip;
    std::unique_ptr<AbstractCommandButton> m_button;
};

TEST_F(ProgressIndicatorTest, ThreeCommandsCountUpThenTheStripHidesAndResets)
{
    // Returns false when the producer lacks the expected signals; see the last test of this file.
    ASSERT_TRUE(kyv::vyro::gui::connectToProgressIndicator(m_button.get(), m_strip.get()));
    QSignalSpy hided(m_strip.get(), &CommandProgressIndicator::hided);
    QStringList texts;
    for (int i = 0; i < 3; ++i) {
        emit m_button->newCommandRegistered();
        // Each registration raises only the maximum: 0/1, 0/2, 0/3.
        texts << totalText();
    }
    emit m_button->commandStarted(QVariant(QStringLiteral("Sending Phrase")));
    EXPECT_TRUE(m_strip->isVisible());
    EXPECT_TRUE(total()->isVisible());
    // 50 of 200 is shown as 25 percent, and the title gets four spaces and the percentage
    // appended.
    emit m_button->commandProgress(50, 200);
    EXPECT_EQ(current()->value(), 25);
    EXPECT_EQ(current()->text(), QStringLiteral("Sending Phrase    (25%)"));
    for (int i = 0; i < 3; ++i) {
        // Each finish raises the current count, giving 1/3, 2/3, 3/3 without touching the maximum.
        emit m_button->commandFinished(QVariant());
        texts << totalText();
    }
    EXPECT_EQ(texts, (QStringList{"0/1", "0/2", "0/3", "1/3", "2/3", "3/3"}));
    EXPECT_TRUE(m_strip->isVisible()) << "the strip stays for the delay";
    EXPECT_EQ(hided.count(), 0);

    // The bound is only a ceiling; with the shortened delay the signal arrives far sooner.
    ASSERT_TRUE(hided.wait(60000));
    EXPECT_FALSE(m_strip->isVisible());
    // Hiding resets both counts, so the next batch counts from 0/0 again.
    EXPECT_EQ(m_strip->currentCount(), 0);
    EXPECT_EQ(m_strip->maxCount(), 0);
    EXPECT_EQ(totalText(), QStringLiteral("0/0"));
}

// A long file name is elided in the middle so that the strip's bar keeps one line with
// the percentage; with room enough the whole title shows.
TEST_F(ProgressIndicatorTest, ALongTitleIsElidedToOneLineWithThePercentage)
{
    // 96 letters plus the extension make a 100-character name, far wider than a 640-pixel strip
    // can show.
    const QString name = QString(96, QLatin1Char('n')) + QStringLiteral(".ZPF");
    const QString title = QStringLiteral("Sending \"%1\" to Phrase 001").arg(name);
    m_strip->resize(640, 34);
    m_strip->start(title);
    // Lets the resize reach the bar before its text is read.
    QCoreApplication::processEvents();
    const QProgressBar *bar = current();
    const QString shown = bar->text();
    EXPECT_TRUE(shown.startsWith(QStringLiteral("Sending \"n"))) << shown.toStdString();
    EXPECT_TRUE(shown.endsWith(QStringLiteral("Phrase 001    (0%)"))) << shown.toStdString();
    // U+2026 is the ellipsis that middle elision puts between the kept head and tail.
    EXPECT_TRUE(shown.contains(QChar(0x2026))) << shown.toStdString();
    EXPECT_LE(QFontMetrics(bar->font()).horizontalAdvance(shown), bar->contentsRect().width());

    // At 3000 pixels the full title fits, so elision is undone on a later resize, not fixed at
    // start.
    m_strip->resize(3000, 34);
    QCoreApplication::processEvents();
    EXPECT_EQ(bar->text(), title + QStringLiteral("    (0%)"));
}

TEST_F(ProgressIndicatorTest, StartDuringTheDelayKeepsTheStrip)
{
    QSignalSpy hided(m_strip.get(), &CommandProgressIndicator::hided);
    m_strip->incrementCommandCountMax();
    m_strip->start(QStringLiteral("First"));
    m_strip->incrementCommandCountCurrent();  // 1/1: the delay runs
    m_strip->m_hideDelay = 60000;
    // Registering while the delay runs makes 1/2 but, by the comment, does not stop the delay;
    // only start does.
    m_strip->incrementCommandCountMax();      // registering does not stop the delay...
    m_strip->start(QStringLiteral("Second")); // ...starting does
    QCoreApplication::processEvents();
    EXPECT_TRUE(m_strip->isVisible());
    // The first finished command still counts after the second start, so the counts are not reset.
    EXPECT_EQ(totalText(), QStringLiteral("1/2"));
    EXPECT_EQ(hided.count(), 0);
}

TEST_F(ProgressIndicatorTest, ProgressValuesAreClampedAndScaled)
{
    // Each row is a current value, a maximum and the percent the bar must show.
    const struct {
        int current;
        int max;
        int shown;
    } cases[] = {{50, 200, 25}, {5, 0, 0}, {300, 200, 100}, {-1, 200, 0}, {199, 200, 99}, {200, 200, 100}, {1, 3, 33}};
    m_strip->start(QStringLiteral("Receiving Backup Data"));
    for (const auto &c : cases) {
        m_strip->setProgressValue(c.current, c.max);
        EXPECT_EQ(current()->value(), c.shown) << c.current << "/" << c.max;
    }
    // The one-argument form is capped to 0..100 as well: 250 shows 100 and -5 shows 0.
    m_strip->setProgressValue(250);
    EXPECT_EQ(current()->value(), 100);
    m_strip->setProgressValue(-5);
    EXPECT_EQ(current()->value(), 0);
    m_strip->setProgressValue(1, 4);
    EXPECT_EQ(current()->text(), QStringLiteral("Receiving Backup Data    (25%)"));
}

TEST_F(ProgressIndicatorTest, WithoutTotalProgressShowsOnlyTheCurrentBarAndCancel)
{
    ASSERT_TRUE(kyv::vyro::gui::connectToProgressIndicatorWithoutTotalProgress(m_button.get(), m_strip.get()));
    // Cancel is disabled first so the test can see that commandStarted leaves its enabled state
    // alone.
    m_strip->disableCancel();
    emit m_button->commandStarted(QVariant(QStringLiteral("Receiving Backup Data")));
    EXPECT_TRUE(m_strip->isVisible());
    EXPECT_FALSE(total()->isVisible());
    EXPECT_TRUE(current()->isVisible());
    EXPECT_TRUE(cancel()->isVisible());
    EXPECT_FALSE(cancel()->isEnabled()) << "the enabled state is left as it was";

    // A direct start shows the total bar again, which the attach without total progress had
    // hidden.
    m_strip->start(QVariant());  // no title: an empty one
    EXPECT_TRUE(total()->isVisible());
    EXPECT_TRUE(cancel()->isEnabled()) << "start enables Cancel again";
    // An empty title leaves only the suffix: four spaces and the percentage.
    EXPECT_EQ(current()->text(), QStringLiteral("    (0%)"));
    // Both bars must hold the same shared style object, compared by pointer.
    EXPECT_EQ(current()->style(), kyv::vyro::gui::sharedFusionStyle());
    EXPECT_EQ(total()->style(), kyv::vyro::gui::sharedFusionStyle());
}

TEST_F(ProgressIndicatorTest, CancelAnsweredNoSuspendsAndResumesOnly)
{
    zqtest::MessageBoxRecorder boxes;
    boxes.answers = {QMessageBox::No};
    QSignalSpy suspend(m_strip.get(), &CommandProgressIndicator::suspendChangeRequested);
    QSignalSpy cancelled(m_strip.get(), &CommandProgressIndicator::cancelRequested);
    m_strip->incrementCommandCountMax();
    m_strip->incrementCommandCountMax();
    m_strip->start(QStringLiteral("Sending"));
    bool suspendedWhileAsking = false;
    // Runs while the question is up, recording whether exactly one suspend(true) came before it.
    boxes.onShow = [&](const auto &) { suspendedWhileAsking = suspend.count() == 1 && suspend[0][0].toBool(); };

    QTest::mouseClick(cancel(), Qt::LeftButton);

    ASSERT_EQ(boxes.texts(), QStringList{QStringLiteral("Cancel?")});
    EXPECT_TRUE(suspendedWhileAsking);
    // Answering No still resumes: suspend(true) is followed by suspend(false), with no cancel
    // between.
    ASSERT_EQ(suspend.count(), 2);
    EXPECT_FALSE(suspend[1][0].toBool());
    EXPECT_EQ(cancelled.count(), 0);
    EXPECT_EQ(totalText(), QStringLiteral("0/2"));
}

TEST_F(ProgressIndicatorTest, CancelAnsweredYesCancelsBetweenSuspendAndResume)
{
    zqtest::MessageBoxRecorder boxes;
    boxes.answers = {QMessageBox::Yes};
    QStringList order;
    QObject::connect(m_strip.get(), &CommandProgressIndicator::suspendChangeRequested,
                     [&](bool on) { order << (on ? QStringLiteral("suspend") : QStringLiteral("resume")); });
    QObject::connect(m_strip.get(), &CommandProgressIndicator::cancelRequested, [&] { order << QStringLiteral("cancel"); });
    m_strip->start(QStringLiteral("Sending"));
    m_strip->requestCancel();
    // Yes emits cancel between the suspend and the resume.
    EXPECT_EQ(order, (QStringList{"suspend", "cancel", "resume"}));

    order.clear();
    // Without a confirmation there is no box and no suspend or resume, so the box count stays at
    // one.
    m_strip->requestCancelWithoutConfirm();
    EXPECT_EQ(order, QStringList{QStringLiteral("cancel")});
    EXPECT_EQ(boxes.shown.size(), 1);
}

TEST_F(ProgressIndicatorTest, QuestionOpenWhileTheStripHidesCountsAsNo)
{
    zqtest::MessageBoxRecorder boxes;
    boxes.answers = {QMessageBox::Yes};
    // Hiding the strip while the question is open makes the Yes count as No.
    boxes.onShow = [&](const auto &) { m_strip->hide(); };  // the last command ends meanwhile
    QSignalSpy cancelled(m_strip.get(), &CommandProgressIndicator::cancelRequested);
    QSignalSpy suspend(m_strip.get(), &CommandProgressIndicator::suspendChangeRequested);
    m_strip->start(QStringLiteral("Sending"));
    m_strip->requestCancel();
    EXPECT_EQ(cancelled.count(), 0);
    // The suspend and resume still come as a pair when the answer is dropped.
    EXPECT_EQ(suspend.count(), 2);
}

TEST_F(ProgressIndicatorTest, HooksOfACommandButtonPointAtTheStrip)
{
    kyv::vyro::gui::connectCancelerAndSuspender(m_button.get(), m_strip.get());
    EXPECT_EQ(m_button->m_commandHooks.canceller.data(), m_strip.get());
    EXPECT_EQ(m_button->m_commandHooks.suspender.data(), m_strip.get());
    // The leading 2 is the prefix Qt's SIGNAL macro puts on signal signatures, so these strings
    // work with string-based connect.
    EXPECT_STREQ(m_button->m_commandHooks.cancelSignal, "2cancelRequested()");
    EXPECT_STREQ(m_button->m_commandHooks.suspendSignal, "2suspendChangeRequested(bool)");

    // The hooks work as the communicator connects them to a command, by signature.
    QTimer running;
    // A long interval keeps the timer active unless the cancel hook stops it.
    running.start(100000);
    QWidget suspended;
    ASSERT_TRUE(QObject::connect(m_button->m_commandHooks.canceller, m_button->m_commandHooks.cancelSignal, &running, SLOT(stop())));
    // The suspend signal's bool goes straight into setDisabled, so true disables the widget.
    ASSERT_TRUE(QObject::connect(m_button->m_commandHooks.suspender, m_button->m_commandHooks.suspendSignal, &suspended, SLOT(setDisabled(bool))));
    emit m_strip->suspendChangeRequested(true);
    EXPECT_FALSE(suspended.isEnabled());
    m_strip->requestCancelWithoutConfirm();
    EXPECT_FALSE(running.isActive());
}

TEST_F(ProgressIndicatorTest, AProducerWithoutTheSignalsIsReported)
{
    QObject plain;
    // A plain QObject has neither signal, so the attach reports failure instead of connecting
    // nothing.
    EXPECT_FALSE(kyv::vyro::gui::connectToProgressIndicator(&plain, m_strip.get()));
}

}  // namespace
