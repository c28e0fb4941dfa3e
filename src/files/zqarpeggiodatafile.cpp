/*
 * Names the arpeggio file: its extension, its description and the single ArpeggioDir category its
 * body carries.
 */
#include "files/zqarpeggiodatafile.h"

namespace kyv::vyro::file {

QString ZqArpeggioDataFile::fileExt() const { return QStringLiteral("ZAR"); }
QString ZqArpeggioDataFile::description() const { return QStringLiteral("Arpeggio File"); }
sysex::PS::Category ZqArpeggioDataFile::category() const { return sysex::PS::ArpeggioDir; }

}  // namespace kyv::vyro::file
