/*
 * Tests for MessageDialog, covering error texts, the queued path that shows warnings later in the
 * GUI thread, confirmation questions and their answers, and a worker thread waiting on a question.
 * The fixture runs MessageDialog::initialize before each test and holds a
 * zqtest::MessageBoxRecorder; tests read the requested boxes from its shown list, set replies in
 * answers, and run code while a box is up through onShow. Warnings from request reach the recorder
 * only after the event loop runs, while confirmations and showErrorStatic reach it during the
 * call. The MessageDialogRealBoxTest tests use no recorder: setPresenter({}) leaves real
 * QMessageBox windows, which timers find and click.
 */
#include "messageboxrecorder.h"
#include "ui/messagedialog.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QEventLoop>
#include <QFontMetrics>
#include <QPointer>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <QThread>
#include <QTimer>

#include <gtest/gtest.h>

#include <atomic>
#include <memory>

// googletest finds a PrintTo overload by argument-dependent lookup, so it must sit in QString's
// namespace; these macros open Qt's namespace when Qt is built with one and expand to nothing
// otherwise.
QT_BEGIN_NAMESPACE
// Readable failure messages.
inline void PrintTo(const QString &s, std::ostream *os)
{
    *os << '"' << s.toStdString() << '"';
}
QT_END_NAMESPACE

using kyv::vyro::comm::CommandErrorCode;
using kyv::vyro::file::FileError;
using kyv::vyro::gui::MessageBoxRequest;
using kyv::vyro::gui::MessageDialog;

namespace {

class MessageDialogTest : public ::testing::Test
{
protected:
    void SetUp() override { MessageDialog::initialize(); }
    // Runs while the recorder is still a live member, so a request a test left posted is delivered
    // here and not to the next test's recorder.
    void TearDown() override { QCoreApplication::processEvents(); }

    // Runs the GUI event loop until cond holds or a generous deadline passes.
    template <typename Cond>
    static bool spinUntil(Cond cond)
    {
        // Ten seconds in total, with each processEvents call taking at most 20 ms, so cond is
        // checked often. The final cond() lets a success that came on the last round still count.
        QDeadlineTimer deadline(10000);
        while (!cond() && !deadline.hasExpired())
            QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        return cond();
    }

