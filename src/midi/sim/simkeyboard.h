#pragma once

#include "midi/sim/simmemorylayout.h"
#include "midi/sysex.h"

#include <QByteArray>
#include <QList>
#include <QMultiHash>
#include <QString>

#include <array>
#include <condition_variable>
#include <deque>
#include <functional>
#include <map>
#include <mutex>
#include <optional>
#include <thread>

namespace kyv::vyro::midi::sim {

// One message of the transcript, in the order the keyboard saw or sent them.
struct SimTranscriptEntry {
    enum Direction { ToKeyboard, FromKeyboard };
    Direction direction = ToKeyboard;
    QByteArray bytes;
    qint64 elapsedMs = 0;  // since the keyboard was created

    bool isSysEx() const { return bytes.size() >= 6 && static_cast<unsigned char>(bytes[0]) == 0xF0; }
    // The action byte of a System Exclusive message, -1 for anything else.
    int action() const { return isSysEx() ? static_cast<unsigned char>(bytes[5]) : -1; }
};

// A fault the keyboard plays once (or `count` times, or until cleared with count -1).
struct SimFault {
    enum Kind {
        // Applied to a message from the computer whose action is `action` (-1: any):
        NoAnswer,            // the message is lost: not handled, not answered
        Err,                 // answered with ERR carrying `errorCode`, not handled
        Rjc,                 // answered with RJC; an open session is aborted
        Delay,               // handled; its replies leave `delayMs` later
        KeepDifferentValue,  // an IPS is stored as value + `valueOffset` (cut to its width)
        Unplug,              // the message is lost and the keyboard is unplugged
        // Applied to a reply of the keyboard whose action is `action` (-1: any):
        Lost,                // the reply is lost on the way to the computer
        WrongCrc,            // an HBS goes out with one CRC byte changed
        Short,               // the reply goes out as F0 id 16 03 F7 (no action byte)
        Garbled,             // the reply goes out with its manufacturer byte changed
        // Applied to an HBR from the computer:
        ResizeBlock,         // the block sent is `sizeDelta` bytes longer (zeros) or shorter
                             // than the size the keyboard reports for it
    };
    Kind kind = NoAnswer;
    int action = -1;
    int count = 1;
    int delayMs = 0;
    sysex::ErrorCode errorCode = sysex::Malformed;
    unsigned int valueOffset = 1;
    int sizeDelta = 0;
    int skip = 0;  // matching messages that pass unharmed before the fault plays
};

// The keyboard's side of the protocol, run on its own thread: answers the discovery
// probe and individual-parameter requests (values cut to the catalogue's bit widths),
// keeps parameters and per-(category, memory type, area) data, names and existence,
// runs bulk sessions both ways, tracks channel messages, records a transcript, and
// plays injected faults. Every public operation is thread-safe.
class SimKeyboard
{
public:
    using Output = std::function<void(const QList<QByteArray> &packets)>;
    // Largest block the keyboard takes in one session (larger than any backup block).
    static constexpr int MAX_BLOCK_SIZE = 16 * 1024 * 1024;

    explicit SimKeyboard(const SimMemoryLayout &layout = SimMemoryLayout::model852());
    ~SimKeyboard();
    SimKeyboard(const SimKeyboard &) = delete;
    SimKeyboard &operator=(const SimKeyboard &) = delete;

    // --- wiring (the sim backend) ---
    // Where the keyboard's messages go; called on the keyboard's thread.
    void setOutput(Output output);
    // A message from the computer; queued to the keyboard's thread.
    void receive(const QByteArray &message);
    // How the keyboard unplugs and plugs itself (set by the backend).
    void setPlugHook(std::function<void(bool plugged)> hook);
    // Pulls or puts back the keyboard's cable: its endpoints vanish or reappear.
    void unplug();
    void plug();

    // --- identity and switches ---
    void setModelName(const QString &name);   // 8 characters, default "ZQ-M4   "
    void setRevision(const QString &digits);  // default "26242"
    void setBulkSessionEnabled(unsigned int value);  // system parameter 40, default 1
    void setSyncMaster(bool master);          // Spec parameter 63
    // Delay before every reply leaves, in ms (models a USB round trip).
    void setLatency(int ms);
    // Delay of every message in each direction, in microseconds: a message from the
    // computer is handled `toKeyboardUs` after it arrived, a reply leaves
    // `fromKeyboardUs` after it was made. Waits sleep but for their last few hundred
    // microseconds, which are spun, so that delays hold to a few microseconds.
    void setLatencyMicroseconds(int toKeyboardUs, int fromKeyboardUs);
    // Delivers each reply in packets of this many bytes (0: whole), to exercise the
    // computer's reassembly.
    void setChunkSize(int bytes);

