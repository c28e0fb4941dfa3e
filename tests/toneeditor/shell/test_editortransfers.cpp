// The whole-set transfers without a window, against the simulated keyboard: the messages
// each sends, what a receive stores, the checks of a bulk body, the Store areas read into
// set files and the outcome texts.
#include "../../editor/editortesthelpers.h"

#include "catalogue/psids.h"
#include "midi/devicehandler.h"
#include "psdata/psallparameterhandler.h"
#include "psdata/psdatacontainer.h"
#include "psdata/psitemstringtable.h"
#include "toneeditor/shell/editortransfers.h"

#include <QFile>
#include <QObject>

#include <gtest/gtest.h>

#include <memory>

namespace {

namespace PS = kyv::vyro::sysex::PS;
namespace ToneId = kyv::PsId::Tone;
namespace sysex = kyv::vyro::sysex;
using kyv::ted::data::HeavyProcessMessenger;
using kyv::ted::data::PsAllParameterHandler;
using kyv::ted::data::PsDataContainer;
using kyv::ted::gui::BesideWork;
using kyv::ted::gui::EditorTransfers;
using kyv::vyro::midi::sim::SimFault;

// Fixture over the simulated keyboard. Its helpers build sets and bodies, put values into Store
// areas, and drain and filter what the computer sent. TearDown undoes the faults and reply timeout
// a test changed.
class EditorTransfersTest : public zqtest::EditorKeyboardTest
{
protected:
    void TearDown() override
    {
        // Faults injected by a test would otherwise go on refusing or silencing messages in the
        // next test.
        keyboard->clearFaults();
        // If shortReplyTimeout was never called, m_timeout still holds 4000, and that is what is
        // set back.
        m_comm->setReplyTimeout(m_timeout);
        EditorKeyboardTest::TearDown();
    }
    // The key of the Tone level with no index and element 0; every test reads and compares the
    // level through this key.
    static QString levelKey() { return PsDataContainer::getKey(PS::Tone, ToneId::Level.id, {}, 0); }
    static QString levelOf(const PsDataContainer &set) { return set.getData(levelKey()); }
    // A set of `category` holding `level`, as loaded from the Preset list's set 1.
    static std::unique_ptr<PsDataContainer> makeSet(int level, PS::Category category = PS::Tone)
    {
        // Only the Tone category gets a level value; a Piano or Split set is left empty. Those
        // sets only test the refusal of a bulk send.
        auto set = std::make_unique<PsDataContainer>(category);
        // The set is unlocked before any value is written into it.
        set->unlock();
        // Send All targets the set a container was loaded from, so every set made here names
        // Preset 1 in its outcome.
        set->setPsRelationship(PS::Preset, 1);
        if (category == PS::Tone)
            set->setData(uint(level), ToneId::Level.id, {}, 0, false);
        return set;
    }
    // The body of a Tone set holding `level`.
    static QByteArray bodyOf(int level)
    {
        // This body's size is the size a Store area must have; the size checks below compare
        // against bodyOf(99).size().
        return PsAllParameterHandler::psDataToBinary(makeSet(level).get());
    }
    // Puts `level` into the keyboard's Store set `number` by one parameter send.
    void keyboardLevel(int number, int level)
    {
        // A single parameter send to the Store set, so a later receive has a value that differs
        // from the 20 makeSet gives.
        PsDataContainer::keyComm()->sendParameter(PS::Tone, ToneId::Level.id, uint(level), 0,
                                                  static_cast<unsigned short>(number), {}, PS::Store);
        // Clears the send just made so it is not counted among a test's transfer messages.
        clearSent();
    }
    // What the computer sent, without the request by which the test waits for the queue.
    QList<QByteArray> transferMessages()
    {
        // Draining first lets every queued send reach sent() before it is filtered.
        drain();
        QList<QByteArray> out;
        for (const QByteArray &m : sent())
            if (!zqtest::ParamMessage::parse(m).is(sysex::IPR, PS::System, 3))
                out.append(m);
        return out;
    }
    // The Tone parameter messages of one action, in the order sent. The tests index these by
    // position in allKeyEntries, so the order matters.
    QList<zqtest::ParamMessage> withAction(int action)
    {
        drain();
        QList<zqtest::ParamMessage> out;
        for (const zqtest::ParamMessage &m : sentParams())
            if (m.action == action && m.category == PS::Tone)
                out.append(m);
        return out;
    }
    void shortReplyTimeout()
    {
        // Saves the current timeout for TearDown before cutting it to 300, so refused or silent
        // requests fail quickly.
        m_timeout = m_comm->replyTimeout();
        m_comm->setReplyTimeout(300);
    }
    // The level's index in the order Send All and Receive All walk the Tone entries, or -1 if the
    // level is absent. The callers assert it is not negative.
    static qsizetype levelPosition()
    {
        const auto &entries = PsAllParameterHandler::allKeyEntries(PS::Tone);
        for (qsizetype i = 0; i < entries.size(); ++i)
            if (entries.at(i).key == levelKey())
                return i;
        return -1;
    }
    // The number of Tone entries: the count a complete Send All sends and a complete Receive All
    // asks for.
    static qsizetype toneValues() { return PsAllParameterHandler::allKeyEntries(PS::Tone).size(); }

