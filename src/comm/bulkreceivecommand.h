#pragma once

#include "comm/bulksendcommand.h"

namespace kyv::vyro::comm {

// Reads one or more items out of keyboard areas in one bulk session. The display image
// leads the session as a block the computer sends (the send steps); every item is then
// its own sub-session in which the keyboard sends the packets. Each item's bytes are
// checked against the size the keyboard announced as they arrive. The result is a
// BulkReceiveCommandResult; a failed, canceled or timed-out command delivers the
// failure record with its error code.
class BulkReceiveCommand : public BulkSendCommand
{
    Q_OBJECT

public:
    BulkReceiveCommand(midi::DeviceHandler *handler, sysex::PS::Category category, unsigned int number,
                       QIODevice *device, QObject *parent = nullptr);
    ~BulkReceiveCommand() override;

    void mainProcess() override;
    QVariant result() const override;
    bool checkAppendixValidCondition(const BulkDumpBlock &block) const override;
    void processInitial() override;
    void processStartNextSubsession() override;
    void processFailed() override;
    void processEnd() override;

    virtual void processWaitAckToSbs();
    virtual void processWaitHbs();
    virtual void processResponseHbsOnWaitHbs(QByteArray &reply);
    virtual void processResponseEssOnWaitHbs(QByteArray &reply);

    QString getDataName();
    void processEndProc(BulkReceiveCommandResult &result);

protected:
    // A packet of the current Receive block: stored and acknowledged on the receive
    // thread. Send blocks (the display image) take the send step.
    bool stepOnArrival(const QByteArray &message) override;
    // The ACK of a stored packet, the rest of the packet step.
    // A good packet's bytes to the device, the counts, the packet kept, progress; false
    // (nothing counted) when the device does not take the bytes.
    bool storePacket(const QByteArray &data, const QByteArray &packet);
    void acknowledgePacket();
    BulkReceiveCommandResult failureRecord() const;
    // Ends the session after the keyboard sent other than it announced.
    void failOnSizeMismatch();
    // Opens the device the received bytes go to, from its start; false (Unexpected,
    // Failed) when it cannot be opened for writing.
    bool openReceiveDevice();

    QList<unsigned int> m_receiveSizes;
    // Bytes of the current Receive block collected so far.
    qint64 m_blockReceived = 0;
    // The last packet of the current block taken, as it came over the wire.
    QByteArray m_lastPacket;
    // The packet taken after we asked for a repeat of it: its other copy (the late
    // original, or the repeat) may still come and is then dropped, not stored again.
    QByteArray m_secondCopyOf;
};

}  // namespace kyv::vyro::comm
