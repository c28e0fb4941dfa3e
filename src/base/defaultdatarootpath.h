#pragma once

#include <QString>

namespace kyv::vyro::etc {

// The folder under which the default data folders lie: the user's music folder.
class DefaultDataRootPath
{
public:
    // Absolute path of the music folder; the folder is created when it does not exist
    // yet, so the default data folders below it can be made without surprises.
    static QString get();
};

}  // namespace kyv::vyro::etc
