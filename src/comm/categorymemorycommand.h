#pragma once

#include "base/types/commandrecords.h"
#include "comm/systemparametercommand.h"

namespace kyv::vyro::comm {

// Measures how much of a category's user area is used. The starting information
// carries a CategoryMemoryCommandInfo (initial data size per set, number of areas).
class CategoryMemoryCommand : public SystemParameterCommand
{
public:
    explicit CategoryMemoryCommand(midi::DeviceHandler *deviceHandler, QObject *parent = nullptr);

    void setCategory(sysex::PS::Category category) { m_category = category; }

    void mainProcess() override;
    QVariant result() const override;  // a CategoryMemoryCommandResult

private:
    void getSequencerSize(const CategoryMemoryCommandInfo &info);
    void getMusicPresetSize(const CategoryMemoryCommandInfo &info);
    void getEtcCategorySize();

    sysex::PS::Category m_category = sysex::PS::NoCategory;
    CategoryMemoryCommandResult m_result;
};

}  // namespace kyv::vyro::comm
