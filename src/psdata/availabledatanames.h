#pragma once

#include "catalogue/psutility.h"

#include <QByteArray>
#include <QList>

namespace kyv::ted::data {

// The names a parameter set holds (one character code per element), made what the
// keyboard can store and show when a set comes from outside the program.
class AvailableDataNames
{
public:
    using Category = kyv::vyro::sysex::PS::Category;

    AvailableDataNames() = delete;

    // The category's name parameters; empty for a category without names.
    static QList<kyv::vyro::sysex::PS::ParamId> nameParameters(Category category);
    // The packed body with every character of its names that the keyboard's name rules
    // do not allow replaced as those rules replace it; every other bit, and a body
    // whose names are all allowed, stays as it is. Places past the body's end are left
    // alone (nothing is added).
    static QByteArray toAvailable(Category category, QByteArray body);
};

}  // namespace kyv::ted::data
