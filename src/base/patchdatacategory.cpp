/*
 * Gives the Performance category's fixed answers, with one shared instance made on first use; only
 * its icons vary, following the keyboard currently selected.
 */
#include "base/patchdatacategory.h"

#include "base/keyboardinfo.h"

namespace kyv::vyro::data {

const PatchDataCategory *patchDataCategory()
{
    // A function-local static, built once on the first call; every call returns its address.
    static const PatchDataCategory category;
    return &category;
}

QString PatchDataCategory::fileExtension() const { return QStringLiteral(".ZPF"); }
// KeyboardInfo::sm_nowKeyboard is dereferenced here, so it must be set before an icon is asked
// for. With mxNumber "852" the path is ":/images/performance24_852.png".
QIcon PatchDataCategory::icon() const { return QIcon(QStringLiteral(":/images/performance24_") + KeyboardInfo::sm_nowKeyboard->mxNumber() + QStringLiteral(".png")); }
QIcon PatchDataCategory::iconSmall() const { return QIcon(QStringLiteral(":/images/performance16_") + KeyboardInfo::sm_nowKeyboard->mxNumber() + QStringLiteral(".png")); }
QString PatchDataCategory::name() const { return QStringLiteral("Performance"); }
QString PatchDataCategory::id() const { return QStringLiteral("PATCH"); }
PS::Category PatchDataCategory::psId() const { return PS::Patch; }
bool PatchDataCategory::memoryDisplayRequired() const { return false; }
int PatchDataCategory::psInitialDataSize() const { return -1; }
bool PatchDataCategory::deletable() const { return true; }
bool PatchDataCategory::isFixedUserName() const { return false; }
bool PatchDataCategory::areaSizeLimitCheckingRequired() const { return false; }
QString PatchDataCategory::presetDataListResourceName() const { return QStringLiteral("PresetPatchNameList.txt"); }
DataCategory::SendingOrderGroup PatchDataCategory::sendingOrderGroup() const { return Group1; }

}  // namespace kyv::vyro::data

#include "moc_patchdatacategory.cpp"
