#include "check/multipletransferforcheckwidget.h"

#include "checktesthelpers.h"
#include "comm/commandqueue.h"
#include "editor/simplefader.h"
#include "midi/sysex.h"

#include <QCheckBox>
#include <QComboBox>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <QTextEdit>

#include <gtest/gtest.h>

namespace {

namespace PS = kyv::vyro::sysex::PS;
using kyv::ted::gui::SimpleFader;
using kyv::vyro::gui::MultipleTransferForCheckWidget;

class MultipleTransferForCheckTest : public zqtest::SimKeyboardTest
{
protected:
    void SetUp() override
    {
        SimKeyboardTest::SetUp();
        m_page = std::make_unique<MultipleTransferForCheckWidget>();
        m_page->setKeyboardCommunicator(m_comm);
    }
    void TearDown() override
    {
        drain();
        m_page.reset();
        SimKeyboardTest::TearDown();
    }

    template<typename T>
    T *child(const char *name) const
    {
        T *found = m_page->findChild<T *>(QLatin1String(name));
        EXPECT_NE(found, nullptr) << name;
        return found;
    }
    QPushButton *button(const char *name) const { return child<QPushButton>(name); }
    QString text(const char *edit) const { return child<QTextEdit>(edit)->toPlainText(); }
    void choose(const char *combo, const QString &item)
    {
        QComboBox *box = child<QComboBox>(combo);
        const int index = box->findText(item);
        ASSERT_GE(index, 0) << item.toStdString();
        box->setCurrentIndex(index);
    }
    bool waitLines(const QString &word, int count)
    {
        return QTest::qWaitFor([&] { return m_log.count(word) >= count; }, 60000);
    }
    void receive(PS::MemType memType, quint64 number, const QString &category = QStringLiteral("TONE"))
    {
        choose("categorySelect", category);
        choose("receiveMemTypeSelect", PS::PsUtility::memTypeToString(memType));
        child<SimpleFader>("receivePsNumber")->setValue(number);
        const int before = m_log.count(QStringLiteral("Receive Finish:"));
        button("receiveButton")->click();
        ASSERT_TRUE(waitLines(QStringLiteral("Receive Finish:"), before + 1)) << m_log.dump().toStdString();
    }
    // Retargets entry `index` of the send list.
    void setEntry(int index, PS::MemType memType, quint64 number, bool receiveAgain)
    {
        button("dispSendList")->click();
        child<QComboBox>("sendIndex")->setCurrentIndex(index);
        choose("sendMemType", PS::PsUtility::memTypeToString(memType));
        child<SimpleFader>("sendPsNumber")->setValue(number);
        child<QCheckBox>("isReceive")->setChecked(receiveAgain);
        button("setSendList")->click();
    }
    void settle()
    {
        drain();
        m_keyboard->waitIdle(60000);
    }

