/*
 * Drives the bulk send, bulk receive and all-data commands against the simulated keyboard and
 * checks both the result records and the exact message sequence the keyboard saw. Each test builds
 * a command through the communicator's factory, shortens its waits, runs it on the heavy queue
 * through the fixture's run(), then waits for the keyboard to go idle before reading its
 * transcript as tokens. Faults injected into the simulator (missing, lost, delayed, short, corrupt
 * or refused replies) steer the commands into their retry, cancel and reject paths.
 * BulkDumpCommand keeps static state about the last open session, which the fixture resets before
 * each test and some tests set directly. Later sections cover the editor and librarian facades,
 * which queue the same commands and end a series of sends with a session end.
 */
#include "bulktesthelpers.h"
#include "commtesthelpers.h"
#include "resultcatcher.h"

#include "base/types/commandrecords.h"
#include "comm/alldatabulkreceivecommand.h"
#include "comm/alldatabulksendcommand.h"
#include "comm/bulkreceivecommand.h"
#include "comm/bulksendcommand.h"
#include "comm/multiplebulksendendcommand.h"
#include "midi/devicehandler.h"

#include <QElapsedTimer>
#include <QMutex>
#include <QRegularExpression>
#include <QSignalSpy>

using namespace kyv::vyro::comm;
using kyv::ted::comm::FinishWaiter;
using kyv::vyro::midi::sim::SimFault;
using kyv::vyro::midi::sim::SimMemoryLayout;
using namespace kyv::vyro::sysex::PS;
namespace sysex = kyv::vyro::sysex;

namespace {

// Fixture adding helpers that run a command to its finish, build sends and receives with short
// waits, unpack result records and read the transcript as tokens.
class BulkTest : public zqtest::SimKeyboardTest
{
protected:
    void SetUp() override
    {
        SimKeyboardTest::SetUp();
        // The remembered session is static and outlives a test; without this reset a session left
        // open by an earlier test would make the next spec transfer close it first, as
        // SpecRuleClosesAnOpenSessionBeforeASpecTransfer shows.
        BulkDumpCommand::setLastSessionCategoryAndArea(NoCategory, -1);
    }

    // Watches the command, gives it the communicator's reply timeout, queues it as heavy and
    // blocks up to 60 s for its finish. A finish that never comes fails the test, but whatever the
    // waiter holds is still returned so the caller's checks run and report too.
    QVariant run(const CommandPointer &command)
    {
        // The waiter is attached before the command is queued, so a command that finishes at once
        // on the worker cannot finish unseen.
        FinishWaiter waiter;
        waiter.watch(command.data());
        command->setReplyTimeout(m_comm->replyTimeout());
        CommandPointer c = command;
        m_comm->queue().enqueue(c, CommandQueue::Heavy);
        EXPECT_TRUE(waiter.wait(60000)) << "the command never finished";
        return waiter.result();
    }
    template<typename C>
    static void shorten(C &command)
    {
        // Long enough for a loaded machine; the tests of a missing reply shorten it.
        command.setTimeout(3000);
        // Keeps the spec-session wait and the suspend timing short so transfers and held commands
        // do not slow the tests down.
        command.setSpecEbsWait(30);
        command.setSuspendTiming(20, 5);
    }
    // A send as the librarian facade builds it, with short waits.
    QSharedPointer<BulkSendCommand> makeSend(const QList<BulkDumpData> &blocks,
                                             kyv::vyro::etc::GenericChecker *checker = nullptr,
                                             const QString &lcd = QStringLiteral(":/lcd/loading.lcd"),
                                             UserDataCompareInfo compare = {})
    {
        // An empty ConnectInfo connects no receiver slots; these tests read the outcome through
        // run()'s waiter instead.
        KeyboardCommunicator::ConnectInfo info;
        auto command = m_comm->createBulkSendCommand(blocks, QStringLiteral("title"), checker, lcd, compare, info);
        shorten(*command);
        return command;
    }
    QSharedPointer<BulkReceiveCommand> makeReceive(const QList<BulkDumpData> &blocks, UserDataCompareInfo compare = {})
    {
        KeyboardCommunicator::ConnectInfo info;
        auto command = m_comm->createBulkReceiveCommand(blocks, QStringLiteral("title"), compare, info);
        shorten(*command);
        return command;
    }
    // A variant that is not a send record fails the expectation with its type name and yields a
    // default record, so the calling test continues and reports its own mismatches as well.
    static BulkSendCommandResult sendResult(const QVariant &v)
    {
        BulkSendCommandResult r;
        EXPECT_TRUE(recordFromVariant(v, r)) << "not a send result: " << v.typeName();
        return r;
    }
    static BulkReceiveCommandResult receiveResult(const QVariant &v)
    {
        BulkReceiveCommandResult r;
        EXPECT_TRUE(recordFromVariant(v, r)) << "not a receive result: " << v.typeName();
        return r;
    }
    // all() keeps every token, the parameter queries and settings included; session() is the same
    // transcript without them, which is why the expectations built from session() begin at SBS3 or
    // EBS while those from all() begin with IPR queries.
    QStringList all() const { return zqtest::tokens(m_keyboard->transcript()); }
    QStringList session() const { return zqtest::tokens(m_keyboard->transcript(), false); }
    // Waits for the keyboard to see everything the command sent, replies included.
    void settle() { m_keyboard->waitIdle(60000); }

    // Joining with a separator makes EXPECT_EQ print a readable sequence when two token lists
    // differ.
    static QString join(const QStringList &l) { return l.join(QStringLiteral(" | ")); }
};

// Collects every progress report of a command (direct connection, worker thread).
struct ProgressLog {
    // Pairs of (done, total) in the order they were emitted.
    std::vector<std::pair<int, int>> reports;
    // The direct connection runs the lambda on the thread that emits progress, usually the worker,
    // so each report is recorded as it happens; the vector is read only after the command has
    // finished.
    void attach(AbstractCommand *command)
    {
        QObject::connect(command, &AbstractCommand::progress, command,
                         [this](int done, int total) { reports.emplace_back(done, total); }, Qt::DirectConnection);
    }
    // An empty log counts as never above the total.
    bool neverAboveTotal() const
    {
        for (const auto &[done, total] : reports)
            if (done > total)
                return false;
        return true;
    }
};

// The display image sent ahead of the items whenever an LCD file is given: a 152-byte and a
// 128-byte packet, then its ESS, each answered by ACK. Its 280 bytes are why progress reports
// start at 152 and 280 before the first item packet.
const QStringList kImage = {"HBS 48,0,0:152", "<ACK", "HBS 48,0,0:128", "<ACK", "ESS 48,0,0", "<ACK"};

}  // namespace

// ------------------------------------------------------------------ sends

