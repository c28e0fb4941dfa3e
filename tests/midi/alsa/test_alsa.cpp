/*
 * Tests the ALSA backend in three layers: the pure conversion of sequencer events to MIDI bytes
 * and of port lists to endpoint names, a loopback through the real sequencer that is skipped where
 * none can be opened, and the backend selector driven by environment variables. The selector tests
 * rely on the choice being fixed once per process, so their order and the final
 * MidiBackend::install(nullptr) matter for the tests after them.
 */
#include "midi/alsa/alsabackend.h"
#include "midi/alsa/alsaevent.h"
#include "midi/alsa/midibackendselector.h"
#include "midi/indevice.h"
#include "midi/midiclient.h"
#include "midi/outdevice.h"

#include <QFileInfo>
#include <QTemporaryFile>
#include <QThread>

#include <cstdlib>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

using namespace kyv::vyro::midi;
using namespace kyv::vyro::midi::alsa;

namespace {

// Returns a cleared event, so every field the test does not set is zero and only the type
// distinguishes it.
snd_seq_event_t event(unsigned char type)
{
    snd_seq_event_t ev;
    snd_seq_ev_clear(&ev);
    ev.type = type;
    return ev;
}

}  // namespace

TEST(AlsaEvent, BytesOfEvents)
{
    // Channel 2, note 60 and velocity 100 give status 0x90|2 = 0x92, then 0x3c and 0x64, which is
    // the expected "923c64".
    snd_seq_event_t noteOn = event(SND_SEQ_EVENT_NOTEON);
    noteOn.data.note.channel = 2;
    noteOn.data.note.note = 60;
    noteOn.data.note.velocity = 100;
    snd_seq_event_t cc = event(SND_SEQ_EVENT_CONTROLLER);
    cc.data.control.channel = 9;
    cc.data.control.param = 121;
    snd_seq_event_t program = event(SND_SEQ_EVENT_PGMCHANGE);
    program.data.control.channel = 15;
    program.data.control.value = 42;
    // The event holds the signed bend value; adding 8192 gives 0, so both 7-bit data bytes after
    // status 0xe0 are zero.
    snd_seq_event_t bend = event(SND_SEQ_EVENT_PITCHBEND);
    bend.data.control.value = -8192;
    char chunk[] = {char(0xF0), 0x7D, 0x16};
    snd_seq_event_t sysex = event(SND_SEQ_EVENT_SYSEX);
    snd_seq_ev_set_sysex(&sysex, sizeof chunk, chunk);
    // A port announcement carries no MIDI data and must convert to an empty byte array.
    snd_seq_event_t portStart = event(SND_SEQ_EVENT_PORT_START);

    const struct { const char *name; snd_seq_event_t ev; const char *bytes; } cases[] = {
        {"note on", noteOn, "923c64"},
        {"control change", cc, "b97900"},
        {"program change", program, "cf2a"},
        {"pitch bend minimum", bend, "e00000"},
        {"clock", event(SND_SEQ_EVENT_CLOCK), "f8"},
        {"active sensing", event(SND_SEQ_EVENT_SENSING), "fe"},
        {"sysex chunk", sysex, "f07d16"},
        {"announcement", portStart, ""},
    };
    // The case name is streamed into each failure so a mismatch shows which event broke.
    for (const auto &c : cases)
        EXPECT_EQ(eventToBytes(c.ev).toHex(), QByteArray(c.bytes)) << c.name;
}

TEST(AlsaEvent, EndpointNamingRule)
{
    // Each record is client id, client name, port id and port name.
    const QList<AlsaPortRecord> ports{
        {20, "VALKO USB-MIDI", 0, "VALKO USB-MIDI MIDI 1"},
        {20, "VALKO USB-MIDI", 1, "VALKO USB-MIDI MIDI 2"},
        {24, "Synth", 0, "Synth port"},
        {20, "VALKO USB-MIDI", 2, "Extra"},
    };
    // The first port listed for a client is named by the client alone, and any further port of
    // that client gets "client:port"; a client with one port keeps its bare name.
    EXPECT_EQ(endpointNames(ports),
              (QList<QString>{"VALKO USB-MIDI", "VALKO USB-MIDI:VALKO USB-MIDI MIDI 2", "Synth",
                              "VALKO USB-MIDI:Extra"}));
    // endpointId packs client and port into one value that endpointClient and endpointPort take
    // apart again.
    EXPECT_EQ(endpointClient(endpointId(20, 3)), 20);
    EXPECT_EQ(endpointPort(endpointId(20, 3)), 3);
}

