#pragma once

#include "base/types/commandrecords.h"
#include "comm/bulkdumpblock.h"
#include "comm/systemparametercommand.h"
#include "midi/sysex.h"

#include <QByteArray>
#include <QElapsedTimer>
#include <QIODevice>
#include <QList>
#include <QMutex>
#include <QString>
#include <QVariant>

#include <atomic>
#include <functional>

namespace kyv::vyro::sysex {
class Encoder;
}

namespace kyv::vyro::comm {

// Base of every command that runs a bulk session with the keyboard (SBS, HBS, HBR,
// ESS, EBS, ACK, RJC, ERR, EXI). It owns the session's bookkeeping: the blocks and the
// packets of the current one, the reply timer and retry count, the packet length that
// shrinks on the keyboard's ERR replies, the running-command count and the session a
// finished send left open on the keyboard.
//
// Runs on the communication worker. The reply wait blocks on the device handler's
// arrival condition, not in a spin.
//
// Threads: the worker owns the session from postStart() to preFinish() (it holds
// m_sessionMutex) and lends it only while it sleeps in a reply wait. A message that
// arrives meanwhile is offered, on the receive thread, to stepOnArrival(): the common
// per-packet step (a packet's ACK answered with the next packet, a received packet
// stored and acknowledged) runs there, without waking the worker. Everything else
// (session start, block ends, faults, ERR and RJC, cancel, suspend) the step declines:
// the message is queued and the worker handles it as before.
class BulkDumpCommand : public SystemParameterCommand
{
    Q_OBJECT

public:
    struct Status {
        enum T {
            Initial = 0,
            WaitAckToHbs = 1,
            WaitAckToSbs = 2,
            Unused = 3,
            WaitAckToEss = 4,
            WaitHbs = 5,
            Failed = 6,
            End = 7,
        };
    };

    static int s_commonBulkDataLengthPerPacket;  // 152
    static constexpr int MIN_PACKET_LENGTH = 32;
    static constexpr unsigned int MAX_RETRY = 3;

    BulkDumpCommand(midi::DeviceHandler *handler, sysex::PS::Category category, unsigned int number,
                    QIODevice *device, QObject *parent = nullptr);
    ~BulkDumpCommand() override;

    void postStart() override;
    void preFinish() override;
    QVariant result() const override;
    // Ignored once the transfer has completed (see m_transferCompleted).
    void cancel() override;
    virtual void setLcdDataList(QList<QByteArray> list);
    virtual bool checkAppendixValidCondition(const BulkDumpBlock &block) const = 0;

    // Configuration by the builder (a communicator) before the command is queued.
    void setMemType(sysex::PS::MemType memType) { m_memType = memType; }
    sysex::PS::MemType memType() const { return m_memType; }
    sysex::PS::Category category() const { return m_category; }
    unsigned int number() const { return m_number; }
    QIODevice *device() const { return m_device; }
    void setUserDataCompareInfo(const UserDataCompareInfo &info) { m_userDataCompareInfo = info; }
    void setLcdResource(const QString &path) { m_lcdResource = path; }
    void setAppendix(const QList<BulkDumpData> &appendix) { m_appendix = appendix; }
    void setOwnDataFirst(bool first) { m_ownDataFirst = first; }

    // Reply time of the session messages (5000 ms).
    int timeout() const { return m_timeout; }
    void setTimeout(int milliseconds) { m_timeout = milliseconds; }
    // Pause after the EBS that closes a Spec session left open (1200 ms).
    int specEbsWait() const { return m_specEbsWait; }
    void setSpecEbsWait(int milliseconds) { m_specEbsWait = milliseconds; }
    int packetLength() const { return m_packetLength; }
    Status::T status() const { return m_status; }

    void sendSysEx(sysex::Encoder &encoder);
    QByteArray waitSysEx();
    QByteArray waitSysEx(QList<sysex::Action> wanted, sysex::Action &got);
    QByteArray waitSysEx(sysex::Action wanted);
    bool handleError(QByteArray reply);
    QList<QByteArray> divideData(const QByteArray &data) const;
    int getNextValidBlock(const QList<BulkDumpBlock> &blocks, unsigned int from) const;
    int getNextValidBlock(const QList<unsigned int> &sizes, unsigned int from) const;
    void setStatus(Status::T s);
    void resetTimerAndRetry();
    unsigned int bulkSessionEnabled();
    unsigned int getBulkSessionEnabledAndChangeStatus();
    void forceEbsIfSpec(sysex::PS::Category category, unsigned int enabledValue);
    QByteArray lcdResource() const;

    static void setLastSessionCategoryAndArea(sysex::PS::Category category, int area);
    static bool isLastSessionCategoryAndAreaValid();
    static sysex::PS::Category lastSessionCategory();
    static int lastSessionArea();
    static bool existRunningBulkDumpCommand();