    // --- memory ---
    const SimMemoryLayout &layout() const { return m_layout; }
    void setLayout(const SimMemoryLayout &layout);
    // Stores an area's data; it then exists. For category All, `number` is the backup block.
    void setArea(sysex::PS::Category category, sysex::PS::MemType memType, quint32 number,
                 const QByteArray &data, const QString &name = QString());
    void clearArea(sysex::PS::Category category, sysex::PS::MemType memType, quint32 number);
    // A real keyboard always holds data in its edit (User) areas, so that they can be
    // read before anything was written there. `initialData` gives a category's initial
    // set (empty: the category starts without one); every User area of the layout that
    // holds nothing yet gets it, named by its name field where the category has one.
    using InitialData = std::function<QByteArray(sysex::PS::Category)>;
    void fillEditAreas(const InitialData &initialData);
    void clearAllAreas();
    bool areaExists(sysex::PS::Category category, sysex::PS::MemType memType, quint32 number) const;
    QByteArray areaData(sysex::PS::Category category, sysex::PS::MemType memType, quint32 number) const;
    QString areaName(sysex::PS::Category category, sysex::PS::MemType memType, quint32 number) const;
    // The name a block of this category carries in its own data; none when the
    // category has no name field. Data stored by a bulk send takes that name, as the
    // keyboard reports it (performances, tones, DSP, phrases); other categories keep
    // the area's old name.
    static std::optional<QString> dataName(sysex::PS::Category category, const QByteArray &data);
    // What follows a stored name's last character when it is read: blanks, as the
    // keyboard's name parameter holds them (the default), or NUL bytes.
    enum class NamePadding { Blank, Nul };
    void setNamePadding(NamePadding padding);
    // The empty sets, by category: what the librarian sends in an area's place to clear
    // it. A Store area that receives one holds no data afterwards (its existence, size
    // and name read as those of an empty area); Edit areas always hold data.
    void setEmptySets(const QMultiHash<int, QByteArray> &sets);
    // Display images (category 48) received in bulk sessions, oldest first.
    QList<QByteArray> receivedImages() const;

    // --- parameters ---
    void setParameter(sysex::PS::Category category, unsigned int id, unsigned int value, unsigned int index = 0,
                      sysex::PS::MemType memType = sysex::PS::User, unsigned int setNumber = 0,
                      const sysex::BlockNumber &blocks = {});
    // What a request of this value would answer.
    unsigned int parameter(sysex::PS::Category category, unsigned int id, unsigned int index = 0,
                           sysex::PS::MemType memType = sysex::PS::User, unsigned int setNumber = 0,
                           const sysex::BlockNumber &blocks = {}) const;

    // --- faults ---
    void injectFault(const SimFault &fault);
    void clearFaults();

    // --- transcript and state ---
    // The transcript keeps the last DefaultTranscriptLimit messages: a keyboard that runs
    // for hours (the program's try-it mode) holds steady memory however many backups pass
    // through it. A test or benchmark that reads whole long sessions asks for another
    // limit; 0 keeps every message.
    static constexpr qsizetype DefaultTranscriptLimit = 16384;
    void setTranscriptLimit(qsizetype entries);
    QList<SimTranscriptEntry> transcript() const;
    void clearTranscript();
    // Waits until `done(transcript)` holds or `timeoutMs` passed; true when it holds.
    bool waitForTranscript(const std::function<bool(const QList<SimTranscriptEntry> &)> &done, int timeoutMs) const;
    // Waits until every received message is handled and every reply delivered.
    bool waitIdle(int timeoutMs) const;
    // Messages the keyboard could not place in the protocol (no reply was sent).
    QStringList violations() const;
    bool sessionOpen() const;
    int sessionEndCount() const;  // EBS received
    int program(int channel) const;  // -1 before any program change
    int controller(int channel, int number) const;  // -1 before any control change

private:
    using ParamKey = std::array<int, 9>;
    using AreaKey = std::array<int, 3>;
    struct Area {
        QByteArray data;
        QString name;
        bool exists = false;
    };
    struct Pending {
        qint64 due;  // steady clock, microseconds
        quint64 seq;
        QByteArray bytes;
    };
    enum class Session { Idle, FromComputer, WaitHbr, SendingPackets, WaitEssAck };

