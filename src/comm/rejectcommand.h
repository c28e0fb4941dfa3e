#pragma once

#include "comm/bulkdumpcommand.h"

namespace kyv::vyro::comm {

// Aborts a bulk session the keyboard still holds open after a failed or canceled
// transfer: EXI, a short pause, then RJC for the area in Store memory. No reply is
// awaited.
class RejectCommand : public BulkDumpCommand
{
    Q_OBJECT

public:
    RejectCommand(midi::DeviceHandler *deviceHandler, sysex::PS::Category category, unsigned int number,
                  QObject *parent = nullptr);

    void mainProcess() override;
    QVariant result() const override;  // invalid
    bool checkAppendixValidCondition(const BulkDumpBlock &block) const override;

    int pauseMs() const { return m_pauseMs; }

private:
    int m_pauseMs = 100;
};

}  // namespace kyv::vyro::comm
