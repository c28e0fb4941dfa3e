#pragma once

// Internal to the catalogue: the generated tables behind PsUtility.

#include "catalogue/psutility.h"

namespace kyv::vyro::sysex::PS::detail {

struct CategoryTable {
    Category category;
    const char *keyword;
    const char *name;
    qint32 presetCount;
    qint32 userCount;
    qint32 storeCount;
    qint32 fourthCount;
    const ParameterAttrib *attribTable;
    // Parameter names indexed by id; nullptr where an id has no name.
    const char *const *names;
    qint32 entries;
    bool hasBitPlaceTable;
};

inline constexpr int kCategoryCount = 29;
extern const CategoryTable kCategoryTables[kCategoryCount];

}  // namespace kyv::vyro::sysex::PS::detail
