#pragma once

// A temporary mount root holding fake SD cards, written with the program's own
// directory-file writer, and a computer wave folder, for the Audio page's tests.

#include "base/settings.h"
#include "files/abstractfile.h"
#include "files/audio/wavefileheader.h"
#include "files/cardaudiocontrolfile.h"
#include "files/cardaudioinfo.h"
#include "files/zqsdcardcommandfactory.h"
#include "ui/messagedialog.h"

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QList>
#include <QObject>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cmath>

namespace cardaudiotest {

using kyv::vyro::file::AbstractFile;
using kyv::vyro::file::CardAudioControlFile;
using kyv::vyro::file::CardAudioInfo;

inline CardAudioInfo entry(const QString &name, int type, qint32 size, const QString &display,
                           const QString &extension = QStringLiteral("WV7"))
{
    CardAudioInfo info;
    info.m_fileName = name;
    info.m_extension = extension;
    info.m_audioType = type;
    info.m_dataSize = size;
    info.m_playTime = 1;
    info.m_displayName = display.leftJustified(CardAudioInfo::DisplayNameLength, QLatin1Char(' '));
    return info;
}

// 16-bit PCM, a sine on every channel, optionally followed by a trailing chunk.
inline QByteArray wavBytes(quint32 rate, quint16 channels, int frames, const QByteArray &trailer = QByteArray())
{
    QByteArray samples;
    samples.reserve(frames * channels * 2);
    for (int i = 0; i < frames; ++i) {
        const qint16 v = qint16(std::lround(12000 * std::sin(i * 0.05)));
        for (int c = 0; c < channels; ++c) {
            samples.append(char(v & 0xff));
            samples.append(char((v >> 8) & 0xff));
        }
    }
    QByteArray bytes = kyv::vyro::file::WaveFileHeader::createHeader(
        quint32(samples.size()), rate, 16, channels, kyv::vyro::file::WaveFileHeader::SmplChunkData());
    bytes += samples;
    if (!trailer.isEmpty()) {
        // RIFF size grows by the trailing chunk.
        const quint32 riff = quint32(bytes.size() + trailer.size() - 8);
        for (int i = 0; i < 4; ++i)
            bytes[4 + i] = char((riff >> (8 * i)) & 0xff);
        bytes += trailer;
    }
    return bytes;
}

inline bool writeBytes(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

inline QByteArray readBytes(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// <tmp>/mnt holds the cards, <tmp>/pc is the wave folder of the settings.
class CardFolders
{
public:
    CardFolders()
    {
        kyv::vyro::file::registerSdCardCommandFactory();
        kyv::vyro::gui::MessageDialog::initialize();
        QDir root(m_tmp.path());
        root.mkpath(QStringLiteral("mnt"));
        root.mkpath(QStringLiteral("pc"));
        kyv::vyro::etc::Settings *settings = kyv::vyro::etc::Settings::get();
        m_previousRoots = settings->m_sdCardMountRoots;
        m_previousWave = settings->m_waveDataDirectory;
        m_previousCard = settings->m_sdCardDirectory;
        settings->m_sdCardMountRoots = {mountRoot()};
        settings->m_waveDataDirectory = pcPath();
    }
    ~CardFolders()
    {
        kyv::vyro::etc::Settings *settings = kyv::vyro::etc::Settings::get();
        settings->m_sdCardMountRoots = m_previousRoots;
        settings->m_waveDataDirectory = m_previousWave;
        settings->m_sdCardDirectory = m_previousCard;
        // Card files are write-protected; the folder goes anyway, but make it plain.
        QDir(m_tmp.path()).removeRecursively();
    }

    QString mountRoot() const { return m_tmp.filePath(QStringLiteral("mnt")); }
    QString pcPath() const { return m_tmp.filePath(QStringLiteral("pc")); }
    QString cardPath(const QString &name) const { return mountRoot() + QLatin1Char('/') + name; }
    QDir musicDir(const QString &card) const { return QDir(cardPath(card) + QStringLiteral("/MUSICDAT")); }
    QString directoryPath(const QString &card) const
    {
        return musicDir(card).absoluteFilePath(CardAudioControlFile::fileName);
    }

    // A card whose directory lists the entries; every entry with a plain name gets an
    // audio file of its data size (a playable WAV when wavFrames is given).
    void makeCard(const QString &card, const QList<CardAudioInfo> &entries)
    {
        ASSERT_TRUE(QDir().mkpath(musicDir(card).absolutePath()));
        CardAudioControlFile directory;
        directory.initialize();
        for (const CardAudioInfo &info : entries) {
            directory.append(info);
            const QString path = CardAudioControlFile::audioFilePath(musicDir(card), info);
            if (!path.isEmpty()) {
                ASSERT_TRUE(writeBytes(path, QByteArray(qMin(info.m_dataSize, 4096), 'a')));
            }
        }
        ASSERT_EQ(directory.saveToFile(directoryPath(card)), AbstractFile::Error::None);
    }

    QList<CardAudioInfo> entriesOf(const QString &card) const
    {
        CardAudioControlFile directory;
        directory.initialize();
        EXPECT_EQ(directory.loadFromFile(directoryPath(card)), AbstractFile::Error::None);
        return directory.entries();
    }

private:
    QTemporaryDir m_tmp;
    QStringList m_previousRoots;
    QString m_previousWave;
    QString m_previousCard;
};

// What the main window gives the lists: the strip's cancel and suspend signals.
class StripControls : public QObject
{
    Q_OBJECT

signals:
    void cancelClicked();
    void suspendToggled(bool on);
};

}  // namespace cardaudiotest
