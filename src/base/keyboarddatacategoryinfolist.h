#pragma once

#include "base/keyboarddatacategoryinfo.h"

#include <QList>

namespace kyv::vyro::data {

// A model's category records in its table order.
class KeyboardDataCategoryInfoList : public QList<KeyboardDataCategoryInfo>
{
public:
    using QList<KeyboardDataCategoryInfo>::QList;

    // A new list of the same records ordered by their category's sending-order group
    // (lowest first), table order kept within a group; this list is unchanged. Records
    // of a category without a group go last.
    KeyboardDataCategoryInfoList getSendingOrderGroupSorted() const;
};

}  // namespace kyv::vyro::data
