/*
 * Tests KeyboardCommunicator against a simulated keyboard, m_keyboard, which records a transcript
 * of the messages in both directions and takes injected faults. The tests cover model name and
 * revision queries, area data, category memory, data sizes, receive suppression, request encoding,
 * sent parameters, control changes, pauses, rejects, timeouts, late answers, reopening and
 * shutdown with a blocked command. Faults are injected before the call they should hit. Results
 * come either straight from the blocking facade getters, or through a ResultCatcher slot that is
 * awaited with QSignalSpy. Sent bytes are checked through sent() and the transcript, which is
 * cleared where a test must see only its own messages.
 */
#include "commtesthelpers.h"
#include "dummycommand.h"
#include "resultcatcher.h"
#include "simkeyboardtest.h"

#include "base/datacategory.h"
#include "base/keyboardinfo.h"
#include "base/types/commandrecords.h"
#include "comm/finishwaiter.h"
#include "comm/iprexecutecommand.h"
#include "comm/modelnamecommand.h"
#include "midi/devicehandler.h"

#include <QSignalSpy>

#include <QPointer>

#include <atomic>
#include <thread>

using namespace kyv::vyro::comm;
using kyv::ted::comm::FinishWaiter;
using kyv::ted::comm::IprExecuteCommand;
using kyv::vyro::midi::sim::SimFault;
using namespace kyv::vyro::sysex::PS;

namespace {

class CommunicatorTest : public zqtest::SimKeyboardTest
{
protected:
    // Runs a command the test built through the worker and waits for it.
    QVariant run(const CommandPointer &command, int level = CommandQueue::Normal)
    {
        // The waiter watches the command before it is queued, so a fast finish cannot be missed. A
        // command built by the test gets the communicator's reply timeout here.
        FinishWaiter waiter;
        waiter.watch(command.data());
        command->setReplyTimeout(m_comm->replyTimeout());
        CommandPointer c = command;
        m_comm->queue().enqueue(c, level);
        waiter.wait();
        return waiter.result();
    }
    // Starts the asynchronous fetch, waits up to 60 s for the catcher and unpacks the AreaData.
    // EXPECT is used instead of ASSERT because the function returns a value; on failure a default
    // AreaData comes back.
    AreaData areaData(Category category, unsigned int number, MemType memType)
    {
        zqtest::ResultCatcher catcher;
        QSignalSpy spy(&catcher, &zqtest::ResultCatcher::caught);
        m_comm->beginPsDataGetting(category, number, memType, &catcher, SLOT(finishSlot(QVariant)));
        EXPECT_TRUE(spy.wait(60000));
        AreaData data;
        EXPECT_TRUE(recordFromVariant(catcher.variant, data));
        return data;
    }
    // Each int is cut to a char, so values such as 0xB0 can be written as plain numbers.
    static QByteArray bytes(std::initializer_list<int> values)
    {
        QByteArray b;
        for (int v : values)
            b.append(char(v));
        return b;
    }
};

}  // namespace

TEST_F(CommunicatorTest, ReadsModelNameAndRevision)
{
    // The default simulated name comes back padded with blanks to eight characters.
    EXPECT_EQ(m_comm->getModelName(), QStringLiteral("ZQ-M4   "));
    EXPECT_FALSE(ModelNameCommand::errorOccuredByMidiSyncMode());
    m_keyboard->setModelName(QStringLiteral("ABCD"));  // the fifth value is 0: the name ends there
    EXPECT_EQ(m_comm->getModelName(), QStringLiteral("ABCD"));

    // A keyboard that answers neither the sync-mode nor the name request.
    m_keyboard->injectFault({SimFault::NoAnswer, kyv::vyro::sysex::IPR, 2});
    // With no answer the name is empty, and the failure is not blamed on sync mode.
    EXPECT_TRUE(m_comm->getModelName().isEmpty());
    EXPECT_FALSE(ModelNameCommand::errorOccuredByMidiSyncMode());

    // The revision is parsed from its digit string; a string with a non-digit gives 0.
    const std::pair<const char *, unsigned int> revisions[] = {{"26241", 26241}, {"26242", 26242}, {"2x241", 0}};
    for (auto [digits, expected] : revisions) {
        SCOPED_TRACE(digits);
        m_keyboard->setRevision(QString::fromLatin1(digits));
        EXPECT_EQ(m_comm->getRevision(), expected);
    }
}