TEST_F(BulkTest, SendSequencesOfOneItemOfTwoItemsWithConfirmationAndOfADeclinedReplace)
{
    // One sequence per case: whether the target area already holds data, the checker's answer, the
    // expected error and the full expected token list.
    struct Case {
        const char *name;
        bool targetStored;
        bool answer;
        int expectedErrorCode;
        QStringList expected;
    };
    // 300 bytes go out as packets of 152 and 148, as the first case expects; 100 bytes fit one
    // packet.
    const QByteArray a = zqtest::randomBytes(300, 1);
    const QByteArray b = zqtest::randomBytes(100, 2);
    // The three settings that select user patch 5 or 6 before a query; their values match the
    // category, memory type and number triplet seen in the block tokens, such as 2,0,5.
    const QStringList sel5 = {"IPS 0/25=2", "IPS 0/26=0", "IPS 0/27=5"};
    const QStringList sel6 = {"IPS 0/25=2", "IPS 0/26=0", "IPS 0/27=6"};
    // In the two-item case the list's last item (6) is queried first and is the one whose stored
    // data prompts the confirmation; the two EXI keep-alives go out while the checker is deciding.
    // A declined replace ends after those keep-alives without ever sending SBS3.
    const QList<Case> cases = {
        {"one item to an empty area asks no confirmation", false, true, 0,
         QStringList{"IPR 0/40", "<IPS"} + sel5 + QStringList{"IPR 0/29", "<IPS"} + sel5
             + QStringList{"IPR 0/37", "<IPS", "SBS3", "<ACK"} + kImage
             + QStringList{"HBS 2,0,5:152", "<ACK", "HBS 2,0,5:148", "<ACK", "ESS 2,0,5", "<ACK", "EXI"}},
        {"two items, the own one replacing stored data after two keep-alives", true, true, 0,
         QStringList{"IPR 0/40", "<IPS"} + sel6 + QStringList{"IPR 0/29", "<IPS", "EXI", "EXI"} + sel5
             + QStringList{"IPR 0/37", "<IPS"} + sel6 + QStringList{"IPR 0/37", "<IPS", "SBS3", "<ACK"} + kImage
             + QStringList{"HBS 2,0,5:152", "<ACK", "HBS 2,0,5:148", "<ACK", "ESS 2,0,5", "<ACK",
                           "HBS 2,0,6:100", "<ACK", "ESS 2,0,6", "<ACK", "EXI"}},
        {"a declined replace sends no session", true, false, 0,
         QStringList{"IPR 0/40", "<IPS"} + sel6 + QStringList{"IPR 0/29", "<IPS", "EXI", "EXI"}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // Areas and transcript are reset per case so that data stored by one case cannot make the
        // next one ask for confirmation.
        m_keyboard->clearAllAreas();
        const QByteArray old = QByteArray(50, 'o');
        if (c.targetStored)
            m_keyboard->setArea(Patch, User, 6, old, QStringLiteral("Old"));
        m_keyboard->clearTranscript();

        // The checker answers the case's answer and counts how often it is asked.
        zqtest::FakeChecker checker(c.answer, 2);
        QList<BulkDumpData> blocks{BulkDumpData(Patch, User, 5, a)};
        if (c.targetStored)
            blocks.append(BulkDumpData(Patch, User, 6, b));
        auto command = makeSend(blocks, &checker);
        const BulkSendCommandResult r = sendResult(run(command));
        settle();

        EXPECT_EQ(join(all()), join(c.expected));
        EXPECT_EQ(r.errorCode, c.expectedErrorCode);
        // Confirmation is asked only when the target already holds data, and then once for the
        // whole send.
        EXPECT_EQ(checker.calls.load(), c.targetStored ? 1 : 0);
        // Accepted or unneeded confirmation: item 5 is stored, and the result names the list's
        // last item, 6 in the two-item case and 5 otherwise, which is also the area remembered as
        // the open session.
        if (!c.targetStored || c.answer) {
            EXPECT_EQ(m_keyboard->areaData(Patch, User, 5), a);
            EXPECT_EQ(r.category, Patch);
            EXPECT_EQ(r.number, c.targetStored ? 6u : 5u);
            EXPECT_EQ(BulkDumpCommand::lastSessionArea(), c.targetStored ? 6 : 5)
                << "the open session is remembered";
        } else {
            // Declined: nothing was written, so area 5 does not exist and area 6 keeps its 50 old
            // bytes.
            EXPECT_FALSE(m_keyboard->areaExists(Patch, User, 5));
            EXPECT_EQ(m_keyboard->areaData(Patch, User, 6), old);
        }
        if (c.targetStored) {
            // The checker is shown a preliminary record with NoResult as error and the target
            // number 6, the item whose stored data would be replaced.
            BulkSendCommandResult asked;
            ASSERT_TRUE(recordFromVariant(checker.lastItem, asked));
            EXPECT_EQ(asked.errorCode, CommandErrorCode::NoResult);
            EXPECT_EQ(asked.number, 6u);
        }
        // Violations are the protocol rules the simulator found broken during the case.
        EXPECT_TRUE(m_keyboard->violations().isEmpty()) << m_keyboard->violations().join('\n').toStdString();
    }
}

TEST_F(BulkTest, SendProgressCountsTheImageInDoneAndTotal)
{
    // 1000 bytes after the 280-byte image: six packets of 152 (912 bytes) and one of 88, so the
    // reports climb 432, 584, ..., 1192 and end at 280 + 1000 = 1280, the total in every report.
    auto command = makeSend({BulkDumpData(Patch, User, 5, zqtest::randomBytes(1000, 3))});
    ProgressLog log;
    log.attach(command.data());
    EXPECT_EQ(sendResult(run(command)).errorCode, CommandErrorCode::None);
    std::vector<std::pair<int, int>> expected;
    for (int done : {152, 280, 432, 584, 736, 888, 1040, 1192, 1280})
        expected.emplace_back(done, 1280);
    EXPECT_EQ(log.reports, expected);
}

// Each case stores 40 bytes named Stored in patch 5, then sends 200 bytes; the send must fail
// before any session when the compare info disagrees with the area or the area size is too small.
TEST_F(BulkTest, SendChecksCompareAndRoomBeforeAnySession)
{
    struct Case {
        const char *name;
        UserDataCompareInfo compare;
        quint32 areaSize;
        int expectedError;
    };
    // In the last case the layout allows 100 bytes per patch area, less than the 200-byte item, so
    // the room check yields MemoryFull while the default compare info passes.
    const QList<Case> cases = {
        // The keyboard pads names with blanks; the user saw the name so.
        {"what the user saw is still there", {true, true, QStringLiteral("Stored          "), 40}, 1u << 20, 0},
        {"the name changed", {true, true, QStringLiteral("Other"), 40}, 1u << 20, CommandErrorCode::DataChanged},
        {"the area was emptied", {true, false, QString(), 0}, 1u << 20, CommandErrorCode::DataChanged},
        {"no room for the item", {}, 100, CommandErrorCode::MemoryFull},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        SimMemoryLayout layout = SimMemoryLayout::model852();
        layout.setAreaSize(Patch, c.areaSize);
        m_keyboard->setLayout(layout);
        m_keyboard->setArea(Patch, User, 5, QByteArray(40, 'x'), QStringLiteral("Stored"));
        m_keyboard->clearTranscript();
        zqtest::FakeChecker yes(true);
        auto command = makeSend({BulkDumpData(Patch, User, 5, QByteArray(200, 'n'))}, &yes, QString(), c.compare);
        EXPECT_EQ(sendResult(run(command)).errorCode, c.expectedError);
        settle();
        // SBS3 appears exactly when the checks passed, so a refused send never opens a session.
        EXPECT_EQ(session().contains("SBS3"), c.expectedError == 0);
    }
}

TEST_F(BulkTest, SendWithoutImageOrWithOnlyEmptyItems)
{
    // No image: the items only. An empty item and one of category "none" are skipped
    // without any size query; nothing valid at all is error 3.
    auto command = makeSend({BulkDumpData(NoCategory, User, 1, QByteArray(10, 'z')), BulkDumpData(Patch, User, 2),
                             BulkDumpData(Patch, User, 5, QByteArray(20, 'q'))},
                            nullptr, QString());
    EXPECT_EQ(sendResult(run(command)).errorCode, CommandErrorCode::None);
    settle();
    // The one valid 20-byte item goes in a single packet, and with no LCD file no image precedes
    // it.
    EXPECT_EQ(join(session()), join({"SBS3", "<ACK", "HBS 2,0,5:20", "<ACK", "ESS 2,0,5", "<ACK", "EXI"}));
    // Only the valid item is measured; the category-less and the empty item get no size query.
    EXPECT_EQ(all().count("IPR 0/37"), 1);

    m_keyboard->clearTranscript();
    // An item without data is the only item, so nothing valid remains and the command fails with
    // Format before any session.
    auto nothing = makeSend({BulkDumpData(Patch, User, 7)}, nullptr, QString());
    EXPECT_EQ(sendResult(run(nothing)).errorCode, CommandErrorCode::Format);
    settle();
    EXPECT_FALSE(session().contains("SBS3"));
}

// Each ERR1 to a packet halves its length with a floor of 32: 152, 76, 38, then 32 instead of 19.
// Three refusals leave the fourth try at 32 accepted; a fourth refusal rejects the block.
TEST_F(BulkTest, KeyboardErrHalvesThePacketDownTo32ThenRejects)
{
    struct Case {
        int errs;
        int expectedError;
    };
    for (const Case &c : {Case{3, 0}, Case{4, CommandErrorCode::RetryOver}}) {
        SCOPED_TRACE(c.errs);
        m_keyboard->clearAllAreas();
        m_keyboard->clearTranscript();
        const QByteArray data = zqtest::randomBytes(100, 4);
        // The third field is how many matching messages the fault hits; -1 in other tests means
        // every one.
        SimFault err{SimFault::Err, sysex::HBS, c.errs};
        err.errorCode = sysex::Malformed;
        m_keyboard->injectFault(err);
        auto command = makeSend({BulkDumpData(Patch, User, 5, data)});
        ProgressLog log;
        log.attach(command.data());
        EXPECT_EQ(sendResult(run(command)).errorCode, c.expectedError);
        settle();
        const QStringList s = session();
        const QStringList head = {"SBS3", "<ACK", "HBS 48,0,0:152", "<ERR1", "HBS 48,0,0:76", "<ERR1",
                                  "HBS 48,0,0:38", "<ERR1", "HBS 48,0,0:32"};
        // Both cases share the first eight exchanges and the packet of 32 bytes that follows them.
        EXPECT_EQ(join(s.mid(0, head.size())), join(head));
        if (c.errs == 4) {
            // A fourth refusal ends the retries: the rejected block is the image, the first block
            // of the session.
            EXPECT_EQ(join(s.mid(head.size())), join({"<ERR1", "RJC 48,0,0"}));
        } else {
            // The reduced length stays for the rest of the command, later blocks included.
            EXPECT_EQ(s.value(head.size()), "<ACK");
            // The 100-byte item then goes as 32, 32, 32 and 4.
            EXPECT_TRUE(s.contains("HBS 2,0,5:32"));
            EXPECT_TRUE(s.contains("HBS 2,0,5:4"));
            // The halved length is kept on the command after it has finished.
            EXPECT_EQ(command->packetLength(), 32);
            EXPECT_EQ(m_keyboard->areaData(Patch, User, 5), data);
            ASSERT_FALSE(log.reports.empty());
            EXPECT_EQ(log.reports.back().first, log.reports.back().second);
        }
        // A refused packet is counted only once its repeat is accepted, so no report exceeds its
        // total.
        EXPECT_TRUE(log.neverAboveTotal()) << "a refused packet is not counted twice";
    }
}

// Every SBS goes unanswered: each missed reply is followed by ERR0, three times, then RJC, which
// names the image block since it would have been first.
TEST_F(BulkTest, NoAnswerCostsThreeErrThenRejectWithRetryOver)
{
    m_keyboard->injectFault({SimFault::NoAnswer, sysex::SBS, -1});
    auto command = makeSend({BulkDumpData(Patch, User, 5, QByteArray(10, 'a'))});
    command->setTimeout(150);
    QElapsedTimer timer;
    timer.start();
    EXPECT_EQ(sendResult(run(command)).errorCode, CommandErrorCode::RetryOver);
    // Four waits of 150 ms make at least 600 ms; the 20 ms margin allows for timer granularity.
    EXPECT_GE(timer.elapsed(), 4 * 150 - 20) << "four waits of the reply time";
    settle();
    EXPECT_EQ(join(session()), join({"SBS3", "ERR0", "ERR0", "ERR0", "RJC 48,0,0"}));
}

TEST_F(BulkTest, UnexpectedKeyboardErrRepeatsOurLastMessageAndAShortReplyIsAnsweredWithErr1)
{
    // An ERR while we wait for the ACK to ESS: the ESS again.
    SimFault err{SimFault::Err, sysex::ESS, 1};
    m_keyboard->injectFault(err);
    // A reply without action byte to the first packet: ERR1, the keyboard repeats its ACK.
    m_keyboard->injectFault({SimFault::Short, sysex::ACK, 1});
    auto command = makeSend({BulkDumpData(Patch, User, 5, QByteArray(10, 'a'))}, nullptr, QString());
    EXPECT_EQ(sendResult(run(command)).errorCode, CommandErrorCode::None);
    settle();
    // No LCD file is given, so the item's single packet follows the session start directly; both
    // injected faults are resolved and the send succeeds.
    EXPECT_EQ(join(session()), join({"SBS3", "<MIDI f07d1603f7", "ERR1", "<ACK", "HBS 2,0,5:10", "<ACK", "ESS 2,0,5",
                                     "<ERR1", "ESS 2,0,5", "<ACK", "EXI"}));
}

TEST_F(BulkTest, ALostPacketOrALostAckInASendIsNeverReportedAsSuccess)
{
    // ACKs carry no packet number: after a missing ACK the keyboard's repeat may answer
    // the packet before (ours was lost). The send must then fail, never end "fine" with
    // a block that has a hole in it.
    struct Case {
        const char *name;
        SimFault fault;
    };
    // skip counts matching messages passed over before the fault hits, so skip 4 hits the fifth
    // HBS and skip 5 the ACK after it.
    const QList<Case> cases = {
        {"the fifth packet is lost", [] { SimFault f{SimFault::NoAnswer, sysex::HBS, 1}; f.skip = 4; return f; }()},
        {"the ACK to the fifth packet is lost", [] { SimFault f{SimFault::Lost, sysex::ACK, 1}; f.skip = 5; return f; }()},
        {"the block's ESS is lost", {SimFault::NoAnswer, sysex::ESS, 1}},
    };
    // 3000 bytes make enough packets for the fifth one and its ACK to fall inside the block.
    const QByteArray data = zqtest::randomBytes(3000, 21);
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        m_keyboard->clearAllAreas();
        m_keyboard->clearFaults();
        m_keyboard->clearTranscript();
        m_keyboard->injectFault(c.fault);
        auto command = makeSend({BulkDumpData(Patch, User, 5, data)}, nullptr, QString());
        // A short reply wait keeps the retries of these cases quick.
        command->setTimeout(150);
        const BulkSendCommandResult r = sendResult(run(command));
        settle();
        EXPECT_EQ(r.errorCode, CommandErrorCode::RetryOver);
        // Each case ends by rejecting the item block itself.
        EXPECT_EQ(session().last(), "RJC 2,0,5");
        // The area may be missing or hold exactly the bytes sent, never a block with a hole.
        EXPECT_FALSE(m_keyboard->areaExists(Patch, User, 5) && m_keyboard->areaData(Patch, User, 5) != data)
            << "the keyboard keeps a block other than the one sent";
    }
}

