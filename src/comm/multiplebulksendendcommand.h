#pragma once

#include "comm/bulkdumpcommand.h"

namespace kyv::vyro::comm {

// Ends a series of bulk sessions: one EBS for the last transferred area, no reply
// awaited. Memory type 4 (the default) means: Store when the category has store areas,
// else User.
class MultipleBulkSendEndCommand : public BulkDumpCommand
{
    Q_OBJECT

public:
    MultipleBulkSendEndCommand(midi::DeviceHandler *handler, sysex::PS::Category category, unsigned int number,
                               QObject *parent = nullptr);

    void mainProcess() override;
    QVariant result() const override;  // invalid
    bool checkAppendixValidCondition(const BulkDumpBlock &block) const override;
};

}  // namespace kyv::vyro::comm
