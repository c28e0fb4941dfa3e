#pragma once

#include "midi/sim/simkeyboard.h"
#include "simkeyboardtest.h"

#include <QMutex>
#include <QMutexLocker>
#include <QString>
#include <QStringList>
#include <QtGlobal>

namespace zqtest {

// Collects the debug lines written while it lives, so that tests can look for the words
// a check page reports. Lines from any thread are kept; only debug messages count.
class DebugLineRecorder
{
public:
    DebugLineRecorder()
    {
        QMutexLocker lock(&mutex());
        lines().clear();
        m_previous = qInstallMessageHandler(&DebugLineRecorder::handle);
    }
    ~DebugLineRecorder() { qInstallMessageHandler(m_previous); }

    QStringList all() const
    {
        QMutexLocker lock(&mutex());
        return lines();
    }
    void clear()
    {
        QMutexLocker lock(&mutex());
        lines().clear();
    }
    // The lines that contain every one of the words.
    QStringList containing(const QStringList &words) const
    {
        QStringList found;
        for (const QString &line : all()) {
            bool every = true;
            for (const QString &word : words)
                every = every && line.contains(word);
            if (every)
                found << line;
        }
        return found;
    }
    int count(const QString &word) const { return int(containing({word}).size()); }
    QString dump() const { return all().join(QLatin1Char('\n')); }

private:
    static void handle(QtMsgType type, const QMessageLogContext &, const QString &message)
    {
        if (type != QtDebugMsg)
            return;
        QMutexLocker lock(&mutex());
        lines().append(message);
    }
    static QMutex &mutex()
    {
        static QMutex m;
        return m;
    }
    static QStringList &lines()
    {
        static QStringList l;
        return l;
    }
    QtMessageHandler m_previous = nullptr;
};

// A block of recognisable bytes for an area.
inline QByteArray checkPageBlock(char seed, int size = 48)
{
    QByteArray bytes(size, Qt::Uninitialized);
    for (int i = 0; i < size; ++i)
        bytes[i] = char(seed + i * 7);
    return bytes;
}

}  // namespace zqtest
