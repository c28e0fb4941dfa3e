/*
 * Drives DeviceHandler against a simulated MIDI backend installed for each test, whose keyboards
 * record every message in both directions and can be given latency, chunked answers or faults. The
 * tests cover how open searches destination and source pairs with a probe message, opening by port
 * names, the closed state, when the log flag is read, waiting for incoming messages, plug and
 * unplug signals from the shared MidiClient, and reporting of an output that refuses messages.
 * Each keyboard's transcript shows what actually reached it.
 */
#include "midi/devicehandler.h"
#include "midi/devicesearcher.h"
#include "midi/midiclient.h"
#include "midi/midilog.h"
#include "midi/sim/simbackend.h"

#include <QFile>
#include <QSignalSpy>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <thread>

using namespace kyv::vyro::midi;
using kyv::vyro::midi::sim::SimBackend;
using kyv::vyro::midi::sim::SimFault;
using kyv::vyro::midi::sim::SimKeyboard;
using kyv::vyro::midi::sim::SimTranscriptEntry;

namespace {

const QString KB = KEYBOARD_ENDPOINT_NAME;

// Counts only probes sent toward the keyboard, so its replies and any other requests in the
// transcript are left out.
int probesSeenBy(const SimKeyboard &k)
{
    int n = 0;
    for (const SimTranscriptEntry &e : k.transcript())
        if (e.direction == SimTranscriptEntry::ToKeyboard && e.bytes == DeviceSearcher::probeMessage())
            ++n;
    return n;
}

// A keyboard that records what it is sent and never answers.
std::shared_ptr<SimKeyboard> deafKeyboard()
{
    auto k = std::make_shared<SimKeyboard>();
    SimFault f;
    f.kind = SimFault::NoAnswer;
    f.count = -1;
    k->injectFault(f);
    return k;
}

class DeviceHandlerTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        m_backend = std::make_shared<SimBackend>();
        MidiBackend::install(m_backend);
    }
    void TearDown() override
    {
        m_handler.close();
        MidiBackend::install(nullptr);
    }
    DeviceHandler m_handler;
    std::shared_ptr<SimBackend> m_backend;
};

}  // namespace

TEST_F(DeviceHandlerTest, DiscoveryTriesPairsDestinationBySourceInOrder)
{
    auto quiet = deafKeyboard();
    auto keyboard = std::make_shared<SimKeyboard>();
    auto other = deafKeyboard();
    // Destinations D0 (other name), D1 (quiet), D2 (keyboard); sources S1 (keyboard), S2 (quiet).
    m_backend->addDestination(QStringLiteral("Midi Through"), other);
    // The first destination carries another name and is never probed; only destinations named KB
    // are tried, each with every source in the order the sources were added.
    m_backend->addDestination(KB, quiet);
    m_backend->addDestination(KB, keyboard);
    m_backend->addSource(KB, keyboard);
    m_backend->addSource(KB, quiet);
    m_handler.searcher().setProbeTimeout(100);

    ASSERT_TRUE(m_handler.open());
    // (D1, S1), (D1, S2) unanswered, then (D2, S1) answers and ends the search.
    EXPECT_EQ(probesSeenBy(*quiet), 2);
    EXPECT_EQ(probesSeenBy(*keyboard), 1);
    EXPECT_EQ(probesSeenBy(*other), 0);
    EXPECT_TRUE(m_handler.hasInDevice());
    EXPECT_TRUE(m_handler.hasOutDevice());
    // The pair in use is the one that answered: a request reaches the keyboard.
    keyboard->clearTranscript();
    m_handler.send(DeviceSearcher::probeMessage());
    EXPECT_TRUE(keyboard->waitForTranscript([](const auto &t) { return t.size() == 2; }, 60000));
    // Quiet's count staying at 2 shows the request went out through D2, not D1.
    EXPECT_EQ(probesSeenBy(*quiet), 2);
}

