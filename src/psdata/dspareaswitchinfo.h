#pragma once

#include "psdata/areaswitchinfo.h"

namespace kyv::vyro::data {

// The DSP tab: the performance's DSP setup number, 0 for none, 1 to 100 the presets,
// 101 and more the store areas.
class DspAreaSwitchInfo : public AreaSwitchInfo
{
    Q_OBJECT

public:
    explicit DspAreaSwitchInfo(QObject *parent = nullptr);

    sysex::PS::Category category() const override;
    unsigned short psId() const override;
    unsigned int listIndexToArea(unsigned int index) const override;
    sysex::PS::Category getPageCategoryFromKeyboard() const override;
    // A selection of 0 reads as memory type MemTypeNone, area 0.
    bool getCurrentMemTypeAndAreaFromKeyboard(sysex::PS::MemType *memType, unsigned int *area) const override;
    bool isRequiredAreaSwitch() const override;
};

}  // namespace kyv::vyro::data
