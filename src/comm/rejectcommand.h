#pragma once

#include "comm/systemparametercommand.h"

namespace kyv::vyro::comm {

// Aborts a bulk session the keyboard still holds open after a failed or canceled
// transfer: EXI, a short pause, then RJC for the area in Store memory. No reply is
// awaited.
//
// The bulk session commands are built on a common session base; this command sends
// only the two session messages and so needs nothing of that base yet.
class RejectCommand : public SystemParameterCommand
{
    Q_OBJECT

public:
    RejectCommand(midi::DeviceHandler *deviceHandler, sysex::PS::Category category, unsigned int number,
                  QObject *parent = nullptr);

    void mainProcess() override;
    QVariant result() const override;  // invalid

    int pauseMs() const { return m_pauseMs; }
    void setPauseMs(int ms) { m_pauseMs = ms; }

private:
    void sendSysEx(const QByteArray &message) const;

    sysex::PS::Category m_category;
    unsigned int m_number;
    int m_pauseMs = 100;
};

}  // namespace kyv::vyro::comm
