#pragma once

#include "psdata/areaswitchinfo.h"

namespace kyv::vyro::data {

// The setting tab: one set of settings, never switched and never asked for.
class SettingAreaSwitchInfo : public AreaSwitchInfo
{
    Q_OBJECT

public:
    explicit SettingAreaSwitchInfo(QObject *parent = nullptr);

    sysex::PS::Category category() const override;
    unsigned short psId() const override;
    unsigned int listIndexToArea(unsigned int index) const override;
    sysex::PS::Category getPageCategoryFromKeyboard() const override;
    // Always User, area 0, without asking the keyboard.
    bool getCurrentMemTypeAndAreaFromKeyboard(sysex::PS::MemType *memType, unsigned int *area) const override;
    bool isRequiredAreaSwitch() const override;
};

}  // namespace kyv::vyro::data
