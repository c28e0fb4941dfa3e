#pragma once

#include "catalogue/psutility.h"

#include <QString>

namespace kyv::vyro::data {

namespace PS = sysex::PS;

// The constant answers of the fourteen user-data categories that the keyboard model
// descriptions need, keyed by the category's parameter-set category (psId(), unique per
// data category). The data-category objects give the same answers; the model
// descriptions read them here so that they do not depend on those objects.
struct DataCategoryTraits {
    PS::Category psId;
    const char *id;                       // keyword: "SYNTH", "PHRASE", ...
    const char *fileExtension;            // ".ZSY", ...
    const char *presetDataListResourceName;  // empty when there is none
    int sendingOrderGroup;                // 0 goes first, then 1, then 2
    bool areaSizeLimitCheckingRequired;
    bool entireDataSizeCheckingRequired;

    QString idString() const { return QString::fromLatin1(id); }
    // Whether this is the phrase category, the only one with size limits.
    bool isPhrase() const { return psId == PS::PhraseDir; }

    // The traits of the data category whose psId() is the given number; null when no
    // data category has it (System, Tone, Piano, ...).
    static const DataCategoryTraits *of(PS::Category psId);
};

}  // namespace kyv::vyro::data
