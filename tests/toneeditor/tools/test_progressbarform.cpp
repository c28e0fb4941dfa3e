// The progress window and the messenger it follows: the bar, the confirmed cancel and
// the window's life after closing.
#include "toneeditor/tools/heavyprocessmessenger.h"
#include "toneeditor/tools/progressbarform.h"

#include "messageboxrecorder.h"

#include <QPointer>
#include <QProgressBar>
#include <QPushButton>
#include <QSignalSpy>

#include <gtest/gtest.h>

#include <thread>

namespace {

using kyv::ted::data::HeavyProcessMessenger;
using kyv::ted::gui::ProgressBarForm;

// Looks the Cancel button up by its object name "cancel"; if the button is renamed this returns
// null and every test that clicks it crashes.
QPushButton *cancelButton(ProgressBarForm &form)
{
    return form.findChild<QPushButton *>(QStringLiteral("cancel"));
}

// A fresh window has the bar at 24 before any messenger reports, and subject and cancelable can
// both be changed later.
TEST(ProgressBarForm, StartsWithItsSubjectAndTheBarAt24)
{
    ProgressBarForm form;
    EXPECT_EQ(form.subject(), QStringLiteral("Progress"));
    EXPECT_EQ(form.progress(), 24);
    EXPECT_TRUE(form.cancelable());
    EXPECT_FALSE(form.autoDeleteOnClose());
    EXPECT_EQ(form.windowTitle(), QStringLiteral("Form"));
    EXPECT_EQ(form.size(), QSize(400, 85));

    form.setSubject(QStringLiteral("Wave data"));
    form.setCancelable(false);
    EXPECT_EQ(form.subject(), QStringLiteral("Wave data"));
    EXPECT_FALSE(form.cancelable());
}

// A double is taken as a fraction of 1 and shown as a percentage cut toward zero: 0.999 gives
// 99.9, shown as 99, and 0.0099 gives 0.99, shown as 0.
TEST(ProgressBarForm, FractionsTruncateTowardZero)
{
    const struct {
        double fraction;
        int shown;
    } cases[] = {{0.0, 0}, {0.5, 50}, {0.999, 99}, {0.0099, 0}, {1.0, 100}};
    ProgressBarForm form;
    for (const auto &c : cases) {
        form.setProgress(c.fraction);
        EXPECT_EQ(form.progress(), c.shown) << c.fraction;
    }
    // An integer is taken as the percentage itself: 37 shows as 37, not as a fraction scaled by
    // 100.
    form.setProgress(37);
    EXPECT_EQ(form.progress(), 37);
}

TEST(ProgressBarForm, CancelAsksAndOnlyYesCancelsTheMessenger)
{
    // NoButton is the answer of a box closed without choosing; it must act as No does.
    const QMessageBox::StandardButton answers[] = {QMessageBox::No, QMessageBox::NoButton, QMessageBox::Yes};
    for (QMessageBox::StandardButton answer : answers) {
        ProgressBarForm form;
        HeavyProcessMessenger messenger;
        form.connectToMessenger(&messenger);
        form.show();
        QSignalSpy clicked(&form, &ProgressBarForm::cancelClicked);
        QSignalSpy canceled(&messenger, &HeavyProcessMessenger::cancelSignal);
        zqtest::MessageBoxRecorder boxes;
        // The recorder hands this answer back to the question box that the click raises.
        boxes.answers = {answer};

        cancelButton(form)->click();

        ASSERT_EQ(boxes.shown.size(), 1) << answer;
        EXPECT_EQ(boxes.shown[0].text, QStringLiteral("Cancel ?"));
        EXPECT_EQ(boxes.shown[0].buttons,
                  (QList<QMessageBox::StandardButton>{QMessageBox::Yes, QMessageBox::No}));
        // Only Yes passes the cancel on: it gives one cancelClicked, one cancelSignal from the
        // messenger and a hidden window. No and NoButton leave all three as they were.
        const bool yes = answer == QMessageBox::Yes;
        EXPECT_EQ(clicked.size(), yes ? 1 : 0) << answer;
        EXPECT_EQ(canceled.size(), yes ? 1 : 0) << answer;
        EXPECT_EQ(form.isVisible(), !yes) << answer;
        // The window passes the cancel on as a signal; the flag is the messenger's own.
        EXPECT_FALSE(messenger.isCanceled());
    }
}

TEST(ProgressBarForm, ClosingDeletesTheWindowOnlyWhenAsked)
{
    for (bool autoDelete : {false, true}) {
        // QPointer turns null when the window is deleted, which is how the test sees the deletion.
        QPointer<ProgressBarForm> form = new ProgressBarForm;
        form->setAutoDeleteOnClose(autoDelete);
        form->show();
        zqtest::MessageBoxRecorder boxes;
        boxes.answers = {QMessageBox::Yes};
        cancelButton(*form)->click();
        // A pending deleteLater is a posted DeferredDelete event; flushing those events here makes
        // the deletion happen now or not at all.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_EQ(form.isNull(), autoDelete);
        if (form) {
            // Its own close button closes it the same way.
            form->show();
            // Switching auto-delete on and closing also deletes the window the first pass kept, so
            // neither pass leaks it.
            form->setAutoDeleteOnClose(true);
            form->close();
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
            EXPECT_TRUE(form.isNull());
        }
    }
}

TEST(ProgressBarForm, FollowsAMessengerOnAnotherThread)
{
    ProgressBarForm form;
    HeavyProcessMessenger messenger;
    form.connectToMessenger(&messenger);
    // The signal is emitted from a thread other than the window's, so the connection delivers it
    // as a queued call.
    std::thread worker([&messenger] { emit messenger.progressSignal(0.5); });
    worker.join();
    // Queued to the window's thread: nothing moves until the event loop runs.
    EXPECT_EQ(form.progress(), 24);
    // Spins the event loop for at most 60 s until the queued 0.5 shows as 50.
    QTRY_COMPARE_WITH_TIMEOUT(form.progress(), 50, 60000);
}

TEST(HeavyProcessMessenger, CancelSetsTheFlagAndSignalsInitializeClears)
{
    HeavyProcessMessenger messenger;
    EXPECT_FALSE(messenger.isCanceled());
    QSignalSpy canceled(&messenger, &HeavyProcessMessenger::cancelSignal);
    // emitCancel sets the flag and emits cancelSignal once; initialize clears the flag again, so
    // one messenger can serve another run.
    messenger.emitCancel();
    EXPECT_TRUE(messenger.isCanceled());
    EXPECT_EQ(canceled.size(), 1);
    messenger.initialize();
    EXPECT_FALSE(messenger.isCanceled());
}

}  // namespace
