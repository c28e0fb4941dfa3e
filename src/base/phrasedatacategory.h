/*
 * Declares the Phrase category; its private constructor and the friend accessor limit it to the
 * one object phraseDataCategory() makes.
 */
#pragma once

#include "base/datacategory.h"

namespace kyv::vyro::data {

// The Phrase category.
class PhraseDataCategory : public DataCategory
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
    QStringList fileExtensions() const override;
    // Takes an index into fileExtensions(). The using-declaration above keeps the base class's
    // other icon overloads visible next to these overrides.
    QIcon icon(int extensionIndex) const override;
    bool entireDataSizeCheckingRequired() const override;

private:
    PhraseDataCategory() = default;
    friend const PhraseDataCategory *phraseDataCategory();
};

// The one PhraseDataCategory object, created on first use.
const PhraseDataCategory *phraseDataCategory();

}  // namespace kyv::vyro::data
