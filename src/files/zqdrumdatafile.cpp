/*
 * Declares the PCM-drum tone file: a Tone body then a Drum body, with the Drum data version in the
 * header.
 */
#include "files/zqdrumdatafile.h"

namespace kyv::vyro::file {

namespace PS = sysex::PS;

QString ZqDrumDataFile::fileExt() const { return QStringLiteral("ZDR"); }
QString ZqDrumDataFile::description() const { return QStringLiteral("PCM-Drum Tone File"); }
QList<PS::Category> ZqDrumDataFile::categories() const { return {PS::Tone, PS::Drum}; }
PS::Category ZqDrumDataFile::mainCategory() const { return PS::Drum; }

}  // namespace kyv::vyro::file
