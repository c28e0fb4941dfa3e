// The stand-alone tone editor program: its command line, the settings of a first start,
// the windows it opens and an edit that reaches the simulated keyboard.
#include "../../editor/editortesthelpers.h"
#include "specialfiles.h"
#include "windowplaced.h"

#include "catalogue/psids.h"
#include "editor/dsplineselectbutton.h"
#include "editor/editorpartsdial2.h"
#include "editors/dsp/tonedspeditorwidget.h"
#include "editors/tone/toneeditorwidget.h"
#include "editor/pslookupcombobox.h"
#include "midi/sysex.h"
#include "psdata/bitplacecsvhandler.h"
#include "psdata/csourcegenerator.h"
#include "psdata/psallparameterhandler.h"
#include "psdata/psdatacontainer.h"
#include "psdata/settings.h"
#include "toneeditor/app/categoryeditors.h"
#include "toneeditor/app/toneeditorstartup.h"
#include "toneeditor/shell/editorformbase.h"
#include "toneeditor/shell/pslisttreewidget.h"
#include "toneeditor/shell/psselectiondialog.h"
#include "toneeditor/shell/unsavedbufferfolder.h"
#include "toneeditor/shell/unsavedfilecheckform.h"
#include "toneeditor/tools/parameterlistgenerator.h"
#include "ui/windowplacement.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QPushButton>
#include <QRegularExpression>
#include <QTest>
#include <QMenu>
#include <QPointer>

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QScreen>
#include <QScrollArea>
#include <QSettings>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTimer>

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <optional>
#include <ostream>

#include <sys/stat.h>

inline void PrintTo(const QString &text, std::ostream *os)
{
    *os << '"' << text.toStdString() << '"';
}

namespace {

namespace PS = kyv::vyro::sysex::PS;
using kyv::ted::data::Settings;
using kyv::ted::gui::EditorFormBase;
using kyv::toneeditor::Options;

// The window's boxes recorded, its folder question answered with `lists` and its
// transfer target chosen as a Store area, for as long as it stands.
struct ToneEditorOutputHooks {
    explicit ToneEditorOutputHooks(const QString &lists)
    {
        EditorFormBase::setWarningBox(
            [this](QWidget *, const QString &, const QString &text) { warnings.append(text); });
        EditorFormBase::setOutcomeBox(
            [this](QWidget *, const QString &, const QString &text) { outcomes.append(text); });
        EditorFormBase::setFolderDialog(
            [lists](QWidget *, const QString &, const QString &) { return lists; });
        EditorFormBase::setSelectionRunner([](kyv::ted::gui::PsSelectionDialog *dialog) {
            dialog->findChild<QComboBox *>(QStringLiteral("memType"))->setCurrentIndex(2);  // Store
            dialog->findChild<QDialogButtonBox *>(QStringLiteral("buttonBox"))
                ->button(QDialogButtonBox::Ok)
                ->click();
            return dialog->result();
        });
    }
    ~ToneEditorOutputHooks()
    {
        EditorFormBase::setWarningBox({});
        EditorFormBase::setOutcomeBox({});
        EditorFormBase::setFolderDialog({});
        EditorFormBase::setSelectionRunner({});
    }
    ToneEditorOutputHooks(const ToneEditorOutputHooks &) = delete;
    ToneEditorOutputHooks &operator=(const ToneEditorOutputHooks &) = delete;

