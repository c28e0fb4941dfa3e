#pragma once

#include "files/datapackageelementlist.h"

#include <QObject>
#include <QString>

namespace kyv::vyro::data {

class DataCategory;

// The older text-only package (".cpk"): which data file on the computer goes to which
// area of which data category. Holds names only, never the data.
//
//   VALKO MUSIC DATA PACKAGE 2010
//   KEYBOARD:<model name>
//   <category id>:<area>:<file name relative to the data folder>   (one per element)
class DataPackage : public QObject
{
    Q_OBJECT

public:
    static inline const QString fileExtension = QStringLiteral(".cpk");
    static inline const QString sm_DataPackageHeader = QStringLiteral("VALKO MUSIC DATA PACKAGE 2010");
    static inline const QString sm_KeyboardIdHeader = QStringLiteral("KEYBOARD:");

    explicit DataPackage(QObject *parent = nullptr);

    int findSameAreaElement(const DataCategory *category, int area) const;
    int findSameAreaElement(const DataPackageElement &e) const;
    bool exist(const DataCategory *category, int area) const { return findSameAreaElement(category, area) != -1; }
    // The elements whose category has the same id as the given one, in list order.
    DataPackageElementList elements(const DataCategory *category) const;
    const DataPackageElementList &elements() const { return m_elements; }
    QString keyboardName() const { return m_keyboardName; }

public slots:
    // Writes the header with the current model's name and every element; false when the
    // file cannot be opened or written.
    bool save(const QString &filePath);
    // False (nothing changed) when the file cannot be opened or the first two lines are
    // not a package header; lines that do not parse are skipped.
    bool load(const QString &filePath);
    void append(const kyv::vyro::data::DataPackageElement &e);
    void remove(const kyv::vyro::data::DataCategory *category, int areaNum);
    void clear();
    void copyFrom(const kyv::vyro::data::DataPackage *other);

private:
    DataPackageElementList m_elements;
    QString m_keyboardName;
};

}  // namespace kyv::vyro::data
