#pragma once

#include "files/zq0file.h"

namespace kyv::vyro::file {

// The setting data file ".ZST": one body of category Spec.
class ZqSettingDataFile : public Zq0File
{
public:
    QString fileExt() const override;
    QString description() const override;
    sysex::PS::Category category() const override;
};

}  // namespace kyv::vyro::file
