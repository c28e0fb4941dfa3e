#include "comm/bulkreceivecommand.h"

#include "midi/decoder.h"
#include "midi/devicehandler.h"
#include "midi/hbsdecoder.h"
#include "midi/msgerror.h"
#include "midi/scmencoder.h"

namespace kyv::vyro::comm {

using namespace sysex::PS;
using sysex::Action;

BulkReceiveCommand::BulkReceiveCommand(midi::DeviceHandler *handler, Category category, unsigned int number,
                                       QIODevice *device, QObject *parent)
    : BulkSendCommand(handler, category, number, device, parent)
{
}

BulkReceiveCommand::~BulkReceiveCommand() = default;

bool BulkReceiveCommand::checkAppendixValidCondition(const BulkDumpBlock &block) const
{
    if (block.direction() == BulkDumpBlock::Direction::Send)
        return !block.data().isEmpty();
    return block.size() != 0;
}

void BulkReceiveCommand::mainProcess()
{
    switch (m_status) {
    case Status::Failed: processFailed(); return;
    case Status::End: processEnd(); return;
    case Status::Initial: processInitial(); return;
    default: break;
    }
    const BulkDumpBlock *block = currentBlock();
    if (block && block->direction() == BulkDumpBlock::Direction::Send) {
        BulkSendCommand::mainProcess();
        return;
    }
    if (block && m_status == Status::WaitAckToSbs) {
        processWaitAckToSbs();
    } else if (block && m_status == Status::WaitHbs) {
        processWaitHbs();
    } else {
        // No receive step waits in any other status; end rather than spin.
        setErrorCode(CommandErrorCode::Unexpected);
        setStatus(Status::Failed);
    }
}

BulkReceiveCommandResult BulkReceiveCommand::failureRecord() const
{
    BulkReceiveCommandResult r;
    r.received = false;
    r.category = NoCategory;
    r.memType = MemTypeUnset;
    r.number = 0;
    r.errorCode = errorCode();
    return r;
}

QVariant BulkReceiveCommand::result() const
{
    // A command that never reached its last step (canceled while queued, a query that
    // got no answer) still tells its caller why.
    if (!m_result.isValid())
        return QVariant::fromValue(failureRecord());
    return m_result;
}

bool BulkReceiveCommand::openReceiveDevice()
{
    if (!m_device || !m_device->open(QIODevice::ReadWrite)) {
        setErrorCode(CommandErrorCode::Unexpected);
        setStatus(Status::Failed);
        return false;
    }
    m_device->seek(0);
    return true;
}

void BulkReceiveCommand::processInitial()
{
    const unsigned int enabled = openSession();
    if (enabled == 0)
        return;

    if (!openReceiveDevice())
        return;

    if (m_userDataCompareInfo.compare) {
        UserDataCompareInfo now;
        getUserDataCompareInfo(now);
        // A compare whose queries failed has nothing to compare with.
        if (m_status == Status::Failed || isDone())
            return;
        if (failIfUserDataChanged(now))
            return;
    }

    const QList<BulkDumpData> items = orderedItems(QByteArray());

    const bool exists = checkDataExist();
    if (m_status == Status::Failed || isDone())
        return;
    if (!exists) {
        setErrorCode(CommandErrorCode::Communication);
        setStatus(Status::Failed);
        return;
    }

    m_receiveSizes.clear();
    for (const BulkDumpData &item : items) {
        const QList<unsigned int> size = getBlockSize(item.category, item.number, item.memType);
        if (size.isEmpty()) {
            setErrorCode(CommandErrorCode::Communication);
            setStatus(Status::Failed);
            return;
        }
        m_receiveSizes.append(size.first());
    }

    m_blocks.clear();
    m_blocks.append(BulkDumpBlock(BulkDumpBlock::Direction::Send, LcdController, 0, User, lcdResource(), 0,
                                  quint32(m_packetLength)));
    for (qsizetype i = 0; i < items.size(); ++i)
        m_blocks.append(BulkDumpBlock(BulkDumpBlock::Direction::Receive, items[i].category, items[i].number,
                                      items[i].memType, QByteArray(), m_receiveSizes[i], quint32(m_packetLength)));

    startSession([&] { forceEbsIfSpec(m_blocks.last().category(), enabled); });
}

void BulkReceiveCommand::processWaitAckToSbs()
{
    const QByteArray reply = waitSysEx(sysex::ACK);
    if (handleError(reply))
        return;
    const BulkDumpBlock &block = m_blocks[m_currentBlock];
    sysex::HBREncoder hbr(block.category(), block.memType(), (unsigned short)block.number());
    sendSysEx(hbr);
    m_blockReceived = 0;
    m_lastPacket.clear();
    setStatus(Status::WaitHbs);
}

void BulkReceiveCommand::processWaitHbs()
{
    Action got = sysex::HBS;
    QByteArray reply = waitSysEx(QList<Action>{sysex::HBS, sysex::ESS}, got);
    if (takeHandBack()) {
        // The receive thread stored a packet; a cancel or hold came up in its progress
        // report, and its ACK (or the RJC instead) goes out from here.
        acknowledgePacket();
        return;
    }
    if (handleError(reply))
        return;
    if (got == sysex::HBS)
        processResponseHbsOnWaitHbs(reply);
    else
        processResponseEssOnWaitHbs(reply);
}

void BulkReceiveCommand::failOnSizeMismatch()
{
    sendRejectForCurrentBlock();
    setErrorCode(CommandErrorCode::Communication);
    setStatus(Status::Failed);
}

void BulkReceiveCommand::processResponseHbsOnWaitHbs(QByteArray &reply)
{
    sysex::HBSDecoder decoder;
    try {
        decoder.decode(reply);
    } catch (const sysex::msg_error &e) {
        m_messageError = true;
        m_messageErrorCode = e.code();
    }
    if (handleError(reply))
        return;

    const BulkDumpBlock &block = m_blocks[m_currentBlock];
    sysex::ACKEncoder ack(block.category(), block.memType(), (unsigned short)block.number());
    if (!m_secondCopyOf.isEmpty() && reply == m_secondCopyOf) {
        // The other copy of a packet we asked to be repeated and already hold, ACKed:
        // neither stored nor acknowledged again.
        m_secondCopyOf.clear();
        m_timer.restart();
        return;
    }
    if (m_replyMissed && reply == m_lastPacket) {
        // Our ACK was lost and the keyboard repeats the packet we already hold: it gets
        // the ACK again. Nothing is stored or counted twice, and the retry budget stays,
        // so a keyboard that never hears our ACKs ends the receive after four waits.
        sendSysEx(ack);
        m_timer.restart();
        return;
    }
    const QByteArray &data = decoder.getData();
    // More than the keyboard announced would shift every later item's bytes.
    if (m_blockReceived + data.size() > qint64(block.size())) {
        failOnSizeMismatch();
        return;
    }
    if (!storePacket(data, reply)) {
        setErrorCode(CommandErrorCode::Unexpected);
        sendRejectForCurrentBlock();
        setStatus(Status::Failed);
        return;
    }
    // Taken after a repeat request: the keyboard answers the request with this packet
    // again, or this is the repeat and the late original is still on its way.
    if (m_replyMissed)
        m_secondCopyOf = reply;
    sendSysEx(ack);
    setStatus(m_status);
}

bool BulkReceiveCommand::storePacket(const QByteArray &data, const QByteArray &packet)
{
    if (m_device->write(data) != data.size())
        return false;
    m_blockReceived += data.size();
    m_doneBytes += data.size();
    m_lastPacket = packet;  // a repeat of it after a lost ACK is recognised
    emitProgress();
    return true;
}

void BulkReceiveCommand::acknowledgePacket()
{
    const BulkDumpBlock &block = m_blocks[m_currentBlock];
    sysex::ACKEncoder ack(block.category(), block.memType(), (unsigned short)block.number());
    sendSysEx(ack);
    setStatus(m_status);
}

bool BulkReceiveCommand::stepOnArrival(const QByteArray &message)
{
    const BulkDumpBlock *block = currentBlock();
    if (!block)
        return false;
    if (block->direction() == BulkDumpBlock::Direction::Send)
        return BulkSendCommand::stepOnArrival(message);
    // A repeat after a lost ACK, a faulty packet, the block's ESS and anything
    // unexpected stay with the worker, and so does a device that cannot take the bytes.
    if (m_status != Status::WaitHbs || !arrivalStepAllowed() || !m_device || !m_device->isWritable())
        return false;
    if (!m_secondCopyOf.isEmpty() && message == m_secondCopyOf)
        return false;  // the worker drops it
    sysex::HBSDecoder decoder;
    try {
        if (sysex::Decoder::getAction(message) != sysex::HBS)
            return false;
        decoder.decode(message);
    } catch (const sysex::msg_error &) {
        return false;
    }
    const QByteArray &data = decoder.getData();
    if (m_blockReceived + data.size() > qint64(block->size()))
        return false;
    const qint64 at = m_device->pos();
    if (!storePacket(data, message)) {
        m_device->seek(at);  // the worker tries again and reports the failure
        return false;
    }
    if (m_canceled.load() || m_suspended.load()) {
        handBackToWorker();
        return true;
    }
    sysex::ACKEncoder ack(block->category(), block->memType(), (unsigned short)block->number());
    sendFromArrival(ack);
    setStatus(m_status);
    return true;
}

void BulkReceiveCommand::processResponseEssOnWaitHbs(QByteArray &)
{
    const BulkDumpBlock &block = m_blocks[m_currentBlock];
    if (m_blockReceived != qint64(block.size())) {
        failOnSizeMismatch();
        return;
    }
    sysex::ACKEncoder ack(block.category(), block.memType(), (unsigned short)block.number());
    sendSysEx(ack);
    advanceToNextBlock();
}

void BulkReceiveCommand::processStartNextSubsession()
{
    m_secondCopyOf.clear();
    const BulkDumpBlock &block = m_blocks[m_currentBlock];
    sysex::SBSEncoder sbs(DirectionToType(block.direction()));
    sendSysEx(sbs);
    if (block.direction() == BulkDumpBlock::Direction::Send)
        m_packets = divideData(block.data());
    setStatus(Status::WaitAckToSbs);
}

QString BulkReceiveCommand::getDataName()
{
    sendMemType(m_memType);
    sendCategory(m_category);
    sendNumber(m_number);
    bool ok = false;
    const QString name = requestName(&ok);
    if (!ok)
        setErrorCode(CommandErrorCode::Communication);
    return name;
}

void BulkReceiveCommand::processEndProc(BulkReceiveCommandResult &result)
{
    m_result = QVariant::fromValue(result);
    if (m_device)
        m_device->close();
    finish();
}

void BulkReceiveCommand::processFailed()
{
    BulkReceiveCommandResult r = failureRecord();
    processEndProc(r);
}

void BulkReceiveCommand::processEnd()
{
    BulkReceiveCommandResult r;
    r.received = true;
    r.category = m_category;
    r.memType = m_memType;
    r.number = m_number;
    r.name = getDataName();
    r.errorCode = errorCode();

    m_device->seek(0);
    if (m_appendix.isEmpty()) {
        r.data = m_device->readAll();
    } else {
        const qsizetype ownIndex = m_ownDataFirst ? 0 : m_receiveSizes.size() - 1;
        qsizetype further = 0;
        for (qsizetype i = 0; i < m_receiveSizes.size(); ++i) {
            const QByteArray piece = m_device->read(m_receiveSizes[i]);
            if (piece.size() < qsizetype(m_receiveSizes[i])) {
                setErrorCode(CommandErrorCode::Communication);
                processFailed();
                return;
            }
            if (i == ownIndex) {
                r.data = piece;
            } else if (further < m_appendix.size()) {
                BulkDumpData item = m_appendix[further++];
                item.data = piece;
                r.furtherItems.append(item);
            }
        }
    }
    processEndProc(r);
}

}  // namespace kyv::vyro::comm

#include "moc_bulkreceivecommand.cpp"
