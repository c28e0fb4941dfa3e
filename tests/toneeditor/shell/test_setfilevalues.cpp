// What a set file holds that no set can: values outside their parameters' ranges, and
// bytes without one line of a value. The window says so once where the user acted, and
// shows, keeps, saves and sends one value.
#include "editorformfixture.h"

#include "specialfiles.h"

#include "midi/sysex.h"
#include "psdata/psallparameterhandler.h"
#include "toneeditor/shell/editorquestions.h"
#include "ui/modaldialogrunner.h"

#include <QRandomGenerator>
#include <QScreen>
#include <QTest>

#include <linux/capability.h>
#include <sys/syscall.h>
#include <unistd.h>

namespace edtest {
namespace {

using kyv::ted::data::PsAllParameterHandler;

std::string text(const QStringList &lines)
{
    return lines.join(QLatin1Char('|')).toStdString();
}

// Root reads a file whatever its permissions: while this lives, this thread reads as any
// other user would (the capabilities that override file permissions are set aside).
class SetFileValuePermissionsApply
{
public:
    SetFileValuePermissionsApply()
    {
        if (geteuid() != 0)
            return;
        m_header.version = _LINUX_CAPABILITY_VERSION_3;
        if (syscall(SYS_capget, &m_header, m_saved) != 0)
            return;
        __user_cap_data_struct reduced[2] = {m_saved[0], m_saved[1]};
        reduced[0].effective &= ~((1u << CAP_DAC_OVERRIDE) | (1u << CAP_DAC_READ_SEARCH));
        m_dropped = syscall(SYS_capset, &m_header, reduced) == 0;
    }
    ~SetFileValuePermissionsApply()
    {
        if (m_dropped)
            syscall(SYS_capset, &m_header, m_saved);
    }
    SetFileValuePermissionsApply(const SetFileValuePermissionsApply &) = delete;
    SetFileValuePermissionsApply &operator=(const SetFileValuePermissionsApply &) = delete;
    bool active() const { return geteuid() != 0 || m_dropped; }

private:
    __user_cap_header_struct m_header{};
    __user_cap_data_struct m_saved[2]{};
    bool m_dropped = false;
};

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
    EXPECT_TRUE(warnings.isEmpty()) << "told once the window shows";
    window->show();
    EXPECT_TRUE(QTest::qWaitFor([this] { return !warnings.isEmpty(); }, 60000));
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

// What the set file of the first row gives the user to know when the window opens is told
// once the window shows, over it: values out of range, and a file that is there but cannot
// be read (a FIFO would block the window, and the page would stay empty without a word).
TEST_F(SetFileValueTest, WhatTheFirstRowGivesIsToldOverTheWindowOnceItShows)
{
    const struct {
        const char *what;
        const char *make;  // "range": a value out of range; "fifo"; "unreadable": mode 000
        const char *told;
    } cases[] = {
        {"a value out of range", "range", "A.tone: 1 value(s) lay outside their ranges"},
        {"a FIFO", "fifo",
         "A.tone cannot be read (not a regular file); it is shown greyed with the default values, which are "
         "not sent."},
        {"a file the system refuses", "unreadable",
         "A.tone cannot be read (not readable: Permission denied); it is shown greyed with the default "
         "values, which are not sent."},
    };
    struct Told {
        QWidget *parent = nullptr;
        bool parentShown = false;
        QRect at;
        QString text;
    };
    QList<Told> told;
    kyv::vyro::gui::ModalDialogRunner::setRunnerFor<kyv::ted::gui::EditorFormWarningBox>(
        [&told](kyv::ted::gui::EditorFormWarningBox &box) {
            box.show();
            QCoreApplication::processEvents();
            told.append({box.parentWidget(), box.parentWidget() && box.parentWidget()->isVisible(),
                         box.frameGeometry(), box.text()});
            box.hide();
            return int(QMessageBox::Ok);
        });
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        told.clear();
        const QString path = setPath(QStringLiteral("A"));
        QFile::remove(path);
        QList<zqtest::SpecialFile> fifos;
        const QByteArray make(c.make);
        if (make == "range") {
            writeText(path, levelKey() + QStringLiteral("\t999\n"));
        } else if (make == "fifo") {
            ASSERT_EQ(::mkfifo(QFile::encodeName(path).constData(), 0600), 0);
            fifos.append({"fifo", path});
        } else {
            writeText(path, levelKey() + QStringLiteral("\t10\n"));
            ASSERT_TRUE(QFile::setPermissions(path, QFileDevice::Permissions()));
        }
        zqtest::FifoWatchdog watchdog(fifos);
        {
            SetFileValuePermissionsApply asAnyUser;
            if (make == "unreadable" && !asAnyUser.active()) {
                // Root that may not set its capabilities aside reads the file anyway.
                QFile::setPermissions(path, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
                continue;
            }
            build();
        }
        watchdog.stop();
        EXPECT_FALSE(watchdog.fired()) << "the read blocked";
        EXPECT_EQ(told.size(), 0) << "told before the window shows";
        const QRect area = window->screen()->availableGeometry();
        window->resize(500, 400);
        window->move(area.center() - QPoint(250, 200));
        window->show();
        EXPECT_TRUE(QTest::qWaitFor([&told] { return !told.isEmpty(); }, 60000));
        ASSERT_EQ(told.size(), 1);
        EXPECT_EQ(told.first().parent, window.get());
        EXPECT_TRUE(told.first().parentShown);
        EXPECT_TRUE(told.first().text.contains(QString::fromLatin1(c.told))) << told.first().text.toStdString();
        EXPECT_LE((told.first().at.center() - window->frameGeometry().center()).manhattanLength(), 4)
            << told.first().at.x() << ',' << told.first().at.y();
        // Told once: showing the window again tells nothing more.
        window->hide();
        window->show();
        QTest::qWait(20);
        EXPECT_EQ(told.size(), 1);
        window.reset();
        QFile::setPermissions(path, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    }
    kyv::vyro::gui::ModalDialogRunner::setRunnerFor<kyv::ted::gui::EditorFormWarningBox>({});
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
