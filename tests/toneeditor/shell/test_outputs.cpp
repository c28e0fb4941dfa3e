// The window's generated outputs: the C source and group header in the source folder, the
// parameter list and bit placement in a folder the user chooses, the Store dump, and how
// a failure is told.
#include "editorformfixture.h"
#include "windowplaced.h"

#include "psdata/psallparameterhandler.h"

#include <QRegularExpression>
#include <QTest>

#include <functional>

using kyv::vyro::midi::sim::SimFault;
namespace sysex = kyv::vyro::sysex;

namespace edtest {
namespace {

class OutputTest : public EditorFormTest
{
protected:
    void SetUp() override
    {
        EditorFormTest::SetUp();
        EditorFormBase::setOutcomeBox(
            [this](QWidget *, const QString &, const QString &text) { outcomes.append(text); });
        EditorFormBase::setFolderDialog([this](QWidget *, const QString &caption, const QString &) {
            folderQuestions.append(caption);
            return folderAnswer;
        });
        EditorFormBase::setSaveDialog(
            [this](QWidget *, const QString &caption, const QString &folder, const QString &filter) {
                saveQuestions.append(caption + QLatin1Char('|') + folder + QLatin1Char('|') + filter);
                return saveAnswer;
            });
        sourceSetting() = dir.filePath(QStringLiteral("Out/Source"));
        setting(Settings::PsDataType::GenerateSource) = true;
        setting(Settings::PsDataType::ConstPresetData) = true;
        writeList({QStringLiteral("A"), QStringLiteral("B")});
        writeSet(QStringLiteral("A"), 77);
        writeSet(QStringLiteral("B"), 20);
    }
    void TearDown() override
    {
        EditorFormBase::setOutcomeBox({});
        EditorFormBase::setFolderDialog({});
        EditorFormBase::setSaveDialog({});
        keyboard->clearFaults();
        EditorFormTest::TearDown();
    }
    // The keyboard's Store areas 0 to count - 1, each with its number as the level.
    void fillStoreAreas(int count)
    {
        for (int n = 0; n < count; ++n) {
            PsDataContainer set(PS::Tone);
            set.unlock();
            set.setData(uint(n + 10), ToneId::Level.id, {}, 0, false);
            keyboard->setArea(PS::Tone, PS::Store, quint32(n),
                              kyv::ted::data::PsAllParameterHandler::psDataToBinary(&set));
        }
    }
    // The sets a C source holds: one "// Tone <n>  ---" line each.
    static qsizetype setBlocks(const QByteArray &source)
    {
        static const QRegularExpression head(QStringLiteral("\\n// Tone [0-9]+  -"));
        return QString::fromLatin1(source).count(head);
    }
    static QVariant &sourceSetting() { return (*Settings::s_current)[QStringLiteral("SourceOutputPath")]; }
    void trigger(const char *text)
    {
        QAction *a = action(text);
        ASSERT_NE(a, nullptr) << text;
        a->trigger();
    }
    // The levels Send All sends, in order.
    QList<uint> levelsSentByAll()
    {
        trigger("Send All Parameters");
        drain();
        QList<uint> sent;
        for (const zqtest::ParamMessage &m : sentParams())
            if (m.is(sysex::IPS, PS::Tone, ToneId::Level.id))
                sent.append(m.value);
        return sent;
    }
    void chooseUserList()
    {
        writeText(dir.filePath(QStringLiteral("List/user.lst")), QStringLiteral("B\n"));
        auto *box = window->findChild<QComboBox *>(QStringLiteral("memTypeComboBox"));
        box->setCurrentIndex(1);
    }