    QStringList warnings;
    QStringList outcomes;
};

QByteArray readAll(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

void writeText(const QString &path, const QString &text)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(text.toUtf8());
}

QString key(PS::Category category, Settings::PsDataType::E kind)
{
    return Settings::generatePsDataKey(category, kind);
}

TEST(ToneEditorCommandLine, NamesChooseTheWindowsAndBadInputIsRefused)
{
    const struct {
        QStringList arguments;
        QList<PS::Category> categories;
        bool error;
        const char *settings;
    } cases[] = {
        {{}, {PS::Tone}, false, ""},
        {{"drum", "Tone", "DRUM"}, {PS::Drum, PS::Tone}, false, ""},
        {{"--settings", "my.ini", "Spec"}, {PS::Spec}, false, "my.ini"},
        {{"Organ"}, {}, true, ""},
        {{"piano", "Drawbar"}, {PS::Piano, PS::Drawbar}, false, ""},
        {{"WaveData"}, {}, true, ""},  // no page for it yet
        {{"--colour"}, {}, true, ""},
    };
    for (const auto &c : cases) {
        const Options options =
            kyv::toneeditor::parseArguments(QStringList{"BrenvoM4ToneEditor"} + c.arguments);
        const std::string what = c.arguments.join(' ').toStdString();
        EXPECT_EQ(!options.error.isEmpty(), c.error) << what;
        if (c.error)
            continue;
        EXPECT_EQ(options.categories, c.categories) << what;
        EXPECT_EQ(options.settingsPath, QString::fromLatin1(c.settings)) << what;
    }
    EXPECT_TRUE(kyv::toneeditor::parseArguments({"x", "Organ"}).error.contains(QStringLiteral("Tone")))
        << "the error names the windows there are";
}

TEST(ToneEditorSettings, FirstStartWritesAFolderAndEmptyListsPerCategory)
{
    QTemporaryDir dir;
    const QString ini = dir.filePath(QStringLiteral("config/ToneEditor.ini"));
    const QString data = dir.filePath(QStringLiteral("data"));
    QString error;
    ASSERT_TRUE(kyv::toneeditor::writeDefaultSettings(ini, data, &error)) << error.toStdString();

    QSettings written(ini, QSettings::IniFormat);
    for (const PS::Category category : kyv::toneeditor::editorCategories()) {
        const PS::PsCategoryInfo info = PS::PsUtility::categoryInfo(category);
        const QString folder = written.value(key(category, Settings::PsDataType::Directory)).toString();
        EXPECT_EQ(folder, QDir(data).absoluteFilePath(info.name));
        EXPECT_TRUE(QFileInfo(folder).isDir()) << info.name.toStdString();
        const struct {
            Settings::PsDataType::E list;
            Settings::PsDataType::E count;
            int expected;
        } lists[] = {{Settings::PsDataType::PresetList, Settings::PsDataType::PresetNumber, info.presetCount},
                     {Settings::PsDataType::UserList, Settings::PsDataType::UserNumber, info.userCount}};
        for (const auto &list : lists) {
            EXPECT_EQ(written.value(key(category, list.count)).toInt(), list.expected)
                << info.name.toStdString();
            const QString path = written.value(key(category, list.list)).toString();
            EXPECT_TRUE(path.startsWith(data)) << path.toStdString();
            EXPECT_EQ(readAll(path), QByteArray("/NA\n").repeated(list.expected)) << path.toStdString();
        }
    }
    EXPECT_TRUE(QFile::exists(dir.filePath(QStringLiteral("config/ToneEditor.user.ini"))));
}

TEST(ToneEditorSettings, AnExistingFileKeepsItsValues)
{
    QTemporaryDir dir;
    const QString ini = dir.filePath(QStringLiteral("ToneEditor.ini"));
    writeText(ini, QStringLiteral("[General]\nTone_PresetNumber=7\nTone_Directory=/somewhere\n"));
    Settings *previous = Settings::s_current;
    QString error;
    ASSERT_TRUE(kyv::toneeditor::useSettings(ini, &error));
    EXPECT_EQ((*Settings::s_current)[key(PS::Tone, Settings::PsDataType::PresetNumber)].toInt(), 7);
    EXPECT_EQ((*Settings::s_current)[key(PS::Tone, Settings::PsDataType::Directory)].toString(),
              QStringLiteral("/somewhere"));
    delete Settings::s_current;
    Settings::s_current = previous;
}

// A settings file that names nothing: every path it defaults to lies under the tone
// editor's data folder, never in the folder the process was started in, and C source is
// off where the file does not turn it on. Keys the file names keep their values.
TEST(ToneEditorSettings, AnEmptyFileTakesItsDefaultPathsUnderTheDataFolder)
{
    QTemporaryDir dir;
    const QString ini = dir.filePath(QStringLiteral("ToneEditor.ini"));
    const QString data = dir.filePath(QStringLiteral("data"));
    const QString started = dir.filePath(QStringLiteral("started"));
    ASSERT_TRUE(QDir().mkpath(started));
    writeText(ini, QStringLiteral("[General]\nDsp_GenerateSource=true\nSpec_PresetList=mine.lst\n"));
    const QString previousFolder = QDir::currentPath();
    ASSERT_TRUE(QDir::setCurrent(started));
    Settings *previous = Settings::s_current;
    QString error;
    ASSERT_TRUE(kyv::toneeditor::useSettings(ini, data, &error)) << error.toStdString();
    const QDir under(data);
    const struct {
        const char *key;
        QVariant value;
    } cases[] = {
        {"Tone_PresetList", under.absoluteFilePath(QStringLiteral("List/PresetTone.lst"))},
        {"WaveParam_PresetList", under.absoluteFilePath(QStringLiteral("List/PresetWaveParam.lst"))},
        {"Tone_UserList", under.absoluteFilePath(QStringLiteral("List/UserTone.lst"))},
        {"Tone_Directory", under.absoluteFilePath(QStringLiteral("Data"))},
        {"SourceOutputPath", under.absoluteFilePath(QStringLiteral("Source"))},
        // Item lists: those a first start names, the compiled-in ones.
        {"TableListPath", QString()},
        {"FilterTableListPath", QString()},
        {"LfoWaveListPath", QString()},
        {"DspListPath", QStringLiteral(":/dsp/dsp.lst")},
        {"Spec_PresetList", QStringLiteral("mine.lst")},  // named by the file: as written
        {"Tone_GenerateSource", false},
        {"WaveParam_GenerateSource", false},
        {"Dsp_GenerateSource", true},
        {"Tone_PresetNumber", 426},
    };
    for (const auto &c : cases) {
        const QVariant value = (*Settings::s_current)[QString::fromLatin1(c.key)];
        if (c.value.typeId() == QMetaType::Bool)
            EXPECT_EQ(value.toBool(), c.value.toBool()) << c.key;
        else
            EXPECT_EQ(value.toString(), c.value.toString()) << c.key;
    }
    EXPECT_EQ(QSettings(ini, QSettings::IniFormat).value(QStringLiteral("Tone_PresetList")).toString(),
              under.absoluteFilePath(QStringLiteral("List/PresetTone.lst")));
    {
        EditorFormBase tone(PS::Tone);
        tone.initialize();
        EditorFormBase waveParam(PS::WaveParam);
        waveParam.initialize();
    }
    EXPECT_TRUE(QFile::exists(under.absoluteFilePath(QStringLiteral("List/PresetTone.lst"))));
    EXPECT_TRUE(QFile::exists(under.absoluteFilePath(QStringLiteral("List/PresetWaveParam.lst"))));
    EXPECT_TRUE(QDir(started).entryList(QDir::NoDotAndDotDot | QDir::AllEntries).isEmpty())
        << QDir(started).entryList(QDir::NoDotAndDotDot | QDir::AllEntries).join(' ').toStdString();
    QDir::setCurrent(previousFolder);
    delete Settings::s_current;
    Settings::s_current = previous;
}

// Either settings file that is there but is not a regular file stops the start with a
// line that names it, before anything reads it (a FIFO would block for ever) or writes
// over it. (No link to a device here: a start that failed to refuse it would write over
// the device when run as root.)
TEST(ToneEditorSettings, SettingsFilesThatAreNotRegularFilesStopTheStart)
{
    enum class Kind { Fifo, LinkToFifo, Folder };
    const struct {
        const char *what;
        Kind kind;
    } kinds[] = {{"a FIFO", Kind::Fifo}, {"a link to a FIFO", Kind::LinkToFifo}, {"a folder", Kind::Folder}};
    for (const bool userFile : {false, true}) {
        for (const auto &k : kinds) {
            SCOPED_TRACE(std::string(userFile ? "ToneEditor.user.ini is " : "ToneEditor.ini is ") + k.what);
            QTemporaryDir dir;
            const QString ini = dir.filePath(QStringLiteral("ToneEditor.ini"));
            const QString user = dir.filePath(QStringLiteral("ToneEditor.user.ini"));
            const QString special = userFile ? user : ini;
            if (userFile)
                writeText(ini, QStringLiteral("[General]\nTone_PresetNumber=7\n"));
            QList<zqtest::SpecialFile> fifos;
            switch (k.kind) {
            case Kind::Fifo:
                fifos = zqtest::makeFifoAndLink(QDir(dir.path()), QFileInfo(special).fileName(),
                                                QStringLiteral("unused"));
                fifos = fifos.mid(0, 1);
                break;
            case Kind::LinkToFifo:
                fifos = zqtest::makeFifoAndLink(QDir(dir.path()), QStringLiteral("pipe"),
                                                QFileInfo(special).fileName());
                break;
            case Kind::Folder:
                ASSERT_TRUE(QDir().mkpath(special));
                break;
            }
            ASSERT_TRUE(QFileInfo(special).isSymLink() || QFileInfo::exists(special));
            const QFileInfo before(special);
            zqtest::FifoWatchdog watchdog(fifos);
            Settings *previous = Settings::s_current;
            QString error;
            EXPECT_FALSE(kyv::toneeditor::useSettings(ini, dir.filePath(QStringLiteral("data")), &error));
            EXPECT_TRUE(error.contains(special)) << error.toStdString();
            EXPECT_EQ(Settings::s_current, previous);
            watchdog.stop();
            EXPECT_FALSE(watchdog.fired()) << "the start blocked on the FIFO";
            const QFileInfo after(special);
            EXPECT_EQ(after.isSymLink(), before.isSymLink());
            EXPECT_EQ(after.isDir(), before.isDir());
            EXPECT_FALSE(after.isFile()) << "replaced by a file";
        }
    }
}

// What a refused settings file must keep: the same file, its size, its time and its
// first bytes (never all of a file of gigabytes).
struct KeptFile {
    ino_t inode = 0;
    qint64 size = -1;
    qint64 modifiedNs = 0;
    QByteArray head;
    bool operator==(const KeptFile &) const = default;
};

KeptFile keptFile(const QString &path)
{
    struct stat info {};
    if (::stat(QFile::encodeName(path).constData(), &info) != 0)
        return {};
    QFile file(path);
    return {info.st_ino, qint64(info.st_size), qint64(info.st_mtim.tv_sec) * 1000000000 + info.st_mtim.tv_nsec,
            file.open(QIODevice::ReadOnly) ? file.read(256) : QByteArray()};
}

// A settings file far larger than any the program writes held the start for seconds and
// took memory many times its size, then was written over with the defaults. Either file
// over the bound stops the start with a line that names it, and both are left as they are;
// one of just the bound is still read. (The files over the bound are sparse: no blocks.)
TEST(ToneEditorSettings, SettingsFilesOverTheBoundStopTheStartAndAreLeftAsTheyAre)
{
    const struct {
        const char *what;
        qint64 size;
        bool refused;
    } sizes[] = {
        {"of just the bound", Settings::MaxFileBytes, false},
        {"one byte over the bound", Settings::MaxFileBytes + 1, true},
        {"of 3 GiB", qint64(3) << 30, true},
    };
    for (const bool userFile : {false, true}) {
        for (const auto &c : sizes) {
            SCOPED_TRACE(std::string(userFile ? "ToneEditor.user.ini " : "ToneEditor.ini ") + c.what);
            QTemporaryDir dir;
            const QString ini = dir.filePath(QStringLiteral("ToneEditor.ini"));
            const QString user = dir.filePath(QStringLiteral("ToneEditor.user.ini"));
            writeText(ini, QStringLiteral("[General]\nTone_PresetNumber=7\n"));
            writeText(user, QStringLiteral("[General]\nToneSyncPart=3\n"));
            const QString large = userFile ? user : ini;
            {
                QFile file(large);
                ASSERT_TRUE(file.open(QIODevice::Append));
                if (!c.refused) {
                    // A value long enough to bring the file to the size: still a settings file.
                    const QByteArray key = "Padding=";
                    file.write(key + QByteArray(c.size - file.size() - key.size() - 1, 'x') + '\n');
                }
                file.close();
                ASSERT_TRUE(file.resize(c.size));
            }
            const KeptFile iniBefore = keptFile(ini);
            const KeptFile userBefore = keptFile(user);
            Settings *previous = Settings::s_current;
            QString error;
            const bool used = kyv::toneeditor::useSettings(ini, dir.filePath(QStringLiteral("data")), &error);
            if (!c.refused) {
                ASSERT_TRUE(used) << error.toStdString();
                EXPECT_EQ((*Settings::s_current)[key(PS::Tone, Settings::PsDataType::PresetNumber)].toInt(), 7);
                EXPECT_EQ((*Settings::s_current)[QStringLiteral("ToneSyncPart")].toInt(), 3);
                delete Settings::s_current;
                Settings::s_current = previous;
                continue;
            }
            EXPECT_FALSE(used);
            EXPECT_TRUE(error.contains(large)) << error.toStdString();
            EXPECT_TRUE(error.contains(QStringLiteral("larger than 4 MiB"))) << error.toStdString();
            if (used) {
                delete Settings::s_current;
                Settings::s_current = previous;
            }
            EXPECT_EQ(Settings::s_current, previous);
            EXPECT_TRUE(keptFile(ini) == iniBefore) << "ToneEditor.ini was written";
            EXPECT_TRUE(keptFile(user) == userBefore) << "ToneEditor.user.ini was written";
        }
    }
}

// The program's own start, in process, against the simulated keyboard, with its settings,
// data folder and lists in the test's own folder. A dialog the test does not answer fails
// it; the answers a test installs go when it ends, however it ends.
class ToneEditorStartTest : public zqtest::EditorKeyboardTest
{
protected:
    void SetUp() override
    {
        EditorKeyboardTest::SetUp();
        kyv::ted::data::PsItemStringTable::s_instance.initialize();
        ASSERT_TRUE(config.isValid());
        previousSettings = Settings::s_current;
        QString error;
        ASSERT_TRUE(kyv::toneeditor::useSettings(config.filePath(QStringLiteral("ToneEditor.ini")),
                                                 config.filePath(QStringLiteral("data")), &error))
            << error.toStdString();
        ourSettings.reset(Settings::s_current);
    }
    void TearDown() override
    {
        host.reset();
        EditorFormBase::setNameDialog({});
        EditorFormBase::setOpenDialog({});
        EditorFormBase::setWarningBox({});
        EditorFormBase::setCheckFormRunner({});
        EditorFormBase::setSelectionRunner({});
        EditorFormBase::setOutcomeBox({});
        EditorFormBase::setFolderDialog({});
        EditorFormBase::setSaveDialog({});
        Settings::s_current = previousSettings;
        ourSettings.reset();
        EditorKeyboardTest::TearDown();
    }
    // The Tone values sent since the last clear, once the communicator's thread has
    // passed them on (without the request by which the test waits for it).
    QList<zqtest::ParamMessage> toneSends()
    {
        drain();
        QList<zqtest::ParamMessage> out;
        for (const zqtest::ParamMessage &m : sentParams())
            if (m.action == kyv::vyro::sysex::IPS && m.category == PS::Tone)
                out.append(m);
        return out;
    }
    QString setting(PS::Category category, Settings::PsDataType::E kind) const
    {
        return (*Settings::s_current)[key(category, kind)].toString();
    }

