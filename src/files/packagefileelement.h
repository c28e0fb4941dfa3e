#pragma once

#include <QString>

namespace kyv::vyro::file {

// One area's slot in a package: empty, an entry of the package's own archive, or a local
// data file the user put in and that has not been archived yet.
class PackageFileElement
{
public:
    QString m_localPath;       // as the caller gave it; empty when none
    bool m_inArchive = true;   // true: the data is the archive entry m_archiveName
    QString m_archiveName;     // the entry's name inside the archive
    QString m_displayName;     // what the user sees
    int m_size = -1;           // data size in bytes; -1 unknown (an empty element)

    // The empty element.
    PackageFileElement() = default;

    void copyFrom(const PackageFileElement &other) { *this = other; }
    // Filled when its size is known (0 or more).
    bool isFilled() const { return m_size >= 0; }

    bool operator==(const PackageFileElement &) const = default;
};

}  // namespace kyv::vyro::file