    QString folderAnswer;
    QStringList folderQuestions;
    QString saveAnswer;
    QStringList saveQuestions;
    QStringList outcomes;
};

TEST_F(OutputTest, FileNamesFollowTheCategoryAndTheList)
{
    const QString source = dir.filePath(QStringLiteral("Out/Source"));
    EXPECT_EQ(EditorFormBase::getCSourceFilePath(PS::Tone, PS::Preset),
              source + QStringLiteral("/ps_preset_tone.c"));
    EXPECT_EQ(EditorFormBase::getGroupHeaderFilePath(PS::Tone, PS::Preset),
              source + QStringLiteral("/ps_tone_preset_group.h"));
    EXPECT_EQ(EditorFormBase::getCSourceFilePath(PS::WaveParam, PS::User),
              source + QStringLiteral("/ps_user_waveparam.c"));
    EXPECT_EQ(EditorFormBase::getParameterListFileName(PS::Tone, PS::Preset),
              QStringLiteral("ParameterList_tone_preset.csv"));
    EXPECT_EQ(EditorFormBase::getBitPlacementFileName(PS::LayerTone), QStringLiteral("layertone.csv"));
}

TEST_F(OutputTest, CSourceListsEveryRowIntoTheSourceFolder)
{
    build();
    trigger("Output C Source");
    const QByteArray source = readAll(EditorFormBase::getCSourceFilePath(PS::Tone, PS::Preset));
    // Three rows, the empty one with default values; the Preset array is const.
    EXPECT_EQ(setBlocks(source), 3);
    EXPECT_TRUE(source.contains("const Tone TonePresetData[PS_TONE_PRESET_NUM]"));
    EXPECT_TRUE(source.contains("$$") == false);
    EXPECT_TRUE(warnings.isEmpty()) << warnings.join('\n').toStdString();
    EXPECT_TRUE(folderQuestions.isEmpty());
    // The user is told where the source folder of the settings put them.
    EXPECT_EQ(outcomes, QStringList{QStringLiteral("Wrote ps_preset_tone.c and ps_tone_preset_group.h to %1.")
                                        .arg(dir.filePath(QStringLiteral("Out/Source")))});

    // The User list is never const, whatever the setting says.
    chooseUserList();
    trigger("Output C Source");
    const QByteArray user = readAll(EditorFormBase::getCSourceFilePath(PS::Tone, PS::User));
    EXPECT_TRUE(user.contains("\nTone ToneUserData[")) << user.left(600).toStdString();
}

// The group header holds the groups of the list shown, rows padded to the count
// included; a list without groups replaces the header of an earlier list by an empty one.
TEST_F(OutputTest, CSourceWritesTheGroupHeaderOfTheListShown)
{
    const QString header = EditorFormBase::getGroupHeaderFilePath(PS::Tone, PS::Preset);
    writeList({QStringLiteral("$group Leads"), QStringLiteral("A"), QStringLiteral("$group Pads"),
               QStringLiteral("B")});
    build();
    trigger("Output C Source");
    const QString text = QString::fromLatin1(readAll(header));
    EXPECT_TRUE(text.contains(QStringLiteral("// Tone Parameter Set Preset Group Indices.\n"))) << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("enum {\n"
                                             "    PS_TONE_PRESET_GROUP_LEADS_BEGIN = 0,\n"
                                             "    PS_TONE_PRESET_GROUP_LEADS_END = 0,\n"
                                             "    PS_TONE_PRESET_GROUP_PADS_BEGIN = 1,\n"
                                             "    PS_TONE_PRESET_GROUP_PADS_END = 2\n"
                                             "};\n")))
        << text.toStdString();

    writeList({QStringLiteral("A"), QStringLiteral("B")});
    window->reloadListItems();
    trigger("Output C Source");
    EXPECT_TRUE(QFileInfo::exists(header));
    EXPECT_EQ(readAll(header), QByteArray());
    EXPECT_TRUE(warnings.isEmpty()) << warnings.join('\n').toStdString();
}

TEST_F(OutputTest, CSourceIsWrittenOnlyWhenTheCategoryAsksForIt)
{
    setting(Settings::PsDataType::GenerateSource) = false;
    build();
    trigger("Output C Source");
    EXPECT_FALSE(QFileInfo::exists(dir.filePath(QStringLiteral("Out/Source"))));
    setting(Settings::PsDataType::GenerateSource) = true;
}

TEST_F(OutputTest, WithoutASourceFolderTheUserChoosesOne)
{
    sourceSetting() = QString();
    build();
    trigger("Output C Source");  // cancelled: nothing written
    ASSERT_EQ(folderQuestions.size(), 1);
    EXPECT_FALSE(QFileInfo::exists(QDir::current().filePath(QStringLiteral("ps_preset_tone.c"))));
    folderAnswer = dir.filePath(QStringLiteral("Chosen"));
    trigger("Output C Source");
    EXPECT_TRUE(QFileInfo::exists(dir.filePath(QStringLiteral("Chosen/ps_preset_tone.c"))));
}

