/*
 * Describes the arpeggio data category as fixed answers: .ZAR files, arpeggiator icons, the
 * ArpeggioDir category, deletable entries with user-chosen names, presets listed in
 * PresetArpeggioNameList.txt, and sending group 1. arpeggioDataCategory() hands out one static
 * instance, built on its first call.
 */
#include "base/arpeggiodatacategory.h"

namespace kyv::vyro::data {

// Every call returns the address of the same function-local instance.
const ArpeggioDataCategory *arpeggioDataCategory()
{
    static const ArpeggioDataCategory category;
    return &category;
}

QString ArpeggioDataCategory::fileExtension() const { return QStringLiteral(".ZAR"); }
QIcon ArpeggioDataCategory::icon() const { return QIcon(QStringLiteral(":/images/arpeggiator24.png")); }
QIcon ArpeggioDataCategory::iconSmall() const { return QIcon(QStringLiteral(":/images/arpeggiator16.png")); }
QString ArpeggioDataCategory::name() const { return QStringLiteral("Arpeggio"); }
QString ArpeggioDataCategory::id() const { return QStringLiteral("ARPEGGIO"); }
PS::Category ArpeggioDataCategory::psId() const { return PS::ArpeggioDir; }
bool ArpeggioDataCategory::memoryDisplayRequired() const { return false; }
int ArpeggioDataCategory::psInitialDataSize() const { return -1; }
bool ArpeggioDataCategory::deletable() const { return true; }
bool ArpeggioDataCategory::isFixedUserName() const { return false; }
bool ArpeggioDataCategory::areaSizeLimitCheckingRequired() const { return false; }
QString ArpeggioDataCategory::presetDataListResourceName() const { return QStringLiteral("PresetArpeggioNameList.txt"); }
DataCategory::SendingOrderGroup ArpeggioDataCategory::sendingOrderGroup() const { return Group1; }

}  // namespace kyv::vyro::data

#include "moc_arpeggiodatacategory.cpp"
