/*
 * Simulates the keyboard's side of the SysEx and channel-message protocol on a private thread.
 * receive() queues each message with a due time, and run() passes due messages to handle().
 * handle() checks each message, applies injected faults and dispatches to the handler for its
 * action. The handlers' answers go through reply() into an outbox ordered by time, which run()
 * delivers in chunks through the output callback. Memory is modelled as Area blocks keyed by
 * category, memory type and number, plus loose values in m_params, with readValue and storeValue
 * bridging the two through the bit-placement tables. m_mutex guards all state: run() holds it
 * while handling, so the handlers take no lock, and each public setter or query takes it itself.
 */
#include "midi/sim/simkeyboard.h"

#include "catalogue/psids.h"
#include "midi/hbsdecoder.h"
#include "midi/hbsencoder.h"
#include "midi/ipsdecoder.h"
#include "midi/scmencoder.h"

#include <QDateTime>
#include <QFile>
#include <QHash>

#include <algorithm>
#include <chrono>

namespace kyv::vyro::midi::sim {

using namespace kyv::vyro::sysex;

namespace {

// Where each parameter of a category lies in the category's packed data: the
// bit-placement table of the category (key "blocks|NAME|index" to first and last bit),
// read once from the program's resources. Empty where the program carries no table.
using PlacementTable = QHash<QString, std::pair<quint32, quint32>>;

// Each category's table is read once and cached, even when empty, so a missing file is not
// retried; std::map keeps the returned reference valid while other categories are added.
const PlacementTable &placementTable(int category)
{
    static std::mutex mutex;
    static std::map<int, PlacementTable> tables;
    std::lock_guard lock(mutex);
    auto it = tables.find(category);
    if (it != tables.end())
        return it->second;
    PlacementTable table;
    const QString path = PS::PsUtility::bitPlaceCsvPath(PS::Category(category));
    QFile file(path);
    if (!path.isEmpty() && file.open(QIODevice::ReadOnly)) {
        for (const QByteArray &raw : file.readAll().split('\n')) {
            const QByteArray line = raw.trimmed();
            // Reading stops at the first blank line, so lines after it are ignored; lines with
            // fewer than three comma-separated fields are skipped.
            if (line.isEmpty())
                break;
            const QList<QByteArray> fields = line.split(',');
            if (fields.size() < 3)
                continue;
            // A repeated key keeps the bits of its last line, since QHash::insert replaces.
            table.insert(QString::fromLatin1(fields[0]), {fields[1].toUInt(), fields[2].toUInt()});
        }
    }
    return tables.emplace(category, std::move(table)).first->second;
}

// What the tone-area table of the keyboard's model in the program's resources says of a
// tone number: its kind (the edit tone's timbre type: melody 0, drum 2, drawbar 3, layer
// 4, synth 5, user wave 6), the category of its timbre data, and where that data lies: a
// Preset or Store area of the timbre category, and the Tone category's area of the same
// memory (memType -1 for the user tones, which are edit sets themselves).
struct ToneInfo {
    unsigned int timbreType = 0;
    int category = PS::NoCategory;
    int memType = -1;
    int timbreArea = 0;
    int toneArea = 0;
};

// The first tone number of the Store areas: the preset and the user tones come first.
int firstStoreTone()
{
    const PS::PsCategoryInfo &tone = PS::PsUtility::categoryInfo(PS::Tone);
    return tone.presetCount + tone.userCount;
}

// Tone numbers the table does not hold are absent.
const QHash<unsigned int, ToneInfo> &toneInfos()
{
    // Built on the first call and kept. If the resource cannot be opened, every lookup misses and
    // chooseEditTone does nothing.
    static const QHash<unsigned int, ToneInfo> infos = [] {
        struct Kind {
            unsigned int timbreType;
            int category;
        };
        static const QHash<QByteArray, Kind> kinds = {
            {"MELODY", {0, PS::Melody}},       {"DRUM", {2, PS::Drum}},   {"DRAWBAR", {3, PS::Drawbar}},
            {"LAYERTONE", {4, PS::LayerTone}}, {"SYNTH", {5, PS::Synth}}, {"SAMPLING", {6, PS::Sampling}},
        };
        QHash<unsigned int, ToneInfo> table;
        QFile file(QStringLiteral(":/852/ToneArea.txt"));
        if (!file.open(QIODevice::ReadOnly))
            return table;
        const int presets = PS::PsUtility::categoryInfo(PS::Tone).presetCount;
        const int firstStore = firstStoreTone();
        for (const QByteArray &raw : file.readAll().split('\n')) {
            const QList<QByteArray> fields = raw.trimmed().split('\t');
            // Each line is tab-separated: a kind named in the kinds table, a second field this
            // code ignores, and a comma-separated list of tone numbers.
            if (fields.size() < 3 || !kinds.contains(fields[0]))
                continue;
            const Kind kind = kinds.value(fields[0]);
            int preset = 0;
            int stored = 0;
            for (const QByteArray &tone : fields[2].split(',')) {
                bool ok = false;
                const int number = tone.toInt(&ok);
                // Entries that are not non-negative integers are skipped.
                if (!ok || number < 0)
                    continue;
                // The default covers the user tones between the presets and the Store tones:
                // memType -1 tells chooseEditTone there is no held area to load.
                ToneInfo info{kind.timbreType, kind.category, -1, 0, 0};
                // Example: if presetCount were 10 and userCount 5, tone 3 would get Preset tone
                // area 3, tone 12 would stay a user tone, and tone 17 would get Store tone area 2.
                // timbreArea counts this kind's preset or Store tones in the order the line lists
                // them, starting again on each line.
                if (number < presets)
                    info = {kind.timbreType, kind.category, PS::Preset, preset++, number};
                else if (number >= firstStore)
                    info = {kind.timbreType, kind.category, PS::Store, stored++, number - firstStore};
                table.insert(unsigned(number), info);
            }
        }
        return table;
    }();
    return infos;
}

// The bits of one value in its area's data, trying the block depths from none to four
// (the request carries four block numbers, the table as many as the parameter has).
std::optional<std::pair<quint32, quint32>> placementOf(int category, const unsigned int blocks[4], unsigned int id,
                                                       unsigned int index)
{
    const PlacementTable &table = placementTable(category);
    if (table.isEmpty())
        return std::nullopt;
    const QString name = PS::PsUtility::idToString(PS::Category(category), id);
    QString prefix;
    for (int depth = 0; depth <= 4; ++depth) {
        // Depth 0 tries an empty prefix; deeper prefixes join the block numbers with colons. For
        // blocks {2, 5, 0, 0}, parameter NAME and index 3, the keys tried are "|NAME|3",
        // "2|NAME|3", "2:5|NAME|3", "2:5:0|NAME|3" and "2:5:0:0|NAME|3", and the first one found
        // wins.
        if (depth > 0)
            prefix += (depth > 1 ? QStringLiteral(":") : QString()) + QString::number(blocks[depth - 1]);
        const auto it = table.constFind(prefix + QLatin1Char('|') + name + QLatin1Char('|') + QString::number(index));
        if (it != table.constEnd())
            return *it;
    }
    return std::nullopt;
}

// Whether an area's data reaches a value's bits: an area given fewer bytes (a test's
// stand-in block) keeps its values apart, among the loose parameters.
bool holdsPlace(bool exists, const QByteArray &data, const std::pair<quint32, quint32> &place)
{
    // The byte of the last bit must lie inside the data: a value in bits 8 to 15 needs at least
    // two bytes.
    return exists && qsizetype(place.second / 8) < data.size();
}

unsigned int readBits(const QByteArray &bytes, quint32 first, quint32 last)
{
    quint64 value = 0;
    // Walks from the last bit down to the first, shifting left each time, so bit last ends up most
    // significant; bits past the data's end read as 0. Example: byte 0x0A, bits 1 to 3, reads 1,
    // 0, 1 from bit 3 down and gives 5.
    for (quint32 bit = last + 1; bit-- > first;) {
        const quint32 byte = bit / 8;
        const bool on = byte < quint32(bytes.size()) && (quint8(bytes[qsizetype(byte)]) >> (bit % 8)) & 1;
        value = (value << 1) | (on ? 1 : 0);
    }
    return unsigned(value);
}

void writeBits(QByteArray &bytes, quint32 first, quint32 last, unsigned int value)
{
    // The data grows with zero bytes up to the last bit's byte. Bit first takes the value's lowest
    // bit, and bits of value above the field's width are dropped.
    if (bytes.size() < qsizetype(last / 8 + 1))
        bytes.append(qsizetype(last / 8 + 1) - bytes.size(), '\0');
    for (quint32 bit = first; bit <= last; ++bit) {
        char &byte = bytes[qsizetype(bit / 8)];
        const quint8 mask = quint8(1u << (bit % 8));
        byte = char(((value >> (bit - first)) & 1) ? quint8(byte) | mask : quint8(byte) & ~mask);
    }
}


// System parameters the keyboard computes rather than stores.
enum SystemId : unsigned int {
    ModelName = 0,
    CurrentRevision = 3,
    PsCategory = 25,
    PsMemory = 26,
    PsNumber = 27,
    PsExistence = 29,
    PsSize = 31,
    PsName = 33,
    MaxPsNumber = 35,
    AreaSize = 36,
    AvailableSize = 37,
    FreeSize = 38,
    BulkSessionEnabled = 40,
};

qint64 nowUs()
{
    return std::chrono::duration_cast<std::chrono::microseconds>(
               std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

// Below this a wait spins: a sleeping thread wakes tens of microseconds late. Longer
// waits sleep until shortly before the due time and spin only the rest, so that a set
// latency does not keep a core busy.
constexpr qint64 SPIN_BELOW_US = 300;
constexpr qint64 SPIN_MARGIN_US = 150;

qint64 nowMs()
{
    return std::chrono::duration_cast<std::chrono::milliseconds>(
               std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

unsigned int maskTo(unsigned int value, unsigned char bits)
{
    // Widths of 32 or more pass the value through, since shifting 1u by 32 is undefined;
    // otherwise, for example, 300 masked to 7 bits gives 44.
    return bits >= 32 ? value : (value & ((1u << bits) - 1u));
}

unsigned int charAt(const QString &text, unsigned int index)
{
    // An index past the end reads as 0, and only the low byte of each UTF-16 code unit is kept.
    return index < unsigned(text.size()) ? text.at(index).unicode() & 0xFFu : 0u;
}

QByteArray scm(Action action, int category, int memType, int number)
{
    QByteArray m;
    // Only ACK, RJC and ESS are built here; any other action yields an empty message.
    switch (action) {
    case ACK: ACKEncoder(PS::Category(category), PS::MemType(memType), quint16(number)).encode(m); break;
    case RJC: RJCEncoder(PS::Category(category), PS::MemType(memType), quint16(number)).encode(m); break;
    case ESS: ESSEncoder(PS::Category(category), PS::MemType(memType), quint16(number)).encode(m); break;
    default: break;
    }
    return m;
}

}  // namespace

SimKeyboard::SimKeyboard(const SimMemoryLayout &layout) : m_layout(layout), m_startMs(nowMs())
{
    // -1 marks a program or controller that was never received; program() and controller() report
    // it as it is.
    m_programs.fill(-1);
    for (auto &c : m_controllers)
        c.fill(-1);
    // Bulk sessions start enabled; handleSbs rejects every SBS once this System value reads 0.
    m_params[{PS::System, PS::User, 0, 0, 0, 0, 0, BulkSessionEnabled, 0}] = 1;
    // The thread starts last, after every member it reads has been initialised.
    m_thread = std::thread([this] { run(); });
}

SimKeyboard::~SimKeyboard()
{
    {
        std::lock_guard lock(m_mutex);
        // The flag is set under the lock, so run() cannot miss it between checking m_stop and
        // starting to wait.
        m_stop = true;
    }
    m_wake.notify_all();
    m_thread.join();
}

qint64 SimKeyboard::elapsed() const
{
    return nowMs() - m_startMs;
}

// ---------------------------------------------------------------- thread and wiring

void SimKeyboard::setOutput(Output output)
{
    // Waits for a delivery in progress: once this returns, the old output is unused.
    std::lock_guard lock(m_outputMutex);
    m_output = std::move(output);
}

void SimKeyboard::setPlugHook(std::function<void(bool)> hook)
{
    std::lock_guard lock(m_mutex);
    m_plugHook = std::move(hook);
}

void SimKeyboard::unplug()
{
    std::function<void(bool)> hook;
    {
        std::lock_guard lock(m_mutex);
        // The hook is copied and called after the lock is released, so whatever it does, such as
        // SimBackend's setPlugged, runs without m_mutex held.
        hook = m_plugHook;
    }
    if (hook)
        hook(false);
}

void SimKeyboard::plug()
{
    std::function<void(bool)> hook;
    {
        std::lock_guard lock(m_mutex);
        hook = m_plugHook;
    }
    if (hook)
        hook(true);
}

void SimKeyboard::receive(const QByteArray &message)
{
    {
        std::lock_guard lock(m_mutex);
        record(SimTranscriptEntry::ToKeyboard, message);
        // The due time adds the to-keyboard latency; run() does not handle the message before
        // then.
        m_inbox.push_back({nowUs() + m_inLatencyUs, message});
    }
    m_wake.notify_all();
    // m_changed wakes waitForTranscript, which can then see the new transcript entry.
    m_changed.notify_all();
}

void SimKeyboard::run()
{
    // The lock is held throughout, except while delivering and spinning, so handle() and every
    // handler below run under m_mutex.
    std::unique_lock lock(m_mutex);
    while (!m_stop) {
        // Handle what arrived and is due; replies go to the outbox with their due time.
        while (!m_inbox.empty() && m_inbox.front().dueUs <= nowUs()) {
            // Only the front message is checked, so a later message never overtakes an earlier
            // one, even after the latency has been lowered.
            QByteArray message = std::move(m_inbox.front().bytes);
            m_inbox.pop_front();
            // m_busy keeps waitIdle from reporting idle while a message has left the inbox but its
            // reply is not yet queued.
            m_busy = true;
            handle(message);
            m_busy = false;
        }
        // Deliver what is due, in order, outside the lock.
        const qint64 now = nowUs();
        // Sorting by due time and then by m_seq keeps replies with equal due times in the order
        // reply() queued them; a Delay fault's later due time lets the replies after it overtake
        // it.
        std::sort(m_outbox.begin(), m_outbox.end(),
                  [](const Pending &a, const Pending &b) { return a.due != b.due ? a.due < b.due : a.seq < b.seq; });
        if (!m_outbox.empty() && m_outbox.front().due <= now) {
            Pending p = std::move(m_outbox.front());
            m_outbox.erase(m_outbox.begin());
            record(SimTranscriptEntry::FromKeyboard, p.bytes);
            // The chunk size is copied before unlocking, since setChunkSize may change it during
            // the delivery.
            const int chunk = m_chunkSize;
            m_busy = true;
            lock.unlock();
            m_changed.notify_all();
            {
                QList<QByteArray> packets;
                // A chunk size of 0 delivers the reply as one packet; otherwise a 10-byte reply
                // with chunk size 4 goes out as packets of 4, 4 and 2 bytes in a single call.
                if (chunk <= 0) {
                    packets.append(p.bytes);
                } else {
                    for (qsizetype i = 0; i < p.bytes.size(); i += chunk)
                        packets.append(p.bytes.mid(i, chunk));
                }
                // Delivery holds m_outputMutex but not m_mutex, so setOutput waits for it to end
                // while receive() and the queries can still proceed.
                std::lock_guard outputLock(m_outputMutex);
                if (m_output)
                    m_output(packets);
            }
            lock.lock();
            m_busy = false;
            m_changed.notify_all();
            // One reply is delivered per pass; afterwards any inbox messages that are due are
            // handled again first.
            continue;
        }
        m_changed.notify_all();
        qint64 next = -1;
        if (!m_outbox.empty())
            next = m_outbox.front().due;
        if (!m_inbox.empty() && (next < 0 || m_inbox.front().dueUs < next))
            next = m_inbox.front().dueUs;
        if (next < 0) {
            // With both queues empty, the thread sleeps until receive() or the destructor notifies
            // it.
            m_wake.wait(lock);
        } else if (next <= now) {
            // Something fell due while the next time was being worked out, so the loop runs again
            // without waiting.
            continue;
        } else if (next - now < SPIN_BELOW_US) {
            lock.unlock();
            // A plain spin: yielding would let other work take the core for a whole
            // time slice.
            while (nowUs() < next) {
            }
            lock.lock();
        } else {
            // Example: with a reply due in 1000 us, the thread sleeps about 850 us; the next pass
            // then finds under 300 us left and spins the rest.
            m_wake.wait_for(lock, std::chrono::microseconds(next - now - SPIN_MARGIN_US));
        }
    }
}

void SimKeyboard::reply(const QByteArray &message, bool sessionMessage)
{
    // Only session messages are kept, so an ERR from the computer repeats the last of them, never
    // an ERR or an IPS answer.
    if (sessionMessage)
        m_lastSessionMessage = message;
    QByteArray out = message;
    // Byte 5 holds the action; a shorter message gives -1, which only faults with action -1 match.
    const int action = out.size() > 5 ? static_cast<unsigned char>(out[5]) : -1;
    SimFault fault;
    // Only the delivery faults, the kinds the enum orders from Lost to Garbled, are drawn here;
    // handle() draws the others.
    if (takeFault(SimFault::Lost, SimFault::Garbled, action, fault)) {
        switch (fault.kind) {
        case SimFault::Lost:
            return;
        case SimFault::WrongCrc:
            // The low bit of the byte six from the end is flipped, and only on an HBS long enough
            // to have that byte.
            if (action == HBS && out.size() >= HBS_MIN_LENGTH)
                out[out.size() - 6] = static_cast<char>(out[out.size() - 6] ^ 0x01);
            break;
        case SimFault::Short:
            // The whole reply is replaced by a fixed five-byte message carrying MANUFACTURER_ID.
            out = QByteArray("\xF0\x00\x16\x03\xF7", 5);
            out[1] = static_cast<char>(MANUFACTURER_ID);
            break;
        case SimFault::Garbled:
            // Flips the low bit of byte 1, the byte the Short case fills with MANUFACTURER_ID.
            out[1] = static_cast<char>(out[1] ^ 0x01);
            break;
        default:
            break;
        }
    }
    // The due time adds the from-keyboard latency and any Delay fault's milliseconds; m_seq breaks
    // ties in run().
    m_outbox.push_back({nowUs() + m_outLatencyUs + qint64(m_extraDelayMs) * 1000, m_seq++, out});
}

bool SimKeyboard::takeFault(int kindLow, int kindHigh, int action, SimFault &out)
{
    // The first fault in list order wins if it matches the kind range and the action (-1 matches
    // any action) and, for WrongCrc, the message is an HBS.
    for (qsizetype i = 0; i < m_faults.size(); ++i) {
        SimFault &f = m_faults[i];
        if (f.kind < kindLow || f.kind > kindHigh)
            continue;
        if (f.action != -1 && f.action != action)
            continue;
        // A CRC can only be broken on a packet; wait for one.
        if (f.kind == SimFault::WrongCrc && action != HBS)
            continue;
        // skip passes over that many matching messages first. With skip 1 and count 2, the second
        // and third matching messages are hit, and then the fault is removed.
        if (f.skip > 0) {
            --f.skip;
            continue;
        }
        out = f;
        // A count of 0 or less leaves the fault in place, so it hits every matching message from
        // then on.
        if (f.count > 0 && --f.count == 0)
            m_faults.removeAt(i);
        return true;
    }
    return false;
}

void SimKeyboard::violation(const QString &what)
{
    // Violations are only collected here for tests to read; each caller decides whether handling
    // goes on.
    m_violations.append(what);
}

// ---------------------------------------------------------------- message handling

void SimKeyboard::handle(const QByteArray &message)
{
    // Delay and value-offset faults apply only to the message that drew them, so both are reset
    // first.
    m_extraDelayMs = 0;
    m_valueOffset = 0;
    if (message.isEmpty())
        return;
    // Anything that does not start with SYSEX_START is treated as a channel message.
    if (static_cast<unsigned char>(message[0]) != SYSEX_START) {
        handleChannelMessage(message);
        return;
    }
    Action action;
    try {
        Decoder::checkMsgHeader(message);
        Decoder::checkMsgFooter(message);
        action = Decoder::getAction(message);
    } catch (const msg_error &e) {
        violation(QStringLiteral("malformed message %1").arg(QString::fromLatin1(message.toHex())));
        // The ERR carries the decoder's error code and is not a session message, so a later ERR
        // from the computer still repeats the previous session message.
        reply([&] { QByteArray m; ERREncoder(e.code()).encode(m); return m; }(), false);
        return;
    }

    SimFault fault;
    // Faults that shape the answer are drawn once the action is known. NoAnswer and Unplug drop
    // the message unhandled, and Err answers with the fault's error code instead.
    if (takeFault(SimFault::NoAnswer, SimFault::Unplug, action, fault)) {
        switch (fault.kind) {
        case SimFault::NoAnswer:
            return;
        case SimFault::Unplug:
            // The plug hook is called with false here, on the keyboard's thread, while m_mutex is
            // held.
            if (m_plugHook)
                m_plugHook(false);
            return;
        case SimFault::Err: {
            QByteArray m;
            ERREncoder(fault.errorCode).encode(m);
            reply(m, false);
            return;
        }
        case SimFault::Rjc: {
            const AreaKey &k = m_session == Session::FromComputer ? m_incomingKey : m_outgoingKey;
            // The key of the session's current direction is rejected; parts left at -1 by an unset
            // key are sent as 0.
            reply(scm(RJC, std::max(k[0], 0), std::max(k[1], 0), std::max(k[2], 0)), true);
            m_session = Session::Idle;
            m_sessionOpen = false;
            m_incoming.clear();
            m_outPackets.clear();
            return;
        }
        case SimFault::Delay:
            // reply() adds this delay to every answer of this message.
            m_extraDelayMs = fault.delayMs;
            break;
        case SimFault::KeepDifferentValue:
            // handleIps adds this offset to every value it stores for this message.
            m_valueOffset = fault.valueOffset;
            break;
        default:
            break;
        }
    }

    switch (action) {
    case IPR: handleIpr(message); break;
    case IPS: handleIps(message); break;
    case SBS: handleSbs(message); break;
    case HBS: handleHbs(message); break;
    case ESS: handleEss(message); break;
    case HBR: handleHbr(message); break;
    case ACK: handleAck(message); break;
    case ERR:
        // The computer asks for our last session message again.
        if (!m_lastSessionMessage.isEmpty())
            reply(m_lastSessionMessage, true);
        break;
    case EXI:
        // Keep-alive, or the end of a block series: nothing is repeated after it.
        m_lastSessionMessage.clear();
        break;
    case EBS:
        m_session = Session::Idle;
        m_sessionOpen = false;
        ++m_sessionEnds;
        m_lastSessionMessage.clear();
        break;
    case RJC:
        m_session = Session::Idle;
        m_sessionOpen = false;
        m_incoming.clear();
        m_outPackets.clear();
        m_lastSessionMessage.clear();
        break;
    default:
        // An action with no handler is recorded and left unanswered.
        violation(QStringLiteral("unknown action %1").arg(int(action)));
        break;
    }
}

void SimKeyboard::handleChannelMessage(const QByteArray &message)
{
    const unsigned char status = static_cast<unsigned char>(message[0]);
    const int channel = status & 0x0F;
    // selectPerformance uses the last status to tell whether a program change or a data entry
    // chose the performance.
    m_lastChannelStatus = char(status);
    switch (status & 0xF0) {
    case 0xB0:
        if (message.size() >= 3) {
            // Controller values are kept per channel, 7 bits each.
            m_controllers[channel][message[1] & 0x7F] = message[2] & 0x7F;
            // The data entry's low byte completes the performance NRPN (36/0).
            const auto &cc = m_controllers[channel];
            if ((message[1] & 0x7F) == 38 && cc[99] == 36 && cc[98] == 0 && (cc[6] == 0 || cc[6] == 64))
                selectPerformance(channel);
        }
        break;
    case 0xC0:
        if (message.size() >= 2) {
            m_programs[channel] = message[1] & 0x7F;
            // A program change selects a performance only while controller 0 holds 112 or 113.
            if (m_controllers[channel][0] == 112 || m_controllers[channel][0] == 113)
                selectPerformance(channel);
        }
        break;
    default:
        break;
    }
}

void SimKeyboard::selectPerformance(int channel)
{
    const unsigned int zero[4] = {0, 0, 0, 0};
    // Only the channel held in the low four bits of the Spec BasicCh value reacts.
    if (int(readValue(PS::Spec, PS::User, 0, zero, PsId::Spec::BasicCh.id, 0) & 0x0F) != channel)
        return;
    constexpr unsigned int presetCount = 100;
    const auto &cc = m_controllers[channel];
    unsigned int number = 0;
    // Example: after controller 0 = 113 and a program change to 5, number is 105, which selects
    // Patch Store area 5 below; a data entry of controller 38 = 5 with controller 6 = 64 also
    // gives 105.
    if (static_cast<unsigned char>(m_lastChannelStatus) >> 4 == 0xC)
        number = unsigned(m_programs[channel]) + (cc[0] == 113 ? presetCount : 0);
    else
        number = unsigned(cc[38]) + (cc[6] == 64 ? presetCount : 0);
    // PatchNumber is stored, masked to its width, even when no held performance follows.
    storeValue({PS::Spec, PS::User, 0, 0, 0, 0, 0, int(PsId::Spec::PatchNumber.id), 0},
               maskTo(number, PsGetParameterAttrib(PS::Spec, PsId::Spec::PatchNumber.id).bitWidth));

    // A performance the keyboard holds is loaded into the edit performance, and its part
    // 1's tone into the edit tone. What is not held (the presets, unless given) leaves the
    // edit performance as it was.
    const Area *held =
        findArea(number < presetCount ? AreaKey{PS::Patch, PS::Preset, int(number)}
                                      : AreaKey{PS::Patch, PS::Store, int(number - presetCount)});
    if (!held || !held->exists)
        return;
    // The held performance is copied whole into the edit performance, User area 0.
    m_areas[{PS::Patch, PS::User, 0}] = *held;
    // The part tone number in the newly loaded data then picks the edit tone.
    chooseEditTone(readValue(PS::Patch, PS::User, 0, zero, PsId::Patch::SgPartToneNum.id, 0));
}

void SimKeyboard::handleIpr(const QByteArray &message)
{
    // A message of any length other than IPR_LENGTH is recorded and left unanswered.
    if (message.size() != IPR_LENGTH) {
        violation(QStringLiteral("IPR of %1 bytes").arg(message.size()));
        return;
    }
    const auto byteAt = [&](int i) { return static_cast<unsigned char>(message[i]); };
    const int category = byteAt(6);
    const int memType = byteAt(7);
    unsigned int set = 0, id = 0, index = 0, count = 0;
    unsigned int blocks[4];
    // The 14-bit fields start at byte 8 with the set number, followed by the four block numbers,
    // then the id at 18, the index at 20 and the count at 22.
    decodeFrom7bitAt(message, 8, 14, set);
    // The block numbers lie in reverse order: blocks[0] is read at byte 16 and blocks[3] at byte
    // 10.
    for (int i = 0; i < 4; ++i)
        decodeFrom7bitAt(message, 10 + 2 * (3 - i), 14, blocks[i]);
    decodeFrom7bitAt(message, 18, 14, id);
    decodeFrom7bitAt(message, 20, 14, index);
    decodeFrom7bitAt(message, 22, 14, count);
    // The field holds the count minus one, so 0 asks for one value.
    count += 1;
    const PS::PsCategoryInfo &info = PS::PsUtility::categoryInfo(PS::Category(category));
    // An unknown category, a category without an attribute table, or an id past its entries is
    // recorded and left unanswered.
    if (!PS::PsUtility::isCategory(category) || !info.attribTable || id >= unsigned(info.attribEntries)) {
        violation(QStringLiteral("IPR of unknown parameter %1/%2").arg(category).arg(id));
        return;
    }
    const unsigned char bitWidth = PsGetParameterAttrib(PS::Category(category), id).bitWidth;
    // Example: with values of 2 bytes each, a count of 12 gives 24 + 24 = 48 and is recorded,
    // though the answer is still sent.
    if (24 + count * unsigned(bit2byteLength(bitWidth)) >= 48)
        violation(QStringLiteral("IPR asks for an answer of more than 48 bytes (%1 values)").arg(count));
    // The answer reuses the request's header bytes with the action byte changed to IPS, followed
    // by one encoded value for each index, starting at index.
    QByteArray answer = message.left(IP_HEADER_LENGTH);
    answer[5] = static_cast<char>(IPS);
    for (unsigned int i = 0; i < count; ++i)
        encodeTo7bit(answer, bitWidth, readValue(category, memType, set, blocks, id, index + i));
    answer.append(static_cast<char>(SYSEX_END));
    reply(answer, false);
}

void SimKeyboard::handleIps(const QByteArray &message)
{
    IPSDecoder decoder;
    try {
        decoder.decode(message);
    } catch (const msg_error &) {
        violation(QStringLiteral("undecodable IPS %1").arg(QString::fromLatin1(message.toHex())));
        return;
    }
    const IPSDecoder::Header &h = decoder.header();
    const unsigned char bitWidth = PsGetParameterAttrib(h.category, h.id).bitWidth;
    const QVector<unsigned int> &values = decoder.getData();
    // Values go to consecutive indexes from the header's index; each has any KeepDifferentValue
    // offset added and is then masked to the parameter's width.
    for (qsizetype i = 0; i < values.size(); ++i) {
        const ParamKey key{h.category, h.memType, int(h.setNumber), int(h.blocks[0]), int(h.blocks[1]),
                           int(h.blocks[2]), int(h.blocks[3]), int(h.id), int(h.index + i)};
        storeValue(key, maskTo(values[i] + m_valueOffset, bitWidth));
    }
}

void SimKeyboard::storeValue(const ParamKey &key, unsigned int value)
{
    // A value of an edit set the keyboard holds is part of that set's data: what a bulk
    // receive of the area returns afterwards carries it.
    const unsigned int blocks[4] = {unsigned(key[3]), unsigned(key[4]), unsigned(key[5]), unsigned(key[6])};
    // Only User memory maps into area data; placementOf finds nothing for categories without a
    // table.
    const auto place =
        key[1] == PS::User ? placementOf(key[0], blocks, unsigned(key[7]), unsigned(key[8])) : std::nullopt;
    const auto it = place ? m_areas.find({key[0], key[1], key[2]}) : m_areas.end();
    if (it != m_areas.end() && holdsPlace(it->second.exists, it->second.data, *place)) {
        writeBits(it->second.data, place->first, place->second, value);
        // The loose copy is dropped, so that only the area holds this value.
        m_params.erase(key);
    } else {
        // Without a held area that covers the bits, the value is kept loose under its full key.
        m_params[key] = value;
    }

    // Setting the edit performance's part tone number also loads that tone, as if it had been
    // chosen on the keyboard.
    if (key == ParamKey{PS::Patch, PS::User, 0, 0, 0, 0, 0, int(PsId::Patch::SgPartToneNum.id), 0})
        chooseEditTone(value);
}

void SimKeyboard::chooseEditTone(unsigned int tone)
{
    const auto info = toneInfos().constFind(tone);
    // A tone missing from the tone-area table changes nothing.
    if (info == toneInfos().constEnd())
        return;
    // A tone whose sets the keyboard holds is loaded into the edit sets, each of its sets
    // into the edit set of its category; a sampled tone brings its wave, its ten
    // wave-parameter and its ten instrument sets. What is not held (the presets, unless
    // given) leaves its edit set as it was.
    constexpr int setsPerWave = 10;
    QList<std::pair<AreaKey, AreaKey>> loads;  // held area, edit area
    // User tones, with memType -1, load nothing; only the timbre type below changes.
    if (info->memType >= 0) {
        const int memType = info->memType;
        const int area = info->timbreArea;
        loads.append({{PS::Tone, memType, info->toneArea}, {PS::Tone, PS::User, 0}});
        loads.append({{info->category, memType, area}, {info->category, PS::User, 0}});
        if (info->category == PS::Sampling) {
            loads.append({{PS::WaveData, memType, area}, {PS::WaveData, PS::User, 0}});
            // Example: a sampled tone with timbre area 3 loads WaveParam and Inst areas 30 to 39
            // into User areas 0 to 9.
            for (int k = 0; k < setsPerWave; ++k) {
                loads.append(
                    {{PS::WaveParam, memType, setsPerWave * area + k}, {PS::WaveParam, PS::User, k}});
                loads.append({{PS::Inst, memType, setsPerWave * area + k}, {PS::Inst, PS::User, k}});
            }
        }
    }
    for (const auto &[from, to] : std::as_const(loads)) {
        const Area *held = findArea(from);
        // Each load copies only when its source area exists; otherwise the edit area keeps what it
        // had.
        if (held && held->exists)
            m_areas[to] = *held;
    }
    // The edit tone's kind follows the chosen tone (tones 426 to 428 keep theirs in the
    // second set).
    const int set = tone >= 426 && tone <= 428 ? 1 : 0;
    // storeValue puts TimbreType into the edit tone's data when that data covers it.
    storeValue({PS::Tone, PS::User, set, 0, 0, 0, 0, int(PsId::Tone::TimbreType.id), 0}, info->timbreType);
}

void SimKeyboard::handleSbs(const QByteArray &message)
{
    // An SBS must be exactly 8 bytes; any other length is answered with ERR Malformed, as a
    // session message.
    if (message.size() != 8) {
        reply([] { QByteArray m; ERREncoder(Malformed).encode(m); return m; }(), true);
        return;
    }
    const int type = static_cast<unsigned char>(message[6]);
    const unsigned int zero[4] = {0, 0, 0, 0};
    // With bulk sessions disabled, every SBS is rejected with zeros for category, memory type and
    // number.
    if (readValue(PS::System, PS::User, 0, zero, BulkSessionEnabled, 0) == 0) {
        reply(scm(RJC, 0, 0, 0), true);
        return;
    }
    // Receiving resets the incoming buffer and its key; sending waits for an HBR naming the block.
    // Any other type is answered with Malformed.
    if (type == ComputerToKeyboard) {
        m_session = Session::FromComputer;
        m_incoming.clear();
        m_incomingKey = {-1, -1, -1};
    } else if (type == KeyboardToComputer) {
        m_session = Session::WaitHbr;
    } else {
        reply([] { QByteArray m; ERREncoder(Malformed).encode(m); return m; }(), true);
        return;
    }
    m_sessionOpen = true;
    // The ACK is a session message, so an ERR from the computer repeats it.
    reply(scm(ACK, 0, 0, 0), true);
}

void SimKeyboard::handleHbs(const QByteArray &message)
{
    if (m_session != Session::FromComputer) {
        violation(QStringLiteral("HBS outside a session to the keyboard"));
        return;
    }
    HBSDecoder decoder;
    try {
        decoder.decode(message);
    } catch (const msg_error &e) {
        QByteArray m;
        ERREncoder(e.code()).encode(m);
        reply(m, false);  // the computer repeats its packet; our last ACK stays
        return;
    }
    const AreaKey key{decoder.category(), decoder.memType(), int(decoder.number())};
    // A packet for a new block discards whatever had arrived under another key.
    if (key != m_incomingKey) {
        m_incoming.clear();
        m_incomingKey = key;
    }
    // The size is checked before appending, so the buffer never grows past MAX_BLOCK_SIZE; the
    // packet that would overflow it is answered with ERR and dropped.
    if (m_incoming.size() + decoder.getData().size() > MAX_BLOCK_SIZE) {
        violation(QStringLiteral("block larger than %1 bytes").arg(MAX_BLOCK_SIZE));
        reply([] { QByteArray m; ERREncoder(Malformed).encode(m); return m; }(), false);
        return;
    }
    m_incoming.append(decoder.getData());
    // Each accepted packet is acknowledged with its block key.
    reply(scm(ACK, key[0], key[1], key[2]), true);
}

void SimKeyboard::handleEss(const QByteArray &message)
{
    // An ESS must come inside a receiving session and be SCM_LENGTH bytes; both failures record
    // the same message.
    if (m_session != Session::FromComputer || message.size() != SCM_LENGTH) {
        violation(QStringLiteral("ESS outside a session to the keyboard"));
        return;
    }
    unsigned int number = 0;
    decodeFrom7bitAt(message, 8, 14, number);
    // The category is at byte 6, the memory type at byte 7 and the 14-bit area number from byte 8,
    // the layout SCMEncoder writes.
    const AreaKey key{static_cast<unsigned char>(message[6]), static_cast<unsigned char>(message[7]), int(number)};
    if (key != m_incomingKey && !m_incoming.isEmpty())
        violation(QStringLiteral("ESS names another block than its packets"));
    // An ESS whose key no packet named stores an empty block, so an ESS with no packets writes the
    // area with no data.
    storeBlock(key, key == m_incomingKey ? m_incoming : QByteArray());
    m_incoming.clear();
    // The key returns to all -1, so the next packet starts a new block.
    m_incomingKey = {-1, -1, -1};
    reply(scm(ACK, key[0], key[1], key[2]), true);
}

void SimKeyboard::handleHbr(const QByteArray &message)
{
    // Outside a WaitHbr session, or with the wrong length, the HBR is recorded and ignored.
    if (m_session != Session::WaitHbr || message.size() != SCM_LENGTH) {
        violation(QStringLiteral("HBR without an SBS for sending"));
        return;
    }
    unsigned int number = 0;
    decodeFrom7bitAt(message, 8, 14, number);
    m_outgoingKey = {static_cast<unsigned char>(message[6]), static_cast<unsigned char>(message[7]), int(number)};
    // The block comes from blockForTransfer; a ResizeBlock fault then pads it with zeros or chops
    // it, and chopping more than its size leaves it empty.
    QByteArray data = blockForTransfer(m_outgoingKey);
    SimFault resize;
    if (takeFault(SimFault::ResizeBlock, SimFault::ResizeBlock, HBR, resize)) {
        if (resize.sizeDelta >= 0)
            data.append(QByteArray(resize.sizeDelta, '\0'));
        else
            data.chop(std::min<qsizetype>(-qsizetype(resize.sizeDelta), data.size()));
    }
    m_outPackets.clear();
    // The data is cut into PACKET_LENGTH pieces, the last possibly shorter; empty data gives no
    // packets, and the ESS goes out at once.
    for (qsizetype i = 0; i < data.size(); i += PACKET_LENGTH)
        m_outPackets.append(data.mid(i, PACKET_LENGTH));
    m_session = Session::SendingPackets;
    sendNextPacketOrEss();
}

void SimKeyboard::sendNextPacketOrEss()
{
    const AreaKey &k = m_outgoingKey;
    // With no packets left, the block ends with ESS and the session waits for its ACK.
    if (m_outPackets.isEmpty()) {
        m_session = Session::WaitEssAck;
        reply(scm(ESS, k[0], k[1], k[2]), true);
        return;
    }
    HBSEncoder encoder{PS::Category(k[0]), PS::MemType(k[1]), quint16(k[2])};
    // The first packet stays queued until the computer acknowledges it, so an ERR makes reply()
    // resend the same bytes from m_lastSessionMessage.
    encoder.setData(m_outPackets.first());
    QByteArray m;
    encoder.encode(m);
    reply(m, true);
}

void SimKeyboard::handleAck(const QByteArray &)
{
    switch (m_session) {
    case Session::SendingPackets:
        // Each ACK drops the packet it confirms and sends the next one.
        if (!m_outPackets.isEmpty())
            m_outPackets.removeFirst();
        sendNextPacketOrEss();
        break;
    case Session::WaitEssAck:
        // The block is done; the next SBS opens the next one.
        m_session = Session::Idle;
        break;
    default:
        violation(QStringLiteral("ACK where none is awaited"));
        break;
    }
}

void SimKeyboard::storeBlock(const AreaKey &key, const QByteArray &data)
{
    // Blocks of this category are kept as images in the order received, not stored as areas.
    if (key[0] == PS::LcdController) {
        m_images.append(data);
        return;
    }
    if (key[1] == PS::Store) {
        const auto empties = m_emptySets.equal_range(key[0]);
        // A Store area whose new data equals one of its category's configured empty sets is
        // erased, so it reads as absent.
        if (std::find(empties.first, empties.second, data) != empties.second) {
            // An area given its category's empty set is cleared.
            m_areas.erase(key);
            return;
        }
    }
    Area &area = m_areas[key];
    const QString oldName = area.name;
    area.data = data;
    area.exists = true;
    // A category without a name field in dataName keeps the area's previous name.
    if (const std::optional<QString> name = dataName(PS::Category(key[0]), data))
        area.name = *name;
    else
        area.name = oldName;
}

std::optional<QString> SimKeyboard::dataName(PS::Category category, const QByteArray &data)
{
    // Where a block of each category holds its name, as the bit-placement tables and
    // the phrase header place it: first byte and number of characters.
    struct NameField {
        PS::Category category;
        int offset;
        int length;
    };
    static const NameField fields[] = {
        {PS::Patch, 232, 16},    // PATCH_ETC_NAME
        {PS::Tone, 5, 16},       // TONE_NAME
        {PS::Dsp, 0, 16},        // DSP_DSP_NAME
        {PS::PhraseDir, 18, 12}, // the name at the end of the phrase header
    };
    for (const NameField &field : fields) {
        if (field.category != category)
            continue;
        QString name;
        // Reading stops at a zero byte, at the field's length or at the data's end; each byte
        // becomes a Latin-1 character.
        for (int i = field.offset; i < field.offset + field.length && i < data.size(); ++i) {
            const char c = data.at(i);
            if (c == '\0')
                break;
            name.append(QChar(QLatin1Char(c)));
        }
        // Each listed category returns a name, which may be empty; unlisted categories return
        // nullopt.
        return name;
    }
    return std::nullopt;
}

QByteArray SimKeyboard::blockForTransfer(const AreaKey &key) const
{
    const Area *area = findArea(key);
    if (key[0] == PS::All) {
        // A backup block always has its fixed size; unwritten memory reads as zeros.
        const quint32 size = key[2] >= 0 && key[2] < m_layout.allDataBlockSizes.size()
            ? m_layout.allDataBlockSizes[key[2]] : 0;
        // A number outside allDataBlockSizes gives size 0 and an empty block.
        QByteArray block = area ? area->data.left(size) : QByteArray();
        // Example: a block size of 1024 with 100 stored bytes yields those bytes followed by 924
        // zeros; longer data is cut to 1024 bytes.
        block.append(QByteArray(qsizetype(size) - block.size(), '\0'));
        return block;
    }
    // Other categories send the stored data as it is, or nothing for an absent area.
    return area && area->exists ? area->data : QByteArray();
}

const SimKeyboard::Area *SimKeyboard::findArea(const AreaKey &key) const
{
    const auto it = m_areas.find(key);
    return it == m_areas.end() ? nullptr : &it->second;
}

quint32 SimKeyboard::usedBytes(int category) const
{
    quint64 used = 0;
    for (const auto &[key, area] : m_areas)
        if (key[0] == category && area.exists)
            used += quint64(area.data.size());
    // Sizes are summed in 64 bits and clamped to the 32-bit maximum.
    return quint32(std::min<quint64>(used, 0xFFFFFFFFu));
}

unsigned int SimKeyboard::readValue(int category, int memType, unsigned int setNumber, const unsigned int blocks[4],
                                    unsigned int id, unsigned int index) const
{
    const unsigned char bitWidth = PsGetParameterAttrib(PS::Category(category), id).bitWidth;
    const auto stored = [&](int c, int m, int s, unsigned int pid, unsigned int idx, bool *found = nullptr) {
        // A value of an edit set the keyboard holds is read from that set's data.
        if (const auto place = m == PS::User ? placementOf(c, blocks, pid, idx) : std::nullopt) {
            // For User memory, a value placed in a held area that covers its bits is read from
            // that area's data and masked to its width.
            const Area *area = findArea({c, m, s});
            if (area && holdsPlace(area->exists, area->data, *place)) {
                if (found)
                    *found = true;
                return maskTo(readBits(area->data, place->first, place->second),
                              PsGetParameterAttrib(PS::Category(c), pid).bitWidth);
            }
        }
        // Otherwise the loose value stored under the full key is used, and failing that the
        // parameter's default, masked to its width.
        const auto it = m_params.find({c, m, s, int(blocks[0]), int(blocks[1]), int(blocks[2]), int(blocks[3]),
                                       int(pid), int(idx)});
        if (found)
            *found = it != m_params.end();
        if (it != m_params.end())
            return it->second;
        return maskTo(unsigned(PsGetParameterAttrib(PS::Category(c), pid).defaultValue),
                      PsGetParameterAttrib(PS::Category(c), pid).bitWidth);
    };
    // The System selection values are read through readValue itself, so they too come from stored
    // values or defaults.
    const auto selected = [&](unsigned int pid) {
        const unsigned int zero[4] = {0, 0, 0, 0};
        return readValue(PS::System, PS::User, 0, zero, pid, 0);
    };

    // Changed in Store memory reports whether that Store tone area exists, not any stored value.
    if (category == PS::Tone && id == PsId::Tone::Changed && memType == PS::Store) {
        const Area *a = findArea({PS::Tone, PS::Store, int(setNumber)});
        return a && a->exists ? 1u : 0u;
    }
    if (category == PS::Spec && id == PsId::Spec::SyncMode)
        return stored(category, memType, int(setNumber), id, index);
    // Every category other than System reads stored values, and so does SyncMode.
    if (category != PS::System)
        return stored(category, memType, int(setNumber), id, index);

    // Only these System ids are computed; all other ids fall back to stored values.
    switch (id) {
    case ModelName: case CurrentRevision: case PsExistence: case PsSize: case PsName:
    case MaxPsNumber: case AreaSize: case AvailableSize: case FreeSize:
        break;
    default:
        return stored(category, memType, int(setNumber), id, index);
    }

    // The computed ids describe the area chosen by the PsCategory, PsMemory and PsNumber values.
    const int selCategory = int(selected(PsCategory));
    const int selMemType = int(selected(PsMemory));
    const int selNumber = int(selected(PsNumber));
    const Area *sel = findArea({selCategory, selMemType, selNumber});
    const bool selExists = sel && sel->exists;
    switch (id) {
    case ModelName:
        return maskTo(charAt(m_modelName, index), bitWidth);
    case CurrentRevision:
        return maskTo(charAt(m_revision, index), bitWidth);
    case PsExistence:
        // For the backup category, existence depends only on whether the number is below the count
        // of block sizes.
        if (selCategory == PS::All)
            return selNumber < m_layout.allDataBlockSizes.size() ? 1u : 0u;
        return selExists ? 1u : 0u;
    case PsSize:
        if (selCategory == PS::All)
            return selNumber >= 0 && selNumber < m_layout.allDataBlockSizes.size()
                ? m_layout.allDataBlockSizes[selNumber] : 0u;
        return selExists ? unsigned(sel->data.size()) : 0u;
    case PsName:
        if (!selExists)
            return 0u;
        // Past the name's end, characters read as spaces or as zeros, depending on m_namePadding.
        if (index >= unsigned(sel->name.size()))
            return m_namePadding == NamePadding::Blank ? maskTo(' ', bitWidth) : 0u;
        return maskTo(charAt(sel->name, index), bitWidth);
    case MaxPsNumber:
        if (selCategory == PS::All)
            return unsigned(m_layout.allDataBlockSizes.size());
        return unsigned(m_layout.areaCount(PS::Category(selCategory), PS::MemType(selMemType)));
    case AreaSize:
        return m_layout.areaSize(PS::Category(selCategory));
    case AvailableSize: {
        // The selected area's own bytes count as free, since writing that area replaces them.
        // Example: area size 1000 and 700 bytes used, 200 of them by the selected area, give
        // FreeSize 300 and AvailableSize 500.
        const qint64 free = qint64(m_layout.areaSize(PS::Category(selCategory))) - usedBytes(selCategory)
                            + (selExists ? sel->data.size() : 0);
        return unsigned(std::max<qint64>(free, 0));
    }
    case FreeSize:
        // A negative result reads as 0.
        return unsigned(std::max<qint64>(qint64(m_layout.areaSize(PS::Category(selCategory))) - usedBytes(selCategory), 0));
    default:
        return stored(category, memType, int(setNumber), id, index);
    }
}

// ---------------------------------------------------------------- test API

void SimKeyboard::setModelName(const QString &name)
{
    std::lock_guard lock(m_mutex);
    m_modelName = name;
}

void SimKeyboard::setRevision(const QString &digits)
{
    std::lock_guard lock(m_mutex);
    m_revision = digits;
}

void SimKeyboard::setBulkSessionEnabled(unsigned int value)
{
    // Goes through setParameter, so a value of 0 makes every SBS answer RJC.
    setParameter(PS::System, BulkSessionEnabled, value);
}

void SimKeyboard::setSyncMaster(bool master)
{
    // A master keyboard stores SyncMode 1; otherwise 0 is stored.
    setParameter(PS::Spec, PsId::Spec::SyncMode, master ? 1u : 0u);
}

void SimKeyboard::setLatency(int ms)
{
    std::lock_guard lock(m_mutex);
    m_inLatencyUs = 0;
    // Only the direction from the keyboard is delayed; negative milliseconds count as 0.
    m_outLatencyUs = qint64(std::max(ms, 0)) * 1000;
}

void SimKeyboard::setLatencyMicroseconds(int toKeyboardUs, int fromKeyboardUs)
{
    std::lock_guard lock(m_mutex);
    m_inLatencyUs = std::max(toKeyboardUs, 0);
    m_outLatencyUs = std::max(fromKeyboardUs, 0);
}

void SimKeyboard::setChunkSize(int bytes)
{
    std::lock_guard lock(m_mutex);
    // A size of 0 or less delivers each reply as one packet.
    m_chunkSize = std::max(bytes, 0);
}

void SimKeyboard::setLayout(const SimMemoryLayout &layout)
{
    std::lock_guard lock(m_mutex);
    m_layout = layout;
}

void SimKeyboard::setArea(PS::Category category, PS::MemType memType, quint32 number, const QByteArray &data,
                          const QString &name)
{
    std::lock_guard lock(m_mutex);
    // Creates or replaces the area and marks it as existing.
    Area &a = m_areas[{category, memType, int(number)}];
    a.data = data;
    a.name = name;
    a.exists = true;
}

void SimKeyboard::clearArea(PS::Category category, PS::MemType memType, quint32 number)
{
    std::lock_guard lock(m_mutex);
    m_areas.erase({category, memType, int(number)});
}

void SimKeyboard::fillEditAreas(const InitialData &initialData)
{
    // A null provider leaves the edit areas untouched.
    if (!initialData)
        return;
    // The sets are made before the lock is taken: the provider may take its time.
    QList<QPair<int, QByteArray>> sets;
    {
        std::lock_guard lock(m_mutex);
        for (auto it = m_layout.categories.cbegin(); it != m_layout.categories.cend(); ++it) {
            // Categories with at least one User area are collected under the lock, so the provider
            // can later run without it.
            if (it.value().areas[PS::User] > 0)
                sets.append({it.key(), QByteArray()});
        }
    }
    for (auto &set : sets)
        set.second = initialData(PS::Category(set.first));

    std::lock_guard lock(m_mutex);
    for (const auto &[category, data] : std::as_const(sets)) {
        // A category for which the provider returned no data is skipped.
        if (data.isEmpty())
            continue;
        const std::optional<QString> name = dataName(PS::Category(category), data);
        for (int number = 0; number < m_layout.areaCount(PS::Category(category), PS::User); ++number) {
            Area &area = m_areas[{category, PS::User, number}];
            // Areas that already exist are kept, so data set earlier wins over the provider's.
            if (area.exists)
                continue;
            area.data = data;
            area.name = name.value_or(QString());
            area.exists = true;
        }
    }
}

void SimKeyboard::clearAllAreas()
{
    std::lock_guard lock(m_mutex);
    // Loose parameter values stay; only the areas and the received images are cleared.
    m_areas.clear();
    m_images.clear();
}

bool SimKeyboard::areaExists(PS::Category category, PS::MemType memType, quint32 number) const
{
    std::lock_guard lock(m_mutex);
    const Area *a = findArea({category, memType, int(number)});
    return a && a->exists;
}

QByteArray SimKeyboard::areaData(PS::Category category, PS::MemType memType, quint32 number) const
{
    std::lock_guard lock(m_mutex);
    const Area *a = findArea({category, memType, int(number)});
    return a ? a->data : QByteArray();
}

QString SimKeyboard::areaName(PS::Category category, PS::MemType memType, quint32 number) const
{
    std::lock_guard lock(m_mutex);
    const Area *a = findArea({category, memType, int(number)});
    return a ? a->name : QString();
}

void SimKeyboard::setNamePadding(NamePadding padding)
{
    std::lock_guard lock(m_mutex);
    m_namePadding = padding;
}

void SimKeyboard::setEmptySets(const QMultiHash<int, QByteArray> &sets)
{
    std::lock_guard lock(m_mutex);
    m_emptySets = sets;
}

QList<QByteArray> SimKeyboard::receivedImages() const
{
    std::lock_guard lock(m_mutex);
    return m_images;
}

void SimKeyboard::setParameter(PS::Category category, unsigned int id, unsigned int value, unsigned int index,
                               PS::MemType memType, unsigned int setNumber, const BlockNumber &blocks)
{
    std::lock_guard lock(m_mutex);
    // The value is masked to the parameter's width before storeValue decides between area data and
    // loose storage.
    storeValue({category, memType, int(setNumber), blocks.value(0), blocks.value(1), blocks.value(2), blocks.value(3),
                int(id), int(index)},
               maskTo(value, PsGetParameterAttrib(category, id).bitWidth));
}

unsigned int SimKeyboard::parameter(PS::Category category, unsigned int id, unsigned int index, PS::MemType memType,
                                    unsigned int setNumber, const BlockNumber &blocks) const
{
    const unsigned int b[4] = {blocks.value(0), blocks.value(1), blocks.value(2), blocks.value(3)};
    std::lock_guard lock(m_mutex);
    return readValue(category, memType, setNumber, b, id, index);
}

void SimKeyboard::injectFault(const SimFault &fault)
{
    std::lock_guard lock(m_mutex);
    m_faults.append(fault);
}

void SimKeyboard::clearFaults()
{
    std::lock_guard lock(m_mutex);
    m_faults.clear();
}

QList<SimTranscriptEntry> SimKeyboard::transcript() const
{
    std::lock_guard lock(m_mutex);
    return m_transcript;
}

void SimKeyboard::setTranscriptLimit(qsizetype entries)
{
    std::lock_guard lock(m_mutex);
    // A limit of 0 or less means no limit; a lower limit drops the oldest entries at once.
    m_transcriptLimit = qMax<qsizetype>(0, entries);
    if (m_transcriptLimit > 0 && m_transcript.size() > m_transcriptLimit)
        m_transcript.remove(0, m_transcript.size() - m_transcriptLimit);
}

void SimKeyboard::record(SimTranscriptEntry::Direction direction, const QByteArray &bytes)
{
    // At the limit, the oldest entry is dropped to make room; callers already hold m_mutex.
    if (m_transcriptLimit > 0 && m_transcript.size() >= m_transcriptLimit)
        m_transcript.removeFirst();
    // Entries are timestamped in milliseconds since construction.
    m_transcript.append({direction, bytes, elapsed()});
}

void SimKeyboard::clearTranscript()
{
    std::lock_guard lock(m_mutex);
    m_transcript.clear();
}

bool SimKeyboard::waitForTranscript(const std::function<bool(const QList<SimTranscriptEntry> &)> &done,
                                    int timeoutMs) const
{
    std::unique_lock lock(m_mutex);
    // The predicate is checked under m_mutex, each time receive() or run() notifies m_changed,
    // until it holds or the timeout passes.
    return m_changed.wait_for(lock, std::chrono::milliseconds(timeoutMs), [&] { return done(m_transcript); });
}

bool SimKeyboard::waitIdle(int timeoutMs) const
{
    std::unique_lock lock(m_mutex);
    // Idle means both queues are empty and no message is being handled or delivered.
    return m_changed.wait_for(lock, std::chrono::milliseconds(timeoutMs),
                              [&] { return m_inbox.empty() && m_outbox.empty() && !m_busy; });
}

QStringList SimKeyboard::violations() const
{
    std::lock_guard lock(m_mutex);
    return m_violations;
}

bool SimKeyboard::sessionOpen() const
{
    std::lock_guard lock(m_mutex);
    return m_sessionOpen;
}

int SimKeyboard::sessionEndCount() const
{
    std::lock_guard lock(m_mutex);
    return m_sessionEnds;
}

int SimKeyboard::program(int channel) const
{
    std::lock_guard lock(m_mutex);
    // An out-of-range channel reads as -1, the same as a channel that never received a program
    // change.
    return channel >= 0 && channel < 16 ? m_programs[channel] : -1;
}

int SimKeyboard::controller(int channel, int number) const
{
    std::lock_guard lock(m_mutex);
    return channel >= 0 && channel < 16 && number >= 0 && number < 128 ? m_controllers[channel][number] : -1;
}

}  // namespace kyv::vyro::midi::sim