TEST_F(BulkTest, KeyboardErrWhereNoneIsAwaitedCountsInTheRetryBudgetAndHonoursCancel)
{
    // The keyboard answers every ESS with ERR: the ESS goes out again three times, then RJC.
    m_keyboard->injectFault({SimFault::Err, sysex::ESS, -1});
    auto command = makeSend({BulkDumpData(Patch, User, 5, QByteArray(10, 'a'))}, nullptr, QString());
    // Budget: the first ESS and three repeats each draw ERR1, and the fifth attempt becomes RJC.
    EXPECT_EQ(sendResult(run(command)).errorCode, CommandErrorCode::RetryOver);
    settle();
    EXPECT_EQ(join(session()), join({"SBS3", "<ACK", "HBS 2,0,5:10", "<ACK", "ESS 2,0,5", "<ERR1", "ESS 2,0,5", "<ERR1",
                                     "ESS 2,0,5", "<ERR1", "ESS 2,0,5", "<ERR1", "RJC 2,0,5"}));

    // A cancel while the keyboard keeps answering ERR: the next repeat becomes RJC.
    m_keyboard->clearTranscript();
    auto canceled = makeSend({BulkDumpData(Patch, User, 5, QByteArray(10, 'a'))}, nullptr, QString());
    AbstractCommand *raw = canceled.data();
    // The connection watches every message the device handler sends and cancels as soon as an ESS
    // leaves; using the command as context breaks the connection when the command is destroyed.
    QObject::connect(m_comm->deviceHandler(), &kyv::vyro::midi::DeviceHandler::sent, raw,
                     [raw](const QByteArray &m) {
                         if (m.size() > 5 && static_cast<unsigned char>(m[5]) == sysex::ESS)
                             raw->cancel();
                     }, Qt::DirectConnection);
    EXPECT_EQ(sendResult(run(canceled)).errorCode, CommandErrorCode::Canceled);
    settle();
    // mid(4) skips SBS3, its ACK, the packet and its ACK; the ERR1 to the first ESS would trigger
    // a repeat, but the pending cancel turns that repeat into RJC.
    EXPECT_EQ(join(session().mid(4)), join({"ESS 2,0,5", "<ERR1", "RJC 2,0,5"}));
}

TEST_F(BulkTest, CancelTurnsTheNextMessageIntoRejectAndEndsWith5)
{
    auto command = makeSend({BulkDumpData(Patch, User, 5, zqtest::randomBytes(2000, 5))});
    AbstractCommand *raw = command.data();
    // The first report above 280 is 432, sent after the item's first 152-byte packet, so the
    // cancel lands before the second packet.
    QObject::connect(raw, &AbstractCommand::progress, raw, [raw](int done, int) {
        if (done > 280)
            raw->cancel();
    }, Qt::DirectConnection);
    EXPECT_EQ(sendResult(run(command)).errorCode, CommandErrorCode::Canceled);
    settle();
    // The image and the first item packet go through; what would have been the second packet is
    // RJC.
    EXPECT_EQ(join(session()), join(QStringList{"SBS3", "<ACK"} + kImage
                                    + QStringList{"HBS 2,0,5:152", "<ACK", "RJC 2,0,5"}));
}

TEST_F(BulkTest, CancelBeforeTheStartSendsNothingAndStillDeliversTheFailure)
{
    // The area holds data so that the receive below would have something to fetch if it started.
    m_keyboard->setArea(Patch, User, 5, QByteArray(10, 'r'));
    auto send = makeSend({BulkDumpData(Patch, User, 5, QByteArray(10, 'a'))});
    // Cancelled before it is queued: the command must still finish and deliver a Canceled result.
    send->cancel();
    EXPECT_EQ(sendResult(run(send)).errorCode, CommandErrorCode::Canceled);

    auto receive = makeReceive({BulkDumpData(Patch, User, 5)});
    receive->cancel();
    const BulkReceiveCommandResult r = receiveResult(run(receive));
    EXPECT_FALSE(r.received);
    EXPECT_EQ(r.errorCode, CommandErrorCode::Canceled);
    settle();
    // Neither command sent anything, not even a query.
    EXPECT_TRUE(all().isEmpty()) << join(all()).toStdString();
}

// A cancel arriving at any of the last messages of a transfer: the result always says
// what the keyboard holds and what was received, never "Canceled" for a completed one.
TEST_F(BulkTest, ALateCancelNeverReportsCanceledForACompletedTransfer)
{
    // For the send the area starts with old bytes and ends with fresh ones only if the send
    // completed; for the receive the area holds fresh throughout.
    const QByteArray old(300, 'o');
    const QByteArray fresh = zqtest::randomBytes(300, 9);
    // Cancels once the computer has sent `at` messages (counted from 1).
    auto cancelAt = [this](AbstractCommand *raw, std::shared_ptr<std::atomic<int>> count, int at) {
        QObject::connect(m_comm->deviceHandler(), &kyv::vyro::midi::DeviceHandler::sent, raw,
                         [raw, count, at](const QByteArray &) {
                             // A negative at never matches, so that connection only counts.
                             if (++*count == at)
                                 raw->cancel();
                         }, Qt::DirectConnection);
    };
    zqtest::FakeChecker yes(true);
    for (const bool sending : {true, false}) {
        SCOPED_TRACE(sending ? "send" : "receive");
        m_keyboard->setArea(Patch, User, 5, sending ? old : fresh, QStringLiteral("Area"));
        // A whole transfer, counting what the computer sends.
        auto counter = std::make_shared<std::atomic<int>>(0);
        QSharedPointer<AbstractCommand> clean;
        if (sending)
            clean = makeSend({BulkDumpData(Patch, User, 5, fresh)}, &yes);
        else
            clean = makeReceive({BulkDumpData(Patch, User, 5)});
        // A clean run measures how many messages a whole transfer sends, which sets the range of
        // cancel points below.
        cancelAt(clean.data(), counter, -1);
        run(clean);
        settle();
        const int total = counter->load();
        ASSERT_GT(total, 3);
        // Five rounds over the last seven cancel points, never below message 1, since whether a
        // late cancel wins depends on thread timing.
        for (int round = 0; round < 5; ++round) {
            for (int at = qMax(1, total - 6); at <= total; ++at) {
                SCOPED_TRACE(at);
                // The area is restored before every attempt so each one starts from the same
                // state.
                m_keyboard->setArea(Patch, User, 5, sending ? old : fresh, QStringLiteral("Area"));
                auto count = std::make_shared<std::atomic<int>>(0);
                if (sending) {
                    auto send = makeSend({BulkDumpData(Patch, User, 5, fresh)}, &yes);
                    cancelAt(send.data(), count, at);
                    const BulkSendCommandResult r = sendResult(run(send));
                    settle();
                    const bool stored = m_keyboard->areaData(Patch, User, 5) == fresh;
                    EXPECT_TRUE(r.errorCode == CommandErrorCode::None || r.errorCode == CommandErrorCode::Canceled);
                    // None must mean exactly that the keyboard holds the fresh bytes, and Canceled
                    // that it does not.
                    EXPECT_EQ(r.errorCode == CommandErrorCode::None, stored) << "error " << r.errorCode;
                } else {
                    auto receive = makeReceive({BulkDumpData(Patch, User, 5)});
                    cancelAt(receive.data(), count, at);
                    const BulkReceiveCommandResult r = receiveResult(run(receive));
                    settle();
                    EXPECT_TRUE(r.errorCode == CommandErrorCode::None || r.errorCode == CommandErrorCode::Canceled);
                    // A receive reports data only with None; a Canceled one carries no bytes.
                    EXPECT_EQ(r.received, r.errorCode == CommandErrorCode::None);
                    if (r.received)
                        EXPECT_EQ(r.data, fresh);
                    else
                        EXPECT_TRUE(r.data.isEmpty());
                }
            }
        }
    }
}

