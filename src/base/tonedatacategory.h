#pragma once

#include "base/datacategory.h"

namespace kyv::vyro::data {

// Base of the six tone categories. One tone item is kept on the keyboard as its own
// parameter set plus a tone parameter set (category 3) in the tone store memory; the
// user wave adds wave data, ten wave-parameter and ten instrument sets. The last entry
// of psIdList() is the tone set (the base index), the one before it the set whose area
// numbers the user sees (the ui index).
class ToneDataCategory : public DataCategory
{
    Q_OBJECT

public:
    QList<PS::Category> psIdList() const override;
    int basePsIdIndex() const override;
    int uiPsIdIndex() const override;
    QList<int> getStoreAreaCorresponding(int area) const override;
    QList<int> getStoreAreaCorresponding(int psIdIndex, int area) const override = 0;
    PS::Category areaDataCategory() const override;
    bool memoryDisplayRequired() const override;
    int psInitialDataSize() const override;
    bool deletable() const override;
    bool isFixedUserName() const override;
    bool areaSizeLimitCheckingRequired() const override;
    SendingOrderGroup sendingOrderGroup() const override;

    virtual QString initialToneDataResourcePath() const;
    // Preset items the editors count before the category's user and store items.
    virtual int uiPresetDataCount() const = 0;

    // Whether the parameter-set category belongs to a tone category.
    static bool isFamily(PS::Category category);

    // Summed body sizes of the category's empty template, computed once per category
    // and process; safe to call from any thread.
    int userDataTotalSize() const;

protected:
    ToneDataCategory() = default;
};

}  // namespace kyv::vyro::data
