/*
 * Implements a MIDI backend over one ALSA sequencer client, opened lazily on first use and shared
 * by every port it hands out. Each opened input gets its own local port mapped to a receiver; each
 * output gets a local port used as the source of direct events to the chosen destination. A reader
 * thread polls the sequencer and an eventfd, delivers incoming events to receivers, and watches
 * the system announce port to track sources and destinations coming and going. Ports keep the
 * backend alive through shared_from_this, and the destructor stops the reader before closing the
 * sequencer.
 */
#include "midi/alsa/alsabackend.h"

#include "midi/alsa/pacedoutput.h"

#include "midi/midiclient.h"
#include "midi/midilogging.h"

#include <QCoreApplication>

#include <cerrno>
#include <cstdarg>
#include <cstdio>
#include <poll.h>
#include <sys/eventfd.h>
#include <unistd.h>

#include <vector>

namespace kyv::vyro::midi::alsa {

namespace {
// Buffer size of the MIDI encoder, and the chunk size passed to writeMessage.
constexpr int SYSEX_CHUNK = 256;
// A source must be readable and open to read subscriptions; a destination likewise for writing.
constexpr unsigned int SOURCE_CAPS = SND_SEQ_PORT_CAP_READ | SND_SEQ_PORT_CAP_SUBS_READ;
constexpr unsigned int DESTINATION_CAPS = SND_SEQ_PORT_CAP_WRITE | SND_SEQ_PORT_CAP_SUBS_WRITE;

// The ALSA library's own complaints, which it would write to stderr, go to the MIDI
// category's debug messages instead.
void alsaBackendLibraryMessage(const char *file, int line, const char *function, int err, const char *fmt, ...)
{
    // Text longer than the buffer is cut, since vsnprintf never writes past it; a nonzero error
    // code adds its ALSA description after a colon.
    char text[512];
    va_list args;
    va_start(args, fmt);
    std::vsnprintf(text, sizeof text, fmt, args);
    va_end(args);
    qCDebug(lcMidi, "ALSA library (%s:%d, %s): %s%s%s", file, line, function, text, err ? ": " : "",
            err ? snd_strerror(err) : "");
}

// While the sequencer is opened: a machine without one is told so once, in the program's
// own words, not again by the library.
class AlsaBackendQuietLibrary
{
public:
    // Passing null on destruction restores the library's default handler; copying is deleted so
    // each install is reset exactly once.
    AlsaBackendQuietLibrary() { snd_lib_error_set_handler(alsaBackendLibraryMessage); }
    ~AlsaBackendQuietLibrary() { snd_lib_error_set_handler(nullptr); }
    AlsaBackendQuietLibrary(const AlsaBackendQuietLibrary &) = delete;
    AlsaBackendQuietLibrary &operator=(const AlsaBackendQuietLibrary &) = delete;
};
}  // namespace

class AlsaBackend::InputPort : public MidiInputPort
{
public:
    InputPort(std::shared_ptr<AlsaBackend> backend, int port, int client, int sourcePort)
        : m_backend(std::move(backend)), m_port(port), m_client(client), m_sourcePort(sourcePort)
    {
    }
    // Closing on destruction disconnects the source and deletes the local port; the held
    // shared_ptr keeps the backend alive until then.
    ~InputPort() override { m_backend->closeInput(m_port, m_client, m_sourcePort); }

private:
    std::shared_ptr<AlsaBackend> m_backend;
    int m_port, m_client, m_sourcePort;
};

class AlsaBackend::OutputPort : public MidiOutputPort
{
public:
    OutputPort(std::shared_ptr<AlsaBackend> backend, int port, int client, int destPort)
        : m_backend(std::move(backend)), m_port(port), m_client(client), m_destPort(destPort)
    {
    }
    ~OutputPort() override { m_backend->closeOutput(m_port); }
    // The destination address is fixed when the port is opened.
    bool send(const QByteArray &message) override { return m_backend->send(m_port, m_client, m_destPort, message); }

private:
    std::shared_ptr<AlsaBackend> m_backend;
    int m_port, m_client, m_destPort;
};

AlsaBackend::AlsaBackend() = default;

AlsaBackend::~AlsaBackend()
{
    // The flag and the eventfd write together end the reader: the write wakes poll at once, and
    // without a wake descriptor the 500 ms poll timeout lets the loop see the flag.
    m_stop = true;
    if (m_wakeFd >= 0) {
        const uint64_t one = 1;
        [[maybe_unused]] const ssize_t n = ::write(m_wakeFd, &one, sizeof one);
    }
    // The reader uses the sequencer, so it is joined before the encoder and sequencer are
    // released.
    if (m_reader.joinable())
        m_reader.join();
    if (m_encoder)
        snd_midi_event_free(m_encoder);
    if (m_seq)
        snd_seq_close(m_seq);
    if (m_wakeFd >= 0)
        ::close(m_wakeFd);
}

bool AlsaBackend::initialize()
{
    // call_once runs open once even if several threads call together; a failure is remembered and
    // never retried.
    std::call_once(m_once, [this] { m_available = open(); });
    return m_available;
}

bool AlsaBackend::open()
{
    int opened = 0;
    {
        // The quiet handler covers only the open, where a missing sequencer would otherwise make
        // the library write to stderr.
        const AlsaBackendQuietLibrary quiet;
        opened = snd_seq_open(&m_seq, "default", SND_SEQ_OPEN_DUPLEX, SND_SEQ_NONBLOCK);
    }
    if (opened < 0) {
        m_seq = nullptr;
        // Whoever starts the backend says so where the user looks.
        qCDebug(lcMidi, "ALSA sequencer unavailable (%s); running without MIDI", snd_strerror(opened));
        return false;
    }
    QString name = QCoreApplication::applicationName();
    if (name.isEmpty())
        name = QStringLiteral("ZQ-M4 Editor");
    snd_seq_set_client_name(m_seq, name.toUtf8().constData());
    m_clientId = snd_seq_client_id(m_seq);
    // The announce port is writable but not exported, so it is not listed as an endpoint;
    // connecting it to the system announce port brings port start and exit events to the reader.
    m_announcePort = snd_seq_create_simple_port(m_seq, "announce",
                                                SND_SEQ_PORT_CAP_WRITE | SND_SEQ_PORT_CAP_NO_EXPORT,
                                                SND_SEQ_PORT_TYPE_APPLICATION);
    if (m_announcePort >= 0)
        snd_seq_connect_from(m_seq, m_announcePort, SND_SEQ_CLIENT_SYSTEM, SND_SEQ_PORT_SYSTEM_ANNOUNCE);
    // Turning off running status makes each encoded message carry its own status byte.
    snd_midi_event_new(SYSEX_CHUNK, &m_encoder);
    if (m_encoder)
        snd_midi_event_no_status(m_encoder, 1);
    // The reader starts last, after everything it uses exists; a failed eventfd leaves -1, which
    // poll ignores.
    m_wakeFd = eventfd(0, EFD_NONBLOCK | EFD_CLOEXEC);
    m_reader = std::thread([this] { readerLoop(); });
    return true;
}

QList<MidiEndpoint> AlsaBackend::sources()
{
    // Both listings are empty when the sequencer could not be opened.
    return initialize() ? enumerate(true) : QList<MidiEndpoint>();
}

QList<MidiEndpoint> AlsaBackend::destinations()
{
    return initialize() ? enumerate(false) : QList<MidiEndpoint>();
}

QList<MidiEndpoint> AlsaBackend::enumerate(bool sources)
{
    QList<AlsaPortRecord> records;
    {
        QMutexLocker lock(&m_seqMutex);
        snd_seq_client_info_t *client;
        snd_seq_port_info_t *port;
        snd_seq_client_info_alloca(&client);
        snd_seq_port_info_alloca(&port);
        // Starting from client -1 makes the query walk every client; the system client and this
        // program's own are skipped.
        snd_seq_client_info_set_client(client, -1);
        const unsigned int want = sources ? SOURCE_CAPS : DESTINATION_CAPS;
        while (snd_seq_query_next_client(m_seq, client) >= 0) {
            const int c = snd_seq_client_info_get_client(client);
            if (c == SND_SEQ_CLIENT_SYSTEM || c == m_clientId)
                continue;
            snd_seq_port_info_set_client(port, c);
            snd_seq_port_info_set_port(port, -1);
            while (snd_seq_query_next_port(m_seq, port) >= 0) {
                const unsigned int caps = snd_seq_port_info_get_capability(port);
                // Only exported ports with both wanted capability bits are listed.
                if ((caps & want) != want || (caps & SND_SEQ_PORT_CAP_NO_EXPORT))
                    continue;
                records.append({c, QString::fromUtf8(snd_seq_client_info_get_name(client)),
                                snd_seq_port_info_get_port(port), QString::fromUtf8(snd_seq_port_info_get_name(port))});
            }
        }
    }
    // Names are built after the sequencer lock is released, from all records together, and pair
    // with them by index.
    const QList<QString> names = endpointNames(records);
    QList<MidiEndpoint> out;
    for (qsizetype i = 0; i < records.size(); ++i)
        out.append({names[i], endpointId(records[i].client, records[i].port)});
    // Listed sources are remembered so that their later exit is reported.
    if (sources) {
        QMutexLocker lock(&m_knownMutex);
        for (const MidiEndpoint &e : out)
            m_knownSources.insert(e.id);
    }
    return out;
}

std::unique_ptr<MidiInputPort> AlsaBackend::openInput(const MidiEndpoint &source, MidiPacketReceiver *receiver)
{
    // No port is returned when the sequencer is unavailable or no receiver is given.
    if (!initialize() || !receiver)
        return {};
    const int client = endpointClient(source.id);
    const int sourcePort = endpointPort(source.id);
    QMutexLocker lock(&m_seqMutex);
    const int port = snd_seq_create_simple_port(m_seq, "inPort",
                                                SND_SEQ_PORT_CAP_WRITE | SND_SEQ_PORT_CAP_NO_EXPORT,
                                                SND_SEQ_PORT_TYPE_MIDI_GENERIC | SND_SEQ_PORT_TYPE_APPLICATION);
    if (port < 0)
        return {};
    {
        // The receiver is registered before the connection, so the first events already find it; a
        // failed connection undoes both steps.
        QMutexLocker receivers(&m_receiversMutex);
        m_receivers.insert(port, receiver);
    }
    if (snd_seq_connect_from(m_seq, port, client, sourcePort) < 0) {
        {
            QMutexLocker receivers(&m_receiversMutex);
            m_receivers.remove(port);
        }
        snd_seq_delete_simple_port(m_seq, port);
        return {};
    }
    {
        QMutexLocker known(&m_knownMutex);
        m_knownSources.insert(source.id);
    }
    // The returned port holds a shared reference to the backend, so the backend must be owned by a
    // std::shared_ptr.
    return std::make_unique<InputPort>(shared_from_this(), port, client, sourcePort);
}

std::unique_ptr<MidiOutputPort> AlsaBackend::openOutput(const MidiEndpoint &destination)
{
    if (!initialize())
        return {};
    QMutexLocker lock(&m_seqMutex);
    const int port = snd_seq_create_simple_port(m_seq, "outPort",
                                                SND_SEQ_PORT_CAP_READ | SND_SEQ_PORT_CAP_NO_EXPORT,
                                                SND_SEQ_PORT_TYPE_MIDI_GENERIC | SND_SEQ_PORT_TYPE_APPLICATION);
    if (port < 0)
        return {};
    // Check that the destination exists now; sending later fails quietly when it left.
    snd_seq_port_info_t *info;
    snd_seq_port_info_alloca(&info);
    // Opening fails, and the local port is removed again, when the destination does not exist at
    // this moment.
    if (snd_seq_get_any_port_info(m_seq, endpointClient(destination.id), endpointPort(destination.id), info) < 0) {
        snd_seq_delete_simple_port(m_seq, port);
        return {};
    }
    return std::make_unique<OutputPort>(shared_from_this(), port, endpointClient(destination.id),
                                        endpointPort(destination.id));
}

void AlsaBackend::closeInput(int port, int sourceClient, int sourcePort)
{
    {
        // Waits for a delivery in progress on the reader thread.
        QMutexLocker receivers(&m_receiversMutex);
        m_receivers.remove(port);
    }
    QMutexLocker lock(&m_seqMutex);
    // Once unmapped, events still arriving for this port are dropped by handleEvent.
    snd_seq_disconnect_from(m_seq, port, sourceClient, sourcePort);
    snd_seq_delete_simple_port(m_seq, port);
}

void AlsaBackend::closeOutput(int port)
{
    QMutexLocker lock(&m_seqMutex);
    snd_seq_delete_simple_port(m_seq, port);
}

bool AlsaBackend::send(int port, int client, int destPort, const QByteArray &message)
{
    if (message.isEmpty())
        return false;
    // The whole message is written under the sequencer lock, so messages from different threads do
    // not interleave; waiting for output room also happens under it.
    QMutexLocker lock(&m_seqMutex);
    PacedOutput output([this](snd_seq_event_t &ev) { return snd_seq_event_output_direct(m_seq, &ev); },
                       [this](int timeoutMs) { return waitForOutputRoom(timeoutMs); });
    const auto address = [&](snd_seq_event_t &ev) {
        // Each event goes from this output's local port to the destination, sent direct rather
        // than through a queue.
        snd_seq_ev_set_source(&ev, port);
        snd_seq_ev_set_dest(&ev, client, destPort);
        snd_seq_ev_set_direct(&ev);
    };
    const int result = writeMessage(message, m_encoder, SYSEX_CHUNK, address, output);
    // A nonzero result is an ALSA error code, logged with the destination address.
    if (result != 0) {
        qCWarning(lcMidi).noquote() << QStringLiteral("MIDI output to %1:%2 failed: %3")
                                           .arg(client)
                                           .arg(destPort)
                                           .arg(QString::fromLocal8Bit(snd_strerror(result)));
        return false;
    }
    return true;
}

int AlsaBackend::waitForOutputRoom(int timeoutMs)
{
    // Returns -EIO when the sequencer has no output descriptors, -errno when poll fails, 0 on
    // timeout, and otherwise the number of ready descriptors.
    const int count = snd_seq_poll_descriptors_count(m_seq, POLLOUT);
    if (count <= 0)
        return -EIO;
    std::vector<pollfd> fds(static_cast<size_t>(count));
    const int filled = snd_seq_poll_descriptors(m_seq, fds.data(), unsigned(count), POLLOUT);
    const int ready = poll(fds.data(), nfds_t(filled), timeoutMs);
    return ready < 0 ? -errno : ready;
}

void AlsaBackend::readerLoop()
{
    const int count = snd_seq_poll_descriptors_count(m_seq, POLLIN);
    // The sequencer descriptors are fetched once; one extra slot at the end holds the wake
    // descriptor.
    std::vector<pollfd> fds(size_t(count) + 1);
    snd_seq_poll_descriptors(m_seq, fds.data(), static_cast<unsigned int>(count), POLLIN);
    fds[size_t(count)] = {m_wakeFd, POLLIN, 0};
    while (!m_stop) {
        // Timeouts and failed polls just loop back to check the stop flag.
        if (poll(fds.data(), fds.size(), 500) <= 0)
            continue;
        // A readable wake descriptor means the destructor is stopping the reader.
        if (fds[size_t(count)].revents & POLLIN)
            break;
        for (;;) {
            snd_seq_event_t *event = nullptr;
            const int r = snd_seq_event_input(m_seq, &event);
            // -EAGAIN means nothing is left to read, -ENOSPC that the input buffer overran and
            // events were lost; either ends this round of draining.
            if (r == -EAGAIN || r == -ENOSPC)
                break;
            if (r < 0 || !event)
                break;
            handleEvent(event);
            // Events are drained while more are pending, then the loop returns to poll.
            if (snd_seq_event_input_pending(m_seq, 0) <= 0)
                break;
        }
    }
}

void AlsaBackend::handleEvent(snd_seq_event_t *event)
{
    // Events for the announce port describe ports starting or exiting and are never delivered to
    // receivers.
    if (event->dest.port == m_announcePort) {
        const quint64 id = endpointId(event->data.addr.client, event->data.addr.port);
        // A new port of another client has its capabilities looked up: a source port is remembered
        // for its later exit, and an exported destination makes the client announce a new
        // destination.
        if (event->type == SND_SEQ_EVENT_PORT_START && event->data.addr.client != m_clientId) {
            snd_seq_port_info_t *info;
            snd_seq_port_info_alloca(&info);
            unsigned int caps = 0;
            {
                QMutexLocker lock(&m_seqMutex);
                if (snd_seq_get_any_port_info(m_seq, event->data.addr.client, event->data.addr.port, info) >= 0)
                    caps = snd_seq_port_info_get_capability(info);
            }
            if ((caps & SOURCE_CAPS) == SOURCE_CAPS) {
                QMutexLocker known(&m_knownMutex);
                m_knownSources.insert(id);
            }
            if ((caps & DESTINATION_CAPS) == DESTINATION_CAPS && !(caps & SND_SEQ_PORT_CAP_NO_EXPORT))
                MidiClient::client()->notifyDestinationAdded();
        } else if (event->type == SND_SEQ_EVENT_PORT_EXIT) {
            bool known;
            {
                QMutexLocker lock(&m_knownMutex);
                // Only the exit of a port remembered as a source is reported, and each such port
                // at most once, since it leaves the set here.
                known = m_knownSources.remove(id);
            }
            if (known)
                MidiClient::client()->notifySourceRemoved();
        }
        return;
    }
    // Events that convert to no bytes are dropped.
    const QByteArray bytes = eventToBytes(*event);
    if (bytes.isEmpty())
        return;
    // Delivery happens with the receivers lock held, which is what makes closeInput wait for it;
    // an event for an unmapped port is dropped.
    QMutexLocker receivers(&m_receiversMutex);
    if (MidiPacketReceiver *receiver = m_receivers.value(event->dest.port))
        receiver->receivePackets({bytes});
}

}  // namespace kyv::vyro::midi::alsa
