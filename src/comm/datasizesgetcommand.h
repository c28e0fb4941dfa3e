#pragma once

#include "base/types/commandrecords.h"
#include "comm/systemparametercommand.h"

namespace kyv::vyro::comm {

// Reads the stored sizes of the Store sets first..last of a category; an empty list
// when any size fails to arrive.
class DataSizesGetCommand : public SystemParameterCommand
{
    Q_OBJECT

public:
    explicit DataSizesGetCommand(midi::DeviceHandler *deviceHandler, QObject *parent = nullptr);

    void setRequest(sysex::PS::Category category, unsigned int first, unsigned int last);

    void mainProcess() override;
    QVariant result() const override;  // a QList<unsigned int>

private:
    sysex::PS::Category m_category = sysex::PS::NoCategory;
    unsigned int m_first = 0;
    unsigned int m_last = 0;
    QList<unsigned int> m_sizes;
};

}  // namespace kyv::vyro::comm
