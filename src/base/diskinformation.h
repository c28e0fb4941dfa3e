#pragma once

#include <QDir>
#include <QtGlobal>

namespace kyv::vyro::etc {

// Free and total bytes of the volume that holds a folder.
class DiskInformation
{
public:
    explicit DiskInformation(const QDir &dir);

    quint64 m_availableBytes = 0;  // what an ordinary user can still write
    quint64 m_totalBytes = 0;

    // The volume query: fills both counts for an absolute path and answers whether it
    // succeeded. Tests replace it (a full disk, a failing query); nullptr restores the
    // file system's statistics.
    using Query = bool (*)(const QString &absolutePath, quint64 *availableBytes, quint64 *totalBytes);
    static void setQuery(Query query);
    static bool systemQuery(const QString &absolutePath, quint64 *availableBytes, quint64 *totalBytes);
};

}  // namespace kyv::vyro::etc
