#pragma once

#include "base/types/commandrecords.h"
#include "comm/abstractcommand.h"
#include "comm/keyboardcommunicatorted.h"

#include <QDir>
#include <QList>
#include <QObject>
#include <QString>
#include <QVariant>

#include <atomic>
#include <functional>

namespace kyv::vyro::etc {
class GenericChecker;
}

namespace kyv::vyro::comm {

class AllDataBulkReceiveCommand;
class AllDataBulkSendCommand;
class BulkReceiveCommand;
class BulkSendCommand;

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
    //
    // Every begin call returns false, with a warning naming the signal and slot, when a
    // name does not connect; it then queues nothing, since the caller would never learn
    // the command's end.
    struct ConnectInfo {
        QObject *receiver = nullptr;
        const char *startedSlot = nullptr;
        const char *finishedSlot = nullptr;
        const char *progressSlot = nullptr;
        QObject *canceller = nullptr;
        const char *cancelSignal = nullptr;
        QObject *suspender = nullptr;
        const char *suspendSignal = nullptr;

        // Makes every connection it can; false when one of them failed.
        // progressSignal: a progress signal other than progress(int,int), connected as it
        // is (progress(int,int) itself reaches the receiver through a ProgressRelay).
        bool connect(AbstractCommand *command, const char *progressSignal = nullptr) const;
    };

    // First and last area number of the data category that serves a parameter-set
    // category on the current model; false when the category has no data category.
    using AreaRangeProvider = std::function<bool(sysex::PS::Category, unsigned int &first, unsigned int &last)>;

    explicit KeyboardCommunicator(QObject *parent = nullptr);
    ~KeyboardCommunicator() override;

    static KeyboardCommunicator *instance();

    // Replaces the area lookup beginDataSizesGetting uses; an empty provider restores the
    // default, which asks the current model for the areas of the category's data category.
    static void setAreaRangeProvider(AreaRangeProvider provider);

    bool beginModelNameGetting(QObject *receiver, const char *finishedSlot,
                               Qt::ConnectionType type = Qt::AutoConnection);
    bool beginPsDataGetting(sysex::PS::Category category, unsigned int number, sysex::PS::MemType memType,
                            QObject *receiver, const char *finishedSlot,
                            CommandQueue::Priority level = CommandQueue::Normal,
                            Qt::ConnectionType type = Qt::AutoConnection);
    // Queues nothing for a category without data category (and returns true).
    bool beginDataSizesGetting(sysex::PS::Category category, QObject *receiver, const char *finishedSlot,
                               Qt::ConnectionType type = Qt::AutoConnection);
    bool beginCategoryMemoryGetting(sysex::PS::Category category, const QVariant &request, QObject *receiver,
                                    const char *finishedSlot);

    // Bulk transfers, heavy: queued at level 4, joined to the cancel net, announced with
    // newHeavyCommandRegistered(). The blocks go in the order of the list.
    bool beginBulkSend(const QList<BulkDumpData> &blocks, const QString &title, etc::GenericChecker *checker,
                       UserDataCompareInfo &compare, const QString &lcdResource, ConnectInfo &info);
    bool beginBulkSend(const BulkDumpData &block, const QString &title, etc::GenericChecker *checker,
                       UserDataCompareInfo &compare, const QString &lcdResource, ConnectInfo &info);
    bool beginBulkReceive(const QList<BulkDumpData> &blocks, const QString &title, UserDataCompareInfo &compare,
                          ConnectInfo &info);
    bool beginBulkReceive(const BulkDumpData &block, const QString &title, UserDataCompareInfo &compare,
                          ConnectInfo &info);
    // The all-data backup (receive) and restore (send) of the current model. The backup
    // delivers the whole stream as the data of its BulkReceiveCommandResult; the restore
    // takes the same stream. Wrapping it into a backup file is the caller's business.
    bool beginAllDataBulkReceive(ConnectInfo &info);
    bool beginAllDataBulkSend(const QByteArray &data, const QString &title, ConnectInfo &info);
    // The same from the bodies of a backup file, one per block: a body whose size is not
    // its block's makes the restore fail with error 3 before anything is sent.
    bool beginAllDataBulkSend(const QList<QByteArray> &bodies, const QString &title, ConnectInfo &info);

