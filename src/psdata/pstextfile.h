#pragma once

#include <QFile>
#include <QString>

namespace kyv::ted::data {

// Set files and name lists come from the user's folders, and a folder may hold anything:
// a FIFO or a device blocks the reader for ever, a link to /dev/zero never ends, a file
// of millions of lines holds the window for seconds. These are read only when they are
// regular files (after following links) of a size no real set or list reaches, and only
// a regular file (or nothing) is ever replaced by a save.
class PsTextFile
{
public:
    PsTextFile() = delete;

    // No set of any category comes near this: the largest holds a few thousand short lines.
    static constexpr qint64 MaxSetFileBytes = 1024 * 1024;
    // Nor any list: the longest has 1,550 names.
    static constexpr qint64 MaxListFileBytes = 1024 * 1024;

    // Why the file at `path` is not read: empty when it is a regular file within
    // `maxBytes`, and also when nothing is there (reading then fails as for any missing
    // file). Never opens the file.
    static QString readRefusal(const QString &path, qint64 maxBytes);
    // Opens `file` (at its fileName()) for reading when readRefusal() has nothing against
    // it; the size is checked again on the opened file.
    static bool openForReading(QFile &file, QIODevice::OpenMode mode, qint64 maxBytes);
    // Why a save may not replace what is at `path`: empty when nothing is there or a
    // regular file within `maxBytes` (a file the program could read); a link to one is
    // written through.
    static QString writeRefusal(const QString &path, qint64 maxBytes);
    // "1 MiB" and the like, for messages.
    static QString sizeText(qint64 bytes);
};

}  // namespace kyv::ted::data
