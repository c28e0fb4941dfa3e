/*
 * Builds the keyboard's commands and puts them on the communicator's queue. The begin* methods are
 * asynchronous: they wire the caller's slots with connectChecked before enqueuing, so no signal is
 * missed, and they return false without enqueuing when a connection fails. The get* methods block
 * the calling thread through KeyboardCommunicatorSupporter until the command finishes or is
 * dropped. Heavy transfers go through enqueueHeavyWired, which reopens the series that
 * registerMultipleBulkSendEndCommand closes once. The set range read by data-size requests comes
 * from an installable provider, or else from the current model.
 */
#include "comm/keyboardcommunicator.h"

#include "base/datacategory.h"
#include "base/keyboardinfo.h"
#include "base/types/commandrecords.h"
#include "comm/alldatabulkreceivecommand.h"
#include "comm/alldatabulksendcommand.h"
#include "comm/areadatacommand.h"
#include "comm/bulkreceivecommand.h"
#include "comm/bulksendcommand.h"
#include "comm/categorymemorycommand.h"
#include "comm/datasizesgetcommand.h"
#include "comm/finishwaiter.h"
#include "comm/modelnamecommand.h"
#include "comm/progressrelay.h"
#include "comm/sdcardcommandfactory.h"

#include "base/checkedconnect.h"
#include "base/genericchecker.h"
#include "base/keyboardinfo.h"

#include <QBuffer>
#include <QMutex>
#include <QWaitCondition>

