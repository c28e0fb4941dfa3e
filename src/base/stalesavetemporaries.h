#pragma once

#include <QString>

namespace kyv::vyro::etc {

// A save that was killed half-way leaves the temporary file of its atomic save
// (QSaveFile writes "<target>.XXXXXX" beside the target) in the folder for ever.
class StaleSaveTemporaries
{
public:
    // Removes the temporaries a save of targetPath left behind: regular files (not
    // links) named after the target's file name, a dot and six letters or digits. Saves
    // run one at a time, so none of them belongs to a running save. Returns how many
    // were removed.
    static int remove(const QString &targetPath);
};

}  // namespace kyv::vyro::etc
