// The generated outputs without a window: a generator's run into bytes, whatever it
// throws told as text, the file written whole into a folder made for it, and what each
// output tells.
#include "editorformfixture.h"
#include "filesizelimit.h"

#include "catalogue/psids.h"
#include "psdata/psdatacontainer.h"
#include "psdata/psdatalist.h"
#include "toneeditor/shell/editoroutputs.h"
#include "toneeditor/tools/heavyprocessmessenger.h"

#include <QDir>
#include <QFile>
#include <QIODevice>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <functional>
#include <stdexcept>

namespace {

namespace PS = kyv::vyro::sysex::PS;
using kyv::ted::data::HeavyProcessMessenger;
using kyv::ted::data::PsDataContainer;
using kyv::ted::data::PsDataList;
using kyv::ted::gui::BesideWork;
using kyv::ted::gui::EditorOutputs;

// Runs one generator as the window does and writes its bytes to `path`; the error text.
QString editorOutputsWrite(const QString &path, const EditorOutputs::Work &work)
{
    HeavyProcessMessenger messenger;
    QByteArray bytes;
    bool completed = true;
    const QString error = EditorOutputs::generate(work, bytes, completed, messenger);
    if (!error.isEmpty())
        return error;
    return completed ? EditorOutputs::writeWhole(path, bytes) : QStringLiteral("canceled");
}

// The C source and its group header for a list with groups, into a folder not made yet.
TEST(EditorOutputsTest, CSourceAndGroupHeaderOfAListWithGroups)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString listPath = dir.filePath(QStringLiteral("preset.lst"));
    {
        QFile file(listPath);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("$group Leads\nA\n$group Pads\nB\nC\n");
    }
    PsDataList list;
    list.load(listPath);
    const QString folder = dir.filePath(QStringLiteral("Out/Source"));
    const QString source = QDir(folder).absoluteFilePath(QStringLiteral("ps_preset_tone.c"));
    const QString header = QDir(folder).absoluteFilePath(QStringLiteral("ps_tone_preset_group.h"));
    // Rows without a set file get the default values.
    const QStringList paths(list.names().size(), QString());

    EXPECT_EQ(editorOutputsWrite(source,
                                 [&](QIODevice *device, HeavyProcessMessenger &) {
                                     EditorOutputs::writeCSource(PS::Tone, PS::Preset, paths, device, true);
                                     return true;
                                 }),
              QString());
    EXPECT_EQ(editorOutputsWrite(header,
                                 [&](QIODevice *device, HeavyProcessMessenger &) {
                                     EditorOutputs::writeGroupHeader(PS::Tone, PS::Preset, list, device);
                                     return true;
                                 }),
              QString());

    const QString text = QString::fromLatin1(edtest::readAll(source));
    static const QRegularExpression head(QStringLiteral("\\n// Tone [0-9]+  -"));
    EXPECT_EQ(text.count(head), 3);
    EXPECT_TRUE(text.contains(QStringLiteral("const Tone TonePresetData[PS_TONE_PRESET_NUM]")));
    EXPECT_TRUE(QString::fromLatin1(edtest::readAll(header))
                    .contains(QStringLiteral("enum {\n"
                                             "    PS_TONE_PRESET_GROUP_LEADS_BEGIN = 0,\n"
                                             "    PS_TONE_PRESET_GROUP_LEADS_END = 0,\n"
                                             "    PS_TONE_PRESET_GROUP_PADS_BEGIN = 1,\n"
                                             "    PS_TONE_PRESET_GROUP_PADS_END = 2\n"
                                             "};\n")))
        << edtest::readAll(header).toStdString();
}

