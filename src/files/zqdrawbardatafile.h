#pragma once

#include "files/zq1file.h"

namespace kyv::vyro::file {

// The drawbar-organ tone data file ".ZDO": a tone body and a Drawbar body.
class ZqDrawbarDataFile : public Zq1File
{
public:
    QString fileExt() const override;
    QString description() const override;
    QList<sysex::PS::Category> categories() const override;
    sysex::PS::Category mainCategory() const override;
};

}  // namespace kyv::vyro::file
