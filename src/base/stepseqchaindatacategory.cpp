/*
 * Gives the Step Sequence Chain category its constant answers: extension, icons, name, id and
 * category code. Its flags say the data may be deleted, its user name is not fixed, and it needs
 * no memory display or area size check. The accessor builds its only object.
 */
#include "base/stepseqchaindatacategory.h"

namespace kyv::vyro::data {

const StepSeqChainDataCategory *stepSeqChainDataCategory()
{
    // Built once on the first call and kept until exit.
    static const StepSeqChainDataCategory category;
    return &category;
}

QString StepSeqChainDataCategory::fileExtension() const { return QStringLiteral(".ZSC"); }
QIcon StepSeqChainDataCategory::icon() const { return QIcon(QStringLiteral(":/images/chain24.png")); }
QIcon StepSeqChainDataCategory::iconSmall() const { return QIcon(QStringLiteral(":/images/chain16.png")); }
QString StepSeqChainDataCategory::name() const { return QStringLiteral("Step Sequence Chain"); }
QString StepSeqChainDataCategory::id() const { return QStringLiteral("STEPSEQCHAIN"); }
PS::Category StepSeqChainDataCategory::psId() const { return PS::StepSeqChain; }
bool StepSeqChainDataCategory::memoryDisplayRequired() const { return false; }
int StepSeqChainDataCategory::psInitialDataSize() const { return -1; }
bool StepSeqChainDataCategory::deletable() const { return true; }
bool StepSeqChainDataCategory::isFixedUserName() const { return false; }
bool StepSeqChainDataCategory::areaSizeLimitCheckingRequired() const { return false; }
// Empty, unlike Step Sequence, which names a preset name list resource.
QString StepSeqChainDataCategory::presetDataListResourceName() const { return QString(); }
// Group1, whereas Step Sequence and Setting are in Group2.
DataCategory::SendingOrderGroup StepSeqChainDataCategory::sendingOrderGroup() const { return Group1; }

}  // namespace kyv::vyro::data

#include "moc_stepseqchaindatacategory.cpp"
