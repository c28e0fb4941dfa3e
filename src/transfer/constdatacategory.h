#pragma once

#include "base/datacategory.h"

#include <QMetaType>

namespace kyv::vyro::data {

// The name under which a category pointer travels through signals and item data; the
// librarian connects its selectors and lists by signature strings that spell it.
typedef const DataCategory const_DataCategory;

// Registers the pointer type under "kyv::vyro::data::const_DataCategory*" (once).
void registerConstDataCategoryType();

}  // namespace kyv::vyro::data

Q_DECLARE_METATYPE(kyv::vyro::data::const_DataCategory *)