// While the keyboard is sync master, the facade returns an empty name and sets the sync-mode flag.
// A directly run ModelNameCommand gives an empty string with the SyncMaster code, and the flag
// clears after the next successful read.
TEST_F(CommunicatorTest, ModelNameIsRefusedWhileTheKeyboardIsSyncMaster)
{
    m_keyboard->setSyncMaster(true);
    EXPECT_TRUE(m_comm->getModelName().isEmpty());
    EXPECT_TRUE(ModelNameCommand::errorOccuredByMidiSyncMode());

    QSharedPointer<ModelNameCommand> command(new ModelNameCommand(m_comm->deviceHandler()));
    EXPECT_EQ(run(command, CommandQueue::ModelName).toString(), QString());
    EXPECT_EQ(command->errorCode(), CommandErrorCode::SyncMaster);

    m_keyboard->setSyncMaster(false);
    EXPECT_EQ(m_comm->getModelName(), QStringLiteral("ZQ-M4   "));
    EXPECT_FALSE(ModelNameCommand::errorOccuredByMidiSyncMode());
}

// The result is delivered to a slot that takes a QString, exactly once.
TEST_F(CommunicatorTest, ModelNameArrivesThroughTheNamedSlotAsString)
{
    zqtest::ResultCatcher catcher;
    QSignalSpy spy(&catcher, &zqtest::ResultCatcher::caught);
    m_comm->beginModelNameGetting(&catcher, SLOT(stringSlot(QString)));
    ASSERT_TRUE(spy.wait(60000));
    EXPECT_EQ(catcher.string, QStringLiteral("ZQ-M4   "));
    EXPECT_EQ(catcher.strings, 1);
}

TEST_F(CommunicatorTest, AreaDataOfEmptyFilledAndStoreToneAreas)
{
    m_keyboard->setArea(Patch, User, 7, QByteArray(300, 'p'), QStringLiteral("My Patch"));
    m_keyboard->setArea(Tone, Store, 2, QByteArray(64, 't'), QStringLiteral("Stored Tone 2"));
    struct Case {
        const char *name;
        Category category;
        unsigned int number;
        MemType memType;
        bool exists;
        QString areaName;
        unsigned int size;
    };
    const Case cases[] = {
        {"empty", Patch, 5, User, false, {}, 0},
        // Names come padded with blanks to their 16 characters, as the keyboard keeps them.
        {"filled", Patch, 7, User, true, QStringLiteral("My Patch        "), 300},
        {"store tone", Tone, 2, Store, true, QStringLiteral("Stored Tone 2   "), 64},
        {"empty store tone", Tone, 1, Store, false, {}, 0},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // The transcript is cleared per case, so sent() shows only the messages of this case.
        m_keyboard->clearTranscript();
        const AreaData data = areaData(c.category, c.number, c.memType);
        EXPECT_EQ(data.errorCode, CommandErrorCode::None);
        EXPECT_EQ(data.category, c.category);
        EXPECT_EQ(data.number, c.number);
        EXPECT_EQ(data.exists, c.exists);
        EXPECT_EQ(data.name, c.areaName);
        EXPECT_EQ(data.size, c.size);

        // A tone in Store memory is asked through "TONE_CHANGED" with its own set number.
        bool askedToneChanged = false;
        // Looks for a 25-byte request whose bytes 6 to 8 name Tone, Store and this case's number,
        // with 5 at byte 18. Only the Tone-in-Store cases may send it.
        for (const QByteArray &m : sent())
            if (m.size() == 25 && m[5] == 0 && m[6] == Tone && m[7] == Store && m[8] == char(c.number) && m[18] == 5)
                askedToneChanged = true;
        EXPECT_EQ(askedToneChanged, c.category == Tone && c.memType == Store);
    }
    // The blocking getDataName returns the same blank-padded name as the asynchronous fetch.
    EXPECT_EQ(m_comm->getDataName(Patch, 7, User), QStringLiteral("My Patch        "));
}

