/*
 * Measures a folder's volume once, in the constructor, through the query set by setQuery, or
 * through statvfs when none is set. A failing query leaves both counts at zero.
 */
#include "base/diskinformation.h"

#include <QFile>

#include <atomic>

#include <sys/statvfs.h>

namespace kyv::vyro::etc {

namespace {
std::atomic<DiskInformation::Query> g_query{nullptr};
}

DiskInformation::DiskInformation(const QDir &dir)
{
    const Query query = g_query.load();
    quint64 available = 0;
    quint64 total = 0;
    if ((query ? query : &systemQuery)(dir.absolutePath(), &available, &total)) {
        m_availableBytes = available;
        m_totalBytes = total;
    }
}

void DiskInformation::setQuery(Query query)
{
    g_query.store(query);
}

bool DiskInformation::systemQuery(const QString &absolutePath, quint64 *availableBytes, quint64 *totalBytes)
{
    struct statvfs st {};
    // Each count is fragment size times blocks: 4096-byte fragments and 1000 available blocks give
    // 4,096,000 available bytes.
    if (::statvfs(QFile::encodeName(absolutePath).constData(), &st) != 0)
        return false;
    *availableBytes = quint64(st.f_frsize) * quint64(st.f_bavail);
    *totalBytes = quint64(st.f_frsize) * quint64(st.f_blocks);
    return true;
}

}  // namespace kyv::vyro::etc