    QTemporaryDir config;
    Settings *previousSettings = nullptr;
    std::unique_ptr<Settings> ourSettings;
    std::unique_ptr<kyv::toneeditor::WindowHost> host = std::make_unique<kyv::toneeditor::WindowHost>();
};

TEST_F(ToneEditorStartTest, ToneWindowOpensAndAnEditReachesTheKeyboard)
{
    EditorFormBase *window = host->open(PS::Tone);
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(window->windowTitle(), QStringLiteral("Tone Editor"));
    auto *tree = window->findChild<kyv::ted::gui::PsListTreeWidget *>(QStringLiteral("psTreeWidget"));
    EXPECT_EQ(tree->topLevelItemCount(), PS::PsUtility::categoryInfo(PS::Tone).presetCount);

    // A set put into the folder and named in the list, as the user would.
    const QString levelKey =
        kyv::ted::data::PsDataContainer::getKey(PS::Tone, kyv::PsId::Tone::Level.id, {}, 0);
    writeText(setting(PS::Tone, Settings::PsDataType::Directory) + QStringLiteral("/Lead.tone"),
              levelKey + QStringLiteral("\t90\n"));
    writeText(setting(PS::Tone, Settings::PsDataType::PresetList), QStringLiteral("Lead\n"));
    window->reloadListItems();
    ASSERT_EQ(window->getCurrentPsName(), QStringLiteral("Lead"));
    ASSERT_TRUE(window->editorWidget()->isEnabled());
    auto *level =
        window->editorWidget()->findChild<kyv::ted::gui::EditorPartsDial2 *>(QStringLiteral("level"));
    ASSERT_NE(level, nullptr);
    EXPECT_EQ(level->value(), 90);
    clearSent();

    level->setValue(100);
    const QList<zqtest::ParamMessage> sent = toneSends();
    ASSERT_EQ(sent.size(), 1);
    EXPECT_TRUE(sent.first().is(kyv::vyro::sysex::IPS, PS::Tone, kyv::PsId::Tone::Level.id));
    EXPECT_EQ(sent.first().value, 100u);
    EXPECT_EQ(window->unsavedFileList(), QStringList{QStringLiteral("Lead")});
}

// The tone's DSP algorithm shows as the set holds it whatever tone part 1 plays on the
// keyboard (a solo-synth tone takes other algorithms): nothing is logged, and the set
// keeps its algorithm.
TEST_F(ToneEditorStartTest, TheTonesDspAlgorithmShowsWhateverPartOnePlays)
{
    keyboard->setParameter(PS::Tone, kyv::PsId::Tone::TimbreType.id, 5);
    zqtest::DebugCapture log;
    EditorFormBase *window = host->open(PS::Tone);
    ASSERT_NE(window, nullptr);
    const QString algorithmKey =
        kyv::ted::data::PsDataContainer::getKey(PS::Tone, kyv::PsId::Tone::DspAlgorithm.id, {}, 0);
    writeText(setting(PS::Tone, Settings::PsDataType::Directory) + QStringLiteral("/Lead.tone"),
              algorithmKey + QStringLiteral("\tChorus\n"));
    writeText(setting(PS::Tone, Settings::PsDataType::PresetList), QStringLiteral("Lead\n"));
    for (int pass = 0; pass < 2; ++pass) {
        SCOPED_TRACE(pass);
        window->reloadListItems();
        ASSERT_EQ(window->getCurrentPsName(), QStringLiteral("Lead"));
        auto *tone = qobject_cast<kyv::ted::gui::ToneEditorWidget *>(window->editorWidget());
        ASSERT_NE(tone, nullptr);
        auto *algorithm = tone->dspEditor()->findChild<QComboBox *>(QStringLiteral("algorithm"));
        ASSERT_NE(algorithm, nullptr);
        EXPECT_EQ(algorithm->currentText(), QStringLiteral("Chorus"));
        EXPECT_EQ(tone->container()->getData(algorithmKey), QStringLiteral("Chorus"));
    }
    EXPECT_FALSE(log.lines().join('\n').contains(QLatin1String("Failed to Set Value"))) << log.lines().join('\n').toStdString();
    EXPECT_TRUE(window->unsavedFileList().isEmpty()) << "showing a set changes nothing in it";
}

// A settings file that names no item list (an empty --settings file, or one written by
// hand) takes the lists a first start names: the tone's DSP algorithm box lists the
// algorithms, and Send All sends a stored "Delay" as the algorithm it is.
TEST_F(ToneEditorStartTest, AnEmptySettingsFileTakesTheFirstStartsListsAndSendsTheStoredAlgorithm)
{
    const QString ini = config.filePath(QStringLiteral("empty/ToneEditor.ini"));
    writeText(ini, QString());
    QString error;
    ASSERT_TRUE(kyv::toneeditor::useSettings(ini, config.filePath(QStringLiteral("data")), &error))
        << error.toStdString();
    ourSettings.reset(Settings::s_current);
    QStringList outcomes;
    EditorFormBase::setOutcomeBox(
        [&outcomes](QWidget *, const QString &, const QString &text) { outcomes.append(text); });
    EditorFormBase *window = host->open(PS::Tone);
    ASSERT_NE(window, nullptr);
    const QString algorithmKey =
        kyv::ted::data::PsDataContainer::getKey(PS::Tone, kyv::PsId::Tone::DspAlgorithm.id, {}, 0);
    writeText(setting(PS::Tone, Settings::PsDataType::Directory) + QStringLiteral("/Echo.tone"),
              algorithmKey + QStringLiteral("\tDelay\n"));
    writeText(setting(PS::Tone, Settings::PsDataType::PresetList), QStringLiteral("Echo\n"));
    window->reloadListItems();
    ASSERT_EQ(window->getCurrentPsName(), QStringLiteral("Echo"));
    auto *tone = qobject_cast<kyv::ted::gui::ToneEditorWidget *>(window->editorWidget());
    ASSERT_NE(tone, nullptr);
    auto *algorithm = tone->dspEditor()->findChild<QComboBox *>(QStringLiteral("algorithm"));
    ASSERT_NE(algorithm, nullptr);
    EXPECT_GT(algorithm->count(), 1);
    EXPECT_EQ(algorithm->currentText(), QStringLiteral("Delay"));

    clearSent();
    window->findChild<QAction *>(QStringLiteral("Send All Parameters"))->trigger();
    QList<unsigned int> sentAlgorithms;
    for (const zqtest::ParamMessage &m : toneSends())
        if (m.id == kyv::PsId::Tone::DspAlgorithm.id)
            sentAlgorithms.append(m.value);
    EXPECT_EQ(sentAlgorithms, QList<unsigned int>{10u}) << "Delay is algorithm 10";
    ASSERT_EQ(outcomes.size(), 1);
    EXPECT_TRUE(outcomes.first().startsWith(QStringLiteral("Sent "))) << outcomes.first().toStdString();
    EXPECT_FALSE(outcomes.first().contains(QStringLiteral("not sent"))) << outcomes.first().toStdString();
    EditorFormBase::setOutcomeBox({});
}

// A window narrower than its page scrolls the page instead of squeezing it: the
// performance page's four zones, each laid out for its own width, never overlap.
TEST_F(ToneEditorStartTest, ANarrowWindowScrollsItsPageAndKeepsItsUnitsApart)
{
    for (const PS::Category category : {PS::Patch, PS::Synth, PS::Dsp, PS::Tone}) {
        EditorFormBase *window = host->open(category);
        ASSERT_NE(window, nullptr);
        QCoreApplication::processEvents();  // the window fits itself to its page first
        window->resize(480, 360);
        QCoreApplication::processEvents();
        QWidget *page = window->editorWidget();
        auto *scroll = window->findChild<QScrollArea *>(QStringLiteral("editorScrollArea"));
        ASSERT_NE(scroll, nullptr) << int(category);
        EXPECT_EQ(scroll->widget(), page) << int(category);
        EXPECT_GE(page->width(), page->sizeHint().width()) << int(category);
        EXPECT_GE(page->height(), page->sizeHint().height()) << int(category);
        EXPECT_GT(page->width(), scroll->viewport()->width()) << int(category);
    }
    QList<QRect> places;
    for (QWidget *zone : host->window(PS::Patch)->editorWidget()->findChildren<QWidget *>()) {
        if (qstrcmp(zone->metaObject()->className(), "kyv::ted::gui::PatchPartUnitWidget") == 0)
            places.append(zone->geometry());
    }
    ASSERT_EQ(places.size(), 4);
    for (int i = 1; i < places.size(); ++i)
        EXPECT_FALSE(places[i].intersects(places[i - 1])) << i;
}

// A window opens with its frame inside the screen's available area, and as large as its
// page needs where the screen has room: a page is scrolled only when the screen is
// smaller than it. (Tone and Patch fit the test's screen; Melody and Synth do not.)
TEST_F(ToneEditorStartTest, AWindowFitsTheScreenWithItsFrameAndShowsAsMuchOfThePageAsItHasRoomFor)
{
    for (const PS::Category category : {PS::Tone, PS::Patch, PS::Melody, PS::Synth}) {
        SCOPED_TRACE(int(category));
        EditorFormBase *window = host->open(category);
        ASSERT_NE(window, nullptr);
        for (int i = 0; i < 3; ++i)
            QCoreApplication::processEvents();  // the window fits itself again once shown
        const QRect area = window->screen()->availableGeometry();
        const QRect frame = window->frameGeometry();
        EXPECT_TRUE(area.contains(frame)) << frame.width() << 'x' << frame.height() << " at " << frame.x() << ','
                                          << frame.y();
        auto *scroll = window->findChild<QScrollArea *>(QStringLiteral("editorScrollArea"));
        ASSERT_NE(scroll, nullptr);
        const QSize need = scroll->widget()->minimumSize();
        const QSize room = scroll->viewport()->size();
        if (frame.width() < area.width()) {
            EXPECT_GE(room.width(), need.width()) << "the screen had room for the page's width";
        }
        if (frame.height() < area.height()) {
            EXPECT_GE(room.height(), need.height()) << "the screen had room for the page's height";
        }
    }
}

TEST_F(ToneEditorStartTest, APageAskingForAnotherSetOpensThatWindowWithTheSetSelected)
{
    writeText(setting(PS::Drum, Settings::PsDataType::PresetList), QStringLiteral("Rock\nJazz\n"));
    EditorFormBase *tone = host->open(PS::Tone);
    ASSERT_NE(tone, nullptr);
    emit tone->editorWidget()->otherEditorRequired(int(PS::Drum), QStringLiteral("Jazz"));
    EditorFormBase *drum = host->window(PS::Drum);
    ASSERT_NE(drum, nullptr);
    EXPECT_EQ(drum->windowTitle(), QStringLiteral("Drum Editor"));
    EXPECT_EQ(drum->getCurrentPsName(), QStringLiteral("Jazz"));
    EXPECT_EQ(host->open(PS::Drum), drum) << "a second request raises the same window";
    EXPECT_EQ(host->windows().size(), 2);

    // A category whose window is not built yet: logged, nothing opened.
    zqtest::DebugCapture log;
    emit tone->editorWidget()->otherEditorRequired(int(PS::WaveData), QStringLiteral("Flute"));
    EXPECT_EQ(host->windows().size(), 2);
    EXPECT_TRUE(log.lines().join('\n').contains(QStringLiteral("No Editor Window: WaveData")));
}

// Showing the current set again (Reset Current Data, a move of the current row) is no
// edit: with several rows of the split window selected it sends nothing and leaves the
// linked sets as they are, though the wave-split editor fills the upper keys the sets
// lack while it shows them.
TEST_F(ToneEditorStartTest, AReloadWithSeveralSplitRowsSelectedSendsAndLinksNothing)
{
    const QString folder = setting(PS::Split, Settings::PsDataType::Directory);
    const QString high0 =
        kyv::ted::data::PsDataContainer::getKey(PS::Split, kyv::PsId::Split::WaveSplitsKeyHigh.id, {0}, 0);
    for (const char *name : {"A", "B", "C"})
        writeText(folder + QLatin1Char('/') + QString::fromLatin1(name) + QStringLiteral(".split"),
                  high0 + QStringLiteral("\t40\n"));
    writeText(setting(PS::Split, Settings::PsDataType::PresetList), QStringLiteral("A\nB\nC\n"));
    EditorFormBase *window = host->open(PS::Split);
    ASSERT_NE(window, nullptr);
    auto *tree = window->findChild<kyv::ted::gui::PsListTreeWidget *>(QStringLiteral("psTreeWidget"));
    const auto select = [tree](int current) {
        tree->setCurrentItem(tree->topLevelItem(current));
        for (int row = 0; row < 3; ++row)
            tree->topLevelItem(row)->setSelected(true);
    };
    const auto linkedData = [window] {
        QStringList data;
        for (const auto &linked : window->linkedPsDataList())
            data.append(linked->name() + QLatin1Char(':') + QString::number(linked->data().size()));
        return data.join(QLatin1Char(' '));
    };
    select(0);
    ASSERT_EQ(window->linkedPsDataList().size(), 2);
    ASSERT_EQ(linkedData(), QStringLiteral("B:1 C:1"));
    const struct {
        const char *what;
        std::function<void()> reload;
    } cases[] = {
        {"Reset Current Data",
         [window] { window->findChild<QAction *>(QStringLiteral("Reset Current Data"))->trigger(); }},
        {"another current row", [&select] { select(1); }},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        clearSent();
        c.reload();
        EXPECT_EQ(sendCount(), 0);
        EXPECT_EQ(window->linkedPsDataList().size(), 2);
        for (const auto &linked : window->linkedPsDataList())
            EXPECT_EQ(linked->data().size(), 1) << linked->name().toStdString();
        EXPECT_TRUE(window->unsavedFileList().isEmpty());
    }
}

// "Reset Current Data" shows the saved set again and writes nothing to the keyboard, in
// every window (the Tone page pointed the keyboard's sync part at the tone on each of its
// reloads). What a page asks the keyboard to show a set (the DSP page asks what part 1
// plays) it still asks.
TEST_F(ToneEditorStartTest, ResetCurrentDataSendsNothingInAnyWindow)
{
    // A set the window saved opens without a word to the user.
    EditorFormBase::setWarningBox(
        [](QWidget *, const QString &, const QString &text) { ADD_FAILURE() << "told: " << text.toStdString(); });
    struct Restore {
        ~Restore() { EditorFormBase::setWarningBox({}); }
    } restore;
    for (const PS::Category category : kyv::toneeditor::categoriesWithPage()) {
        const QString name = PS::PsUtility::categoryInfo(category).name;
        SCOPED_TRACE(name.toStdString());
        QVariant &userCount = (*Settings::s_current)[key(category, Settings::PsDataType::UserNumber)];
        if (setting(category, Settings::PsDataType::PresetNumber).toInt() == 0 && userCount.toInt() == 0)
            userCount = 2;
        EditorFormBase *window = host->open(category);
        ASSERT_NE(window, nullptr);
        const QString path = setting(category, Settings::PsDataType::Directory) + QLatin1Char('/') +
            kyv::ted::data::PsDataContainer::baseNameToFileName(category, QStringLiteral("Saved"));
        // A whole set, every value at its default, as a set saved by the window holds: a
        // listed value as its list's item, the window's lists being loaded.
        QString set;
        const kyv::ted::data::PsDataContainer defaults(category);
        for (const auto &entry : kyv::ted::data::PsAllParameterHandler::allKeyEntries(category))
            set += entry.key + QLatin1Char('\t') + defaults.getData(entry.key) + QLatin1Char('\n');
        writeText(path, set);
        for (const auto list : {Settings::PsDataType::PresetList, Settings::PsDataType::UserList})
            writeText(setting(category, list), QStringLiteral("Saved\n"));
        window->reloadListItems();
        window->selectPsFileInAnyList(QStringLiteral("Saved"));
        ASSERT_EQ(window->getCurrentPsName(), QStringLiteral("Saved"));
        clearSent();
        window->findChild<QAction *>(QStringLiteral("Reset Current Data"))->trigger();
        drain();
        QStringList written;
        for (const zqtest::ParamMessage &m : sentParams())
            if (m.action != kyv::vyro::sysex::IPR)
                written.append(QStringLiteral("%1 %2/%3").arg(m.action).arg(int(m.category)).arg(m.id));
        EXPECT_EQ(written, QStringList());
        EXPECT_TRUE(window->editorWidget()->isEnabled());
        EXPECT_TRUE(window->unsavedFileList().isEmpty());
    }
}

// No window of the program is titled "Form" (the designer's placeholder): the category
// windows' sub-windows, the Tone page's DSP window among them, and the set question of a
// transfer.
TEST_F(ToneEditorStartTest, EveryWindowHasAName)
{
    for (const PS::Category category : kyv::toneeditor::categoriesWithPage()) {
        EditorFormBase *window = host->open(category);
        ASSERT_NE(window, nullptr);
        for (QWidget *w : window->findChildren<QWidget *>()) {
            // Menus and pop-ups are windows too, with no title bar.
            if (w->windowType() != Qt::Window && w->windowType() != Qt::Dialog)
                continue;
            EXPECT_NE(w->windowTitle(), QStringLiteral("Form"))
                << PS::PsUtility::categoryInfo(category).name.toStdString() << ": "
                << w->metaObject()->className();
            EXPECT_FALSE(w->windowTitle().isEmpty())
                << PS::PsUtility::categoryInfo(category).name.toStdString() << ": "
                << w->metaObject()->className();
        }
    }
    auto *dsp = host->window(PS::Tone)->findChild<kyv::ted::gui::ToneDspEditorWidget *>();
    ASSERT_NE(dsp, nullptr);
    EXPECT_EQ(dsp->windowTitle(), QStringLiteral("Tone's DSP Editor"));
    QString asked;
    EditorFormBase::setSelectionRunner([&asked](kyv::ted::gui::PsSelectionDialog *dialog) {
        asked = dialog->windowTitle();
        return int(QDialog::Rejected);
    });
    EditorFormBase *tone = host->window(PS::Tone);
    writeText(setting(PS::Tone, Settings::PsDataType::PresetList), QStringLiteral("Lead\n"));
    writeText(setting(PS::Tone, Settings::PsDataType::Directory) + QStringLiteral("/Lead.tone"), QString());
    tone->reloadListItems();
    tone->findChild<QAction *>(QStringLiteral("Receive All Parameters"))->trigger();
    EditorFormBase::setSelectionRunner({});
    EXPECT_EQ(asked, QStringLiteral("Parameter Set Selection"));
}

TEST_F(ToneEditorStartTest, OpenEditorOnABoundWaveBoxOpensTheWaveWindowWithThatWave)
{
    writeText(setting(PS::WaveParam, Settings::PsDataType::PresetList), QStringLiteral("Flute\nOboe\n"));
    EditorFormBase *inst = host->open(PS::Inst);
    ASSERT_NE(inst, nullptr);
    auto *wave =
        inst->editorWidget()->findChild<kyv::ted::gui::PsLookupComboBox *>(QStringLiteral("waveNumber"));
    ASSERT_NE(wave, nullptr);
    ASSERT_EQ(wave->count(), 2);
    wave->setCurrentIndex(1);
    // The box shows the part's own menu; the user picks "Open Editor" there.
    QAction *open = nullptr;
    for (QAction *action : wave->contextMenu()->actions())
        if (action->text() == QStringLiteral("Open Editor"))
            open = action;
    ASSERT_NE(open, nullptr);
    emit wave->contextMenu()->aboutToShow();
    ASSERT_TRUE(open->isVisible());
    open->trigger();
    EditorFormBase *waveWindow = host->window(PS::WaveParam);
    ASSERT_NE(waveWindow, nullptr);
    EXPECT_EQ(waveWindow->getCurrentPsName(), QStringLiteral("Oboe"));
}

// Each category's window holds its one page and passes the page's request for another
// editor on; the program opens the asked window with the named set selected.
TEST_F(ToneEditorStartTest, EachCategoryWindowHoldsItsPageAndPassesItsRequestsOn)
{
    using namespace kyv::ted::gui;
    const struct {
        PS::Category category;
        const char *title;
        const char *page;
        bool (*isWindow)(EditorFormBase *);
    } rows[] = {
        {PS::WaveParam, "WaveParam Editor", "kyv::ted::gui::WaveParamEditorWidget",
         [](EditorFormBase *w) { return dynamic_cast<WaveParamEditor *>(w) != nullptr; }},
        {PS::Split, "Split Editor", "kyv::ted::gui::SplitEditorWidget",
         [](EditorFormBase *w) { return dynamic_cast<SplitEditor *>(w) != nullptr; }},
        {PS::Inst, "Inst Editor", "kyv::ted::gui::InstEditorWidget",
         [](EditorFormBase *w) { return dynamic_cast<InstEditor *>(w) != nullptr; }},
        {PS::Melody, "Melody Editor", "kyv::ted::gui::MelodyEditorWidget",
         [](EditorFormBase *w) { return dynamic_cast<MelodyEditor *>(w) != nullptr; }},
        {PS::Drum, "Drum Editor", "kyv::ted::gui::DrumEditorWidget",
         [](EditorFormBase *w) { return dynamic_cast<DrumEditor *>(w) != nullptr; }},
        {PS::Piano, "Piano Editor", "kyv::ted::gui::PianoEditorWidget",
         [](EditorFormBase *w) { return dynamic_cast<PianoEditor *>(w) != nullptr; }},
        {PS::Tone, "Tone Editor", "kyv::ted::gui::ToneEditorWidget",
         [](EditorFormBase *w) { return dynamic_cast<ToneEditor *>(w) != nullptr; }},
        {PS::Dsp, "Dsp Editor", "kyv::ted::gui::DspEditorWidget",
         [](EditorFormBase *w) { return dynamic_cast<DspEditor *>(w) != nullptr; }},
        {PS::Drawbar, "Drawbar Editor", "kyv::ted::gui::DrawbarEditorWidget",
         [](EditorFormBase *w) { return dynamic_cast<DrawbarEditor *>(w) != nullptr; }},
        {PS::LayerTone, "LayerTone Editor", "kyv::ted::gui::LayerToneEditorWidget",
         [](EditorFormBase *w) { return dynamic_cast<LayerToneEditor *>(w) != nullptr; }},
        {PS::Synth, "Synth Editor", "kyv::ted::gui::SynthEditorWidget",
         [](EditorFormBase *w) { return dynamic_cast<SynthEditor *>(w) != nullptr; }},
        {PS::Patch, "Patch Editor", "kyv::ted::gui::PatchEditorWidget",
         [](EditorFormBase *w) { return dynamic_cast<PatchEditor *>(w) != nullptr; }},
        {PS::Spec, "Spec Editor", "kyv::ted::gui::SpecEditorWidget",
         [](EditorFormBase *w) { return dynamic_cast<SpecEditor *>(w) != nullptr; }},
        {PS::Sampling, "Sampling Editor", "kyv::ted::gui::SamplingEditorWidget",
         [](EditorFormBase *w) { return dynamic_cast<SamplingEditor *>(w) != nullptr; }},
    };
    // The windows are opened in turn: a page's request reaches the program, which opens
    // the next window with the set named.
    EditorFormBase *previous = nullptr;
    for (const auto &row : rows) {
        SCOPED_TRACE(row.title);
        const QString name = QStringLiteral("Set %1").arg(int(row.category));
        // A category the keyboard keeps no sets of (Drawbar) gets a User list of its own.
        QVariant &userCount = (*Settings::s_current)[key(row.category, Settings::PsDataType::UserNumber)];
        if (setting(row.category, Settings::PsDataType::PresetNumber).toInt() == 0 && userCount.toInt() == 0)
            userCount = 2;
        // The User list too: a category without Preset sets (Sampling) lists its sets there.
        for (const auto list : {Settings::PsDataType::PresetList, Settings::PsDataType::UserList})
            writeText(setting(row.category, list), QStringLiteral("First\n") + name + '\n');
        EditorFormBase *window = nullptr;
        if (previous) {
            emit previous->editorWidget()->otherEditorRequired(int(row.category), name);
            window = host->window(row.category);
        } else {
            window = host->open(row.category);
            window->selectPsFileInAnyList(name);
        }
        ASSERT_NE(window, nullptr);
        EXPECT_TRUE(row.isWindow(window));
        EXPECT_EQ(window->category(), row.category);
        EXPECT_EQ(window->windowTitle(), QString::fromLatin1(row.title));
        ASSERT_NE(window->editorWidget(), nullptr);
        EXPECT_STREQ(window->editorWidget()->metaObject()->className(), row.page);
        EXPECT_EQ(window->editorWidget()->window(), window);
        EXPECT_EQ(window->getCurrentPsName(), name);
        // The window passes its page's request on as its own.
        QSignalSpy spy(window, &EditorFormBase::otherEditorRequired);
        zqtest::DebugCapture log;  // a category without a window: only logged
        emit window->editorWidget()->otherEditorRequired(int(PS::WaveData), QStringLiteral("x"));
        EXPECT_EQ(spy.count(), 1);
        previous = window;
    }
    EXPECT_EQ(host->windows().size(), 14);
}

TEST_F(ToneEditorStartTest, CreateEditSaveCloseAndReopenShowsTheSavedValues)
{
    QStringList names{QStringLiteral("MyTone")};
    EditorFormBase::setNameDialog([&](QWidget *, const QString &, const QString &, bool *ok) {
        *ok = !names.isEmpty();
        return names.isEmpty() ? QString() : names.takeFirst();
    });
    QStringList offered;
    int answer = QDialog::Rejected;
    EditorFormBase::setCheckFormRunner([&](kyv::ted::gui::UnsavedFileCheckForm *form) {
        for (QCheckBox *box : form->checkBoxList()) {
            offered.append(box->text());
            box->setChecked(true);
        }
        return answer;
    });
    // Real dialogs come back however the test ends, before the answers above go.
    struct Restore {
        ~Restore()
        {
            EditorFormBase::setNameDialog({});
            EditorFormBase::setCheckFormRunner({});
        }
    } restore;
    const auto levelOf = [](EditorFormBase *window) {
        return window->editorWidget()->findChild<kyv::ted::gui::EditorPartsDial2 *>(QStringLiteral("level"));
    };
    const auto closeAndDelete = [](EditorFormBase *window) {
        const QPointer<EditorFormBase> watched(window);
        const bool closed = window->close();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_EQ(watched.isNull(), closed);
        return closed;
    };
    const QString file = setting(PS::Tone, Settings::PsDataType::Directory) + QStringLiteral("/MyTone.tone");

    EditorFormBase *window = host->open(PS::Tone);
    ASSERT_NE(window, nullptr);
    window->findChild<QAction *>(QStringLiteral("Create New File"))->trigger();
    ASSERT_EQ(window->getCurrentPsName(), QStringLiteral("MyTone"));
    ASSERT_TRUE(QFile::exists(file));
    ASSERT_TRUE(window->editorWidget()->isEnabled());
    clearSent();
    levelOf(window)->setValue(100);
    const QList<zqtest::ParamMessage> sent = toneSends();
    ASSERT_EQ(sent.size(), 1);
    EXPECT_EQ(sent.first().value, 100u) << "the edit reaches the keyboard";
    window->findChild<QAction *>(QStringLiteral("Save Overwrite"))->trigger();
    ASSERT_TRUE(closeAndDelete(window));
    EXPECT_TRUE(offered.isEmpty()) << "nothing unsaved to offer";
    EXPECT_TRUE(host->windows().isEmpty());

    window = host->open(PS::Tone);
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(window->getCurrentPsName(), QStringLiteral("MyTone"));
    EXPECT_EQ(levelOf(window)->value(), 100);

    // Closing with an edit not saved: Cancel keeps the window, OK saves the ticked file.
    levelOf(window)->setValue(101);
    EXPECT_FALSE(closeAndDelete(window));
    EXPECT_EQ(offered, QStringList{QStringLiteral("MyTone.tone")});
    answer = QDialog::Accepted;
    ASSERT_TRUE(closeAndDelete(window));
    window = host->open(PS::Tone);
    EXPECT_EQ(levelOf(window)->value(), 101);
}

// A set file's value of a parameter shown by a list is read once, by one rule: a number
// the list has an item for is that item (an algorithm's list does not hold its items at
// the positions of their values, so the box, reading a number as a position, and the
// keyboard, taking it as the value, would part), unless position and value coincide; a
// word or a number the list lacks is the parameter's default. The page shows it, Send All
// and the bulk dump send it, the C source and the parameter list write it and Save keeps it,
// and the user is told once, with the file's name, in the words of how it was read.
TEST_F(ToneEditorStartTest, AListedValueIsShownSentAndWrittenAsOneValueAndToldHowItWasRead)
{
    const QString items = QStringLiteral("were numbers of items of their lists and were set to those items");
    const QString defaults = QStringLiteral("were not items of their lists and were set to their defaults");
    const struct {
        const char *what;
        const char *name;
        const char *stored;
        const char *kept;   // stored, listed and saved
        const char *shown;  // the page's box (the line select's switch: lit is DSP)
        uint value;         // sent, packed and written to the C source
        const QString *told;
    } cases[] = {
        {"an algorithm's value away from its position", "TONE_DSP_ALGORITHM", "10", "Delay", "Delay", 10, &items},
        {"the first algorithm's value", "TONE_DSP_ALGORITHM", "1", "Wah", "Wah", 1, &items},
        {"the value at Delay's position", "TONE_DSP_ALGORITHM", "11", "Reflection", "Reflection", 11, &items},
        {"a number no algorithm has", "TONE_DSP_ALGORITHM", "999", "Delay", "Delay", 10, &defaults},
        {"an algorithm's name", "TONE_DSP_ALGORITHM", "Delay", "Delay", "Delay", 10, nullptr},
        {"the line list's first item", "TONE_LINE_SELECT", "System Chorus", "System Chorus", "System Chorus", 0,
         nullptr},
        {"a word the line list lacks", "TONE_LINE_SELECT", "abc", "System Chorus", "System Chorus", 0, &defaults},
        {"a number past the line list", "TONE_LINE_SELECT", "5", "System Chorus", "System Chorus", 0, &defaults},
        {"a number at its item's position", "TONE_LINE_SELECT", "1", "1", "DSP", 1, nullptr},
        {"a word the switch type list lacks", "TONE_MODULATION_SW_TYPE", "xyz", "Modulation", "Modulation", 0,
         &defaults},
        {"a signed number of the switch type list", "TONE_MODULATION_SW_TYPE", "+1", "DSP", "DSP", 1, &items},
    };
    using kyv::ted::data::PsAllParameterHandler;
    using kyv::ted::data::PsDataContainer;
    const QString lists = config.filePath(QStringLiteral("Lists"));
    ToneEditorOutputHooks hooks(lists);
    QStringList &warnings = hooks.warnings;
    QStringList &outcomes = hooks.outcomes;
    (*Settings::s_current)[key(PS::Tone, Settings::PsDataType::GenerateSource)] = true;
    (*Settings::s_current)[QStringLiteral("SourceOutputPath")] = config.filePath(QStringLiteral("Source"));
    const QString file = setting(PS::Tone, Settings::PsDataType::Directory) + QStringLiteral("/A.tone");
    writeText(setting(PS::Tone, Settings::PsDataType::PresetList), QStringLiteral("A\n"));
    const QStringList allKeys = PsAllParameterHandler::makeAllKeyList(PS::Tone);

    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        const QString name = QString::fromLatin1(c.name);
        const uint id = PS::PsUtility::stringToId(PS::Tone, name);
        const QString valueKey = PsDataContainer::getKey(PS::Tone, id, {}, 0);
        const QString kept = QString::fromLatin1(c.kept);
        const QString stored = QString::fromLatin1(c.stored);
        const QByteArray bytes = (valueKey + QLatin1Char('\t') + stored + QLatin1Char('\n')).toUtf8();
        {
            QFile out(file);
            ASSERT_TRUE(out.open(QIODevice::WriteOnly | QIODevice::Truncate));
            out.write(bytes);
        }
        // Part 1 plays a tone that is no solo-synth tone (the bulk dump of the case before
        // may have changed that): the line select's lamp shows the set's value, and the
        // algorithm box lists the algorithms of such tones.
        keyboard->setParameter(PS::Tone, kyv::PsId::Tone::TimbreType.id, 0);
        host = std::make_unique<kyv::toneeditor::WindowHost>();
        warnings.clear();
        outcomes.clear();
        zqtest::DebugCapture log;
        EditorFormBase *window = host->open(PS::Tone);
        ASSERT_NE(window, nullptr);
        window->show();
        ASSERT_EQ(window->getCurrentPsName(), QStringLiteral("A"));
        ASSERT_TRUE(zqtest::waitWindowPlaced(window));
        if (c.told) {
            ASSERT_EQ(warnings.size(), 1) << warnings.join(QLatin1Char('|')).toStdString();
            EXPECT_EQ(warnings.first(), QStringLiteral("A.tone: 1 value(s) %1: %2 %3 -> %4.")
                                            .arg(*c.told, name, stored, kept));
        } else {
            EXPECT_EQ(warnings, QStringList());
        }

        // The page.
        auto *tone = qobject_cast<kyv::ted::gui::ToneEditorWidget *>(window->editorWidget());
        ASSERT_NE(tone, nullptr);
        QString shown;
        if (name == QLatin1String("TONE_DSP_ALGORITHM"))
            shown = tone->dspEditor()->findChild<QComboBox *>(QStringLiteral("algorithm"))->currentText();
        else if (name == QLatin1String("TONE_MODULATION_SW_TYPE"))
            shown = tone->findChild<QComboBox *>(QStringLiteral("modSwType"))->currentText();
        else
            shown = tone->findChild<kyv::ted::gui::DspLineSelectButton *>(QStringLiteral("lineSelect"))->isOn()
                ? QStringLiteral("DSP")
                : QStringLiteral("System Chorus");
        EXPECT_EQ(shown, QString::fromLatin1(c.shown)) << "shown";
        EXPECT_EQ(window->psData()->getData(valueKey), kept) << "kept";
        // The page was never given the text as the file writes it.
        EXPECT_FALSE(log.lines().join('\n').contains(QLatin1String("Failed to Set Value")))
            << log.lines().join('\n').toStdString();

        // Send All: every value of the set once, this one as the value read.
        clearSent();
        window->findChild<QAction *>(QStringLiteral("Send All Parameters"))->trigger();
        const QList<zqtest::ParamMessage> sent = toneSends();
        EXPECT_EQ(sent.size(), allKeys.size()) << "one message per value";
        QList<uint> values;
        for (const zqtest::ParamMessage &m : sent)
            if (m.id == id)
                values.append(m.value);
        EXPECT_EQ(values, QList<uint>{c.value}) << "Send All";
        ASSERT_EQ(outcomes.size(), 1);
        EXPECT_EQ(outcomes.first(), QStringLiteral("Sent %1 values to Preset 0.").arg(allKeys.size()));

        // The bulk dump: the body the keyboard keeps.
        window->findChild<QAction *>(QStringLiteral("Send All Parameters (by Bulk Dump)"))->trigger();
        drain();
        {
            QObject owner;
            auto *body = new PsDataContainer(PS::Tone, &owner);
            body->unlock();
            ASSERT_TRUE(keyboard->areaExists(PS::Tone, PS::Store, 0));
            PsAllParameterHandler::assignBinaryToPsData(body, keyboard->areaData(PS::Tone, PS::Store, 0));
            EXPECT_EQ(body->getDataAsPsValue(valueKey), c.value) << "bulk body";
        }

        // The outputs, read from the set file on disk.
        window->findChild<QAction *>(QStringLiteral("Output C Source"))->trigger();
        const QString source = QString::fromLatin1(readAll(EditorFormBase::getCSourceFilePath(PS::Tone, PS::Preset)));
        const QString label = name == QLatin1String("TONE_DSP_ALGORITHM") ? QStringLiteral("algorithm")
            : name == QLatin1String("TONE_LINE_SELECT")                  ? QStringLiteral("line_select")
                                                                          : QStringLiteral("type");
        const QRegularExpression sourceLine(QStringLiteral("\\n *([^,\\n]*), // %1\\n").arg(label));
        EXPECT_EQ(sourceLine.match(source).captured(1), QString::number(c.value)) << "C source";
        window->findChild<QAction *>(QStringLiteral("Output ParameterList CSV File"))->trigger();
        const QList<QByteArray> rows = readAll(lists + QStringLiteral("/ParameterList_tone_preset.csv")).split('\n');
        ASSERT_GT(rows.size(), 3);
        const qsizetype column = rows.at(2).split(',').indexOf(label.toLatin1());
        ASSERT_GE(column, 0);
        EXPECT_EQ(QString::fromLatin1(rows.at(3).split(',').value(column)), kept) << "parameter list";

        // Saved as read; a file read as it stands saves back as it was.
        window->findChild<QAction *>(QStringLiteral("Save Overwrite"))->trigger();
        const QByteArray saved = readAll(file);
        if (c.told)
            EXPECT_TRUE(saved.contains((valueKey + QLatin1Char('\t') + kept + QLatin1Char('\n')).toUtf8())) << saved.toStdString();
        else
            EXPECT_EQ(saved, bytes);
        EXPECT_EQ(warnings.size(), c.told ? 1 : 0) << "told once";
        host.reset();
    }

