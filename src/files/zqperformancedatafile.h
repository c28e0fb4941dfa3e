#pragma once

#include "files/zq0file.h"

namespace kyv::vyro::file {

// The performance data file ".ZPF": one body of category Patch.
class ZqPerformanceDataFile : public Zq0File
{
public:
    QString fileExt() const override;
    QString description() const override;
    sysex::PS::Category category() const override;
};

}  // namespace kyv::vyro::file