TEST_F(OutputTest, ParameterListGoesToTheChosenFolder)
{
    build();
    trigger("Output ParameterList CSV File");  // cancelled
    ASSERT_EQ(folderQuestions.size(), 1);
    folderAnswer = dir.filePath(QStringLiteral("Lists"));
    trigger("Output ParameterList CSV File");
    const QByteArray list = readAll(dir.filePath(QStringLiteral("Lists/ParameterList_tone_preset.csv")));
    const QList<QByteArray> lines = list.split('\n');
    ASSERT_GT(lines.size(), 6);
    EXPECT_TRUE(lines.at(0).startsWith("Tone,"));
    EXPECT_TRUE(list.contains("\n0,A.tone,")) << list.left(1200).toStdString();
    EXPECT_TRUE(list.contains("\n1,B.tone,"));
    // The empty slot names no file.
    EXPECT_TRUE(list.contains("\n2,,"));
    EXPECT_TRUE(warnings.isEmpty());
    EXPECT_EQ(outcomes, QStringList{QStringLiteral("Wrote ParameterList_tone_preset.csv to %1.")
                                        .arg(dir.filePath(QStringLiteral("Lists")))});
}

TEST_F(OutputTest, AnOutputThatCannotBeWrittenIsToldWithItsName)
{
    // The source folder lies under a file, so it cannot be made.
    writeText(dir.filePath(QStringLiteral("Blocked")), QStringLiteral("x"));
    sourceSetting() = dir.filePath(QStringLiteral("Blocked/Source"));
    build();
    zqtest::DebugCapture log;
    trigger("Output C Source");
    ASSERT_EQ(warnings.size(), 1);
    EXPECT_TRUE(warnings.first().contains(QStringLiteral("ps_preset_tone.c could not be written")))
        << warnings.first().toStdString();
    EXPECT_TRUE(log.lines().join('\n').contains(QStringLiteral("Output Error")));
}

TEST_F(OutputTest, StoreDumpReadsEveryAreaIntoOneConstArray)
{
    build();
    fillStoreAreas(3);
    saveAnswer = dir.filePath(QStringLiteral("store.c"));
    trigger("Get All Store Data && Save To C Source");
    EXPECT_EQ(saveQuestions, QStringList{QStringLiteral("Output File Name||C (*.c)")});
    const QByteArray source = readAll(saveAnswer);
    EXPECT_EQ(setBlocks(source), 3);
    EXPECT_TRUE(source.contains("const Tone TonePresetData[")) << source.left(600).toStdString();
    EXPECT_TRUE(warnings.isEmpty()) << warnings.join('\n').toStdString();
    EXPECT_EQ(outcomes, QStringList{QStringLiteral("Wrote store.c to %1.").arg(dir.path())});
}

TEST_F(OutputTest, StoreDumpTriesAnAreaThreeTimesThenStopsWithError)
{
    build();
    fillStoreAreas(3);
    saveAnswer = dir.filePath(QStringLiteral("store.c"));
    clearSent();
    // Area 0 is received (its session opens two subsessions); every bulk session after it
    // is refused.
    SimFault refuse;
    refuse.kind = SimFault::Rjc;
    refuse.action = sysex::SBS;
    refuse.skip = 2;
    refuse.count = 1000;
    keyboard->injectFault(refuse);
    zqtest::DebugCapture log;
    trigger("Get All Store Data && Save To C Source");
    // The area that failed is named.
    EXPECT_EQ(warnings, QStringList{QStringLiteral(
                            "|Error. Store area 1 gave no data in 3 bulk receives; nothing was written.")});
    EXPECT_TRUE(outcomes.isEmpty());
    EXPECT_FALSE(QFileInfo::exists(saveAnswer));
    drain();
    EXPECT_EQ(sentWithAction(sysex::SBS), 2 + EditorFormBase::kStoreDumpAttempts);
    EXPECT_EQ(log.lines().filter(QStringLiteral("Bulk Receive Error")).size(),
              EditorFormBase::kStoreDumpAttempts);
}

// A Store area whose body is shorter or longer than a set counts as not received: the
// dump stops with "Error." and writes nothing.
TEST_F(OutputTest, StoreDumpWritesNothingWhenAnAreaIsNotASetsSize)
{
    for (const int change : {-1, -59, 1}) {
        SCOPED_TRACE(change);
        build();
        fillStoreAreas(3);
        const QByteArray good = keyboard->areaData(PS::Tone, PS::Store, 1);
        keyboard->setArea(PS::Tone, PS::Store, 1,
                          change < 0 ? good.left(good.size() + change) : good + QByteArray(change, '\0'));
        saveAnswer = dir.filePath(QStringLiteral("store.c"));
        warnings.clear();
        zqtest::DebugCapture log;
        trigger("Get All Store Data && Save To C Source");
        ASSERT_EQ(warnings.size(), 1);
        EXPECT_TRUE(warnings.first().startsWith(QStringLiteral("|Error"))) << warnings.first().toStdString();
        EXPECT_FALSE(QFileInfo::exists(saveAnswer));
        EXPECT_EQ(log.lines()
                      .filter(QStringLiteral("Bulk Receive Error: %1 bytes received, %2 expected")
                                  .arg(good.size() + change)
                                  .arg(good.size()))
                      .size(),
                  EditorFormBase::kStoreDumpAttempts);
    }
}

