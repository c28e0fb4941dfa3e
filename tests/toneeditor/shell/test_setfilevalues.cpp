// What a set file holds that no set can: values outside their parameters' ranges, and
// bytes without one line of a value. The window says so once where the user acted, and
// shows, keeps, saves and sends one value.
#include "editorformfixture.h"

#include "midi/sysex.h"
#include "psdata/psallparameterhandler.h"

#include <QRandomGenerator>

namespace edtest {
namespace {

using kyv::ted::data::PsAllParameterHandler;

std::string text(const QStringList &lines)
{
    return lines.join(QLatin1Char('|')).toStdString();
}

class SetFileValueTest : public EditorFormTest
{
protected:
    void SetUp() override
    {
        EditorFormTest::SetUp();
        EditorFormBase::setOutcomeBox([](QWidget *, const QString &, const QString &) {});
        writeList({QStringLiteral("A"), QStringLiteral("B")});
        writeSet(QStringLiteral("A"), 999);
        writeSet(QStringLiteral("B"), 200);
    }
    void TearDown() override
    {
        EditorFormBase::setOutcomeBox({});
        EditorFormTest::TearDown();
    }
    static QString sendKey() { return PsDataContainer::getKey(PS::Tone, ToneId::SysFxSendRevSend.id, {}, 0); }
    void writeRandom(const QString &path)
    {
        QByteArray bytes(64 * 1024, '\0');
        QRandomGenerator random(74);
        for (char &c : bytes)
            c = char(random.bounded(256));
        // No byte of a line break or a tab: not one line can be a value.
        for (char &c : bytes)
            if (c == '\t' || c == '\n' || c == '\r')
                c = 'x';
        QDir().mkpath(QFileInfo(path).absolutePath());
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
    }
    // The Level values of the Tone parameter sends since the last clear.
    QList<uint> sentLevels()
    {
        drain();
        QList<uint> levels;
        for (const zqtest::ParamMessage &m : sentParams())
            if (m.is(kyv::vyro::sysex::IPS, PS::Tone, ToneId::Level.id))
                levels.append(m.value);
        return levels;
    }
};

TEST_F(SetFileValueTest, ValuesOutsideTheirRangesAreToldOnceAndShownKeptSavedAndSentAsOne)
{
    // A second value out of range, in the file of row 0 shown first.
    writeText(setPath(QStringLiteral("A")), levelKey() + QStringLiteral("\t999\n") + sendKey() +
                                                QStringLiteral("\t4000\n"));
    build();
    ASSERT_EQ(warnings.size(), 1) << text(warnings);
    EXPECT_TRUE(warnings.first().contains(QStringLiteral("A.tone: 2 value(s) lay outside their ranges")))
        << warnings.first().toStdString();
    EXPECT_TRUE(warnings.first().contains(QStringLiteral("TONE_LEVEL 999 -> 127"))) << warnings.first().toStdString();
    EXPECT_EQ(level(), QStringLiteral("127"));
    EXPECT_EQ(fader->value(), 127u);
    EXPECT_EQ(window->psData()->getData(sendKey()), QStringLiteral("127"));
    EXPECT_TRUE(isModified(0)) << "the set differs from its file";

    // The keyboard gets the value shown, by single values and by bulk dump.
    action("Send All Parameters")->trigger();
    EXPECT_EQ(sentLevels(), QList<uint>{127});
    PsDataContainer dumped(PS::Tone);
    dumped.unlock();
    PsAllParameterHandler::assignBinaryToPsData(&dumped, PsAllParameterHandler::psDataToBinary(window->psData()));
    EXPECT_EQ(dumped.getData(levelKey()), QStringLiteral("127"));

    // Told once: the row shown again comes from its kept edit.
    window->selectPsFile(1);
    window->selectPsFile(0);
    EXPECT_EQ(warnings.size(), 2) << text(warnings);  // B's 200, then nothing more for A
    action("Save Overwrite")->trigger();
    EXPECT_EQ(valueIn(setPath(QStringLiteral("A")), levelKey()), QStringLiteral("127"));
    EXPECT_FALSE(isModified(0));
}

TEST_F(SetFileValueTest, RowsSelectedTogetherAreToldInOneWarning)
{
    build();
    warnings.clear();
    window->selectPsFile(2);
    selectRows({0, 1});
    ASSERT_EQ(warnings.size(), 1) << text(warnings);
    EXPECT_TRUE(warnings.first().contains(QStringLiteral("TONE_LEVEL 200 -> 127"))) << warnings.first().toStdString();
    EXPECT_EQ(window->linkedPsDataList().size(), 1);
    EXPECT_EQ(window->linkedPsDataList().first()->getData(levelKey()), QStringLiteral("127"));
}

// Bytes without one line of a value are said to be no set: shown with the defaults when
// listed, refused by Import and Copy From, which would put them in a set's place.
TEST_F(SetFileValueTest, AFileWithoutOneValueIsToldAndNeverTakenIntoASet)
{
    writeRandom(setPath(QStringLiteral("B")));
    const QString outside = dir.filePath(QStringLiteral("Elsewhere/Noise.tone"));
    writeRandom(outside);
    build();
    warnings.clear();
    window->selectPsFile(1);
    EXPECT_EQ(warnings,
              QStringList{QStringLiteral("warning|B.tone holds no set values; it is shown with the default values.")});

    window->selectPsFile(0);
    fader->setValue(50);
    ASSERT_EQ(level(), QStringLiteral("50"));
    warnings.clear();
    openPaths = {outside};
    action("Copy From Existing File")->trigger();
    EXPECT_EQ(warnings, QStringList{QStringLiteral("warning|Noise.tone holds no set values; nothing was copied.")});
    EXPECT_EQ(level(), QStringLiteral("50")) << "the edit is still there";
    EXPECT_EQ(valueIn(setPath(QStringLiteral("A")), levelKey()), QStringLiteral("999")) << "not rewritten";

    warnings.clear();
    window->selectPsFile(2);
    openPaths = {outside};
    action("Import Existing File")->trigger();
    EXPECT_EQ(warnings, QStringList{QStringLiteral("warning|Noise.tone holds no set values; nothing was imported.")});
    EXPECT_EQ(rowNames(), (QStringList{"A", "B", "/NA"}));
    EXPECT_FALSE(QFileInfo::exists(setPath(QStringLiteral("Noise"))));
}

}  // namespace
}  // namespace edtest