    zqtest::MessageBoxRecorder boxes;
};

struct CommandCase {
    CommandErrorCode::T code;
    // Both code and expected are checked in the loop: a null expected means the code must show no
    // box at all, even after the event loop runs.
    const char *expected;  // nullptr: no box
};

// Each code is requested with the same file name. Only codes whose text names a file take it:
// Format and SourceUnreadable add it after a line feed, while TargetUnwritable does not. None,
// Canceled, Unexpected, NoResult and the out-of-range value 42 show nothing. Every box shown is a
// Warning titled as an error, with only an Ok button and no default button.
TEST_F(MessageDialogTest, CommandErrorCodesMapToTheirTexts)
{
    const CommandCase cases[] = {
        {CommandErrorCode::None, nullptr},
        {CommandErrorCode::Communication, "Communication Error"},
        {CommandErrorCode::MemoryFull, "Memory Full"},
        {CommandErrorCode::Format, "File Format Error\nsong.ZPF"},
        {CommandErrorCode::RetryOver, "Communication Error"},
        {CommandErrorCode::Canceled, nullptr},
        {CommandErrorCode::SourceUnreadable, "File Read Error\nsong.ZPF"},
        {CommandErrorCode::TargetUnwritable, "File Write Error"},
        {CommandErrorCode::DataChanged, "Keyboard Data is Different"},
        {CommandErrorCode::SyncMaster, "MIDI Sync Mode Error\n\nPlease change\n\"SETTING -> MIDI -> Sync Mode\"\n"
                                       "to\n\"Off\" or \"Slave\".\nThen, please restart ZQ."},
        {CommandErrorCode::Unexpected, nullptr},
        {CommandErrorCode::NoResult, nullptr},
        {CommandErrorCode::T(42), nullptr},
    };
    for (const CommandCase &c : cases) {
        SCOPED_TRACE(testing::Message() << "code " << int(c.code));
        // Cleared each round so size() == 1 counts only the box of this code.
        boxes.shown.clear();
        MessageDialog::request(c.code, QStringLiteral("song.ZPF"));
        // request only posts the box, so nothing may be recorded until processEvents below.
        EXPECT_TRUE(boxes.shown.isEmpty()) << "shown only once the event loop runs";
        QCoreApplication::processEvents();
        if (!c.expected) {
            EXPECT_TRUE(boxes.shown.isEmpty());
            continue;
        }
        ASSERT_EQ(boxes.shown.size(), 1);
        const MessageBoxRequest &box = boxes.shown.first();
        EXPECT_EQ(box.text, QString::fromUtf8(c.expected));
        EXPECT_EQ(box.title, QStringLiteral("VALKO Brenvo Error"));
        EXPECT_EQ(box.icon, QMessageBox::Warning);
        EXPECT_EQ(box.buttons, QList<QMessageBox::StandardButton>{QMessageBox::Ok});
        EXPECT_EQ(box.defaultButton, QMessageBox::NoButton);
    }
}

struct TypeCase {
    int type;
    QVariant detail;
    const char *expected;  // nullptr: no box
};

// Checks two overloads. FileError values add the file name on a second line, and the value 9 shows
// nothing. The int overload takes a QVariant detail, and the type decides whether the detail is
// used.
TEST_F(MessageDialogTest, FileErrorsAndTypesWithAndWithoutDetail)
{
    const struct {
        FileError::E error;
        const char *expected;
    } fileCases[] = {
        {FileError::None, nullptr},
        {FileError::Read, "File Read Error\na.ZTN"},
        {FileError::Write, "File Write Error\na.ZTN"},
        {FileError::Format, "File Format Error\na.ZTN"},
        {FileError::ModelMismatch, "Model Name Mismatch\na.ZTN"},
        {FileError::TooLarge, "File Too Large\na.ZTN"},
        {FileError::E(9), nullptr},
    };
    for (const auto &c : fileCases) {
        SCOPED_TRACE(testing::Message() << "file error " << int(c.error));
        boxes.shown.clear();
        MessageDialog::request(c.error, QStringLiteral("a.ZTN"));
        QCoreApplication::processEvents();
        if (!c.expected) {
            EXPECT_TRUE(boxes.shown.isEmpty());
            continue;
        }
        ASSERT_EQ(boxes.shown.size(), 1);
        EXPECT_EQ(boxes.shown.first().text, QString::fromUtf8(c.expected));
    }

    // Worked cases: type 3 with the int 17 gives "File Write Error\n17", so the detail is turned
    // into text. Type 2 with an empty string gives no second line, the same as a null QVariant.
    // Type 4 with a QRect has no text form, so only the heading is left. Types 0, 12 and -1 show
    // no box.
    const TypeCase typeCases[] = {
        {0, QStringLiteral("x"), nullptr},
        {2, QString(""), "File Read Error"},              // non-null but empty: no line feed
        {2, QVariant(), "File Read Error"},
        {3, 17, "File Write Error\n17"},                  // converted to text
        {5, QStringLiteral("x"), "Already Running"},      // types without detail ignore it
        {6, QStringLiteral("x"), "Memory Full"},
        {8, QStringLiteral("big.ZPH"), "File Too Large\nbig.ZPH"},
        {9, QStringLiteral("x"), "Keyboard Data is Different"},
        {10, QStringLiteral("m.mid"), "Phrase Convert Error\nm.mid"},
        {4, QVariant::fromValue(QRect(1, 2, 3, 4)), "File Format Error"},  // no text form
        {12, QStringLiteral("x"), nullptr},
        {-1, QStringLiteral("x"), nullptr},
    };
    for (const TypeCase &c : typeCases) {
        SCOPED_TRACE(testing::Message() << "type " << c.type);
        boxes.shown.clear();
        MessageDialog::request(c.type, c.detail);
        QCoreApplication::processEvents();
        if (!c.expected) {
            EXPECT_TRUE(boxes.shown.isEmpty());
            continue;
        }
        ASSERT_EQ(boxes.shown.size(), 1);
        EXPECT_EQ(boxes.shown.first().text, QString::fromUtf8(c.expected));
    }
}

TEST_F(MessageDialogTest, ShowErrorStaticShowsAtOnce)
{
    // Unlike request, showErrorStatic reaches the recorder during the call, with no processEvents
    // needed.
    MessageDialog::showErrorStatic(MessageDialog::Type::AlreadyRunning, QVariant());
    EXPECT_EQ(boxes.texts(), QStringList{QStringLiteral("Already Running")});
}

// A worker thread calls request and ends. The box may appear only in the GUI thread, and only once
// that thread runs its event loop. The second processEvents shows that the one request gives
// exactly one box.
TEST_F(MessageDialogTest, RequestFromWorkerShowsOneBoxInGuiThread)
{
    QThread *boxThread = nullptr;
    boxes.onShow = [&](const MessageBoxRequest &) { boxThread = QThread::currentThread(); };
    std::unique_ptr<QThread> worker(QThread::create(
        [] { MessageDialog::request(CommandErrorCode::SourceUnreadable, QStringLiteral("b.ZDR")); }));
    worker->start();
    // A generous 60-second limit. The worker only posts a request, so it ends quickly unless the
    // request blocks.
    ASSERT_TRUE(worker->wait(60000));
    // The worker has finished, but the GUI thread has not yet processed its posted request.
    EXPECT_TRUE(boxes.shown.isEmpty());
    QCoreApplication::processEvents();
    EXPECT_EQ(boxes.texts(), QStringList{QStringLiteral("File Read Error\nb.ZDR")});
    EXPECT_EQ(boxThread, qApp->thread());
    QCoreApplication::processEvents();
    EXPECT_EQ(boxes.shown.size(), 1);
}

// The recorder cannot run a nested event loop, so onShow calls sendPostedEvents inside the first
// box. The depth counter limits this to the outermost box. The RetryOver request, which maps to
// the same communication text, is dropped while the first box is open, but Memory Full still shows
// on top of it.
TEST_F(MessageDialogTest, CommunicationErrorIsNotRepeatedWhileOpen)
{
    // While the first box is open its own event loop delivers the second request (and
    // an unrelated one, which does stack).
    int depth = 0;
    boxes.onShow = [&](const MessageBoxRequest &) {
        if (depth++ == 0)
            QCoreApplication::sendPostedEvents();
    };
    // A detail says what did not answer.
    MessageDialog::request(1, QStringLiteral("the request for X"));
    MessageDialog::request(CommandErrorCode::RetryOver, QVariant());
    MessageDialog::request(6);
    QCoreApplication::processEvents();
    EXPECT_EQ(boxes.texts(), (QStringList{QStringLiteral("Communication Error\nNot answered: the request for X"),
                                          QStringLiteral("Memory Full")}));
    QCoreApplication::processEvents();
    EXPECT_EQ(boxes.shown.size(), 2) << "the dropped request is not shown later either";

    // Once closed, the next one shows again.
    MessageDialog::request(1);
    QCoreApplication::processEvents();
    EXPECT_EQ(boxes.texts().count(QStringLiteral("Communication Error")), 1);
    EXPECT_EQ(boxes.shown.size(), 3);
}

struct ConfirmCase {
    const char *name;
    // The answer is cast to int so bool questions (0 or 1) and button questions (a StandardButton
    // value) can share one table.
    std::function<int()> call;  // the answer as int (bool or button)
    const char *text;
    QList<QMessageBox::StandardButton> buttons;
    QMessageBox::StandardButton defaultButton;
    QMessageBox::StandardButton answer;
    int expected;
};

// Each confirmation shows one Question box with the confirmation title, its own button list and
// default button, and returns a result mapped from the recorded answer. NoButton stands for a box
// closed without a button. For example, a closed confirm or confirmOverwrite gives false, a closed
// save question gives Cancel, and a closed confirmReplace gives No.
TEST_F(MessageDialogTest, ConfirmationsAskTheirQuestions)
{
    using B = QMessageBox;
    const QList<B::StandardButton> yesNo{B::Yes, B::No};
    const QList<B::StandardButton> save{B::Yes, B::No, B::Cancel};
    const ConfirmCase cases[] = {
        {"confirm yes", [] { return int(MessageDialog::confirm("Go on?")); }, "Go on?", yesNo, B::No, B::Yes, 1},
        {"confirm closed", [] { return int(MessageDialog::confirm("Go on?")); }, "Go on?", yesNo, B::No,
         B::NoButton, 0},
        {"data save", [] { return int(MessageDialog::confirmModifiedDataSave("Keep?")); }, "Keep?", save,
         B::Cancel, B::No, B::No},
        {"zwt save", [] { return int(MessageDialog::confirmModifiedZwtSave()); },
         "User Wave Tone Data has Changed.\nSave Changes?", save, B::Cancel, B::Yes, B::Yes},
        {"zwt save escaped", [] { return int(MessageDialog::confirmModifiedZwtSave()); },
         "User Wave Tone Data has Changed.\nSave Changes?", save, B::Cancel, B::NoButton, B::Cancel},
        {"package save", [] { return int(MessageDialog::confirmModifiedPackageSave()); },
         "Package Data has Changed.\nSave Changes?", save, B::Cancel, B::Cancel, B::Cancel},
        {"cancel", [] { return int(MessageDialog::confirmCancel(nullptr, nullptr)); }, "Cancel?", yesNo, B::No,
         B::Yes, 1},
        {"exit", [] { return int(MessageDialog::confirmExitAppOnProcessing()); }, "Exit?", yesNo, B::No, B::No, 0},
        {"reset", [] { return int(MessageDialog::confirmCurrentDataReset()); }, "Reset Current Data,\nSure?", yesNo,
         B::No, B::Yes, 1},
        {"package send", [] { return int(MessageDialog::confirmPackageSend("Live Set")); },
         "Send Package \"Live Set\",\nSure?", yesNo, B::No, B::Yes, 1},
        {"backup send", [] { return int(MessageDialog::confirmBackupSend("ZQ-M4_240101.ZAL")); },
         "Restore from \"ZQ-M4_240101.ZAL\",\nSure?", yesNo, B::No, B::Yes, 1},
        {"replace", [] { return int(MessageDialog::confirmReplace("Phrase Area U:001")); },
         "Replace Phrase Area U:001,\nSure?", {B::Yes, B::YesToAll, B::No, B::NoToAll}, B::No, B::NoToAll,
         B::NoToAll},
        {"replace closed", [] { return int(MessageDialog::confirmReplace("Phrase Area U:001")); },
         "Replace Phrase Area U:001,\nSure?", {B::Yes, B::YesToAll, B::No, B::NoToAll}, B::No, B::NoButton, B::No},
        {"overwrite", [] { return int(MessageDialog::confirmOverwrite("Set.ZPK")); },
         "\"Set.ZPK\" already exists.\nDo you want to replace it?", yesNo, B::No, B::Yes, 1},
        {"overwrite closed", [] { return int(MessageDialog::confirmOverwrite("Set.ZPK")); },
         "\"Set.ZPK\" already exists.\nDo you want to replace it?", yesNo, B::No, B::NoButton, 0},
    };
    for (const ConfirmCase &c : cases) {
        SCOPED_TRACE(c.name);
        boxes.shown.clear();
        // One answer per case, because each confirmation shows exactly one box.
        boxes.answers = {c.answer};
        EXPECT_EQ(c.call(), c.expected);
        ASSERT_EQ(boxes.shown.size(), 1);
        const MessageBoxRequest &box = boxes.shown.first();
        EXPECT_EQ(box.text, QString::fromUtf8(c.text));
        EXPECT_EQ(box.title, QStringLiteral("VALKO Brenvo Confirmation"));
        EXPECT_EQ(box.icon, QMessageBox::Question);
        EXPECT_EQ(box.buttons, c.buttons);
        EXPECT_EQ(box.defaultButton, c.defaultButton);
    }
}

// The exit question while a transfer runs counts its items in words that agree with the
// numbers.
TEST_F(MessageDialogTest, TheExitQuestionCountsTheItemsInAgreeingWords)
{
    struct Case {
        int done;
        int total;
        const char *stops;
    };
    // Worked cases: with 2 of 3 done, the verb is "are" and the single remaining item is "the
    // other one". With 0 of 1, the noun is "item is". With 3 of 3, the clause about untransferred
    // items is left out.
    const Case cases[] = {
        {1, 3, "1 of its 3 items is done, the other 2 are not transferred."},
        {2, 3, "2 of its 3 items are done, the other one is not transferred."},
        {0, 2, "0 of its 2 items are done, the other 2 are not transferred."},
        {0, 1, "0 of its 1 item is done, the other one is not transferred."},
        {3, 3, "3 of its 3 items are done."},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.stops);
        boxes.shown.clear();
        boxes.answers = {QMessageBox::No};
        // Answered No, so the call returns false, and only the text is checked.
        EXPECT_FALSE(MessageDialog::confirmExitAppOnProcessing(QStringLiteral("Sending Groove.ZAR"), c.done, c.total));
        ASSERT_EQ(boxes.shown.size(), 1);
        EXPECT_EQ(boxes.shown.first().text, QStringLiteral("A transfer is running: Sending Groove.ZAR.\nExiting cancels it; ")
                                                + QString::fromUtf8(c.stops) + QStringLiteral("\nExit?"));
    }
}

