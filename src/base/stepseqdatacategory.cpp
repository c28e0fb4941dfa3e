/*
 * Gives the Step Sequence category its constant answers: extension, icons, name, id and category
 * code. Its flags say the data is deletable, its user name is not fixed, and it needs no memory
 * display or area size check. It also names a preset name list.
 */
#include "base/stepseqdatacategory.h"

namespace kyv::vyro::data {

const StepSeqDataCategory *stepSeqDataCategory()
{
    // Built once on the first call and kept until exit.
    static const StepSeqDataCategory category;
    return &category;
}

QString StepSeqDataCategory::fileExtension() const { return QStringLiteral(".ZSS"); }
QIcon StepSeqDataCategory::icon() const { return QIcon(QStringLiteral(":/images/stepseq24.png")); }
QIcon StepSeqDataCategory::iconSmall() const { return QIcon(QStringLiteral(":/images/stepseq16.png")); }
QString StepSeqDataCategory::name() const { return QStringLiteral("Step Sequence"); }
QString StepSeqDataCategory::id() const { return QStringLiteral("STEPSEQ"); }
PS::Category StepSeqDataCategory::psId() const { return PS::StepSeq; }
bool StepSeqDataCategory::memoryDisplayRequired() const { return false; }
int StepSeqDataCategory::psInitialDataSize() const { return -1; }
bool StepSeqDataCategory::deletable() const { return true; }
bool StepSeqDataCategory::isFixedUserName() const { return false; }
bool StepSeqDataCategory::areaSizeLimitCheckingRequired() const { return false; }
// Solo Synth names its own list; Setting and Step Sequence Chain return an empty name.
QString StepSeqDataCategory::presetDataListResourceName() const { return QStringLiteral("PresetStepSeqNameList.txt"); }
DataCategory::SendingOrderGroup StepSeqDataCategory::sendingOrderGroup() const { return Group2; }

}  // namespace kyv::vyro::data

#include "moc_stepseqdatacategory.cpp"