    // The set of the report: two words lists lack and an algorithm as a number, one note.
    writeText(file, QStringLiteral("|TONE_LINE_SELECT|0\tabc\n|TONE_MODULATION_SW_TYPE|0\txyz\n"
                                   "|TONE_DSP_ALGORITHM|0\t10\n|TONE_LEVEL|0\t+5\n"));
    host = std::make_unique<kyv::toneeditor::WindowHost>();
    warnings.clear();
    EditorFormBase *window = host->open(PS::Tone);
    ASSERT_NE(window, nullptr);
    window->show();
    ASSERT_TRUE(zqtest::waitWindowPlaced(window));
    EXPECT_EQ(warnings, QStringList{QStringLiteral(
                            "A.tone: 4 value(s) were read otherwise than the file writes them. 1 value(s) were "
                            "numbers not written plainly and are written plainly: TONE_LEVEL +5 -> 5. 2 value(s) "
                            "were not items of their lists and were set to their defaults: TONE_LINE_SELECT abc "
                            "-> System Chorus, TONE_MODULATION_SW_TYPE xyz -> Modulation. 1 value(s) were numbers "
                            "of items of their lists and were set to those items: TONE_DSP_ALGORITHM 10 -> "
                            "Delay.")});
}

// What a window tells over itself once shown (the notes of the set it read) has been told
// when this returns: the notes wait for the window to be placed, this waits one turn more.
void waitUntilToldOverWindow(QWidget *window)
{
    QObject context;
    bool told = false;
    kyv::vyro::gui::whenWindowPlaced(
        window, &context, [&context, &told] { QTimer::singleShot(0, &context, [&told] { told = true; }); });
    EXPECT_TRUE(QTest::qWaitFor([&told] { return told; }, 60000)) << "the window was never placed";
}

