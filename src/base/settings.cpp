#include "base/settings.h"

#include "base/defaultdatarootpath.h"

#include <QDir>
#include <QGuiApplication>
#include <QMutex>
#include <QScreen>
#include <QSettings>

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
{
    m_settings = new QSettings(QSettings::IniFormat, QSettings::UserScope, organizationPath,
                               applicationName, this);
    initialize();
}

Settings::Settings(const QString &iniFilePath, QObject *parent)
    : QObject(parent)
{
    m_settings = new QSettings(iniFilePath, QSettings::IniFormat, this);
    initialize();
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
    QSettings &s = *m_settings;

    m_mainDataDirectory = s.value(QStringLiteral("MainDataDirectory"), m_defaultMainDataDirectory).toString();
    emit loadedMainDataDirectory(m_mainDataDirectory);
    m_waveDataDirectory = s.value(QStringLiteral("WaveDataDirectory"), m_defaultWaveDataDirectory).toString();
    emit loadedWaveDataDirectory(m_waveDataDirectory);
    m_lastConnectedModel = s.value(QStringLiteral("LastConnectedModel"), m_lastConnectedModel).toString();
    emit loadedLastConnectedModel(m_lastConnectedModel);
    m_lastConnectedRevision = s.value(QStringLiteral("LastConnectedRevision"), m_lastConnectedRevision).toUInt();
    emit loadedLastConnectedRevision(m_lastConnectedRevision);
    m_sdCardDirectory = s.value(QStringLiteral("SdCardDirectory"), m_sdCardDirectory).toString();
    emit loadedSdCardDirectory(m_sdCardDirectory);
    m_windowGeometryStored = s.contains(QStringLiteral("WindowGeometry"));
    m_windowGeometry = s.value(QStringLiteral("WindowGeometry"), m_windowGeometry).toRect();
    emit loadedWindowGeometry(m_windowGeometry);
    m_sdCardMountRoots = s.value(QStringLiteral("SdCardMountRoots"), defaultSdCardMountRoots()).toStringList();

    s.beginGroup(QStringLiteral("Midi"));
    m_midiAutoSearch = s.value(QStringLiteral("AutoSearch"), true).toBool();
    m_midiInDeviceName = s.value(QStringLiteral("In"), QString()).toString();
    m_midiOutDeviceName = s.value(QStringLiteral("Out"), QString()).toString();
    m_midiLogEnabled = s.value(QStringLiteral("LogEnabled"), false).toBool();
    s.endGroup();

    PhraseConverterParameter &p = m_phraseConverterParameter;
    s.beginGroup(QStringLiteral("PhraseConverter"));
    p.channel = s.value(QStringLiteral("Channel"), 0).toUInt();
    p.start = qMin(s.value(QStringLiteral("Start"), 1).toUInt(), kMaxStartMode);
    p.end = qMin(s.value(QStringLiteral("End"), 2).toUInt(), kMaxEndMode);
    s.endGroup();

    s.beginGroup(QStringLiteral("PhraseConverterValidEvent"));
    p.validEvents.clear();
    for (int kind = 0; kind < PhraseConverterParameter::EventCount; ++kind) {
        if (s.value(QLatin1String(kEventKeys[kind]), true).toBool())
            p.validEvents.insert(static_cast<Event>(kind));
    }
    s.endGroup();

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
    // a disk flush each.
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
