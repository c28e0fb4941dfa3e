/*
 * Describes the category of whole-keyboard (All) data as fixed answers: .ZAL files,
 * model-dependent icons, the PS::All category, and flags that make it neither deletable nor
 * area-size checked, with no preset list and no distinction between areas. allDataCategory() hands
 * out one static instance.
 */
#include "base/alldatacategory.h"

#include "base/keyboardinfo.h"

namespace kyv::vyro::data {

// Built on the first call; every later call gets the same address.
const AllDataCategory *allDataCategory()
{
    static const AllDataCategory category;
    return &category;
}

QString AllDataCategory::fileExtension() const { return QStringLiteral(".ZAL"); }
// The icon path depends on the current keyboard's mxNumber, read at each call, so it follows a
// change of model.
QIcon AllDataCategory::icon() const { return QIcon(QStringLiteral(":/images/all24_") + KeyboardInfo::sm_nowKeyboard->mxNumber() + QStringLiteral(".png")); }
QIcon AllDataCategory::iconSmall() const { return QIcon(QStringLiteral(":/images/all16_") + KeyboardInfo::sm_nowKeyboard->mxNumber() + QStringLiteral(".png")); }
QString AllDataCategory::name() const { return QStringLiteral("All"); }
QString AllDataCategory::id() const { return QStringLiteral("ALL"); }
PS::Category AllDataCategory::psId() const { return PS::All; }
bool AllDataCategory::memoryDisplayRequired() const { return false; }
int AllDataCategory::psInitialDataSize() const { return -1; }
bool AllDataCategory::deletable() const { return false; }
bool AllDataCategory::isFixedUserName() const { return true; }
bool AllDataCategory::areaSizeLimitCheckingRequired() const { return false; }
QString AllDataCategory::presetDataListResourceName() const { return QString(); }
DataCategory::SendingOrderGroup AllDataCategory::sendingOrderGroup() const { return Group2; }


bool AllDataCategory::existAreaDistinction() const { return false; }

}  // namespace kyv::vyro::data

#include "moc_alldatacategory.cpp"
