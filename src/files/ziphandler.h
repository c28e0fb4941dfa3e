#pragma once

#include <QByteArray>
#include <QDir>
#include <QString>
#include <QtGlobal>

struct unz_file_info_s;

namespace kyv::vyro::etc {

// Reads entries out of zip archives (minizip's unzip API; an archive handle is the
// unzip handle, passed as void*). Nothing is thrown out of these operations.
//
// An entry is held in memory whole, so its declared (uncompressed) size is checked
// against maxEntrySize() before anything is allocated. An entry name is used as a file
// name only when it is one plain name: not absolute, no separator, not "." or "..".
class ZipHandler
{
public:
    struct Error {
        enum T {
            None = 0,
            Read = 2,   // archive, entry or entry data unreadable (also a CRC mismatch)
            Write = 3,  // the target file cannot be written
        };
    };

    ZipHandler() = delete;

    // The current entry's information and its name; false when minizip reports an error.
    static bool getCurrentUnzipInfo(void *archive, unz_file_info_s &info, QString &name);
    // The whole current entry; true only when all its bytes were read and its CRC
    // matched. out is set only on success. Refused when the entry declares more than
    // maxEntrySize() bytes.
    static bool unzipCurrent(void *archive, QByteArray &out);
    // Writes the current entry to a file at path.
    static Error::T unzipCurrent(void *archive, const QString &path);
    // Writes the current entry under its stored name into dir; Read when its name is not
    // a plain file name.
    static Error::T unzipCurrent(void *archive, const QDir &dir);
    // Open the archive, find the entry (the library's default case rule), read or write it.
    static Error::T unzipOne(const QString &archivePath, const QString &entryName, QByteArray &out);
    static Error::T unzipOne(const QString &archivePath, const QString &entryName, const QString &targetPath);
    // Every entry into dir under its stored name, in archive order; stops at the first
    // failure.
    static Error::T unzipAll(const QString &archivePath, const QDir &dir);

    // Whether an entry name may become a file name: one plain, non-empty name.
    static bool isSafeEntryName(const QString &name);

    // The largest entry size read into memory. 0 (the default) means: the size of the
    // current keyboard model's largest data file, its all-data file (with headers), with
    // room for a large control file.
    static quint64 maxEntrySize();
    static void setMaxEntrySize(quint64 bytes);

    // Opens an archive for reading (absolute path, local 8-bit encoding); null on failure,
    // and for anything but a regular file once links are followed (never blocks on a FIFO).
    static void *open(const QString &archivePath);
    // Closes it; false when closing fails.
    static bool close(void *archive);
};

}  // namespace kyv::vyro::etc