    // The SD-card file commands, heavy like the bulk transfers though they talk no MIDI:
    // a plain copy into a folder under a free name (progress(int,int)), a WAV file
    // converted onto the card, and a card recording exported to a WAV file (both report
    // progress2(percent, 100) to the progress slot, and their cancel and suspend also
    // reach the running audio conversion). The cancel signal is connected directly, so
    // that it reaches a command busy on the worker. The commands come from the factory
    // the file layer registers; without one nothing is queued and the call returns false.
    bool beginFileCopy(const QString &sourcePath, const QString &name, const QString &suffix,
                       const QDir &destinationFolder, quint64 byteLimit, const QString &title, ConnectInfo &info);
    bool beginWaveFileCopyToSd(const QString &sourcePath, const QDir &cardFolder, int playOnlyIndex,
                               quint64 byteLimit, const QString &title, ConnectInfo &info);
    bool beginRecordedAudioExport(const QString &cardFilePath, const QString &exportName, const QDir &exportFolder,
                                  quint64 byteLimit, const QString &title, ConnectInfo &info);
    // A file command of a page (an edit of an SD card's directory file), queued as heavy
    // behind the SD-card transfers so that it runs on the worker in turn with them and
    // never beside one. It stays out of the cancel net: another transfer's failure does
    // not drop it, and its own failure drops nothing else. False when a name of the
    // record does not connect; nothing is queued then.
    bool beginFileCommand(const CommandPointer &command, const QString &title, ConnectInfo &info);

    // Builders of the begin calls: wired and carrying their starting information, not
    // queued (tests adjust their timing before queuing them). Null when a connection of
    // the record failed.
    QSharedPointer<BulkSendCommand> createBulkSendCommand(const QList<BulkDumpData> &blocks, const QString &title,
                                                          etc::GenericChecker *checker, const QString &lcdResource,
                                                          UserDataCompareInfo &compare, ConnectInfo &info);
    QSharedPointer<BulkReceiveCommand> createBulkReceiveCommand(const QList<BulkDumpData> &blocks,
                                                                const QString &title, UserDataCompareInfo &compare,
                                                                ConnectInfo &info);
    QSharedPointer<AllDataBulkReceiveCommand> createAllDataBulkReceiveCommand(const ConnectInfo &info);
    QSharedPointer<AllDataBulkSendCommand> createAllDataBulkSendCommand(const QByteArray &data, const QString &title,
                                                                        const ConnectInfo &info);

    // Ends a series of bulk sessions (EBS at level 0), unless a heavy command still waits
    // or a bulk command runs: then only that one's finish may end the series. A series is
    // ended once: when the transfers ran faster than their finishes reached the caller,
    // the later finishes find it ended already. Returns whether the end was queued.
    bool registerMultipleBulkSendEndCommand(sysex::PS::Category category, unsigned int number);

    // Blocking calls (GUI thread; no events are processed while they wait).
    QString getModelName();
    // Empty on failure, and at once for a category without data category.
    QList<unsigned int> getDataSizes(sysex::PS::Category category);
    QString getDataName(sysex::PS::Category category, unsigned int number, sysex::PS::MemType memType);
    unsigned int getRevision();

private:
    void enqueueHeavy(const CommandPointer &command);
    // Queues a heavy command that is already wired to the internal cancel (the bulk
    // create functions do that) and opens the series it joins; false, queuing nothing,
    // for none.
    bool enqueueHeavyWired(const CommandPointer &command);

    // Whether the series of bulk transfers queued last has been ended.
    std::atomic<bool> m_seriesEnded{false};
    bool beginSdCardCommand(const CommandPointer &command, const QString &title, const ConnectInfo &info,
                            bool conversion);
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