TEST_F(CommunicatorTest, AreaDataWithLostNameHalfReportsCommunicationError)
{
    m_keyboard->setArea(Patch, User, 3, QByteArray(10, 'x'), QStringLiteral("ABCDEFGHIJKLMNOP"));
    // Existence is answered, the first name half too; the second half is lost.
    m_keyboard->injectFault({SimFault::Delay, kyv::vyro::sysex::IPR, 2, 0});
    m_keyboard->injectFault({SimFault::NoAnswer, kyv::vyro::sysex::IPR, 1});
    const AreaData data = areaData(Patch, 3, User);
    // The lost second half fails the whole result: it reports Communication, and no half name is
    // kept.
    EXPECT_EQ(data.errorCode, CommandErrorCode::Communication);
    EXPECT_TRUE(data.name.isEmpty());
}

TEST_F(CommunicatorTest, CategoryMemoryArithmetic)
{
    struct Case {
        const char *name;
        Category category;
        CategoryMemoryCommandInfo info;
        std::vector<std::pair<unsigned int, int>> storeAreas;  // (number, bytes)
        int used;
    };
    // In the sequence case the expected 40 is 10 + 30: with three areas, the 99 bytes in area 5
    // are not counted. In the last case, 150 is 120 + 30.
    const Case cases[] = {
        {"music preset, none holds data", MusicPreset, {100, 4}, {}, 400},
        {"music preset, one holds data", MusicPreset, {100, 4}, {{1, 150}}, 401},
        {"music preset, large data", MusicPreset, {100, 4}, {{2, 1000}}, 1100},
        {"sequence sums sizes", Sequence, {0, 3}, {{0, 10}, {2, 30}, {5, 99}}, 40},
        {"sequence without areas", Sequence, {0, 0}, {{0, 10}}, 0},
        {"other category: area size minus free", Patch, {0, 0}, {{0, 120}, {4, 30}}, 150},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // Clears the areas of the previous case so they do not add to this one.
        m_keyboard->clearAllAreas();
        for (auto [number, size] : c.storeAreas)
            m_keyboard->setArea(c.category, Store, number, QByteArray(size, 'd'), QStringLiteral("x"));

        zqtest::ResultCatcher catcher;
        QSignalSpy spy(&catcher, &zqtest::ResultCatcher::caught);
        m_comm->beginCategoryMemoryGetting(c.category, QVariant::fromValue(c.info), &catcher,
                                           SLOT(finishSlot(QVariant)));
        ASSERT_TRUE(spy.wait(60000));
        CategoryMemoryCommandResult result;
        ASSERT_TRUE(recordFromVariant(catcher.variant, result));
        EXPECT_EQ(result.failed, 0);
        EXPECT_EQ(result.used, c.used);
        EXPECT_EQ(result.category, c.category);
        // The reported area size must equal the simulated layout's size for the category.
        EXPECT_EQ(quint32(result.areaSize), m_keyboard->layout().areaSize(c.category));
    }

    // No area size: the query fails.
    m_keyboard->injectFault({SimFault::NoAnswer, kyv::vyro::sysex::IPR, 1});
    zqtest::ResultCatcher catcher;
    QSignalSpy spy(&catcher, &zqtest::ResultCatcher::caught);
    // An empty QVariant serves as the info here, because the area size query fails first.
    m_comm->beginCategoryMemoryGetting(Patch, QVariant(), &catcher, SLOT(finishSlot(QVariant)));
    ASSERT_TRUE(spy.wait(60000));
    CategoryMemoryCommandResult result;
    ASSERT_TRUE(recordFromVariant(catcher.variant, result));
    EXPECT_EQ(result.failed, 1);
    EXPECT_EQ(result.used, 0);
}

