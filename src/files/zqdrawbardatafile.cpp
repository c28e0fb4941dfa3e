/*
 * Declares the drawbar-organ file: a Tone body followed by a Drawbar body, whose data version the
 * file carries.
 */
#include "files/zqdrawbardatafile.h"

namespace kyv::vyro::file {

namespace PS = sysex::PS;

QString ZqDrawbarDataFile::fileExt() const { return QStringLiteral("ZDO"); }
QString ZqDrawbarDataFile::description() const { return QStringLiteral("Drawbar-Organ Tone File"); }
QList<PS::Category> ZqDrawbarDataFile::categories() const { return {PS::Tone, PS::Drawbar}; }
PS::Category ZqDrawbarDataFile::mainCategory() const { return PS::Drawbar; }

}  // namespace kyv::vyro::file