// A set file may hold a value its parameter cannot take (written by hand or by another
// program). The window shows and sends the nearest value inside the range; the outputs,
// which read the set files on disk, write the value sent, before any save. A set in range
// is written as it stands.
TEST_F(OutputTest, OutputsWriteTheValueTheWindowSends)
{
    writeSet(QStringLiteral("A"), 999);
    build();
    clearSent();
    const QList<uint> sent = levelsSentByAll();
    ASSERT_EQ(sent, QList<uint>{127});
    ASSERT_EQ(valueIn(setPath(QStringLiteral("A")), levelKey()), QStringLiteral("999")) << "not saved yet";

    // The level an output gives a row of the list.
    const auto cSourceLevel = [](const QByteArray &bytes, int row) {
        static const QRegularExpression level(QStringLiteral("\\n    ([0-9]+), // level\\n"));
        const QString text = QString::fromLatin1(bytes);
        const qsizetype block = text.indexOf(QStringLiteral("// Tone %1  ").arg(row));
        return block < 0 ? QStringLiteral("no block") : level.match(text, block).captured(1);
    };
    const auto listLevel = [](const QByteArray &bytes, int row) {
        const QList<QByteArray> lines = bytes.split('\n');
        if (lines.size() < 4)
            return QStringLiteral("no rows");
        const qsizetype column = lines.at(2).split(',').indexOf("level");
        for (const QByteArray &line : lines)
            if (line.startsWith(QByteArray::number(row) + ','))
                return QString::fromLatin1(line.split(',').value(column));
        return QStringLiteral("no row");
    };
    folderAnswer = dir.filePath(QStringLiteral("Lists"));
    const struct {
        const char *what;
        const char *action;
        QString path;
        std::function<QString(const QByteArray &, int)> level;
    } cases[] = {
        {"C source", "Output C Source", EditorFormBase::getCSourceFilePath(PS::Tone, PS::Preset),
         cSourceLevel},
        {"parameter list", "Output ParameterList CSV File",
         dir.filePath(QStringLiteral("Lists/ParameterList_tone_preset.csv")), listLevel},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        trigger(c.action);
        const QByteArray written = readAll(c.path);
        EXPECT_EQ(c.level(written, 0), QString::number(sent.first())) << written.left(1500).toStdString();
        EXPECT_EQ(c.level(written, 1), QStringLiteral("20")) << "a set in range as it stands";
        EXPECT_FALSE(written.contains("999"));
    }
}