TEST_F(CommunicatorTest, DataSizesAndATimeoutThatEmptiesTheList)
{
    // Limits Patch to areas 1 to 4; every other category reports no range.
    KeyboardCommunicator::setAreaRangeProvider([](Category category, unsigned int &first, unsigned int &last) {
        if (category != Patch)
            return false;
        first = 1;
        last = 4;
        return true;
    });
    for (unsigned int n = 0; n <= 5; ++n)
        m_keyboard->setArea(Patch, Store, n, QByteArray(int(10 * n), 'z'), QStringLiteral("z"));
    // Areas 0 to 5 hold 10·n bytes, but only areas 1 to 4 are asked, giving 10, 20, 30 and 40.
    EXPECT_EQ(m_comm->getDataSizes(Patch), (QList<unsigned int>{10, 20, 30, 40}));

    // The third size is lost: the whole list is empty, not the first two sizes.
    m_keyboard->injectFault({SimFault::Delay, kyv::vyro::sysex::IPR, 2, 0});
    m_keyboard->injectFault({SimFault::NoAnswer, kyv::vyro::sysex::IPR, 1});
    EXPECT_TRUE(m_comm->getDataSizes(Patch).isEmpty());

    // No data category: returns at once, nothing is sent.
    m_keyboard->waitIdle(60000);
    m_keyboard->clearTranscript();
    EXPECT_TRUE(m_comm->getDataSizes(Tone).isEmpty());
    EXPECT_TRUE(sent().isEmpty());
    // Restores the default provider, which the later DataSizesDefaultToTheCurrentModelsAreas test
    // depends on.
    KeyboardCommunicator::setAreaRangeProvider({});
}

TEST_F(CommunicatorTest, ReceiveSuppressionNestsAndTheBypassOverridesIt)
{
    m_keyboard->setParameter(System, 3, '7');
    bool ok = false;

    // The lock is a counter: after two locks and one unlock the communicator is still locked.
    m_comm->lock_receiveParameter();
    m_comm->lock_receiveParameter();
    EXPECT_EQ(m_comm->receiveParameter(&ok, System, 3), 0u);
    EXPECT_FALSE(ok);
    m_comm->unlock_receiveParameter();
    EXPECT_TRUE(m_comm->isLocked_receiveParameter());
    EXPECT_EQ(m_comm->receiveParameter(&ok, System, 3), 0u);
    EXPECT_FALSE(ok);
    m_keyboard->waitIdle(60000);
    EXPECT_EQ(sentWithAction(kyv::vyro::sysex::IPR), 0) << "nothing is asked while suppressed";

    // The revision query works while suppressed and leaves the bypass clear.
    EXPECT_NE(m_comm->getRevision(), 0u);
    EXPECT_FALSE(m_comm->receiveSuppressionBypass());
    // The bypass lets a suppressed receive through; it is cleared again right after.
    m_comm->setReceiveSuppressionBypass(true);
    m_comm->receiveParameter(&ok, System, 3);
    EXPECT_TRUE(ok);
    m_comm->setReceiveSuppressionBypass(false);

    m_comm->unlock_receiveParameter();
    // Two locks and three unlocks leave the counter at 0, so the single lock after them locks
    // again.
    m_comm->unlock_receiveParameter();  // one too many: stays at 0
    EXPECT_FALSE(m_comm->isLocked_receiveParameter());
    m_comm->lock_receiveParameter();
    EXPECT_TRUE(m_comm->isLocked_receiveParameter()) << "an extra unlock must not bank a free lock";
    m_comm->unlock_receiveParameter();
    m_comm->receiveParameter(&ok, System, 3);
    EXPECT_TRUE(ok);
}

