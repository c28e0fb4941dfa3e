#include "paramedit/parametereditorareas.h"

#include "base/datacategory.h"
#include "base/tonedatacategory.h"
#include "psdata/areaswitchinfo.h"

namespace kyv::ped::gui {

namespace PS = kyv::vyro::sysex::PS;

int ParameterEditorAreas::getPsNumber(Category category, MemType memType, int area,
                                      const kyv::vyro::data::AreaSwitchInfo *info)
{
    using kyv::vyro::data::DataCategory;
    using kyv::vyro::data::ToneDataCategory;
    int number = area;
    if (memType == PS::Store) {
        const auto *tone = dynamic_cast<const ToneDataCategory *>(DataCategory::fromPsId(category, 0));
        number += tone ? tone->uiPresetDataCount()
                       : kyv::vyro::sysex::PS::PsUtility::categoryInfo(category).presetCount;
    } else if (memType == PS::MemTypeNone) {
        return 0;
    }
    return info ? int(info->listIndexToArea(unsigned(number))) : number;
}

bool ParameterEditorAreas::isLooperTone(Category category, MemType memType, int area)
{
    return category == PS::Sampling && memType == PS::Store && area == 10;
}

}  // namespace kyv::ped::gui