// Whatever a generator throws comes back as text, and nothing is written.
TEST(EditorOutputsTest, AThrowingGeneratorIsToldAndWritesNothing)
{
    struct Case {
        std::function<void()> thrower;
        QString text;
    };
    const Case cases[] = {
        {[] { throw QStringLiteral("no room"); }, QStringLiteral("no room")},
        {[] { throw QFile::WriteError; }, QStringLiteral("file error %1").arg(int(QFile::WriteError))},
        {[] { throw 3; }, QStringLiteral("error 3")},
        {[] { throw std::runtime_error("broken"); }, QStringLiteral("broken")},
        {[] { throw 1.5; }, QStringLiteral("unknown error")},
    };
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString path = dir.filePath(QStringLiteral("out.c"));
    for (const Case &c : cases) {
        EXPECT_EQ(editorOutputsWrite(path,
                                     [&](QIODevice *, HeavyProcessMessenger &) {
                                         c.thrower();
                                         return true;
                                     }),
                  c.text);
        EXPECT_FALSE(QFile::exists(path)) << c.text.toStdString();
    }
}

// A folder that cannot be made is told; the file where it should be is left alone.
TEST(EditorOutputsTest, AFolderThatCannotBeMadeIsTold)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString blocker = dir.filePath(QStringLiteral("Out"));
    {
        QFile file(blocker);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("kept");
    }
    EXPECT_EQ(EditorOutputs::writeWhole(blocker + QStringLiteral("/Source/ps_preset_tone.c"), "x"),
              QStringLiteral("the folder cannot be made"));
    EXPECT_EQ(edtest::readAll(blocker), QByteArray("kept"));
}

// An output run through the window's runner, with what it tells and warns recorded.
class EditorOutputsRunTest : public ::testing::Test
{
protected:
    void SetUp() override { ASSERT_TRUE(dir.isValid()); }
    EditorOutputs outputs(kyv::ted::gui::BesideRunner runner = kyv::ted::gui::runBesideHere)
    {
        return EditorOutputs(
            PS::Tone, std::move(runner), [this](const QString &text) { told.append(text); },
            [this](const QString &text) { warned.append(text); });
    }
    // A list of `names` in the test's folder.
    PsDataList list(const QByteArray &lines)
    {
        const QString path = dir.filePath(QStringLiteral("preset.lst"));
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(lines);
        file.close();
        PsDataList loaded;
        loaded.load(path);
        return loaded;
    }
    // A Tone set file holding `level`.
    QString setFile(const QString &name, int level)
    {
        PsDataContainer set(PS::Tone);
        set.unlock();
        set.setData(uint(level), kyv::PsId::Tone::Level.id, {}, 0, false);
        const QString path = dir.filePath(name);
        set.save(path);
        return path;
    }
    QString native(const QString &folder) const { return QDir::toNativeSeparators(dir.filePath(folder)); }

    QTemporaryDir dir;
    QStringList told;
    QStringList warned;
};

// Each output names the files it wrote and their folder.
TEST_F(EditorOutputsRunTest, OutputsWrittenIntoAFolderTellTheirFiles)
{
    const PsDataList rows = list("A\nB\n");
    const QStringList paths{setFile(QStringLiteral("A.tone"), 77), QString()};
    outputs().outputCSource(PS::Preset, paths, rows, true, dir.filePath(QStringLiteral("Source")));
    outputs().outputParameterList(PS::User, paths, dir.filePath(QStringLiteral("Lists")));
    outputs().outputStoreDump(paths.mid(0, 1), dir.filePath(QStringLiteral("Dump/store.c")));
    EXPECT_TRUE(warned.isEmpty()) << warned.join('|').toStdString();
    EXPECT_EQ(
        told,
        (QStringList{
            QStringLiteral("Wrote ps_preset_tone.c and ps_tone_preset_group.h to %1.")
                .arg(native(QStringLiteral("Source"))),
            QStringLiteral("Wrote ParameterList_tone_user.csv to %1.").arg(native(QStringLiteral("Lists"))),
            QStringLiteral("Wrote store.c to %1.").arg(native(QStringLiteral("Dump")))}));
    const QByteArray source = edtest::readAll(dir.filePath(QStringLiteral("Source/ps_preset_tone.c")));
    EXPECT_TRUE(source.contains("const Tone TonePresetData[PS_TONE_PRESET_NUM]"))
        << source.left(600).toStdString();
    EXPECT_TRUE(QFile::exists(dir.filePath(QStringLiteral("Source/ps_tone_preset_group.h"))));
    EXPECT_TRUE(edtest::readAll(dir.filePath(QStringLiteral("Lists/ParameterList_tone_user.csv")))
                    .contains("\n0,A.tone,"));
    EXPECT_TRUE(edtest::readAll(dir.filePath(QStringLiteral("Dump/store.c")))
                    .contains("const Tone TonePresetData["));
}