TEST_F(CommunicatorTest, RequestsCarryBlockNumbersAndValueCounts)
{
    // Asks with the block numbers 5 and 6; the check below expects bytes 10 to 17 of the request
    // to be four zeros, then 6, 0, 5, 0.
    m_comm->receiveParameters(Patch, 1, 0, 0, 0, {5, 6}, User);
    m_keyboard->waitIdle(60000);
    QByteArray ipr;
    for (const QByteArray &m : sent())
        if (m.size() == 25 && m[5] == 0)
            ipr = m;
    ASSERT_EQ(ipr.size(), 25);
    EXPECT_EQ(ipr.mid(10, 8), bytes({0, 0, 0, 0, 6, 0, 5, 0}));

    const QVector<unsigned int> revision = m_comm->receiveParameters(System, 3, 0, 4, 0, {}, User);
    EXPECT_EQ(revision, (QVector<unsigned int>{'2', '6', '2', '4', '2'}));
}

TEST_F(CommunicatorTest, SentParametersAreQueuedAndReachTheKeyboard)
{
    m_comm->sendParameter(System, 25, 9, 0, 0, {}, User);
    m_comm->sendParameters(Patch, 1, {3}, 0, 4, {1}, User);
    // Both writes are queued, so the test waits until two messages are sent and the keyboard is
    // idle before reading the parameter.
    ASSERT_TRUE(waitSent(2));
    m_keyboard->waitIdle(60000);
    EXPECT_EQ(m_keyboard->parameter(System, 25), 9u);
    EXPECT_EQ(sentWithAction(kyv::vyro::sysex::IPS), 2);
}

// Both calls send a MIDI control change, 0xB0 with the channel, with controller 0x79 (Reset All
// Controllers) or 0x78 (All Sound Off). Channels are clamped to 0 to 15, so -3 gives 0xB0 and 16
// gives 0xBF.
TEST_F(CommunicatorTest, ControlChangesClampTheChannel)
{
    struct Case {
        bool reset;
        int channel;
        QByteArray expected;
    };
    const Case cases[] = {
        {true, -3, bytes({0xB0, 0x79, 0x00})},
        {false, 16, bytes({0xBF, 0x78, 0x00})},
        {false, 9, bytes({0xB9, 0x78, 0x00})},
        {true, 15, bytes({0xBF, 0x79, 0x00})},
    };
    for (const Case &c : cases) {
        if (c.reset)
            m_comm->sendResetAllController(c.channel);
        else
            m_comm->sendAllSoundOff(c.channel);
    }
    ASSERT_TRUE(waitSent(4));
    const QList<QByteArray> messages = sent();
    ASSERT_EQ(messages.size(), 4);
    // The messages must arrive in the order the calls were made.
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(messages[i].toHex(), cases[i].expected.toHex()) << "case " << i;
}

// The 200 ms pause sits between the two control changes, so the second must reach the keyboard at
// least 199 ms after the first.
TEST_F(CommunicatorTest, PauseHoldsBackWhatIsQueuedAfterIt)
{
    m_comm->sendMidiMessage(bytes({0xB3, 0x07, 0x10}));
    m_comm->registerWaitCommand(200, CommandQueue::Normal);
    m_comm->sendMidiMessage(bytes({0xB3, 0x07, 0x64}));
    ASSERT_TRUE(waitSent(2));
    const QList<Entry> transcript = m_keyboard->transcript();
    ASSERT_EQ(transcript.size(), 2);
    EXPECT_EQ(transcript[1].bytes.toHex(), QByteArray("b30764"));
    // A sleep never ends early; the keyboard's clock counts whole milliseconds.
    EXPECT_GE(transcript[1].elapsedMs - transcript[0].elapsedMs, 199);
}

TEST_F(CommunicatorTest, RejectSendsKeepAliveThenReject)
{
    // The keep-alive must come first and the reject second, with exactly these bytes.
    m_comm->registerRejectCommand(Tone, 7);
    ASSERT_TRUE(waitSent(2));
    const QList<QByteArray> messages = sent();
    EXPECT_EQ(messages[0].toHex(), QByteArray("f07d16037f09f7"));
    EXPECT_EQ(messages[1].toHex(), QByteArray("f07d16037f0b03020700f7"));
}