    // The timeout restored in TearDown.
    int m_timeout = 4000;
};

TEST_F(EditorTransfersTest, SendAllSendsEveryValueToTheSetItWasLoadedFrom)
{
    // Level 42 marks the level's message among all the sends.
    const auto set = makeSet(42);
    clearSent();
    const QString outcome = EditorTransfers(PS::Tone).sendAll(set.get());
    const auto &entries = PsAllParameterHandler::allKeyEntries(PS::Tone);
    // Only the IPS sends are kept, so any requests made while draining do not shift the positions.
    const QList<zqtest::ParamMessage> sends = withAction(sysex::IPS);
    // One send per entry, in entry order, each to set 1, the set makeSet ties the container to.
    ASSERT_EQ(sends.size(), entries.size());
    for (qsizetype i = 0; i < entries.size(); ++i) {
        EXPECT_EQ(sends.at(i).id, entries.at(i).specifier.psId) << i;
        EXPECT_EQ(sends.at(i).setNumber, 1u) << i;
    }
    EXPECT_EQ(sends.at(levelPosition()).value, 42u);
    EXPECT_EQ(outcome, QStringLiteral("Sent %1 values to Preset 1.").arg(entries.size()));
}

// A stored algorithm name reaches the keyboard as its number while the algorithm list
// names it; a name the list lacks (a list whose file was not read has no items) is never
// sent as another value: Send All leaves it out and says so, a bulk send refuses the set.
TEST_F(EditorTransfersTest, AStoredTextTheListLacksIsNeverSentAsAnotherValue)
{
    using kyv::ted::data::PsItemStringTable;
    // The table is global; it is copied here and assigned back at the end so later tests see the
    // lists they expect.
    const PsItemStringTable previous = PsItemStringTable::s_instance;
    const PsItemStringTable::Key algorithm(PS::Tone, ToneId::DspAlgorithm.id);
    const QString algorithmKey = PsDataContainer::getKey(PS::Tone, ToneId::DspAlgorithm.id, {}, 0);
    const QStringList names{"Hall", "Chorus", "Delay"};
    // Paired by position with names: Hall is 1, Chorus is 5 and Delay is 10, so the stored "Delay"
    // is sent as 10.
    const QList<unsigned int> ids{1, 5, 10};
    struct Case {
        const char *what;
        QStringList names;  // the list the table holds for the algorithm
        QList<unsigned int> ids;
        QString stored;
        int sent;  // the algorithm value sent; -1: none
    };
    // A number is sent as it stands whether or not the list names it, as "7" and "10" show. Any
    // name without a matching item is left out, shown by -1.
    const Case cases[] = {
        {"a name of the list", names, ids, QStringLiteral("Delay"), 10},
        {"a number with no item", names, ids, QStringLiteral("7"), 7},
        {"a name the list lacks", names, ids, QStringLiteral("Flanger"), -1},
        {"a name, the list without items", {}, {}, QStringLiteral("Delay"), -1},
        {"a number, the list without items", {}, {}, QStringLiteral("10"), 10},
    };
    // Stops the test early if the algorithm is not among the Tone entries, since every case
    // depends on its message.
    const qsizetype algorithmAt = [&algorithmKey] {
        const auto &entries = PsAllParameterHandler::allKeyEntries(PS::Tone);
        for (qsizetype i = 0; i < entries.size(); ++i)
            if (entries.at(i).key == algorithmKey)
                return i;
        return qsizetype(-1);
    }();
    ASSERT_GE(algorithmAt, 0);
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        // Empty name and id lists give a list with no items.
        PsItemStringTable::s_instance.assign(algorithm, c.names, c.ids);
        const auto set = makeSet(42);
        // The algorithm is stored as text, over whatever value the set had before.
        set->setData(c.stored, ToneId::DspAlgorithm.id, {}, 0, false);
        clearSent();
        const QString outcome = EditorTransfers(PS::Tone).sendAll(set.get());
        const QList<zqtest::ParamMessage> sends = withAction(sysex::IPS);
        QList<unsigned int> algorithmValues;
        for (const zqtest::ParamMessage &m : sends)
            if (m.id == ToneId::DspAlgorithm.id)
                algorithmValues.append(m.value);
        EXPECT_EQ(algorithmValues, c.sent < 0 ? QList<unsigned int>() : QList<unsigned int>{uint(c.sent)});
        // A value left out lowers the send count by exactly one and leaves every other value sent.
        EXPECT_EQ(sends.size(), toneValues() - (c.sent < 0 ? 1 : 0));
        if (c.sent >= 0) {
            EXPECT_EQ(outcome, QStringLiteral("Sent %1 values to Preset 1.").arg(toneValues()));
        } else {
            EXPECT_EQ(outcome,
                      QStringLiteral("Sent %1 values to Preset 1. 1 value(s) are not in their lists (%2 "
                                     "%3); they were not sent.")
                          .arg(toneValues() - 1)
                          .arg(PS::PsUtility::idToString(PS::Tone, ToneId::DspAlgorithm.id), c.stored));
        }

        // A bulk dump holds every value: it goes whole or not at all.
        clearSent();
        // A snapshot of the area, so that a refused bulk send can be shown to have changed
        // nothing.
        const QByteArray before = keyboard->areaData(PS::Tone, PS::Store, 3);
        const QString bulk = EditorTransfers(PS::Tone).sendAllByBulkDump(set.get(), PS::Store, 3);
        if (c.sent >= 0) {
            EXPECT_TRUE(bulk.startsWith(QStringLiteral("Sent the set to Store 3 by bulk dump")))
                << bulk.toStdString();
        } else {
            EXPECT_TRUE(bulk.endsWith(QStringLiteral("nothing was sent to Store 3."))) << bulk.toStdString();
            EXPECT_TRUE(transferMessages().isEmpty());
            EXPECT_EQ(keyboard->areaData(PS::Tone, PS::Store, 3), before);
        }
    }
    // Restores the table saved at the start.
    PsItemStringTable::s_instance = previous;
}

