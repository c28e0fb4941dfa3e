#pragma once

#include "base/currentkeyboardinfo.h"
#include "base/keyboarddatacategoryinfolist.h"
#include "catalogue/psutility.h"

#include <QByteArray>
#include <QList>
#include <QObject>
#include <QPair>
#include <QString>
#include <QStringList>

namespace kyv::vyro::data {

namespace PS = sysex::PS;

// One keyboard model and firmware revision range: the data categories it has with their
// areas and data versions, its size limits, resource locations, area names, all-data
// layout, tone-area table and feature flags. Descriptions are singletons that do not
// change after construction, so any thread may read them.
//
// Data categories are the category singletons, compared by identity.
class KeyboardInfo : public QObject
{
    Q_OBJECT

public:
    explicit KeyboardInfo(QObject *parent = nullptr);

    virtual QString areaNumberToUiString(PS::Category category, PS::MemType memType, int area) const = 0;
    virtual int drumStoreAreaOffsetForTone() const = 0;
    virtual int melodyStoreAreaToToneStoreArea(int melodyArea) const = 0;
    virtual int toneStoreAreaToMelodyStoreArea(int toneArea) const = 0;
    virtual QString melodyEmptyDataResourcePath(int area) const = 0;
    virtual QString panelStyleSheet(const QString &selector) const = 0;
    virtual bool uimAccessAvailable() const = 0;
    virtual bool zoneMidiOutExist() const = 0;
    virtual bool syncVcExtended() const = 0;
    virtual bool multiFunctionKeyExtended() const = 0;
    // First and last firmware revision, both inclusive.
    virtual QPair<quint32, quint32> revisionRange() const = 0;
    // Eight characters, as the keyboard reports it: "ZQ-M4   ".
    virtual QString unifiedModelName() const = 0;
    virtual QString mxNumber() const = 0;
    virtual QList<quint32> allDataBlockSizes() const = 0;
    virtual qint32 phraseEntireDataSizeForPackage() const;
    virtual qint32 phraseAreaSizeLimit() const = 0;
    virtual QString mainWindowIconResourcePath() const = 0;
    virtual QString smallKeyboardIconResourcePath() const = 0;
    virtual QString bigKeyboardIconResourcePath() const = 0;
    // Folder under ":/empty/" holding the model's empty data templates.
    virtual QString emptyDataDirName() const;

    // Model selection: the connectable descriptions, mx852Info() then mx852Info2().
    static QList<const KeyboardInfo *> keyboardInfoList();
    // The first connectable description whose trimmed model name equals the trimmed name
    // (case-sensitive) and whose revision range holds the revision; null if none.
    static const KeyboardInfo *fromNameAndRevision(const QString &name, quint32 revision);
    static const KeyboardInfo *fromName(const QString &name);

    // Category records; a category the model lacks gives the null record, 0 as minimum,
    // count and version, and -1 as maximum.
    KeyboardDataCategoryInfo getDci(const DataCategory *category) const;
    qint32 getAreaMinNum(const DataCategory *category) const;
    qint32 getAreaCount(const DataCategory *category) const;
    qint32 getAreaMaxNum(const DataCategory *category) const;
    quint32 getDataVersion(const DataCategory *category) const;
    // Data version of the data category that serves the parameter-set category; for the
    // tone category (3) that is the category of tone store area 0.
    quint32 getDataVersion(PS::Category category) const;
    void setDataVersion(const DataCategory *category, quint32 version);
    // For each record in table order: the data category's keyword and its area count.
    QList<QPair<QString, int>> getCategoryNameAndAreaNumList() const;

    // Size limits in bytes; -1 means no limit.
    qint32 areaSizeLimit(const DataCategory *category) const;
    qint32 entireDataSizeForPackage(const DataCategory *category) const;

    // The model's preset names of the category, from ":/<mxNumber>/<list name>"; empty
    // when the category has no list or the list does not exist.
    QStringList getPresetDataList(const DataCategory *category) const;

    // All-data layout: one progress step per block and one more (the last is 70), the
    // LCD image path of each step and the images themselves (an image that cannot be
    // read gives an empty entry, so the lists always have one entry per step).
    QList<quint32> allDataLcdProgresses() const;
    QStringList lcdResourcePathList(bool save) const;
    QList<QByteArray> lcdResouceList(bool save) const;

    // Tone-area conversion through the model's tone-area table.
    int toneAreaToTimbreArea(int tone) const;
    PS::Category toneAreaToTimbreCategory(int tone) const;
    // -1 for a category or area that the table does not list.
    int timbreAreaToToneArea(PS::Category category, int area) const;
    // The area of target that corresponds to area of the data category: its tone number
    // for target 3 (tone), the area unchanged for any other target.
    int correspondingArea(PS::Category dataCategory, int area, PS::Category target) const;
    void convertToUiCategory(PS::Category category, int area, PS::Category *uiCategory, int *uiArea) const;

    // The model's category records in table order; fixed after construction.
    KeyboardDataCategoryInfoList m_categoryInfoList;

    static CurrentKeyboardInfo sm_nowKeyboard;

protected:
    void appendCategory(const DataCategory *category, qint32 areaMinNum, qint32 areaCount, quint32 dataVersion);
};

}  // namespace kyv::vyro::data
