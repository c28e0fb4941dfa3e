/*
 * Names the setting-data file: extension ZST, its description text, and Spec as its body's
 * category.
 */
#include "files/zqsettingdatafile.h"

namespace kyv::vyro::file {

QString ZqSettingDataFile::fileExt() const { return QStringLiteral("ZST"); }
QString ZqSettingDataFile::description() const { return QStringLiteral("Setting-Data File"); }
sysex::PS::Category ZqSettingDataFile::category() const { return sysex::PS::Spec; }

}  // namespace kyv::vyro::file