TEST_F(BulkTest, ALatePacketAndItsRequestedRepeatAreStoredOnce)
{
    // One packet leaves the keyboard after the receive's timeout: the receive asks for
    // a repeat and gets two copies of the packet, one of which arrives while later
    // packets come in. The block is stored once, whole.
    const QByteArray data = zqtest::randomBytes(2000, 11);
    m_keyboard->setArea(Patch, User, 5, data, QStringLiteral("Late"));
    // The latency spreads the keyboard's replies out so the late packet can overlap later ones.
    m_keyboard->setLatency(15);
    SimFault late;
    late.kind = SimFault::Delay;
    late.action = kyv::vyro::sysex::ACK;
    late.delayMs = 300;  // the first packet's ACK: the second packet leaves late
    m_keyboard->injectFault(late);
    auto command = makeReceive({BulkDumpData(Patch, User, 5)});
    // 150 ms is shorter than the 300 ms delay, so the receive asks for a repeat before the late
    // packet arrives.
    command->setTimeout(150);
    const BulkReceiveCommandResult r = receiveResult(run(command));
    settle();
    EXPECT_EQ(r.errorCode, CommandErrorCode::None) << join(all()).toStdString();
    EXPECT_TRUE(r.received);
    // The duplicate must neither be stored twice nor shift the following packets.
    EXPECT_EQ(r.data, data);
}

TEST_F(BulkTest, StoreToneSetsThePartToneNumberBeforeTheSession)
{
    // A Store tone of 64 bytes, sent with the default LCD file.
    auto command = makeSend({BulkDumpData(Tone, Store, 5, QByteArray(64, 't'))});
    EXPECT_EQ(sendResult(run(command)).errorCode, CommandErrorCode::None);
    settle();
    const QStringList t = all();
    const qsizetype sbs = t.indexOf("SBS3");
    ASSERT_GT(sbs, 0);
    // This setting must be the last message before the session starts.
    EXPECT_EQ(t[sbs - 1], "IPS 2/105=434");
    // The existence check for a Store tone queries IPR 3/5.
    EXPECT_TRUE(t.contains("IPR 3/5")) << "a Store tone's existence is the tone's own flag";
    EXPECT_EQ(m_keyboard->areaData(Tone, Store, 5), QByteArray(64, 't'));
}

TEST_F(BulkTest, SpecRuleClosesAnOpenSessionBeforeASpecTransfer)
{
    struct Case {
        const char *name;
        bool stored;
        unsigned int enabled;
        bool expectEbs;
    };
    // Only an open remembered session with bulk-session value 2 leads to closing it first with
    // EBS; value 1 or no open session starts directly with SBS3.
    for (const Case &c : {Case{"open session, value 2", true, 2, true}, Case{"open session, value 1", true, 1, false},
                          Case{"no open session", false, 2, false}}) {
        SCOPED_TRACE(c.name);
        // Sets the remembered session directly: tone 5 when a session is open, none otherwise.
        BulkDumpCommand::setLastSessionCategoryAndArea(c.stored ? Tone : NoCategory, c.stored ? 5 : -1);
        m_keyboard->setBulkSessionEnabled(c.enabled);
        m_keyboard->clearTranscript();
        zqtest::FakeChecker yes(true);
        auto command = makeSend({BulkDumpData(Spec, User, 0, QByteArray(30, 's'))}, &yes);
        EXPECT_EQ(sendResult(run(command)).errorCode, CommandErrorCode::None);
        settle();
        const QStringList s = session();
        EXPECT_EQ(s.value(0), c.expectEbs ? "EBS 3,2,5" : "SBS3");
        EXPECT_EQ(s.count("EBS 3,2,5"), c.expectEbs ? 1 : 0);
        // After the spec transfer the remembered category is Spec in every case.
        EXPECT_EQ(BulkDumpCommand::lastSessionCategory(), Spec);
    }
}

TEST_F(BulkTest, SuspendedSendKeepsTheKeyboardAliveThenGoesOn)
{
    auto command = makeSend({BulkDumpData(Patch, User, 5, QByteArray(10, 'a'))}, nullptr, QString());
    // Held before it is queued, so the command starts suspended.
    command->setSuspended(true);
    FinishWaiter waiter;
    waiter.watch(command.data());
    command->setReplyTimeout(m_comm->replyTimeout());
    CommandPointer c = command;
    m_comm->queue().enqueue(c, CommandQueue::Heavy);
    // Three entries while held are three keep-alives, since nothing else may go out before the
    // resume.
    ASSERT_TRUE(m_keyboard->waitForTranscript([](const QList<Entry> &t) { return t.size() >= 3; }, 60000));
    command->setSuspended(false);
    ASSERT_TRUE(waiter.wait(60000));
    settle();
    const QStringList t = all();
    const qsizetype firstQuery = t.indexOf("IPR 0/40");
    // At least three EXI precede the first query and nothing else does.
    ASSERT_GE(firstQuery, 3);
    EXPECT_EQ(t.mid(0, firstQuery), QStringList(firstQuery, QStringLiteral("EXI")));
    // The send still ends with its usual closing EXI.
    EXPECT_EQ(t.last(), "EXI");
    EXPECT_EQ(sendResult(waiter.result()).errorCode, CommandErrorCode::None);
}

TEST_F(BulkTest, WaveDataDisablesCancelAfterItsLastPacketBeforeItsEss)
{
    // 200 bytes of wave data without image: packets of 152 and 48.
    auto command = makeSend({BulkDumpData(WaveData, User, 0, QByteArray(200, 'w'))}, nullptr, QString());
    QStringList order;
    AbstractCommand *raw = command.data();
    QObject::connect(raw, &AbstractCommand::disableCancelRequested, raw, [&] { order << "disable"; },
                     Qt::DirectConnection);
    QObject::connect(raw, &AbstractCommand::progress, raw, [&](int done, int) { order << QString::number(done); },
                     Qt::DirectConnection);
    EXPECT_EQ(sendResult(run(command)).errorCode, CommandErrorCode::None);
    // Cancel is disabled only after the last packet's report (200) and before the ESS.
    EXPECT_EQ(order, QStringList({"152", "200", "disable"}));
    settle();
    // The ESS follows the 48-byte packet right after that packet's ACK.
    EXPECT_EQ(session().indexOf("ESS 15,0,0"), session().indexOf("HBS 15,0,0:48") + 2);
}

TEST_F(BulkTest, SessionEndChoosesTheMemoryTypeByCategoryAndRejectNamesStore)
{
    struct Case {
        Category category;
        const char *expected;
    };
    // The memory type field of the session end depends on the category: 2 for a tone, 0 for a
    // layer tone.
    for (const Case &c : {Case{Tone, "EBS 3,2,9"}, Case{LayerTone, "EBS 8,0,9"}}) {
        m_keyboard->clearTranscript();
        // A session-end command sends only the EBS, with no queries around it.
        run(CommandPointer(new MultipleBulkSendEndCommand(m_comm->deviceHandler(), c.category, 9)));
        settle();
        EXPECT_EQ(join(all()), c.expected);
    }
    m_keyboard->clearTranscript();
    // The reject for tone 7 goes out with a leading EXI and names memory type 2, as a tone's
    // session end does.
    m_comm->registerRejectCommand(Tone, 7);
    ASSERT_TRUE(waitSent(2));
    EXPECT_EQ(join(all()), join({"EXI", "RJC 3,2,7"}));
}

// ------------------------------------------------------------------ receives