namespace kyv::vyro::comm {

using namespace sysex::PS;

namespace {

// Guards the provider below; setAreaRangeProvider writes it and areaRange reads it under this
// lock.
QMutex s_providerMutex;
KeyboardCommunicator::AreaRangeProvider &areaRangeProvider()
{
    // Function-local static, built on first use; it stays an empty function until
    // setAreaRangeProvider installs one.
    static KeyboardCommunicator::AreaRangeProvider provider;
    return provider;
}

// The areas of the data category that serves the parameter-set category on the current
// model; false when no data category serves it or the model has no such area.
bool currentModelAreaRange(Category category, unsigned int &first, unsigned int &last)
{
    const data::DataCategory *dataCategory = data::DataCategory::fromPsId(category, 0);
    if (!dataCategory)
        return false;
    // The range is taken from the model currently selected, so it changes when that model does.
    const data::KeyboardInfo *model = data::KeyboardInfo::sm_nowKeyboard.get();
    const qint32 min = model->getAreaMinNum(dataCategory);
    const qint32 max = model->getAreaMaxNum(dataCategory);
    // A negative minimum means the model has no such area, and max < min would be an empty range.
    // Example: min 0, max 9 gives first 0 and last 9, which is ten sets.
    if (min < 0 || max < min)
        return false;
    first = static_cast<unsigned int>(min);
    last = static_cast<unsigned int>(max);
    return true;
}

bool areaRange(Category category, unsigned int &first, unsigned int &last)
{
    // The provider is copied under the lock and called after the lock is released. A slow provider
    // therefore never blocks setAreaRangeProvider, and a provider that calls it does not deadlock
    // on the non-recursive mutex.
    KeyboardCommunicator::AreaRangeProvider provider;
    {
        QMutexLocker locker(&s_providerMutex);
        provider = areaRangeProvider();
    }
    // With no provider installed, the current model's areas decide the range.
    if (!provider)
        return currentModelAreaRange(category, first, last);
    return provider(category, first, last);
}

}  // namespace

// Every requested connection is attempted even after one fails. Each later call is written as
// connectChecked(...) && ok, so short-circuiting never skips a connection, and ok ends up false if
// any connection failed.
bool KeyboardCommunicator::ConnectInfo::connect(AbstractCommand *command, const char *progressSignal) const
{
    using etc::connectChecked;
    bool ok = true;
    // The progress connection needs both a receiver and a slot. With no progressSignal given,
    // ProgressRelay connects the command's own progress report.
    if (receiver && progressSlot) {
        // First: its last report must be on its way before finished() is. Another
        // progress signal than the commands' own is connected as it is.
        ok = progressSignal ? connectChecked(command, progressSignal, receiver, progressSlot)
                            : ProgressRelay::connect(command, receiver, progressSlot);
    }
    if (receiver) {
        if (startedSlot)
            ok = connectChecked(command, SIGNAL(started(QVariant)), receiver, startedSlot) && ok;
        if (finishedSlot)
            ok = connectChecked(command, SIGNAL(finished(QVariant)), receiver, finishedSlot) && ok;
    }
    // A cancel request from the canceller reaches the command's cancel() slot.
    if (canceller && cancelSignal)
        ok = connectChecked(canceller, cancelSignal, command, SLOT(cancel())) && ok;
    // The suspender's signal carries the bool that setSuspended receives.
    if (suspender && suspendSignal)
        ok = connectChecked(suspender, suspendSignal, command, SLOT(setSuspended(bool))) && ok;
    // Only a canceller that can grey out its button takes this report.
    if (canceller && canceller->metaObject()->indexOfSlot("disableCancel()") >= 0)
        ok = connectChecked(command, SIGNAL(disableCancelRequested()), canceller, SLOT(disableCancel())) && ok;
    return ok;
}

KeyboardCommunicator::KeyboardCommunicator(QObject *parent)
    : KeyboardCommunicatorTed(parent)
{
    registerCommandRecordTypes();
}

KeyboardCommunicator::~KeyboardCommunicator() = default;

KeyboardCommunicator *KeyboardCommunicator::instance()
{
    // qobject_cast gives null when the existing instance is not a KeyboardCommunicator, for
    // example one created through another factory.
    return qobject_cast<KeyboardCommunicator *>(instanceOrCreate([] { return new KeyboardCommunicator(nullptr); }));
}

// Replaces the provider for all later range lookups. An empty function brings back the
// current-model lookup.
void KeyboardCommunicator::setAreaRangeProvider(AreaRangeProvider provider)
{
    QMutexLocker locker(&s_providerMutex);
    areaRangeProvider() = std::move(provider);
}

CommandPointer KeyboardCommunicator::createModelNameCommand()
{
    // The command has no QObject parent, so the shared pointer alone decides when it is deleted.
    return CommandPointer(new ModelNameCommand(deviceHandler(), nullptr));
}

CommandPointer KeyboardCommunicator::createPsDataCommand(Category category, unsigned int number, MemType memType)
{
    auto *command = new AreaDataCommand(deviceHandler(), nullptr);
    command->setRequest(category, number, memType);
    return CommandPointer(command);
}

// Returns a null pointer when no set range is known; each caller checks for this before use.
CommandPointer KeyboardCommunicator::createDataSizesCommand(Category category)
{
    unsigned int first = 0;
    unsigned int last = 0;
    if (!areaRange(category, first, last))
        return {};
    auto *command = new DataSizesGetCommand(deviceHandler(), nullptr);
    command->setRequest(category, first, last);
    return CommandPointer(command);
}

bool KeyboardCommunicator::beginModelNameGetting(QObject *receiver, const char *finishedSlot,
                                                 Qt::ConnectionType type)
{
    CommandPointer command = createModelNameCommand();
    // The connection is made before enqueue, so a command that finishes at once still reaches the
    // receiver. On failure the command is never queued and is deleted with the pointer.
    if (receiver && finishedSlot
        && !etc::connectChecked(command.data(), SIGNAL(finished(QString)), receiver, finishedSlot, type))
        return false;
    enqueue(command, CommandQueue::ModelName);
    return true;
}

bool KeyboardCommunicator::beginPsDataGetting(Category category, unsigned int number, MemType memType,
                                              QObject *receiver, const char *finishedSlot,
                                              CommandQueue::Priority level, Qt::ConnectionType type)
{
    CommandPointer command = createPsDataCommand(category, number, memType);
    if (receiver && finishedSlot
        && !etc::connectChecked(command.data(), SIGNAL(finished(QVariant)), receiver, finishedSlot, type))
        return false;
    enqueue(command, level);
    return true;
}

bool KeyboardCommunicator::beginDataSizesGetting(Category category, QObject *receiver, const char *finishedSlot,
                                                 Qt::ConnectionType type)
{
    CommandPointer command = createDataSizesCommand(category);
    // With no known range, nothing is enqueued and true is still returned, so the receiver's slot
    // is not called.
    if (!command)
        return true;
    if (receiver && finishedSlot
        && !etc::connectChecked(command.data(), SIGNAL(finished(QVariant)), receiver, finishedSlot, type))
        return false;
    enqueue(command, CommandQueue::Normal);
    return true;
}

bool KeyboardCommunicator::beginCategoryMemoryGetting(Category category, const QVariant &request,
                                                      QObject *receiver, const char *finishedSlot)
{
    auto *memory = new CategoryMemoryCommand(deviceHandler(), nullptr);
    memory->setCategory(category);
    CommandPointer command(memory);
    if (receiver && finishedSlot
        && !etc::connectChecked(command.data(), SIGNAL(finished(QVariant)), receiver, finishedSlot))
        return false;
    // The starting info is set before enqueue, so it is in place when the command starts.
    command->setStartingInfo(request);
    enqueue(command, CommandQueue::Normal);
    return true;
}

// Adds the internal cancel wiring here. The bulk send and receive paths add it in their create
// functions and go to enqueueHeavyWired directly.
void KeyboardCommunicator::enqueueHeavy(const CommandPointer &command)
{
    connectInternalCancelSystem(command.data());
    enqueueHeavyWired(command);
}

// Clearing m_seriesEnded lets registerMultipleBulkSendEndCommand close the series once more.
// Example: after two sends the end command is registered once; a second call returns false until
// another heavy command arrives.
bool KeyboardCommunicator::enqueueHeavyWired(const CommandPointer &command)
{
    if (!command)
        return false;
    // The series of transfers this one joins is open again.
    m_seriesEnded.store(false);
    enqueue(command, CommandQueue::Heavy);
    // Emitted only after enqueue, so a listener that inspects the queue already finds the command.
    emit newHeavyCommandRegistered();
    return true;
}

QSharedPointer<BulkSendCommand> KeyboardCommunicator::createBulkSendCommand(const QList<BulkDumpData> &blocks,
                                                                            const QString &title,
                                                                            etc::GenericChecker *checker,
                                                                            const QString &lcdResource,
                                                                            UserDataCompareInfo &compare,
                                                                            ConnectInfo &info)
{
    // The last block supplies the category and number shown in the starting info; an empty list
    // gives a default BulkDumpData.
    const BulkDumpData own = blocks.isEmpty() ? BulkDumpData() : blocks.last();
    BulkSendCommand *command = newBulkSendCommand(blocks, false, checker, lcdResource);
    command->setUserDataCompareInfo(compare);
    // The command is wrapped before info.connect, so a failed connection deletes it when the null
    // pointer is returned.
    QSharedPointer<BulkSendCommand> pointer(command);
    if (!info.connect(command))
        return {};
    // Internal cancel is wired after the caller's connections.
    connectInternalCancelSystem(command);
    BulkSendCommandInfo start;
    start.name = title;
    start.category = own.category;
    start.number = own.number;
    command->setStartingInfo(QVariant::fromValue(start));
    return pointer;
}

QSharedPointer<BulkReceiveCommand> KeyboardCommunicator::createBulkReceiveCommand(const QList<BulkDumpData> &blocks,
                                                                                  const QString &title,
                                                                                  UserDataCompareInfo &compare,
                                                                                  ConnectInfo &info)
{
    BulkReceiveCommand *command = newBulkReceiveCommand(blocks);
    command->setUserDataCompareInfo(compare);
    QSharedPointer<BulkReceiveCommand> pointer(command);
    if (!info.connect(command))
        return {};
    connectInternalCancelSystem(command);
    command->setStartingInfo(title);
    return pointer;
}

QSharedPointer<AllDataBulkReceiveCommand> KeyboardCommunicator::createAllDataBulkReceiveCommand(
    const ConnectInfo &info)
{
    const data::KeyboardInfo *model = data::KeyboardInfo::sm_nowKeyboard;
    // The buffer is parented to the command, so it is deleted together with the command.
    auto *buffer = new QBuffer;
    auto *command = new AllDataBulkReceiveCommand(deviceHandler(), buffer, nullptr);
    buffer->setParent(command);
    command->setAllDataBlockSizes(model->allDataBlockSizes());
    command->setLcdDataList(model->lcdResouceList(true));
    QSharedPointer<AllDataBulkReceiveCommand> pointer(command);
    if (!info.connect(command))
        return {};
    // Unlike the other create functions, this one fixes the starting title instead of taking it
    // from the caller.
    command->setStartingInfo(QStringLiteral("Receiving Backup Data"));
    return pointer;
}

QSharedPointer<AllDataBulkSendCommand> KeyboardCommunicator::createAllDataBulkSendCommand(const QByteArray &data,
                                                                                          const QString &title,
                                                                                          const ConnectInfo &info)
{
    const data::KeyboardInfo *model = data::KeyboardInfo::sm_nowKeyboard;
    auto *buffer = new QBuffer;
    buffer->setData(data);
    auto *command = new AllDataBulkSendCommand(deviceHandler(), buffer, nullptr);
    buffer->setParent(command);
    command->setAllDataBlockSizes(model->allDataBlockSizes());
    command->setLcdDataList(model->lcdResouceList(false));
    QSharedPointer<AllDataBulkSendCommand> pointer(command);
    if (!info.connect(command))
        return {};
    command->setStartingInfo(title);
    return pointer;
}

bool KeyboardCommunicator::beginBulkSend(const QList<BulkDumpData> &blocks, const QString &title,
                                         etc::GenericChecker *checker, UserDataCompareInfo &compare,
                                         const QString &lcdResource, ConnectInfo &info)
{
    return enqueueHeavyWired(createBulkSendCommand(blocks, title, checker, lcdResource, compare, info));
}

bool KeyboardCommunicator::beginBulkSend(const BulkDumpData &block, const QString &title,
                                         etc::GenericChecker *checker, UserDataCompareInfo &compare,
                                         const QString &lcdResource, ConnectInfo &info)
{
    return beginBulkSend(QList<BulkDumpData>{block}, title, checker, compare, lcdResource, info);
}

bool KeyboardCommunicator::beginBulkReceive(const QList<BulkDumpData> &blocks, const QString &title,
                                            UserDataCompareInfo &compare, ConnectInfo &info)
{
    return enqueueHeavyWired(createBulkReceiveCommand(blocks, title, compare, info));
}

bool KeyboardCommunicator::beginBulkReceive(const BulkDumpData &block, const QString &title,
                                            UserDataCompareInfo &compare, ConnectInfo &info)
{
    return beginBulkReceive(QList<BulkDumpData>{block}, title, compare, info);
}

bool KeyboardCommunicator::beginAllDataBulkReceive(ConnectInfo &info)
{
    QSharedPointer<AllDataBulkReceiveCommand> command = createAllDataBulkReceiveCommand(info);
    if (!command)
        return false;
    enqueueHeavy(command);
    return true;
}

bool KeyboardCommunicator::beginAllDataBulkSend(const QByteArray &data, const QString &title, ConnectInfo &info)
{
    QSharedPointer<AllDataBulkSendCommand> command = createAllDataBulkSendCommand(data, title, info);
    if (!command)
        return false;
    enqueueHeavy(command);
    return true;
}

bool KeyboardCommunicator::beginAllDataBulkSend(const QList<QByteArray> &bodies, const QString &title,
                                                ConnectInfo &info)
{
    // Bodies are joined in order and each size is recorded. Example: bodies of 3 and 5 bytes give
    // 8 bytes of data and sizes {3, 5}.
    QByteArray data;
    QList<unsigned int> sizes;
    for (const QByteArray &body : bodies) {
        data += body;
        sizes.append(unsigned(body.size()));
    }
    QSharedPointer<AllDataBulkSendCommand> command = createAllDataBulkSendCommand(data, title, info);
    if (!command)
        return false;
    // Set after the command exists and before enqueue, so the sizes are in place when it runs.
    command->setBodySizes(sizes);
    enqueueHeavy(command);
    return true;
}

bool KeyboardCommunicator::beginSdCardCommand(const CommandPointer &command, const QString &title,
                                              const ConnectInfo &info, bool conversion)
{
    const SdCardCommandFactory *factory = SdCardCommandFactory::instance();
    // This branch is also taken when a factory exists but returned a null command, so the warning
    // covers both cases.
    if (!factory || !command) {
        qWarning("No SD-card command factory is registered: the SD-card transfer is not started");
        return false;
    }
    AbstractCommand *target = command.data();
    // A conversion reports its share of all its steps, as a percentage.
    bool ok = info.connect(target, conversion ? SIGNAL(progress2(int,int)) : nullptr);
    // Conversions also get the factory's own cancel and suspend wiring. Its result joins ok with
    // the same ordering, so both connection steps always run.
    if (conversion)
        ok = factory->connectConversionControls(target, info.canceller, info.cancelSignal, info.suspender,
                                                info.suspendSignal)
             && ok;
    // On any failed connection nothing is queued and the starting info is left unset.
    if (!ok)
        return false;
    command->setStartingInfo(title);
    enqueueHeavy(command);
    return true;
}

// A plain copy is passed with conversion false, so the default progress relay is used.
bool KeyboardCommunicator::beginFileCopy(const QString &sourcePath, const QString &name, const QString &suffix,
                                         const QDir &destinationFolder, quint64 byteLimit, const QString &title,
                                         ConnectInfo &info)
{
    const SdCardCommandFactory *factory = SdCardCommandFactory::instance();
    const CommandPointer command =
        factory ? factory->createFileCopy(sourcePath, name, suffix, destinationFolder, byteLimit) : CommandPointer();
    return beginSdCardCommand(command, title, info, false);
}

bool KeyboardCommunicator::beginWaveFileCopyToSd(const QString &sourcePath, const QDir &cardFolder,
                                                 int playOnlyIndex, quint64 byteLimit, const QString &title,
                                                 ConnectInfo &info)
{
    const SdCardCommandFactory *factory = SdCardCommandFactory::instance();
    const CommandPointer command =
        factory ? factory->createWaveFileCopyToSd(sourcePath, cardFolder, playOnlyIndex, byteLimit)
                : CommandPointer();
    return beginSdCardCommand(command, title, info, true);
}

bool KeyboardCommunicator::beginRecordedAudioExport(const QString &cardFilePath, const QString &exportName,
                                                    const QDir &exportFolder, quint64 byteLimit,
                                                    const QString &title, ConnectInfo &info)
{
    const SdCardCommandFactory *factory = SdCardCommandFactory::instance();
    const CommandPointer command =
        factory ? factory->createRecordedAudioExport(cardFilePath, exportName, exportFolder, byteLimit)
                : CommandPointer();
    return beginSdCardCommand(command, title, info, true);
}

// Queues on the Heavy level directly. It neither wires the internal cancel nor reopens the series
// as enqueueHeavyWired does.
bool KeyboardCommunicator::beginFileCommand(const CommandPointer &command, const QString &title,
                                            ConnectInfo &info)
{
    if (!command || !info.connect(command.data()))
        return false;
    command->setStartingInfo(title);
    enqueue(command, CommandQueue::Heavy);
    emit newHeavyCommandRegistered();
    return true;
}

bool KeyboardCommunicator::registerMultipleBulkSendEndCommand(Category category, unsigned int number)
{
    // An end command is refused while heavy work is still queued or a bulk dump is running.
    if (!queue().isEmpty(CommandQueue::Heavy) || BulkDumpCommand::existRunningBulkDumpCommand())
        return false;
    // exchange returns the previous flag, so only the first call after the series reopens gets
    // past this point.
    if (m_seriesEnded.exchange(true))
        return false;
    registerMultipleBulkSendEndCommandInternal(category, number, MemTypeUnset);
    return true;
}

QString KeyboardCommunicator::getModelName()
{
    // canWaitHere decides whether this thread may block; when it refuses, the result is an empty
    // string and nothing is queued.
    if (!canWaitHere())
        return {};
    KeyboardCommunicatorSupporter supporter(this);
    CommandPointer command = createModelNameCommand();
    // Watching starts before enqueue, so the result cannot arrive before the connections exist.
    supporter.watchString(command.data());
    enqueue(command, CommandQueue::ModelName);
    supporter.wait();
    return supporter.receivedString();
}

QList<unsigned int> KeyboardCommunicator::getDataSizes(Category category)
{
    if (!canWaitHere())
        return {};
    CommandPointer command = createDataSizesCommand(category);
    // An unknown range returns an empty list without queuing or waiting.
    if (!command)
        return {};
    KeyboardCommunicatorSupporter supporter(this);
    supporter.watchIntList(command.data());
    enqueue(command, CommandQueue::Normal);
    supporter.wait();
    return supporter.receivedList();
}

QString KeyboardCommunicator::getDataName(Category category, unsigned int number, MemType memType)
{
    const QVariant result = runAndWait(createPsDataCommand(category, number, memType), CommandQueue::Normal);
    AreaData data;
    // A failed or dropped command gives a variant that does not convert, and so an empty name.
    if (!recordFromVariant(result, data))
        return {};
    return data.name;
}

unsigned int KeyboardCommunicator::getRevision()
{
    // The bypass flag is saved and restored around the request, so callers keep whatever setting
    // they had.
    const bool previous = receiveSuppressionBypass();
    setReceiveSuppressionBypass(true);
    const QVector<unsigned int> values =
        receiveParameters(System, SystemParameterCommand::RevisionId, 0, 4, 0, {}, User);
    setReceiveSuppressionBypass(previous);
    bool ok = false;
    // Values become characters up to the first 0. Example: {0x31, 0x30, 0x32, 0} gives "102" and
    // so 102; any text that is not a number gives 0.
    const unsigned int revision = IndividualParameterCommand::vectorToString(values).toUInt(&ok);
    return ok ? revision : 0;
}

// ---------------------------------------------------------------------------------

struct KeyboardCommunicatorSupporter::State {
    // Shared between the blocking thread and the emitting thread; each field is touched only under
    // this mutex.
    mutable QMutex mutex;
    QWaitCondition condition;
    bool done = false;
    QString string;
    QList<unsigned int> list;

