#pragma once

#include <QString>

namespace kyv::vyro::etc {

// Renames a file within its folder.
class FileRenamer
{
public:
    // True when the file now carries the new name. Refused (false): a new path in
    // another folder, an empty or hidden new name, a missing file, and a new name that
    // another file already holds. A rename that changes only the case of letters works
    // on case-sensitive and case-insensitive file systems alike.
    static bool execute(const QString &oldPath, const QString &newPath);
};

}  // namespace kyv::vyro::etc
