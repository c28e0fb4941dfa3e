/*
 * Registers the category pointer type with Qt's metatype system, once per process.
 */
#include "transfer/constdatacategory.h"

namespace kyv::vyro::data {

void registerConstDataCategoryType()
{
    static const int id = qRegisterMetaType<const_DataCategory *>("kyv::vyro::data::const_DataCategory*");
    Q_UNUSED(id);
}

}  // namespace kyv::vyro::data
