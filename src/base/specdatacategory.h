/*
 * Declares the Setting data category, which overrides DataCategory's per-category answers,
 * including the transfer-mode ones that Step Sequence leaves to its base. Only specDataCategory()
 * can build it, so every caller gets the same pointer.
 */
#pragma once

#include "base/datacategory.h"

namespace kyv::vyro::data {

// The Setting category.
class SpecDataCategory : public DataCategory
{
    Q_OBJECT

public:
    using DataCategory::icon;
    using DataCategory::getStoreAreaCorresponding;

    QString fileExtension() const override;
    QIcon icon() const override;
    QIcon iconSmall() const override;
    QString name() const override;
    QString id() const override;
    PS::Category psId() const override;
    bool memoryDisplayRequired() const override;
    int psInitialDataSize() const override;
    bool deletable() const override;
    bool isFixedUserName() const override;
    bool areaSizeLimitCheckingRequired() const override;
    QString presetDataListResourceName() const override;
    SendingOrderGroup sendingOrderGroup() const override;
    PS::MemType transferModeTargetMemType() const override;
    bool existAreaDistinction() const override;
    bool isCompareUserDataAtTransferMode() const override;

private:
    // Private, so no second instance can be made; the friend accessor is its only creator.
    SpecDataCategory() = default;
    friend const SpecDataCategory *specDataCategory();
};

// The one SpecDataCategory object, created on first use.
const SpecDataCategory *specDataCategory();

}  // namespace kyv::vyro::data