TEST_F(CommunicatorTest, AReplyThatNeverComesEndsInTheTimeoutError)
{
    m_keyboard->injectFault({SimFault::NoAnswer, kyv::vyro::sysex::IPR, 1});
    kyv::vyro::sysex::IPREncoder encoder(System, User);
    encoder.setParameterID(3);
    QSharedPointer<IprExecuteCommand> command(new IprExecuteCommand(m_comm->deviceHandler(), encoder));
    // run copied the communicator's reply timeout onto the command; the check expects it to be 300
    // ms.
    const QVariant result = run(command);
    EXPECT_EQ(command->replyTimeout(), 300) << "the shortened timeout applies";
    EXPECT_EQ(command->errorCode(), CommandErrorCode::Communication);
    EXPECT_TRUE(result.value<kyv::ted::comm::IprExecuteCommandResult>().isEmpty());

    // The facade reports the same as a failed request.
    m_keyboard->injectFault({SimFault::NoAnswer, kyv::vyro::sysex::IPR, 1});
    bool ok = true;
    EXPECT_EQ(m_comm->receiveParameter(&ok, System, 3), 0u);
    EXPECT_FALSE(ok);
}

// Counts the device handler's wait checks to tell a sleeping wait from a spinning one.
TEST_F(CommunicatorTest, ARequestWaitingWhileTheDevicesCloseSleepsInsteadOfSpinning)
{
    // The request is on its way when the cable goes: its wait must sleep until its
    // deadline, not check the closed devices over and over.
    m_keyboard->injectFault({SimFault::NoAnswer, kyv::vyro::sysex::IPR, 1});
    kyv::vyro::sysex::IPREncoder encoder(System, User);
    encoder.setParameterID(3);
    QSharedPointer<IprExecuteCommand> command(new IprExecuteCommand(m_comm->deviceHandler(), encoder));
    command->setReplyTimeout(m_comm->replyTimeout());
    FinishWaiter waiter;
    waiter.watch(command.data());
    CommandPointer c = command;
    m_comm->queue().enqueue(c, CommandQueue::Normal);
    // Waits until the request is out, so the close lands while the command waits for its reply.
    ASSERT_TRUE(waitSent(1));
    const quint64 before = m_comm->deviceHandler()->waitChecks();
    m_comm->close();
    ASSERT_TRUE(waiter.wait(60000));
    EXPECT_EQ(command->errorCode(), CommandErrorCode::Communication);
    // Fewer than 10 checks after close means the wait slept until its deadline.
    EXPECT_LT(m_comm->deviceHandler()->waitChecks() - before, 10u) << "the wait spun on the closed devices";
}

TEST_F(CommunicatorTest, ALateAnswerToAnEarlierRequestIsSkipped)
{
    m_keyboard->setModelName(QStringLiteral("ABCDEFGH"));
    // The first request gives up before its (delayed) answer comes; that answer arrives
    // while the second request waits for its own, later one.
    m_keyboard->injectFault({SimFault::Delay, kyv::vyro::sysex::IPR, 1, 250});
    m_keyboard->injectFault({SimFault::Delay, kyv::vyro::sysex::IPR, 1, 500});
    // 100 ms is shorter than the 250 ms delay, so the first request gives up before its answer
    // arrives.
    m_comm->setReplyTimeout(100);
    bool ok = true;
    m_comm->receiveParameter(System, 0, 2, 0, {}, User, &ok);
    EXPECT_FALSE(ok);
    m_comm->setReplyTimeout(3000);
    // The second request must skip the first request's late answer and take its own, which is
    // delayed 500 ms. 'F' and 'G' are the characters at positions 5 and 6 of "ABCDEFGH".
    EXPECT_EQ(m_comm->receiveParameters(System, 0, 5, 1, 0, {}, User), (QVector<unsigned int>{'F', 'G'}));
    int answers = 0;
    for (const Entry &e : m_keyboard->transcript())
        answers += e.direction == Entry::FromKeyboard && e.action() == kyv::vyro::sysex::IPS;
    EXPECT_EQ(answers, 2) << "the late answer did arrive during the second request";
}

