/*
 * Drives the check page's transfer widget against the fixture's simulated keyboard through the
 * widget's named children, and checks the debug lines it writes, the areas the keyboard stores and
 * the messages the computer sent. Each test gets a fresh page connected to the fixture's
 * communicator; helpers pick combo entries by their text, set area numbers on faders, click
 * buttons and wait for a new finish line in the log. Sending is only possible once something was
 * received, so each send test first receives, then sends and compares the keyboard's stored bytes.
 * Faults injected into the simulator cover rejected and unanswered exchanges.
 */
#include "check/transferforcheckwidget.h"

#include "checktesthelpers.h"
#include "comm/commandqueue.h"
#include "editor/simplefader.h"
#include "keyboardwaitwatch.h"
#include "midi/sysex.h"

#include <QCheckBox>
#include <QComboBox>
#include <QInputDevice>
#include <QLabel>
#include <QPointingDevice>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <QTextEdit>

#include <gtest/gtest.h>

namespace {

namespace PS = kyv::vyro::sysex::PS;
using kyv::ted::gui::SimpleFader;
using kyv::vyro::gui::TransferForCheckWidget;

class TransferForCheckTest : public zqtest::SimKeyboardTest
{
protected:
    void SetUp() override
    {
        SimKeyboardTest::SetUp();
        // The page is created after the base SetUp so that the communicator it is given already
        // exists.
        m_page = std::make_unique<TransferForCheckWidget>();
        m_page->setKeyboardCommunicator(m_comm);
    }
    void TearDown() override
    {
        // Queued work is drained while the page still exists, and the page goes before the base
        // TearDown, the reverse of the SetUp order.
        drain();
        m_page.reset();
        SimKeyboardTest::TearDown();
    }

    template<typename T>
    T *child(const char *name) const
    {
        // findChild searches all descendants by object name; a missing child is recorded as a
        // failure with its name, but the null pointer is still returned.
        T *found = m_page->findChild<T *>(QLatin1String(name));
        EXPECT_NE(found, nullptr) << name;
        return found;
    }
    QPushButton *button(const char *name) const { return child<QPushButton>(name); }
    void choose(const char *combo, const QString &text)
    {
        QComboBox *box = child<QComboBox>(combo);
        const int index = box->findText(text);
        // findText gives -1 for text that is not in the list; ASSERT_GE leaves only this helper,
        // not the calling test.
        ASSERT_GE(index, 0) << text.toStdString();
        box->setCurrentIndex(index);
    }
    // Waits for the debug line that ends a transfer.
    bool waitLine(const QString &word, int count = 1)
    {
        // qWaitFor keeps processing events while it polls, for up to 60 seconds; the log keeps
        // lines from earlier transfers, hence a count rather than a single match.
        return QTest::qWaitFor([&] { return m_log.count(word) >= count; }, 60000);
    }
    // Receives one area into the page.
    void receiveArea(const QString &category, const QString &memType, quint64 number)
    {
        choose("categorySelect", category);
        choose("receiveMemTypeSelect", memType);
        child<SimpleFader>("receivePsNumber")->setValue(number);
        // Counting before the click makes the wait look for a new line: with one earlier "Receive
        // Finish:", before is 1 and the wait needs 2, so a second receive in one test cannot be
        // satisfied by the first one's line.
        const int before = m_log.count(QStringLiteral("Receive Finish:"));
        button("receiveButton")->click();
        ASSERT_TRUE(waitLine(QStringLiteral("Receive Finish:"), before + 1)) << m_log.dump().toStdString();
    }
    void sendTo(const QString &memType, quint64 number)
    {
        choose("sendMemType", memType);
        child<SimpleFader>("sendPsNumber")->setValue(number);
        const int before = m_log.count(QStringLiteral("send Finish:"));
        button("sendButton")->click();
        ASSERT_TRUE(waitLine(QStringLiteral("send Finish:"), before + 1)) << m_log.dump().toStdString();
        // After the finish line, draining and waiting for the keyboard to go idle make sure its
        // stored areas and transcript are complete before the test looks at them.
        drain();
        m_keyboard->waitIdle(60000);
    }
    // Category selections (system parameter 25) the computer sent after the last message
    // of a bulk session. A bulk send selects its own target before the session starts;
    // these are the ones that follow it.
    QList<zqtest::ParamMessage> categorySelections() const
    {
        using namespace kyv::vyro::sysex;
        QList<zqtest::ParamMessage> found;
        for (const QByteArray &message : sent()) {
            // Byte 5 holds the message's action; a message of five bytes or fewer gets -1, which
            // matches no action.
            const int action = message.size() > 5 ? static_cast<unsigned char>(message[5]) : -1;
            // Any session start, header, end or exit message empties the list, so for SBS, IPS 25,
            // HBS, EBS, IPS 25 only the last selection remains.
            if (action == SBS || action == HBS || action == ESS || action == EBS || action == EXI)
                found.clear();
            const zqtest::ParamMessage m = zqtest::ParamMessage::parse(message);
            if (m.is(IPS, PS::System, 25))
                found << m;
        }
        return found;
    }

