#pragma once

#include "files/zq1file.h"

namespace kyv::vyro::file {

// The solo-synth tone data file ".ZSY": a tone body and a Synth body.
class ZqSynthDataFile : public Zq1File
{
public:
    QString fileExt() const override;
    QString description() const override;
    QList<sysex::PS::Category> categories() const override;
    sysex::PS::Category mainCategory() const override;
};

}  // namespace kyv::vyro::file