    void run();
    void handle(const QByteArray &message);  // with m_mutex held
    void handleChannelMessage(const QByteArray &message);
    void handleIpr(const QByteArray &message);
    void handleIps(const QByteArray &message);
    void handleSbs(const QByteArray &message);
    void handleHbs(const QByteArray &message);
    void handleEss(const QByteArray &message);
    void handleHbr(const QByteArray &message);
    void handleAck(const QByteArray &message);
    void reply(const QByteArray &message, bool sessionMessage);
    void sendNextPacketOrEss();
    void storeBlock(const AreaKey &key, const QByteArray &data);
    // Stores one parameter value: into its edit (User) area's data where the area exists
    // and the value has a place in it, else among the loose parameters. Part 1's tone
    // number also chooses the edit tone.
    void storeValue(const ParamKey &key, unsigned int value);
    // The tone becomes the edit tone: its sets are loaded where the keyboard holds them,
    // and the edit tone's timbre type follows its kind.
    void chooseEditTone(unsigned int tone);
    // Bank select and program change, or the performance NRPN, on the basic channel
    // select the current performance, loaded into the edit performance where held.
    void selectPerformance(int channel);
    QByteArray blockForTransfer(const AreaKey &key) const;
    unsigned int readValue(int category, int memType, unsigned int setNumber, const unsigned int blocks[4],
                           unsigned int id, unsigned int index) const;
    quint32 usedBytes(int category) const;
    const Area *findArea(const AreaKey &key) const;
    bool takeFault(int kindLow, int kindHigh, int action, SimFault &out);
    void violation(const QString &what);
    qint64 elapsed() const;

    SimMemoryLayout m_layout;
    mutable std::mutex m_mutex;
    mutable std::condition_variable m_wake;
    mutable std::condition_variable m_changed;
    std::thread m_thread;
    bool m_stop = false;
    bool m_busy = false;
    struct Incoming {
        qint64 dueUs;
        QByteArray bytes;
    };
    std::deque<Incoming> m_inbox;
    std::vector<Pending> m_outbox;
    quint64 m_seq = 0;
    std::mutex m_outputMutex;  // held while a reply is delivered
    Output m_output;
    std::function<void(bool)> m_plugHook;

    QString m_modelName = QStringLiteral("ZQ-M4   ");
    QString m_revision = QStringLiteral("26242");
    static constexpr int PACKET_LENGTH = 128;  // raw bytes per HBS the keyboard sends
    qint64 m_inLatencyUs = 0;
    qint64 m_outLatencyUs = 0;
    int m_chunkSize = 0;
    int m_extraDelayMs = 0;       // Delay fault of the message being handled
    unsigned int m_valueOffset = 0;  // KeepDifferentValue fault of the message being handled
    std::map<ParamKey, unsigned int> m_params;
    std::map<AreaKey, Area> m_areas;
    QMultiHash<int, QByteArray> m_emptySets;
    NamePadding m_namePadding = NamePadding::Blank;
    QList<QByteArray> m_images;
    QList<SimFault> m_faults;
    void record(SimTranscriptEntry::Direction direction, const QByteArray &bytes);  // under m_mutex
    QList<SimTranscriptEntry> m_transcript;
    qsizetype m_transcriptLimit = DefaultTranscriptLimit;
    QStringList m_violations;
    std::array<int, 16> m_programs;
    char m_lastChannelStatus = 0;
    std::array<std::array<int, 128>, 16> m_controllers;

    Session m_session = Session::Idle;
    bool m_sessionOpen = false;
    int m_sessionEnds = 0;
    AreaKey m_incomingKey{-1, -1, -1};
    QByteArray m_incoming;
    AreaKey m_outgoingKey{-1, -1, -1};
    QList<QByteArray> m_outPackets;
    QByteArray m_lastSessionMessage;
    qint64 m_startMs;
};

}  // namespace kyv::vyro::midi::sim