TEST_F(EditorTransfersTest, ABulkSendComesBackByBulkReceive)
{
    const auto sentSet = makeSet(42);
    // The byte count in the outcome is the size of the body psDataToBinary makes for the same set.
    EXPECT_EQ(EditorTransfers(PS::Tone).sendAllByBulkDump(sentSet.get(), PS::Store, 5),
              QStringLiteral("Sent the set to Store 5 by bulk dump (%1 bytes).").arg(bodyOf(42).size()));
    EXPECT_EQ(keyboard->areaData(PS::Tone, PS::Store, 5), bodyOf(42));

    // receiveBulk returns the received values as text by key, without storing them in any set.
    const QMap<QString, QString> values = EditorTransfers(PS::Tone).receiveBulk(5, PS::Store);
    EXPECT_EQ(values.value(levelKey()), QStringLiteral("42"));
    // Starting from 20 shows that the 42 comes from the receive.
    const auto set = makeSet(20);
    bool received = false;
    const QString outcome = EditorTransfers(PS::Tone).receiveAllByBulkDump(set.get(), PS::Store, 5, received);
    EXPECT_TRUE(received);
    EXPECT_EQ(levelOf(*set), QStringLiteral("42"));
    // The outcome counts every value the bulk body held, the same count as the map.
    EXPECT_EQ(outcome, QStringLiteral("Received %1 values from Store 5 by bulk dump.").arg(values.size()));
    EXPECT_TRUE(withAction(sysex::IPS).isEmpty());  // received values are not sent back
}

