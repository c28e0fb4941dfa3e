/*
 * Names the phrase file: extension ZPH, its description text, and PhraseDir as its body's
 * category.
 */
#include "files/zqphrasedatafile.h"

namespace kyv::vyro::file {

QString ZqPhraseDataFile::fileExt() const { return QStringLiteral("ZPH"); }
QString ZqPhraseDataFile::description() const { return QStringLiteral("Phrase File"); }
sysex::PS::Category ZqPhraseDataFile::category() const { return sysex::PS::PhraseDir; }

}  // namespace kyv::vyro::file
