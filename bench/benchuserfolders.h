#pragma once

// Benchmarks that run the real program's windows start them as a try-it run on a fresh
// machine would: a user folder of their own (no settings or lists of an earlier run),
// the simulated keyboard, and the offscreen platform unless another one is asked for.
#include <QByteArray>
#include <QString>
#include <QTemporaryDir>
#include <QtGlobal>

inline void useFreshUserFolders(const QTemporaryDir &home)
{
    qputenv("HOME", home.path().toLocal8Bit());
    qputenv("XDG_CONFIG_HOME", (home.path() + QStringLiteral("/config")).toLocal8Bit());
    qputenv("XDG_DATA_HOME", (home.path() + QStringLiteral("/data")).toLocal8Bit());
    qputenv("XDG_CACHE_HOME", (home.path() + QStringLiteral("/cache")).toLocal8Bit());
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    qputenv("ZQ_MIDI_BACKEND", "sim");
}
