#pragma once

#include "catalogue/psutility.h"

namespace kyv::ted::gui {

// A fader range of a page's own, as an attribute record to set a fader up from: the
// fader starts at its display offset, which is also its default.
inline kyv::vyro::sysex::PS::ParameterAttrib faderRange(int minimum, int maximum, int displayOffset)
{
    kyv::vyro::sysex::PS::ParameterAttrib attrib{};
    attrib.elementCount = 1;
    attrib.bitWidth = 16;
    attrib.minValue = minimum;
    attrib.maxValue = maximum;
    attrib.defaultValue = displayOffset;
    attrib.displayOffset = displayOffset;
    return attrib;
}

}  // namespace kyv::ted::gui
