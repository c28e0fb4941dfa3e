#include "comm/keyboardcommunicator.h"

#include "base/types/commandrecords.h"
#include "comm/areadatacommand.h"
#include "comm/categorymemorycommand.h"
#include "comm/datasizesgetcommand.h"
#include "comm/finishwaiter.h"
#include "comm/modelnamecommand.h"

#include <QMutex>
#include <QWaitCondition>

namespace kyv::vyro::comm {

using namespace sysex::PS;

namespace {

QMutex s_providerMutex;
KeyboardCommunicator::AreaRangeProvider &areaRangeProvider()
{
    static KeyboardCommunicator::AreaRangeProvider provider;
    return provider;
}

bool areaRange(Category category, unsigned int &first, unsigned int &last)
{
    KeyboardCommunicator::AreaRangeProvider provider;
    {
        QMutexLocker locker(&s_providerMutex);
        provider = areaRangeProvider();
    }
    return provider && provider(category, first, last);
}

}  // namespace

void KeyboardCommunicator::ConnectInfo::connect(AbstractCommand *command) const
{
    if (receiver) {
        if (startedSlot)
            QObject::connect(command, SIGNAL(started(QVariant)), receiver, startedSlot);
        if (finishedSlot)
            QObject::connect(command, SIGNAL(finished(QVariant)), receiver, finishedSlot);
        if (progressSlot)
            QObject::connect(command, SIGNAL(progress(int,int)), receiver, progressSlot);
    }
    if (canceller && cancelSignal)
        QObject::connect(canceller, cancelSignal, command, SLOT(cancel()));
    if (suspender && suspendSignal)
        QObject::connect(suspender, suspendSignal, command, SLOT(setSuspended(bool)));
    if (canceller && canceller->metaObject()->indexOfSlot("disableCancel()") >= 0)
        QObject::connect(command, SIGNAL(disableCancelRequested()), canceller, SLOT(disableCancel()));
}

KeyboardCommunicator::KeyboardCommunicator(QObject *parent)
    : KeyboardCommunicatorTed(parent)
{
    registerCommandRecordTypes();
}

KeyboardCommunicator::~KeyboardCommunicator() = default;

KeyboardCommunicator *KeyboardCommunicator::instance()
{
    return qobject_cast<KeyboardCommunicator *>(instanceOrCreate([] { return new KeyboardCommunicator(nullptr); }));
}

void KeyboardCommunicator::setAreaRangeProvider(AreaRangeProvider provider)
{
    QMutexLocker locker(&s_providerMutex);
    areaRangeProvider() = std::move(provider);
}

CommandPointer KeyboardCommunicator::createModelNameCommand()
{
    return CommandPointer(new ModelNameCommand(deviceHandler(), nullptr));
}

CommandPointer KeyboardCommunicator::createPsDataCommand(Category category, unsigned int number, MemType memType)
{
    auto *command = new AreaDataCommand(deviceHandler(), nullptr);
    command->setRequest(category, number, memType);
    return CommandPointer(command);
}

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

void KeyboardCommunicator::beginModelNameGetting(QObject *receiver, const char *finishedSlot,
                                                 Qt::ConnectionType type)
{
    CommandPointer command = createModelNameCommand();
    if (receiver && finishedSlot)
        connect(command.data(), SIGNAL(finished(QString)), receiver, finishedSlot, type);
    enqueue(command, CommandQueue::ModelName);
}

void KeyboardCommunicator::beginPsDataGetting(Category category, unsigned int number, MemType memType,
                                              QObject *receiver, const char *finishedSlot,
                                              CommandQueue::Priority level, Qt::ConnectionType type)
{
    CommandPointer command = createPsDataCommand(category, number, memType);
    if (receiver && finishedSlot)
        connect(command.data(), SIGNAL(finished(QVariant)), receiver, finishedSlot, type);
    enqueue(command, level);
}

void KeyboardCommunicator::beginDataSizesGetting(Category category, QObject *receiver, const char *finishedSlot,
                                                 Qt::ConnectionType type)
{
    CommandPointer command = createDataSizesCommand(category);
    if (!command)
        return;
    if (receiver && finishedSlot)
        connect(command.data(), SIGNAL(finished(QVariant)), receiver, finishedSlot, type);
    enqueue(command, CommandQueue::Normal);
}

void KeyboardCommunicator::beginCategoryMemoryGetting(Category category, const QVariant &request,
                                                      QObject *receiver, const char *finishedSlot)
{
    auto *memory = new CategoryMemoryCommand(deviceHandler(), nullptr);
    memory->setCategory(category);
    CommandPointer command(memory);
    if (receiver && finishedSlot)
        connect(command.data(), SIGNAL(finished(QVariant)), receiver, finishedSlot);
    command->setStartingInfo(request);
    enqueue(command, CommandQueue::Normal);
}

QString KeyboardCommunicator::getModelName()
{
    if (!canWaitHere())
        return {};
    KeyboardCommunicatorSupporter supporter(this);
    CommandPointer command = createModelNameCommand();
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
    if (!recordFromVariant(result, data))
        return {};
    return data.name;
}

unsigned int KeyboardCommunicator::getRevision()
{
    const bool previous = receiveSuppressionBypass();
    setReceiveSuppressionBypass(true);
    const QVector<unsigned int> values =
        receiveParameters(System, SystemParameterCommand::RevisionId, 0, 4, 0, {}, User);
    setReceiveSuppressionBypass(previous);
    bool ok = false;
    const unsigned int revision = IndividualParameterCommand::vectorToString(values).toUInt(&ok);
    return ok ? revision : 0;
}

// ---------------------------------------------------------------------------------

struct KeyboardCommunicatorSupporter::State {
    mutable QMutex mutex;
    QWaitCondition condition;
    bool done = false;
    QString string;
    QList<unsigned int> list;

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
        list = v.metaType() == QMetaType::fromType<QList<unsigned int>>() ? v.value<QList<unsigned int>>()
                                                                          : QList<unsigned int>();
        done = true;
        condition.wakeAll();
    }
    void finishEmpty()
    {
        QMutexLocker locker(&mutex);
        done = true;
        condition.wakeAll();
    }
};

