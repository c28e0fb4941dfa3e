#pragma once

#include "files/zq0file.h"

namespace kyv::vyro::file {

// The arpeggio data file ".ZAR": one body of category ArpeggioDir.
class ZqArpeggioDataFile : public Zq0File
{
public:
    QString fileExt() const override;
    QString description() const override;
    sysex::PS::Category category() const override;
};

}  // namespace kyv::vyro::file
