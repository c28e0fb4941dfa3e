#pragma once

#include <QtGlobal>

// Result codes of the file and audio layers. They live here, below the classes that
// produce them, so that the error mapping can see every one of them; the classes
// expose them under their own names (AbstractFile::Error, WaveFileHeader::ParseResult,
// WaveConverter::Result).

namespace kyv::vyro::file {

// Result of loading, checking or saving a data file.
struct FileError {
    enum E : qint32 {
        None = 0,
        Read = 1,           // missing or unreadable
        Write = 2,          // unwritable, or less free space than the data
        Format = 3,         // the data does not verify
        ModelMismatch = 4,
        TooLarge = 5,       // the body exceeds the model's per-area limit
    };
};

// Result of parsing a WAV file's header.
struct WaveParseResult {
    enum E : qint32 {
        Success = 0,
        Unsupported = 1,    // not a WAV file this program accepts
        OpenFailed = 2,
    };
};

}  // namespace kyv::vyro::file

namespace kyv::vyro::audio {

// Result of one WAV conversion step.
struct WaveConvertResult {
    enum E : qint32 {
        Done = 0,
        NothingToDo = 1,
        Canceled = 2,
        Unsupported = 3,
        SourceUnreadable = 4,
        DestinationUnwritable = 5,
        UnsupportedBitDepth = 6,
    };
};

}  // namespace kyv::vyro::audio
