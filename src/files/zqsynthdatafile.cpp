#include "files/zqsynthdatafile.h"

namespace kyv::vyro::file {

namespace PS = sysex::PS;

QString ZqSynthDataFile::fileExt() const { return QStringLiteral("ZSY"); }
QString ZqSynthDataFile::description() const { return QStringLiteral("Solo-Synthesizer Tone File"); }
QList<PS::Category> ZqSynthDataFile::categories() const { return {PS::Tone, PS::Synth}; }
PS::Category ZqSynthDataFile::mainCategory() const { return PS::Synth; }

}  // namespace kyv::vyro::file
