#pragma once

// The process's own memory figures, for benchmarks that report what a run keeps.
#include <QByteArray>
#include <QFile>
#include <QString>

#include <malloc.h>

// A field of /proc/self/status such as "VmRSS" or "VmHWM", in KiB; -1 when unreadable.
inline qint64 procStatusKb(const char *field)
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly | QIODevice::Text))
        return -1;
    const QByteArray key = QByteArray(field) + ':';
    for (const QByteArray &line : status.readAll().split('\n'))
        if (line.startsWith(key))
            return line.mid(key.size()).trimmed().split(' ').first().toLongLong();
    return -1;
}

// Gives the allocator's free memory back and resets the kernel's peak-resident-size mark
// to the current size, so that what a run allocates shows as a rise even when an earlier
// run had the same memory resident.
inline bool resetPeakRss()
{
    malloc_trim(0);
    QFile clear(QStringLiteral("/proc/self/clear_refs"));
    return clear.open(QIODevice::WriteOnly) && clear.write("5") == 1;
}
