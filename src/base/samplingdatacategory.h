/*
 * Declares the User Wave category on top of ToneDataCategory; only samplingDataCategory() can
 * construct it.
 */
#pragma once

#include "base/tonedatacategory.h"

namespace kyv::vyro::data {

// A tone category: User Wave.
class SamplingDataCategory : public ToneDataCategory
{
    Q_OBJECT

public:
    using ToneDataCategory::icon;
    using ToneDataCategory::getStoreAreaCorresponding;

    QString fileExtension() const override;
    QIcon icon() const override;
    QIcon iconSmall() const override;
    QString name() const override;
    QString id() const override;
    PS::Category psId() const override;
    // Gives every area of the wave that psIdIndex and area belong to, in psIdList() order.
    QList<int> getStoreAreaCorresponding(int psIdIndex, int area) const override;
    QString presetDataListResourceName() const override;
    // Zero, as no preset waves are listed.
    int uiPresetDataCount() const override;
    QList<PS::Category> psIdList() const override;
    SendingOrderGroup sendingOrderGroup() const override;

private:
    SamplingDataCategory() = default;
    friend const SamplingDataCategory *samplingDataCategory();
};

// The one SamplingDataCategory object, created on first use.
const SamplingDataCategory *samplingDataCategory();

}  // namespace kyv::vyro::data
