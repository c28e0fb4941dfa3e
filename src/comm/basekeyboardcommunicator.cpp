#include "comm/basekeyboardcommunicator.h"

#include "midi/devicehandler.h"

#include <QCoreApplication>
#include <QList>

namespace kyv::vyro::comm {

std::atomic<QObject *> BaseKeyboardCommunicator::s_instance{nullptr};
QRecursiveMutex BaseKeyboardCommunicator::s_instanceMutex;

BaseKeyboardCommunicator::BaseKeyboardCommunicator(QObject *parent)
    : QObject(parent)
{
    m_deviceHandler = new midi::DeviceHandler(nullptr);
    m_connected.store(m_deviceHandler->open());
    m_thread = new CommunicationThread(nullptr);
    m_thread->start(QThread::InheritPriority);
}

BaseKeyboardCommunicator::~BaseKeyboardCommunicator()
{
    shutdown();
    // A worker left blocked past its limit may still reach the device handler when its
    // command returns: both are then kept for the rest of the program.
    const bool ended = CommunicationThread::dispose(m_thread);
    m_thread = nullptr;
    if (!ended) {
        // Kept reachable for the rest of the program, as the worker is.
        static auto *kept = new QList<midi::DeviceHandler *>;
        kept->append(m_deviceHandler);
        m_deviceHandler = nullptr;
    }
    if (m_deviceHandler) {
        m_deviceHandler->close();
        delete m_deviceHandler;
        m_deviceHandler = nullptr;
    }
    QObject *self = this;
    s_instance.compare_exchange_strong(self, nullptr);
}

void BaseKeyboardCommunicator::shutdown()
{
    if (m_thread)
        m_thread->shutdown();
}

void BaseKeyboardCommunicator::close()
{
    m_deviceHandler->close();
    m_connected.store(false);
}

bool BaseKeyboardCommunicator::reopenDevice()
{
    queue().clear();
    m_connected.store(m_deviceHandler->open());
    return m_connected.load();
}

bool BaseKeyboardCommunicator::reopenDevice(const QString &in, const QString &out)
{
    queue().clear();
    m_connected.store(m_deviceHandler->open(in, out));
    return m_connected.load();
}

void BaseKeyboardCommunicator::connectInternalCancelSystem(AbstractCommand *command)
{
    connect(command, &AbstractCommand::cancelRequested, this,
            &BaseKeyboardCommunicator::cancelRequestedFromCommand, Qt::DirectConnection);
    connect(this, &BaseKeyboardCommunicator::cancelRequestedFromCommand, command,
            &AbstractCommand::cancel, Qt::DirectConnection);
}

void BaseKeyboardCommunicator::enqueue(const CommandPointer &command, int level)
{
    CommandPointer c = command;
    c->setReplyTimeout(m_replyTimeout.load());
    queue().enqueue(c, level);
}

void BaseKeyboardCommunicator::adoptAsApplicationChild(QObject *object)
{
    QCoreApplication *app = QCoreApplication::instance();
    if (!app)
        return;
    if (object->thread() != app->thread()) {
        // Created on another thread: hand the communicator and its device handler to the
        // application's thread, where they live from now on.
        if (auto *base = qobject_cast<BaseKeyboardCommunicator *>(object))
            if (base->m_deviceHandler)
                base->m_deviceHandler->moveToThread(app->thread());
        object->moveToThread(app->thread());
    }
    object->setParent(app);
}

}  // namespace kyv::vyro::comm

#include "moc_basekeyboardcommunicator.cpp"
