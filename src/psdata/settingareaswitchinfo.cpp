/*
 * An AreaSwitchInfo for a page with one fixed set of settings. It reports no category and
 * parameter id 0, and maps list indices to areas unchanged (index 3 is area 3). It names Spec as
 * the page category, reports User memory and area 0 without any keyboard exchange, and never asks
 * for an area switch.
 */
#include "psdata/settingareaswitchinfo.h"

namespace kyv::vyro::data {

namespace PS = sysex::PS;

SettingAreaSwitchInfo::SettingAreaSwitchInfo(QObject *parent)
    : AreaSwitchInfo(parent)
{
}

PS::Category SettingAreaSwitchInfo::category() const
{
    return PS::NoCategory;
}

unsigned short SettingAreaSwitchInfo::psId() const
{
    return 0;
}

unsigned int SettingAreaSwitchInfo::listIndexToArea(unsigned int index) const
{
    return index;
}

PS::Category SettingAreaSwitchInfo::getPageCategoryFromKeyboard() const
{
    return PS::Spec;
}

bool SettingAreaSwitchInfo::getCurrentMemTypeAndAreaFromKeyboard(PS::MemType *memType, unsigned int *area) const
{
    if (memType)
        *memType = PS::User;
    if (area)
        *area = 0;
    return true;
}

bool SettingAreaSwitchInfo::isRequiredAreaSwitch() const
{
    return false;
}

}  // namespace kyv::vyro::data

#include "moc_settingareaswitchinfo.cpp"