    // Unlike FinishWaiter, a later call overwrites the string and sets done again.
    void finishString(const QString &s)
    {
        QMutexLocker locker(&mutex);
        string = s;
        done = true;
        condition.wakeAll();
    }
    void finishList(const QVariant &v)
    {
        QMutexLocker locker(&mutex);
        // The list is kept only when the variant holds exactly QList<unsigned int>. An invalid
        // variant from a failed command gives an empty list.
        list = v.metaType() == QMetaType::fromType<QList<unsigned int>>() ? v.value<QList<unsigned int>>()
                                                                          : QList<unsigned int>();
        done = true;
        condition.wakeAll();
    }
    // Marks the wait done without touching string or list, so an earlier result stays readable.
    void finishEmpty()
    {
        QMutexLocker locker(&mutex);
        done = true;
        condition.wakeAll();
    }
};

// No QObject parent; the supporter lives on the caller's stack for the time of one blocking
// request.
KeyboardCommunicatorSupporter::KeyboardCommunicatorSupporter(KeyboardCommunicator *communicator)
    : QObject(nullptr)
    , m_communicator(communicator)
    , m_state(std::make_shared<State>())
{
}

KeyboardCommunicatorSupporter::~KeyboardCommunicatorSupporter() = default;

void KeyboardCommunicatorSupporter::watchString(AbstractCommand *command)
{
    // Each lambda holds its own copy of the shared State, so an emission that is still running
    // after wait() returns touches no freed memory.
    std::shared_ptr<State> state = m_state;
    connect(command, qOverload<QString>(&AbstractCommand::finished), command,
            [state](const QString &s) { state->finishString(s); }, Qt::DirectConnection);
    // A command whose result is not a string never emits finished(QString).
    connect(command, qOverload<QVariant>(&AbstractCommand::finished), command, [state](const QVariant &) {
        // Ends the wait for commands whose only report is finished(QVariant).
        state->finishEmpty();
    }, Qt::DirectConnection);
    // A dropped command never finishes, so this connection is what ends the wait in that case.
    connect(command, &AbstractCommand::dropped, command, [state] { state->finishEmpty(); }, Qt::DirectConnection);
}

void KeyboardCommunicatorSupporter::watchIntList(AbstractCommand *command)
{
    std::shared_ptr<State> state = m_state;
    connect(command, qOverload<QVariant>(&AbstractCommand::finished), command,
            [state](const QVariant &v) { state->finishList(v); }, Qt::DirectConnection);
    // A dropped command leaves the list empty.
    connect(command, &AbstractCommand::dropped, command, [state] { state->finishEmpty(); }, Qt::DirectConnection);
}

// Blocks with no timeout until one of the watched signals or a slot sets done.
void KeyboardCommunicatorSupporter::wait()
{
    QMutexLocker locker(&m_state->mutex);
    while (!m_state->done)
        m_state->condition.wait(&m_state->mutex);
}

QString KeyboardCommunicatorSupporter::receivedString() const
{
    QMutexLocker locker(&m_state->mutex);
    return m_state->string;
}

QList<unsigned int> KeyboardCommunicatorSupporter::receivedList() const
{
    QMutexLocker locker(&m_state->mutex);
    return m_state->list;
}

// Lets a sender connected by slot name feed the same state as the lambdas do.
void KeyboardCommunicatorSupporter::stringSlot(QString s)
{
    m_state->finishString(s);
}

void KeyboardCommunicatorSupporter::IntListSlot(QVariant v)
{
    m_state->finishList(v);
}

}  // namespace kyv::vyro::comm

#include "moc_keyboardcommunicator.cpp"