TEST_F(DeviceHandlerTest, NoMatchingDestinationFailsAtOnceAndSendsNothing)
{
    auto keyboard = std::make_shared<SimKeyboard>();
    // The name differs from KB only in letter case and the expectations require it not to match,
    // so open fails before any probe is sent.
    m_backend->addPort(QStringLiteral("valko usb-midi"), keyboard);
    EXPECT_FALSE(m_handler.open());
    EXPECT_TRUE(keyboard->transcript().isEmpty());
    EXPECT_FALSE(m_handler.hasInDevice());
}

TEST_F(DeviceHandlerTest, ProbeTimeoutDecidesALateAnswer)
{
    auto keyboard = std::make_shared<SimKeyboard>();
    m_backend->addPort(KB, keyboard);
    // No probe timeout is set here, so the expectations require the default to lie between 100 and
    // 600: the answer with 100 latency arrives in time, the one with 600 does not.
    const struct { int latency; bool found; } cases[] = {{100, true}, {600, false}};
    for (const auto &c : cases) {
        keyboard->setLatency(c.latency);
        EXPECT_EQ(m_handler.open(), c.found) << c.latency;
        m_handler.close();
        // Lets the late answer finish before the next case opens again.
        keyboard->waitIdle(60000);
    }
}

TEST_F(DeviceHandlerTest, OnlyWellFormedAnswersCount)
{
    auto keyboard = std::make_shared<SimKeyboard>();
    keyboard->setChunkSize(3);  // the answer arrives in pieces
    m_backend->addPort(KB, keyboard);
    m_handler.searcher().setProbeTimeout(200);
    SimFault garbled;
    garbled.kind = SimFault::Garbled;
    keyboard->injectFault(garbled);
    // The garbled fault spoils the first answer so that open finds nothing; the expectations
    // require the fault to be used up by then, so the second open gets a well-formed answer
    // rebuilt from 3-byte pieces.
    EXPECT_FALSE(m_handler.open());
    EXPECT_TRUE(m_handler.open());
}

TEST_F(DeviceHandlerTest, OpenByNames)
{
    auto keyboard = std::make_shared<SimKeyboard>();
    m_backend->addPort(KB, keyboard);
    EXPECT_FALSE(m_handler.open(QStringLiteral("Nothing"), KB));
    EXPECT_FALSE(m_handler.hasInDevice());
    EXPECT_FALSE(m_handler.hasOutDevice());
    EXPECT_TRUE(m_handler.open(KB, KB));
    EXPECT_EQ(m_handler.inDeviceName(), KB);
    EXPECT_EQ(m_handler.inDeviceInfoList().size(), 1);
}

TEST_F(DeviceHandlerTest, ClosedHandlerSendsAndReportsNothing)
{
    QSignalSpy sent(&m_handler, &DeviceHandler::sent);
    // While closed, send emits no sent signal, get returns an empty message and waitForMessage
    // times out.
    m_handler.send(QByteArray::fromHex("f07d16037f09f7"));
    EXPECT_EQ(sent.count(), 0);
    EXPECT_TRUE(m_handler.get().isEmpty());
    EXPECT_FALSE(m_handler.waitForMessage(10));
}

TEST_F(DeviceHandlerTest, LogFlagIsCopiedAtOpen)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("MidiLog.txt");
    MidiLog::setFilePath(path);
    auto keyboard = std::make_shared<SimKeyboard>();
    m_backend->addPort(KB, keyboard);
    // Counts lines by the kind field between " : " separators; a log file that cannot be opened
    // counts as zero.
    const auto countLines = [&](const char *kind) {
        QFile f(path);
        if (!f.open(QIODevice::ReadOnly))
            return 0;
        return int(f.readAll().count(QByteArray(" : ") + kind + " : "));
    };
    const auto exchange = [&] {
        m_handler.send(DeviceSearcher::probeMessage());
        ASSERT_TRUE(m_handler.waitForMessage(2000));
        m_handler.get();
    };

    m_handler.setLogEnabled(true);
    ASSERT_TRUE(m_handler.open(KB, KB));
    exchange();
    EXPECT_EQ(countLines("SND"), 1);
    EXPECT_EQ(countLines("RCV"), 1);

    m_handler.setLogEnabled(false);
    ASSERT_TRUE(m_handler.open(KB, KB));
    // The input side keeps the disabled flag it copied at open, so the reply goes unlogged while
    // the send is still logged: SND goes from 1 to 2 and RCV stays at 1.
    m_handler.setLogEnabled(true);  // after open: only what is sent
    exchange();
    EXPECT_EQ(countLines("SND"), 2);
    EXPECT_EQ(countLines("RCV"), 1);
    MidiLog::setFilePath(QString());
}

