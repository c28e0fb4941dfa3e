#pragma once

#include "files/zq1file.h"

namespace kyv::vyro::file {

// The layer tone data file ".ZLT": a tone body and a LayerTone body.
class ZqLayerToneDataFile : public Zq1File
{
public:
    QString fileExt() const override;
    QString description() const override;
    QList<sysex::PS::Category> categories() const override;
    sysex::PS::Category mainCategory() const override;
};

}  // namespace kyv::vyro::file