KeyboardCommunicatorSupporter::KeyboardCommunicatorSupporter(KeyboardCommunicator *communicator)
    : QObject(nullptr)
    , m_communicator(communicator)
    , m_state(std::make_shared<State>())
{
}

KeyboardCommunicatorSupporter::~KeyboardCommunicatorSupporter() = default;

void KeyboardCommunicatorSupporter::watchString(AbstractCommand *command)
{
    std::shared_ptr<State> state = m_state;
    connect(command, qOverload<QString>(&AbstractCommand::finished), command,
            [state](const QString &s) { state->finishString(s); }, Qt::DirectConnection);
    // A command whose result is not a string never emits finished(QString).
    connect(command, qOverload<QVariant>(&AbstractCommand::finished), command, [state](const QVariant &) {
        state->finishEmpty();
    }, Qt::DirectConnection);
    connect(command, &AbstractCommand::dropped, command, [state] { state->finishEmpty(); }, Qt::DirectConnection);
}

void KeyboardCommunicatorSupporter::watchIntList(AbstractCommand *command)
{
    std::shared_ptr<State> state = m_state;
    connect(command, qOverload<QVariant>(&AbstractCommand::finished), command,
            [state](const QVariant &v) { state->finishList(v); }, Qt::DirectConnection);
    connect(command, &AbstractCommand::dropped, command, [state] { state->finishEmpty(); }, Qt::DirectConnection);
}

void KeyboardCommunicatorSupporter::wait()
{
    QMutexLocker locker(&m_state->mutex);
    while (!m_state->done)
        m_state->condition.wait(&m_state->mutex);
}

bool KeyboardCommunicatorSupporter::isDone() const
{
    QMutexLocker locker(&m_state->mutex);
    return m_state->done;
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

void KeyboardCommunicatorSupporter::stringSlot(QString s)
{
    m_state->finishString(s);
}

void KeyboardCommunicatorSupporter::IntListSlot(QVariant v)
{
    m_state->finishList(v);
}

}  // namespace kyv::vyro::comm
