#pragma once

#include <QString>

namespace kyv::vyro::etc {

// Moves files to the desktop's Trash instead of deleting them.
class TrashBoxSender
{
public:
    // True when the item was moved to the Trash; false when nothing exists at the path or
    // the move failed.
    static bool send(const QString &path);
};

}  // namespace kyv::vyro::etc
