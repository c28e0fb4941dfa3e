#pragma once

#include <QFile>
#include <QString>

namespace kyv::vyro::etc {

// Files a user picks (dialogs, drops, lists) may be anything the file system holds: a
// FIFO or a device blocks the reader in open() or read() for ever, a socket never ends.
// Only regular files, reached through any number of links, are read.
class RegularFile
{
public:
    // Whether path names a regular file once links are followed. Never blocks on a FIFO.
    static bool check(const QString &path);
    // Opens file (at its fileName()) when it is a regular file once links are followed;
    // the test is made on the opened descriptor, so nothing can be swapped in between.
    // Only reading and writing of an existing file: a missing file is not created. The
    // file is opened on its descriptor, so fileName() is empty afterwards. The program's
    // own resources (":/...") open read-only as they are. False, and the file stays
    // closed, otherwise.
    static bool open(QFile &file, QIODevice::OpenMode mode = QIODevice::ReadOnly);
};

}  // namespace kyv::vyro::etc
