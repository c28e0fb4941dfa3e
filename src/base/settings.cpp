#include "base/settings.h"

#include "base/defaultdatarootpath.h"

#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QMutex>
#include <QScreen>
#include <QSettings>
#include <QStandardPaths>

#include <sys/stat.h>

namespace kyv::vyro::etc {

namespace {

using Event = PhraseConverterParameter::Event;

// Settings keys of the phrase converter's event kinds, indexed by kind.
const char *const kEventKeys[PhraseConverterParameter::EventCount] = {
    "Note", "Bend", "Hold", "Soft", "Sostenuto", "Modulation", "Knob1", "Knob2", "Knob3", "Knob4",
};

constexpr quint32 kMaxStartMode = 4;
constexpr quint32 kMaxEndMode = 2;

}  // namespace

Settings *Settings::get()
{
    static QMutex m_mutex;
    static Settings *m_self = nullptr;
    QMutexLocker lock(&m_mutex);
    if (!m_self)
        m_self = new Settings();
    return m_self;
}

Settings::Settings()
    : Settings(standardFilePath())
{ }

Settings::Settings(const QString &iniFilePath, QObject *parent)
    : QObject(parent)
    , m_filePath(iniFilePath)
    , m_refusal(fileRefusal(iniFilePath))
{
    // QSettings reads its file as it is made, and writes it back on sync(): a refused
    // file is not handed to it at all.
    if (m_refusal.isEmpty())
        m_settings = new QSettings(iniFilePath, QSettings::IniFormat, this);
    initialize();
}

QString Settings::standardFilePath()
{
    // Where QSettings puts the user-scope INI file of this organisation and application.
    return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) + QLatin1Char('/') +
           organizationPath + QLatin1Char('/') + applicationName + QStringLiteral(".ini");
}

QString Settings::fileRefusal(const QString &path)
{
    // stat() only: opening a FIFO to look at it would block.
    struct stat st;
    if (path.isEmpty() || ::stat(QFile::encodeName(path).constData(), &st) != 0)
        return QString();
    if (!S_ISREG(st.st_mode))
        return QStringLiteral("not a regular file");
    if (st.st_size > MaxFileBytes)
        return QStringLiteral("larger than %1 MiB").arg(MaxFileBytes / (1024 * 1024));
    return QString();
}

void Settings::initialize()
{
    const QDir root(DefaultDataRootPath::get());
    m_defaultMainDataDirectory = root.absoluteFilePath(organizationPath + QStringLiteral("/UserData"));
    m_defaultWaveDataDirectory = root.absoluteFilePath(organizationPath + QStringLiteral("/WaveData"));

    m_windowGeometry = QRect(0, 0, 800, 600);
    if (qGuiApp) {
        if (const QScreen *screen = QGuiApplication::primaryScreen())
            m_windowGeometry.moveCenter(screen->availableGeometry().center());
    }
    load();
}

bool Settings::setupDir(const QString &path)
{
    if (path.isEmpty())
        return false;
    const QDir dir(path);
    if (dir.exists())
        return true;
    return QDir().mkpath(dir.absolutePath());
}

QStringList Settings::defaultSdCardMountRoots()
{
    QString user = qEnvironmentVariable("USER");
    if (user.isEmpty())
        user = QDir::home().dirName();
    QStringList roots;
    // A user name that could leave /media is not used to build a path.
    if (!user.isEmpty() && !user.contains(QLatin1Char('/')) && user != QLatin1String(".")
        && user != QLatin1String("..")) {
        roots << QStringLiteral("/media/") + user << QStringLiteral("/run/media/") + user;
    }
    roots << QStringLiteral("/mnt");
    return roots;
}