// The text a filled template writes where `mark` stands in it: the C source writes one
// value per line before its comment, the parameter list one value per cell.
QString filledAtMark(const QByteArray &templateData, const QByteArray &filled, const QString &mark, bool csv)
{
    const qsizetype end = templateData.indexOf('\0');
    const QString tmpl = QString::fromLatin1(end < 0 ? templateData : templateData.left(end));
    const QStringList tmplLines = tmpl.split(QLatin1Char('\n'));
    const QStringList lines = QString::fromUtf8(filled).split(QLatin1Char('\n'));
    for (qsizetype row = 0; row < tmplLines.size(); ++row) {
        const QString &line = tmplLines.at(row);
        const qsizetype at = line.indexOf(mark);
        if (at < 0)
            continue;
        if (csv)
            return lines.value(row).split(QLatin1Char(',')).value(line.left(at).count(QLatin1Char(',')));
        // The same line of the output is the one whose comment comes as often before it.
        const QString comment = line.mid(at + mark.size());
        qsizetype seen = 0;
        for (qsizetype before = 0; before < row; ++before)
            seen += tmplLines.at(before).endsWith(comment) ? 1 : 0;
        for (const QString &out : lines)
            if (out.endsWith(comment) && seen-- == 0)
                return out.chopped(comment.size()).trimmed();
        return QString();
    }
    return QString();
}

