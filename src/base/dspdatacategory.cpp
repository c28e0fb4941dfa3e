/*
 * Answers the DSP category from one function-local static instance. Every answer here is a
 * constant, and the extension, keyword, preset list and sending group match the DSP row of the
 * traits table.
 */
#include "base/dspdatacategory.h"

namespace kyv::vyro::data {

const DspDataCategory *dspDataCategory()
{
    static const DspDataCategory category;
    return &category;
}

QString DspDataCategory::fileExtension() const { return QStringLiteral(".DS7"); }
QIcon DspDataCategory::icon() const { return QIcon(QStringLiteral(":/images/dsp24.png")); }
QIcon DspDataCategory::iconSmall() const { return QIcon(QStringLiteral(":/images/dsp16.png")); }
QString DspDataCategory::name() const { return QStringLiteral("DSP"); }
QString DspDataCategory::id() const { return QStringLiteral("DSP"); }
PS::Category DspDataCategory::psId() const { return PS::Dsp; }
bool DspDataCategory::memoryDisplayRequired() const { return false; }
int DspDataCategory::psInitialDataSize() const { return -1; }
bool DspDataCategory::deletable() const { return true; }
bool DspDataCategory::isFixedUserName() const { return false; }
bool DspDataCategory::areaSizeLimitCheckingRequired() const { return false; }
QString DspDataCategory::presetDataListResourceName() const { return QStringLiteral("PresetDspNameList.txt"); }
// Group0 puts DSP data in the first sending group, ahead of groups 1 and 2.
DataCategory::SendingOrderGroup DspDataCategory::sendingOrderGroup() const { return Group0; }

}  // namespace kyv::vyro::data

#include "moc_dspdatacategory.cpp"
