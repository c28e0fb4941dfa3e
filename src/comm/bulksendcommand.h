#pragma once

#include "comm/bulkdumpcommand.h"

namespace kyv::vyro::etc {
class GenericChecker;
}

namespace kyv::vyro::comm {

// Writes one or more items into keyboard areas in one bulk session: checks that bulk
// sessions are enabled, optionally that the target still holds what the caller saw,
// asks before replacing stored data, checks the room for each item, sends the display
// image, then every item packet by packet. The keyboard's session stays open; the
// caller ends it (MultipleBulkSendEndCommand) or rejects it (RejectCommand).
class BulkSendCommand : public BulkDumpCommand
{
    Q_OBJECT

public:
    BulkSendCommand(midi::DeviceHandler *handler, sysex::PS::Category category, unsigned int number,
                    QIODevice *device, QObject *parent = nullptr);
    ~BulkSendCommand() override;

    bool canceled() const override;
    void mainProcess() override;
    QVariant result() const override;
    bool checkAppendixValidCondition(const BulkDumpBlock &block) const override;

    virtual void processInitial();
    virtual void processWaitAck();
    virtual void processWaitAckToEss();
    virtual void processSendHbsOnWaitAck();
    // The first packet left of the block as an HBS, counted once, from the worker or
    // from where the ACK arrived.
    void sendFirstPacket(bool onArrival);
    void processStartNextSubsession() override;
    virtual void processFailed();
    virtual void processEnd();
    virtual bool checkDataSize(sysex::PS::Category category, sysex::PS::MemType memType, unsigned int number,
                               QByteArray data);
    virtual bool checkDataExist();

    void getUserDataCompareInfo(UserDataCompareInfo &info);

    // Asked before stored data is replaced; not owned.
    void setChecker(etc::GenericChecker *checker) { m_checker = checker; }
    etc::GenericChecker *checker() const { return m_checker; }
    // Keep-alive period while suspended (256 ms) and the pause after a resume (64 ms).
    int suspendKeepAlive() const { return m_suspendKeepAlive; }
    int resumePause() const { return m_resumePause; }
    void setSuspendTiming(int keepAliveMs, int resumePauseMs)
    {
        m_suspendKeepAlive = keepAliveMs;
        m_resumePause = resumePauseMs;
    }

private slots:
    void sendExi();

protected:
    // A packet's ACK while more packets of the block remain: the next packet, sent from
    // the receive thread.
    bool stepOnArrival(const QByteArray &message) override;
    // The keyboard answered SBS or a packet with ERR: smaller packets, or the reject
    // when that already happened three times in a row.
    void processKeyboardErr();
    // The own item and the further items in the session's order.
    QList<BulkDumpData> orderedItems(const QByteArray &ownData) const;
    // True, and the command failed with DataChanged, when the keyboard's item is no
    // longer the one the user chose from (its existence, name or size differ).
    bool failIfUserDataChanged(const UserDataCompareInfo &now);

    etc::GenericChecker *m_checker = nullptr;
    int m_lcdWait = 0;
    int m_suspendKeepAlive = 256;
    int m_resumePause = 64;
};

}  // namespace kyv::vyro::comm
