/*
 * Shared engine of bulk sessions with the keyboard. Subclasses fill m_blocks and call
 * startSession(), which sends SBS for the first valid block; advanceToNextBlock() later sends EXI
 * and sets End. From postStart to preFinish the worker holds m_sessionMutex, lending it during
 * waits so a message taker on the device handler can step the session on the receive thread. Bad
 * or missing replies get ERR up to MAX_RETRY times, then a reject, and a cancel turns the next
 * sent message into RJC.
 */
#include "comm/bulkdumpcommand.h"

#include "midi/decoder.h"
#include "midi/devicehandler.h"
#include "midi/encoder.h"
#include "midi/msgerror.h"
#include "midi/scmencoder.h"

#include <QDebug>
#include <QFile>
#include <QLoggingCategory>
#include <QMutex>
#include <QThread>

#include <utility>

namespace kyv::vyro::comm {

using namespace sysex::PS;
using sysex::Action;

// The packet length every new command starts with, shared by all commands.
int BulkDumpCommand::s_commonBulkDataLengthPerPacket = 152;
// Category and area that forceEbsIfSpec closes with EBS; an area of -1 means nothing is recorded.
std::atomic<int> BulkDumpCommand::s_lastSessionCategory{NoCategory};
std::atomic<int> BulkDumpCommand::s_lastSessionArea{-1};

namespace {

// Off unless asked for (QT_LOGGING_RULES="zq.comm.bulk.debug=true").
Q_LOGGING_CATEGORY(lcBulkSession, "zq.comm.bulk", QtWarningMsg)

quint64 s_runningCommandCount = 0;
// Counts commands between postStart and preFinish, read from any thread by
// existRunningBulkDumpCommand.
QRecursiveMutex s_runningCommandCountMutex;

}  // namespace

BulkDumpCommand::BulkDumpCommand(midi::DeviceHandler *handler, Category category, unsigned int number,
                                 QIODevice *device, QObject *parent)
    : SystemParameterCommand(handler, parent)
    , m_category(category)
    , m_number(number)
    , m_device(device)
    , m_packetLength(s_commonBulkDataLengthPerPacket)
{
    registerCommandRecordTypes();
    m_timer.start();
}

BulkDumpCommand::~BulkDumpCommand()
{
    // A command that never ran to preFinish() (dropped before it ran): the receive
    // thread must not offer this command anything once it is gone.
    if (m_takerInstalled.load() && m_deviceHandler)
        m_deviceHandler->setMessageTaker({});
}

void BulkDumpCommand::postStart()
{
    {
        QMutexLocker locker(&s_runningCommandCountMutex);
        ++s_runningCommandCount;
    }
    // Held by the worker for the whole run; the receive thread can step the session only while
    // waitLendingSession has it unlocked.
    m_sessionMutex.lock();
    m_sessionHeld = true;
    if (m_deviceHandler) {
        // The taker captures this, so it is removed again in preFinish and, for a command that
        // never got there, in the destructor.
        m_deviceHandler->setMessageTaker([this](const QByteArray &message) { return takeOnArrival(message); });
        m_takerInstalled.store(true);
    }
}

void BulkDumpCommand::preFinish()
{
    // After this no step runs on the receive thread any more.
    if (m_takerInstalled.exchange(false))
        m_deviceHandler->setMessageTaker({});
    if (m_sessionHeld) {
        m_sessionHeld = false;
        m_sessionMutex.unlock();
    }
    QMutexLocker locker(&s_runningCommandCountMutex);
    // Guarded so that an unmatched preFinish cannot wrap the unsigned count below zero.
    if (s_runningCommandCount > 0)
        --s_runningCommandCount;
}

bool BulkDumpCommand::takeOnArrival(const QByteArray &message)
{
    // Never wait for the worker: while it holds the session it may itself be waiting
    // for a message from this thread.
    if (!m_sessionMutex.tryLock())
        return false;
    // Steps only while the worker has lent the session and no hand-back is pending; false means
    // the message was not taken.
    const bool taken = m_lent && !m_handBack && stepOnArrival(message);
    m_sessionMutex.unlock();
    return taken;
}

void BulkDumpCommand::waitLendingSession(int timeoutMs, const std::atomic<bool> *stop)
{
    // Outside postStart and preFinish there is no lock to lend, so it only waits.
    if (!m_sessionHeld) {
        m_deviceHandler->waitForMessage(timeoutMs, stop);
        return;
    }
    // Set before unlocking and cleared after relocking, so the receive thread sees m_lent true
    // only while the worker is waiting.
    m_lent = true;
    m_sessionMutex.unlock();
    m_deviceHandler->waitForMessage(timeoutMs, stop);
    m_sessionMutex.lock();
    m_lent = false;
}

bool BulkDumpCommand::stepOnArrival(const QByteArray &)
{
    // By default no message is taken on arrival.
    return false;
}

bool BulkDumpCommand::arrivalStepAllowed() const
{
    // An arrival step needs a live session: no locked status, missed reply, message error, cancel
    // or suspend, the timeout not passed, and a handler present.
    return !m_statusLocked && !m_replyMissed && !m_messageError && !m_canceled.load() && !m_suspended.load()
        && m_timer.elapsed() <= m_timeout && m_deviceHandler;
}

void BulkDumpCommand::sendFromArrival(sysex::Encoder &encoder)
{
    QByteArray message;
    // Unlike sendSysEx, no reject is put in its place; the message is kept so repeatLastMessage
    // can resend it.
    encoder.encode(message);
    m_deviceHandler->send(message);
    m_lastMessage = message;
}

void BulkDumpCommand::handBackToWorker()
{
    m_handBack = true;
    // Wakes the worker from its wait so waitSysEx sees the hand-back and returns an empty message.
    m_deviceHandler->interruptWait();
}

bool BulkDumpCommand::takeHandBack()
{
    // Reads and clears the flag in one step, so each hand-back is acted on once.
    return std::exchange(m_handBack, false);
}

bool BulkDumpCommand::existRunningBulkDumpCommand()
{
    QMutexLocker locker(&s_runningCommandCountMutex);
    return s_runningCommandCount != 0;
}

void BulkDumpCommand::cancel()
{
    QMutexLocker lock(&m_cancelMutex);
    if (m_transferCompleted)
        return;
    SystemParameterCommand::cancel();
}

QVariant BulkDumpCommand::result() const
{
    return m_result;
}

void BulkDumpCommand::setLcdDataList(QList<QByteArray> list)
{
    m_lcdDataList = std::move(list);
}

const BulkDumpBlock *BulkDumpCommand::currentBlock() const
{
    if (m_currentBlock < 0 || m_currentBlock >= m_blocks.size())
        return nullptr;
    return &m_blocks[m_currentBlock];
}

void BulkDumpCommand::sendSysEx(sysex::Encoder &encoder)
{
    QByteArray message;
    if (canceled()) {
        // Whatever this step meant to send, the keyboard gets the reject instead, and
        // nothing this step does afterwards may move the status on.
        const BulkDumpBlock *block = currentBlock();
        // The reject names the current block, or the command's own category, memory type and
        // number when no block is current.
        sysex::RJCEncoder rjc(block ? block->category() : m_category, block ? block->memType() : m_memType,
                              (unsigned short)(block ? block->number() : m_number));
        rjc.encode(message);
        setErrorCode(CommandErrorCode::Canceled);
        setStatus(Status::Failed);
        // Once locked, later setStatus calls only reset the timer and retries, so the session
        // stays Failed.
        m_statusLocked = true;
    } else {
        encoder.encode(message);
    }
    if (m_deviceHandler)
        m_deviceHandler->send(message);
    m_lastMessage = message;
}

QByteArray BulkDumpCommand::waitSysEx()
{
    for (;;) {
        if (m_handBack)
            return {};
        QByteArray message = m_deviceHandler ? m_deviceHandler->get() : QByteArray();
        if (!message.isEmpty())
            return message;
        // With m_timeout 4000 and 3100 ms elapsed, left is 900 and the wait gets 901 ms; the +1
        // keeps a left of 0 from becoming a zero wait.
        qint64 left = m_timeout - m_timer.elapsed();
        // After a cancel the reply in flight still gets a short grace, so the session
        // ends in order; then the wait ends as a missed reply and the next message of
        // the step becomes the reject that ends the session. Never a whole timeout: a
        // shutdown waits for this.
        if (m_canceled.load()) {
            if (!m_cancelGrace.isValid())
                m_cancelGrace.start();
            left = qMin(left, CancelGraceMs - m_cancelGrace.elapsed());
        }
        // A passed deadline is recorded as a NoReply message error; a null handler ends the wait
        // the same way.
        if (left < 0 || !m_deviceHandler) {
            m_messageError = true;
            m_messageErrorCode = sysex::NoReply;
            return {};
        }
        // Steps on the receive thread restart the timer; the deadline is then
        // recomputed here.
        // Until the cancel is seen, the cancel itself ends the wait.
        waitLendingSession(int(left) + 1, m_cancelGrace.isValid() ? nullptr : &m_canceled);
    }
}

QByteArray BulkDumpCommand::waitSysEx(QList<Action> wanted, Action &got)
{
    for (;;) {
        // The overall deadline is checked before each wait, so a stream of unwanted messages
        // cannot keep the loop past it.
        if (m_timer.elapsed() > m_timeout) {
            m_messageError = true;
            m_messageErrorCode = sysex::NoReply;
            return {};
        }
        QByteArray message = waitSysEx();
        if (m_messageError || m_handBack)
            return message;
        Action action;
        try {
            action = sysex::Decoder::getAction(message);
        } catch (const sysex::msg_error &e) {
            m_messageError = true;
            m_messageErrorCode = e.code();
            return message;
        }
        if (wanted.contains(action)) {
            got = action;
            return message;
        }
        // An RJC is returned even when not wanted, so the caller sees the keyboard's reject.
        if (!wanted.contains(sysex::RJC) && action == sysex::RJC) {
            got = sysex::RJC;
            return message;
        }
        // An unwanted ERR makes the last message go out again and the wait go on, or ends it empty
        // when no repeat is allowed; other unwanted actions are dropped.
        if (!wanted.contains(sysex::ERR) && action == sysex::ERR && !repeatLastMessage())
            return {};
    }
}

QByteArray BulkDumpCommand::waitSysEx(Action wanted)
{
    Action got = wanted;
    return waitSysEx(QList<Action>{wanted}, got);
}

bool BulkDumpCommand::repeatLastMessage()
{
    // A keyboard that answers every repeat with ERR again would otherwise keep the
    // session, the queue behind it and the shutdown waiting for ever.
    if (m_retryCount >= MAX_RETRY) {
        failUnconfirmedBlock();
        return false;
    }
    ++m_retryCount;
    if (canceled()) {
        sendRejectForCurrentBlock();  // the cancel turns it into RJC with error 5
        return false;
    }
    // The keyboard missed our last message: it gets it again, byte for byte.
    if (m_deviceHandler)
        m_deviceHandler->send(m_lastMessage);
    // The repeat gets a full timeout for its answer.
    m_timer.restart();
    return true;
}

void BulkDumpCommand::failUnconfirmedBlock()
{
    sendRejectForCurrentBlock();
    setErrorCode(CommandErrorCode::RetryOver);
    setStatus(Status::Failed);
}

bool BulkDumpCommand::handleError(QByteArray reply)
{
    // The wait itself may have ended the session (retries used up, cancel).
    if (m_status == Status::Failed)
        return true;
    // Only a message without a pending error is decoded; an RJC from the keyboard ends the session
    // as a communication failure.
    if (!m_messageError) {
        try {
            if (sysex::Decoder::getAction(reply) == sysex::RJC) {
                setErrorCode(CommandErrorCode::Communication);
                setStatus(Status::Failed);
                return true;
            }
        } catch (const sysex::msg_error &e) {
            m_messageError = true;
            m_messageErrorCode = e.code();
        }
    }
    if (!m_messageError)
        return false;
    // A bad or missing reply is answered with ERR carrying the decode error code, up to MAX_RETRY
    // times, each with a fresh timer.
    if (m_retryCount < MAX_RETRY) {
        ++m_retryCount;
        // A missed reply also stops arrival steps until the next setStatus clears the flag.
        if (m_messageErrorCode == sysex::NoReply)
            m_replyMissed = true;
        sysex::ERREncoder err(m_messageErrorCode);
        // Sent through sendSysEx, so after a cancel the ERR goes out as a reject instead.
        sendSysEx(err);
        m_messageError = false;
        m_timer.restart();
        return true;
    }
    failUnconfirmedBlock();
    return true;
}

void BulkDumpCommand::sendRejectForCurrentBlock()
{
    const BulkDumpBlock *block = currentBlock();
    sysex::RJCEncoder rjc(block ? block->category() : m_category, block ? block->memType() : m_memType,
                          (unsigned short)(block ? block->number() : m_number));
    sendSysEx(rjc);
}

QList<QByteArray> BulkDumpCommand::divideData(const QByteArray &data) const
{
    QList<QByteArray> packets;
    // qMax keeps a zero or negative length from looping forever; 400 bytes at length 152 give
    // packets of 152, 152 and 96, and empty data gives none.
    const qsizetype step = qMax(1, m_packetLength);
    packets.reserve((data.size() + step - 1) / step);
    for (qsizetype i = 0; i < data.size(); i += step)
        packets.append(data.mid(i, step));
    return packets;
}

int BulkDumpCommand::getNextValidBlock(const QList<BulkDumpBlock> &blocks, unsigned int from) const
{
    // `from` itself is included; blocks.size() means no valid block is left.
    for (qsizetype i = from; i < blocks.size(); ++i)
        if (checkAppendixValidCondition(blocks[i]))
            return int(i);
    return int(blocks.size());
}

int BulkDumpCommand::getNextValidBlock(const QList<unsigned int> &sizes, unsigned int from) const
{
    // Unlike the block overload this starts after `from` and skips zero sizes: sizes 4, 0, 7 give
    // 2 from 0, and 3 from 2.
    for (qsizetype i = qsizetype(from) + 1; i < sizes.size(); ++i)
        if (sizes[i] != 0)
            return int(i);
    return int(sizes.size());
}

sysex::BulkDumpType BulkDumpCommand::DirectionToType(BulkDumpBlock::Direction::T direction)
{
    return direction == BulkDumpBlock::Direction::Send ? sysex::ComputerToKeyboard : sysex::KeyboardToComputer;
}

bool BulkDumpCommand::startSession(const std::function<void()> &beforeSbs)
{
    m_currentBlock = getNextValidBlock(m_blocks, 0);
    // With no valid block nothing is sent and the command fails as Format.
    if (m_currentBlock >= m_blocks.size()) {
        setErrorCode(CommandErrorCode::Format);
        setStatus(Status::Failed);
        return false;
    }
    // Progress covers every valid block: bytes to send plus bytes expected back.
    m_totalBytes = sessionBytes();
    m_doneBytes = 0;
    m_packets = divideData(m_blocks[m_currentBlock].data());
    // The caller's step runs after the first block's packets are prepared and before SBS goes out.
    if (beforeSbs)
        beforeSbs();
    sysex::SBSEncoder sbs(DirectionToType(m_blocks[m_currentBlock].direction()));
    sendSysEx(sbs);
    setStatus(Status::WaitAckToSbs);
    return true;
}

void BulkDumpCommand::advanceToNextBlock()
{
    m_currentBlock = getNextValidBlock(m_blocks, unsigned(m_currentBlock + 1));
    if (m_currentBlock < m_blocks.size()) {
        processStartNextSubsession();
        return;
    }
    // Kept on the last block, so currentBlock() still returns a block for a reject after the end.
    m_currentBlock = int(m_blocks.size()) - 1;
    {
        // Every block is confirmed: a cancel not yet acted on (no reject went out) came
        // too late, and the result must say what happened. The closing messages go out
        // as they are.
        QMutexLocker lock(&m_cancelMutex);
        // A locked status means a reject already went out, and the cancel then stands.
        if (!m_statusLocked) {
            m_transferCompleted = true;
            // Clearing the flag also keeps sendSysEx from turning the EXI below into a reject.
            if (m_canceled.exchange(false) && errorCode() == CommandErrorCode::Canceled)
                setErrorCode(CommandErrorCode::None);
        }
    }
    sysex::EXIEncoder exi;
    sendSysEx(exi);
    setStatus(Status::End);
}

void BulkDumpCommand::processStartNextSubsession()
{
    // Reaching another valid block without an override of this step fails as Unexpected.
    setErrorCode(CommandErrorCode::Unexpected);
    setStatus(Status::Failed);
}

void BulkDumpCommand::closeAllDataSession(bool ended, int blockCount)
{
    // EBS goes out only after a clean end; its number is the last block index, so five blocks give
    // 4 and zero blocks give 0.
    if (!ended || errorCode() != CommandErrorCode::None)
        return;
    sysex::EBSEncoder ebs(m_category, Store, (unsigned short)qMax(0, blockCount - 1));
    sendSysEx(ebs);
    setLastSessionCategoryAndArea(NoCategory, -1);
}

void BulkDumpCommand::setStatus(Status::T s)
{
    if (!m_statusLocked)
        m_status = s;
    // The timer and retries reset even when the status is locked.
    resetTimerAndRetry();
}

void BulkDumpCommand::resetTimerAndRetry()
{
    m_timer.restart();
    m_retryCount = 0;
    m_replyMissed = false;
}

unsigned int BulkDumpCommand::bulkSessionEnabled()
{
    const QVector<unsigned int> values = request(0, BulkSessionEnabledId, 0);
    // Anything but one value reads as 0, which callers treat as disabled.
    return values.size() == 1 ? values.first() : 0;
}

unsigned int BulkDumpCommand::getBulkSessionEnabledAndChangeStatus()
{
    const unsigned int value = bulkSessionEnabled();
    qCDebug(lcBulkSession) << "bulk session enabled:" << value;
    if (value == 0) {
        setErrorCode(CommandErrorCode::Communication);
        setStatus(Status::Failed);
    }
    return value;
}

unsigned int BulkDumpCommand::openSession()
{
    // Stale input is cleared before the session's first request.
    if (m_deviceHandler)
        m_deviceHandler->clear();
    return getBulkSessionEnabledAndChangeStatus();
}

void BulkDumpCommand::forceEbsIfSpec(Category category, unsigned int enabledValue)
{
    // Only a Spec session with a recorded earlier session and an enabled value of 2 sends EBS; the
    // record is cleared in every case.
    if (category == Spec && isLastSessionCategoryAndAreaValid() && enabledValue == 2) {
        sysex::EBSEncoder ebs(Category(s_lastSessionCategory.load()), Store,
                              (unsigned short)s_lastSessionArea.load());
        sendSysEx(ebs);
        // A negative wait sleeps 0 ms.
        QThread::msleep(unsigned(qMax(0, m_specEbsWait)));
    }
    setLastSessionCategoryAndArea(NoCategory, -1);
}

QByteArray BulkDumpCommand::lcdResource() const
{
    // An unset or unreadable resource gives an empty image.
    if (m_lcdResource.isEmpty())
        return {};
    QFile file(m_lcdResource);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return file.readAll();
}

qint64 BulkDumpCommand::sessionBytes() const
{
    qint64 total = 0;
    for (const BulkDumpBlock &block : m_blocks) {
        if (!checkAppendixValidCondition(block))
            continue;
        // Send blocks count their data bytes, receive blocks the size expected from the keyboard.
        total += block.direction() == BulkDumpBlock::Direction::Send ? block.data().size() : qint64(block.size());
    }
    return total;
}

void BulkDumpCommand::emitProgress()
{
    emit progress(int(m_doneBytes), int(m_totalBytes));
}

void BulkDumpCommand::setLastSessionCategoryAndArea(Category category, int area)
{
    s_lastSessionCategory = category;
    s_lastSessionArea = area;
}

bool BulkDumpCommand::isLastSessionCategoryAndAreaValid()
{
    const int category = s_lastSessionCategory.load();
    // The area of -1 stored by a reset fails this check, as does a category outside 0 to
    // LcdController.
    return category >= 0 && category <= LcdController && s_lastSessionArea.load() >= 0;
}

Category BulkDumpCommand::lastSessionCategory()
{
    return Category(s_lastSessionCategory.load());
}

int BulkDumpCommand::lastSessionArea()
{
    return s_lastSessionArea.load();
}

}  // namespace kyv::vyro::comm

#include "moc_bulkdumpcommand.cpp"
