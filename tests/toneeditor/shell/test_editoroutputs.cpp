// The generated outputs without a window: a generator's run into bytes, whatever it
// throws told as text, and the file written whole into a folder made for it.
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
using kyv::ted::data::PsDataList;
using kyv::ted::gui::EditorOutputs;

QByteArray editorOutputsRead(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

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

    const QString text = QString::fromLatin1(editorOutputsRead(source));
    static const QRegularExpression head(QStringLiteral("\\n// Tone [0-9]+  -"));
    EXPECT_EQ(text.count(head), 3);
    EXPECT_TRUE(text.contains(QStringLiteral("const Tone TonePresetData[PS_TONE_PRESET_NUM]")));
    EXPECT_TRUE(QString::fromLatin1(editorOutputsRead(header))
                    .contains(QStringLiteral("enum {\n"
                                             "    PS_TONE_PRESET_GROUP_LEADS_BEGIN = 0,\n"
                                             "    PS_TONE_PRESET_GROUP_LEADS_END = 0,\n"
                                             "    PS_TONE_PRESET_GROUP_PADS_BEGIN = 1,\n"
                                             "    PS_TONE_PRESET_GROUP_PADS_END = 2\n"
                                             "};\n")))
        << editorOutputsRead(header).toStdString();
}

// Whatever a generator throws comes back as text, and nothing is written.
TEST(EditorOutputsTest, AThrowingGeneratorIsToldAndWritesNothing)
{
    struct Case
    {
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
    EXPECT_EQ(editorOutputsRead(blocker), QByteArray("kept"));
}

}  // namespace
