/*
 * Names the step-sequence-chain file: extension ZSC, its description text, and StepSeqChain as the
 * category of its body.
 */
#include "files/zqstepseqchaindatafile.h"

namespace kyv::vyro::file {

QString ZqStepSeqChainDataFile::fileExt() const { return QStringLiteral("ZSC"); }
QString ZqStepSeqChainDataFile::description() const { return QStringLiteral("Step-Sequence-Chain File"); }
sysex::PS::Category ZqStepSeqChainDataFile::category() const { return sysex::PS::StepSeqChain; }

}  // namespace kyv::vyro::file