TEST_F(BulkTest, ReceiveSequenceOfOneItem)
{
    // 300 bytes stored under a name of ten characters.
    const QByteArray data = zqtest::randomBytes(300, 6);
    m_keyboard->setArea(Patch, User, 5, data, QStringLiteral("Bright Pad"));
    auto command = makeReceive({BulkDumpData(Patch, User, 5)});
    ProgressLog log;
    log.attach(command.data());
    const BulkReceiveCommandResult r = receiveResult(run(command));
    settle();
    const QStringList sel = {"IPS 0/25=2", "IPS 0/26=0", "IPS 0/27=5"};
    // The keyboard sends the 300 bytes as 128, 128 and 44, each answered with ACK, inside its own
    // SBS2 sub-session after the image; afterwards the selection is sent again and IPR 0/33 is
    // queried twice.
    const QStringList expected = QStringList{"IPR 0/40", "<IPS"} + sel + QStringList{"IPR 0/29", "<IPS"} + sel
        + QStringList{"IPR 0/31", "<IPS", "SBS3", "<ACK"} + kImage
        + QStringList{"SBS2", "<ACK", "HBR 2,0,5", "<HBS 2,0,5:128", "ACK 2,0,5", "<HBS 2,0,5:128", "ACK 2,0,5",
                      "<HBS 2,0,5:44", "ACK 2,0,5", "<ESS 2,0,5", "ACK 2,0,5", "EXI", "IPS 0/26=0", "IPS 0/25=2",
                      "IPS 0/27=5", "IPR 0/33", "<IPS", "IPR 0/33", "<IPS"};
    EXPECT_EQ(join(all()), join(expected));
    EXPECT_TRUE(r.received);
    EXPECT_EQ(r.errorCode, CommandErrorCode::None);
    EXPECT_EQ(r.data, data);
    // Names come padded to 16 characters: ten letters and six blanks.
    EXPECT_EQ(r.name, QStringLiteral("Bright Pad      "));  // as the keyboard pads it
    EXPECT_EQ(r.category, Patch);
    EXPECT_EQ(r.number, 5u);
    std::vector<std::pair<int, int>> progress;
    // Image 280 plus the item's 300 bytes give a total of 580; reports at 408 and 536 follow the
    // two full packets and 580 the 44-byte one.
    for (int done : {152, 280, 408, 536, 580})
        progress.emplace_back(done, 580);
    EXPECT_EQ(log.reports, progress);
}

// The messages of any thread written while it lives.
class MessageLog
{
public:
    // Records every Qt message from any thread while an instance lives; construction clears
    // earlier lines and destruction restores the previous handler.
    MessageLog()
    {
        QMutexLocker lock(&s_mutex);
        s_lines.clear();
        // The handler is a captureless lambda turned into a function pointer, so it cannot reach
        // the instance; the lines and their mutex are therefore static, and the mutex guards them
        // against messages written by the worker and receive threads at once.
        m_previous = qInstallMessageHandler([](QtMsgType, const QMessageLogContext &, const QString &text) {
            QMutexLocker lock(&s_mutex);
            s_lines.append(text);
        });
    }
    ~MessageLog() { qInstallMessageHandler(m_previous); }
    QStringList lines() const
    {
        QMutexLocker lock(&s_mutex);
        return s_lines;
    }

private:
    static inline QMutex s_mutex;
    static inline QStringList s_lines;
    QtMessageHandler m_previous = nullptr;
};

// A transfer that goes well writes no message: what it did is in the MIDI log.
TEST_F(BulkTest, ATransferWritesNoMessage)
{
    m_keyboard->setArea(Patch, User, 5, zqtest::randomBytes(300, 6));
    MessageLog log;
    // A receive and then a send of the received bytes, each with the default LCD file.
    const BulkReceiveCommandResult received = receiveResult(run(makeReceive({BulkDumpData(Patch, User, 5)})));
    settle();
    EXPECT_TRUE(received.received);
    const BulkSendCommandResult sent =
        sendResult(run(makeSend({BulkDumpData(Patch, User, 6, received.data)})));
    settle();
    EXPECT_EQ(sent.errorCode, CommandErrorCode::None);
    // Neither transfer wrote a single message.
    EXPECT_EQ(log.lines(), QStringList());
}

TEST_F(BulkTest, ReceiveOfTwoItemsSplitsTheBytesInTheCallersOrder)
{
    const QByteArray a = zqtest::randomBytes(200, 7);
    const QByteArray b = zqtest::randomBytes(90, 8);
    m_keyboard->setArea(Patch, User, 1, a);
    m_keyboard->setArea(Patch, User, 2, b);
    // Existing size-0 area: receiving it yields an empty piece without any HBR.
    m_keyboard->setArea(Patch, User, 3, QByteArray());  // exists, size 0: no HBR, empty piece
    // The caller's order puts patch 2 last, so patch 2 is the own item and 1 and 3 become further
    // items.
    auto command = makeReceive({BulkDumpData(Patch, User, 1), BulkDumpData(Patch, User, 3), BulkDumpData(Patch, User, 2)});
    const BulkReceiveCommandResult r = receiveResult(run(command));
    EXPECT_EQ(r.errorCode, CommandErrorCode::None);
    EXPECT_EQ(r.data, b) << "the own item is the last of the list";
    // Further items keep the caller's order, the last item excluded.
    ASSERT_EQ(r.furtherItems.size(), 2);
    EXPECT_EQ(r.furtherItems[0], BulkDumpData(Patch, User, 1, a));
    EXPECT_EQ(r.furtherItems[1], BulkDumpData(Patch, User, 3, QByteArray()));
    settle();
    // Each non-empty item gets its own SBS2 sub-session; the empty one gets none.
    EXPECT_EQ(session().count("SBS2"), 2);
    EXPECT_FALSE(session().contains("HBR 2,0,3"));
}

