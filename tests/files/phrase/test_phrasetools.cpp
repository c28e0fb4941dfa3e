// MIDI files written by independent tools (abc2midi and csvmidi, installed by the setup
// script) must convert like the files of our own test writer.

#include "phrasetestsupport.h"

#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>

using namespace phrasetest;
using Records = std::vector<std::string>;

namespace {

class ToolFileTest : public ConverterTest
{
protected:
    // Runs `tool` on `source` (written to a file of the given name) and returns the
    // MIDI file it wrote, or an empty array after recording a failure.
    QByteArray makeMidi(const QString &tool, const QString &sourceName, const QByteArray &source,
                        const QStringList &arguments)
    {
        const QString program = QStandardPaths::findExecutable(tool);
        if (program.isEmpty()) {
            ADD_FAILURE() << tool.toStdString() << " is missing; scripts/setup.sh installs it";
            return {};
        }
        QFile src(m_dir.filePath(sourceName));
        EXPECT_TRUE(src.open(QIODevice::WriteOnly));
        src.write(source);
        src.close();
        QProcess process;
        process.setWorkingDirectory(m_dir.path());
        process.start(program, arguments);
        EXPECT_TRUE(process.waitForFinished(60000));
        EXPECT_EQ(process.exitCode(), 0) << process.readAllStandardError().toStdString();
        QFile midi(m_dir.filePath(QStringLiteral("tool.mid")));
        EXPECT_TRUE(midi.open(QIODevice::ReadOnly)) << tool.toStdString() << " wrote no file";
        return midi.readAll();
    }
};

}  // namespace

TEST_F(ToolFileTest, Abc2midiTunesConvert)
{
    struct Case {
        const char *what;
        QByteArray abc;
        quint32 channel;
        int result;
        int notes;
        QByteArray name;
    } cases[] = {
        {"scale in 4/4", "X:1\nT:Scale\nM:4/4\nL:1/4\nQ:1/4=120\nK:C\nCDEF|GABc|\n", 0, 0, 8, "Scale       "},
        {"waltz on channel 2", "X:1\nT:Waltz\nM:3/4\nL:1/8\nK:G\n%%MIDI channel 2\nGAB d2 d|e2 c2 A2|G6|]\n", 1, 0, 9,
         "Waltz       "},
        {"waltz, another channel chosen", "X:1\nT:Waltz\nM:3/4\nL:1/8\nK:G\n%%MIDI channel 2\nGAB d2 d|e2 c2 A2|G6|]\n",
         0, 2, 0, ""},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        const QByteArray midi =
            makeMidi(QStringLiteral("abc2midi"), QStringLiteral("tune.abc"), c.abc, {"tune.abc", "-o", "tool.mid"});
        ASSERT_FALSE(midi.isEmpty());
        ASSERT_EQ(convert(midi, allEvents(c.channel, 1, 2)), c.result);
        if (c.result == 0) {
            EXPECT_EQ(noteCount(body()), c.notes);
            EXPECT_EQ(body().mid(18, 12), c.name);
            EXPECT_EQ(records().back().substr(3), "FC 00 00 00");
        }
    }
}

TEST_F(ToolFileTest, CsvmidiFileConverts)
{
    // Division 192 (divisor 2), 3/4; channel 0 has four notes, the hold pedal and a
    // bend, channel 9 a drum note that stays out; the last note-off uses velocity 0.
    const QByteArray csv =
        "0, 0, Header, 1, 2, 192\n"
        "1, 0, Start_track\n"
        "1, 0, Title_t, \"Csv phrase\"\n"
        "1, 0, Time_signature, 3, 2, 24, 8\n"
        "1, 0, Tempo, 500000\n"
        "1, 0, End_track\n"
        "2, 0, Start_track\n"
        "2, 0, Control_c, 0, 64, 127\n"
        "2, 0, Note_on_c, 0, 60, 90\n"
        "2, 0, Note_on_c, 9, 36, 100\n"
        "2, 96, Note_off_c, 9, 36, 0\n"
        "2, 192, Note_off_c, 0, 60, 0\n"
        "2, 192, Pitch_bend_c, 0, 9000\n"
        "2, 192, Note_on_c, 0, 64, 90\n"
        "2, 384, Note_on_c, 0, 64, 0\n"
        "2, 384, Control_c, 0, 64, 0\n"
        "2, 384, Note_on_c, 0, 67, 90\n"
        "2, 576, Note_off_c, 0, 67, 0\n"
        "2, 576, Note_on_c, 0, 72, 90\n"
        "2, 960, Note_off_c, 0, 72, 0\n"
        "2, 960, End_track\n"
        "0, 0, End_of_file\n";
    const QByteArray midi =
        makeMidi(QStringLiteral("csvmidi"), QStringLiteral("phrase.csv"), csv, {"phrase.csv", "tool.mid"});
    ASSERT_FALSE(midi.isEmpty());
    const Records common = {"00 A9 FF 00 00", "00 3C 5A 00 60", "60 80 E0 28 46", "00 40 5A 00 60",
                            "60 A9 00 00 00", "00 43 5A 00 60", "60 48 5A 00 C0"};

    ASSERT_EQ(convert(midi, allEvents(0, 0, 0)), 0);
    Records expected = common;
    expected.push_back("C0 FC 00 00 00");
    EXPECT_EQ(records(), expected);
    EXPECT_EQ(body().mid(18, 12), QByteArray("Csv phrase  "));

    // End mode 2: the last note ends two thirds into the second 3/4 measure, so
    // the end record waits the last third (96) after the note's 192.
    ASSERT_EQ(convert(midi, allEvents(0, 0, 2)), 0);
    expected = common;
    expected.push_back("20 FF 01 00 00");
    expected.push_back("00 FC 00 00 00");
    EXPECT_EQ(records(), expected);
}
