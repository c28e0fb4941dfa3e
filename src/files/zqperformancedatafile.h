#pragma once

#include "files/zq0file.h"

namespace kyv::vyro::file {

// The performance data file ".ZPF": one body of category Patch.
//
// Loading converts between the two performance data versions of the 852 model: from
// version 1 to 2 the multi-function key settings whose target is 5 lose their second and
// third index; from 2 to 1 only the version changes.
class ZqPerformanceDataFile : public Zq0File
{
public:
    QString fileExt() const override;
    QString description() const override;
    sysex::PS::Category category() const override;

    // The single-data load, then the conversion; Format for a version pair it cannot
    // convert. A failed load changes nothing.
    Error::E load(QByteArray bytes) override;
};

}  // namespace kyv::vyro::file
