#include "simkeyboardtest.h"

#include "midi/devicehandler.h"

#include <algorithm>
#include <iterator>

namespace zqtest {

using kyv::vyro::comm::KeyboardCommunicator;

namespace {

// A bound for waits that end on an event of the simulated keyboard, which always comes:
// long enough for any loaded machine, it only stops a test that would hang.
constexpr int kSimKeyboardTestWaitMs = 60000;

}  // namespace

ParamMessage ParamMessage::parse(const QByteArray &bytes)
{
    using namespace kyv::vyro::sysex;
    ParamMessage m;
    if (bytes.size() < IP_HEADER_LENGTH || static_cast<unsigned char>(bytes[0]) != SYSEX_START)
        return m;
    const int action = static_cast<unsigned char>(bytes[5]);
    if (action != IPR && action != IPS)
        return m;
    m.action = action;
    m.category = static_cast<unsigned char>(bytes[6]);
    decodeFrom7bitAt(bytes, 8, 14, m.setNumber);
    decodeFrom7bitAt(bytes, 18, 14, m.id);
    if (action == IPS) {
        IPSDecoder decoder;
        try {
            decoder.decode(bytes);
            if (!decoder.getData().isEmpty()) {
                m.value = decoder.getData().first();
                m.hasValue = true;
            }
            std::copy(std::begin(decoder.header().blocks), std::end(decoder.header().blocks), std::begin(m.blocks));
            m.index = decoder.header().index;
        } catch (const msg_error &) {
            m.action = -1;
        }
    }
    return m;
}

void SimKeyboardTest::SetUp()
{
    m_previousBackend = kyv::vyro::midi::MidiBackend::current();
    QList<KeyboardCommunicator *> existing;
    if (m_use == Communicator::Process) {
        existing = QCoreApplication::instance()->findChildren<KeyboardCommunicator *>(Qt::FindDirectChildrenOnly);
        m_ownsProcessCommunicator = existing.isEmpty();
        if (!m_ownsProcessCommunicator)
            existing.first()->close();
    }
    // The tests read whole sessions (a backup is some tens of thousands of messages).
    m_keyboard->setTranscriptLimit(0);
    m_backend = std::make_shared<kyv::vyro::midi::sim::SimBackend>();
    m_backend->addPort(kyv::vyro::midi::KEYBOARD_ENDPOINT_NAME, m_keyboard);
    kyv::vyro::midi::MidiBackend::install(m_backend);
    if (m_use == Communicator::Own) {
        m_ownComm = std::make_unique<KeyboardCommunicator>();
        m_comm = m_ownComm.get();
    } else {
        m_comm = KeyboardCommunicator::instance();
        if (!m_ownsProcessCommunicator)
            m_comm->reopenDevice();
    }
    if (!m_comm->isConnected()) {
        // The program gives the keyboard half a second to answer its probe, which a
        // loaded machine can outlast; the simulated keyboard always answers, so the test
        // asks once more and waits for the answer.
        kyv::vyro::midi::DeviceSearcher &searcher = m_comm->deviceHandler()->searcher();
        const int probeTimeout = searcher.probeTimeout();
        searcher.setProbeTimeout(kSimKeyboardTestWaitMs);
        m_comm->reopenDevice();
        searcher.setProbeTimeout(probeTimeout);
    }
    ASSERT_TRUE(m_comm->isConnected());
    m_previousTimeout = m_comm->replyTimeout();
    m_comm->setReplyTimeout(300);  // the keyboard answers at once; a lost reply fails fast
    m_keyboard->waitIdle(kSimKeyboardTestWaitMs);
    m_keyboard->clearTranscript();
}

void SimKeyboardTest::TearDown()
{
    const bool restoreProcessCommunicator = m_use == Communicator::Process && m_comm && !m_ownsProcessCommunicator;
    if (m_use == Communicator::Own) {
        m_ownComm.reset();
    } else if (m_comm) {
        drain();
        if (m_ownsProcessCommunicator) {
            delete m_comm;
        } else {
            m_comm->close();
            m_comm->setReplyTimeout(m_previousTimeout);
        }
    }
    // No reply may be in delivery while the backend goes away: the keyboard's thread
    // must never hold the last reference to the backend.
    m_keyboard->waitIdle(kSimKeyboardTestWaitMs);
    kyv::vyro::midi::MidiBackend::install(m_use == Communicator::Process ? m_previousBackend : nullptr);
    if (restoreProcessCommunicator)
        m_comm->reopenDevice();
    m_comm = nullptr;
    m_backend.reset();
}

void SimKeyboardTest::drain()
{
    m_keyboard->clearFaults();
    // The answer marks the end of what was sent before it; with the faults cleared the
    // keyboard always answers, so a loaded machine gets a minute rather than the short
    // bound the tests give the program's own requests.
    const int replyTimeout = m_comm->replyTimeout();
    m_comm->setReplyTimeout(kSimKeyboardTestWaitMs);
    bool ok = false;
    m_comm->receiveParameter(&ok, kyv::vyro::sysex::PS::System, 3);
    m_comm->setReplyTimeout(replyTimeout);
    m_keyboard->waitIdle(kSimKeyboardTestWaitMs);
}

QList<QByteArray> SimKeyboardTest::sent() const
{
    QList<QByteArray> out;
    for (const Entry &e : m_keyboard->transcript())
        if (e.direction == Entry::ToKeyboard)
            out.append(e.bytes);
    return out;
}

QList<ParamMessage> SimKeyboardTest::sentParams() const
{
    QList<ParamMessage> out;
    for (const QByteArray &m : sent())
        out.append(ParamMessage::parse(m));
    return out;
}

QStringList SimKeyboardTest::sentChannelMessages() const
{
    QStringList out;
    for (const QByteArray &m : sent())
        if (!m.isEmpty() && static_cast<unsigned char>(m[0]) < 0xF0)
            out.append(QString::fromLatin1(m.toHex(' ')));
    return out;
}

int SimKeyboardTest::sentWithAction(int action) const
{
    int n = 0;
    for (const QByteArray &m : sent())
        if (m.size() > 5 && static_cast<unsigned char>(m[5]) == action && static_cast<unsigned char>(m[0]) == 0xF0)
            ++n;
    return n;
}

bool SimKeyboardTest::waitSent(int count, int ms) const
{
    return m_keyboard->waitForTranscript(
        [count](const QList<Entry> &t) {
            int n = 0;
            for (const Entry &e : t)
                n += e.direction == Entry::ToKeyboard;
            return n >= count;
        },
        ms);
}

}  // namespace zqtest