TEST_F(DeviceHandlerTest, WaitForMessageWakesOnArrival)
{
    auto keyboard = std::make_shared<SimKeyboard>();
    keyboard->setLatency(50);
    m_backend->addPort(KB, keyboard);
    ASSERT_TRUE(m_handler.open(KB, KB));
    EXPECT_FALSE(m_handler.waitForMessage(20));
    m_handler.send(DeviceSearcher::probeMessage());
    // With 50 latency the reply arrives well inside the wait, which must report it and leave a
    // message for get.
    EXPECT_TRUE(m_handler.waitForMessage(5000));
    EXPECT_FALSE(m_handler.get().isEmpty());
}

TEST_F(DeviceHandlerTest, UnplugAndPlugAreSignalled)
{
    auto keyboard = std::make_shared<SimKeyboard>();
    m_backend->addPort(KB, keyboard);
    QSignalSpy gone(MidiClient::client(), &MidiClient::disconnected);
    QSignalSpy back(MidiClient::client(), &MidiClient::connected);
    // Unplugging through the backend emits disconnected once and open then finds no keyboard;
    // plugging back emits connected once.
    m_backend->setPlugged(keyboard, false);
    EXPECT_EQ(gone.count(), 1);
    EXPECT_FALSE(m_handler.open());
    keyboard->plug();
    EXPECT_EQ(back.count(), 1);
    EXPECT_TRUE(m_handler.open());

    // Pulled out in the middle of an exchange: the message is lost, the source is gone.
    SimFault pull;
    pull.kind = SimFault::Unplug;
    keyboard->injectFault(pull);
    m_handler.send(DeviceSearcher::probeMessage());
    ASSERT_TRUE(keyboard->waitIdle(60000));
    // The fault unplugs the keyboard while it handles the probe: a second disconnected arrives, no
    // reply is queued and the backend lists no sources.
    EXPECT_EQ(gone.count(), 2);
    EXPECT_FALSE(m_handler.waitForMessage(100));
    EXPECT_TRUE(m_backend->sources().isEmpty());
}

namespace {

// An output that refuses messages is reported when it starts to and when it takes one
// again, not for every refused message; sending still tells each caller.
TEST_F(DeviceHandlerTest, RefusingOutputIsReportedOnItsChangesOnly)
{
    auto keyboard = std::make_shared<SimKeyboard>();
    m_backend->addPort(KB, keyboard);
    ASSERT_TRUE(m_handler.open(KB, KB));
    QSignalSpy refusing(&m_handler, &DeviceHandler::refusingChanged);
    const QByteArray message = DeviceSearcher::probeMessage();
    struct Step {
        bool plugged;
        bool sent;
        QList<bool> reported;  // everything reported so far
    };
    const Step steps[] = {
        {true, true, {}},
        {false, false, {true}},
        {false, false, {true}},
        {true, true, {true, false}},
        {true, true, {true, false}},
        {false, false, {true, false, true}},
    };
    // Traced: the first unplugged send fails and reports true; the repeated failure adds nothing;
    // plugging back reports false once; unplugging again appends true, giving three reports over
    // six sends.
    for (const Step &s : steps) {
        m_backend->setPlugged(keyboard, s.plugged);
        EXPECT_EQ(m_handler.send(message), s.sent);
        QList<bool> reported;
        for (const QList<QVariant> &args : refusing)
            reported << args.at(0).toBool();
        EXPECT_EQ(reported, s.reported) << s.plugged;
    }
    m_backend->setPlugged(keyboard, true);
}

}  // namespace
