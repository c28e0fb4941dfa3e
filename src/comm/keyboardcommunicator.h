#pragma once

#include "comm/abstractcommand.h"
#include "comm/keyboardcommunicatorted.h"

#include <QList>
#include <QObject>
#include <QString>
#include <QVariant>

#include <functional>

namespace kyv::vyro::comm {

// The asynchronous facade of the communicator, for the librarian pages: each begin call
// builds a command, wires its signals to the caller's slots, queues it and returns at
// once. A few calls block on such a command instead. The process's one communicator is
// of this class.
class KeyboardCommunicator : public kyv::ted::comm::KeyboardCommunicatorTed
{
    Q_OBJECT

public:
    // Where a command's reports go, and who may cancel or suspend it. Slot and signal
    // names are in the form the string-based connect takes (SLOT(...), SIGNAL(...)).
    // Null receivers, cancellers, suspenders or names are skipped.
    struct ConnectInfo {
        QObject *receiver = nullptr;
        const char *startedSlot = nullptr;
        const char *finishedSlot = nullptr;
        const char *progressSlot = nullptr;
        QObject *canceller = nullptr;
        const char *cancelSignal = nullptr;
        QObject *suspender = nullptr;
        const char *suspendSignal = nullptr;

        void connect(AbstractCommand *command) const;
    };

    // First and last area number of the data category that serves a parameter-set
    // category on the current model; false when the category has no data category.
    using AreaRangeProvider = std::function<bool(sysex::PS::Category, unsigned int &first, unsigned int &last)>;

    explicit KeyboardCommunicator(QObject *parent = nullptr);
    ~KeyboardCommunicator() override;

    static KeyboardCommunicator *instance();

    // Installs the area lookup beginDataSizesGetting uses (the model descriptions and
    // data categories provide it at start-up). Without one, no category has data.
    static void setAreaRangeProvider(AreaRangeProvider provider);

    void beginModelNameGetting(QObject *receiver, const char *finishedSlot,
                               Qt::ConnectionType type = Qt::AutoConnection);
    void beginPsDataGetting(sysex::PS::Category category, unsigned int number, sysex::PS::MemType memType,
                            QObject *receiver, const char *finishedSlot,
                            CommandQueue::Priority level = CommandQueue::Normal,
                            Qt::ConnectionType type = Qt::AutoConnection);
    // Queues nothing for a category without data category.
    void beginDataSizesGetting(sysex::PS::Category category, QObject *receiver, const char *finishedSlot,
                               Qt::ConnectionType type = Qt::AutoConnection);
    void beginCategoryMemoryGetting(sysex::PS::Category category, const QVariant &request, QObject *receiver,
                                    const char *finishedSlot);

    // The bulk transfers (beginBulkSend, beginBulkReceive and their builders) and the
    // end of a bulk series are added with the bulk session commands.

    // Blocking calls (GUI thread; no events are processed while they wait).
    QString getModelName();
    // Empty on failure, and at once for a category without data category.
    QList<unsigned int> getDataSizes(sysex::PS::Category category);
    QString getDataName(sysex::PS::Category category, unsigned int number, sysex::PS::MemType memType);
    unsigned int getRevision();

private:
    CommandPointer createModelNameCommand();
    CommandPointer createPsDataCommand(sysex::PS::Category category, unsigned int number,
                                       sysex::PS::MemType memType);
    CommandPointer createDataSizesCommand(sysex::PS::Category category);
};

// Receives the outcome of one blocking call of the librarian facade: created for the
// call and deleted after it. Its done flag and received values are handed from the
// worker thread to the waiting thread under a lock, and a condition wakes the waiter.
class KeyboardCommunicatorSupporter : public QObject
{
    Q_OBJECT

public:
    explicit KeyboardCommunicatorSupporter(KeyboardCommunicator *communicator);

    KeyboardCommunicator *communicator() const { return m_communicator; }
    ~KeyboardCommunicatorSupporter() override;

    // Connects the command's finished(QString) or finished(QVariant) (as a size list) and
    // its dropped() to this supporter, without referring to the supporter object, so that
    // it may be deleted as soon as wait() returns.
    void watchString(AbstractCommand *command);
    void watchIntList(AbstractCommand *command);

    void wait();
    bool isDone() const;
    QString receivedString() const;
    QList<unsigned int> receivedList() const;

public slots:
    void stringSlot(QString s);
    void IntListSlot(QVariant v);

private:
    struct State;
    KeyboardCommunicator *m_communicator;
    std::shared_ptr<State> m_state;
};

}  // namespace kyv::vyro::comm
