/*
 * Declares the supported model's KeyboardInfo subclass and the accessor to its shared instance.
 * The overrides give the model's area labels, store mappings, feature flags, limits and resources,
 * and Mx852Info2 derives from the class for later firmware.
 */
#pragma once

#include "base/keyboardinfo.h"

namespace kyv::vyro::data {

// The supported model "ZQ-M4" (code 852), firmware revisions 1 to 26241.
class Mx852Info : public KeyboardInfo
{
    Q_OBJECT

public:
    explicit Mx852Info(QObject *parent = nullptr);

    QString areaNumberToUiString(PS::Category category, PS::MemType memType, int area) const override;
    int drumStoreAreaOffsetForTone() const override;
    int melodyStoreAreaToToneStoreArea(int melodyArea) const override;
    // The inverse of melodyStoreAreaToToneStoreArea: tone 105 gives melody 5.
    int toneStoreAreaToMelodyStoreArea(int toneArea) const override;
    QString melodyEmptyDataResourcePath(int area) const override;
    QString panelStyleSheet(const QString &selector) const override;
    bool uimAccessAvailable() const override;
    bool zoneMidiOutExist() const override;
    bool syncVcExtended() const override;
    bool multiFunctionKeyExtended() const override;
    // Mx852Info2's range begins one past this end, at 26242.
    QPair<quint32, quint32> revisionRange() const override;
    QString unifiedModelName() const override;
    QString mxNumber() const override;
    QList<quint32> allDataBlockSizes() const override;
    qint32 phraseAreaSizeLimit() const override;
    QString mainWindowIconResourcePath() const override;
    QString smallKeyboardIconResourcePath() const override;
    QString bigKeyboardIconResourcePath() const override;
};

// The single Mx852Info, created on the first call and kept until exit.
const Mx852Info *mx852Info();

}  // namespace kyv::vyro::data