// A list may hold one name at many rows: every empty row of a set list is "/NA" (after a
// first start every row is), the touch tables repeat "dummy". Such a name reads back as
// its first row, so a set file's number of a later row stays that number: the page shows
// that row, Send All sends it, the Store body packs it, the C source and the parameter list
// write it, and Save keeps the file as it was, with nothing told. A number not written
// plainly is written plainly, and told so.
TEST_F(ToneEditorStartTest, ANumberOfARowWhoseNameRepeatsKeepsItsRowInEveryOutput)
{
    const char *const named = "Saved\n/NA\n/NA\nOther\n";
    const QString plain = QStringLiteral("were numbers not written plainly and are written plainly");
    const struct {
        const char *what;
        PS::Category category;  // the window
        const char *key;
        PS::Category listOf;  // the sets the value names; NoCategory: a list of the program's own
        const char *list;  // their list file; nullptr: a first start's
        const char *stored;
        const char *kept;
        uint value;  // the row shown, the value sent, packed and written to the C source
        const QString *told;
    } cases[] = {
        {"a melody's split at an empty row after an empty row", PS::Melody, "0|MELODY_MELODY_SPLITS_NUMBER|0",
         PS::Split, named, "2", "2", 2, nullptr},
        {"a melody's split at a name after empty rows", PS::Melody, "0|MELODY_MELODY_SPLITS_NUMBER|0",
         PS::Split, named, "3", "3", 3, nullptr},
        {"a melody's split at an empty row, not written plainly", PS::Melody,
         "0|MELODY_MELODY_SPLITS_NUMBER|0", PS::Split, named, "+2", "2", 2, &plain},
        {"a melody's split at row 4 of a first start's list", PS::Melody, "0|MELODY_MELODY_SPLITS_NUMBER|0",
         PS::Split, nullptr, "4", "4", 4, nullptr},
        {"another split at row 5 of a first start's list", PS::Melody, "3|MELODY_MELODY_SPLITS_NUMBER|0",
         PS::Split, nullptr, "5", "5", 5, nullptr},
        {"an instrument's second dummy touch table", PS::Inst, "|INST_TVF_TOUCH_TBL|0", PS::NoCategory,
         nullptr, "13", "13", 13, nullptr},
        {"an instrument's wave of a first start's list", PS::Inst, "|INST_WAVE_NUMBER|0", PS::WaveParam,
         nullptr, "7", "7", 7, nullptr},
        {"a drum instrument's split of a first start's list", PS::Drum,
         "0:1|DRUM_INSTRUMENTS_SPLITS_NUMBER|0", PS::Inst, nullptr, "3", "3", 3, nullptr},
    };
    using kyv::ted::data::PsAllParameterHandler;
    using kyv::ted::data::PsDataContainer;
    const QString lists = config.filePath(QStringLiteral("Lists"));
    ToneEditorOutputHooks hooks(lists);
    QStringList &warnings = hooks.warnings;
    QStringList &outcomes = hooks.outcomes;
    (*Settings::s_current)[QStringLiteral("SourceOutputPath")] = config.filePath(QStringLiteral("Source"));
    // The data folder outlives the test: every list and set file it writes is put back as
    // it was, however the test ends.
    struct FilesBack {
        QHash<QString, std::optional<QByteArray>> kept;
        void write(const QString &path, const QByteArray &bytes)
        {
            if (!kept.contains(path))
                kept.insert(path, QFileInfo::exists(path) ? std::optional(readAll(path)) : std::nullopt);
            writeText(path, QString::fromUtf8(bytes));
        }
        ~FilesBack()
        {
            for (auto it = kept.cbegin(); it != kept.cend(); ++it) {
                if (!it.value()) {
                    QFile::remove(it.key());
                    continue;
                }
                QFile file(it.key());
                if (file.open(QIODevice::WriteOnly | QIODevice::Truncate))
                    file.write(*it.value());
            }
        }
    } filesBack;
    const auto listPath = [this](PS::Category listed) {
        return setting(listed, Settings::PsDataType::PresetList);
    };
    // A set list as a first start writes it: each row "/NA".
    const auto firstStartList = [&](PS::Category listed) {
        const int rows = (*Settings::s_current)[key(listed, Settings::PsDataType::PresetNumber)].toInt();
        filesBack.write(listPath(listed), QByteArray("/NA\n").repeated(rows));
    };
    const PS::Category listedCategories[] = {PS::Split, PS::WaveParam, PS::Inst, PS::Melody, PS::Drum};
    // The set's values of the window's category sent since the last clear.
    const auto sentOf = [this](PS::Category category) {
        drain();
        QList<zqtest::ParamMessage> out;
        for (const zqtest::ParamMessage &m : sentParams())
            if (m.action == kyv::vyro::sysex::IPS && m.category == int(category))
                out.append(m);
        return out;
    };
    // The boxes bound to the value, each at the row it shows.
    const auto shownRows = [](EditorFormBase *window, const QString &valueKey) {
        QList<int> rows;
        for (QComboBox *box : window->editorWidget()->findChildren<QComboBox *>())
            if (window->editorWidget()->getPsKeyFromParts(box) == valueKey)
                rows.append(box->currentIndex());
        return rows;
    };

    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        const QString valueKey = QString::fromLatin1(c.key);
        const auto &entries = PsAllParameterHandler::allKeyEntries(c.category);
        const auto entry = std::find_if(entries.cbegin(), entries.cend(),
                                        [&valueKey](const auto &e) { return e.key == valueKey; });
        ASSERT_NE(entry, entries.cend());
        const auto &address = entry->specifier;
        const QString name = PS::PsUtility::idToString(c.category, address.psId);
        const QString stored = QString::fromLatin1(c.stored);
        const QString kept = QString::fromLatin1(c.kept);
        for (const PS::Category listed : listedCategories)
            firstStartList(listed);
        filesBack.write(listPath(c.category), "A\n");
        if (c.list)
            filesBack.write(listPath(c.listOf), c.list);
        (*Settings::s_current)[key(c.category, Settings::PsDataType::GenerateSource)] = true;
        const QString file = setting(c.category, Settings::PsDataType::Directory) + QLatin1Char('/') +
            PsDataContainer::baseNameToFileName(c.category, QStringLiteral("A"));
        const QByteArray bytes = (valueKey + QLatin1Char('\t') + stored + QLatin1Char('\n')).toUtf8();
        filesBack.write(file, bytes);

        host = std::make_unique<kyv::toneeditor::WindowHost>();
        warnings.clear();
        outcomes.clear();
        zqtest::DebugCapture log;
        EditorFormBase *window = host->open(c.category);
        ASSERT_NE(window, nullptr);
        window->show();
        ASSERT_EQ(window->getCurrentPsName(), QStringLiteral("A"));
        waitUntilToldOverWindow(window);
        if (c.told) {
            EXPECT_EQ(warnings,
                      QStringList{QStringLiteral("%1: 1 value(s) %2: %3 %4 -> %5.")
                                      .arg(QFileInfo(file).fileName(), *c.told, name, stored, kept)});
        } else {
            EXPECT_EQ(warnings, QStringList()) << "nothing told";
        }
        EXPECT_EQ(window->psData()->getData(valueKey), kept) << "kept";
        const QList<int> rows = shownRows(window, valueKey);
        ASSERT_FALSE(rows.isEmpty()) << "a box shows the value";
        for (const int row : rows)
            EXPECT_EQ(row, int(c.value)) << "shown";
        EXPECT_FALSE(log.lines().join('\n').contains(QLatin1String("Failed to Set Value")))
            << log.lines().join('\n').toStdString();

        // Send All: every value of the set once, this one as its row's number.
        clearSent();
        window->findChild<QAction *>(QStringLiteral("Send All Parameters"))->trigger();
        const QList<zqtest::ParamMessage> sent = sentOf(c.category);
        EXPECT_EQ(sent.size(), entries.size()) << "one message per value";
        QList<uint> values;
        for (const zqtest::ParamMessage &m : sent) {
            const bool sameBlock = std::equal(address.psBlock.cbegin(), address.psBlock.cend(), m.blocks);
            if (m.id == address.psId && sameBlock && m.index == address.psIndex)
                values.append(m.value);
        }
        EXPECT_EQ(values, QList<uint>{c.value}) << "Send All";
        EXPECT_EQ(outcomes, QStringList{QStringLiteral("Sent %1 values to Preset 0.").arg(entries.size())});

        // The Store bulk body, read bit by bit rather than through the lists.
        window->findChild<QAction *>(QStringLiteral("Send All Parameters (by Bulk Dump)"))->trigger();
        drain();
        ASSERT_TRUE(keyboard->areaExists(c.category, PS::Store, 0));
        const QHash<QString, uint> body = kyv::ted::data::BitPlaceCsvHandler::binaryToPsTableHash(
            c.category, keyboard->areaData(c.category, PS::Store, 0));
        EXPECT_EQ(body.value(valueKey, 0xFFFFFFFFu), c.value) << "Store body";

        // The outputs, read from the set file on disk.
        const QString mark = QStringLiteral("$$%1$$").arg(valueKey);
        window->findChild<QAction *>(QStringLiteral("Output C Source"))->trigger();
        EXPECT_EQ(filledAtMark(kyv::ted::data::CSourceGenerator::getTemplateData(c.category),
                               readAll(EditorFormBase::getCSourceFilePath(c.category, PS::Preset)), mark,
                               false),
                  QString::number(c.value))
            << "C source";
        window->findChild<QAction *>(QStringLiteral("Output ParameterList CSV File"))->trigger();
        const QString csv = lists + QLatin1Char('/') +
            QStringLiteral("ParameterList_%1_preset.csv")
                .arg(PS::PsUtility::categoryInfo(c.category).name.toLower());
        EXPECT_EQ(filledAtMark(kyv::ted::data::ParameterListGenerator::getTemplateData(c.category),
                               readAll(csv), QStringLiteral("<%1>").arg(valueKey), true),
                  kept)
            << "parameter list";

        // Saved as read: a file read as it stands saves back byte for byte.
        window->findChild<QAction *>(QStringLiteral("Save Overwrite"))->trigger();
        const QByteArray saved = readAll(file);
        if (c.told)
            EXPECT_TRUE(saved.contains((valueKey + QLatin1Char('\t') + kept + QLatin1Char('\n')).toUtf8()))
                << saved.toStdString();
        else
            EXPECT_EQ(saved, bytes);

        // Read back: the same row, nothing told.
        host = std::make_unique<kyv::toneeditor::WindowHost>();
        warnings.clear();
        window = host->open(c.category);
        ASSERT_NE(window, nullptr);
        window->show();
        waitUntilToldOverWindow(window);
        EXPECT_EQ(warnings, QStringList()) << "read back";
        EXPECT_EQ(window->psData()->getData(valueKey), kept) << "read back";
        for (const int row : shownRows(window, valueKey))
            EXPECT_EQ(row, int(c.value)) << "read back";
        host.reset();
    }

    // A melody saved while the split list could not be read keeps its number, and keeps
    // it once the list is back.
    for (const PS::Category listed : listedCategories)
        firstStartList(listed);
    filesBack.write(listPath(PS::Melody), "A\n");
    ASSERT_TRUE(QFile::remove(listPath(PS::Split)));
    const QString file = setting(PS::Melody, Settings::PsDataType::Directory) + QLatin1Char('/') +
        PsDataContainer::baseNameToFileName(PS::Melody, QStringLiteral("A"));
    const QString valueKey = QStringLiteral("0|MELODY_MELODY_SPLITS_NUMBER|0");
    filesBack.write(file, valueKey.toUtf8() + "\t4\n");
    for (const bool listBack : {false, true}) {
        SCOPED_TRACE(listBack ? "the split list back" : "no split list");
        if (listBack)
            firstStartList(PS::Split);
        host = std::make_unique<kyv::toneeditor::WindowHost>();
        warnings.clear();
        EditorFormBase *window = host->open(PS::Melody);
        ASSERT_NE(window, nullptr);
        window->show();
        waitUntilToldOverWindow(window);
        EXPECT_EQ(warnings, QStringList());
        EXPECT_EQ(window->psData()->getData(valueKey), QStringLiteral("4"));
        window->findChild<QAction *>(QStringLiteral("Save Overwrite"))->trigger();
        EXPECT_EQ(readAll(file), valueKey.toUtf8() + "\t4\n");
        host.reset();
    }
}

