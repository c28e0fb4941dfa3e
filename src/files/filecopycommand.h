#pragma once

#include "comm/abstractcommand.h"

#include <QDir>
#include <QString>

#include <chrono>
#include <limits>

namespace kyv::vyro::comm {

// Copies a file into a folder under a free name (the wanted name, made usable, numbered
// "(2)", "(3)", ... while taken). Runs on the communication worker thread; no MIDI.
// Progress every 16 blocks of 100 KiB; cancel and suspend are looked at after every
// block. On any failure the destination file is removed.
class FileCopyCommand : public AbstractCommand
{
    Q_OBJECT

public:
    static constexpr quint64 NoLimit = std::numeric_limits<quint64>::max();
    static constexpr qint64 BlockSize = 102400;

    FileCopyCommand(const QString &sourcePath, const QString &destinationPath, quint64 byteLimit,
                    const QDir &destinationFolder, const QString &name, const QString &suffix,
                    QObject *parent = nullptr);
    ~FileCopyCommand() override;

    // While suspended, sleeps suspendPoll() at a time; then answers the cancel flag.
    bool canceled() const override;
    void mainProcess() override;
    QVariant result() const override;
    bool isRequiredClearMidiIn() const override;

    std::chrono::milliseconds suspendPoll() const { return m_suspendPoll; }

    // Copies at most limit bytes of source into destination (created or truncated).
    // 6 when the source cannot be read, 7 when the destination cannot be written, 5 on
    // cancel, 10 for anything unexpected; the destination is removed on every failure.
    CommandErrorCode::T copyToNewFile(const QString &source, const QString &destination, quint64 limit);

signals:
    void progressByDouble(double fraction);

protected:
    QString m_sourcePath;
    QString m_destinationPath;
    quint64 m_byteLimit;
    QDir m_destinationFolder;
    QString m_name;
    QString m_suffix;
    std::chrono::milliseconds m_suspendPoll{100};
};

}  // namespace kyv::vyro::comm
