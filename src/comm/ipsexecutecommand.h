#pragma once

#include "comm/individualparametercommand.h"
#include "midi/ipsencoder.h"

namespace kyv::ted::comm {

// Sends one prepared IPS; no answer is awaited.
class IpsExecuteCommand : public kyv::vyro::comm::IndividualParameterCommand
{
    Q_OBJECT

public:
    IpsExecuteCommand(kyv::vyro::midi::DeviceHandler *deviceHandler, kyv::vyro::sysex::IPSEncoder &encoder,
                      QObject *parent = nullptr);

    void mainProcess() override;
    QVariant result() const override;  // invalid

private:
    kyv::vyro::sysex::IPSEncoder m_encoder;
};

}  // namespace kyv::ted::comm
