// The editor window frame: its list, loading, unsaved buffer, menus and failures.
#include "editorformfixture.h"

#include "editor/editorpartslineedit.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QSignalSpy>
#include <QTest>
#include <QVBoxLayout>

namespace {

using namespace edtest;

// Each case starts from its own list file and count, and the expected rows show what the window
// does with them. "shorter" pads three names to the count of 5 with two "/NA" slots. "longer"
// keeps all six names and then adds one "/NA" slot, so the list is never cut to the count. "count
// 0" gives no rows at all.
TEST_F(EditorFormTest, ListIsPaddedToTheCountWithEmptySlots)
{
    const QString na = QStringLiteral("/NA");
    const struct {
        const char *what;
        QStringList names;  // empty: no list file
        int count;
        QStringList rows;
    } cases[] = {
        {"shorter", {"A", "B", "C"}, 5, {"A", "B", "C", na, na}},
        {"longer", {"A", "B", "C", "D", "E", "F"}, 5, {"A", "B", "C", "D", "E", "F", na}},
        {"equal", {"A", "B"}, 2, {"A", "B"}},
        {"no list file", {}, 3, {na, na, na}},
        {"count 0", {"A"}, 0, {}},
    };
    for (const auto &c : cases) {
        // Removing the list first keeps one case's file from leaking into the next; the "no list
        // file" case depends on finding no list.
        QFile::remove(presetList());
        // An empty name list stands for a missing list file, so nothing is written for that case
        // and the window must create the list itself.
        if (!c.names.isEmpty())
            writeList(c.names);
        // Every named row gets a set file with level 1 so that selecting it loads instead of
        // failing.
        for (const QString &name : c.names)
            writeSet(name, 1);
        // The row count is read from the PresetNumber setting, so it must be set before the window
        // is built.
        setting(Settings::PsDataType::PresetNumber) = c.count;
        build();
        EXPECT_EQ(rowNames().join(','), c.rows.join(',')) << c.what;
        // The name list and current name are checked only with rows present; for "count 0"
        // `c.rows` is empty, and `first()` on it would be invalid.
        if (c.count > 0) {
            EXPECT_EQ(window->getBaseNameList().join(','), c.rows.join(',')) << c.what;
        }
        // The "widget" child is enabled exactly when the count is positive, so a window with no
        // rows cannot be edited.
        EXPECT_EQ(window->findChild<QWidget *>(QStringLiteral("widget"))->isEnabled(), c.count > 0) << c.what;
        if (c.count > 0) {
            EXPECT_EQ(window->getCurrentPsName(), c.rows.first()) << c.what;
        }
        // A missing list is written out with one "/NA" line per slot; the case's count of 3 gives
        // three lines.
        if (c.names.isEmpty()) {
            EXPECT_EQ(readAll(presetList()), QByteArray("/NA\n/NA\n/NA\n")) << "the missing list is written";
        } else {
            // An existing list keeps the bytes it was written with, one name per line. The padding
            // rows only appear in the window and are not added to the file.
            EXPECT_EQ(readAll(presetList()), (c.names.join('\n') + QLatin1Char('\n')).toUtf8())
                << c.what << ": a list that exists is not rewritten with its padding";
        }
    }
}

// The user list lives at its own path beside the preset list. Switching memory type must load that
// list and the first user set instead of the preset one.
TEST_F(EditorFormTest, TitleAndMemoryTypeChooseTheListAndCount)
{
    writeList({QStringLiteral("A")});
    writeText(dir.filePath(QStringLiteral("List/user.lst")), QStringLiteral("U1\nU2\nU3\n"));
    writeSet(QStringLiteral("A"), 10);
    writeSet(QStringLiteral("U1"), 40);
    build();
    EXPECT_EQ(window->windowTitle(), QStringLiteral("Tone Editor"));
    EXPECT_EQ(window->psData()->memType(), PS::Preset);

    // Index 1 of the memory-type box selects the user memory. The rows become U1 to U3 plus one
    // padding slot, and the level of 40 shows that U1's set file was loaded.
    window->findChild<QComboBox *>(QStringLiteral("memTypeComboBox"))->setCurrentIndex(1);
    EXPECT_EQ(rowNames(), (QStringList{"U1", "U2", "U3", "/NA"}));
    EXPECT_EQ(window->psData()->memType(), PS::User);
    EXPECT_EQ(level(), QStringLiteral("40"));
}

// The text-to-type mapping ignores case, so "preset" and "Preset" both give 1. Text that matches
// no name, the empty string included, gives 4.
TEST_F(EditorFormTest, MemTypeTextMapsInAnyCaseAndOtherTextGivesFour)
{
    const struct {
        const char *text;
        int memType;
    } cases[] = {{"Preset", 1}, {"User", 0},  {"preset", 1}, {"STORE", 2},
                 {"Reset", 3},  {"Other", 4}, {"", 4}};
    for (const auto &c : cases)
        EXPECT_EQ(int(kyv::ted::gui::memTypeComboBoxTextToMemType(QString::fromLatin1(c.text))), c.memType)
            << c.text;
    // The box index also picks the settings keys for the list path and the row count; these checks
    // pin the pairs that are shown.
    EXPECT_EQ(kyv::ted::gui::memTypeComboBoxIndexToListPathDataType(0), Settings::PsDataType::PresetList);
    EXPECT_EQ(kyv::ted::gui::memTypeComboBoxIndexToListPathDataType(1), Settings::PsDataType::UserList);
    EXPECT_EQ(kyv::ted::gui::memTypeComboBoxIndexToPsNumberDataType(0), Settings::PsDataType::PresetNumber);
    EXPECT_EQ(kyv::ted::gui::memTypeComboBoxIndexToPsNumberDataType(2), Settings::PsDataType::UserNumber);
}

// A list containing a "#" comment line or a "$group" line is treated as locked. The lock label is
// shown, creating and importing are disabled, but saving a set still works.
TEST_F(EditorFormTest, ReadOnlyListShowsTheLabelAndItsFileNeverChanges)
{
    const char *lists[] = {"# annotated\nA\nB\n", "A\n$group Leads\nB\n"};
    for (const char *text : lists) {
        writeText(presetList(), QString::fromLatin1(text));
        writeSet(QStringLiteral("A"), 10);
        writeSet(QStringLiteral("B"), 20);
        // The bytes are taken before the window is built, so a rewrite at opening would be caught
        // as well as one made by any later action.
        const QByteArray before = readAll(presetList());
        build();
        EXPECT_FALSE(window->findChild<QLabel *>(QStringLiteral("psListLockedLabel"))->isHidden()) << text;
        EXPECT_FALSE(action("Create New File")->isEnabled()) << text;
        EXPECT_FALSE(action("Import Existing File")->isEnabled()) << text;
        EXPECT_TRUE(action("Save Overwrite")->isEnabled()) << text;

        // Everything the window does with a list.
        window->selectPsFile(1);
        // An edit makes the set unsaved, so the reload, the write-back and the close all have
        // something they might write to the list.
        fader->setValue(77);
        action("Reload List Items")->trigger();
        window->findChild<QComboBox *>(QStringLiteral("memTypeComboBox"))->setCurrentIndex(1);
        window->findChild<QComboBox *>(QStringLiteral("memTypeComboBox"))->setCurrentIndex(0);
        window->testAllPsFileLoading();
        window->saveUnsavedFile(QStringLiteral("B"));
        window->close();
        // After every list-touching action the locked list must still match its original bytes
        // exactly.
        EXPECT_EQ(readAll(presetList()), before) << text;
    }
    // A plain list has none of it.
    writeList({QStringLiteral("A")});
    // A list with neither marker is rebuilt to show that the lock comes from the file's content.
    build();
    EXPECT_TRUE(window->findChild<QLabel *>(QStringLiteral("psListLockedLabel"))->isHidden());
    EXPECT_TRUE(action("Create New File")->isEnabled());
    EXPECT_TRUE(action("Import Existing File")->isEnabled());
}

// `build(false)` leaves the data locked. A fader move then changes neither the stored level nor
// the unsaved list nor the modified mark, and sends nothing.
TEST_F(EditorFormTest, EditsBeforeUnlockChangeNothing)
{
    writeList({QStringLiteral("A")});
    writeSet(QStringLiteral("A"), 10);
    build(false);
    fader->setValue(77);
    EXPECT_EQ(level(), QStringLiteral("10"));
    EXPECT_TRUE(window->unsavedFileList().isEmpty());
    EXPECT_FALSE(isModified(0));
    EXPECT_EQ(sendCount(), 0);

    // Only after the unlock does an edit take effect: level 78 is stored, A becomes unsaved, and
    // exactly one message goes to the keyboard.
    window->unlockPsData();
    fader->setValue(78);
    EXPECT_EQ(level(), QStringLiteral("78"));
    EXPECT_EQ(window->unsavedFileList(), QStringList{QStringLiteral("A")});
    EXPECT_EQ(sendCount(), 1);
}

// Edits live in a temporary file per set rather than in the set file. Switching rows and coming
// back must restore 77 from that file while A's set file still holds 10.
TEST_F(EditorFormTest, EditedValuesComeBackFromTheTemporaryFileAndStayMarked)
{
    writeList({QStringLiteral("A"), QStringLiteral("B")});
    writeSet(QStringLiteral("A"), 10);
    writeSet(QStringLiteral("B"), 20);
    build();
    fader->setValue(77);
    EXPECT_TRUE(isModified(0));
    EXPECT_FALSE(isModified(1));

    // Row B loads its own 20, so the edit of A does not leak across rows.
    window->selectPsFile(1);
    EXPECT_EQ(fader->value(), 20u);
    window->selectPsFile(0);
    EXPECT_EQ(fader->value(), 77u);
    EXPECT_EQ(valueIn(window->unsavedFilePath(QStringLiteral("A")), levelKey()), QStringLiteral("77"));
    EXPECT_EQ(valueIn(setPath(QStringLiteral("A")), levelKey()), QStringLiteral("10"))
        << "the set file is not saved";

    // Reloading the list must not drop the modified mark or the edited value, since both come back
    // from the temporary file.
    action("Reload List Items")->trigger();
    EXPECT_TRUE(isModified(0));
    EXPECT_EQ(fader->value(), 77u);

    // Written back: the set file has the edit, the mark and the entry are gone.
    window->saveUnsavedFile(QStringLiteral("A"));
    // After the write-back the set file holds 77, and both the row's mark and its unsaved entry
    // are cleared.
    EXPECT_EQ(valueIn(setPath(QStringLiteral("A")), levelKey()), QStringLiteral("77"));
    EXPECT_FALSE(isModified(0));
    EXPECT_TRUE(window->unsavedFileList().isEmpty());
}

// Selecting several rows links them, so one edit applies to every selected set. Each set's
// temporary file must still keep that set's own name.
TEST_F(EditorFormTest, OneEditGoesIntoEverySelectedFile)
{
    writeList({QStringLiteral("A"), QStringLiteral("B"), QStringLiteral("C"), QStringLiteral("D")});
    writeSet(QStringLiteral("A"), 10);
    writeSet(QStringLiteral("B"), 20);
    writeSet(QStringLiteral("C"), 30);
    writeSet(QStringLiteral("D"), 40);
    build();
    selectRows({0, 1, 2});
    // Three selected rows give two linked containers, one fewer than the selection, and the first
    // linked container records row 0, the current row.
    ASSERT_EQ(window->linkedPsDataList().size(), 2);
    EXPECT_EQ(window->linkedPsDataList().at(0)->number(), 0) << "linked files record the current row";

    // The single edit marks all three selected rows and adds three unsaved entries, while row D
    // stays untouched.
    fader->setValue(77);
    for (int row = 0; row < 3; ++row)
        EXPECT_TRUE(isModified(row)) << row;
    EXPECT_FALSE(isModified(3));
    EXPECT_EQ(window->unsavedFileList().size(), 3);
    for (const char *name : {"A", "B", "C"}) {
        // Written beside the window as the event loop next runs, without a flush.
        const QString temporary = window->unsavedFilePath(QString::fromLatin1(name));
        // The temporary files are written later from the event loop, so the check polls for up to
        // a minute rather than reading at once.
        QTRY_COMPARE_WITH_TIMEOUT(valueIn(temporary, levelKey()), QStringLiteral("77"), 60000);
        EXPECT_EQ(nameIn(temporary), QString::fromLatin1(name))
            << "each file keeps its own values";
    }

    // A linked file written back gets its own values, not the current file's.
    window->saveUnsavedFile(QStringLiteral("C"));
    // Writing back C must store C's name with the shared level 77, not the current set's name.
    EXPECT_EQ(nameIn(setPath(QStringLiteral("C"))), QStringLiteral("C"));
    EXPECT_EQ(valueIn(setPath(QStringLiteral("C")), levelKey()), QStringLiteral("77"));

    // A single row unlinks the others.
    window->selectPsFile(3);
    // Selecting a single row clears the links both in the window's list and in the current
    // container.
    EXPECT_TRUE(window->linkedPsDataList().isEmpty());
    EXPECT_TRUE(window->psData()->linkedContainers().isEmpty());
}

// With several rows selected the keyboard gets each edit once, for the current row's
// set; the linked sets keep it without sending it.
TEST_F(EditorFormTest, AnEditOfSeveralRowsIsSentOnceForTheCurrentSet)
{
    // Selecting rows in the order 1, 0, 2 makes the sends carry set number 1.
    writeList({QStringLiteral("A"), QStringLiteral("B"), QStringLiteral("C")});
    writeSet(QStringLiteral("A"), 10);
    writeSet(QStringLiteral("B"), 20);
    writeSet(QStringLiteral("C"), 30);
    build();
    selectRows({1, 0, 2});
    ASSERT_EQ(window->linkedPsDataList().size(), 2);
    // Clearing the sent log first means only the 20 fader steps are counted.
    clearSent();
    // The steps set the levels 41 to 60. Twenty steps must give twenty messages, not twenty times
    // the three selected sets.
    for (int step = 1; step <= 20; ++step)
        fader->setValue(quint64(40 + step));
    ASSERT_EQ(sendCount(), 20);
    QList<zqtest::ParamMessage> sent;
    // Only IPS messages are kept, so each remaining message can be checked as one tone Level
    // change.
    for (const zqtest::ParamMessage &m : sentParams())
        if (m.action == kyv::vyro::sysex::IPS)
            sent.append(m);
    ASSERT_EQ(sent.size(), 20);
    for (const zqtest::ParamMessage &m : sent) {
        EXPECT_TRUE(m.is(kyv::vyro::sysex::IPS, PS::Tone, ToneId::Level.id));
        EXPECT_EQ(m.setNumber, 1u);
    }
    // The last step is 40 + 20 = 60, and both linked sets must hold that value even though nothing
    // was sent for them.
    EXPECT_EQ(sent.last().value, 60u);
    for (const auto &linked : window->linkedPsDataList())
        EXPECT_EQ(linked->getData(levelKey()), QStringLiteral("60")) << linked->name().toStdString();
}

// Undo of an edit made with several rows selected gives each set its own value back;
// redo gives them all the edit again.
TEST_F(EditorFormTest, UndoOfAnEditOfSeveralRowsGivesEachSetItsOwnValue)
{
    // The three sets start with different levels, 77, 109 and 30, so an undo that gave all of them
    // the current set's value would be visible. The "default" case sets the fader's default
    // through the page, and its expected value is 127.
    writeList({QStringLiteral("A"), QStringLiteral("B"), QStringLiteral("C")});
    writeSet(QStringLiteral("A"), 77);
    writeSet(QStringLiteral("B"), 109);
    writeSet(QStringLiteral("C"), 30);
    const struct {
        const char *what;
        std::function<void()> edit;
        const char *edited;
    } cases[] = {
        {"edit", [this] { fader->setValue(5); }, "5"},
        {"default", [this] { page->partsToDefault(fader); }, "127"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        // Each case builds a fresh window, and the `reset` at the end of the loop drops it, so the
        // undo history of one case cannot affect the other.
        build();
        selectRows({0, 1, 2});
        ASSERT_EQ(window->linkedPsDataList().size(), 2);
        // This builds a string such as "77 B=109 C=30": the current level first, then each linked
        // set by name.
        const auto levels = [this] {
            QStringList values{level()};
            for (const auto &linked : window->linkedPsDataList())
                values.append(linked->name() + QLatin1Char('=') + linked->getData(levelKey()));
            return values.join(QLatin1Char(' '));
        };
        c.edit();
        const QString edited = QString::fromLatin1(c.edited);
        ASSERT_EQ(levels(), QStringLiteral("%1 B=%1 C=%1").arg(edited));
        // The sent log is cleared after the edit, so the count below covers only the undo and the
        // redo.
        clearSent();
        action("Undo")->trigger();
        EXPECT_EQ(levels(), QStringLiteral("77 B=109 C=30"));
        // Flushing forces the waiting temporary-file write, so B's file can be read at once and
        // must show 109 after the undo.
        window->flushUnsavedBuffer();
        EXPECT_EQ(valueIn(window->unsavedFilePath(QStringLiteral("B")), levelKey()), QStringLiteral("109"));
        action("Redo")->trigger();
        EXPECT_EQ(levels(), QStringLiteral("%1 B=%1 C=%1").arg(edited));
        // Undo and redo each send one message, for the current set only, and none for the linked
        // sets.
        EXPECT_EQ(sendCount(), 2) << "undo and redo each send the current set's value once";
        window->flushUnsavedBuffer();
        EXPECT_EQ(valueIn(window->unsavedFilePath(QStringLiteral("C")), levelKey()), edited);
        window.reset();
    }
}

// The fixture's page with a name field beside its fader, the window shown.
class EditorFormNameTest : public EditorFormTest
{
protected:
    // This builds the window the way the fixture does but adds a name field on the page. It also
    // shows the window, so focus and typed keys reach the fields.
    void buildWithName()
    {
        window = std::make_unique<EditorFormBase>(PS::Tone);
        page = new zqtest::TestPage(PS::Tone);
        page->onInitialize = [this](zqtest::TestPage *p) {
            // A page's sub-window (an envelope, a wave split) is a window of its own that
            // the page owns.
            QWidget *faderHolder = p;
            // With `faderInSubWindow` set, the fader sits in a `Qt::Window` child of the page,
            // which is a separate top-level window that the page still owns.
            if (faderInSubWindow) {
                faderHolder = new QWidget(p, Qt::Window);
                new QVBoxLayout(faderHolder);
            }
            fader = new SimpleFader(faderHolder);
            if (faderInSubWindow)
                faderHolder->layout()->addWidget(fader);
            p->setupParts(fader, ToneId::Level, {}, 0);
            name = new kyv::ted::gui::EditorPartsLineEdit(p);
            p->setupParts(name, ToneId::Name, {}, 0);
        };
        // `initialize()` runs the page's `onInitialize`, so `fader` and `name` are set only after
        // this call.
        window->setWidget(page);
        window->initialize();
        window->unlockPsData();
        window->show();
        // A child with the `Qt::Window` flag is a window of its own, so it is shown separately
        // from the editor window.
        if (faderInSubWindow)
            fader->window()->show();
        // The assertion stops the test if `onInitialize` never ran and the name field was not
        // created.
        ASSERT_NE(name, nullptr);
    }
    // Types into a field as the user does, without Return.
    static void type(QLineEdit *field, const QString &text)
    {
        // Focusing first makes the key clicks land in this field; clearing first means the typed
        // text replaces whatever the field held.
        field->setFocus();
        field->clear();
        QTest::keyClicks(field, text);
    }

    kyv::ted::gui::EditorPartsLineEdit *name = nullptr;
    bool faderInSubWindow = false;
};

// Text typed into a field and not confirmed with Return yet is an edit: the close takes it
// and offers its set for saving.
TEST_F(EditorFormNameTest, TextTypedButNotConfirmedIsTakenAtTheClose)
{
    // Each case types into a field without pressing Return and then closes the window. It checks
    // that the close takes the typed text, offers A for saving, and writes it.
    writeList({QStringLiteral("A")});
    writeSet(QStringLiteral("A"), 10);
    const struct {
        const char *what;
        bool name;  // else the fader's box
        const char *typed;
        bool subWindow;  // the fader in a sub-window of the page
    } cases[] = {{"name", true, "Bass", false}, {"fader", false, "55", false}, {"sub-window fader", false, "66", true}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        faderInSubWindow = c.subWindow;
        buildWithName();
        QLineEdit *field = c.name ? name : fader->findChild<QLineEdit *>();
        ASSERT_NE(field, nullptr);
        type(field, QString::fromLatin1(c.typed));
        // Typing alone records nothing as unsaved, so only the close can pick up the pending text.
        ASSERT_TRUE(window->unsavedFileList().isEmpty());

        QStringList offered;
        checkForm = [&offered](kyv::ted::gui::UnsavedFileCheckForm *form) {
            for (QCheckBox *box : form->checkBoxList()) {
                offered.append(box->text());
                box->setChecked(true);
            }
            return int(QDialog::Accepted);
        };
        EXPECT_TRUE(window->close());
        // Exactly one set, A's set file, is offered.
        EXPECT_EQ(offered, QStringList{QStringLiteral("A.tone")});
        if (c.name) {
            // Only the start of the stored name is compared with what was typed.
            EXPECT_TRUE(name->getPsData(window->psData()).startsWith(QStringLiteral("Bass")))
                << name->getPsData(window->psData()).toStdString();
        } else {
            EXPECT_EQ(valueIn(setPath(QStringLiteral("A")), levelKey()), QString::fromLatin1(c.typed));
        }
        // The window is dropped and A's set file rewritten with level 10, so the next case starts
        // from the same file.
        window.reset();
        writeSet(QStringLiteral("A"), 10);
    }
}

// A name is stored one character per element: its undo gives each linked set its whole
// own name back, not only the last element.
TEST_F(EditorFormNameTest, UndoOfANameTypedForSeveralRowsGivesEachSetItsOwnName)
{
    // Each set first gets its own saved name, "OwnA" or "OwnB", so that an undo restoring only
    // part of the name would show.
    writeList({QStringLiteral("A"), QStringLiteral("B")});
    writeSet(QStringLiteral("A"), 10);
    writeSet(QStringLiteral("B"), 20);
    buildWithName();
    for (const char *set : {"A", "B"}) {
        const QString own = QStringLiteral("Own") + QString::fromLatin1(set);
        window->selectPsFile(QString::fromLatin1(set));
        name->editTextFromExternal(own);
        window->saveUnsavedFile(QString::fromLatin1(set));
    }
    selectRows({0, 1});
    ASSERT_EQ(window->linkedPsDataList().size(), 1);
    PsDataContainer *linked = window->linkedPsDataList().first().data();
    // B's whole stored name is kept, so after the undo it can be compared exactly and not only by
    // its prefix.
    const QString ownB = name->getPsData(linked);
    ASSERT_TRUE(ownB.startsWith(QStringLiteral("OwnB"))) << ownB.toStdString();

    type(name, QStringLiteral("Bass"));
    // Return confirms the typed name, which turns it into one edit for both linked sets.
    QTest::keyClick(name, Qt::Key_Return);
    ASSERT_TRUE(name->getPsData(linked).startsWith(QStringLiteral("Bass")));
    action("Undo")->trigger();
    // Undo must restore "OwnA" on the current set and B's exact earlier name on the linked set.
    EXPECT_TRUE(name->getPsData(window->psData()).startsWith(QStringLiteral("OwnA")));
    EXPECT_EQ(name->getPsData(linked), ownB);
    action("Redo")->trigger();
    EXPECT_TRUE(name->getPsData(linked).startsWith(QStringLiteral("Bass")));
}

// Names that look like paths or are "." get rows but are never used as files. Row 4 is a padding
// slot, because the count of 5 exceeds the four names.
TEST_F(EditorFormTest, EmptySlotsAndPathLikeNamesAreShownButNeverReadOrWritten)
{
    writeList({QStringLiteral("A"), QStringLiteral("../x"), QStringLiteral("."), QStringLiteral("a\\b")});
    setting(Settings::PsDataType::PresetNumber) = 5;
    writeSet(QStringLiteral("A"), 10);
    // x.tone holds level 99, and its bytes are kept so the test can check later that no row wrote
    // to it.
    writeText(dir.filePath(QStringLiteral("x.tone")), levelKey() + QStringLiteral("\t99\n"));
    const QByteArray outside = readAll(dir.filePath(QStringLiteral("x.tone")));
    build();
    EXPECT_EQ(rowNames(), (QStringList{"A", "../x", ".", "a\\b", "/NA"}));

    for (int row = 1; row < 5; ++row) {
        zqtest::DebugCapture log;
        // Selecting such a row disables the page but keeps A's values and name in the container.
        window->selectPsFile(row);
        EXPECT_FALSE(page->isEnabled()) << row;
        EXPECT_EQ(level(), QStringLiteral("10")) << "the values of the last file stay: row " << row;
        EXPECT_EQ(window->psData()->name(), QStringLiteral("A")) << row;
        // The "Not a File Name" log line is expected only for the three named rows, not for the
        // padding slot.
        if (row < 4) {
            EXPECT_TRUE(log.lines().join('\n').contains(QStringLiteral("Not a File Name"))) << row;
        }
    }
    // What reaches the container on such a row is written nowhere.
    for (int row = 1; row < 5; ++row) {
        window->selectPsFile(row);
        fader->setValue(50 + row);
        EXPECT_TRUE(window->unsavedFileList().isEmpty()) << row;
    }
    window->close();
    // After the close the outside file is unchanged, no "/NA.tone" exists at the root, and the set
    // folder holds only A.tone.
    EXPECT_EQ(readAll(dir.filePath(QStringLiteral("x.tone"))), outside);
    EXPECT_FALSE(QFile::exists(QStringLiteral("/NA.tone")));
    EXPECT_EQ(QDir(setFolder()).entryList(QDir::Files), QStringList{QStringLiteral("A.tone")});

    // Going back to a real row enables the page again.
    window->selectPsFile(0);
    EXPECT_TRUE(page->isEnabled());
}

// A name whose set file is missing, and one whose set path is a folder, both disable the page and
// empty the container. They differ in what is logged and whether the user is warned.
TEST_F(EditorFormTest, UnreadableSetFileIsLoggedAndDisablesThePage)
{
    writeList({QStringLiteral("A"), QStringLiteral("Missing"), QStringLiteral("Folder")});
    writeSet(QStringLiteral("A"), 10);
    QDir().mkpath(setPath(QStringLiteral("Folder")));
    build();
    // A missing file is logged as such; one that is there but no set file (a folder) is
    // logged with its reason and the user is told why it was not read.
    const struct {
        int row;
        const char *logged;
        const char *told;
    } cases[] = {
        {1, "File Not Found: %1\"", nullptr},
        {2, "Cannot Read: %1 (not a regular file)",
         "warning|Folder.tone cannot be read (not a regular file); it is shown greyed with the default "
         "values, which are not sent."},
    };
    for (const auto &c : cases) {
        // Selecting row 0 first enables the page, so the disabling caused by the bad row can be
        // observed.
        window->selectPsFile(0);
        ASSERT_TRUE(page->isEnabled());
        warnings.clear();
        zqtest::DebugCapture log;
        window->selectPsFile(c.row);
        EXPECT_FALSE(page->isEnabled()) << c.row;
        const QString path = setPath(window->getCurrentPsName());
        // The log line carries the editor type "Tone" in quotes, followed by the case's message
        // with the set path put in place of %1.
        EXPECT_TRUE(log.lines().join('\n').contains(QStringLiteral("\"Tone\",\"") + QString::fromLatin1(c.logged).arg(path)))
            << log.lines().join('\n').toStdString();
        // Only the folder case warns the user; a missing file is logged without a message.
        EXPECT_EQ(warnings, c.told ? QStringList{QString::fromLatin1(c.told)} : QStringList());
        EXPECT_TRUE(window->psData()->data().isEmpty()) << "the container is emptied";
    }
}

TEST_F(EditorFormTest, ListThatCannotBeWrittenIsShownLoggedAndToldWhenTheUserAsked)
{
    // The list path goes through a plain file, so the folder the list needs cannot exist and the
    // list cannot be written.
    writeText(dir.filePath(QStringLiteral("plain")), QStringLiteral("not a folder"));
    const QString listPath = dir.filePath(QStringLiteral("plain/preset.lst"));
    setting(Settings::PsDataType::PresetList) = listPath;
    zqtest::MessageBoxRecorder boxes;
    zqtest::DebugCapture log;
    build();
    // The window still opens, with padding rows only, and logs the failed write of the list path.
    EXPECT_EQ(rowNames(), (QStringList{"/NA", "/NA", "/NA"}));
    EXPECT_TRUE(log.lines().join('\n').contains(QStringLiteral("Cannot Write the List: ") + listPath));
    // No message box appears at opening; only the reload below, a user action, shows one.
    EXPECT_TRUE(boxes.shown.isEmpty()) << "opening the window is not the user's doing";

    action("Reload List Items")->trigger();
    EXPECT_EQ(rowNames(), (QStringList{"/NA", "/NA", "/NA"}));
    ASSERT_EQ(boxes.shown.size(), 1);
    // The box's text names the list path, so the user can see which file failed.
    EXPECT_TRUE(boxes.shown.first().text.contains(listPath)) << boxes.shown.first().text.toStdString();
}

TEST_F(EditorFormTest, TemporaryFileThatCannotBeWrittenIsLoggedAndShown)
{
    writeList({QStringLiteral("A"), QStringLiteral("B")});
    writeSet(QStringLiteral("A"), 10);
    writeSet(QStringLiteral("B"), 20);
    build();
    // An interval of 0 means no edit waits, so the write of the second edit is attempted at once.
    window->setUnsavedWriteInterval(0);
    fader->setValue(77);
    const QString temporary = window->unsavedFilePath(QStringLiteral("A"));
    ASSERT_TRUE(QFile::remove(temporary));
    // A folder put in place of the temporary file makes the next write fail.
    ASSERT_TRUE(QDir().mkdir(temporary));  // a folder in its place cannot be written
    zqtest::MessageBoxRecorder boxes;
    zqtest::DebugCapture log;
    fader->setValue(78);
    // The failure is logged and shown in a box; both come from a later write, so both are polled.
    QTRY_VERIFY_WITH_TIMEOUT(log.lines().join('\n').contains(QStringLiteral("Cannot Keep the Edits of A")),
                             60000);
    QTRY_COMPARE_WITH_TIMEOUT(boxes.shown.size(), 1, 60000);
    EXPECT_TRUE(boxes.shown.first().text.contains(temporary));
    // The window goes on: other rows load, and the entry stays marked.
    window->selectPsFile(1);
    EXPECT_EQ(fader->value(), 20u);
    EXPECT_TRUE(isModified(0));
    window->saveUnsavedFile(QStringLiteral("A"));
    // The write-back leaves A's set file at 10, so no edit from the failed temporary file reaches
    // it.
    EXPECT_EQ(valueIn(setPath(QStringLiteral("A")), levelKey()), QStringLiteral("10"))
        << "nothing half-written";
    // The folder is removed so the test directory can be cleaned up.
    QDir().rmdir(temporary);
}

TEST_F(EditorFormTest, TemporaryFileWritesAreCoalescedAndFlushedBeforeARowChange)
{
    writeList({QStringLiteral("A"), QStringLiteral("B")});
    writeSet(QStringLiteral("A"), 10);
    writeSet(QStringLiteral("B"), 20);
    build();
    // With a one-hour interval no waiting write falls due by itself, so any later write must come
    // from a row change, a write-back or a close.
    window->setUnsavedWriteInterval(60 * 60 * 1000);  // nothing falls due during the test
    fader->setValue(1);
    // The first edit is written at once, so the count reaches 1.
    QTRY_COMPARE_WITH_TIMEOUT(window->unsavedWriteCount(), 1, 60000);  // the first edit is written at once
    for (int step = 2; step <= 20; ++step)
        fader->setValue(step);
    // The short wait gives the event loop a chance to run, so a write that was not being held back
    // would show up here.
    QTest::qWait(20);
    EXPECT_EQ(window->unsavedWriteCount(), 1) << "the rest wait";
    EXPECT_EQ(valueIn(window->unsavedFilePath(QStringLiteral("A")), levelKey()), QStringLiteral("1"));
    // Holding back the file writes does not thin out the sends: every one of the 20 steps still
    // reaches the keyboard.
    EXPECT_EQ(sendCount(), 20) << "every step still goes to the keyboard";

    // A row change hands the waiting edit over at once; it is written beside the window.
    window->selectPsFile(1);
    // Changing rows hands over the waiting edit, giving a second write that holds 20.
    QTRY_COMPARE_WITH_TIMEOUT(window->unsavedWriteCount(), 2, 60000);
    EXPECT_EQ(valueIn(window->unsavedFilePath(QStringLiteral("A")), levelKey()), QStringLiteral("20"));
    // Coming back to row 0 loads the 20 from the temporary file.
    window->selectPsFile(0);
    EXPECT_EQ(fader->value(), 20u);

    // Before a write-back and a close too.
    fader->setValue(30);
    fader->setValue(31);
    // A write-back flushes the waiting 31 first, so the set file gets the latest edit.
    window->saveUnsavedFile(QStringLiteral("A"));
    EXPECT_EQ(valueIn(setPath(QStringLiteral("A")), levelKey()), QStringLiteral("31"));
    fader->setValue(40);
    fader->setValue(41);
    // The close flushes too, so the temporary file ends up holding 41.
    window->close();
    EXPECT_EQ(valueIn(window->unsavedFilePath(QStringLiteral("A")), levelKey()), QStringLiteral("41"));
}

TEST_F(EditorFormTest, WaitingWriteFallsDueAfterTheInterval)
{
    writeList({QStringLiteral("A")});
    writeSet(QStringLiteral("A"), 10);
    build();
    // Long enough that a loaded machine never lets it pass between the two edits, which
    // would write the second at once.
    window->setUnsavedWriteInterval(1000);
    fader->setValue(1);
    QTRY_COMPARE_WITH_TIMEOUT(valueIn(window->unsavedFilePath(QStringLiteral("A")), levelKey()),
                              QStringLiteral("1"), 60000);
    fader->setValue(2);
    QTest::qWait(20);
    // Twenty milliseconds after the second edit the file still holds 1, because the interval has
    // not passed yet.
    EXPECT_EQ(valueIn(window->unsavedFilePath(QStringLiteral("A")), levelKey()), QStringLiteral("1"));
    QTRY_COMPARE_WITH_TIMEOUT(valueIn(window->unsavedFilePath(QStringLiteral("A")), levelKey()),
                              QStringLiteral("2"), 60000);
    // The write count is polled separately because it goes up only once the file is in place.
    QTRY_COMPARE_WITH_TIMEOUT(window->unsavedWriteCount(), 2, 60000);  // counted once the file is in place
}

TEST_F(EditorFormTest, SearchFieldFiltersAndSelectingARowEmptiesIt)
{
    writeList({QStringLiteral("Piano"), QStringLiteral("Grand Piano"), QStringLiteral("Organ")});
    build();
    auto *search = window->findChild<QLineEdit *>(QStringLiteral("searchLineEdit"));
    // The filter ignores case: "PIANO" matches both piano rows and hides "Organ".
    search->setText(QStringLiteral("PIANO"));
    EXPECT_FALSE(tree()->topLevelItem(0)->isHidden());
    EXPECT_FALSE(tree()->topLevelItem(1)->isHidden());
    EXPECT_TRUE(tree()->topLevelItem(2)->isHidden());
    // Selecting a row empties the search field and shows all rows again.
    window->selectPsFile(QStringLiteral("Organ"));
    EXPECT_TRUE(search->text().isEmpty());
    EXPECT_FALSE(tree()->topLevelItem(2)->isHidden());
    EXPECT_EQ(window->getCurrentPsName(), QStringLiteral("Organ"));
    // An unknown name leaves the current row unchanged.
    window->selectPsFile(QStringLiteral("Nobody"));
    EXPECT_EQ(window->getCurrentPsName(), QStringLiteral("Organ"));
}

TEST_F(EditorFormTest, UndoRedoAndOtherEditorRequestsReachThePageAndTheHost)
{
    writeList({QStringLiteral("A")});
    writeSet(QStringLiteral("A"), 10);
    build();
    // Undo brings back the loaded 10, and Redo brings back the edited 77.
    fader->setValue(77);
    action("Undo")->trigger();
    EXPECT_EQ(level(), QStringLiteral("10"));
    action("Redo")->trigger();
    EXPECT_EQ(level(), QStringLiteral("77"));

    // The page's request for another editor is passed on by the window with the same type and
    // name.
    QSignalSpy spy(window.get(), &EditorFormBase::otherEditorRequired);
    emit page->otherEditorRequired(int(PS::Drum), QStringLiteral("Kit"));
    ASSERT_EQ(spy.count(), 1);
    EXPECT_EQ(spy.at(0).at(0).toInt(), int(PS::Drum));
    EXPECT_EQ(spy.at(0).at(1).toString(), QStringLiteral("Kit"));
}

TEST_F(EditorFormTest, MenusHoldTheActionsInOrderWithTheirShortcuts)
{
    build();
    QStringList shown;
    // Each menu's title is followed by its items: a separator as "-", every other item as its
    // text, then "|" and its shortcut.
    for (QAction *menuAction : window->findChild<QMenuBar *>()->actions()) {
        shown.append(menuAction->text() + QLatin1Char(':'));
        for (QAction *item : menuAction->menu()->actions())
            shown.append(item->isSeparator() ? QStringLiteral("-")
                                             : item->text() + QLatin1Char('|') + item->shortcut().toString());
    }
    const QStringList table = {"File:",
                               "Create New File|Ctrl+N",
                               "Import Existing File|Ctrl+I",
                               "Copy From Existing File|Ctrl+E",
                               "-",
                               "Save Overwrite|Ctrl+S",
                               "Save As...|Shift+Ctrl+S",
                               "&Edit:",
                               "Undo|Ctrl+Z",
                               "Redo|Ctrl+Y",
                               "-",
                               "Reload List Items|Ctrl+L",
                               "-",
                               "Reset Current Data|Ctrl+Shift+Alt+R",
                               "-",
                               "Send All Parameters|Ctrl+Shift+Alt+F1",
                               "Send All Parameters (by Bulk Dump)|",
                               "-",
                               "Receive All Parameters|Ctrl+Shift+Alt+F2",
                               "Receive All Parameters (by Bulk Dump)|",
                               "-",
                               "Output C Source|Ctrl+Shift+Alt+O",
                               "Output ParameterList CSV File|Ctrl+Shift+Alt+L",
                               "&View:",
                               "Change Parts View Mode|Ctrl+Shift+V",
                               "&Etc:",
                               "Get All Parameter Bit Placement|",
                               "Get All Store Data && Save To C Source|"};
    QStringList expected;  // shortcuts as the key sequence writes them
    for (const QString &row : table) {
        const qsizetype bar = row.indexOf(QLatin1Char('|'));
        // Rows without "|" are menu titles and stay as they are. For the others, the shortcut is
        // parsed and written back by `QKeySequence`, so "Shift+Ctrl+S" compares equal to the same
        // keys in any modifier order. An empty shortcut gives empty text.
        expected.append(bar < 0 ? row : row.left(bar + 1) + QKeySequence(row.mid(bar + 1)).toString());
    }
    // Comparing the joined text as `std::string` makes a failure print the whole menu listing.
    EXPECT_EQ(shown.join('\n').toStdString(), expected.join('\n').toStdString());
}

}  // namespace