    zqtest::DebugLineRecorder m_log;
    std::unique_ptr<MultipleTransferForCheckWidget> m_page;
};

// A received item is logged and joins the send list at once; the list shows it after the
// next display, and "set" retargets the selected entry.
TEST_F(MultipleTransferForCheckTest, AReceivedItemJoinsTheSendList)
{
    m_keyboard->setArea(PS::Tone, PS::Store, 3, zqtest::checkPageBlock('c'));
    m_keyboard->setArea(PS::Tone, PS::User, 1, zqtest::checkPageBlock('d'));
    receive(PS::Store, 3);
    receive(PS::User, 1);
    EXPECT_EQ(text("receiveText"), QStringLiteral("Tone Store 3\nTone User 1\n"));
    EXPECT_TRUE(text("sendText").isEmpty()) << "shown only on the next display";
    EXPECT_EQ(child<QComboBox>("sendIndex")->count(), 0);

    button("dispSendList")->click();
    EXPECT_EQ(text("sendText"), QStringLiteral("0: Tone Store 3\n1: Tone User 1\n"));
    EXPECT_EQ(child<QComboBox>("sendIndex")->count(), 2);
    EXPECT_EQ(child<QComboBox>("sendIndex")->currentIndex(), 0);

    setEntry(0, PS::User, 2, true);
    EXPECT_EQ(text("sendText"), QStringLiteral("0: Tone User 2 Receive\n1: Tone User 1\n"));
    // The fader follows the areas of the selected entry's category.
    EXPECT_EQ(child<SimpleFader>("sendPsNumber")->maximum(),
              quint64(PS::PsUtility::categoryInfo(PS::Tone).userCount - 1));

    // "clear" empties the log and the send list.
    button("clearSendList")->click();
    EXPECT_TRUE(text("receiveText").isEmpty());
    EXPECT_TRUE(text("sendText").isEmpty());
    EXPECT_EQ(child<QComboBox>("sendIndex")->count(), 0);
}

// A run sends every plain entry and receives every marked one; what it receives lands in
// Send2, which sends it on in turn.
TEST_F(MultipleTransferForCheckTest, ARunFillsSend2FromItsMarkedEntries)
{
    const QByteArray first = zqtest::checkPageBlock('e');
    const QByteArray second = zqtest::checkPageBlock('f');
    m_keyboard->setArea(PS::Tone, PS::Store, 3, first);
    m_keyboard->setArea(PS::Tone, PS::Store, 4, second);
    receive(PS::Store, 3);
    receive(PS::Store, 4);
    setEntry(0, PS::Store, 3, true);
    setEntry(1, PS::Store, 9, false);
    EXPECT_EQ(text("sendText"), QStringLiteral("0: Tone Store 3 Receive\n1: Tone Store 9\n"));

    button("sendButton")->click();
    ASSERT_TRUE(waitLines(QStringLiteral("Send Finish"), 1)) << m_log.dump().toStdString();
    ASSERT_TRUE(waitLines(QStringLiteral("Send Receive Finish:"), 1)) << m_log.dump().toStdString();
    settle();
    EXPECT_EQ(m_keyboard->areaData(PS::Tone, PS::Store, 9), second);
    EXPECT_EQ(m_log.count(QStringLiteral("No Error")), 1) << m_log.dump().toStdString();

    button("dispSendReceiveList")->click();
    EXPECT_EQ(text("sendReceiveText"), QStringLiteral("0: Tone Store 3\n"));
    // Send2 goes to User memory, which also selects the category on the keyboard.
    choose("sendReceiveMemType", QStringLiteral("User"));
    child<SimpleFader>("sendReceivePsNumber")->setValue(2);
    button("setSendReceiveList")->click();
    EXPECT_EQ(text("sendReceiveText"), QStringLiteral("0: Tone User 2\n"));
    m_keyboard->clearTranscript();
    button("sendReceiveButton")->click();
    ASSERT_TRUE(waitLines(QStringLiteral("Send Finish"), 2)) << m_log.dump().toStdString();
    settle();
    EXPECT_EQ(m_keyboard->areaData(PS::Tone, PS::User, 2), first);
    EXPECT_EQ(m_log.containing({QStringLiteral("SYSTEM_PS_CATEGORY_ID:"), QStringLiteral("3")}).size(), 1);
    EXPECT_EQ(m_keyboard->parameter(PS::System, 25), unsigned(PS::Tone));
}

// Once a command of a run fails, the communicator cancels the rest: their sends report
// "Cancel" and nothing reaches the keyboard.
TEST_F(MultipleTransferForCheckTest, AfterAFailureTheRestOfARunCancels)
{
    m_keyboard->setArea(PS::Tone, PS::Store, 5, zqtest::checkPageBlock('g'));
    for (int i = 0; i < 3; ++i)
        receive(PS::Store, 5);
    for (int i = 0; i < 3; ++i)
        setEntry(i, PS::Store, quint64(20 + i), false);
    kyv::vyro::midi::sim::SimFault reject;
    reject.kind = kyv::vyro::midi::sim::SimFault::Rjc;
    reject.action = kyv::vyro::sysex::SBS;
    m_keyboard->injectFault(reject);
    m_log.clear();
    // Slow replies, so the next send cannot finish before the failure is handled.
    m_keyboard->setLatency(50);
    button("sendButton")->click();
    ASSERT_TRUE(waitLines(QStringLiteral("Send Finish"), 3)) << m_log.dump().toStdString();
    settle();
    EXPECT_EQ(m_log.count(QStringLiteral("Error")), 1) << m_log.dump().toStdString();
    EXPECT_EQ(m_log.count(QStringLiteral("Cancel")), 2) << m_log.dump().toStdString();
    for (quint32 area = 20; area < 23; ++area)
        EXPECT_FALSE(m_keyboard->areaExists(PS::Tone, PS::Store, area)) << area;
}

// A cancel click during a run ends it: what was still to come reports "Cancel".
TEST_F(MultipleTransferForCheckTest, TheCancelButtonStopsTheRestOfARun)
{
    m_keyboard->setArea(PS::Tone, PS::Store, 5, zqtest::checkPageBlock('h'));
    for (int i = 0; i < 3; ++i)
        receive(PS::Store, 5);
    for (int i = 0; i < 3; ++i)
        setEntry(i, PS::Store, quint64(30 + i), false);
    m_log.clear();
    // Slow replies, so the first send is still running when Cancel is clicked.
    m_keyboard->setLatency(50);
    button("sendButton")->click();
    button("sendCancel")->click();
    ASSERT_TRUE(waitLines(QStringLiteral("Send Finish"), 3)) << m_log.dump().toStdString();
    settle();
    // The first send may complete before the cancel reaches it; it then reports what
    // happened, and only the rest report "Cancel".
    int stored = 0;
    for (quint32 area = 30; area < 33; ++area)
        stored += m_keyboard->areaExists(PS::Tone, PS::Store, area) ? 1 : 0;
    EXPECT_LE(stored, 1);
    EXPECT_EQ(m_log.count(QStringLiteral("Cancel")), 3 - stored) << m_log.dump().toStdString();
    EXPECT_FALSE(m_keyboard->areaExists(PS::Tone, PS::Store, 32));
}

// "set" on an entry received since the last display still keeps the number inside the
// areas of the entry's category.
TEST_F(MultipleTransferForCheckTest, SetKeepsTheNumberInsideTheEntrysAreas)
{
    m_keyboard->setArea(PS::Tone, PS::User, 1, zqtest::checkPageBlock('j'));
    child<SimpleFader>("sendPsNumber")->setValue(50);
    receive(PS::User, 1);
    button("setSendList")->click();
    EXPECT_EQ(text("sendText"), QStringLiteral("0: Tone User 2\n"));
}

TEST_F(MultipleTransferForCheckTest, EmptyListsQueueNothingAndSetDoesNothing)
{
    m_log.clear();
    button("sendButton")->click();
    button("sendReceiveButton")->click();
    EXPECT_TRUE(m_comm->queue().isEmpty(kyv::vyro::comm::CommandQueue::Heavy));
    EXPECT_TRUE(m_log.all().isEmpty()) << m_log.dump().toStdString();

    button("setSendList")->click();
    button("setSendReceiveList")->click();
    EXPECT_TRUE(text("sendText").isEmpty());
    EXPECT_TRUE(text("sendReceiveText").isEmpty());
    EXPECT_EQ(child<QComboBox>("sendIndex")->count(), 0);
    EXPECT_EQ(child<QComboBox>("sendReceiveIndex")->count(), 0);
}

TEST_F(MultipleTransferForCheckTest, AMemoryTypeWithoutAreasOffersNoReceive)
{
    EXPECT_EQ(child<QComboBox>("categorySelect")->count(), 13);
    EXPECT_EQ(child<QComboBox>("categorySelect")->currentText(), QStringLiteral("TONE"));
    choose("categorySelect", QStringLiteral("DRAWBAR"));
    EXPECT_FALSE(button("receiveButton")->isEnabled());
    EXPECT_EQ(child<SimpleFader>("receivePsNumber")->maximum(), 0u);
    choose("categorySelect", QStringLiteral("PATCH"));
    EXPECT_TRUE(button("receiveButton")->isEnabled());

    // A send list entry whose category has no areas of the chosen memory type cannot be set there.
    m_keyboard->setArea(PS::Spec, PS::User, 0, zqtest::checkPageBlock('i'));
    receive(PS::User, 0, QStringLiteral("SPEC"));
    button("dispSendList")->click();
    choose("sendMemType", QStringLiteral("Store"));
    EXPECT_FALSE(button("setSendList")->isEnabled());
    choose("sendMemType", QStringLiteral("User"));
    EXPECT_TRUE(button("setSendList")->isEnabled());
}

TEST_F(MultipleTransferForCheckTest, ASuspendButtonTogglesItsSide)
{
    const struct {
        const char *button;
        void (MultipleTransferForCheckWidget::*signal)(bool);
        const char *line;
    } sides[] = {{"receiveSuspend", &MultipleTransferForCheckWidget::receiveSuspend, "Receive Suspend"},
                 {"sendSuspend", &MultipleTransferForCheckWidget::sendSuspend, "Send Susupend"}};
    for (const auto &side : sides) {
        QSignalSpy spy(m_page.get(), side.signal);
        button(side.button)->click();
        button(side.button)->click();
        ASSERT_EQ(spy.count(), 2);
        EXPECT_TRUE(spy[0][0].toBool());
        EXPECT_FALSE(spy[1][0].toBool());
        EXPECT_EQ(button(side.button)->text(), QStringLiteral("suspend"));
        EXPECT_EQ(m_log.count(QLatin1String(side.line)), 2);
    }
}

}  // namespace
