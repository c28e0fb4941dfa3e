#pragma once

#include "files/zq1file.h"

namespace kyv::vyro::file {

// The user-wave tone file ".ZWT": 23 bodies, the wave data, ten wave-parameter sets, ten
// instrument sets, the sampling set and the tone set.
class ZqSamplingDataFile : public Zq1File
{
public:
    QString fileExt() const override;
    QString description() const override;
    QList<sysex::PS::Category> categories() const override;
    sysex::PS::Category mainCategory() const override;
    // The 23 categories in reverse order; categories() is this list reversed.
    virtual QList<sysex::PS::Category> categories2() const;
};

}  // namespace kyv::vyro::file
