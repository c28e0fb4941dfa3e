#pragma once

#include <QByteArray>
#include <QDateTime>
#include <QString>

namespace kyv::vyro::midi {

// The MIDI traffic log "MidiLog.txt": one line per message, "yyMMdd-hhmmss-zzz : SND : "
// (or RCV) and the bytes in lower-case hex. Appends from the receive thread and the
// sending thread are serialised, so lines never interleave. The file is opened for
// appending on first use, in the working directory, or in the application's data
// folder when the working directory cannot be written; when neither opens, logging
// stops for the rest of the run.
class MidiLog
{
public:
    static inline const QString FILE_NAME = QStringLiteral("MidiLog.txt");

    static void append(const QByteArray &message, bool sent);
    // The line of a message that could not be sent, with the reason after it.
    static void appendSendFailure(const QByteArray &message, const QString &reason);
    // One line of text about the MIDI state (not a message), "yyMMdd-hhmmss-zzz : NOTE : ".
    static void appendNote(const QString &text);

    // One line without its "\n".
    static QString formatLine(const QDateTime &time, const QByteArray &message, bool sent);
    // Where the log goes when `workingDirectory` is the process's working directory.
    static QString chooseFilePath(const QString &workingDirectory);

    // Whether logging is still on (it turns off when the file cannot be opened).
    static bool isEnabled();
    // Closes the file and logs to `path` from the next append on (empty: choose again).
    // Also turns logging back on. For tests and for a user-chosen location.
    static void setFilePath(const QString &path);
    // The file in use, empty before the first append.
    static QString filePath();
};

}  // namespace kyv::vyro::midi
