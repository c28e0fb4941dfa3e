/*
 * Declares the Step Sequence data category, which overrides the base's per-category answers but
 * not the transfer-mode ones that Setting overrides. Its one instance comes from
 * stepSeqDataCategory().
 */
#pragma once

#include "base/datacategory.h"

namespace kyv::vyro::data {

// The Step Sequence category.
class StepSeqDataCategory : public DataCategory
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

private:
    // Private, so only the friend accessor can create the object.
    StepSeqDataCategory() = default;
    friend const StepSeqDataCategory *stepSeqDataCategory();
};

// The one StepSeqDataCategory object, created on first use.
const StepSeqDataCategory *stepSeqDataCategory();

}  // namespace kyv::vyro::data
