#pragma once

#include "base/detachabletabsettings.h"
#include "base/types/phraseconverterparameter.h"

#include <QHash>
#include <QList>
#include <QObject>
#include <QPair>
#include <QRect>
#include <QString>
#include <QStringList>
#include <QVariant>

class QSettings;

namespace kyv::vyro::etc {

// The application's settings, kept in one INI file. Users read and write the members
// directly and call save() after a change. Used on the GUI thread only.
class Settings : public QObject
{
    Q_OBJECT

public:
    // The one instance, created on the first call and never destroyed. Its file is the
    // user-scope INI file of the organisation "VALKO/OZV/BrenvoM4", application
    // "settings" (under $XDG_CONFIG_HOME on Linux): standardFilePath().
    static Settings *get();
    static QString standardFilePath();

    // A settings object on an INI file of its own; get() uses the standard file. A file
    // fileRefusal() has something against is neither read nor written: the values are
    // the defaults, save() keeps them in memory only, m_settings is null and refusal()
    // says why.
    explicit Settings(const QString &iniFilePath, QObject *parent = nullptr);

    // The file holds a few folders, device names, window places and the tabs' places:
    // about 1 KiB, well under 1 MiB even with every path at the longest the system allows
    // and a long list of card folders. Anything larger is no file of ours, and reading it
    // costs seconds and memory many times its size.
    static constexpr qint64 MaxFileBytes = 4 * 1024 * 1024;
    // Why the settings file at `path` is not used ("not a regular file", "larger than
    // 4 MiB"): empty when it is a regular file within MaxFileBytes, and when nothing is
    // there. Never opens the file, so a FIFO does not block.
    static QString fileRefusal(const QString &path);
    QString refusal() const { return m_refusal; }
    QString filePath() const { return m_filePath; }

    static inline const QString organizationPath = QStringLiteral("VALKO/OZV/BrenvoM4");
    static inline const QString applicationName = QStringLiteral("settings");

    // Makes sure the folder exists, creating every missing parent; true when it exists
    // afterwards. Callers may ignore the answer.
    static bool setupDir(const QString &path);

    // The folders searched for mounted SD cards when the file names none:
    // /media/$USER, /run/media/$USER and /mnt.
    static QStringList defaultSdCardMountRoots();

    QSettings *m_settings = nullptr;
    QString m_mainDataDirectory;
    QString m_waveDataDirectory;
    bool m_midiAutoSearch = true;
    QString m_midiInDeviceName;
    QString m_midiOutDeviceName;
    bool m_midiLogEnabled = false;
    QString m_defaultMainDataDirectory;
    QString m_defaultWaveDataDirectory;
    QString m_lastConnectedModel;
    quint32 m_lastConnectedRevision = 0;
    QString m_sdCardDirectory;
    QRect m_windowGeometry;
    // Whether the file held a window geometry when it was read ("WindowGeometry"): a
    // first run's window opens at its own first size rather than this default.
    bool m_windowGeometryStored = false;
    PhraseConverterParameter m_phraseConverterParameter;
    // Folders whose sub-folders are offered as SD cards ("SdCardMountRoots"). Like
    // "LogEnabled" it is only read: it changes by editing the file.
    QStringList m_sdCardMountRoots;

public slots:
    void save();
    void load();
    void saveDetachableTabSettings(const kyv::vyro::etc::DetachableTabSettings &settings);
    void loadDetachableTabSettings(kyv::vyro::etc::DetachableTabSettings &settings, const QString &id);

signals:
    void loadedMainDataDirectory(const QString &path);
    void loadedWaveDataDirectory(const QString &path);
    void loadedLastConnectedModel(const QString &model);
    void loadedLastConnectedRevision(uint revision);
    void loadedSdCardDirectory(const QString &path);
    void loadedWindowGeometry(const QRect &geometry);

private:
    Settings();
    void initialize();
    // Every key save() writes, in its order, with the value it writes.
    QList<QPair<QString, QVariant>> savedValues() const;
    void rememberFileValues();

    QString m_filePath;
    QString m_refusal;
    // The values the file is known to hold (as of the last load or save), by key.
    QHash<QString, QVariant> m_inFile;
};

}  // namespace kyv::vyro::etc
