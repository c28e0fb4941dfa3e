#pragma once

#include "files/zq0file.h"

namespace kyv::vyro::file {

// The step-sequence data file ".ZSS": one body of category StepSeq.
class ZqStepSeqDataFile : public Zq0File
{
public:
    QString fileExt() const override;
    QString description() const override;
    sysex::PS::Category category() const override;
};

}  // namespace kyv::vyro::file
