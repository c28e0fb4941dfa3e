#pragma once

#include "catalogue/psutility.h"

#include <QList>

namespace kyv::vyro::data {
class AreaSwitchInfo;
}

namespace kyv::ped::gui {

// The area arithmetic of a Parameter Edit tab, without a widget.
class ParameterEditorAreas
{
public:
    using Category = kyv::vyro::sysex::PS::Category;
    using MemType = kyv::vyro::sysex::PS::MemType;

    // The value of the keyboard parameter that selects the area (for the Tone tab the
    // tone number, for the DSP tab the DSP number).
    static int getPsNumber(Category category, MemType memType, int area,
                           const kyv::vyro::data::AreaSwitchInfo *info);
    // The looper's sampled tone, whose data lives in the higher user areas.
    static bool isLooperTone(Category category, MemType memType, int area);
    // The store areas a tab's `setCount` sets go to when the user picks store area
    // `area` of `category`, one per set; empty when a set has no store area of its own
    // (then nothing may be stored).
    static QList<int> storeAreas(Category category, int area, qsizetype setCount);
};

}  // namespace kyv::ped::gui
