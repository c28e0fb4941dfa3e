/*
 * Names the step-sequence file: extension ZSS, its description text, and StepSeq as its body's
 * category.
 */
#include "files/zqstepseqdatafile.h"

namespace kyv::vyro::file {

QString ZqStepSeqDataFile::fileExt() const { return QStringLiteral("ZSS"); }
QString ZqStepSeqDataFile::description() const { return QStringLiteral("Step-Sequence File"); }
sysex::PS::Category ZqStepSeqDataFile::category() const { return sysex::PS::StepSeq; }

}  // namespace kyv::vyro::file
