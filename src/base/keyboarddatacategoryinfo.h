#pragma once

#include <QtGlobal>

namespace kyv::vyro::data {

class DataCategory;

// One data category of a keyboard model. The null record (no category, all numbers 0)
// stands for a category the model lacks.
struct KeyboardDataCategoryInfo {
    const DataCategory *category = nullptr;  // the category's singleton
    qint32 areaMinNum = 0;  // number of the first user area
    qint32 areaCount = 0;   // number of user areas
    qint32 flag = 0;        // 1 in every record of every model
    quint32 dataVersion = 0;

    bool isNull() const { return category == nullptr; }

    friend bool operator==(const KeyboardDataCategoryInfo &, const KeyboardDataCategoryInfo &) = default;
};

}  // namespace kyv::vyro::data