    static sysex::BulkDumpType DirectionToType(BulkDumpBlock::Direction::T direction);

protected:
    // The steps every bulk session shares, written once so that a fix lands in all
    // four bulk commands.
    //
    // Starts the session at the first valid block: the progress totals, the first
    // block's packets, SBS in that block's direction, then the wait for its ACK.
    // `beforeSbs` sends what must precede the SBS. False (and Failed) when the session
    // has no valid block.
    bool startSession(const std::function<void()> &beforeSbs = {});
    // The opening of every session: stale messages dropped, then the keyboard asked
    // whether a session may start. Its answer (2 when a Spec session may still be open),
    // or 0 (Communication, Failed) when it may not.
    unsigned int openSession();
    // After a block's end was acknowledged: the next valid block's sub-session, or
    // EXI and the end of the session when none is left.
    void advanceToNextBlock();
    // Starts the sub-session of the current block (a block after the first). A command
    // without sub-sessions never gets here; if it does, it ends rather than stall.
    virtual void processStartNextSubsession();
    // Closes an all-data session whose last block went through: EBS naming the last
    // block and no session left open on the keyboard.
    void closeAllDataSession(bool ended, int blockCount);
    // The keyboard answered ERR where none was awaited: our last message again, counted
    // in the retry budget and subject to cancel. False when the session ended instead
    // (RJC; error 4 when the budget is used up, 5 on cancel).
    bool repeatLastMessage();
    // Ends the session with RJC and error 4: the keyboard may hold a block that is not
    // the one we sent, and only a new transfer can make sure.
    void failUnconfirmedBlock();

    // The block being transferred, or null before the blocks are built.
    const BulkDumpBlock *currentBlock() const;
    // RJC naming the current block (the command's own item when there is none).
    void sendRejectForCurrentBlock();
    // Bytes the progress counts for the session's valid blocks: a Send block's data,
    // a Receive block's expected size. The display images count here as they count
    // in the done figure, so the done figure never passes the total.
    qint64 sessionBytes() const;
    void emitProgress();

    // The per-packet step for a message arriving on the receive thread while the worker
    // waits (session lent, m_sessionMutex held by the caller). True when it took the
    // message and did the whole step; false leaves the message to the worker and must
    // not have changed anything. Never blocks and never waits out a suspension.
    virtual bool stepOnArrival(const QByteArray &message);
    // Whether a reply wait may be cut short by a step (the current one ran out, or a
    // cancel or hold is pending that only the worker handles).
    bool arrivalStepAllowed() const;
    // Sends a message built by a step on the receive thread; the caller has checked
    // the cancel and suspend flags.
    void sendFromArrival(sysex::Encoder &encoder);
    // A step on the receive thread stopped short of its last message (a cancel or hold
    // came up in its progress report): the worker finishes it.
    void handBackToWorker();
    // True (once) when the worker must finish a step begun on the receive thread.
    bool takeHandBack();

    sysex::PS::Category m_category;
    unsigned int m_number;
    sysex::PS::MemType m_memType = sysex::PS::Store;
    QIODevice *m_device;
    Status::T m_status = Status::Initial;
    QElapsedTimer m_timer;
    // Started when a wait first sees the cancel: the reply to the message already sent
    // gets this long to arrive, then the wait ends (a shutdown waits for it).
    QElapsedTimer m_cancelGrace;
    static constexpr qint64 CancelGraceMs = 150;
    unsigned int m_retryCount = 0;
    QVariant m_result;
    QList<BulkDumpBlock> m_blocks;
    int m_currentBlock = 0;
    QList<QByteArray> m_packets;
    QList<QByteArray> m_lcdDataList;
    UserDataCompareInfo m_userDataCompareInfo;
    QByteArray m_lastMessage;
    bool m_messageError = false;
    // A wait of this step ran out and ERR 0 went out. ACKs carry no packet number: the
    // keyboard's repeat may answer our message or the one before it (ours was lost).
    bool m_replyMissed = false;
    sysex::ErrorCode m_messageErrorCode = sysex::NoReply;
    qint64 m_doneBytes = 0;
    qint64 m_totalBytes = 0;
    bool m_statusLocked = false;
    // Set when the last block is confirmed and no reject went out: the keyboard holds
    // the whole transfer, so a cancel arriving now is too late and changes nothing.
    QMutex m_cancelMutex;
    bool m_transferCompleted = false;
    QString m_lcdResource;
    QList<BulkDumpData> m_appendix;
    bool m_ownDataFirst = true;
    int m_timeout = 5000;
    int m_packetLength;
    int m_specEbsWait = 1200;

private:
    bool takeOnArrival(const QByteArray &message);
    void waitLendingSession(int timeoutMs, const std::atomic<bool> *stop);

    QMutex m_sessionMutex;
    bool m_sessionHeld = false;  // worker only: it holds m_sessionMutex
    bool m_lent = false;         // under m_sessionMutex: the worker sleeps in a reply wait
    bool m_handBack = false;     // under m_sessionMutex
    std::atomic<bool> m_takerInstalled{false};
    // Only the worker's bulk commands write these; atomic so that tests and the GUI
    // thread may read them.
    static std::atomic<int> s_lastSessionCategory;
    static std::atomic<int> s_lastSessionArea;
};

}  // namespace kyv::vyro::comm
