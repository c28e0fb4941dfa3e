/*
 * Declares the Vorn Layer tone category as a singleton. Categories are compared by identity, so
 * the constructor is private and only layerToneDataCategory() can build the single instance.
 */
#pragma once

#include "base/tonedatacategory.h"

namespace kyv::vyro::data {

// A tone category: Vorn Layer.
class LayerToneDataCategory : public ToneDataCategory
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

private:
    LayerToneDataCategory() = default;
    friend const LayerToneDataCategory *layerToneDataCategory();
};

// The one LayerToneDataCategory object, created on first use.
const LayerToneDataCategory *layerToneDataCategory();

}  // namespace kyv::vyro::data
