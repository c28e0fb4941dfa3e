// The parameter list: the header once, one block of rows per set file, placeholders filled
// in one pass, and the templates every category has.
#include "catalogue/psids.h"
#include "psdata/psdatacontainer.h"
#include "psdata/psitemstringtable.h"
#include "toneeditor/tools/heavyprocessmessenger.h"
#include "toneeditor/tools/parameterlistgenerator.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using kyv::ted::data::ParameterListGenerator;
using kyv::ted::data::PsDataContainer;
namespace PS = kyv::vyro::sysex::PS;

namespace {

// Fixture that writes set files into a temporary folder and compares generated lists with golden
// files.
class ParameterListTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The shared string table is initialised before generate or fill runs.
        kyv::ted::data::PsItemStringTable::s_instance.initialize();
        ASSERT_TRUE(dir.isValid());
    }
    // A set file of `lines` ("key\tvalue").
    QString writeSet(const QString &fileName, const QStringList &lines)
    {
        // Lines are joined with '\n' and end with one more; the file is closed when it goes out of
        // scope, before the generator reads it.
        const QString path = dir.filePath(fileName);
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write((lines.join(QLatin1Char('\n')) + QLatin1Char('\n')).toUtf8());
        return path;
    }
    // Generates into an in-memory buffer with PS::Preset, and checks that the generator leaves the
    // output closed.
    static QByteArray generate(PS::Category category, const QStringList &paths)
    {
        QByteArray bytes;
        QBuffer buffer(&bytes);
        ParameterListGenerator::generate(category, PS::Preset, paths, &buffer);
        EXPECT_FALSE(buffer.isOpen());
        return bytes;
    }
    static QByteArray golden(const char *name)
    {
        // Expected bytes are read from the folder that ZQ_TOOLS_GOLDEN_DIR names.
        QFile file(QStringLiteral(ZQ_TOOLS_GOLDEN_DIR "/") + QLatin1String(name));
        EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << name;
        return file.readAll();
    }
    // A wave data set file holding area, address and size, each at index 0.
    QString waveData(const QString &name, int area, int address, int size)
    {
        return writeSet(name,
                        {QStringLiteral("|WAVEDATA_INFO_AREA|0\t%1").arg(area),
                         QStringLiteral("|WAVEDATA_INFO_ADDRESS|0\t%1").arg(address),
                         QStringLiteral("|WAVEDATA_INFO_SIZE|0\t%1").arg(size)});
    }

    QTemporaryDir dir;
};

TEST_F(ParameterListTest, WaveDataListHasItsHeaderOnceAndOneLinePerFile)
{
    const QString a = waveData(QStringLiteral("a.wavedata"), 1, 0, 4096);
    // A single file gives exactly the golden list, which is the header and that file's row.
    EXPECT_EQ(generate(PS::WaveData, {a}), golden("parameterlist_wavedata.csv"));
    const QString b = waveData(QStringLiteral("b.wavedata"), 2, 4096, 100);
    // A second file adds only its own row: its number 1, base name, area, address, size and a
    // trailing comma. The header is not repeated.
    EXPECT_EQ(generate(PS::WaveData, {a, b}),
              golden("parameterlist_wavedata.csv") + QByteArray("1,b.wavedata,2,4096,100,\n"));
    // An unreadable file is listed with the defaults under its own name.
    const QByteArray missing = generate(PS::WaveData, {a, dir.filePath(QStringLiteral("gone.wavedata"))});
    EXPECT_TRUE(missing.endsWith("\n1,gone.wavedata,0,0,0,\n")) << missing.toStdString();
}

TEST_F(ParameterListTest, AnEmptyListWritesNothing)
{
    // With no files not even the header is written.
    EXPECT_EQ(generate(PS::Tone, {}), QByteArray());
}

TEST_F(ParameterListTest, AnOutputThatCannotBeOpenedThrowsItsError)
{
    // A folder cannot be opened for writing, so generate throws a QString.
    QFile folder(dir.path());  // a folder cannot be opened for writing
    EXPECT_THROW(ParameterListGenerator::generate(PS::WaveData, PS::Preset, {}, &folder), QString);
}

TEST_F(ParameterListTest, ATextKeyReadsEveryElementAsACharacter)
{
    QStringList lines;
    const QString word = QStringLiteral("Piano");
    // TONE_NAME gets 16 elements, each a character code, with 32 after the five letters of
    // "Piano".
    for (int j = 0; j < 16; ++j)
        lines.append(
            QStringLiteral("|TONE_NAME|%1\t%2").arg(j).arg(j < word.size() ? word.at(j).unicode() : 32));
    lines.append(QStringLiteral("|TONE_LEVEL|0\t90"));
    const QString path = writeSet(QStringLiteral("p.tone"), lines);
    const QByteArray list = generate(PS::Tone, {path});
    // The 16 codes come back as one cell: "Piano" followed by 11 spaces, and then the level 90.
    EXPECT_TRUE(list.contains(",Piano           ,90,")) << list.left(2000).toStdString();
}