TEST_F(MessageDialogTest, ANameWithLineBreaksIsShownOnOneLine)
{
    // Each line-break character becomes one space, so "\r\n" gives two spaces, as between "Set"
    // and "Two". U+2028 and U+2029 count as line breaks too.
    const QString name = QStringLiteral("Live\nSet\r\nTwo\u2028Three\u2029.ZPK");
    const QString flat = QStringLiteral("Live Set  Two Three .ZPK");
    EXPECT_EQ(MessageDialog::oneLine(name), flat);
    EXPECT_EQ(MessageDialog::errorText(int(kyv::vyro::gui::MessageDialogType::FileRead), name),
              QStringLiteral("File Read Error\n") + flat);
    // A detail of several lines (a name, then why): each entry its own line, each flat,
    // empty ones left out.
    const QStringList lines{name, QString(), QStringLiteral("It is not a WAVE file.")};
    EXPECT_EQ(MessageDialog::errorText(int(kyv::vyro::gui::MessageDialogType::FileFormat), lines),
              QStringLiteral("File Format Error\n") + flat + QStringLiteral("\nIt is not a WAVE file."));
    // Three questions follow, one answer each. They are answered No so nothing further happens,
    // and only their texts are compared.
    boxes.answers = {QMessageBox::No, QMessageBox::No, QMessageBox::No};
    MessageDialog::confirmPackageSend(name);
    MessageDialog::confirmBackupSend(name);
    MessageDialog::confirmOverwrite(name);
    EXPECT_EQ(boxes.texts(), (QStringList{QStringLiteral("Send Package \"") + flat + QStringLiteral("\",\nSure?"),
                                          QStringLiteral("Restore from \"") + flat + QStringLiteral("\",\nSure?"),
                                          QStringLiteral("\"") + flat
                                              + QStringLiteral("\" already exists.\nDo you want to replace it?")}));
}

