#pragma once

#include "catalogue/psutility.h"

#include <QByteArray>

namespace kyv::vyro::gui {

// One entry of the multiple check page's send list: a block as it was received, where it
// goes, and whether the run receives it again instead of sending it.
struct MultipleCheck {
    sysex::PS::Category category = sysex::PS::NoCategory;
    sysex::PS::MemType memType = sysex::PS::User;
    quint32 number = 0;
    QByteArray data;
    bool isReceive = false;
};

}  // namespace kyv::vyro::gui