    // Collects the debug lines the page writes; waits and expectations count the lines that
    // contain a given word.
    zqtest::DebugLineRecorder m_log;
    std::unique_ptr<TransferForCheckWidget> m_page;
};

TEST_F(TransferForCheckTest, AFreshPageOffersToneUserAndNothingToSend)
{
    EXPECT_EQ(child<QComboBox>("categorySelect")->currentText(), QStringLiteral("TONE"));
    // The category list holds 14 entries.
    EXPECT_EQ(child<QComboBox>("categorySelect")->count(), 14);
    EXPECT_EQ(child<QComboBox>("receiveMemTypeSelect")->currentText(), QStringLiteral("User"));
    const SimpleFader *fader = child<SimpleFader>("receivePsNumber");
    EXPECT_EQ(fader->value(), 0u);
    // The area fader runs from 0 to the last User area of Tone, that is userCount - 1.
    EXPECT_EQ(fader->maximum(), quint64(PS::PsUtility::categoryInfo(PS::Tone).userCount - 1));
    EXPECT_TRUE(button("receiveButton")->isEnabled());
    EXPECT_FALSE(button("sendButton")->isEnabled()) << "nothing was received yet";
    EXPECT_FALSE(button("allSendButton")->isEnabled());
    EXPECT_TRUE(child<QLabel>("sendCategory")->text().isEmpty());
    // Construction reports the category's text, its number, then both area numbers.
    m_log.clear();
    // A second page on the stack, separate from the fixture's page, so its constructor's lines can
    // be compared on their own.
    TransferForCheckWidget fresh;
    EXPECT_EQ(m_log.all(), (QStringList{QStringLiteral("\"TONE\""), QStringLiteral("3"), QStringLiteral("0"),
                                        QStringLiteral("0")}));
}

// An area is shown as plain lower-case hex and goes back byte for byte; the send targets
// the category the bytes came as, even after the list moved on, and selects that category
// on the keyboard only after a successful send to User memory.
TEST_F(TransferForCheckTest, AReceivedAreaGoesBackByteIdentical)
{
    const QByteArray block = zqtest::checkPageBlock('\x90');
    m_keyboard->setArea(PS::Tone, PS::Store, 3, block, QStringLiteral("Checked"));
    receiveArea(QStringLiteral("TONE"), QStringLiteral("Store"), 3);
    // toHex writes two lower-case digits per byte with no separators, so a byte 0x90 appears as
    // "90".
    EXPECT_EQ(child<QTextEdit>("receiveText")->toPlainText(), QString::fromLatin1(block.toHex()));
    EXPECT_TRUE(child<QTextEdit>("receiveText")->toPlainText().contains(QStringLiteral("90")));
    EXPECT_EQ(child<QLabel>("sendCategory")->text(), QStringLiteral("Tone"));
    ASSERT_TRUE(button("sendButton")->isEnabled());

    // Moving the category list to DSP after the receive must not change the send target, which
    // stays Tone.
    choose("categorySelect", QStringLiteral("DSP"));
    m_keyboard->clearTranscript();
    sendTo(QStringLiteral("Store"), 17);
    EXPECT_EQ(m_keyboard->areaData(PS::Tone, PS::Store, 17), block);
    // The Store send wrote Tone Store 17 and created no DSP area with that number.
    EXPECT_FALSE(m_keyboard->areaExists(PS::Dsp, PS::Store, 17));
    EXPECT_EQ(child<QTextEdit>("sendText")->toPlainText(), QString::fromLatin1(block.toHex()));
    EXPECT_EQ(m_log.count(QStringLiteral("No Error")), 1) << m_log.dump().toStdString();
    EXPECT_TRUE(categorySelections().isEmpty()) << "a send to Store selects nothing";
    EXPECT_EQ(m_log.count(QStringLiteral("SYSTEM_PS_CATEGORY_ID:")), 0);

    m_keyboard->clearTranscript();
    // Only this send to User memory is expected to be followed by a category selection.
    sendTo(QStringLiteral("User"), 2);
    EXPECT_EQ(m_keyboard->areaData(PS::Tone, PS::User, 2), block);
    const QList<zqtest::ParamMessage> selections = categorySelections();
    ASSERT_EQ(selections.size(), 1);
    EXPECT_EQ(selections[0].value, unsigned(PS::Tone));
    // System parameter 25 on the keyboard now holds Tone.
    EXPECT_EQ(m_keyboard->parameter(PS::System, 25), unsigned(PS::Tone));
    // The log line pairs the id with 3, the same number the constructor reported for TONE.
    EXPECT_EQ(m_log.containing({QStringLiteral("SYSTEM_PS_CATEGORY_ID:"), QStringLiteral("3")}).size(), 1);
}

TEST_F(TransferForCheckTest, AFailedSendSelectsNothing)
{
    const QByteArray block = zqtest::checkPageBlock('a');
    m_keyboard->setArea(PS::Tone, PS::User, 1, block);
    receiveArea(QStringLiteral("TONE"), QStringLiteral("User"), 1);
    // The keyboard answers the bulk session's SBS with a rejection, so the send ends in an error.
    kyv::vyro::midi::sim::SimFault reject;
    reject.kind = kyv::vyro::midi::sim::SimFault::Rjc;
    reject.action = kyv::vyro::sysex::SBS;
    m_keyboard->injectFault(reject);
    m_keyboard->clearTranscript();
    sendTo(QStringLiteral("User"), 0);
    EXPECT_EQ(m_log.count(QStringLiteral("Error")), 1) << m_log.dump().toStdString();
    EXPECT_EQ(m_log.count(QStringLiteral("No Error")), 0);
    EXPECT_TRUE(categorySelections().isEmpty());
    // The User area 0 did not receive the block, since the session was refused.
    EXPECT_NE(m_keyboard->areaData(PS::Tone, PS::User, 0), block);
}

// A receive that fails leaves the page as it was: nothing shown, still nothing to send.
TEST_F(TransferForCheckTest, AFailedReceiveKeepsSendDisabled)
{
    m_keyboard->setArea(PS::Tone, PS::User, 1, zqtest::checkPageBlock('b'));
    kyv::vyro::midi::sim::SimFault reject;
    reject.kind = kyv::vyro::midi::sim::SimFault::Rjc;
    // No action is chosen for this rejection, and the receive that follows has to end without
    // data.
    m_keyboard->injectFault(reject);
    receiveArea(QStringLiteral("TONE"), QStringLiteral("User"), 1);
    EXPECT_TRUE(child<QTextEdit>("receiveText")->toPlainText().isEmpty());
    EXPECT_FALSE(button("sendButton")->isEnabled());
    EXPECT_TRUE(child<QLabel>("sendCategory")->text().isEmpty());
    // A click that reaches the slot anyway queues nothing.
    QMetaObject::invokeMethod(m_page.get(), "on_sendButton_clicked");
    // The slot queued no heavy command, because nothing was received.
    EXPECT_TRUE(m_comm->queue().isEmpty(kyv::vyro::comm::CommandQueue::Heavy));
}

// A memory type without areas switches the transfer off instead of offering every number.
TEST_F(TransferForCheckTest, AMemoryTypeWithoutAreasOffersNoTransfer)
{
    struct Case {
        QString category, memType;
        bool areas;
    };
    // Each case names a category and memory type and whether that pair has areas to transfer.
    const Case cases[] = {
        {QStringLiteral("DRAWBAR"), QStringLiteral("User"), false},
        {QStringLiteral("STEPSEQ"), QStringLiteral("User"), false},
        {QStringLiteral("SPEC"), QStringLiteral("Store"), false},
        {QStringLiteral("STEPSEQ"), QStringLiteral("Store"), true},
        {QStringLiteral("TONE"), QStringLiteral("Preset"), true},
    };
    SimpleFader *fader = child<SimpleFader>("receivePsNumber");
    for (const Case &c : cases) {
        choose("categorySelect", c.category);
        choose("receiveMemTypeSelect", c.memType);
        SCOPED_TRACE((c.category + QLatin1Char(' ') + c.memType).toStdString());
        EXPECT_EQ(button("receiveButton")->isEnabled(), c.areas);
        // Even with no areas, the fader's maximum stays small instead of opening the whole number
        // range.
        EXPECT_LT(fader->maximum(), 1000u);
        // Setting the largest quint64 checks that the fader clamps its value below 1000.
        fader->setValue(~quint64(0));
        EXPECT_LT(fader->value(), 1000u);
    }
    // The backup needs no area number.
    choose("categorySelect", QStringLiteral("ALL"));
    choose("receiveMemTypeSelect", QStringLiteral("User"));
    EXPECT_TRUE(button("receiveButton")->isEnabled());

    // The send side follows the received category's areas of the memory type chosen there.
    m_keyboard->setArea(PS::Spec, PS::User, 0, zqtest::checkPageBlock('s'));
    receiveArea(QStringLiteral("SPEC"), QStringLiteral("User"), 0);
    choose("sendMemType", QStringLiteral("Store"));
    EXPECT_FALSE(button("sendButton")->isEnabled());
    // SPEC has no Store areas, so the send fader's maximum falls to 0 and send is disabled.
    EXPECT_EQ(child<SimpleFader>("sendPsNumber")->maximum(), 0u);
    choose("sendMemType", QStringLiteral("User"));
    EXPECT_TRUE(button("sendButton")->isEnabled());
}

TEST_F(TransferForCheckTest, ABackupEnablesAllSendAndTheRestoreIsIdentical)
{
    QByteArray original;
    // One block per backup part, each with the size the layout gives for it.
    const QList<quint32> sizes = m_keyboard->layout().allDataBlockSizes;
    for (qsizetype i = 0; i < sizes.size(); ++i) {
        // Each part gets its own fill from i * 13 converted to char, so part 2 uses 26; the parts
        // are appended in order to build the expected backup.
        const QByteArray block = zqtest::checkPageBlock(char(i * 13), int(sizes[i]));
        m_keyboard->setArea(PS::All, PS::Store, quint32(i), block);
        original += block;
    }
    button("allReceiveButton")->click();
    ASSERT_TRUE(waitLine(QStringLiteral("All Receive Finish"))) << m_log.dump().toStdString();
    EXPECT_EQ(m_log.count(QStringLiteral("ALL Receive")), 1);
    EXPECT_EQ(m_log.count(QStringLiteral("Error")), 0);
    EXPECT_TRUE(button("allSendButton")->isEnabled());
    // The finished backup renames its button and shows a fixed text instead of hex.
    EXPECT_EQ(button("allReceiveButton")->text(), QStringLiteral("All Received"));
    EXPECT_EQ(child<QTextEdit>("receiveText")->toPlainText(), QStringLiteral("All Data Received"));
    EXPECT_EQ(child<QLabel>("sendCategory")->text(), QStringLiteral("All"));
    ASSERT_TRUE(button("sendButton")->isEnabled());

    // Emptying every area makes the restore rewrite all of them, so leftover data cannot pass the
    // comparison.
    m_keyboard->clearAllAreas();
    // With All as the received category, the ordinary send button carries out the whole restore.
    button("sendButton")->click();
    ASSERT_TRUE(waitLine(QStringLiteral("All Send Finish"))) << m_log.dump().toStdString();
    EXPECT_EQ(m_log.count(QStringLiteral("All Send Start")), 1);
    m_keyboard->waitIdle(60000);
    QByteArray restored;
    for (qsizetype i = 0; i < sizes.size(); ++i)
        restored += m_keyboard->areaData(PS::All, PS::Store, quint32(i));
    EXPECT_TRUE(restored == original);
}

TEST_F(TransferForCheckTest, TheSessionQueryShowsTheAnswer)
{
    const struct {
        unsigned int value;
        const char *shown;
    } cases[] = {{1, "OK"}, {0, "NG"}, {2, "NOW"}, {3, "ERR"}};
    QLabel *label = child<QLabel>("sendEnableLabel");
    for (const auto &c : cases) {
        m_keyboard->setParameter(PS::System, 40, c.value);
        // The label is blanked before each click so that text from the previous case cannot pass.
        label->setText(QString());
        button("sendEnable")->click();
        EXPECT_EQ(label->text(), QLatin1String(c.shown)) << c.value;
    }
    // A request without an answer is an error, not a closed session.
    m_keyboard->setParameter(PS::System, 40, 0);
    kyv::vyro::midi::sim::SimFault lost;
    lost.kind = kyv::vyro::midi::sim::SimFault::NoAnswer;
    lost.action = kyv::vyro::sysex::IPR;
    m_keyboard->injectFault(lost);
    button("sendEnable")->click();
    EXPECT_EQ(label->text(), QStringLiteral("ERR"));
}

// The query waits for the keyboard as the program's other keyboard waits do: the windows
// answer the window system meanwhile, and a click made elsewhere during it is refused
// instead of carried out afterwards.
TEST_F(TransferForCheckTest, TheSessionQueryWaitsWithTheWindowsAliveAndRefusesInputMadeDuringIt)
{
    QInputDevice::primaryKeyboard();
    QPointingDevice::primaryPointingDevice();
    m_page->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(m_page.get()));
    // A second window that is to receive a click while the page waits for the keyboard.
    QCheckBox elsewhere(QStringLiteral("elsewhere"));
    elsewhere.resize(120, 40);
    elsewhere.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&elsewhere));
    m_keyboard->setParameter(PS::System, 40, 1);
    QLabel *label = child<QLabel>("sendEnableLabel");
    label->setText(QString());
    drain();
    m_keyboard->clearTranscript();

    // The watch runs the click and tries a click at (10, 20) in the other window while the
    // keyboard request is pending.
    zqtest::KeyboardWaitWatch watch(*m_keyboard, elsewhere.windowHandle(), QPoint(10, 20));
    watch.run([&] { button("sendEnable")->click(); });

    ASSERT_TRUE(watch.asked()) << "the keyboard was asked nothing";
    // The window checks apply only when that click was made within the wait.
    if (watch.userInTime()) {
        EXPECT_TRUE(watch.paintedDuringAction()) << "the window system waited for the whole query";
        EXPECT_FALSE(elsewhere.isChecked()) << "a click made during the wait was carried out after it";
    }
    EXPECT_TRUE(watch.unwaited().isEmpty())
        << "requests made with nothing pumping: " << watch.unwaited().join(QLatin1Char(' ')).toStdString();
    // No waiting notifier window is left after the query.
    EXPECT_EQ(kyv::vyro::gui::WaitingNotifierWindow::count(), 0);
    EXPECT_EQ(label->text(), QStringLiteral("OK"));
    // One question, nothing else (drain's own request aside).
    drain();
    QStringList exchanged;
    for (const zqtest::ParamMessage &m : sentParams()) {
        // IPR for System parameter 3 is drain's own request and is left out of the comparison.
        if (!m.is(kyv::vyro::sysex::IPR, PS::System, 3))
            exchanged << QStringLiteral("%1 %2:%3").arg(m.action).arg(m.category).arg(m.id);
    }
    // The only other message expected is one IPR for category 0, id 40.
    EXPECT_EQ(exchanged.join(QLatin1Char(' ')).toStdString(),
              QStringLiteral("%1 0:40").arg(kyv::vyro::sysex::IPR).toStdString());
}

TEST_F(TransferForCheckTest, ASuspendButtonTogglesItsSide)
{
    const struct {
        const char *button;
        // A pointer to the page's bool signal for each side, so one spy loop covers both.
        void (TransferForCheckWidget::*signal)(bool);
        const char *line;
    } sides[] = {{"receiveSuspend", &TransferForCheckWidget::receiveSuspend, "Receive Suspend"},
                 {"sendSuspend", &TransferForCheckWidget::sendSuspend, "Send Susupend"}};
    for (const auto &side : sides) {
        QSignalSpy spy(m_page.get(), side.signal);
        button(side.button)->click();
        EXPECT_EQ(button(side.button)->text(), QStringLiteral("Suspending"));
        button(side.button)->click();
        // Two clicks give two emissions, true when suspending starts and false when it ends.
        ASSERT_EQ(spy.count(), 2);
        EXPECT_TRUE(spy[0][0].toBool());
        EXPECT_FALSE(spy[1][0].toBool());
        EXPECT_EQ(button(side.button)->text(), QStringLiteral("suspend"));
        // Each click writes that side's line once.
        EXPECT_EQ(m_log.count(QLatin1String(side.line)), 2);
    }
}

}  // namespace
