#pragma once

#include <QDir>
#include <QString>

namespace kyv::vyro::data {

class DataCategory;

// One line of a legacy package (".cpk"): a data file on the computer assigned to an area
// of a data category.
class DataPackageElement
{
public:
    static constexpr QChar sm_separator = QLatin1Char(':');

    DataPackageElement() = default;
    DataPackageElement(const DataCategory *category, int area, const QString &fileName);
    void init(const DataCategory *category, int area, const QString &fileName);

    // "<category id>:<area>:<file name>"; empty without a category.
    QString toString() const;
    // Exactly three fields: a category of the current model, an area below its area
    // count, and a non-empty file name relative to the data folder that stays inside it
    // (not absolute, no ".." step). Anything else: false, element unchanged.
    bool fromString(const QString &line);

    // The file's absolute path under dataFolder; empty when the name would lead outside.
    QString filePath(const QDir &dataFolder) const;
    // Whether a name from a package file may be looked up under the data folder.
    static bool isSafeRelativePath(const QString &fileName);

    const DataCategory *m_category = nullptr;
    QString m_fileName;
    int m_areaNumber = -1;
};

}  // namespace kyv::vyro::data
