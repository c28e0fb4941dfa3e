#pragma once

#include <QString>

namespace kyv::vyro::etc {

// Tells whether another copy of the program already runs for this user. The first
// copy takes a lock file named after the application name "BrenvoM4" in the user's
// runtime folder and holds it until the process ends; the operating system drops it
// with the process, so a lock left by a copy that crashed or was killed is taken over.
class MultipleRunDetector
{
public:
    MultipleRunDetector() = delete;

    // True when another copy holds the lock. The first call that finds the lock free
    // takes it for the rest of the process; later calls answer false.
    static bool multipleRun();

    // Where the lock lives: <runtime folder>/BrenvoM4.lock.
    static QString lockFilePath();
};

}  // namespace kyv::vyro::etc