TEST_F(MessageDialogTest, ConfirmCancelClosesWhenTheCommandEndsFirst)
{
    QObject indicator;  // stands in for the progress strip; its signal for hided()
    // SIGNAL builds the signature string that confirmCancel is given, and the box request carries
    // it on as closeSignal, compared with STREQ.
    const char *hided = SIGNAL(objectNameChanged(QString));

    boxes.answers = {QMessageBox::Yes};
    // Changing the object name emits the watched signal while the question is still open. The call
    // must then return false even though the recorded answer is Yes.
    boxes.onShow = [&](const MessageBoxRequest &box) {
        EXPECT_EQ(box.closeSender, &indicator);
        EXPECT_STREQ(box.closeSignal, hided);
        indicator.setObjectName(QStringLiteral("ended"));
    };
    EXPECT_FALSE(MessageDialog::confirmCancel(&indicator, hided)) << "the command ended while the question was open";

    boxes.onShow = nullptr;
    boxes.answers = {QMessageBox::Yes};
    EXPECT_TRUE(MessageDialog::confirmCancel(&indicator, hided));
    // The signal fires between questions, and the next confirmCancel still follows only its own
    // answer.
    indicator.setObjectName(QStringLiteral("later"));  // no longer watched
    boxes.answers = {QMessageBox::No};
    EXPECT_FALSE(MessageDialog::confirmCancel(&indicator, hided));
}

