/*
 * Maps the performance's DSP setup number to a memory type and area: 0 is no DSP, 1 to 100 are
 * preset areas 0 to 99, and anything higher is a store area counted from 0.
 */
#include "psdata/dspareaswitchinfo.h"

#include "catalogue/psids.h"
namespace kyv::vyro::data {

namespace PS = sysex::PS;

namespace {
constexpr unsigned int DSP_PRESET_COUNT = 100;
}  // namespace

DspAreaSwitchInfo::DspAreaSwitchInfo(QObject *parent)
    : AreaSwitchInfo(parent)
{
}

PS::Category DspAreaSwitchInfo::category() const
{
    return PS::Patch;
}

unsigned short DspAreaSwitchInfo::psId() const
{
    return PsId::Patch::SgDspSetupNumber;
}

unsigned int DspAreaSwitchInfo::listIndexToArea(unsigned int index) const
{
    // List row 0 gives setup number 1, because 0 stands for no DSP.
    return index + 1;
}

PS::Category DspAreaSwitchInfo::getPageCategoryFromKeyboard() const
{
    return PS::Dsp;
}

bool DspAreaSwitchInfo::getCurrentMemTypeAndAreaFromKeyboard(PS::MemType *memType, unsigned int *area) const
{
    const int value = getCurrentAreaFromKeyboard();
    // A negative value returns false and leaves both outputs untouched.
    if (value < 0)
        return false;
    PS::MemType type = PS::MemTypeNone;
    unsigned int number = 0;
    if (value == 0) {
        // no DSP
    } else if (unsigned(value) <= DSP_PRESET_COUNT) {
        type = PS::Preset;
        number = unsigned(value) - 1;
    } else {
        type = PS::Store;
        // For example, 101 is store area 0 and 150 is store area 49.
        number = unsigned(value) - DSP_PRESET_COUNT - 1;
    }
    if (memType)
        *memType = type;
    if (area)
        *area = number;
    return true;
}

bool DspAreaSwitchInfo::isRequiredAreaSwitch() const
{
    return true;
}

}  // namespace kyv::vyro::data

#include "moc_dspareaswitchinfo.cpp"