// A set file's text that is not a plain value of its parameter is read once, by one rule:
// the window shows, Send All and the bulk body send, the save and every output write the
// same value, and the user is told of it with the file's name, as of a number out of range.
TEST_F(OutputTest, EveryTextOfASetFileIsShownSentAndWrittenAsOneValue)
{
    const struct {
        const char *stored;
        uint value;  // the level 0 - 127 (default 127) it is read as
        bool told;
    } cases[] = {
        {"50", 50, false},         {"4294967296", 127, true}, {"-5", 0, true},   {"abc", 127, true},
        {"1e3", 127, true},        {"0x10", 127, true},       {"50.0", 127, true}, {"+5", 5, true},
        {" 50", 50, true},         {"-0", 0, true},           {"007", 7, true},
    };
    const auto cSourceLevel = [](const QByteArray &bytes) {
        static const QRegularExpression level(QStringLiteral("\\n    ([^,\\n]*), // level\\n"));
        return level.match(QString::fromLatin1(bytes)).captured(1);
    };
    const auto listLevel = [](const QByteArray &bytes) {
        const QList<QByteArray> lines = bytes.split('\n');
        const qsizetype column = lines.value(2).split(',').indexOf("level");
        for (const QByteArray &line : lines)
            if (line.startsWith("0,"))
                return QString::fromLatin1(line.split(',').value(column));
        return QStringLiteral("no row");
    };
    folderAnswer = dir.filePath(QStringLiteral("Lists"));
    for (const auto &c : cases) {
        SCOPED_TRACE(c.stored);
        const QString stored = QString::fromLatin1(c.stored);
        const QString value = QString::number(c.value);
        writeText(setPath(QStringLiteral("A")), levelKey() + QLatin1Char('\t') + stored + QLatin1Char('\n'));
        warnings.clear();
        build();
        window->show();
        ASSERT_TRUE(zqtest::waitWindowPlaced(window.get()));
        const QStringList told = warnings.filter(QStringLiteral("A.tone:"));
        if (c.told) {
            ASSERT_EQ(told.size(), 1) << warnings.join(QLatin1Char('|')).toStdString();
            EXPECT_TRUE(told.first().contains(QStringLiteral("TONE_LEVEL %1 -> %2").arg(stored, value)))
                << told.first().toStdString();
        } else {
            EXPECT_EQ(told, QStringList());
        }

        EXPECT_EQ(level(), value) << "kept";
        EXPECT_EQ(fader->value(), c.value) << "shown";
        EXPECT_EQ(levelsSentByAll(), QList<uint>{c.value}) << "Send All";
        PsDataContainer body(PS::Tone);
        body.unlock();
        kyv::ted::data::PsAllParameterHandler::assignBinaryToPsData(
            &body, kyv::ted::data::PsAllParameterHandler::psDataToBinary(window->psData()));
        EXPECT_EQ(body.getData(levelKey()), value) << "bulk body";

        trigger("Output C Source");
        EXPECT_EQ(cSourceLevel(readAll(EditorFormBase::getCSourceFilePath(PS::Tone, PS::Preset))), value);
        trigger("Output ParameterList CSV File");
        EXPECT_EQ(listLevel(readAll(dir.filePath(QStringLiteral("Lists/ParameterList_tone_preset.csv")))), value);
        if (c.told) {
            action("Save Overwrite")->trigger();
            EXPECT_EQ(valueIn(setPath(QStringLiteral("A")), levelKey()), value) << "saved";
        }
        window.reset();
    }
}

// A Store area may hold a value past its parameter's range within the bits it has; the
// dump writes the nearest value inside it, as every output of the window does.
TEST_F(OutputTest, StoreDumpWritesAValueOutOfRangeAsTheNearestInside)
{
    build();
    fillStoreAreas(3);
    const uint index =
        PS::PsUtility::stringToId(PS::Tone, QStringLiteral("TONE_DSP_PANEL_SW_ASSIGN_PARAMETER_INDEX"));
    PsDataContainer set(PS::Tone);
    set.unlock();
    set.setData(15u, index, {0}, 0, false);
    set.setData(5u, index, {1}, 0, false);
    keyboard->setArea(PS::Tone, PS::Store, 1, kyv::ted::data::PsAllParameterHandler::psDataToBinary(&set));
    saveAnswer = dir.filePath(QStringLiteral("store.c"));
    trigger("Get All Store Data && Save To C Source");
    const QString source = QString::fromLatin1(readAll(saveAnswer));
    const qsizetype area = source.indexOf(QStringLiteral("// Tone 1  "));
    ASSERT_GT(area, 0) << source.left(600).toStdString();
    EXPECT_TRUE(source.mid(area).contains(QStringLiteral("\n                    8, // parameter_index\n")))
        << source.mid(area).toStdString();
    EXPECT_TRUE(source.mid(area).contains(QStringLiteral("\n                    5, // parameter_index\n")))
        << "a value in range as it stands";
    EXPECT_FALSE(source.contains(QStringLiteral(" 15, // parameter_index")));
}

TEST_F(OutputTest, BitPlacementWritesOneLinePerParameter)
{
    build();
    folderAnswer = dir.filePath(QStringLiteral("Places"));
    trigger("Get All Parameter Bit Placement");
    const QByteArray text = readAll(dir.filePath(QStringLiteral("Places/tone.csv")));
    const QList<QByteArray> lines = text.split('\n');
    const auto &entries = kyv::ted::data::PsAllParameterHandler::allKeyEntries(PS::Tone);
    ASSERT_EQ(lines.size(), entries.size() + 1);
    EXPECT_TRUE(lines.last().isEmpty());
    static const QRegularExpression line(QStringLiteral("^[0-9:]*\\|[A-Z0-9_]+\\|[0-9]+,[0-9]+,[0-9]+$"));
    EXPECT_TRUE(line.match(QString::fromLatin1(lines.first())).hasMatch()) << lines.first().toStdString();
    EXPECT_TRUE(lines.first().startsWith(entries.first().key.toLatin1()));
    EXPECT_EQ(outcomes, QStringList{QStringLiteral("Wrote tone.csv to %1.").arg(dir.filePath(QStringLiteral("Places")))});
}

}  // namespace
}  // namespace edtest