// A file that cannot be written is warned of with its name and logged; a header that
// cannot be written leaves the source written and told alone.
TEST_F(EditorOutputsRunTest, AnOutputThatCannotBeWrittenIsWarnedOf)
{
    const PsDataList rows = list("A\n");
    const QStringList paths{QString()};
    // The folder lies under a file, so it cannot be made.
    {
        QFile blocker(dir.filePath(QStringLiteral("Blocked")));
        ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    }
    zqtest::DebugCapture log;
    outputs().outputCSource(PS::Preset, paths, rows, true, dir.filePath(QStringLiteral("Blocked/Source")));
    EXPECT_EQ(
        warned,
        QStringList{QStringLiteral("ps_preset_tone.c could not be written: the folder cannot be made")});
    EXPECT_TRUE(told.isEmpty());
    EXPECT_TRUE(log.lines().join('|').contains(QStringLiteral("Output Error: the folder cannot be made")));

    // A folder where the header's file should be.
    warned.clear();
    ASSERT_TRUE(QDir().mkpath(dir.filePath(QStringLiteral("Source/ps_tone_preset_group.h"))));
    outputs().outputCSource(PS::Preset, paths, rows, true, dir.filePath(QStringLiteral("Source")));
    ASSERT_EQ(warned.size(), 1);
    EXPECT_TRUE(warned.first().startsWith(QStringLiteral("ps_tone_preset_group.h could not be written: ")))
        << warned.first().toStdString();
    EXPECT_EQ(
        told,
        QStringList{QStringLiteral("Wrote ps_preset_tone.c to %1.").arg(native(QStringLiteral("Source")))});
}

// A disk that fills up part-way through an output: the earlier file stays whole (never a
// cut one renamed over it), the output is warned of with its file's name, and nothing
// says it was written.
TEST_F(EditorOutputsRunTest, AnOutputCutByAFullDiskKeepsTheEarlierFile)
{
    const PsDataList rows = list("$group Leads\nA\n$group Pads\nB\n");
    const QStringList paths{setFile(QStringLiteral("A.tone"), 77), QString()};
    const QString folder = dir.filePath(QStringLiteral("Out"));
    const struct {
        const char *file;
        std::function<void()> output;
    } cases[] = {
        {"ps_preset_tone.c", [&] { outputs().outputCSource(PS::Preset, paths, rows, true, folder); }},
        {"ps_tone_preset_group.h",
         [&] {
             outputs().writeGenerated(QDir(folder).filePath(QStringLiteral("ps_tone_preset_group.h")),
                                      QString::fromLatin1(EditorOutputs::kCSource), false,
                                      [&](QIODevice *device, HeavyProcessMessenger &) {
                                          EditorOutputs::writeGroupHeader(PS::Tone, PS::Preset, rows, device);
                                          return true;
                                      });
         }},
        {"ParameterList_tone_user.csv", [&] { outputs().outputParameterList(PS::User, paths, folder); }},
        {"store.c", [&] { outputs().outputStoreDump(paths, QDir(folder).filePath(QStringLiteral("store.c"))); }},
    };
    ASSERT_TRUE(QDir().mkpath(folder));
    for (const auto &c : cases) {
        SCOPED_TRACE(c.file);
        const QString path = QDir(folder).filePath(QString::fromLatin1(c.file));
        edtest::writeText(path, QStringLiteral("earlier\n"));
        told.clear();
        warned.clear();
        {
            zqtest::FileSizeLimit full(64);
            ASSERT_TRUE(full.applied());
            c.output();
        }
        EXPECT_EQ(edtest::readAll(path), QByteArray("earlier\n"));
        ASSERT_EQ(warned.size(), 1);
        EXPECT_TRUE(warned.first().startsWith(QString::fromLatin1(c.file) + QStringLiteral(" could not be written: ")))
            << warned.first().toStdString();
        EXPECT_TRUE(told.isEmpty()) << told.join('|').toStdString();
        EXPECT_EQ(QDir(folder).entryList(QDir::Files | QDir::Hidden).filter(QStringLiteral(".zqsave-")),
                  QStringList());
    }
}

