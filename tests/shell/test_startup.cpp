#include "../psdata/psdatatesthelpers.h"

#include "app/startup.h"
#include "currentmodelguard.h"
#include "simkeyboardtest.h"

#include "base/datacategory.h"
#include "base/keyboardinfo.h"
#include "base/mx852info.h"
#include "base/settings.h"
#include "files/zqdatafilefactory.h"
#include "files/zqfile.h"
#include "psdata/psdatacontainer.h"
#include "midi/midibackend.h"
#include "ui/multiplerundetector.h"

#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

#include <sys/stat.h>

namespace {

QProcess *startProgram(const QString &backend, const QStringList &extraEnv = {})
{
    auto *process = new QProcess;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    env.insert(QStringLiteral("ZQ_MIDI_BACKEND"), backend);
    env.insert(QStringLiteral("ZQ_HEADLESS_BOXES"), QStringLiteral("1"));
    for (const QString &entry : extraEnv)
        env.insert(entry.section('=', 0, 0), entry.section('=', 1));
    process->setProcessEnvironment(env);
    process->start(QStringLiteral(ZQ_APP_PATH), {});
    return process;
}

// The second copy of the program says "Already Running" and ends with -1; the first runs on.
TEST(Startup, SecondCopyIsRefused)
{
    std::unique_ptr<QProcess> first(startProgram(QStringLiteral("sim")));
    ASSERT_TRUE(first->waitForStarted());
    QTRY_VERIFY_WITH_TIMEOUT(QFile::exists(kyv::vyro::etc::MultipleRunDetector::lockFilePath()), 60000);
    // The lock is taken before anything else is built; give the first copy time to hold it.
    QTest::qWait(200);

    std::unique_ptr<QProcess> second(startProgram(QStringLiteral("sim")));
    ASSERT_TRUE(second->waitForFinished(60000));
    EXPECT_EQ(second->exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(static_cast<qint8>(second->exitCode()), -1);
    EXPECT_TRUE(second->readAllStandardError().contains("Already Running"));
    EXPECT_EQ(first->state(), QProcess::Running);

    first->kill();
    first->waitForFinished();
}

// A machine without a MIDI system: the program still starts, disconnected, and says why
// in one line; neither the ALSA library nor the backend adds one of its own.
TEST(Startup, NoMidiSystemStartsAndSaysWhy)
{
    if (QFile::exists(QStringLiteral("/dev/snd/seq")))
        GTEST_SKIP() << "this machine has an ALSA sequencer";
    std::unique_ptr<QProcess> program(startProgram(QStringLiteral("alsa"), {QStringLiteral("ZQ_QUIT_WHEN_SHOWN=1"),
                                                                           QStringLiteral("QT_LOGGING_RULES=")}));
    ASSERT_TRUE(program->waitForFinished(60000));
    EXPECT_EQ(program->exitCode(), 0);
    const QByteArray err = program->readAllStandardError();
    EXPECT_TRUE(err.contains("main window shown"));
    // What the offscreen platform itself prints is no line of the program's.
    const QStringList offscreenPlatform{QStringLiteral("This plugin does not support propagateSizeHints()"),
                                        QStringLiteral("This plugin does not support raise()")};
    QStringList lines;
    for (const QString &line : QString::fromLocal8Bit(err).split(QLatin1Char('\n'))) {
        if (!line.isEmpty() && line != QLatin1String("main window shown") && !offscreenPlatform.contains(line))
            lines.append(line);
    }
    EXPECT_EQ(lines, QStringList{QStringLiteral("No ALSA sequencer (/dev/snd/seq): MIDI is off, no keyboard can connect")})
        << err.toStdString();
}

// A normal start against the simulated keyboard, through its first connection and the
// lists' first reloads, prints nothing but the lines the headless seams print for it.
TEST(Startup, NormalStartPrintsNoStrayLine)
{
    QTemporaryDir home;
    ASSERT_TRUE(home.isValid());
    QDir(home.path()).mkdir(QStringLiteral("run"));
    QFile::setPermissions(home.filePath(QStringLiteral("run")),
                          QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    std::unique_ptr<QProcess> program(
        startProgram(QStringLiteral("sim"),
                     {QStringLiteral("ZQ_QUIT_WHEN_STARTED=1"), QStringLiteral("HOME=") + home.path(),
                      QStringLiteral("XDG_CONFIG_HOME=") + home.filePath(QStringLiteral("config")),
                      QStringLiteral("XDG_DATA_HOME=") + home.filePath(QStringLiteral("data")),
                      QStringLiteral("XDG_CACHE_HOME=") + home.filePath(QStringLiteral("cache")),
                      QStringLiteral("XDG_RUNTIME_DIR=") + home.filePath(QStringLiteral("run")),
                      QStringLiteral("QT_LOGGING_RULES=")}));
    ASSERT_TRUE(program->waitForFinished(60000));
    EXPECT_EQ(program->exitCode(), 0);
    const QStringList seams{QStringLiteral("main window shown"), QStringLiteral("main window started")};
    // The offscreen platform itself says so when asked for what only a desktop's window
    // system does; a desktop session prints neither.
    const QStringList offscreenPlatform{QStringLiteral("This plugin does not support propagateSizeHints()"),
                                        QStringLiteral("This plugin does not support raise()")};
    const QStringList lines =
        QString::fromLocal8Bit(program->readAllStandardError()).split(QLatin1Char('\n'));
    QStringList stray;
    for (const QString &line : lines) {
        if (!line.isEmpty() && !seams.contains(line) && !offscreenPlatform.contains(line))
            stray.append(line);
    }
    EXPECT_TRUE(stray.isEmpty()) << stray.join(QLatin1Char('\n')).toStdString();
    EXPECT_TRUE(lines.contains(QStringLiteral("main window started"))) << "the start ran to its end";
}

// The program's settings file is read only when it is a regular file of a settings
// file's size: a FIFO blocked the start for ever, and a file of hundreds of MiB held it for
// seconds and took memory many times its size. Such a file stops the start with a box that
// names it, and is left as it is (starting on the defaults would write them over it).
TEST(Startup, ASettingsFileOverTheBoundOrNotRegularStopsTheStartAndIsLeftAsItIs)
{
    const struct {
        const char *what;
        qint64 size;  // 0: a FIFO
        const char *reason;
    } cases[] = {
        {"one byte over the bound", kyv::vyro::etc::Settings::MaxFileBytes + 1, "larger than 4 MiB"},
        {"of 3 GiB", qint64(3) << 30, "larger than 4 MiB"},
        {"a FIFO", 0, "not a regular file"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        QTemporaryDir home;
        ASSERT_TRUE(home.isValid());
        QDir(home.path()).mkdir(QStringLiteral("run"));
        QFile::setPermissions(home.filePath(QStringLiteral("run")),
                              QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
        const QString config = home.filePath(QStringLiteral("config"));
        const QString file = config + QStringLiteral("/VALKO/OZV/BrenvoM4/settings.ini");
        ASSERT_TRUE(QDir().mkpath(QFileInfo(file).absolutePath()));
        if (c.size > 0) {
            QFile large(file);
            ASSERT_TRUE(large.open(QIODevice::WriteOnly));
            large.write("[General]\nMainDataDirectory=/mine\n");
            large.close();
            ASSERT_TRUE(large.resize(c.size));  // sparse: no blocks written
        } else {
            ASSERT_EQ(::mkfifo(QFile::encodeName(file).constData(), 0600), 0);
        }
        const QFileInfo before(file);
        std::unique_ptr<QProcess> program(
            startProgram(QStringLiteral("sim"),
                         {QStringLiteral("ZQ_QUIT_WHEN_STARTED=1"), QStringLiteral("HOME=") + home.path(),
                          QStringLiteral("XDG_CONFIG_HOME=") + config,
                          QStringLiteral("XDG_DATA_HOME=") + home.filePath(QStringLiteral("data")),
                          QStringLiteral("XDG_CACHE_HOME=") + home.filePath(QStringLiteral("cache")),
                          QStringLiteral("XDG_RUNTIME_DIR=") + home.filePath(QStringLiteral("run"))}));
        // The bound is the watchdog: a start that blocks on the FIFO, or reads gigabytes,
        // passes it and is ended.
        const bool finished = program->waitForFinished(60000);
        if (!finished) {
            program->kill();
            program->waitForFinished();
        }
        EXPECT_TRUE(finished) << "the start did not end";
        EXPECT_EQ(program->exitCode(), 1);
        const QString err = QString::fromLocal8Bit(program->readAllStandardError());
        EXPECT_TRUE(err.contains(file)) << err.toStdString();
        EXPECT_TRUE(err.contains(QLatin1String(c.reason))) << err.toStdString();
        EXPECT_FALSE(err.contains(QLatin1String("main window"))) << err.toStdString();
        const QFileInfo after(file);
        EXPECT_EQ(after.size(), before.size());
        EXPECT_EQ(after.lastModified(), before.lastModified());
        EXPECT_EQ(after.isFile(), before.isFile());
        EXPECT_EQ(QDir(QFileInfo(file).absolutePath()).entryList(QDir::NoDotAndDotDot | QDir::AllEntries | QDir::System),
                  QStringList{QStringLiteral("settings.ini")})
            << "something was written beside it";
    }
}

class DeadBackend : public kyv::vyro::midi::MidiBackend
{
public:
    explicit DeadBackend(QString name) : m_name(std::move(name)) {}
    QString backendName() const override { return m_name; }
    bool initialize() override { return false; }
    QList<kyv::vyro::midi::MidiEndpoint> sources() override { return {}; }
    QList<kyv::vyro::midi::MidiEndpoint> destinations() override { return {}; }
    std::unique_ptr<kyv::vyro::midi::MidiInputPort> openInput(const kyv::vyro::midi::MidiEndpoint &,
                                                              kyv::vyro::midi::MidiPacketReceiver *) override
    {
        return {};
    }
    std::unique_ptr<kyv::vyro::midi::MidiOutputPort> openOutput(const kyv::vyro::midi::MidiEndpoint &) override
    {
        return {};
    }

private:
    QString m_name;
};

TEST(Startup, UnavailableReasonNamesTheMissingSystem)
{
    DeadBackend alsa(QStringLiteral("alsa"));
    EXPECT_EQ(kyv::app::midiUnavailableReason(alsa),
              QStringLiteral("No ALSA sequencer (/dev/snd/seq): MIDI is off, no keyboard can connect"));
    DeadBackend other(QStringLiteral("jack"));
    EXPECT_TRUE(kyv::app::midiUnavailableReason(other).startsWith(QStringLiteral("No MIDI system (jack)")));
}

// The simulated keyboard of a try-it run starts as a real keyboard does: its edit areas
// already hold data, so that "Receive from" works before anything was sent. What they
// hold is each category's empty set, body for body as the empty data files hold it.
class StartupSimEditAreasTest : public zqtest::SimKeyboardTest
{
};

TEST_F(StartupSimEditAreasTest, EditAreasHoldTheEmptySetsOfTheDataFiles)
{
    namespace PS = kyv::vyro::sysex::PS;
    // The program fills the areas before any page registers its special defaults; pages
    // built by earlier tests of this program must not change what an empty set holds.
    const zqtest::ProcessStateGuard state;
    kyv::ted::data::PsDataContainer::setSpecialAttributes({});
    const zqtest::CurrentModelGuard model(kyv::vyro::data::mx852Info());
    kyv::vyro::file::registerDataFileFactory();
    EXPECT_TRUE(m_comm->receiveBulkData(PS::Patch, 0, PS::User).isEmpty()) << "nothing before the start-up fills it";

    kyv::app::fillSimulatedEditAreas(*m_backend);
    int compared = 0;
    for (PS::Category category : {PS::Patch, PS::Synth, PS::Melody, PS::Drum, PS::Sampling, PS::Dsp, PS::Spec}) {
        SCOPED_TRACE(category);
        const kyv::vyro::data::DataCategory *dataCategory = kyv::vyro::data::DataCategory::fromPsId(category, 0);
        ASSERT_NE(dataCategory, nullptr);
        const QSharedPointer<kyv::vyro::file::AbstractFile> file = dataCategory->getFileFormatter();
        auto *zq = dynamic_cast<kyv::vyro::file::ZqFile *>(file.data());
        ASSERT_NE(zq, nullptr);
        ASSERT_EQ(zq->load(dataCategory->emptyData(0)), kyv::vyro::file::AbstractFile::Error::None);
        for (const kyv::vyro::file::ZqFileBody &body : zq->dataList()) {
            if (body.category == PS::WaveData)
                continue;  // wave memory starts without a wave
            SCOPED_TRACE(int(body.category));
            EXPECT_EQ(m_comm->receiveBulkData(body.category, 0, PS::User), body.data);
            ++compared;
        }
    }
    EXPECT_GE(compared, 10);
    EXPECT_FALSE(m_keyboard->areaExists(PS::Patch, PS::Store, 0)) << "only the edit areas are filled";

    // A Store area the keyboard list clears (its category's empty data sent in its place)
    // holds nothing afterwards; other data stays.
    const kyv::vyro::data::DataCategory *patch = kyv::vyro::data::DataCategory::fromPsId(PS::Patch, 0);
    const QSharedPointer<kyv::vyro::file::ZqFile> empty =
        patch->getFileFormatter().dynamicCast<kyv::vyro::file::ZqFile>();
    ASSERT_TRUE(empty);
    ASSERT_EQ(empty->load(patch->emptyData(0)), kyv::vyro::file::AbstractFile::Error::None);
    QByteArray edited = empty->body();
    edited[0] = char(edited[0] ^ 1);
    m_keyboard->setArea(PS::Patch, PS::Store, 3, edited, QStringLiteral("Mine"));
    m_keyboard->setArea(PS::Patch, PS::Store, 4, edited, QStringLiteral("Kept"));
    ASSERT_TRUE(m_comm->sendBulkData(PS::Patch, empty->body(), 3, PS::Store));
    ASSERT_TRUE(m_comm->sendBulkData(PS::Patch, edited, 4, PS::Store));
    EXPECT_FALSE(m_keyboard->areaExists(PS::Patch, PS::Store, 3));
    EXPECT_TRUE(m_keyboard->areaExists(PS::Patch, PS::Store, 4));
}

}  // namespace