TEST_F(EditorTransfersTest, ACategoryWithoutABulkLayoutSendsNothing)
{
    // Neither category has a bulk layout, so each is refused before any message is sent.
    for (PS::Category category : {PS::Piano, PS::Split}) {
        SCOPED_TRACE(int(category));
        const auto set = makeSet(0, category);
        clearSent();
        EXPECT_EQ(EditorTransfers(category).sendAllByBulkDump(set.get(), PS::Store, 2),
                  QStringLiteral("Send All Parameters (by Bulk Dump): this category has no bulk dump layout; "
                                 "nothing was sent to Store 2."));
        EXPECT_TRUE(transferMessages().isEmpty());
    }
}

// A bulk body that is not the set's size, or none at all, is refused: the values stay,
// the error log and the outcome say why.
TEST_F(EditorTransfersTest, ABulkReceiveOfTheWrongSizeOrNothingLeavesTheValues)
{
    // A refused session would otherwise wait the full reply timeout on each try.
    shortReplyTimeout();
    const qsizetype size = bodyOf(99).size();
    // Makes size - 1 a positive byte count, so the first case sets an area rather than taking the
    // refusal branch.
    ASSERT_GT(size, 1);
    const struct {
        qsizetype bytes;  // 0: the keyboard refuses the bulk session
        const char *logged;
        QString problem;
    } cases[] = {
        {size - 1, "Bulk Receive Error: %1 bytes received, %2 expected",
         QStringLiteral("the keyboard sent %1 bytes for Store 3 where a set has %2")},
        {1, "Bulk Receive Error: %1 bytes received, %2 expected",
         QStringLiteral("the keyboard sent %1 bytes for Store 3 where a set has %2")},
        {size + 64, "Bulk Receive Error: %1 bytes received, %2 expected",
         QStringLiteral("the keyboard sent %1 bytes for Store 3 where a set has %2")},
        {0, "Bulk Receive Error", QStringLiteral("nothing was received from Store 3")},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.bytes);
        keyboard->clearFaults();
        if (c.bytes > 0) {
            // left() cuts the body short. For size + 64 it gives the whole body, and the append
            // pads 64 zero bytes; for a shorter count qMax makes the padding 0.
            QByteArray body = bodyOf(99).left(c.bytes);
            body.append(QByteArray(qMax<qsizetype>(0, c.bytes - size), '\0'));
            keyboard->setArea(PS::Tone, PS::Store, 3, body);
        } else {
            // The zero-byte case sets no area; a refusal fault makes the bulk session itself fail.
            SimFault refuse;
            refuse.kind = SimFault::Rjc;
            refuse.action = -1;
            refuse.count = 1000;
            keyboard->injectFault(refuse);
        }
        // A wrong size names both counts, for example size + 64 and size. A refused session names
        // no count.
        const QString problem = c.bytes > 0 ? c.problem.arg(c.bytes).arg(size) : c.problem;
        const auto set = makeSet(20);
        // Starts true, so a false afterwards shows the call cleared it.
        bool received = true;
        EditorTransfers transfers(PS::Tone);
        // Collects the debug output of this receive only, for the error log check.
        zqtest::DebugCapture capture;
        const QString outcome = transfers.receiveAllByBulkDump(set.get(), PS::Store, 3, received);
        EXPECT_FALSE(received);
        EXPECT_EQ(levelOf(*set), QStringLiteral("20"));
        EXPECT_EQ(transfers.problem(), problem);
        EXPECT_EQ(outcome,
                  QStringLiteral("Receive All Parameters (by Bulk Dump) failed: %1; the values are "
                                 "unchanged.")
                      .arg(problem));
        // The refusal's text has no placeholders, so arg leaves it unchanged and only the bare
        // "Bulk Receive Error" is looked for.
        const QString logged = QString::fromLatin1(c.logged).arg(c.bytes).arg(size);
        EXPECT_TRUE(capture.lines().join(QLatin1Char('|')).contains(logged))
            << capture.lines().join(QLatin1Char('|')).toStdString();
    }
    // The set's own size is taken.
    keyboard->clearFaults();
    // With the faults cleared and a body of exactly the set's size, the same call succeeds and
    // stores 99.
    keyboard->setArea(PS::Tone, PS::Store, 3, bodyOf(99));
    const auto set = makeSet(20);
    bool received = false;
    EditorTransfers(PS::Tone).receiveAllByBulkDump(set.get(), PS::Store, 3, received);
    EXPECT_TRUE(received);
    EXPECT_EQ(levelOf(*set), QStringLiteral("99"));
}