// Opens the real sequencer: a second client stands in for a keyboard with one duplex
// port, and a message goes out and comes back through our devices.
TEST(AlsaSequencer, LoopbackThroughARealClient)
{
    if (!QFileInfo::exists(QStringLiteral("/dev/snd/seq")))
        GTEST_SKIP() << "no ALSA sequencer on this machine (/dev/snd/seq is missing); "
                        "only the backend's pure parts are tested here";
    // The backend is installed before MidiClient initializes, so the client opens the sequencer
    // through it.
    auto backend = std::make_shared<AlsaBackend>();
    MidiBackend::install(backend);
    if (!MidiClient::getRef()->initialize())
        GTEST_SKIP() << "/dev/snd/seq exists but the sequencer cannot be opened";

    snd_seq_t *peer = nullptr;
    ASSERT_GE(snd_seq_open(&peer, "default", SND_SEQ_OPEN_DUPLEX, 0), 0);
    snd_seq_set_client_name(peer, "ZQ loopback peer");
    // The port is readable and writable with subscriptions allowed both ways, so our devices can
    // both send to it and receive from it.
    const int port = snd_seq_create_simple_port(
        peer, "duplex",
        SND_SEQ_PORT_CAP_READ | SND_SEQ_PORT_CAP_SUBS_READ | SND_SEQ_PORT_CAP_WRITE | SND_SEQ_PORT_CAP_SUBS_WRITE,
        SND_SEQ_PORT_TYPE_MIDI_GENERIC | SND_SEQ_PORT_TYPE_APPLICATION);
    ASSERT_GE(port, 0);
    const quint64 id = endpointId(snd_seq_client_id(peer), port);

    // Returns a default endpoint when the peer's port is not listed, which then fails the name
    // checks below.
    const auto find = [&](const QList<MidiEndpoint> &list) {
        for (const MidiEndpoint &e : list)
            if (e.id == id)
                return e;
        return MidiEndpoint{};
    };
    const MidiEndpoint source = find(backend->sources());
    const MidiEndpoint destination = find(backend->destinations());
    EXPECT_EQ(source.name, "ZQ loopback peer");
    EXPECT_EQ(destination.name, "ZQ loopback peer");

    InDevice in(InDeviceInfo(0, source), nullptr);
    OutDevice out(OutDeviceInfo(0, destination), nullptr);
    ASSERT_TRUE(in.open());
    ASSERT_TRUE(out.open());

    // Whatever the peer receives, it sends back.
    const QByteArray message = QByteArray::fromHex("f07d16037f09f7");
    out.send(message);
    snd_seq_event_t *ev = nullptr;
    ASSERT_GE(snd_seq_event_input(peer, &ev), 0);
    const QByteArray got = eventToBytes(*ev);
    EXPECT_EQ(got, message);
    snd_seq_event_t echo;
    snd_seq_ev_clear(&echo);
    snd_seq_ev_set_source(&echo, port);
    // Sending to subscribers and directly, bypassing any queue, delivers the echo at once to the
    // InDevice subscribed to this port.
    snd_seq_ev_set_subs(&echo);
    snd_seq_ev_set_direct(&echo);
    snd_seq_ev_set_sysex(&echo, unsigned(got.size()), const_cast<char *>(got.constData()));
    ASSERT_GE(snd_seq_event_output_direct(peer, &echo), 0);
    // Polls for up to 200 × 10 ms = 2 s while the input thread delivers the echo.
    for (int i = 0; i < 200 && in.isEmpty(); ++i)
        QThread::msleep(10);
    EXPECT_EQ(in.get(), message);
    in.close();
    out.close();
    snd_seq_close(peer);
    MidiBackend::install(nullptr);
}

TEST(BackendSelector, SimulatedKeyboardFromTheEnvironment)
{
    // The test runner sets ZQ_MIDI_BACKEND=sim; the choice is made once per process.
    qputenv("ZQ_MIDI_BACKEND", "sim");
    // The first call reads ZQ_MIDI_BACKEND and installs the simulated backend, which offers
    // exactly one source.
    EXPECT_EQ(MidiBackendSelector::install(), "sim");
    EXPECT_EQ(MidiBackend::current()->backendName(), "sim");
    EXPECT_EQ(MidiBackend::current()->sources().size(), 1);
    qputenv("ZQ_MIDI_BACKEND", "alsa");
    // The changed variable is ignored: the selection made above stands for the rest of the
    // process.
    EXPECT_EQ(MidiBackendSelector::install(), "sim");
    MidiBackend::install(nullptr);
}

// A machine without a sequencer (here: an ALSA configuration that names none, so the test
// runs the same with or without /dev/snd/seq): choosing and starting the ALSA backend
// writes nothing to stderr, neither the library's complaint nor one of the backend's
// own; the program says why once, where the user looks.
TEST(BackendSelectorDeathTest, NoSequencerStartsWithoutALineOnStderr)
{
    // The threadsafe style runs the child as a fresh process, so the once-per-process backend
    // choice is made anew there.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // An empty file as the ALSA configuration defines no sequencer, whether or not /dev/snd/seq
    // exists.
    QTemporaryFile noSequencer;
    ASSERT_TRUE(noSequencer.open());
    const QByteArray configPath = QFile::encodeName(noSequencer.fileName());
    // The child exits 0 only if the ALSA backend was chosen and its start failed; IsEmpty requires
    // that stderr stayed empty. std::_Exit skips destructors and exit handlers that could write to
    // stderr.
    EXPECT_EXIT(
        {
            qputenv("ALSA_CONFIG_PATH", configPath);
            qputenv("ZQ_MIDI_BACKEND", "alsa");
            const QString chosen = MidiBackendSelector::install();
            const bool started = MidiBackend::current()->initialize();
            std::_Exit(chosen == QLatin1String("alsa") && !started ? 0 : 1);
        },
        ::testing::ExitedWithCode(0), ::testing::IsEmpty());
}

// The simulated keyboard's latency comes from ZQ_SIM_LATENCY_MS, bounded; anything that is
// not a number leaves it at 0.
TEST(BackendSelector, SimulatedLatencyFromTheEnvironment)
{
    // Whitespace around the digits is accepted, values above 1000 are clamped to 1000, and
    // negatives, empty text or trailing units give 0.
    const struct {
        const char *value;
        int ms;
    } cases[] = {{"20", 20}, {" 7 ", 7}, {"0", 0}, {"", 0}, {"fast", 0}, {"-5", 0}, {"5000", 1000}, {"12ms", 0}};
    for (const auto &c : cases) {
        qputenv("ZQ_SIM_LATENCY_MS", c.value);
        EXPECT_EQ(MidiBackendSelector::simLatencyMs(), c.ms) << c.value;
    }
    // With the variable unset the latency falls back to 0.
    qunsetenv("ZQ_SIM_LATENCY_MS");
    EXPECT_EQ(MidiBackendSelector::simLatencyMs(), 0);
}
