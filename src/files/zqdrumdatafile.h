#pragma once

#include "files/zq1file.h"

namespace kyv::vyro::file {

// The PCM-drum tone data file ".ZDR": a tone body and a Drum body.
class ZqDrumDataFile : public Zq1File
{
public:
    QString fileExt() const override;
    QString description() const override;
    QList<sysex::PS::Category> categories() const override;
    sysex::PS::Category mainCategory() const override;
};

}  // namespace kyv::vyro::file
