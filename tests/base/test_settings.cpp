/*
 * Exercises Settings, the INI-backed store of data folders, MIDI choices, the last connected
 * keyboard, window geometry, phrase-converter parameters and detachable tab state. Each
 * SettingsFile test owns a temporary folder holding settings.ini. store() writes raw values as an
 * earlier run would, open() builds a fresh Settings over the file, and keysInFile() shows what
 * save() left there. The cases cover defaults, the bounding of stored values, which keys a save
 * writes and when it leaves the file untouched, the order of the load signals, and the refusal of
 * oversized or non-regular files. The last test checks the shared instance and its file location.
 */
#include "base/defaultdatarootpath.h"
#include "base/detachabletabsettings.h"
#include "base/settings.h"
#include "specialfiles.h"
#include "testenvironment.h"

#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QScreen>
#include <QSettings>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <memory>

#include <sys/stat.h>

using kyv::vyro::etc::DefaultDataRootPath;
using kyv::vyro::etc::DetachableTabSettings;
using kyv::vyro::etc::PhraseConverterParameter;
using kyv::vyro::etc::Settings;

namespace {

QSet<PhraseConverterParameter::Event> allEvents()
{
    QSet<PhraseConverterParameter::Event> set;
    // Casts every index below EventCount to an Event, giving the full set that the defaults are
    // compared with.
    for (int i = 0; i < PhraseConverterParameter::EventCount; ++i)
        set.insert(static_cast<PhraseConverterParameter::Event>(i));
    return set;
}

class SettingsFile : public ::testing::Test
{
protected:
    // The file lives in the fixture's QTemporaryDir, which removes it together with the folder
    // when the fixture ends.
    QString path() const { return m_dir.filePath(QStringLiteral("settings.ini")); }

    // Writes values straight into the file, as an earlier run or the user would have.
    void store(const QString &key, const QVariant &value)
    {
        // The QSettings object writes its value out when it is destroyed at the end of this call,
        // before any later open() reads the file.
        QSettings file(path(), QSettings::IniFormat);
        file.setValue(key, value);
    }

    // Each call builds a new Settings, which already holds the file's values when it returns; no
    // load() call is needed.
    std::unique_ptr<Settings> open() { return std::make_unique<Settings>(path()); }

    QStringList keysInFile() const
    {
        QSettings file(path(), QSettings::IniFormat);
        // The keys are sorted so the comparison does not depend on the order QSettings returns
        // them in.
        QStringList keys = file.allKeys();
        keys.sort();
        return keys;
    }

