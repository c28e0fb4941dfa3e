#pragma once

#include "files/zq0file.h"

namespace kyv::vyro::file {

// The phrase data file ".ZPH": one body of category PhraseDir.
class ZqPhraseDataFile : public Zq0File
{
public:
    QString fileExt() const override;
    QString description() const override;
    sysex::PS::Category category() const override;
};

}  // namespace kyv::vyro::file
