#pragma once

#include "catalogue/psutility.h"

#include <QByteArray>

namespace kyv::vyro::file {

// One body of a keyboard data file: its parameter-set category and its bytes.
struct ZqFileBody {
    sysex::PS::Category category = sysex::PS::NoCategory;
    QByteArray data;

    friend bool operator==(const ZqFileBody &, const ZqFileBody &) = default;
};

}  // namespace kyv::vyro::file
