#pragma once

#include <QtGlobal>

namespace kyv::vyro::comm {

// Error code of a keyboard command, carried in every result record.
struct CommandErrorCode {
    enum T : qint32 {
        None = 0,
        Communication = 1,    // no device, no reply, undecodable reply, rejected session, ...
        MemoryFull = 2,       // the data does not fit into the keyboard's memory
        Format = 3,           // data or wave in an unusable form
        RetryOver = 4,        // retries used up in a bulk session
        Canceled = 5,
        SourceUnreadable = 6,
        TargetUnwritable = 7, // or disk full
        DataChanged = 8,      // the keyboard's data differs from what the caller saw
        SyncMaster = 9,       // the keyboard is the MIDI sync master
        Unexpected = 10,
        NoResult = 11,        // default of a result record not filled yet
    };
};

}  // namespace kyv::vyro::comm
