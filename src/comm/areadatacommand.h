#pragma once

#include "base/types/commandrecords.h"
#include "comm/systemparametercommand.h"

namespace kyv::vyro::comm {

// Asks whether a stored parameter set exists and, when it does, its name and size.
class AreaDataCommand : public SystemParameterCommand
{
    Q_OBJECT

public:
    explicit AreaDataCommand(midi::DeviceHandler *deviceHandler, QObject *parent = nullptr);

    void setRequest(sysex::PS::Category category, unsigned int number, sysex::PS::MemType memType);

    void mainProcess() override;
    QVariant result() const override;  // an AreaData

private:
    sysex::PS::Category m_category = sysex::PS::NoCategory;
    unsigned int m_number = 0;
    sysex::PS::MemType m_memType = sysex::PS::User;
    bool m_exists = false;
    QString m_name;
    unsigned int m_size = 0;
};

}  // namespace kyv::vyro::comm
