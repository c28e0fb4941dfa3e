/*
 * Writes the MIDI traffic log through one mutex-guarded LogState. Each append formats a line and
 * passes it to writeLine, which opens the file on first use, writes and flushes the line, and
 * mirrors it to lcMidi. setFilePath drops the open file so that the next append opens the new
 * path. A failed open turns logging off until setFilePath is called again.
 */
#include "midi/midilog.h"

#include "midi/midilogging.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMutex>
#include <QStandardPaths>

#include <memory>

namespace kyv::vyro::midi {

namespace {

struct LogState {
    QMutex mutex;
    // Only a failed open clears this flag; an empty chosenPath means the path is picked from the
    // working directory.
    bool enabled = true;
    QString chosenPath;
    std::unique_ptr<QFile> file;
};

LogState &state()
{
    static LogState s;
    return s;
}

bool openFile(LogState &s, const QString &path)
{
    auto file = std::make_unique<QFile>(path);
    if (!file->open(QIODevice::WriteOnly | QIODevice::Append | QIODevice::Text))
        return false;
    s.file = std::move(file);
    return true;
}

QString fallbackDirectory()
{
    // If the platform gives no application data folder, the temp folder is used; mkpath creates
    // the folder so the log file can be opened in it.
    QString dir = QStandardPaths::writableLocation(QStandardPaths::AppLocalDataLocation);
    if (dir.isEmpty())
        dir = QDir::tempPath();
    QDir().mkpath(dir);
    return dir;
}

}  // namespace

// For the bytes 0x90 0x3C 0x64 with sent true, the part after the time reads " : SND : 903c64".
QString MidiLog::formatLine(const QDateTime &time, const QByteArray &message, bool sent)
{
    return time.toString(QStringLiteral("yyMMdd-hhmmss-zzz")) + QStringLiteral(" : ")
           + (sent ? QStringLiteral("SND") : QStringLiteral("RCV")) + QStringLiteral(" : ")
           + QString::fromLatin1(message.toHex());
}

QString MidiLog::chooseFilePath(const QString &workingDirectory)
{
    const QFileInfo dir(workingDirectory);
    // A working directory that is missing or read-only sends the log to the fallback directory
    // instead.
    if (dir.isDir() && dir.isWritable())
        return QDir(workingDirectory).filePath(FILE_NAME);
    return QDir(fallbackDirectory()).filePath(FILE_NAME);
}

namespace {

void writeLine(const QString &line)
{
    LogState &s = state();
    QMutexLocker lock(&s.mutex);
    if (!s.enabled)
        return;
    if (!s.file) {
        // With no chosen path, the working directory decides where the log goes.
        const QString path = s.chosenPath.isEmpty() ? MidiLog::chooseFilePath(QDir::currentPath()) : s.chosenPath;
        bool opened = openFile(s, path);
        // A failed open retries once in the fallback directory; a path set through setFilePath
        // gets no retry.
        if (!opened && s.chosenPath.isEmpty())
            opened = openFile(s, QDir(fallbackDirectory()).filePath(MidiLog::FILE_NAME));
        if (!opened) {
            s.enabled = false;
            return;
        }
    }
    s.file->write(line.toUtf8());
    s.file->write("\n");
    // Flushing after each line keeps the file complete up to the last message if the process ends
    // abruptly.
    s.file->flush();
    qCDebug(lcMidi).noquote() << '"' + line + '"';
}

}  // namespace

void MidiLog::append(const QByteArray &message, bool sent)
{
    writeLine(formatLine(QDateTime::currentDateTime(), message, sent));
}

void MidiLog::appendNote(const QString &text)
{
    writeLine(QDateTime::currentDateTime().toString(QStringLiteral("yyMMdd-hhmmss-zzz")) + QStringLiteral(" : NOTE : ") +
              text);
}

void MidiLog::appendSendFailure(const QByteArray &message, const QString &reason)
{
    writeLine(formatLine(QDateTime::currentDateTime(), message, true) + QStringLiteral(" NOT SENT: ") + reason);
}

bool MidiLog::isEnabled()
{
    LogState &s = state();
    QMutexLocker lock(&s.mutex);
    return s.enabled;
}

void MidiLog::setFilePath(const QString &path)
{
    LogState &s = state();
    QMutexLocker lock(&s.mutex);
    s.file.reset();
    s.chosenPath = path;
    s.enabled = true;
}

QString MidiLog::filePath()
{
    LogState &s = state();
    QMutexLocker lock(&s.mutex);
    return s.file ? s.file->fileName() : QString();
}

}  // namespace kyv::vyro::midi
