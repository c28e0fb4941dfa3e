/*
 * Writes the command's own item and its appendix into keyboard areas in one bulk session, with the
 * display image sent first as its own block. processInitial opens the session, compares the user
 * data when asked, lets the checker confirm an overwrite, builds one Send block per non-empty item
 * and starts the session. After that, mainProcess runs one step per call, chosen by m_status:
 * packet ACKs move through m_packets, an ERR shrinks the packets, and each block's ESS ACK leads
 * to the next block. stepOnArrival does the middle-of-block ACK step on the receive thread.
 */
#include "comm/bulksendcommand.h"

#include "base/genericchecker.h"
#include "catalogue/psids.h"
#include "midi/decoder.h"
#include "midi/devicehandler.h"
#include "midi/msgerror.h"
#include "midi/hbsencoder.h"
#include "midi/ipsencoder.h"
#include "midi/scmencoder.h"

#include <QDeadlineTimer>
#include <QThread>

namespace kyv::vyro::comm {

using namespace sysex::PS;
using sysex::Action;

BulkSendCommand::BulkSendCommand(midi::DeviceHandler *handler, Category category, unsigned int number,
                                 QIODevice *device, QObject *parent)
    : BulkDumpCommand(handler, category, number, device, parent)
{
}

BulkSendCommand::~BulkSendCommand() = default;

// While a hold lasts and no cancel arrives, each round sends EXI and then sleeps in slices of 1 to
// 4 ms until the keep-alive period runs out (10 ms left sleeps 4, 0 left sleeps 1), so a resume or
// cancel is seen within a few milliseconds. After a hold it pauses m_resumePause before answering.
// The method is const but sends, hence the const_cast.
bool BulkSendCommand::canceled() const
{
    // While the user holds the transfer, the keyboard gets a keep-alive every period so
    // that it does not give up the session. A cancel ends the hold at once.
    bool wasSuspended = false;
    while (m_suspended.load() && !m_canceled.load()) {
        wasSuspended = true;
        const_cast<BulkSendCommand *>(this)->sendExi();
        QDeadlineTimer period(qMax(0, m_suspendKeepAlive));
        while (!period.hasExpired() && m_suspended.load() && !m_canceled.load())
            QThread::msleep(unsigned(qMin<qint64>(4, qMax<qint64>(1, period.remainingTime()))));
    }
    if (wasSuspended)
        QThread::msleep(unsigned(qMax(0, m_resumePause)));
    return m_canceled.load();
}

// A fresh EXI is built on every call; nothing goes out without a device handler. Used as the
// keep-alive for holds, for the checker's wait and for the display pause.
void BulkSendCommand::sendExi()
{
    QByteArray message;
    sysex::EXIEncoder().encode(message);
    if (m_deviceHandler)
        m_deviceHandler->send(message);
}

// Both wait statuses share processWaitAck, which tells a packet's ACK from the SBS's ACK by
// m_status.
void BulkSendCommand::mainProcess()
{
    switch (m_status) {
    case Status::Initial: processInitial(); break;
    case Status::WaitAckToHbs:
    case Status::WaitAckToSbs: processWaitAck(); break;
    case Status::WaitAckToEss: processWaitAckToEss(); break;
    case Status::Failed: processFailed(); break;
    case Status::End: processEnd(); break;
    default:
        // No step of a send waits in any other status; end rather than spin.
        setErrorCode(CommandErrorCode::Unexpected);
        setStatus(Status::Failed);
        break;
    }
}

QVariant BulkSendCommand::result() const
{
    BulkSendCommandResult r;
    r.errorCode = errorCode();
    r.category = m_category;
    r.memType = m_memType;
    r.number = m_number;
    return QVariant::fromValue(r);
}

bool BulkSendCommand::checkAppendixValidCondition(const BulkDumpBlock &block) const
{
    return !block.data().isEmpty();
}

// Selects the item and then queries it; exactly one value is expected. Otherwise it sets
// Communication and Failed and returns false, so callers check m_status to tell an absent item
// from a failed query.
bool BulkSendCommand::checkDataExist()
{
    sendCategory(m_category);
    sendMemType(m_memType);
    sendNumber(m_number);
    const QVector<unsigned int> values = checkDataExistence(m_memType, m_category, int(m_number));
    if (values.size() != 1) {
        setErrorCode(CommandErrorCode::Communication);
        setStatus(Status::Failed);
        return false;
    }
    return values.first() != 0;
}

// The item's byte count is checked against the first reported available size. For example, 200
// bytes against 150 available gives MemoryFull and Failed.
bool BulkSendCommand::checkDataSize(Category category, MemType memType, unsigned int number, QByteArray data)
{
    sendCategory(category);
    sendMemType(memType);
    sendNumber(number);
    const QVector<unsigned int> available = request(0, PsId::System::AvailableSize, 0);
    if (available.isEmpty()) {
        setErrorCode(CommandErrorCode::Communication);
        setStatus(Status::Failed);
        return false;
    }
    if (quint64(data.size()) > quint64(available.first())) {
        setErrorCode(CommandErrorCode::MemoryFull);
        setStatus(Status::Failed);
        return false;
    }
    return true;
}

// Existence first, then name, then size. An absent item gets an empty name and size 0, so it
// matches a recorded absent item.
void BulkSendCommand::getUserDataCompareInfo(UserDataCompareInfo &info)
{
    info.exists = checkDataExist();
    if (m_status == Status::Failed)
        return;
    if (!info.exists) {
        info.name.clear();
        info.size = 0;
        return;
    }
    bool ok = false;
    info.name = requestName(&ok);
    if (!ok) {
        setErrorCode(CommandErrorCode::Communication);
        setStatus(Status::Failed);
        return;
    }
    const QVector<unsigned int> size = request(0, CurrentPsSizeId, 0);
    if (size.size() != 1) {
        setErrorCode(CommandErrorCode::Communication);
        setStatus(Status::Failed);
        return;
    }
    info.size = int(size.first());
}

// With appendix A and B and m_ownDataFirst false, the order is A, B, own item.
QList<BulkDumpData> BulkSendCommand::orderedItems(const QByteArray &ownData) const
{
    QList<BulkDumpData> items;
    const BulkDumpData own(m_category, m_memType, m_number, ownData);
    if (m_ownDataFirst)
        items.append(own);
    items.append(m_appendix);
    if (!m_ownDataFirst)
        items.append(own);
    return items;
}

// Exists, name and size must all match; any difference gives DataChanged and Failed.
bool BulkSendCommand::failIfUserDataChanged(const UserDataCompareInfo &now)
{
    if (now.exists == m_userDataCompareInfo.exists && now.name == m_userDataCompareInfo.name &&
        now.size == m_userDataCompareInfo.size)
        return false;
    setErrorCode(CommandErrorCode::DataChanged);
    setStatus(Status::Failed);
    return true;
}

void BulkSendCommand::processInitial()
{
    const unsigned int enabled = openSession();
    if (enabled == 0)
        return;

    if (m_userDataCompareInfo.compare) {
        UserDataCompareInfo now;
        getUserDataCompareInfo(now);
        if (errorCode() != CommandErrorCode::None || m_status == Status::Failed) {
            setStatus(Status::Failed);
            return;
        }
        if (failIfUserDataChanged(now))
            return;
    }

    const bool exists = checkDataExist();
    // Also stops when the command is already done, not only on Failed.
    if (m_status == Status::Failed || isDone())
        return;
    if (exists) {
        // An existing item needs the checker's consent to be overwritten; without a checker the
        // send fails.
        if (!m_checker) {
            setStatus(Status::Failed);
            return;
        }
        BulkSendCommandResult pending;
        pending.errorCode = CommandErrorCode::NoResult;
        pending.category = m_category;
        pending.memType = m_memType;
        pending.number = m_number;
        // The checker waits for the user on this thread; its keep-alive requests must
        // reach the keyboard from here too.
        const QMetaObject::Connection keepAlive =
            connect(m_checker, &etc::GenericChecker::waitRequired, this, &BulkSendCommand::sendExi,
                    Qt::DirectConnection);
        // False when the user declines or m_canceled stops the wait; both end as Failed.
        const bool go = m_checker->executeUnlessStopped(QVariant::fromValue(pending), m_canceled);
        disconnect(keepAlive);
        if (!go) {
            setStatus(Status::Failed);
            return;
        }
    }

    m_blocks.clear();
    m_blocks.append(BulkDumpBlock(BulkDumpBlock::Direction::Send, LcdController, 0, User, lcdResource(), 0,
                                  quint32(m_packetLength)));

    QByteArray ownData;
    // A device that cannot be opened leaves ownData empty, so the own item is skipped below.
    if (m_device && m_device->open(QIODevice::ReadOnly)) {
        ownData = m_device->readAll();
        m_device->close();
    }

    int toneNumber = -1;
    for (const BulkDumpData &item : orderedItems(ownData)) {
        // Items with no category or no data get no block and no size check.
        if (item.category == NoCategory || item.data.isEmpty())
            continue;
        if (!checkDataSize(item.category, item.memType, item.number, item.data))
            return;
        m_blocks.append(BulkDumpBlock(BulkDumpBlock::Direction::Send, item.category, item.number, item.memType,
                                      item.data, 0, quint32(m_packetLength)));
        // When several Tone items are sent, the last one's number is kept.
        if (item.category == Tone)
            toneNumber = int(item.number);
    }

    // Before the SBS in Store mode, the patch's part tone number is set to the sent tone. Tone 3
    // with 100 presets and 50 user tones gives 153.
    startSession([&] {
        if (toneNumber >= 0 && m_memType == Store) {
            const PsCategoryInfo &tone = PsUtility::categoryInfo(Tone);
            sysex::IPSEncoder ips(Patch, User);
            ips.setParameterSetNumber(0);
            ips.setBlockNumber({0, 0, 0, 0});
            ips.setParameterID(PsId::Patch::SgPartToneNum);
            ips.setDataIndex(0);
            ips.setData(unsigned(toneNumber + tone.presetCount + tone.userCount));
            sendSysEx(ips);
        }
        forceEbsIfSpec(m_blocks.last().category(), enabled);
    });
}

// Reply of SBS or of a packet: the next packet, ESS at the block's end, or ERR handling.
void BulkSendCommand::processWaitAck()
{
    Action got = sysex::ACK;
    const QByteArray reply = waitSysEx(QList<Action>{sysex::ACK, sysex::ERR}, got);
    if (handleError(reply))
        return;
    if (got == sysex::ERR) {
        processKeyboardErr();
        return;
    }
    // After a missing ACK to a packet, this ACK may be the keyboard's repeat of the
    // previous packet's ACK: our packet may be lost. Taking it as ours would report
    // success for a block with a hole in it.
    if (m_status == Status::WaitAckToHbs && m_replyMissed) {
        failUnconfirmedBlock();
        return;
    }
    // Only a packet's ACK removes a packet; after an SBS's ACK the first packet is still unsent.
    if (m_status == Status::WaitAckToHbs && !m_packets.isEmpty())
        m_packets.removeFirst();
    if (!m_packets.isEmpty()) {
        processSendHbsOnWaitAck();
        return;
    }
    const BulkDumpBlock &block = m_blocks[m_currentBlock];
    if (block.category() == WaveData)
        emit disableCancelRequested();
    sysex::ESSEncoder ess(block.category(), block.memType(), (unsigned short)block.number());
    sendSysEx(ess);
    setStatus(Status::WaitAckToEss);
}

// Each ERR halves the packet length down to MIN_PACKET_LENGTH (152, 76, 38, 32) and re-divides the
// unsent bytes, the refused packet included. Once MAX_RETRY ERRs were taken, the next one ends the
// session through failUnconfirmedBlock.
void BulkSendCommand::processKeyboardErr()
{
    if (m_retryCount >= MAX_RETRY) {
        failUnconfirmedBlock();
        return;
    }
    const unsigned int retries = m_retryCount + 1;
    m_packetLength = qMax(m_packetLength / 2, MIN_PACKET_LENGTH);
    // The refused packet was counted when it went out; it goes out again.
    if (m_status == Status::WaitAckToHbs && !m_packets.isEmpty())
        m_doneBytes -= m_packets.first().size();
    QByteArray rest;
    for (const QByteArray &packet : std::as_const(m_packets))
        rest.append(packet);
    m_packets = divideData(rest);
    if (m_packets.isEmpty()) {
        // Nothing left to send of this block: the refused message was its ESS's
        // predecessor; end the block as usual.
        const BulkDumpBlock &block = m_blocks[m_currentBlock];
        sysex::ESSEncoder ess(block.category(), block.memType(), (unsigned short)block.number());
        sendSysEx(ess);
        setStatus(Status::WaitAckToEss);
    } else {
        processSendHbsOnWaitAck();
    }
    m_retryCount = retries;
}

void BulkSendCommand::processSendHbsOnWaitAck()
{
    sendFirstPacket(false);
}

// Always sends m_packets.first() and counts its bytes as done when sent, which is why
// processKeyboardErr subtracts a refused packet. While m_statusLocked is set, neither bytes nor
// progress are counted.
void BulkSendCommand::sendFirstPacket(bool onArrival)
{
    const BulkDumpBlock &block = m_blocks[m_currentBlock];
    sysex::HBSEncoder hbs(block.category(), block.memType(), (unsigned short)block.number());
    hbs.setData(m_packets.first());
    if (onArrival)
        sendFromArrival(hbs);
    else
        sendSysEx(hbs);
    if (!m_statusLocked) {
        m_doneBytes += m_packets.first().size();
        emitProgress();
    }
    setStatus(Status::WaitAckToHbs);
}

bool BulkSendCommand::stepOnArrival(const QByteArray &message)
{
    // The block's last ACK (its ESS follows), an ACK to SBS, the keyboard's ERR and
    // anything unexpected stay with the worker.
    const BulkDumpBlock *block = currentBlock();
    // At least two packets are needed: with one left, this ACK leads to the block's ESS, which the
    // worker sends.
    if (m_status != Status::WaitAckToHbs || !block || block->direction() != BulkDumpBlock::Direction::Send
        || m_packets.size() < 2 || !arrivalStepAllowed())
        return false;
    try {
        if (sysex::Decoder::getAction(message) != sysex::ACK)
            return false;
    } catch (const sysex::msg_error &) {
        return false;
    }
    // As processWaitAck does it for an ACK with packets left.
    m_packets.removeFirst();
    sendFirstPacket(true);
    return true;
}

void BulkSendCommand::processWaitAckToEss()
{
    const QByteArray reply = waitSysEx(sysex::ACK);
    if (handleError(reply))
        return;
    // The same doubt about a missing ACK to ESS: the keyboard may never have closed
    // (and stored) the block.
    if (m_replyMissed) {
        failUnconfirmedBlock();
        return;
    }
    // After the display block's ESS is acknowledged, an EXI is sent and m_lcdWait is paused, once
    // only; zeroing it keeps later blocks from pausing.
    if (m_lcdWait != 0 && m_blocks[m_currentBlock].category() == LcdController) {
        sendExi();
        QThread::msleep(unsigned(qMax(0, m_lcdWait)));
        m_lcdWait = 0;
    }
    advanceToNextBlock();
}

// A send's later blocks get no SBS of their own; the first packet goes out at once.
void BulkSendCommand::processStartNextSubsession()
{
    m_packets = divideData(m_blocks[m_currentBlock].data());
    processSendHbsOnWaitAck();
}

// Failure shares processEnd; only a status of End records the last session.
void BulkSendCommand::processFailed()
{
    processEnd();
}

void BulkSendCommand::processEnd()
{
    // The last block's category and number are recorded as the keyboard's last session.
    if (m_status == Status::End && !m_blocks.isEmpty())
        setLastSessionCategoryAndArea(m_blocks.last().category(), int(m_blocks.last().number()));
    finish();
}

}  // namespace kyv::vyro::comm

#include "moc_bulksendcommand.cpp"