// Placements the keyboard did not tell leave an earlier table as it was: an empty file in
// its place would lose the table and pack nothing right.
class EditorOutputsKeyboardTest : public zqtest::EditorKeyboardTest
{
protected:
    void TearDown() override
    {
        keyboard->clearFaults();
        EditorKeyboardTest::TearDown();
    }
};

TEST_F(EditorOutputsKeyboardTest, BitPlacementsNotToldLeaveTheEarlierTable)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString path = dir.filePath(QStringLiteral("tone.csv"));
    QFile earlier(path);
    ASSERT_TRUE(earlier.open(QIODevice::WriteOnly));
    earlier.write("TONE_LEVEL,0,6\n");
    earlier.close();
    kyv::vyro::midi::sim::SimFault silent;
    silent.kind = kyv::vyro::midi::sim::SimFault::NoAnswer;
    silent.action = kyv::vyro::sysex::IPR;
    silent.count = 1000;
    keyboard->injectFault(silent);
    QStringList told;
    QStringList warned;
    EditorOutputs(
        PS::Tone, kyv::ted::gui::runBesideHere, [&told](const QString &text) { told.append(text); },
        [&warned](const QString &text) { warned.append(text); })
        .outputBitPlacement(dir.path());
    EXPECT_EQ(edtest::readAll(path), QByteArray("TONE_LEVEL,0,6\n"));
    EXPECT_EQ(told, QStringList{QStringLiteral(
                        "Get All Parameter Bit Placement failed: the keyboard did not tell every placement.")});
    EXPECT_TRUE(warned.isEmpty());
}

// The table the keyboard told, cut by a full disk, leaves the earlier table whole.
TEST_F(EditorOutputsKeyboardTest, ABitPlacementCutByAFullDiskKeepsTheEarlierTable)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString path = dir.filePath(QStringLiteral("tone.csv"));
    edtest::writeText(path, QStringLiteral("TONE_LEVEL,0,6\n"));
    QStringList told;
    QStringList warned;
    {
        zqtest::FileSizeLimit full(64);
        ASSERT_TRUE(full.applied());
        EditorOutputs(
            PS::Tone, kyv::ted::gui::runBesideHere, [&told](const QString &text) { told.append(text); },
            [&warned](const QString &text) { warned.append(text); })
            .outputBitPlacement(dir.path());
    }
    EXPECT_EQ(edtest::readAll(path), QByteArray("TONE_LEVEL,0,6\n"));
    ASSERT_EQ(warned.size(), 1);
    EXPECT_TRUE(warned.first().startsWith(QStringLiteral("tone.csv could not be written: ")))
        << warned.first().toStdString();
    EXPECT_TRUE(told.isEmpty()) << told.join('|').toStdString();
}

// A canceled generator writes nothing and says so; work the runner does not run (other
// work runs beside the window) writes and tells nothing.
TEST_F(EditorOutputsRunTest, ACanceledOrUnrunOutputWritesNothing)
{
    const QString path = dir.filePath(QStringLiteral("out.csv"));
    const auto canceled = [](QIODevice *device, HeavyProcessMessenger &) {
        device->open(QIODevice::WriteOnly);
        device->write("partial");
        return false;
    };
    EXPECT_FALSE(
        outputs().writeGenerated(path, QStringLiteral("Output ParameterList CSV File"), true, canceled));
    EXPECT_EQ(told,
              QStringList{QStringLiteral("Output ParameterList CSV File canceled: nothing was written.")});
    EXPECT_FALSE(QFile::exists(path));

    told.clear();
    int runs = 0;
    const auto busy = [&runs](const QString &, bool, const BesideWork &) {
        ++runs;
        return false;
    };
    outputs(busy).outputParameterList(PS::Preset, {QString()}, dir.path());
    EXPECT_EQ(runs, 1);
    EXPECT_TRUE(told.isEmpty());
    EXPECT_TRUE(warned.isEmpty());
    EXPECT_TRUE(QDir(dir.path()).entryList(QDir::Files).isEmpty());
}

}  // namespace
