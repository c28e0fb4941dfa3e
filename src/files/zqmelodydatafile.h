#pragma once

#include "files/zq1file.h"

namespace kyv::vyro::file {

// The PCM-melody tone data file ".ZTN": a tone body and a Melody body.
class ZqMelodyDataFile : public Zq1File
{
public:
    QString fileExt() const override;
    QString description() const override;
    QList<sysex::PS::Category> categories() const override;
    sysex::PS::Category mainCategory() const override;
};

}  // namespace kyv::vyro::file
