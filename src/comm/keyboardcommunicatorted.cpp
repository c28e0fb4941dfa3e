/*
 * Implements the blocking editor facade: parameter sends are encoded and queued at Normal without
 * waiting, while parameter requests and bulk transfers build a command, queue it and block in
 * runAndWait until a FinishWaiter hands back its result. An atomic counter lets callers make
 * parameter requests return empty at once, unless the bypass flag is set. When a request's answer
 * is empty or a bulk transfer fails, a readable description goes into m_lastFailure, which
 * runAndWait clears before queuing. Both bulk directions queue the end of the bulk series at
 * SessionControl after the wait, whatever its outcome.
 */
#include "comm/keyboardcommunicatorted.h"

#include "base/alwaysyeschecker.h"
#include "comm/bulkreceivecommand.h"
#include "comm/bulksendcommand.h"
#include "comm/finishwaiter.h"
#include "comm/iprexecutecommand.h"
#include "comm/ipsexecutecommand.h"
#include "comm/keyboardcommunicator.h"
#include "comm/midioutcommand.h"
#include "comm/multiplebulksendendcommand.h"
#include "comm/rejectcommand.h"
#include "comm/waitcommand.h"

#include <QBuffer>
#include <QStringList>
#include <QCoreApplication>
#include <QtGlobal>
#include <QThread>

#include <utility>

