#pragma once

#include "files/zq0file.h"

namespace kyv::vyro::file {

// The step-sequence-chain data file ".ZSC": one body of category StepSeqChain.
class ZqStepSeqChainDataFile : public Zq0File
{
public:
    QString fileExt() const override;
    QString description() const override;
    sysex::PS::Category category() const override;
};

}  // namespace kyv::vyro::file
