#include "psdata/psdatalist.h"

#include "base/wholefilewriter.h"
#include "psdata/pstextfile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTextStream>

namespace kyv::ted::data {

PsDataList::PsDataList(const PsDataList &other)
    : m_names(other.m_names)
{
}

void PsDataList::load(const QString &path)
{
    // A list never set has no path: it is missing, not a file to try (opening a file
    // without a name only prints a warning).
    if (path.isEmpty())
        throw QFile::ReadError;
    QFile file(path);
    if (!PsTextFile::openForReading(file, QIODevice::ReadOnly | QIODevice::Text, PsTextFile::MaxListFileBytes))
        throw QFile::ReadError;
    m_names.clear();
    m_marked = false;
    m_groups.clear();
    m_freeSlot = -1;
    const QLatin1String groupMark("$group ");
    QTextStream in(&file);
    while (!in.atEnd()) {
        const QString line = in.readLine();
        if (line.startsWith(QLatin1Char('#'))) {
            m_marked = true;
        } else if (line.startsWith(groupMark)) {
            m_marked = true;
            m_groups.append(qMakePair(int(m_names.size()), line.mid(groupMark.size()).trimmed()));
        } else {
            m_names.append(line);
        }
    }
}

void PsDataList::save(const QString &path) const
{
    if (m_marked)
        return;
    // Never over a FIFO, a device or a file too large to be a list.
    if (!PsTextFile::writeRefusal(path, PsTextFile::MaxListFileBytes).isEmpty())
        throw QFile::WriteError;
    const QFileInfo info(path);
    if (!QDir().mkpath(info.absolutePath()))
        throw QFile::WriteError;
    kyv::vyro::etc::WholeFileWriter file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Text))
        throw QFile::WriteError;
    {
        QTextStream out(&file);
        // A free slot no name took is the window's offer, not a line of the list: written,
        // it would be read as a name and the next read would offer one more.
        const bool freeSlotEmpty =
            m_freeSlot >= 0 && m_freeSlot == m_names.size() - 1 && m_names.at(m_freeSlot) == naName();
        const qsizetype written = freeSlotEmpty ? m_freeSlot : m_names.size();
        for (qsizetype i = 0; i < written; ++i)
            out << m_names.at(i) << '\n';
        out.flush();
        if (out.status() != QTextStream::Ok) {
            file.cancelWriting();
            throw QFile::WriteError;
        }
    }
    if (!file.commit())
        throw QFile::WriteError;
}

void PsDataList::appendNa(int count, Overflow overflow)
{
    if (overflow == Overflow::AppendOneNa && m_names.size() > count) {
        m_freeSlot = m_names.size();
        m_names.append(naName());
        return;
    }
    while (m_names.size() < count)
        m_names.append(naName());
}

}  // namespace kyv::ted::data