void Settings::load()
{
    // Without a file (one that was refused) every value is its default.
    const QSettings *file = m_settings;
    const auto value = [file](const QString &key, const QVariant &defaultValue) {
        return file ? file->value(key, defaultValue) : defaultValue;
    };

    m_mainDataDirectory = value(QStringLiteral("MainDataDirectory"), m_defaultMainDataDirectory).toString();
    emit loadedMainDataDirectory(m_mainDataDirectory);
    m_waveDataDirectory = value(QStringLiteral("WaveDataDirectory"), m_defaultWaveDataDirectory).toString();
    emit loadedWaveDataDirectory(m_waveDataDirectory);
    m_lastConnectedModel = value(QStringLiteral("LastConnectedModel"), m_lastConnectedModel).toString();
    emit loadedLastConnectedModel(m_lastConnectedModel);
    m_lastConnectedRevision = value(QStringLiteral("LastConnectedRevision"), m_lastConnectedRevision).toUInt();
    emit loadedLastConnectedRevision(m_lastConnectedRevision);
    m_sdCardDirectory = value(QStringLiteral("SdCardDirectory"), m_sdCardDirectory).toString();
    emit loadedSdCardDirectory(m_sdCardDirectory);
    m_windowGeometryStored = file && file->contains(QStringLiteral("WindowGeometry"));
    m_windowGeometry = value(QStringLiteral("WindowGeometry"), m_windowGeometry).toRect();
    emit loadedWindowGeometry(m_windowGeometry);
    m_sdCardMountRoots = value(QStringLiteral("SdCardMountRoots"), defaultSdCardMountRoots()).toStringList();

    m_midiAutoSearch = value(QStringLiteral("Midi/AutoSearch"), true).toBool();
    m_midiInDeviceName = value(QStringLiteral("Midi/In"), QString()).toString();
    m_midiOutDeviceName = value(QStringLiteral("Midi/Out"), QString()).toString();
    m_midiLogEnabled = value(QStringLiteral("Midi/LogEnabled"), false).toBool();

    PhraseConverterParameter &p = m_phraseConverterParameter;
    p.channel = value(QStringLiteral("PhraseConverter/Channel"), 0).toUInt();
    p.start = qMin(value(QStringLiteral("PhraseConverter/Start"), 1).toUInt(), kMaxStartMode);
    p.end = qMin(value(QStringLiteral("PhraseConverter/End"), 2).toUInt(), kMaxEndMode);

    p.validEvents.clear();
    for (int kind = 0; kind < PhraseConverterParameter::EventCount; ++kind) {
        if (value(QStringLiteral("PhraseConverterValidEvent/") + QLatin1String(kEventKeys[kind]), true).toBool())
            p.validEvents.insert(static_cast<Event>(kind));
    }

    rememberFileValues();
}

QList<QPair<QString, QVariant>> Settings::savedValues() const
{
    QList<QPair<QString, QVariant>> values{
        {QStringLiteral("MainDataDirectory"), m_mainDataDirectory},
        {QStringLiteral("WaveDataDirectory"), m_waveDataDirectory},
        {QStringLiteral("LastConnectedModel"), m_lastConnectedModel},
        {QStringLiteral("LastConnectedRevision"), m_lastConnectedRevision},
        {QStringLiteral("SdCardDirectory"), m_sdCardDirectory},
        {QStringLiteral("WindowGeometry"), m_windowGeometry},
        {QStringLiteral("Midi/AutoSearch"), m_midiAutoSearch},
        {QStringLiteral("Midi/In"), m_midiInDeviceName},
        {QStringLiteral("Midi/Out"), m_midiOutDeviceName},
    };
    const PhraseConverterParameter &p = m_phraseConverterParameter;
    values.append({QStringLiteral("PhraseConverter/Channel"), static_cast<qint32>(p.channel)});
    values.append({QStringLiteral("PhraseConverter/Start"), static_cast<qint32>(p.start)});
    values.append({QStringLiteral("PhraseConverter/End"), static_cast<qint32>(p.end)});
    for (int kind = 0; kind < PhraseConverterParameter::EventCount; ++kind)
        values.append({QStringLiteral("PhraseConverterValidEvent/") + QLatin1String(kEventKeys[kind]),
                       p.validEvents.contains(static_cast<Event>(kind))});
    return values;
}

void Settings::rememberFileValues()
{
    // What the file holds, in the types save() writes, so that a save can tell which
    // values really changed. A value that does not read back as itself (a mode beyond
    // its range, text where a number belongs) differs, and is written.
    m_inFile.clear();
    if (!m_settings)
        return;
    QSettings &s = *m_settings;
    for (const auto &[key, value] : savedValues()) {
        if (!s.contains(key))
            continue;
        const QVariant text = s.value(key);
        QVariant stored = text;
        if (stored.metaType() != value.metaType()) {
            // Only a value written the way save() writes it ("true", "26242") counts.
            if (!stored.convert(value.metaType()))
                continue;
            QVariant back = stored;
            if (!back.convert(text.metaType()) || back != text)
                continue;
        }
        m_inFile.insert(key, stored);
    }
}

void Settings::save()
{
    // Only changed values are handed to QSettings: with nothing to write, its sync()
    // leaves the file alone instead of rewriting it and flushing it (and its lock file)
    // to disk, which at start-up, where the same keyboard's names are saved again, cost
    // a disk flush each. A refused file is left as it is: the values stay in memory.
    if (!m_settings)
        return;
    QSettings &s = *m_settings;
    for (const auto &[key, value] : savedValues()) {
        const auto known = m_inFile.constFind(key);
        if (known != m_inFile.cend() && *known == value)
            continue;
        s.setValue(key, value);
        m_inFile.insert(key, value);
    }
    s.sync();
    // A failed write leaves the file behind what was remembered: write everything next
    // time.
    if (s.status() != QSettings::NoError)
        m_inFile.clear();
}

void Settings::saveDetachableTabSettings(const DetachableTabSettings &settings)
{
    settings.save(m_settings);
}

void Settings::loadDetachableTabSettings(DetachableTabSettings &settings, const QString &id)
{
    settings.load(m_settings, id);
}

}  // namespace kyv::vyro::etc

#include "moc_settings.cpp"
