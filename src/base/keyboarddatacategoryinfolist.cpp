/*
 * Regroups a model's category records by sending-order group with a stable bucket pass.
 */
#include "base/keyboarddatacategoryinfolist.h"

#include "base/datacategory.h"

namespace kyv::vyro::data {

KeyboardDataCategoryInfoList KeyboardDataCategoryInfoList::getSendingOrderGroupSorted() const
{
    constexpr int GroupCount = 3;
    KeyboardDataCategoryInfoList buckets[GroupCount + 1];
    for (const KeyboardDataCategoryInfo &info : *this) {
        // Buckets 0 to 2 hold groups 0 to 2. Bucket 3 holds group 3 and also any record that has
        // no category or an out-of-range group. Example: records with groups 2, 0, none, 0 come
        // out in the order 0, 0, 2, none.
        int group = info.category ? int(info.category->sendingOrderGroup()) : GroupCount;
        if (group < 0 || group > GroupCount)
            group = GroupCount;
        buckets[group].append(info);
    }
    KeyboardDataCategoryInfoList result;
    for (const KeyboardDataCategoryInfoList &bucket : buckets)
        result.append(bucket);
    return result;
}

}  // namespace kyv::vyro::data
