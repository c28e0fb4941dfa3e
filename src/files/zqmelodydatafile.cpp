/*
 * Declares the PCM-melody tone file: a Tone body then a Melody body, with Melody as the category
 * of its data version.
 */
#include "files/zqmelodydatafile.h"

namespace kyv::vyro::file {

namespace PS = sysex::PS;

QString ZqMelodyDataFile::fileExt() const { return QStringLiteral("ZTN"); }
QString ZqMelodyDataFile::description() const { return QStringLiteral("PCM-Melody Tone File"); }
QList<PS::Category> ZqMelodyDataFile::categories() const { return {PS::Tone, PS::Melody}; }
PS::Category ZqMelodyDataFile::mainCategory() const { return PS::Melody; }

}  // namespace kyv::vyro::file
