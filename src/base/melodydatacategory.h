/*
 * Declares the PCM Melody tone category as a singleton. Only melodyDataCategory() can construct
 * it, so identity comparison of categories holds. It also overrides the empty-data path.
 */
#pragma once

#include "base/tonedatacategory.h"

namespace kyv::vyro::data {

// A tone category: PCM Melody.
class MelodyDataCategory : public ToneDataCategory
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
    QList<int> getStoreAreaCorresponding(int psIdIndex, int area) const override;
    QString presetDataListResourceName() const override;
    int uiPresetDataCount() const override;
    QString emptyDataResourcePath(int area) const override;

private:
    MelodyDataCategory() = default;
    friend const MelodyDataCategory *melodyDataCategory();
};

// The one MelodyDataCategory object, created on first use.
const MelodyDataCategory *melodyDataCategory();

}  // namespace kyv::vyro::data
