#include "files/zqperformancedatafile.h"

namespace kyv::vyro::file {

QString ZqPerformanceDataFile::fileExt() const { return QStringLiteral("ZPF"); }
QString ZqPerformanceDataFile::description() const { return QStringLiteral("Performance File"); }
sysex::PS::Category ZqPerformanceDataFile::category() const { return sysex::PS::Patch; }

}  // namespace kyv::vyro::file
