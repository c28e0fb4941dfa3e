/*
 * Area arithmetic for Parameter Edit tabs: turning a list area into the value of the keyboard
 * parameter that selects it, recognising the looper's tone, and finding the store areas for a
 * tab's sets. Each function reads only the category tables and its arguments.
 */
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
    // Store areas are numbered after the presets: with 100 presets, store area 3 gives 103 before
    // the switch info maps it.
    if (memType == PS::Store) {
        const auto *tone = dynamic_cast<const ToneDataCategory *>(DataCategory::fromPsId(category, 0));
        number += tone ? tone->uiPresetDataCount()
                       : kyv::vyro::sysex::PS::PsUtility::categoryInfo(category).presetCount;
    } else if (memType == PS::MemTypeNone) {
        // No memory type selects nothing: 0, without consulting info.
        return 0;
    }
    // Without switch info the list number is the parameter value itself.
    return info ? int(info->listIndexToArea(unsigned(number))) : number;
}

bool ParameterEditorAreas::isLooperTone(Category category, MemType memType, int area)
{
    return category == PS::Sampling && memType == PS::Store && area == 10;
}

QList<int> ParameterEditorAreas::storeAreas(Category category, int area, qsizetype setCount)
{
    const kyv::vyro::data::DataCategory *dataCategory = kyv::vyro::data::DataCategory::fromPsId(category, 0);
    QList<int> areas = dataCategory
        ? dataCategory->getStoreAreaCorresponding(dataCategory->uiPsIdIndex(), area)
        : QList<int>{area};
    // Fewer corresponding areas than sets means some set has no store area.
    if (areas.size() < setCount)
        return {};
    areas.resize(setCount);
    // A negative area marks a set without a store area of its own; one such set refuses the whole
    // store.
    for (int stored : std::as_const(areas))
        if (stored < 0)
            return {};
    return areas;
}

}  // namespace kyv::ped::gui