// After close, requests fail; reopening, with or without the endpoint names, finds the keyboard
// again, while an unknown name returns false.
TEST_F(CommunicatorTest, ReopenClearsTheQueueAndFindsTheKeyboardAgain)
{
    m_comm->close();
    EXPECT_FALSE(m_comm->isConnected());
    bool ok = true;
    m_comm->receiveParameter(&ok, System, 3);
    EXPECT_FALSE(ok);
    EXPECT_TRUE(m_comm->reopenDevice());
    m_comm->receiveParameter(&ok, System, 3);
    EXPECT_TRUE(ok);
    EXPECT_TRUE(m_comm->reopenDevice(kyv::vyro::midi::KEYBOARD_ENDPOINT_NAME, kyv::vyro::midi::KEYBOARD_ENDPOINT_NAME));
    EXPECT_FALSE(m_comm->reopenDevice(QStringLiteral("nothing"), QStringLiteral("nothing")));
}

TEST_F(CommunicatorTest, DataSizesDefaultToTheCurrentModelsAreas)
{
    using kyv::vyro::data::DataCategory;
    using kyv::vyro::data::KeyboardInfo;
    const DataCategory *performance = DataCategory::fromPsId(Patch, 0);
    ASSERT_NE(performance, nullptr);
    // With no provider, the range comes from the current model's KeyboardInfo, so max − min + 1
    // sizes are expected.
    const int min = KeyboardInfo::sm_nowKeyboard->getAreaMinNum(performance);
    const int max = KeyboardInfo::sm_nowKeyboard->getAreaMaxNum(performance);
    ASSERT_LE(min, max);
    EXPECT_EQ(m_comm->getDataSizes(Patch).size(), max - min + 1);

    // The system settings have no data category: nothing is asked.
    m_keyboard->waitIdle(60000);
    m_keyboard->clearTranscript();
    EXPECT_TRUE(m_comm->getDataSizes(System).isEmpty());
    EXPECT_TRUE(sent().isEmpty());
}

// A command blocked where no cancel reaches (an open() on a mount that stopped answering)
// must not keep the program from closing: destroying the communicator gives up on it
// after the shutdown limit, and the worker, kept alive, still ends when the block does.
TEST_F(CommunicatorTest, DestroyingTheCommunicatorWhileACommandIsBlockedReturns)
{
    auto log = std::make_shared<zqtest::EventLog>();
    QSharedPointer<zqtest::DummyCommand> blocked(new zqtest::DummyCommand(QStringLiteral("blocked"), log));
    blocked->useGate();
    // A shutdown limit of 100 ms lets destruction give up on the blocked command quickly.
    m_comm->communicationThread()->setShutdownLimit(100);
    CommandPointer c = blocked;
    m_comm->queue().enqueue(c, CommandQueue::Normal);
    blocked->waitEntered();
    // The QPointer becomes null if the worker is deleted, which the check further down relies on.
    QPointer<CommunicationThread> worker = m_comm->communicationThread();

    // A watchdog ends the block after a bound far above the limit, so that a shutdown
    // that waits for the command fails the test instead of stalling it.
    std::atomic<bool> deleted{false};
    std::atomic<bool> watchdogFired{false};
    // Waits up to 2000 × 10 ms, about 20 s, far beyond the 100 ms limit, before releasing the
    // command itself.
    std::thread watchdog([&] {
        for (int i = 0; i < 2000 && !deleted.load(); ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        if (!deleted.load()) {
            watchdogFired.store(true);
            blocked->release();
        }
    });
    // Must return after about the shutdown limit, while the command is still blocked.
    deleteOwnCommunicator();
    deleted.store(true);
    watchdog.join();
    EXPECT_FALSE(watchdogFired.load());
    // Releases the command so the kept-alive worker can end.
    if (!watchdogFired.load())
        blocked->release();

    ASSERT_TRUE(worker);  // kept, not destroyed while it runs
    // The worker thread must still finish once the block is over.
    EXPECT_TRUE(worker->wait(60000));
    EXPECT_TRUE(log->events().contains(QStringLiteral("blocked:started")));
}