// A worker thread calls confirmReplace, which must block until the GUI thread has shown the box
// and it has been answered. While blocked, the worker keeps emitting waitRequired. onShow waits
// for at least two ticks and checks that the worker has not returned yet.
TEST_F(MessageDialogTest, ConfirmReplaceFromWorkerBlocksAndTicks)
{
    // Atomic, because the tick lambda and the worker write these values while the GUI thread reads
    // them in spinUntil.
    std::atomic<int> ticks{0};
    std::atomic<bool> returned{false};
    QObject tickCounter;
    // A DirectConnection runs the counter in the thread that emits waitRequired, without needing
    // any event loop of the GUI thread to deliver it.
    QMetaObject::Connection tick = QObject::connect(MessageDialog::instance(), &MessageDialog::waitRequired,
                                                    &tickCounter, [&] { ++ticks; }, Qt::DirectConnection);

    QThread *boxThread = nullptr;
    boxes.answers = {QMessageBox::YesToAll};
    boxes.onShow = [&](const MessageBoxRequest &) {
        boxThread = QThread::currentThread();
        // The worker waits while the box is open, and keeps ticking.
        EXPECT_TRUE(spinUntil([&] { return ticks.load() >= 2; }));
        EXPECT_FALSE(returned.load());
    };
    QMessageBox::StandardButton answer = QMessageBox::NoButton;
    std::unique_ptr<QThread> worker(QThread::create([&] {
        answer = MessageDialog::confirmReplace(QStringLiteral("PCM Melody Area U:105"));
        returned = true;
    }));
    worker->start();
    // The GUI thread must keep processing events, or it would never show the question the worker
    // posted, and the worker would stay blocked.
    ASSERT_TRUE(spinUntil([&] { return returned.load(); }));
    ASSERT_TRUE(worker->wait(60000));
    QObject::disconnect(tick);

    EXPECT_EQ(answer, QMessageBox::YesToAll);
    EXPECT_EQ(boxThread, qApp->thread());
    EXPECT_EQ(boxes.texts(), QStringList{QStringLiteral("Replace PCM Melody Area U:105,\nSure?")});
}