// The built program runs offscreen against the simulated keyboard, with the user
// folders under `home`, and quits once its first window is shown.
QProcessEnvironment toneEditorProgramEnvironment(const QTemporaryDir &home)
{
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    env.insert(QStringLiteral("ZQ_MIDI_BACKEND"), QStringLiteral("sim"));
    env.insert(QStringLiteral("ZQ_QUIT_WHEN_SHOWN"), QStringLiteral("1"));
    env.insert(QStringLiteral("HOME"), home.path());
    env.insert(QStringLiteral("XDG_CONFIG_HOME"), home.filePath(QStringLiteral("config")));
    env.insert(QStringLiteral("XDG_DATA_HOME"), home.filePath(QStringLiteral("data")));
    return env;
}

// The built program, offscreen, against the simulated keyboard, with fresh user folders.
TEST(ToneEditorProgram, StartsWithAFreshConfigWritesItsSettingsAndShowsTheToneWindow)
{
    QTemporaryDir home;
    QProcess program;
    QProcessEnvironment env = toneEditorProgramEnvironment(home);
    program.setProcessEnvironment(env);
    program.start(QStringLiteral(ZQ_TONE_EDITOR_PATH), {});
    ASSERT_TRUE(program.waitForFinished(60000));
    const QByteArray err = program.readAllStandardError();
    EXPECT_EQ(program.exitCode(), 0) << err.toStdString();
    EXPECT_TRUE(err.contains("Tone Editor shown")) << err.toStdString();
    const QString ini = home.filePath(QStringLiteral("config/VALKO/OZV/BrenvoM4/ToneEditor.ini"));
    ASSERT_TRUE(QFile::exists(ini));
    QSettings written(ini, QSettings::IniFormat);
    EXPECT_EQ(written.value(key(PS::Tone, Settings::PsDataType::Directory)).toString(),
              home.filePath(QStringLiteral("data/VALKO/OZV/BrenvoM4/ToneEditor/Tone")));

    // A category without a window: a clear error and no window.
    program.start(QStringLiteral(ZQ_TONE_EDITOR_PATH), {QStringLiteral("Organ")});
    ASSERT_TRUE(program.waitForFinished(60000));
    EXPECT_EQ(program.exitCode(), 2);
    EXPECT_TRUE(program.readAllStandardError().contains("No editor window for \"Organ\""));
}