TEST_F(BulkTest, ReceiveFailures)
{
    struct Case {
        const char *name;
        // Each case prepares the simulator; the last sent message is checked only when the case
        // sets one.
        std::function<void(Sim &)> arrange;
        int expectedError;
        bool sessionStarted;
        QString lastSent;
    };
    const QByteArray data = zqtest::randomBytes(300, 9);
    const QList<Case> cases = {
        {"empty area", [](Sim &k) { k.clearArea(Patch, User, 5); }, CommandErrorCode::Communication, false, {}},
        {"bulk sessions disabled", [](Sim &k) { k.setBulkSessionEnabled(0); }, CommandErrorCode::Communication,
         false, {}},
        {"more bytes than announced",
         [](Sim &k) {
             SimFault f{SimFault::ResizeBlock};
             // The keyboard sends one byte more than it announced; the receive rejects the block.
             f.sizeDelta = 1;
             k.injectFault(f);
         },
         CommandErrorCode::Communication, true, "RJC 2,0,5"},
        {"fewer bytes than announced",
         [](Sim &k) {
             SimFault f{SimFault::ResizeBlock};
             // One byte fewer than announced is rejected the same way.
             f.sizeDelta = -1;
             k.injectFault(f);
         },
         CommandErrorCode::Communication, true, "RJC 2,0,5"},
        {"a query that gets no answer", [](Sim &k) { k.injectFault({SimFault::NoAnswer, sysex::IPR, 1}); },
         CommandErrorCode::Communication, false, {}},
        {"keyboard rejects", [](Sim &k) { k.injectFault({SimFault::Rjc, sysex::HBR, 1}); },
         CommandErrorCode::Communication, true, "HBR 2,0,5"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // Faults, bulk-session value and area are reset each case, since earlier cases change
        // them.
        m_keyboard->clearFaults();
        m_keyboard->setBulkSessionEnabled(1);
        m_keyboard->setArea(Patch, User, 5, data);
        c.arrange(*m_keyboard);
        m_keyboard->clearTranscript();
        const BulkReceiveCommandResult r = receiveResult(run(makeReceive({BulkDumpData(Patch, User, 5)})));
        EXPECT_FALSE(r.received);
        EXPECT_EQ(r.errorCode, c.expectedError);
        EXPECT_TRUE(r.data.isEmpty());
        // A failed receive names no category.
        EXPECT_EQ(r.category, NoCategory);
        settle();
        const QStringList s = session();
        EXPECT_EQ(s.contains("SBS3"), c.sessionStarted) << join(s).toStdString();
        if (!c.lastSent.isEmpty()) {
            // Tokens starting with '<' are the keyboard's replies; the rest are the computer's
            // messages.
            QStringList mine;
            for (const QString &t : s)
                if (!t.startsWith('<'))
                    mine << t;
            EXPECT_EQ(mine.last(), c.lastSent);
        }
    }
}

TEST_F(BulkTest, ReceiveAnswersABadCrcWithErr2AndTakesTheRepeat)
{
    const QByteArray data = zqtest::randomBytes(300, 10);
    m_keyboard->setArea(Patch, User, 5, data);
    // The first HBS carries a wrong checksum.
    m_keyboard->injectFault({SimFault::WrongCrc, sysex::HBS, 1});
    const BulkReceiveCommandResult r = receiveResult(run(makeReceive({BulkDumpData(Patch, User, 5)})));
    EXPECT_EQ(r.errorCode, CommandErrorCode::None);
    EXPECT_EQ(r.data, data);
    settle();
    const QStringList s = session();
    const qsizetype hbr = s.indexOf("HBR 2,0,5");
    ASSERT_GE(hbr, 0);
    // The corrupt packet is answered with ERR2 and the repeat, 128 bytes, is acknowledged
    // normally.
    EXPECT_EQ(join(s.mid(hbr + 1, 4)), join({"<HBS bad2", "ERR2", "<HBS 2,0,5:128", "ACK 2,0,5"}));
}

TEST_F(BulkTest, ReceiveTakesTheRepeatAfterALostAckOnceAndGivesUpAfterFourWaits)
{
    const QByteArray data = zqtest::randomBytes(300, 11);
    m_keyboard->setArea(Patch, User, 5, data);

    // One ACK lost: the keyboard repeats its packet; it is acknowledged, not stored twice.
    m_keyboard->injectFault({SimFault::NoAnswer, sysex::ACK, 1});
    auto once = makeReceive({BulkDumpData(Patch, User, 5)});
    // With 150 ms the wait for the next packet runs out quickly.
    once->setTimeout(150);
    ProgressLog log;
    log.attach(once.data());
    BulkReceiveCommandResult r = receiveResult(run(once));
    EXPECT_EQ(r.errorCode, CommandErrorCode::None);
    EXPECT_EQ(r.data, data);
    std::vector<std::pair<int, int>> progress;
    for (int done : {152, 280, 408, 536, 580})
        progress.emplace_back(done, 580);
    // The repeated packet is not counted again: the same 580-byte sequence as without a fault.
    EXPECT_EQ(log.reports, progress) << "no packet counted twice";
    settle();
    QStringList s = session();
    qsizetype hbr = s.indexOf("HBR 2,0,5");
    ASSERT_GE(hbr, 0);
    EXPECT_EQ(join(s.mid(hbr + 1, 5)), join({"<HBS 2,0,5:128", "ACK 2,0,5", "ERR0", "<HBS 2,0,5:128", "ACK 2,0,5"}));

    // Every ACK lost: the repeats do not renew the budget; three ERR, then RJC and 4.
    m_keyboard->clearTranscript();
    // Now every ACK goes unanswered: the repeat after each ERR0 does not renew the three-try
    // budget.
    m_keyboard->injectFault({SimFault::NoAnswer, sysex::ACK, -1});
    auto never = makeReceive({BulkDumpData(Patch, User, 5)});
    never->setTimeout(150);
    ProgressLog neverLog;
    neverLog.attach(never.data());
    r = receiveResult(run(never));
    m_keyboard->clearFaults();
    EXPECT_EQ(r.errorCode, CommandErrorCode::RetryOver);
    EXPECT_FALSE(r.received);
    ASSERT_FALSE(neverLog.reports.empty());
    // 280 for the image plus the first 128-byte packet, which is counted once though it arrived
    // four times.
    EXPECT_EQ(neverLog.reports.back().first, 280 + 128) << "the image and one packet, counted once";
    settle();
    s = session();
    hbr = s.indexOf("HBR 2,0,5");
    ASSERT_GE(hbr, 0);
    // Four copies of the first packet, each acknowledged; three ERR0 in between, and the fourth
    // wait ends in RJC.
    EXPECT_EQ(join(s.mid(hbr + 1)),
              join({"<HBS 2,0,5:128", "ACK 2,0,5", "ERR0", "<HBS 2,0,5:128", "ACK 2,0,5", "ERR0", "<HBS 2,0,5:128",
                    "ACK 2,0,5", "ERR0", "<HBS 2,0,5:128", "ACK 2,0,5", "RJC 2,0,5"}));
}

TEST_F(BulkTest, ReceiveCanceledInTheMiddleRejectsTheBlockInTransfer)
{
    m_keyboard->setArea(Patch, User, 5, zqtest::randomBytes(1000, 11));
    auto command = makeReceive({BulkDumpData(Patch, User, 5)});
    AbstractCommand *raw = command.data();
    // The first report above 280 is 408, after the first packet arrives, so the cancel replaces
    // that packet's ACK.
    QObject::connect(raw, &AbstractCommand::progress, raw, [raw](int done, int) {
        if (done > 280)
            raw->cancel();
    }, Qt::DirectConnection);
    const BulkReceiveCommandResult r = receiveResult(run(command));
    EXPECT_FALSE(r.received);
    EXPECT_EQ(r.errorCode, CommandErrorCode::Canceled);
    settle();
    const QStringList s = session();
    // The block ends with the received packet and the RJC in place of its ACK.
    EXPECT_EQ(join(s.mid(s.size() - 2)), join({"<HBS 2,0,5:128", "RJC 2,0,5"}));
}

TEST_F(BulkTest, CancelAndSuspendAtRandomPacketsInBothDirectionsWithLatency)
{
    // With latency the keyboard's replies arrive while the worker sleeps, so the packet
    // steps run on the receive thread; cancels and holds must land there as well as on
    // the worker, and from the outside at any moment.
    m_keyboard->setLatencyMicroseconds(150, 150);
    enum class Act { CancelInReport, CancelFromOutside, Suspend, SuspendThenCancel };
    struct Trial {
        bool receive;
        Act act;
        int packet;  // the item's packet whose progress report triggers the act (1 = first)
    };
    // 6063 bytes: 39 packets of 152 and one of 135 out, 47 of 128 and one of 47 in.
    const QByteArray small = zqtest::randomBytes(152 * 40 - 17, 77);  // 40 packets out, 48 in
    // 45600 bytes keep the transfer running long enough for a cancel from outside to land
    // mid-block.
    const QByteArray large = zqtest::randomBytes(152 * 300, 78);      // far from its end
    // A fixed seed makes the same trials each run.
    QRandomGenerator rng(20261214);
    QList<Trial> trials;
    for (bool receive : {false, true}) {
        // Ceiling division gives the packet counts of small in each direction: 40 out, 48 in.
        const int packets = receive ? int((small.size() + 127) / 128) : int((small.size() + 151) / 152);
        // Cancels pick a packet before the last; holds may also pick the last one, which is why
        // their upper bound is packets + 1.
        for (int i = 0; i < 10; ++i)
            trials.append({receive, Act::CancelInReport, int(rng.bounded(1, packets))});
        for (int i = 0; i < 5; ++i)
            trials.append({receive, Act::CancelFromOutside, int(rng.bounded(1, 30))});
        for (int i = 0; i < 8; ++i)
            trials.append({receive, Act::Suspend, int(rng.bounded(1, packets + 1))});
        for (int i = 0; i < 4; ++i)
            trials.append({receive, Act::SuspendThenCancel, int(rng.bounded(1, packets))});
    }
    // Counts EXI messages the computer sent, used to wait until a held command is sending
    // keep-alives.
    const auto exiSent = [](const QList<Entry> &t) {
        return std::count_if(t.begin(), t.end(), [](const Entry &e) {
            return e.direction == Entry::ToKeyboard && e.isSysEx() && e.action() == sysex::EXI;
        });
    };

    for (const Trial &t : trials) {
        SCOPED_TRACE(QStringLiteral("%1, act %2, packet %3")
                         .arg(t.receive ? "receive" : "send").arg(int(t.act)).arg(t.packet).toStdString());
        const QByteArray &payload = t.act == Act::CancelFromOutside ? large : small;
        // Every act but a plain hold ends with a cancel.
        const bool cancels = t.act != Act::Suspend;
        m_keyboard->clearTranscript();
        CommandPointer command;
        if (t.receive) {
            m_keyboard->setArea(Patch, User, 5, payload);
            command = makeReceive({BulkDumpData(Patch, User, 5)});
        } else {
            // The area is cleared before a send so that its existence afterwards shows whether the
            // block was stored.
            m_keyboard->clearArea(Patch, User, 5);
            command = makeSend({BulkDumpData(Patch, User, 5, payload)});
        }
        AbstractCommand *raw = command.data();
        std::atomic<int> reports{0};
        // The image's two packets report first, so packet 1 of the item is the third report.
        const int trigger = 2 + t.packet;  // after the display image's two packets
        const Act act = t.act;
        // The lambda captures the local counter by reference, so the connection is broken below
        // before the locals go out of scope.
        const QMetaObject::Connection watch = QObject::connect(raw, &AbstractCommand::progress, raw, [&, raw, act] {
            if (++reports != trigger)
                return;
            if (act == Act::CancelInReport)
                raw->cancel();
            else if (act == Act::Suspend || act == Act::SuspendThenCancel)
                raw->setSuspended(true);
        }, Qt::DirectConnection);

        FinishWaiter waiter;
        waiter.watch(raw);
        command->setReplyTimeout(m_comm->replyTimeout());
        CommandPointer queued = command;
        m_comm->queue().enqueue(queued, CommandQueue::Heavy);
        if (act == Act::CancelFromOutside) {
            // Waits until the trigger's report is reached, then cancels from the test thread at
            // whatever step the command is at.
            EXPECT_TRUE(zqtest::eventually([&] { return reports.load() >= trigger; }, 60000));
            raw->cancel();
        } else if (act == Act::Suspend || act == Act::SuspendThenCancel) {
            // Held: the keyboard gets keep-alives and nothing else until the resume.
            EXPECT_TRUE(
                m_keyboard->waitForTranscript([&](const QList<Entry> &e) { return exiSent(e) >= 2; }, 60000));
            if (act == Act::SuspendThenCancel)
                raw->cancel();
            raw->setSuspended(false);
        }
        ASSERT_TRUE(waiter.wait(60000)) << "the transfer hangs";
        // Must come before the locals captured by the lambda are destroyed.
        QObject::disconnect(watch);
        settle();

        QStringList mine;
        for (const QString &token : session())
            if (!token.startsWith('<'))
                mine << token;
        ASSERT_FALSE(mine.isEmpty());
        if (act != Act::CancelFromOutside) {
            // Acted on in packet k's report: the message right after it is the first
            // that is held or replaced (send: packet k + 1 or ESS; receive: packet k's ACK).
            qsizetype stop = 0;
            // stop is the first keep-alive or reject, where the act took effect.
            while (stop < mine.size() && mine[stop] != "EXI" && !mine[stop].startsWith("RJC"))
                ++stop;
            const QStringList before = mine.mid(0, stop);
            // Receive: packets before k were acknowledged, and packet k's ACK is the first message
            // held or replaced.
            if (t.receive)
                EXPECT_EQ(before.count("ACK 2,0,5"), t.packet - 1) << join(mine).toStdString();
            else
                EXPECT_EQ(before.filter(QRegularExpression("^HBS 2,0,5:")).size(), t.packet) << join(mine).toStdString();
        }
        if (cancels) {
            // One reject, and it is the last message.
            EXPECT_EQ(mine.count("RJC 2,0,5"), 1) << join(mine).toStdString();
            EXPECT_EQ(mine.last(), "RJC 2,0,5") << "nothing after the reject";
            if (t.receive) {
                const BulkReceiveCommandResult r = receiveResult(waiter.result());
                EXPECT_FALSE(r.received);
                EXPECT_EQ(r.category, NoCategory);
                EXPECT_EQ(r.errorCode, CommandErrorCode::Canceled);
            } else {
                EXPECT_EQ(sendResult(waiter.result()).errorCode, CommandErrorCode::Canceled);
                // A cancelled send must leave the cleared area absent.
                EXPECT_FALSE(m_keyboard->areaExists(Patch, User, 5)) << "a canceled block is not stored";
            }
        } else {
            EXPECT_EQ(mine.count("RJC 2,0,5"), 0);
            EXPECT_EQ(mine.last(), "EXI");
            // At least three EXI: the two awaited during the hold and the closing one.
            EXPECT_GE(mine.count("EXI"), 3) << "keep-alives while held";
            if (t.receive) {
                const BulkReceiveCommandResult r = receiveResult(waiter.result());
                EXPECT_EQ(r.errorCode, CommandErrorCode::None);
                // A held transfer must resume to exactly the same bytes.
                EXPECT_TRUE(r.data == payload) << "the held receive resumes to the same bytes";
            } else {
                EXPECT_EQ(sendResult(waiter.result()).errorCode, CommandErrorCode::None);
                EXPECT_TRUE(m_keyboard->areaData(Patch, User, 5) == payload) << "the held send stores the same bytes";
            }
        }
        EXPECT_TRUE(m_keyboard->violations().isEmpty()) << m_keyboard->violations().join('\n').toStdString();
    }
}

// ------------------------------------------------------------------ all data

namespace {

class AllDataTest : public BulkTest
{
protected:
    // Fills every all-data block of the simulator's layout with its own seeded bytes and returns
    // their concatenation, the expected backup.
    QByteArray fillBackup(quint32 seed)
    {
        QByteArray all;
        const QList<quint32> sizes = m_keyboard->layout().allDataBlockSizes;
        for (qsizetype i = 0; i < sizes.size(); ++i) {
            // Seed plus index gives each block different content, so a block stored at the wrong
            // place is noticed.
            const QByteArray block = zqtest::randomBytes(sizes[i], seed + quint32(i));
            m_keyboard->setArea(All, Store, quint32(i), block);
            all += block;
        }
        return all;
    }
    QSharedPointer<AllDataBulkReceiveCommand> makeBackup()
    {
        auto command = m_comm->createAllDataBulkReceiveCommand({});
        shorten(*command);
        return command;
    }
    // Restores also shorten the wait after the first image.
    QSharedPointer<AllDataBulkSendCommand> makeRestore(const QByteArray &data)
    {
        auto command = m_comm->createAllDataBulkSendCommand(data, QStringLiteral("Restore"), {});
        shorten(*command);
        command->setFirstImageWait(20);
        return command;
    }
};

}  // namespace

TEST_F(AllDataTest, BackupThenRestoreLeavesTheKeyboardMemoryIdentical)
{
    const QByteArray original = fillBackup(100);
    // The model852 layout's blocks add up to 3714852 bytes.
    ASSERT_EQ(original.size(), 3714852);
    auto backup = makeBackup();
    ProgressLog backupProgress;
    backupProgress.attach(backup.data());
    const BulkReceiveCommandResult saved = receiveResult(run(backup));
    ASSERT_EQ(saved.errorCode, CommandErrorCode::None);
    ASSERT_TRUE(saved.received);
    EXPECT_EQ(saved.data.size(), original.size());
    EXPECT_TRUE(saved.data == original);
    settle();
    {
        const QStringList s = session();
        // The backup fetches each of the 55 blocks in its own session with its own image, hence 55
        // of each of these tokens.
        EXPECT_EQ(s.count("SBS3"), 55);
        EXPECT_EQ(s.count("SBS2"), 55);
        EXPECT_EQ(s.count("ESS 48,0,0"), 55);
        // The first HBR, for block 0, comes after the first image's exchanges.
        EXPECT_EQ(s.indexOf("HBR 31,2,0"), 10) << "image 0 first, in its own sub-session";
        // The series ends with EBS naming block 54, the last.
        EXPECT_EQ(s.last(), "EBS 31,2,54");
        EXPECT_EQ(m_keyboard->receivedImages().size(), 55);
        EXPECT_TRUE(backupProgress.neverAboveTotal());
        EXPECT_EQ(backupProgress.reports.back().first, backupProgress.reports.back().second);
    }

    m_keyboard->clearAllAreas();
    m_keyboard->clearTranscript();
    // The keyboard is emptied first, so every block checked below must come from the restore.
    auto restore = makeRestore(saved.data);
    ProgressLog restoreProgress;
    restoreProgress.attach(restore.data());
    EXPECT_EQ(sendResult(run(restore)).errorCode, CommandErrorCode::None);
    settle();
    const QList<quint32> sizes = m_keyboard->layout().allDataBlockSizes;
    qsizetype offset = 0;
    for (qsizetype i = 0; i < sizes.size(); ++i) {
        // Walks the saved bytes block by block with the layout's sizes and compares each with the
        // original slice.
        ASSERT_TRUE(m_keyboard->areaData(All, Store, quint32(i)) == original.mid(offset, sizes[i])) << "block " << i;
        offset += sizes[i];
    }
    const QStringList s = session();
    // The restore keeps a single session, yet sends 56 images, one more than the backup.
    EXPECT_EQ(s.count("SBS3"), 1) << "one session for all blocks";
    EXPECT_EQ(s.count("ESS 48,0,0"), 56);
    EXPECT_EQ(s.value(0), "SBS3");
    // A keep-alive follows the first image before block 0's first packet.
    EXPECT_EQ(join(s.mid(8, 2)), join({"EXI", "HBS 31,2,0:152"})) << "keep-alive and pause after the first image";
    EXPECT_EQ(join(s.mid(s.size() - 4)), join({"ESS 48,0,0", "<ACK", "EXI", "EBS 31,2,54"}));
    EXPECT_EQ(m_keyboard->receivedImages().size(), 56);
    EXPECT_TRUE(restoreProgress.neverAboveTotal());
    EXPECT_EQ(restoreProgress.reports.back().first, restoreProgress.reports.back().second);
    // After an all-data restore no session is remembered as open.
    EXPECT_FALSE(BulkDumpCommand::isLastSessionCategoryAndAreaValid());
    EXPECT_TRUE(m_keyboard->violations().isEmpty()) << m_keyboard->violations().join('\n').toStdString();
}

TEST_F(AllDataTest, ALostAckKeepsTheBackupWholeAndALostPacketFailsTheRestore)
{
    const QByteArray original = fillBackup(300);
    // The 501st ACK of the backup goes unanswered.
    m_keyboard->injectFault([] { SimFault f{SimFault::NoAnswer, sysex::ACK, 1}; f.skip = 500; return f; }());
    auto backup = makeBackup();
    backup->setTimeout(150);
    const BulkReceiveCommandResult saved = receiveResult(run(backup));
    ASSERT_EQ(saved.errorCode, CommandErrorCode::None);
    // The recovered packet leaves the backup identical to the original.
    EXPECT_TRUE(saved.data == original);

    m_keyboard->clearAllAreas();
    m_keyboard->clearTranscript();
    // The 701st packet of the restore goes unanswered and the retries fail.
    m_keyboard->injectFault([] { SimFault f{SimFault::NoAnswer, sysex::HBS, 1}; f.skip = 700; return f; }());
    auto restore = makeRestore(saved.data);
    restore->setTimeout(150);
    EXPECT_EQ(sendResult(run(restore)).errorCode, CommandErrorCode::RetryOver);
    settle();
    EXPECT_TRUE(session().last().startsWith("RJC")) << session().last().toStdString();
    // A failed restore never ends the series with the final EBS.
    EXPECT_EQ(session().count("EBS 31,2,54"), 0) << "a failed restore does not close the session as done";
}

TEST_F(AllDataTest, BlockLayoutMismatchesFailBeforeAnySession)
{
    SimMemoryLayout layout = SimMemoryLayout::model852();
    // One block fewer than the model has, so neither a restore nor a backup can match it.
    layout.allDataBlockSizes.removeLast();
    m_keyboard->setLayout(layout);
    // A backup of the model's full size, filled with one byte value.
    const QByteArray backup(3714852, '\x5a');

    // The restore fails with Format and the backup with Communication.
    EXPECT_EQ(sendResult(run(makeRestore(backup))).errorCode, CommandErrorCode::Format);
    const BulkReceiveCommandResult r = receiveResult(run(makeBackup()));
    EXPECT_EQ(r.errorCode, CommandErrorCode::Communication);
    EXPECT_FALSE(r.received);
    settle();
    EXPECT_TRUE(session().isEmpty()) << join(session()).toStdString();

    // A backup whose size is not the model's, or whose bodies are not the model's
    // blocks, is refused before the keyboard is asked.
    m_keyboard->setLayout(SimMemoryLayout::model852());
    m_keyboard->clearTranscript();
    // One byte too short for the model: refused.
    EXPECT_EQ(sendResult(run(makeRestore(backup.left(backup.size() - 1)))).errorCode, CommandErrorCode::Format);
    QList<unsigned int> swapped = m_keyboard->layout().allDataBlockSizes;
    std::swap(swapped[0], swapped[1]);
    auto misplaced = makeRestore(backup);
    // Right total size, but block bodies in the wrong order: refused too.
    misplaced->setBodySizes(swapped);
    EXPECT_EQ(sendResult(run(misplaced)).errorCode, CommandErrorCode::Format);
    settle();
    // Each of the two refused restores leaves one query and its reply, and no block is sent.
    EXPECT_EQ(join(all()), join({"IPR 0/40", "<IPS", "IPR 0/40", "<IPS"}));
}

// ------------------------------------------------------------------ facades

TEST_F(BulkTest, EditorFacadeSendsInListOrderAndAlwaysEndsTheSeries)
{
    const QList<BulkDumpData> blocks = {BulkDumpData(Patch, User, 1, QByteArray(10, '1')),
                                        BulkDumpData(Patch, User, 2, QByteArray(200, '2')),
                                        BulkDumpData(Patch, User, 3, QByteArray(5, '3'))};
    // Area 1 already holds data; the editor facade replaces it without a checker.
    m_keyboard->setArea(Patch, User, 1, QByteArray(3, 'o'));  // replaced without asking
    EXPECT_TRUE(m_comm->sendBulkData(blocks));
    // The facade returns before the transfer ends, so the test waits for the closing EBS.
    ASSERT_TRUE(m_keyboard->waitForTranscript(
        [](const QList<Entry> &t) { return !t.isEmpty() && zqtest::token(t.last()).startsWith("EBS"); },
        60000));
    QStringList ess;
    for (const QString &t : session())
        if (t.startsWith("ESS") || t.startsWith("EBS"))
            ess << t;
    // The image, then the three items in list order, and one EBS that ends the series naming the
    // first block.
    EXPECT_EQ(join(ess), join({"ESS 48,0,0", "ESS 2,0,1", "ESS 2,0,2", "ESS 2,0,3", "EBS 2,0,1"}));
    for (const BulkDumpData &b : blocks)
        EXPECT_EQ(m_keyboard->areaData(b.category, b.memType, b.number), b.data);

    // With bulk sessions disabled the single send fails.
    m_keyboard->setBulkSessionEnabled(0);
    m_keyboard->clearTranscript();
    // The session end still follows that failure.
    EXPECT_FALSE(m_comm->sendBulkData(Patch, QByteArray(4, 'x'), 9, User));
    ASSERT_TRUE(m_keyboard->waitForTranscript(
        [](const QList<Entry> &t) { return !t.isEmpty() && zqtest::token(t.last()) == "EBS 2,0,9"; }, 60000))
        << "the end of the series follows a failure as well";
}

TEST_F(BulkTest, EditorFacadeReceivesInListOrder)
{
    const QList<BulkDumpData> stored = {BulkDumpData(Patch, User, 1, QByteArray(10, '1')),
                                        BulkDumpData(Patch, User, 2, QByteArray(300, '2')),
                                        BulkDumpData(Patch, User, 3, QByteArray(5, '3'))};
    for (const BulkDumpData &b : stored)
        m_keyboard->setArea(b.category, b.memType, b.number, b.data);
    QList<BulkDumpData> ask;
    for (const BulkDumpData &b : stored)
        ask.append(BulkDumpData(b.category, b.memType, b.number));
    // The facade returns the blocks in the order asked, data included.
    EXPECT_EQ(m_comm->receiveBulkData(ask), stored);
    // The series end names the last block, with memory type 2 for a patch.
    ASSERT_TRUE(m_keyboard->waitForTranscript(
        [](const QList<Entry> &t) { return !t.isEmpty() && zqtest::token(t.last()) == "EBS 2,2,3"; }, 60000))
        << "end of series for the last block, memory type by category";
    // The single-block overload returns that block's bytes alone.
    EXPECT_EQ(m_comm->receiveBulkData(Patch, 2, User), stored[1].data);

    m_keyboard->clearArea(Patch, User, 3);
    // One missing block makes the whole list come back empty.
    EXPECT_TRUE(m_comm->receiveBulkData(ask).isEmpty());
}

namespace {

// Records every start and finish variant and counts progress calls; done is emitted on each finish
// so a QSignalSpy can wait for it.
class BulkReceiver : public QObject
{
    Q_OBJECT

public:
    QList<QVariant> starts;
    QList<QVariant> finishes;
    int progresses = 0;

public slots:
    void started(QVariant v) { starts.append(v); }
    void finished(QVariant v)
    {
        finishes.append(v);
        emit done();
    }
    void progress(int, int) { ++progresses; }

signals:
    void done();
};

}  // namespace

TEST_F(BulkTest, LibrarianFacadeKeepsTheCallersOrderAndEndsOnlyTheLastOfASeries)
{
    BulkReceiver receiver;
    QSignalSpy finished(&receiver, &BulkReceiver::done);
    QSignalSpy heavy(m_comm, &BaseKeyboardCommunicator::newHeavyCommandRegistered);
    // Routes start, finish and progress to the receiver's slots; the remaining entries stay empty.
    KeyboardCommunicator::ConnectInfo info{&receiver, SLOT(started(QVariant)), SLOT(finished(QVariant)),
                                           SLOT(progress(int,int)), nullptr, nullptr, nullptr, nullptr};
    UserDataCompareInfo compare;
    zqtest::FakeChecker yes(true);

    // Holds the worker so that both sends wait at level 4.
    m_comm->registerWaitCommand(300, CommandQueue::Heavy);
    const BulkDumpData a(Patch, User, 1, QByteArray(10, 'a'));
    const BulkDumpData b(Patch, User, 2, QByteArray(20, 'b'));
    // Two items in one call, then one item, both queued behind the wait command.
    m_comm->beginBulkSend({a, b}, QStringLiteral("Two"), &yes, compare, QStringLiteral(":/lcd/loading.lcd"), info);
    m_comm->beginBulkSend(a, QStringLiteral("One"), &yes, compare, QStringLiteral(":/lcd/loading.lcd"), info);
    // Each facade call registered one heavy command.
    EXPECT_EQ(heavy.count(), 2);
    // A series cannot be ended while a heavy command is still queued.
    EXPECT_FALSE(m_comm->registerMultipleBulkSendEndCommand(Patch, 1)) << "a heavy command still waits";
    // Waits for both finishes, one done signal each.
    while (finished.count() < 2)
        ASSERT_TRUE(finished.wait(60000));

    ASSERT_EQ(receiver.starts.size(), 2);
    BulkSendCommandInfo start;
    ASSERT_TRUE(recordFromVariant(receiver.starts[0], start));
    // The first start names the title, the category and the number of the list's last item, 2.
    EXPECT_EQ(start, (BulkSendCommandInfo{QStringLiteral("Two"), Patch, 2}));
    EXPECT_EQ(sendResult(receiver.finishes[0]).errorCode, CommandErrorCode::None);
    EXPECT_GT(receiver.progresses, 0);
    QStringList ess;
    for (const QString &t : session())
        if (t.startsWith("ESS 2"))
            ess << t;
    // Caller's order across both sends: items 1 and 2, then item 1 again.
    EXPECT_EQ(join(ess), join({"ESS 2,0,1", "ESS 2,0,2", "ESS 2,0,1"}));

    settle();
    // The end is registered only once no bulk command runs.
    ASSERT_TRUE(zqtest::eventually([] { return !BulkDumpCommand::existRunningBulkDumpCommand(); }));
    m_keyboard->clearTranscript();
    EXPECT_TRUE(m_comm->registerMultipleBulkSendEndCommand(Patch, 1));
    ASSERT_TRUE(waitSent(1));
    // The series end names patch 1 with memory type 2.
    EXPECT_EQ(join(all()), "EBS 2,2,1");
    // The finishes of the series' other sends, arriving after everything ran, end it
    // no more.
    EXPECT_FALSE(m_comm->registerMultipleBulkSendEndCommand(Patch, 2));
    EXPECT_FALSE(m_comm->registerMultipleBulkSendEndCommand(Patch, 1));

    // A receive of one block starts with the plain title.
    m_keyboard->setArea(Patch, User, 4, QByteArray(7, 'r'));
    m_comm->beginBulkReceive(BulkDumpData(Patch, User, 4), QStringLiteral("Get"), compare, info);
    ASSERT_TRUE(finished.wait(60000));
    // A one-block receive starts with the title alone as its variant.
    EXPECT_EQ(receiver.starts.last(), QVariant(QStringLiteral("Get")));
    EXPECT_EQ(receiveResult(receiver.finishes.last()).data, QByteArray(7, 'r'));
    // That transfer opened a new series, which its finish ends.
    ASSERT_TRUE(zqtest::eventually([] { return !BulkDumpCommand::existRunningBulkDumpCommand(); }));
    // The receive opened a series of its own, which its finish ends, so patch 4 can still be
    // closed.
    EXPECT_TRUE(m_comm->registerMultipleBulkSendEndCommand(Patch, 4));
}

#include "test_bulk.moc"

#include "moc_bulktesthelpers.cpp"

#include "moc_resultcatcher.cpp"
