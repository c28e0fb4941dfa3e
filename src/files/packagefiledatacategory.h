#pragma once

#include "files/packagefileelement.h"

#include <QList>
#include <QString>

namespace kyv::vyro::file {

// One category line of a package's control file: the category id and one element per
// area, element i for area i.
//
// Line format: the id, then for every element ':' + its entry name + ':' + the hex text
// (lower case) of its display name's UTF-8 bytes; 1 + 2n fields.
class PackageFileDataCategory
{
public:
    // More elements than any keyboard has areas of a category; a longer line is refused.
    static constexpr int MaxElements = 1000;

    QString m_name;
    QList<PackageFileElement> m_elements;

    QString toString() const;
    // Parses one control-file line; false (nothing changed) for an even field count or
    // more than MaxElements elements. An entry name that could lead out of a folder
    // (absolute, "..", a separator) makes its element empty.
    bool fromString(const QString &line);
    // The element's entry name: area index, full stop, the suffix of its archive name
    // (archived) or local file name (local), with characters that do not belong in an
    // entry name or the control file (separators, ':', control characters) made '_'.
    // Empty when the area has no element or the relevant name is empty.
    QString getFileNameForArchive(int area) const;
    // Grows the list with empty elements up to area, then copies e into that area.
    void assign(int area, const PackageFileElement &e);
    void copyFrom(const PackageFileDataCategory &other) { *this = other; }

    bool operator==(const PackageFileDataCategory &) const = default;
};

}  // namespace kyv::vyro::file
