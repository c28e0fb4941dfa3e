#pragma once

#include "catalogue/psutility.h"
#include "comm/basekeyboardcommunicator.h"
#include "comm/commandqueue.h"

#include <QByteArray>
#include <QVariant>
#include <QVector>

#include <atomic>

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

    // Bulk transfers of whole parameter sets (sendBulkData, receiveBulkData) and the
    // end of a bulk series are added with the bulk session commands.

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
    bool canWaitHere() const;

private:
    std::atomic<int> m_receiveSuppression{0};
    std::atomic<bool> m_suppressionBypass{false};
};

}  // namespace kyv::ted::comm
