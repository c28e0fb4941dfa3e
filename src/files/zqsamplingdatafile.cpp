/*
 * Names the user-wave tone file and lists its body categories, building the order once in
 * categories2 and deriving categories by reversal, so the two lists always agree.
 */
#include "files/zqsamplingdatafile.h"

#include <algorithm>

namespace kyv::vyro::file {

namespace PS = sysex::PS;

QString ZqSamplingDataFile::fileExt() const { return QStringLiteral("ZWT"); }
QString ZqSamplingDataFile::description() const { return QStringLiteral("User-Wave Tone File"); }
PS::Category ZqSamplingDataFile::mainCategory() const { return PS::Sampling; }

QList<PS::Category> ZqSamplingDataFile::categories() const
{
    QList<PS::Category> list = categories2();
    std::reverse(list.begin(), list.end());
    return list;
}

QList<PS::Category> ZqSamplingDataFile::categories2() const
{
    QList<PS::Category> list{PS::Tone, PS::Sampling};
    // Ten Inst, then ten WaveParam, then one WaveData; with Tone and Sampling that makes 23
    // entries.
    list << QList<PS::Category>(10, PS::Inst) << QList<PS::Category>(10, PS::WaveParam) << PS::WaveData;
    return list;
}

}  // namespace kyv::vyro::file
