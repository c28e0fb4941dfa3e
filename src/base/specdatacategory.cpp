/*
 * Supplies the Setting category's fixed answers: extension, icons, name, id and category code, and
 * flags saying its data cannot be deleted, keeps a fixed user name, and goes to User memory in
 * transfer mode.
 */
#include "base/specdatacategory.h"

namespace kyv::vyro::data {

const SpecDataCategory *specDataCategory()
{
    // A function-local static, built on the first call and kept until exit; the private
    // constructor makes this the only instance.
    static const SpecDataCategory category;
    return &category;
}

QString SpecDataCategory::fileExtension() const { return QStringLiteral(".ZST"); }
QIcon SpecDataCategory::icon() const { return QIcon(QStringLiteral(":/images/setting24.png")); }
QIcon SpecDataCategory::iconSmall() const { return QIcon(QStringLiteral(":/images/setting16.png")); }
QString SpecDataCategory::name() const { return QStringLiteral("Setting"); }
QString SpecDataCategory::id() const { return QStringLiteral("SPEC"); }
PS::Category SpecDataCategory::psId() const { return PS::Spec; }
bool SpecDataCategory::memoryDisplayRequired() const { return false; }
int SpecDataCategory::psInitialDataSize() const { return -1; }
bool SpecDataCategory::deletable() const { return false; }
bool SpecDataCategory::isFixedUserName() const { return true; }
bool SpecDataCategory::areaSizeLimitCheckingRequired() const { return false; }
QString SpecDataCategory::presetDataListResourceName() const { return QString(); }
// Group2 puts it in the same sending-order group as Step Sequence; Step Sequence Chain is in
// Group1.
DataCategory::SendingOrderGroup SpecDataCategory::sendingOrderGroup() const { return Group2; }


PS::MemType SpecDataCategory::transferModeTargetMemType() const { return PS::User; }
bool SpecDataCategory::existAreaDistinction() const { return false; }
bool SpecDataCategory::isCompareUserDataAtTransferMode() const { return false; }

}  // namespace kyv::vyro::data

#include "moc_specdatacategory.cpp"
