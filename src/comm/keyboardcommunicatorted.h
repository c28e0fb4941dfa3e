#pragma once

#include "base/types/commandrecords.h"
#include "catalogue/psutility.h"
#include "comm/basekeyboardcommunicator.h"
#include "comm/commandqueue.h"

#include <QByteArray>
#include <QVariant>
#include <QVector>

#include <atomic>
#include <functional>

namespace kyv::vyro::etc {
class GenericChecker;
}


namespace kyv::vyro::comm {
class BulkReceiveCommand;
class BulkSendCommand;
}

namespace kyv::vyro::sysex {
class IPREncoder;
class IPSEncoder;
}

namespace kyv::ted::comm {

// The blocking facade of the communicator, for the editor pages: single values are sent
// without waiting; requests block the calling thread (without processing events) until
// the worker has the answer. Blocking calls must not be made on the worker thread; they
// fail at once there instead of waiting for a command only the worker could run.
class KeyboardCommunicatorTed : public kyv::vyro::comm::BaseKeyboardCommunicator
{
    Q_OBJECT

public:
    using Category = kyv::vyro::sysex::PS::Category;
    using MemType = kyv::vyro::sysex::PS::MemType;
    using Priority = kyv::vyro::comm::CommandQueue::Priority;

    explicit KeyboardCommunicatorTed(QObject *parent = nullptr);
    ~KeyboardCommunicatorTed() override;

    // The one communicator (always of the librarian facade's class, so that both facades
    // reach the same queue, thread and devices).
    static KeyboardCommunicatorTed *instance();

    // What a blocking request on the application's main thread does while it waits: once
    // when the request is queued and then after every `s_waitingSliceMs` without an
    // answer. The GUI installs a hook that keeps the window alive behind its waiting
    // window (window-system events and paints; no input, nothing re-entered). None: the
    // thread just waits. Returns the hook it replaces, for a scoped hook to put back.
    using WaitingHook = std::function<void()>;
    static WaitingHook setWaitingHook(WaitingHook hook);
    static int s_waitingSliceMs;

    // While the counter is above 0 (and the bypass is clear), parameter requests return
    // at once with nothing. Locks nest.
    void lock_receiveParameter();
    void unlock_receiveParameter();
    bool isLocked_receiveParameter() const;
    void setReceiveSuppressionBypass(bool on) { m_suppressionBypass.store(on); }
    bool receiveSuppressionBypass() const { return m_suppressionBypass.load(); }

    void sendParameter(Category category, unsigned short id, unsigned int value, unsigned short index,
                       unsigned short setNumber, QVector<unsigned short> blockNumbers, MemType memType);
    void sendParameters(Category category, unsigned short id, QVector<unsigned int> values, unsigned short index,
                        unsigned short setNumber, QVector<unsigned short> blockNumbers, MemType memType);
    void sendParameterInternal(kyv::vyro::sysex::IPSEncoder &encoder);

    unsigned int receiveParameter(Category category, unsigned short id, unsigned short index,
                                  unsigned short setNumber, QVector<unsigned short> blockNumbers, MemType memType,
                                  bool *ok = nullptr);
    unsigned int receiveParameter(bool *ok, Category category, unsigned short id);
    // `length` is the number of values minus 1.
    QVector<unsigned int> receiveParameters(Category category, unsigned short id, unsigned short index,
                                            unsigned short length, unsigned short setNumber,
                                            QVector<unsigned short> blockNumbers, MemType memType);
    QVector<unsigned int> receiveParameterInternal(kyv::vyro::sysex::IPREncoder &encoder,
                                                   QVector<unsigned short> &blockNumbers);

    // What the last blocking request that failed asked for ("the request for
    // PATCH_SG_PART_TONE_NUM", "the receive of category 2, area 0"); empty before any
    // failure. GUI thread, where the blocking requests are made.
    QString lastFailure() const { return m_lastFailure; }

    // Bulk transfers of whole parameter sets; the caller waits. Stored data is replaced
    // without asking. The end of the bulk series is queued after each, also after a
    // failure.
    bool sendBulkData(QList<kyv::vyro::comm::BulkDumpData> blocks);
    bool sendBulkData(Category category, QByteArray data, unsigned int number, MemType memType);
    // The blocks in the order asked, each with its received data; empty on failure.
    QList<kyv::vyro::comm::BulkDumpData> receiveBulkData(QList<kyv::vyro::comm::BulkDumpData> blocks);
    QByteArray receiveBulkData(Category category, unsigned int number, MemType memType);

    void registerMultipleBulkSendEndCommandInternal(Category category, unsigned int number, MemType memType);

    void registerRejectCommand(Category category, unsigned int number);
    void registerWaitCommand(unsigned int milliseconds, Priority level);

    void sendMidiMessage(QByteArray message);
    void sendResetAllController(int channel);
    void sendAllSoundOff(int channel);

    // Control-change message for `controller` on `channel` (clamped to 0..15), value 0.
    static QByteArray controlChangeMessage(int channel, unsigned char controller);

protected:
    // Queues `command` at `level` and blocks until it finished (or was dropped by a
    // queue clear); returns its result, invalid when it never ran. Fails at once, with
    // an invalid result and nothing queued, on the worker thread or when the worker is
    // not running.
    QVariant runAndWait(const kyv::vyro::comm::CommandPointer &command, int level);
    static WaitingHook &waitingHook();
    bool canWaitHere() const;

    // The one set-up of a bulk send (and of a bulk receive): the blocks travel in their
    // order, and the command's own block, whose category and number its result names,
    // is the first or the last of them. The data of the blocks other than the own one
    // ride along as its appendix. An empty list still gives a command, which fails with
    // "no valid block".
    kyv::vyro::comm::BulkSendCommand *newBulkSendCommand(const QList<kyv::vyro::comm::BulkDumpData> &blocks,
                                                         bool ownFirst, kyv::vyro::etc::GenericChecker *checker,
                                                         const QString &lcdResource);
    // Receives in the blocks' order into the last block; the others' data are dropped.
    kyv::vyro::comm::BulkReceiveCommand *newBulkReceiveCommand(const QList<kyv::vyro::comm::BulkDumpData> &blocks);

private:
    std::atomic<int> m_receiveSuppression{0};
    std::atomic<bool> m_suppressionBypass{false};
    QString m_lastFailure;
};

}  // namespace kyv::ted::comm