    QTemporaryDir m_dir;
};

TEST_F(SettingsFile, DefaultsWithoutFile)
{
    const auto s = open();
    // The default data root is Music under the home folder that the test environment fakes. The
    // main and wave folders sit below it, and the default fields start equal to the current ones.
    const QString root = QDir(zqtest::fakeHome()).absoluteFilePath(QStringLiteral("Music"));
    EXPECT_EQ(DefaultDataRootPath::get(), root);
    EXPECT_TRUE(QDir(root).exists()) << "the default data root is created on first use";
    EXPECT_EQ(s->m_mainDataDirectory, root + QStringLiteral("/VALKO/OZV/BrenvoM4/UserData"));
    EXPECT_EQ(s->m_waveDataDirectory, root + QStringLiteral("/VALKO/OZV/BrenvoM4/WaveData"));
    EXPECT_EQ(s->m_defaultMainDataDirectory, s->m_mainDataDirectory);
    EXPECT_EQ(s->m_defaultWaveDataDirectory, s->m_waveDataDirectory);
    EXPECT_TRUE(s->m_midiAutoSearch);
    EXPECT_TRUE(s->m_midiInDeviceName.isEmpty());
    EXPECT_TRUE(s->m_midiOutDeviceName.isEmpty());
    EXPECT_FALSE(s->m_midiLogEnabled);
    EXPECT_TRUE(s->m_lastConnectedModel.isEmpty());
    EXPECT_EQ(s->m_lastConnectedRevision, 0u);
    EXPECT_TRUE(s->m_sdCardDirectory.isEmpty());
    // The phrase-converter defaults are channel 0, start 1, end 2, and all events.
    EXPECT_EQ(s->m_phraseConverterParameter.channel, 0u);
    EXPECT_EQ(s->m_phraseConverterParameter.start, 1u);
    EXPECT_EQ(s->m_phraseConverterParameter.end, 2u);
    EXPECT_EQ(s->m_phraseConverterParameter.validEvents, allEvents());
    EXPECT_EQ(s->m_sdCardMountRoots, Settings::defaultSdCardMountRoots());

    ASSERT_NE(QGuiApplication::primaryScreen(), nullptr);
    const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
    // With no stored geometry, the window is 800x600 and centred on the primary screen's available
    // area, so the test needs a primary screen.
    EXPECT_EQ(s->m_windowGeometry.size(), QSize(800, 600));
    EXPECT_EQ(s->m_windowGeometry.center(), screen.center());
}

// A file without a window geometry (a first run) says so; one written by a save holds it.
TEST_F(SettingsFile, WindowGeometryCountsAsStoredOnceTheFileHoldsOne)
{
    {
        // The inner scope destroys the first Settings before the second one reads the file.
        const auto s = open();
        EXPECT_FALSE(s->m_windowGeometryStored);
        s->m_windowGeometry = QRect(10, 20, 640, 480);
        s->save();
    }
    const auto s = open();
    EXPECT_TRUE(s->m_windowGeometryStored);
    EXPECT_EQ(s->m_windowGeometry, QRect(10, 20, 640, 480));
}

TEST_F(SettingsFile, DefaultMountRootsFollowTheUser)
{
    const QStringList roots = Settings::defaultSdCardMountRoots();
    // The expected user name is USER, with the home folder's name as fallback. The three roots are
    // checked in order.
    const QString user = qEnvironmentVariable("USER", QDir::home().dirName());
    ASSERT_EQ(roots.size(), 3);
    EXPECT_EQ(roots[0], QStringLiteral("/media/") + user);
    EXPECT_EQ(roots[1], QStringLiteral("/run/media/") + user);
    EXPECT_EQ(roots[2], QStringLiteral("/mnt"));
}

TEST_F(SettingsFile, PhraseConverterBounds)
{
    // Each row stores one key alone and reads back all three fields, so the fields not stored keep
    // their defaults of 0, 1 and 2. A start of 7 or 5 reads as 4, and an end of 9 or 3 reads as 2,
    // while 0 is kept in both. Channel is not bounded.
    struct Case {
        const char *key;
        QVariant stored;
        quint32 channel, start, end;
    } const cases[] = {
        {"PhraseConverter/Start", 7, 0, 4, 2},
        {"PhraseConverter/Start", 5, 0, 4, 2},
        {"PhraseConverter/Start", 4, 0, 4, 2},
        {"PhraseConverter/Start", 0, 0, 0, 2},
        {"PhraseConverter/End", 9, 0, 1, 2},
        {"PhraseConverter/End", 3, 0, 1, 2},
        {"PhraseConverter/End", 0, 0, 1, 0},
        {"PhraseConverter/Channel", 99, 99, 1, 2},  // kept, not bounded
        {"PhraseConverter/Start", QStringLiteral("x"), 0, 0, 2},  // no number reads as 0
    };
    for (const Case &c : cases) {
        // The file is removed before each row so keys from earlier rows do not carry over.
        QFile::remove(path());
        store(QLatin1String(c.key), c.stored);
        const auto s = open();
        SCOPED_TRACE(std::string(c.key) + "=" + c.stored.toString().toStdString());
        EXPECT_EQ(s->m_phraseConverterParameter.channel, c.channel);
        EXPECT_EQ(s->m_phraseConverterParameter.start, c.start);
        EXPECT_EQ(s->m_phraseConverterParameter.end, c.end);
    }
}

// A single string reads as a one-entry list. save() does not write SdCardMountRoots, so an
// in-memory change is lost and the file's value returns on the next open.
TEST_F(SettingsFile, MountRootsFromTheFile)
{
    struct Case {
        QVariant stored;
        QStringList expected;
    } const cases[] = {
        {QStringLiteral("/srv/cards"), {"/srv/cards"}},
        {QStringList{"/a", "/b c"}, {"/a", "/b c"}},
    };
    for (const Case &c : cases) {
        store(QStringLiteral("SdCardMountRoots"), c.stored);
        const auto s = open();
        EXPECT_EQ(s->m_sdCardMountRoots, c.expected);
        s->m_sdCardMountRoots = QStringList{"/changed"};
        s->save();
        EXPECT_EQ(open()->m_sdCardMountRoots, c.expected) << "edited in the file only";
    }
}

TEST_F(SettingsFile, OneEventSwitchedOff)
{
    // Events are kept as one boolean key per event name. A false value removes just that event,
    // and the rest stay valid.
    store(QStringLiteral("PhraseConverterValidEvent/Knob2"), false);
    const auto s = open();
    auto expected = allEvents();
    expected.remove(PhraseConverterParameter::Knob2);
    EXPECT_EQ(s->m_phraseConverterParameter.validEvents, expected);
}

TEST_F(SettingsFile, SaveWritesEveryKeyButTheReadOnlyOnes)
{
    store(QStringLiteral("Midi/LogEnabled"), true);
    const auto s = open();
    EXPECT_TRUE(s->m_midiLogEnabled);
    s->m_midiLogEnabled = false;  // not written: the file keeps its own value
    s->save();

    // save writes these keys except Midi/LogEnabled, plus one key per event. Midi/LogEnabled is
    // listed only because store() put it in the file, and SdCardMountRoots is not among the keys.
    QStringList expected = {
        QStringLiteral("LastConnectedModel"), QStringLiteral("LastConnectedRevision"),
        QStringLiteral("MainDataDirectory"), QStringLiteral("Midi/AutoSearch"), QStringLiteral("Midi/In"),
        QStringLiteral("Midi/LogEnabled"), QStringLiteral("Midi/Out"), QStringLiteral("PhraseConverter/Channel"),
        QStringLiteral("PhraseConverter/End"), QStringLiteral("PhraseConverter/Start"),
        QStringLiteral("SdCardDirectory"), QStringLiteral("WaveDataDirectory"), QStringLiteral("WindowGeometry"),
    };
    for (const char *event : {"Note", "Bend", "Hold", "Soft", "Sostenuto", "Modulation", "Knob1", "Knob2",
                              "Knob3", "Knob4"})
        expected << QStringLiteral("PhraseConverterValidEvent/") + QLatin1String(event);
    expected.sort();
    EXPECT_EQ(keysInFile(), expected);
    // The file keeps the stored true, although the in-memory value was false when save ran.
    EXPECT_TRUE(QSettings(path(), QSettings::IniFormat).value(QStringLiteral("Midi/LogEnabled")).toBool());
}

TEST_F(SettingsFile, SavedValuesLoadBack)
{
    {
        const auto s = open();
        s->m_mainDataDirectory = QStringLiteral("/data/main");
        s->m_waveDataDirectory = QStringLiteral("/data/wave");
        s->m_midiAutoSearch = false;
        s->m_midiInDeviceName = QStringLiteral("In port");
        s->m_midiOutDeviceName = QStringLiteral("Out port");
        s->m_lastConnectedModel = QStringLiteral("ZQ-M4");
        s->m_lastConnectedRevision = 26242;
        s->m_sdCardDirectory = QStringLiteral("/media/u/NO NAME");
        s->m_windowGeometry = QRect(10, 20, 640, 480);
        s->m_phraseConverterParameter.channel = 5;
        s->m_phraseConverterParameter.start = 3;
        // Start 3 and end 0 are inside the bounds, so they load back unchanged. A two-event set
        // also survives the round trip.
        s->m_phraseConverterParameter.end = 0;
        s->m_phraseConverterParameter.validEvents = {PhraseConverterParameter::Note, PhraseConverterParameter::Knob4};
        s->save();
    }
    const auto s = open();
    EXPECT_EQ(s->m_mainDataDirectory, QStringLiteral("/data/main"));
    EXPECT_EQ(s->m_waveDataDirectory, QStringLiteral("/data/wave"));
    EXPECT_FALSE(s->m_midiAutoSearch);
    EXPECT_EQ(s->m_midiInDeviceName, QStringLiteral("In port"));
    EXPECT_EQ(s->m_midiOutDeviceName, QStringLiteral("Out port"));
    EXPECT_EQ(s->m_lastConnectedModel, QStringLiteral("ZQ-M4"));
    EXPECT_EQ(s->m_lastConnectedRevision, 26242u);
    EXPECT_EQ(s->m_sdCardDirectory, QStringLiteral("/media/u/NO NAME"));
    EXPECT_EQ(s->m_windowGeometry, QRect(10, 20, 640, 480));
    const PhraseConverterParameter expected{5, 3, 0, {PhraseConverterParameter::Note, PhraseConverterParameter::Knob4}};
    EXPECT_EQ(s->m_phraseConverterParameter, expected);
}

// The file's identity: a rewrite replaces it with a new file (inode) or changes it.
struct FileState {
    ino_t inode = 0;
    QByteArray bytes;
    bool operator==(const FileState &) const = default;
};

FileState fileState(const QString &path)
{
    // A failed stat gives inode 0 and empty bytes, so a missing file compares equal only to
    // another missing file.
    struct stat info {};
    if (::stat(QFile::encodeName(path).constData(), &info) != 0)
        return {};
    QFile file(path);
    file.open(QIODevice::ReadOnly);
    return {info.st_ino, file.readAll()};
}

TEST_F(SettingsFile, SaveRewritesTheFileOnlyForChangedValues)
{
    {
        const auto s = open();
        s->m_lastConnectedModel = QStringLiteral("ZQ-M4");
        s->m_lastConnectedRevision = 26242;
        s->m_windowGeometry = QRect(10, 20, 640, 480);
        s->save();
    }
    // The state is taken after the first Settings is gone and its save is complete.
    const FileState written = fileState(path());
    ASSERT_FALSE(written.bytes.isEmpty());

    // Another run saves the same values again, as a start with the same keyboard does.
    const auto s = open();
    s->m_lastConnectedModel = QStringLiteral("ZQ-M4");
    s->m_lastConnectedRevision = 26242;
    s->save();
    s->save();
    // Two saves of values equal to those in the file keep the same inode and bytes, so an
    // unchanged save leaves the file alone.
    EXPECT_EQ(fileState(path()), written) << "nothing changed, the file is left alone";

    s->m_lastConnectedRevision = 26243;
    s->save();
    // A changed value gives a new inode, so save replaces the file rather than editing it in
    // place. The values that did not change are carried into the new file.
    EXPECT_NE(fileState(path()).inode, written.inode);
    EXPECT_EQ(QSettings(path(), QSettings::IniFormat).value(QStringLiteral("LastConnectedRevision")).toUInt(), 26243u);
    EXPECT_EQ(open()->m_windowGeometry, QRect(10, 20, 640, 480)) << "the unchanged values stay in the file";
}

TEST_F(SettingsFile, ValuesThatDoNotReadBackAsThemselvesAreWrittenAtTheNextSave)
{
    // Each stored value reads as something else: 9 is bounded to 4, "sometimes" falls back to
    // true, and the non-number reads as 0. Because the file no longer matches what was read, save
    // writes the read values even though nothing changed in memory.
    store(QStringLiteral("PhraseConverter/Start"), 9);   // beyond the last start mode
    store(QStringLiteral("Midi/AutoSearch"), QStringLiteral("sometimes"));
    store(QStringLiteral("LastConnectedRevision"), QStringLiteral("not a number"));
    const auto s = open();
    s->save();
    QSettings file(path(), QSettings::IniFormat);
    EXPECT_EQ(file.value(QStringLiteral("PhraseConverter/Start")).toInt(), 4);
    EXPECT_EQ(file.value(QStringLiteral("Midi/AutoSearch")).toString(), QStringLiteral("true"));
    EXPECT_EQ(file.value(QStringLiteral("LastConnectedRevision")).toString(), QStringLiteral("0"));
}

TEST_F(SettingsFile, LoadAnnouncesWhatItRead)
{
    store(QStringLiteral("LastConnectedModel"), QStringLiteral("ZQ-M4"));
    store(QStringLiteral("LastConnectedRevision"), 7);
    const auto s = open();
    QStringList order;
    // Each handler appends a tag. Load emits the six signals once each in a fixed order, even for
    // values the file does not hold, such as the data folders and the geometry.
    QObject::connect(s.get(), &Settings::loadedMainDataDirectory, [&](const QString &) { order << "main"; });
    QObject::connect(s.get(), &Settings::loadedWaveDataDirectory, [&](const QString &) { order << "wave"; });
    QObject::connect(s.get(), &Settings::loadedLastConnectedModel, [&](const QString &m) { order << m; });
    QObject::connect(s.get(), &Settings::loadedLastConnectedRevision, [&](uint r) { order << QString::number(r); });
    QObject::connect(s.get(), &Settings::loadedSdCardDirectory, [&](const QString &) { order << "sd"; });
    QObject::connect(s.get(), &Settings::loadedWindowGeometry, [&](const QRect &) { order << "geometry"; });
    // The handlers are connected after open(), so only this explicit load() is observed.
    s->load();
    EXPECT_EQ(order, (QStringList{"main", "wave", "ZQ-M4", "7", "sd", "geometry"}));
}

TEST_F(SettingsFile, DetachableTabKeepsGeometryWhileMaximized)
{
    const auto s = open();
    DetachableTabSettings tab{QStringLiteral("parameterEditor0"), true, QRect(1, 2, 300, 200), false};
    // The first save records a detached tab with its geometry.
    s->saveDetachableTabSettings(tab);

    tab.geometry = QRect(0, 0, 1920, 1080);
    tab.maximized = true;
    tab.detached = false;
    // Saving while maximized writes detached but keeps the earlier geometry, so a later restore
    // gets the unmaximized size.
    s->saveDetachableTabSettings(tab);

    DetachableTabSettings loaded;
    loaded.maximized = true;
    s->loadDetachableTabSettings(loaded, QStringLiteral("parameterEditor0"));
    // load fills only detached and geometry.
    EXPECT_TRUE(loaded.id.isEmpty()) << "load leaves the id to the caller";
    EXPECT_TRUE(loaded.maximized) << "load leaves maximized to the caller";
    EXPECT_FALSE(loaded.detached);
    EXPECT_EQ(loaded.geometry, QRect(1, 2, 300, 200));

    QSettings file(path(), QSettings::IniFormat);
    // The tab's keys sit under DetachableTab, named by the id followed by a suffix such as
    // -Detached.
    EXPECT_TRUE(file.contains(QStringLiteral("DetachableTab/parameterEditor0-Detached")));

    DetachableTabSettings unknown{QString(), true, QRect(5, 5, 5, 5), false};
    // A never-saved id overwrites the struct with detached false and a null geometry, whatever
    // values it held before.
    s->loadDetachableTabSettings(unknown, QStringLiteral("neverSaved"));
    EXPECT_FALSE(unknown.detached);
    EXPECT_TRUE(unknown.geometry.isNull());
}

TEST_F(SettingsFile, SetupDirCreatesEveryMissingLevel)
{
    const QString deep = m_dir.filePath(QStringLiteral("a/b/c"));
    // setupDir creates every missing level of the path, returns true for a folder that already
    // exists, and returns false for an empty path.
    EXPECT_TRUE(Settings::setupDir(deep));
    EXPECT_TRUE(QDir(deep).exists());
    EXPECT_TRUE(Settings::setupDir(deep)) << "an existing folder is fine";
    EXPECT_FALSE(Settings::setupDir(QString()));
}

// What a refused file must keep: the same file, its size, its time and its first bytes
// (never all of a file of gigabytes).
struct SettingsKeptState {
    ino_t inode = 0;
    qint64 size = -1;
    qint64 modifiedNs = 0;
    QByteArray head;
    bool operator==(const SettingsKeptState &) const = default;
};

SettingsKeptState settingsKeptState(const QString &path)
{
    struct stat info {};
    if (::stat(QFile::encodeName(path).constData(), &info) != 0)
        return {};
    // The modification time is kept in nanoseconds, so a rewrite within the same second still
    // shows. stat follows links, so a link to a FIFO reports the FIFO's type.
    SettingsKeptState state{info.st_ino, qint64(info.st_size),
                            qint64(info.st_mtim.tv_sec) * 1000000000 + info.st_mtim.tv_nsec, {}};
    QFile file(path);
    // Bytes are read only from a regular file, because opening a FIFO for reading blocks until a
    // writer appears.
    if (S_ISREG(info.st_mode) && file.open(QIODevice::ReadOnly))
        state.head = file.read(256);
    return state;
}

// A settings file is read only when it is a regular file of a settings file's size: a
// FIFO would block the start for ever, and a file of hundreds of MiB held it for seconds
// and took memory many times its size. A refused file is neither read (the values are
// the defaults) nor written by a save, which would put the defaults over it.
TEST_F(SettingsFile, FilesLargerThanTheBoundOrNotRegularAreNeitherReadNorWritten)
{
    enum class Kind { Text, Sparse, Fifo, LinkToFifo };
    const QByteArray head = "[General]\nMainDataDirectory=/mine\n";
    const struct {
        const char *what;
        Kind kind;
        qint64 size;
        const char *refusal;  // empty: read
    } cases[] = {
        {"a file of just the bound", Kind::Text, Settings::MaxFileBytes, ""},
        {"a file one byte over the bound", Kind::Sparse, Settings::MaxFileBytes + 1, "larger than 4 MiB"},
        {"a file of 3 GiB", Kind::Sparse, qint64(3) << 30, "larger than 4 MiB"},
        {"a FIFO", Kind::Fifo, 0, "not a regular file"},
        {"a link to a FIFO", Kind::LinkToFifo, 0, "not a regular file"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        QTemporaryDir dir;
        const QString file = dir.filePath(QStringLiteral("settings.ini"));
        QList<zqtest::SpecialFile> fifos;
        switch (c.kind) {
        case Kind::Text:
        case Kind::Sparse: {
            QFile out(file);
            ASSERT_TRUE(out.open(QIODevice::WriteOnly));
            out.write(head);
            if (c.kind == Kind::Text) {
                // A value long enough to bring the file to the size: still a settings file.
                const QByteArray key = "Padding=";
                // The padding line brings the file to exactly MaxFileBytes: head, then "Padding=",
                // then the x's, then a newline, and it stays valid INI.
                out.write(key + QByteArray(c.size - head.size() - key.size() - 1, 'x') + '\n');
            }
            out.close();
            if (c.kind == Kind::Sparse) {
                ASSERT_TRUE(out.resize(c.size));  // no blocks written: the test stays fast
            }
            // Both the text and the sparse kinds must reach the row's exact size before Settings
            // sees them.
            ASSERT_EQ(QFileInfo(file).size(), c.size);
            break;
        }
        case Kind::Fifo:
            // Both FIFO kinds leave two entries in the folder, as checked below. Here only the
            // first entry returned is handed to the watchdog.
            fifos = zqtest::makeFifoAndLink(QDir(dir.path()), QStringLiteral("settings.ini"), QStringLiteral("unused"));
            ASSERT_FALSE(fifos.isEmpty());
            fifos = fifos.mid(0, 1);
            break;
        case Kind::LinkToFifo:
            fifos = zqtest::makeFifoAndLink(QDir(dir.path()), QStringLiteral("pipe"), QStringLiteral("settings.ini"));
            ASSERT_FALSE(fifos.isEmpty());
            break;
        }
        const SettingsKeptState before = settingsKeptState(file);
        const QString refusal = QString::fromLatin1(c.refusal);
        // fileRefusal can be asked without building a Settings. It returns the same text the
        // object later reports, and an empty text for an accepted file.
        EXPECT_EQ(Settings::fileRefusal(file).toStdString(), c.refusal);
        // Construction and save run under the watchdog. fired() afterwards tells whether they
        // blocked on a FIFO, and stop() is called before it is asked.
        zqtest::FifoWatchdog watchdog(fifos);
        Settings s(file);
        s.m_lastConnectedModel = QStringLiteral("ZQ-M4");
        s.save();
        watchdog.stop();
        EXPECT_FALSE(watchdog.fired()) << "blocked on the FIFO";

        EXPECT_EQ(s.refusal().toStdString(), c.refusal);
        // A file of exactly the bound is accepted and is both read and written like any other.
        if (refusal.isEmpty()) {
            EXPECT_EQ(s.m_mainDataDirectory, QStringLiteral("/mine"));
            EXPECT_EQ(QSettings(file, QSettings::IniFormat).value(QStringLiteral("LastConnectedModel")).toString(),
                      QStringLiteral("ZQ-M4"));
            continue;
        }
        // A refused file leaves the values at their defaults and leaves no QSettings object
        // behind. The file keeps its inode, size, time and first bytes, and no extra entry appears
        // in the folder.
        EXPECT_EQ(s.m_mainDataDirectory, s.m_defaultMainDataDirectory) << "read from a refused file";
        EXPECT_EQ(s.m_settings, nullptr);
        EXPECT_EQ(settingsKeptState(file), before) << "a refused file was written";
        EXPECT_EQ(QDir(dir.path()).entryList(QDir::NoDotAndDotDot | QDir::AllEntries | QDir::System).size(),
                  c.kind == Kind::Fifo || c.kind == Kind::LinkToFifo ? 2 : 1)
            << "something was left beside it";
        DetachableTabSettings tab;
        tab.id = QStringLiteral("tab");
        s.saveDetachableTabSettings(tab);  // nowhere to keep it, and no crash
        EXPECT_EQ(settingsKeptState(file), before);
    }
}

TEST(SettingsSingleton, LivesInTheUserConfigurationFolder)
{
    // Settings::get returns one shared instance. Its file lies under the generic config location,
    // which the test checks is inside the fake home before save() writes there.
    Settings *s = Settings::get();
    EXPECT_EQ(s, Settings::get());
    const QString config = QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation);
    EXPECT_TRUE(config.startsWith(zqtest::fakeHome()));
    EXPECT_EQ(s->m_settings->fileName(), config + QStringLiteral("/VALKO/OZV/BrenvoM4/settings.ini"));
    s->save();
    EXPECT_TRUE(QFile::exists(s->m_settings->fileName()));
}

}  // namespace