TEST_F(ParameterListTest, PlaceholdersAreFilledInOnePassAndCellsStayCells)
{
    // The container is unlocked so setData stores values. Level holds text shaped like a
    // placeholder, and TimbreNum holds a comma and quotes.
    PsDataContainer container(PS::Tone);
    container.unlock();
    container.setData(QStringLiteral("<|TONE_LEVEL|0>"), kyv::PsId::Tone::Level.id, {}, 0, false);
    container.setData(QStringLiteral("a,\"b\""), kyv::PsId::Tone::TimbreNum.id, {}, 0, false);
    // The TimbreNum value becomes a quoted cell with its quotes doubled. FILE-# and FILE-NAME take
    // the number 7 and the name x.tone that are passed to fill.
    const struct {
        const char *text;
        const char *filled;
    } cases[] = {
        // A value that holds its own placeholder is inserted once, not expanded again.
        {"<|TONE_LEVEL|0>,", "<|TONE_LEVEL|0>,"},
        {"<|TONE_LEVEL|0>,<|TONE_LEVEL|0>,", "<|TONE_LEVEL|0>,<|TONE_LEVEL|0>,"},
        // Lower case, blanks and dots make no placeholder.
        {"<|tone_level|0>,<A B>,<x.y>,<>,", "<|tone_level|0>,<A B>,<x.y>,<>,"},
        {"<|TONE_TIMBRE_NUM|0>,", "\"a,\"\"b\"\"\","},
        {"<|TONE_FILE-#|0>,<|TONE_FILE-NAME|0>,", "7,x.tone,"},
        {"", ""},
    };
    for (const auto &c : cases)
        EXPECT_EQ(
            ParameterListGenerator::fill(QString::fromLatin1(c.text), container, 7, QStringLiteral("x.tone")),
            QString::fromLatin1(c.filled))
            << c.text;
    // A file name with a comma stays one cell.
    EXPECT_EQ(ParameterListGenerator::fill(QStringLiteral("<|TONE_FILE-NAME|0>,"), container, 0,
                                           QStringLiteral("a,b.tone")),
              QStringLiteral("\"a,b.tone\","));
}

TEST_F(ParameterListTest, EveryCategoryHasATemplateOfTheSameShape)
{
    const char *names[] = {"all",          "arpeggiodir", "drawbar",    "drum",         "dsp",
                           "fxu",          "inst",        "keyscanner", "layertone",    "lcdcontroller",
                           "melody",       "musicpreset", "patch",      "phrasedir",    "piano",
                           "registration", "rhythm",      "sampling",   "scaletune",    "sequence",
                           "spec",         "split",       "stepseq",    "stepseqchain", "synth",
                           "system",       "tone",        "wavedata",   "waveparam"};
    for (const char *name : names) {
        SCOPED_TRACE(name);
        // Each category's template is read from the program's Qt resources.
        QFile file(QStringLiteral(":/tmpl/ParameterList_%1.csv.tmpl").arg(QLatin1String(name)));
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        // Splitting on '\n' leaves an empty last element after the final newline, which the next
        // check requires.
        const QList<QByteArray> lines = file.readAll().split('\n');
        ASSERT_GE(lines.size(), 5);
        EXPECT_TRUE(lines.last().isEmpty());
        // The first line's comma count sets the width that every line must match, and every line
        // must end with a comma.
        const qsizetype width = lines.first().count(',');
        // The first cell of the first line, lower-cased, names the category.
        EXPECT_EQ(QString::fromLatin1(lines.first()).section(QLatin1Char(','), 0, 0).toLower(),
                  QLatin1String(name));
        EXPECT_TRUE(lines.at(2).startsWith("FILE-#,FILE-NAME,"));
        // i + 1 < size skips the empty element left after the final newline.
        for (qsizetype i = 0; i + 1 < lines.size(); ++i) {
            EXPECT_TRUE(lines.at(i).endsWith(',')) << i;
            EXPECT_EQ(lines.at(i).count(','), width) << i;
        }
    }
    // The piano's body runs over a thousand lines.
    EXPECT_GT(ParameterListGenerator::getTemplateData(PS::Piano).count('\n'), 1000);
    // The Tone template reads TONE_NAME as text, the path the ATextKey test checks.
    EXPECT_TRUE(ParameterListGenerator::getTemplateData(PS::Tone).contains("<|TONE_NAME|TEXT>"));
}

TEST_F(ParameterListTest, ACanceledRunStopsBeforeTheNextFile)
{
    const QString a = waveData(QStringLiteral("a.wavedata"), 1, 0, 4096);
    kyv::ted::data::HeavyProcessMessenger messenger;
    QList<double> progress;
    // The handler asks for a cancel on the first progress report, so the run stops before the
    // second file.
    QObject::connect(&messenger, &kyv::ted::data::HeavyProcessMessenger::progressSignal, [&](double v) {
        progress.append(v);
        messenger.emitCancel();
    });
    QByteArray bytes;
    QBuffer buffer(&bytes);
    // A cancelled run returns false after one report and leaves only the header and the first
    // file's row, the same bytes as the one-file golden list.
    EXPECT_FALSE(ParameterListGenerator::generate(PS::WaveData, PS::Preset, {a, a, a}, &buffer, &messenger));
    EXPECT_EQ(progress.size(), 1);
    EXPECT_EQ(bytes, golden("parameterlist_wavedata.csv"));
}

}  // namespace
