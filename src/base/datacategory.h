#pragma once

#include "catalogue/psutility.h"

#include <QByteArray>
#include <QIcon>
#include <QList>
#include <QObject>
#include <QSharedPointer>
#include <QString>
#include <QStringList>

namespace kyv::vyro::file {
class AbstractFile;
}

namespace kyv::vyro::data {

namespace PS = sysex::PS;

// One kind of user data as the librarian pages see it: its keyword and display name,
// file extensions and file class, icons, the parameter sets one item is made of and how
// their area numbers correspond, and the flags that steer transfers. Each category is a
// process-wide singleton without state; answers that depend on the keyboard model ask
// the current model at the time of the call. Callers hold categories as pointers to
// constant DataCategory and compare them by identity.
class DataCategory : public QObject
{
    Q_OBJECT

public:
    enum SendingOrderGroup { Group0 = 0, Group1 = 1, Group2 = 2 };

    virtual QStringList fileExtensions() const;
    virtual QString fileExtension() const = 0;
    virtual QIcon icon() const = 0;
    virtual QIcon icon(int extensionIndex) const;
    virtual QIcon iconSmall() const = 0;
    virtual QString name() const = 0;
    virtual QString id() const = 0;
    virtual PS::Category psId() const = 0;
    virtual QList<PS::Category> psIdList() const;
    virtual int basePsIdIndex() const;
    virtual int uiPsIdIndex() const;
    virtual QList<int> getStoreAreaCorresponding(int area) const;
    virtual QList<int> getStoreAreaCorresponding(int psIdIndex, int area) const;
    virtual PS::Category areaDataCategory() const;
    virtual bool memoryDisplayRequired() const = 0;
    // A new, initialised, empty data file of the category's class; null until the file
    // layer has registered its factory.
    virtual QSharedPointer<file::AbstractFile> getFileFormatter() const;
    virtual int psInitialDataSize() const = 0;
    virtual bool deletable() const = 0;
    virtual bool isFixedUserName() const = 0;
    virtual bool areaSizeLimitCheckingRequired() const = 0;
    virtual bool entireDataSizeCheckingRequired() const;
    virtual QString presetDataListResourceName() const = 0;
    virtual PS::MemType transferModeTargetMemType() const;
    virtual bool existAreaDistinction() const;
    virtual bool isCompareUserDataAtTransferMode() const;
    virtual SendingOrderGroup sendingOrderGroup() const = 0;
    virtual QString emptyDataResourcePath(int area) const;

    // The data category of a parameter-set category; for the tone category (3) the area
    // is a tone store area and decides the category. Null when there is none.
    static const DataCategory *fromPsId(PS::Category category, int area);

    // The bytes of the category's empty template; empty when the model has none.
    QByteArray emptyData(int area) const;
    // "*" + extension, one per file extension, in fileExtensions() order.
    QStringList fileNameFilters() const;

    // Area of the category's own parameter set for an area of its base parameter set,
    // and back; the area unchanged for categories made of one parameter set.
    int baseStoreAreaToUiArea(int area) const;
    int uiStoreAreaToBaseArea(int area) const;

protected:
    DataCategory() = default;
};

using DataCategoryList = QList<const DataCategory *>;

}  // namespace kyv::vyro::data