namespace kyv::ted::comm {

namespace {
// Describes a block for failure texts: the category's keyword, or its numeric value when the
// keyword is empty, then the area number, e.g. "2 area 0" for a category without keyword.
QString blockText(const kyv::vyro::comm::BulkDumpData &block)
{
    const QString keyword = kyv::vyro::sysex::PS::PsUtility::keyword(block.category);
    return QStringLiteral("%1 area %2").arg(keyword.isEmpty() ? QString::number(int(block.category)) : keyword).arg(block.number);
}
}  // namespace

using namespace kyv::vyro::comm;
using kyv::vyro::sysex::IPREncoder;
using kyv::vyro::sysex::IPSEncoder;

// Calls registerResultType before any request can run; receiveParameterInternal later compares the
// result's metatype with IprExecuteCommandResult.
KeyboardCommunicatorTed::KeyboardCommunicatorTed(QObject *parent)
    : BaseKeyboardCommunicator(parent)
{
    IprExecuteCommand::registerResultType();
}

KeyboardCommunicatorTed::~KeyboardCommunicatorTed() = default;

KeyboardCommunicatorTed *KeyboardCommunicatorTed::instance()
{
    // KeyboardCommunicator derives from this class, so the cast only yields null when
    // KeyboardCommunicator::instance() does.
    return qobject_cast<KeyboardCommunicatorTed *>(KeyboardCommunicator::instance());
}

void KeyboardCommunicatorTed::lock_receiveParameter()
{
    // Each lock adds one, so nested locks need as many unlocks before requests pass again.
    ++m_receiveSuppression;
}

void KeyboardCommunicatorTed::unlock_receiveParameter()
{
    // Decrements only while the count is positive: compare_exchange_weak reloads `current` when
    // another thread changed it (or fails spuriously) and the loop retries, so an unmatched unlock
    // leaves 0 instead of going negative.
    int current = m_receiveSuppression.load();
    while (current > 0 && !m_receiveSuppression.compare_exchange_weak(current, current - 1)) {
    }
}

bool KeyboardCommunicatorTed::isLocked_receiveParameter() const
{
    return m_receiveSuppression.load() > 0;
}

void KeyboardCommunicatorTed::sendParameter(Category category, unsigned short id, unsigned int value,
                                            unsigned short index, unsigned short setNumber,
                                            QVector<unsigned short> blockNumbers, MemType memType)
{
    // One value travels as a one-element vector through the same encoder path as several.
    sendParameters(category, id, QVector<unsigned int>{value}, index, setNumber, blockNumbers, memType);
}

void KeyboardCommunicatorTed::sendParameters(Category category, unsigned short id, QVector<unsigned int> values,
                                             unsigned short index, unsigned short setNumber,
                                             QVector<unsigned short> blockNumbers, MemType memType)
{
    IPSEncoder encoder(category, memType);
    encoder.setBlockNumber(blockNumbers);
    encoder.setData(values);
    encoder.setDataIndex(index);
    encoder.setParameterID(id);
    encoder.setParameterSetNumber(setNumber);
    sendParameterInternal(encoder);
}

void KeyboardCommunicatorTed::sendParameterInternal(IPSEncoder &encoder)
{
    // The command has no parent; the shared CommandPointer keeps it alive while queued.
    CommandPointer command(new IpsExecuteCommand(deviceHandler(), encoder, nullptr));
    enqueue(command, CommandQueue::Normal);
}

unsigned int KeyboardCommunicatorTed::receiveParameter(Category category, unsigned short id, unsigned short index,
                                                       unsigned short setNumber,
                                                       QVector<unsigned short> blockNumbers, MemType memType,
                                                       bool *ok)
{
    // Length 0 asks for exactly one value. A suppressed or failed request returns 0, which only
    // `ok` (false then) tells apart from a real 0.
    const QVector<unsigned int> values = receiveParameters(category, id, index, 0, setNumber, blockNumbers, memType);
    if (ok)
        *ok = !values.isEmpty();
    return values.isEmpty() ? 0 : values.first();
}

unsigned int KeyboardCommunicatorTed::receiveParameter(bool *ok, Category category, unsigned short id)
{
    return receiveParameter(category, id, 0, 0, {}, kyv::vyro::sysex::PS::User, ok);
}

QVector<unsigned int> KeyboardCommunicatorTed::receiveParameters(Category category, unsigned short id,
                                                                 unsigned short index, unsigned short length,
                                                                 unsigned short setNumber,
                                                                 QVector<unsigned short> blockNumbers,
                                                                 MemType memType)
{
    IPREncoder encoder(category, memType);
    encoder.setDataIndexNumber(index);
    encoder.setDataLength(length);
    encoder.setParameterID(id);
    encoder.setParameterSetNumber(setNumber);
    return receiveParameterInternal(encoder, blockNumbers);
}

QVector<unsigned int> KeyboardCommunicatorTed::receiveParameterInternal(IPREncoder &encoder,
                                                                        QVector<unsigned short> &blockNumbers)
{
    // Checked before anything is queued: a suppressed request returns empty without calling
    // runAndWait and without touching m_lastFailure.
    if (!m_suppressionBypass.load() && m_receiveSuppression.load() > 0)
        return {};
    // Missing block numbers become 0 and extra ones are ignored: {5, 7} encodes as 5, 7, 0, 0.
    auto block = [&](int i) -> unsigned short { return i < blockNumbers.size() ? blockNumbers[i] : 0; };
    encoder.setBlockNumbers(block(0), block(1), block(2), block(3));

    CommandPointer command(new IprExecuteCommand(deviceHandler(), encoder, nullptr));
    const QVariant result = runAndWait(command, CommandQueue::Normal);
    // Any other result, including the invalid QVariant of a refused or dropped command, yields an
    // empty vector.
    const QVector<unsigned int> values = result.metaType() == QMetaType::fromType<IprExecuteCommandResult>()
                                             ? QVector<unsigned int>(result.value<IprExecuteCommandResult>())
                                             : QVector<unsigned int>();
    if (values.isEmpty()) {
        // Prefers the parameter's name; without one the text reads e.g. "the request for parameter
        // 12 of category 3".
        const QString name = kyv::vyro::sysex::PS::PsUtility::idToString(encoder.category(), encoder.parameterID());
        m_lastFailure = QStringLiteral("the request for %1")
                            .arg(name.isEmpty() ? QStringLiteral("parameter %1 of category %2")
                                                      .arg(encoder.parameterID())
                                                      .arg(int(encoder.category()))
                                                : name);
    }
    return values;
}

BulkSendCommand *KeyboardCommunicatorTed::newBulkSendCommand(const QList<BulkDumpData> &blocks, bool ownFirst,
                                                              kyv::vyro::etc::GenericChecker *checker,
                                                              const QString &lcdResource)
{
    // An empty list gives a default block, so the command still exists and fails on its own.
    const BulkDumpData own = blocks.isEmpty() ? BulkDumpData() : (ownFirst ? blocks.first() : blocks.last());
    auto *buffer = new QBuffer;
    buffer->setData(own.data);
    auto *command = new BulkSendCommand(deviceHandler(), own.category, own.number, buffer, nullptr);
    // The buffer is made first because the constructor takes it, then parented to the command so
    // both are deleted together.
    buffer->setParent(command);
    command->setMemType(own.memType);
    command->setLcdResource(lcdResource);
    command->setChecker(checker);
    // The appendix is every block but the own one: for [A, B, C], ownFirst gives own A with [B,
    // C], otherwise own C with [A, B]; qMax keeps the length at 0 for an empty list.
    command->setAppendix(ownFirst ? blocks.mid(1) : blocks.mid(0, qMax<qsizetype>(0, blocks.size() - 1)));
    command->setOwnDataFirst(ownFirst);
    return command;
}

BulkReceiveCommand *KeyboardCommunicatorTed::newBulkReceiveCommand(const QList<BulkDumpData> &blocks)
{
    const BulkDumpData own = blocks.isEmpty() ? BulkDumpData() : blocks.last();
    auto *buffer = new QBuffer;
    auto *command = new BulkReceiveCommand(deviceHandler(), own.category, own.number, buffer, nullptr);
    buffer->setParent(command);
    command->setMemType(own.memType);
    command->setLcdResource(QStringLiteral(":/lcd/saving.lcd"));
    // The other blocks are the ones to fill, so any data they carried is cleared before they ride
    // along.
    QList<BulkDumpData> appendix = blocks.mid(0, qMax<qsizetype>(0, blocks.size() - 1));
    for (BulkDumpData &item : appendix)
        item.data.clear();
    command->setAppendix(appendix);
    command->setOwnDataFirst(false);
    return command;
}

bool KeyboardCommunicatorTed::sendBulkData(QList<BulkDumpData> blocks)
{
    if (blocks.isEmpty())
        return false;
    const BulkDumpData first = blocks.first();
    // The first block is the own one, so the result names the block the caller listed first.
    BulkSendCommand *send = newBulkSendCommand(blocks, true, nullptr, QStringLiteral(":/lcd/loading.lcd"));
    // Replaces the null checker with one parented to the command; this is why stored data is
    // replaced without asking.
    send->setChecker(new kyv::vyro::etc::AlwaysYesChecker(send));
    CommandPointer command(send);

    const QVariant result = runAndWait(command, CommandQueue::Normal);
    BulkSendCommandResult record;
    // A missing or unreadable result counts as NoResult, so the call reports failure.
    if (!recordFromVariant(result, record))
        record.errorCode = CommandErrorCode::NoResult;
    // Queued after the wait and regardless of the outcome, naming the first block.
    registerMultipleBulkSendEndCommandInternal(first.category, first.number, first.memType);
    if (record.errorCode != CommandErrorCode::None)
        m_lastFailure = QStringLiteral("the send of %1").arg(blockText(first));
    return record.errorCode == CommandErrorCode::None;
}

bool KeyboardCommunicatorTed::sendBulkData(Category category, QByteArray data, unsigned int number, MemType memType)
{
    return sendBulkData(QList<BulkDumpData>{BulkDumpData(category, memType, number, data)});
}

QList<BulkDumpData> KeyboardCommunicatorTed::receiveBulkData(QList<BulkDumpData> blocks)
{
    if (blocks.isEmpty())
        return {};
    const BulkDumpData own = blocks.last();
    CommandPointer command(newBulkReceiveCommand(blocks));

    const QVariant result = runAndWait(command, CommandQueue::Normal);
    BulkReceiveCommandResult record;
    const bool read = recordFromVariant(result, record);
    // The end of a receive series carries MemTypeUnset rather than the block's memory type.
    registerMultipleBulkSendEndCommandInternal(own.category, own.number, kyv::vyro::sysex::PS::MemTypeUnset);
    // A missing record, nothing received or any error code fails the whole call; the text lists
    // every block asked for.
    if (!read || !record.received || record.errorCode != CommandErrorCode::None) {
        QStringList asked;
        for (const BulkDumpData &block : blocks)
            asked << blockText(block);
        m_lastFailure = QStringLiteral("the receive of %1").arg(asked.join(QStringLiteral(", ")));
        return {};
    }
    // The own block was the last one asked, so appending it after the further items restores the
    // order of the request.
    QList<BulkDumpData> out = record.furtherItems;
    out.append(BulkDumpData(own.category, own.memType, own.number, record.data));
    return out;
}

QByteArray KeyboardCommunicatorTed::receiveBulkData(Category category, unsigned int number, MemType memType)
{
    const QList<BulkDumpData> blocks = receiveBulkData(QList<BulkDumpData>{BulkDumpData(category, memType, number)});
    // A single-block request gives back a one-element list; its first entry is that block.
    return blocks.isEmpty() ? QByteArray() : blocks.first().data;
}

void KeyboardCommunicatorTed::registerMultipleBulkSendEndCommandInternal(Category category, unsigned int number,
                                                                         MemType memType)
{
    // Queued at SessionControl and not waited for.
    auto *end = new MultipleBulkSendEndCommand(deviceHandler(), category, number, nullptr);
    end->setMemType(memType);
    enqueue(CommandPointer(end), CommandQueue::SessionControl);
}

void KeyboardCommunicatorTed::registerRejectCommand(Category category, unsigned int number)
{
    CommandPointer command(new RejectCommand(deviceHandler(), category, number, nullptr));
    enqueue(command, CommandQueue::SessionControl);
}

void KeyboardCommunicatorTed::registerWaitCommand(unsigned int milliseconds, Priority level)
{
    CommandPointer command(new WaitCommand(milliseconds, nullptr));
    enqueue(command, level);
}

void KeyboardCommunicatorTed::sendMidiMessage(QByteArray message)
{
    CommandPointer command(new MidiOutCommand(deviceHandler(), std::move(message), nullptr));
    enqueue(command, CommandQueue::Normal);
}

QByteArray KeyboardCommunicatorTed::controlChangeMessage(int channel, unsigned char controller)
{
    // Out-of-range channels clamp instead of failing: channel 20 becomes 15, giving status 0xBF.
    const int ch = qBound(0, channel, 15);
    QByteArray message;
    message.append(char(0xB0 + ch));
    // Masked to 7 bits; channel 3 with controller 0x79 yields the bytes B3 79 00.
    message.append(char(controller & 0x7F));
    message.append(char(0));
    return message;
}

void KeyboardCommunicatorTed::sendResetAllController(int channel)
{
    sendMidiMessage(controlChangeMessage(channel, 0x79));
}

void KeyboardCommunicatorTed::sendAllSoundOff(int channel)
{
    sendMidiMessage(controlChangeMessage(channel, 0x78));
}

bool KeyboardCommunicatorTed::canWaitHere() const
{
    CommunicationThread *worker = communicationThread();
    // Only the worker runs queued commands, so waiting on it for one would never end.
    if (QThread::currentThread() == worker) {
        qWarning("KeyboardCommunicatorTed: a blocking call on the communication thread would never return");
        return false;
    }
    // A stopped or stopping worker would never finish the command either, so the caller is refused
    // instead.
    if (!worker->isRunning() || worker->isStopping()) {
        qWarning("KeyboardCommunicatorTed: the communication thread is not running");
        return false;
    }
    return true;
}

QVariant KeyboardCommunicatorTed::runAndWait(const CommandPointer &command, int level)
{
    // A refused call returns an invalid result with nothing queued and leaves m_lastFailure as it
    // was.
    if (!canWaitHere() || level < 0 || level > CommandQueue::HighestLevel)
        return {};
    m_lastFailure.clear();
    // The waiter watches before the command is queued, so a command that finishes at once is not
    // missed.
    FinishWaiter waiter;
    waiter.watch(command.data());
    enqueue(command, level);
    const WaitingHook hook = waitingHook();
    // The hook runs only on the application's main thread; any other thread just blocks in
    // waiter.wait().
    if (hook && QCoreApplication::instance() && QThread::currentThread() == QCoreApplication::instance()->thread()) {
        // Also before the first slice: a flow that makes many short requests keeps the
        // window alive as a flow with one long request does (the hook knows when its
        // last turn was).
        hook();
        // Each slice without an answer calls the hook again: an answer after 35 ms with 10 ms
        // slices means the hook runs at queuing and after 10, 20 and 30 ms.
        while (!waiter.wait(s_waitingSliceMs))
            hook();
    } else {
        waiter.wait();
    }
    return waiter.result();
}

// Public and static, so the slice length applies to every blocking request of every instance.
int KeyboardCommunicatorTed::s_waitingSliceMs = 10;

KeyboardCommunicatorTed::WaitingHook &KeyboardCommunicatorTed::waitingHook()
{
    // A function-local static: one hook shared by all instances, initialised on first use.
    static WaitingHook hook;
    return hook;
}

KeyboardCommunicatorTed::WaitingHook KeyboardCommunicatorTed::setWaitingHook(WaitingHook hook)
{
    // Hands back the previous hook so a scoped installer can restore it.
    return std::exchange(waitingHook(), std::move(hook));
}

}  // namespace kyv::ted::comm

#include "moc_keyboardcommunicatorted.cpp"
