/*
 * Declares the sibling model's KeyboardInfo subclass and the accessor mx851Info() to its shared
 * instance. The overrides give the model's area labels, store mappings, feature flags, limits and
 * resources, and Mx851Info2 derives from the class.
 */
#pragma once

#include "base/keyboardinfo.h"

namespace kyv::vyro::data {

// The sibling model "ZQ-M7" (code 851), revisions 1 to 24743. Never offered as a
// connectable keyboard; the 852 descriptions borrow its area names for six categories.
class Mx851Info : public KeyboardInfo
{
    Q_OBJECT

public:
    explicit Mx851Info(QObject *parent = nullptr);

    QString areaNumberToUiString(PS::Category category, PS::MemType memType, int area) const override;
    int drumStoreAreaOffsetForTone() const override;
    int melodyStoreAreaToToneStoreArea(int melodyArea) const override;
    // Gives -1 for a tone area that holds no melody, as MelodyUserAreaConverter decides.
    int toneStoreAreaToMelodyStoreArea(int toneArea) const override;
    QString melodyEmptyDataResourcePath(int area) const override;
    QString panelStyleSheet(const QString &selector) const override;
    bool uimAccessAvailable() const override;
    bool zoneMidiOutExist() const override;
    bool syncVcExtended() const override;
    bool multiFunctionKeyExtended() const override;
    QPair<quint32, quint32> revisionRange() const override;
    QString unifiedModelName() const override;
    QString mxNumber() const override;
    QList<quint32> allDataBlockSizes() const override;
    qint32 phraseAreaSizeLimit() const override;
    QString mainWindowIconResourcePath() const override;
    QString smallKeyboardIconResourcePath() const override;
    QString bigKeyboardIconResourcePath() const override;
};

// Made on the first call and never deleted; every call returns the same pointer.
const Mx851Info *mx851Info();

}  // namespace kyv::vyro::data
