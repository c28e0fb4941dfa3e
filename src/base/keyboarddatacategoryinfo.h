#pragma once

#include "catalogue/psutility.h"

#include <QtGlobal>

namespace kyv::vyro::data {

namespace PS = sysex::PS;

// One data category of a keyboard model. The category is identified by its data
// category's parameter-set category (psId()), which is unique among the data categories.
// The null record (no category, all numbers 0) stands for a category the model lacks.
struct KeyboardDataCategoryInfo {
    PS::Category category = PS::NoCategory;
    qint32 areaMinNum = 0;  // number of the first user area
    qint32 areaCount = 0;   // number of user areas
    qint32 flag = 0;        // 1 in every record of every model
    quint32 dataVersion = 0;

    bool isNull() const { return category == PS::NoCategory; }

    friend bool operator==(const KeyboardDataCategoryInfo &, const KeyboardDataCategoryInfo &) = default;
};

}  // namespace kyv::vyro::data