// A normal start prints nothing of its own: every window opened at once, and the
// program says only that its first window was shown (the offscreen platform's own note
// on size hints aside).
TEST(ToneEditorProgram, OpeningEveryWindowPrintsNothing)
{
    QTemporaryDir home;
    const QString runtime = home.filePath(QStringLiteral("runtime"));
    QDir().mkpath(runtime);
    QFile::setPermissions(runtime, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    QProcess program;
    QProcessEnvironment env = toneEditorProgramEnvironment(home);
    env.insert(QStringLiteral("XDG_RUNTIME_DIR"), runtime);
    program.setProcessEnvironment(env);
    QStringList windows;
    for (const PS::Category category : kyv::toneeditor::categoriesWithPage())
        windows.append(PS::PsUtility::categoryInfo(category).name);
    program.start(QStringLiteral(ZQ_TONE_EDITOR_PATH), windows);
    ASSERT_TRUE(program.waitForFinished(120000));
    EXPECT_EQ(program.exitCode(), 0);
    QStringList printed = QString::fromLocal8Bit(program.readAllStandardError()).split('\n', Qt::SkipEmptyParts);
    printed.removeAll(QStringLiteral("This plugin does not support propagateSizeHints()"));
    EXPECT_EQ(printed, QStringList{windows.first() + QStringLiteral(" Editor shown")})
        << printed.join('\n').toStdString();
}

// A start with an empty settings file, whose lists have no set files yet, prints
// nothing of its own either: the first row has no file, and every box has its items.
TEST(ToneEditorProgram, AStartWithAnEmptySettingsFilePrintsNothing)
{
    QTemporaryDir home;
    const QString ini = home.filePath(QStringLiteral("mine.ini"));
    writeText(ini, QString());
    const QString runtime = home.filePath(QStringLiteral("runtime"));
    QDir().mkpath(runtime);
    QFile::setPermissions(runtime, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    QProcess program;
    QProcessEnvironment env = toneEditorProgramEnvironment(home);
    env.insert(QStringLiteral("XDG_RUNTIME_DIR"), runtime);
    program.setProcessEnvironment(env);
    program.start(QStringLiteral(ZQ_TONE_EDITOR_PATH), {QStringLiteral("--settings"), ini});
    ASSERT_TRUE(program.waitForFinished(60000));
    EXPECT_EQ(program.exitCode(), 0);
    QStringList printed =
        QString::fromLocal8Bit(program.readAllStandardError()).split('\n', Qt::SkipEmptyParts);
    printed.removeAll(QStringLiteral("This plugin does not support propagateSizeHints()"));
    EXPECT_EQ(printed, QStringList{QStringLiteral("Tone Editor shown")}) << printed.join('\n').toStdString();
}

// A start removes the unsaved-edit buffers that a killed run left in the temporary
// folder, and leaves those of a run that is still going.
TEST(ToneEditorProgram, AStartRemovesTheUnsavedBuffersOfDeadRunsOnly)
{
    QTemporaryDir home;
    QTemporaryDir temporary;
    ASSERT_TRUE(home.isValid() && temporary.isValid());
    // A run that was killed: its folder, its lock file that nobody holds, a buffer.
    const QString dead = temporary.filePath(QStringLiteral("ToneEditor-unsaved-Dead01"));
    writeText(QDir(dead).filePath(QStringLiteral("lock")), QString());
    writeText(QDir(dead).filePath(QStringLiteral("buffer.abcdef")), QStringLiteral("level\t99\n"));
    // A run that is still going: this test holds its lock.
    kyv::ted::gui::UnsavedBufferFolder running(temporary.path());
    ASSERT_FALSE(running.path().isEmpty());
    writeText(QDir(running.path()).filePath(QStringLiteral("buffer.ghijkl")), QStringLiteral("level\t1\n"));

    QProcess program;
    QProcessEnvironment env = toneEditorProgramEnvironment(home);
    env.insert(QStringLiteral("TMPDIR"), temporary.path());
    program.setProcessEnvironment(env);
    program.start(QStringLiteral(ZQ_TONE_EDITOR_PATH), {});
    ASSERT_TRUE(program.waitForFinished(60000));
    EXPECT_EQ(program.exitCode(), 0) << program.readAllStandardError().toStdString();
    EXPECT_FALSE(QFileInfo::exists(dead));
    EXPECT_TRUE(QFileInfo::exists(QDir(running.path()).filePath(QStringLiteral("buffer.ghijkl"))));
}

}  // namespace
