#include "app/startup.h"
#include "midi/midibackend.h"
#include "ui/multiplerundetector.h"

#include <QFile>
#include <QProcess>
#include <QTest>

#include <gtest/gtest.h>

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
    QTRY_VERIFY_WITH_TIMEOUT(QFile::exists(kyv::vyro::etc::MultipleRunDetector::lockFilePath()), 20000);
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
// in one line.
TEST(Startup, NoMidiSystemStartsAndSaysWhy)
{
    if (QFile::exists(QStringLiteral("/dev/snd/seq")))
        GTEST_SKIP() << "this machine has an ALSA sequencer";
    std::unique_ptr<QProcess> program(startProgram(QStringLiteral("alsa"), {QStringLiteral("ZQ_QUIT_WHEN_SHOWN=1")}));
    ASSERT_TRUE(program->waitForFinished(60000));
    EXPECT_EQ(program->exitCode(), 0);
    const QByteArray err = program->readAllStandardError();
    EXPECT_TRUE(err.contains("No ALSA sequencer (/dev/snd/seq): MIDI is off, no keyboard can connect")) << err.toStdString();
    EXPECT_TRUE(err.contains("main window shown"));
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

}  // namespace