// While other work runs beside the window the runner runs none: nothing is asked of the
// keyboard and nothing is received.
TEST_F(EditorTransfersTest, ABulkReceiveTheRunnerDoesNotRunReceivesNothing)
{
    // The area holds a valid body, so an empty result can come only from the runner declining the
    // work.
    keyboard->setArea(PS::Tone, PS::Store, 2, bodyOf(99));
    int runs = 0;
    // The runner counts its calls and returns false without calling the work.
    EditorTransfers transfers(PS::Tone, [&runs](const QString &, bool, const BesideWork &) {
        ++runs;
        return false;
    });
    clearSent();
    zqtest::DebugCapture log;
    EXPECT_TRUE(transfers.receiveBulk(2, PS::Store).isEmpty());
    // Exactly one error is logged for the receive the runner did not run.
    EXPECT_EQ(log.lines().filter(QStringLiteral("Bulk Receive Error")).size(), 1);
    EXPECT_EQ(runs, 1);
    EXPECT_EQ(transfers.problem(), QStringLiteral("nothing was received from Store 2"));
    // Nothing was asked of the keyboard, since the work never ran.
    EXPECT_TRUE(transferMessages().isEmpty());
}

// The keyboard answers the first `answered` requests and then stops: only those values
// are stored, and the outcome says how many; a complete receive asks for every value.
TEST_F(EditorTransfersTest, ReceiveAllStoresTheAnsweredValues)
{
    shortReplyTimeout();
    const qsizetype lp = levelPosition();
    ASSERT_GE(lp, 0);
    const struct {
        qsizetype answered;  // -1: every request
        const char *level;
    } cases[] = {{lp, "20"}, {lp + 1, "55"}, {-1, "55"}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.answered);
        // Each case rewrites 55 into Store 5, so the case before it cannot leave another value
        // there.
        keyboardLevel(5, 55);
        if (c.answered >= 0) {
            // Skips the first `answered` IPR requests and then leaves every later one unanswered,
            // up to 1000 of them.
            SimFault fault;
            fault.kind = SimFault::NoAnswer;
            fault.action = sysex::IPR;
            fault.count = 1000;
            fault.skip = int(c.answered);
            keyboard->injectFault(fault);
        }
        const auto set = makeSet(20);
        const QString outcome = EditorTransfers(PS::Tone).receiveAll(set.get(), PS::Store, 5);
        EXPECT_EQ(levelOf(*set), QString::fromLatin1(c.level));
        const QList<zqtest::ParamMessage> asked = withAction(sysex::IPR);
        for (const zqtest::ParamMessage &m : asked)
            ASSERT_EQ(m.setNumber, 5u);
        EXPECT_TRUE(withAction(sysex::IPS).isEmpty());  // received values are not sent back
        if (c.answered < 0) {
            EXPECT_EQ(asked.size(), toneValues());
            EXPECT_EQ(outcome, QStringLiteral("Received %1 values from Store 5.").arg(toneValues()));
        } else {
            // The silent request is sent and then nothing more: answered + 1 requests.
            EXPECT_EQ(asked.size(), c.answered + 1);  // no request after the silent one
            EXPECT_EQ(outcome,
                      QStringLiteral("Receive All Parameters failed: the keyboard did not answer; %1 of "
                                     "%2 values received from Store 5.")
                          .arg(c.answered)
                          .arg(toneValues()));
        }
        // The fault is cleared before the next case, which may set none.
        keyboard->clearFaults();
    }
}

