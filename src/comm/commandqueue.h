#pragma once

#include "base/types/commanderrorcode.h"

namespace kyv::vyro::comm {

// Levels of the command queue; the lowest non-empty level is served first.
struct CommandQueue {
    enum Priority : int {
        SessionControl = 0,  // end of a bulk series, reject of a pending session
        ModelName = 1,       // the model-name query
        Unused = 2,
        Normal = 3,          // parameters, raw MIDI, waits, queries, editor transfers
        Heavy = 4,           // the librarian's transfers and file commands
    };
    static constexpr int HighestLevel = Heavy;
};

}  // namespace kyv::vyro::comm