// In the GUI thread the box is shown directly, so waitRequired is never emitted.
TEST_F(MessageDialogTest, ConfirmReplaceInGuiThreadDoesNotPoll)
{
    QSignalSpy ticks(MessageDialog::instance(), &MessageDialog::waitRequired);
    boxes.answers = {QMessageBox::Yes};
    EXPECT_EQ(MessageDialog::confirmReplace(QStringLiteral("DSP Area U:010")), QMessageBox::Yes);
    EXPECT_EQ(boxes.shown.size(), 1);
    EXPECT_EQ(ticks.count(), 0);
}

TEST_F(MessageDialogTest, SetConnectionRelaysWaitTicks)
{
    // Signal to signal, as the replace checker relays the ticks.
    QObject receiver;
    // Connects the instance's waitRequired to the receiver's destroyed signal. destroyed is used
    // as a relay target that can be emitted without deleting the receiver. The false call removes
    // the same connection, after which emitting waitRequired no longer reaches the spy.
    EXPECT_TRUE(MessageDialog::setConnection(true, SIGNAL(waitRequired()), &receiver, SIGNAL(destroyed())));
    QSignalSpy relayed(&receiver, &QObject::destroyed);
    emit MessageDialog::instance()->waitRequired();
    EXPECT_EQ(relayed.count(), 1);
    EXPECT_TRUE(MessageDialog::setConnection(false, SIGNAL(waitRequired()), &receiver, SIGNAL(destroyed())));
    emit MessageDialog::instance()->waitRequired();
    EXPECT_EQ(relayed.count(), 1);
}