// A cancel seen by the work stops it before its next request; what was received is kept.
TEST_F(EditorTransfersTest, ACanceledReceiveAllSaysHowManyWereDone)
{
    keyboardLevel(5, 55);
    const qsizetype lp = levelPosition();
    ASSERT_GE(lp, 0);
    bool cancelable = false;
    // The runner runs the work itself, on this thread, with its own messenger and cancel flag, and
    // returns true.
    EditorTransfers transfers(PS::Tone, [&](const QString &, bool canCancel, const BesideWork &work) {
        cancelable = canCancel;
        HeavyProcessMessenger messenger;
        std::atomic<bool> canceled{false};
        int steps = 0;
        QObject::connect(&messenger, &HeavyProcessMessenger::progressSignal, [&] {
            // The flag is raised at the progress signal numbered lp + 1, so the level's request
            // has already been made. The test then expects exactly lp + 1 requests and the level
            // stored as 55.
            if (++steps == lp + 1)
                canceled.store(true);
        });
        work(messenger, canceled);
        return true;
    });
    const auto set = makeSet(20);
    const QString outcome = transfers.receiveAll(set.get(), PS::Store, 5);
    // Receive All offers a cancel to the runner.
    EXPECT_TRUE(cancelable);
    EXPECT_EQ(withAction(sysex::IPR).size(), lp + 1);
    EXPECT_EQ(levelOf(*set), QStringLiteral("55"));
    EXPECT_EQ(outcome,
              QStringLiteral("Receive All Parameters canceled: %1 of %2 values received from Store 5.")
                  .arg(lp + 1)
                  .arg(toneValues()));
}

TEST_F(EditorTransfersTest, StoreAreasAreReadIntoOneSetFileEach)
{
    // Areas 0, 1 and 2 hold levels 10, 11 and 12, so each file can be matched to its area.
    for (int n = 0; n < 3; ++n)
        keyboard->setArea(PS::Tone, PS::Store, quint32(n), bodyOf(n + 10));
    QObject owner;
    // The 4 passed by the next test is the number of bulk receives tried per area, as its error
    // text shows.
    const EditorTransfers::StoreDump dump =
        EditorTransfers(PS::Tone).receiveStoreAreas(3, 3, QStringLiteral("Dump"), &owner);
    EXPECT_TRUE(dump.error.isEmpty()) << dump.error.toStdString();
    EXPECT_TRUE(dump.incident.isEmpty());
    ASSERT_EQ(dump.files.size(), 3);
    for (int n = 0; n < 3; ++n) {
        PsDataContainer set(PS::Tone);
        set.unlock();
        // Each file is read as Store set n and must give that area's level, n + 10.
        set.load(dump.files.at(n), QString(), PS::Store, n);
        EXPECT_EQ(levelOf(set), QString::number(n + 10)) << n;
    }
}

// An area the keyboard does not give in every attempt stops the dump with its number.
TEST_F(EditorTransfersTest, AStoreAreaThatDoesNotComeStopsTheDump)
{
    shortReplyTimeout();
    for (int n = 0; n < 3; ++n)
        keyboard->setArea(PS::Tone, PS::Store, quint32(n), bodyOf(n + 10));
    clearSent();
    // Area 0 is received (its session opens two subsessions); every bulk session after it
    // is refused.
    SimFault refuse;
    // skip 2 lets through the two SBS subsessions of area 0, so the refusals begin with area 1.
    refuse.kind = SimFault::Rjc;
    refuse.action = sysex::SBS;
    refuse.skip = 2;
    refuse.count = 1000;
    keyboard->injectFault(refuse);
    QObject owner;
    zqtest::DebugCapture log;
    const EditorTransfers::StoreDump dump =
        EditorTransfers(PS::Tone).receiveStoreAreas(3, 4, QStringLiteral("Dump"), &owner);
    EXPECT_EQ(dump.incident, QStringLiteral("Store area 1 could not be received"));
    EXPECT_EQ(dump.error,
              QStringLiteral("Error. Store area 1 gave no data in 4 bulk receives; nothing was written."));
    // Only area 0's file was made before the dump stopped.
    EXPECT_EQ(dump.files.size(), 1);
    drain();
    // Two sessions for area 0 plus one per try on area 1. No session is opened for area 2 after
    // the stop.
    EXPECT_EQ(sentWithAction(sysex::SBS), 2 + 4);
    // One error is logged per failed try.
    EXPECT_EQ(log.lines().filter(QStringLiteral("Bulk Receive Error")).size(), 4);
}

TEST_F(EditorTransfersTest, KeyboardConnectedFollowsTheDevice)
{
    // keyboardConnected is static and reads the device's open state, so it needs no
    // EditorTransfers object.
    EXPECT_TRUE(EditorTransfers::keyboardConnected());
    m_comm->deviceHandler()->close();
    EXPECT_FALSE(EditorTransfers::keyboardConnected());
    // Reopening the device also leaves it open for the fixture's TearDown and the tests after this
    // one.
    m_comm->reopenDevice();
    EXPECT_TRUE(EditorTransfers::keyboardConnected());
}

}  // namespace