// A box whose text is one word is still wide enough for its whole title.
TEST(MessageDialogRealBoxTest, ABoxIsWideEnoughForItsTitle)
{
    // No fixture here, so createBox makes a real box, which is shown and laid out. Its width must
    // fit the title in a bold title-bar font plus 150 pixels, and also reach minimumBoxWidth for
    // that title.
    MessageBoxRequest request;
    request.icon = QMessageBox::Warning;
    request.title = QStringLiteral("VALKO Brenvo Error");
    request.text = QStringLiteral("Error");
    request.buttons = {QMessageBox::Ok};
    std::unique_ptr<QMessageBox> box = MessageDialog::createBox(request);
    box->show();
    QCoreApplication::processEvents();
    QFont titleFont = QApplication::font("QMdiSubWindowTitleBar");
    titleFont.setBold(true);
    EXPECT_GE(box->width(), QFontMetrics(titleFont).horizontalAdvance(request.title) + 150);
    EXPECT_GE(box->width(), MessageDialog::minimumBoxWidth(request.title));
    box->hide();
}

TEST(MessageDialogRealBoxTest, DefaultPresenterRunsAQMessageBox)
{
    MessageDialog::initialize();
    // An empty presenter leaves the default, so a real QMessageBox runs modally.
    MessageDialog::setPresenter({});
    // Click Yes to All in the real box once it is up.
    QString seenTitle;
    QList<QString> seenButtons;
    bool defaultIsNo = false;
    // confirmReplace blocks in the box's modal loop, so this zero-delay timer fires inside that
    // loop while the box is the active modal widget.
    QTimer::singleShot(0, [&] {
        auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
        // ASSERT_NE only returns from the lambda, so on failure no button is clicked.
        ASSERT_NE(box, nullptr);
        seenTitle = box->windowTitle();
        for (QAbstractButton *b : box->buttons())
            seenButtons.append(b->text());
        defaultIsNo = box->defaultButton() == box->button(QMessageBox::No);
        box->button(QMessageBox::YesToAll)->click();
    });
    EXPECT_EQ(MessageDialog::confirmReplace(QStringLiteral("Solo Synth Area U:007")), QMessageBox::YesToAll);
    EXPECT_EQ(seenTitle, QStringLiteral("VALKO Brenvo Confirmation"));
    EXPECT_EQ(seenButtons.size(), 4);
    EXPECT_TRUE(defaultIsNo);
}

}  // namespace

namespace {
TEST(MessageDialogRealBoxTest, CommunicationErrorBoxIsNotStacked)
{
    // Two communication requests are posted. With a real box, the second arrives while the first
    // is open and must be dropped, not shown afterwards.
    MessageDialog::initialize();
    MessageDialog::setPresenter({});
    int opened = 0;
    // QPointer becomes null once the box it watches is destroyed, so a null last means the box is
    // gone.
    QPointer<QWidget> last;
    QTimer closer;
    closer.setInterval(20);
    QObject::connect(&closer, &QTimer::timeout, [&] {
        auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
        if (!box)
            return;
        if (box != last.data()) {
            ++opened;
            last = box;
            // The box is clicked only on the next 20 ms tick after it is first seen.
            return;  // leave it open one more round, so queued requests arrive meanwhile
        }
        box->button(QMessageBox::Ok)->click();
    });
    closer.start();
    MessageDialog::request(1);
    MessageDialog::request(1);
    QDeadlineTimer deadline(10000);
    // The loop waits until one box has opened and been destroyed, or the deadline passes.
    while (!(opened == 1 && last.isNull()) && !deadline.hasExpired())
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    // Give a wrongly queued second box the chance to come up.
    for (int i = 0; i < 10; ++i)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    EXPECT_EQ(opened, 1);
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
}
}  // namespace
