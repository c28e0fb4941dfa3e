/*
 * Exercises the package editor view the way the main window drives it: a new package is loaded for
 * a category, files from the PC view are dropped onto its rows, and the view's signals, modified
 * state, saves, opens and message boxes are checked. A fixture owns a temporary folder, the
 * editor, a drop source and a message box recorder; each test first calls newPackage and then acts
 * on the view. Saving uses scoped dialog answers that record the proposed paths. Opening and
 * saving under a lowered file size limit stands in for a full disk. The last tests cover the
 * read-only overview tree and the multi-answer question box.
 */
#include "base/datacategories.h"
#include "base/keyboardinfo.h"
#include "base/settings.h"
#include "filesizelimit.h"
#include "files/mimedata.h"
#include "files/zqdatafilefactory.h"
#include "messageboxrecorder.h"
#include "packagetesthelpers.h"
#include "transfer/datapackagecontentstreeview.h"
#include "transfer/pctreeview.h"

#include <QDate>
#include <QHeaderView>
#include <QSignalSpy>
#include <QStandardItemModel>
#include <QTest>

#include <cerrno>
#include <csignal>

#include <sys/resource.h>

#include "transfertesthelpers.h"
#include "unreadablefiles.h"

#include <gtest/gtest.h>

using namespace kyv::vyro;
using gui::DataPackageContentsTreeView;

namespace {

// Fixture shared by the editor tests; every test starts from an editor shown at 500 x 400 with
// drag and drop enabled and an empty message box record.
class PackageEditorTest : public ::testing::Test
{
protected:
    // A failed ASSERT here returns from SetUp early, so the folder check must come before any view
    // setup that uses it.
    void SetUp() override
    {
        ASSERT_TRUE(m_dir.isValid());
        m_view.setDragDropMode(QAbstractItemView::DragDrop);
        m_view.setSelectionMode(QAbstractItemView::ExtendedSelection);
        m_view.setUniformRowHeights(true);
        m_view.setRootIsDecorated(false);
        m_view.header()->setStretchLastSection(false);  // as the form makes it
        m_view.resize(500, 400);
        m_view.show();
        m_source.setDragDropMode(QAbstractItemView::DragDrop);
        // As the main window's reload button does after New and Open.
        QObject::connect(&m_view, &gui::BaseTreeView::allReloadRequired, &m_view,
                         qOverload<>(&DataPackageContentsTreeView::reload));
    }
    // initialize must run before reload so the package exists before the category's rows are
    // built; each test calls this before dropping anything.
    void newPackage(const data::DataCategory *category)
    {
        m_view.initialize();
        m_view.reload(category);
    }
    int rows() const { return m_view.model()->rowCount(); }
    // Column 1 holds the file name; an empty string means the area is unfilled.
    QString fileName(int row) const { return m_view.model()->index(row, 1).data().toString(); }
    // Writes a phrase data file of the given body size into the temporary folder and returns its
    // path, ready to be dropped.
    QString phraseFile(const QString &name, int bodySize)
    {
        return zqtest::makeDataFile(m_dir, data::phraseDataCategory(), name, 'p', bodySize);
    }
    // Matches the date part of the default name that save proposes, so tests that run past
    // midnight can differ.
    static QString today() { return QDate::currentDate().toString(QStringLiteral("yyMMdd")); }
    // The bar the editor shows for these phrase bodies (empty areas count 40 bytes).
    static int expectedPercent(qint64 bodies, int filled)
    {
        // Worked example: one 45-byte body with 99 empty rows gives 45 + 3960 - 4000 = 5 used
        // bytes.
        const qint64 used = bodies + 40 * (100 - filled) - 4000;
        const qint64 percent = used * 100 / 126664;
        // Integer division would show 5 x 100 / 126664 as 0, so any nonzero use is raised to 1; an
        // exactly zero use stays 0.
        return int(used != 0 && percent == 0 ? 1 : percent);
    }

    // Temporary folder for the data files and packages; save dialogs propose paths inside it.
    zqtest::LibrarianFolder m_dir;
    DataPackageContentsTreeView m_view;
    gui::PcTreeView m_source;
    // Records each message box instead of showing it; queued answers are consumed in order, and
    // texts() gives the recorded texts.
    zqtest::MessageBoxRecorder m_boxes;
};

// A phrase package needs 100 area rows and shows the memory bar; spies are attached before
// newPackage so they catch the signals that the first reload emits.
TEST_F(PackageEditorTest, ANewPhrasePackageHasOneHundredEmptyRowsAndAnEmptyBar)
{
    QSignalSpy shown(&m_view, &DataPackageContentsTreeView::notifyMemoryDisplayRequired);
    QSignalSpy percent(&m_view, &DataPackageContentsTreeView::notifyCategoryCurrentMemory);
    QSignalSpy total(&m_view, &DataPackageContentsTreeView::notifyCategoryTotalMemory);
    QSignalSpy names(&m_view, &DataPackageContentsTreeView::notifyPackageFileName);
    newPackage(data::phraseDataCategory());
    ASSERT_EQ(rows(), 100);
    EXPECT_EQ(m_view.model()->columnCount(), 3);
    EXPECT_EQ(m_view.model()->headerData(1, Qt::Horizontal).toString(), QStringLiteral("File Name"));
    EXPECT_TRUE(fileName(0).isEmpty());
    // Guards the last() calls below, which would fail on an empty spy.
    ASSERT_FALSE(percent.isEmpty());
    EXPECT_EQ(percent.last()[0].toInt(), 0);
    EXPECT_EQ(total.last()[0].toInt(), 100);
    EXPECT_TRUE(shown.last()[0].toBool());
    EXPECT_EQ(names.last()[0].toString(), QStringLiteral("Package File"));
    EXPECT_TRUE(m_view.isEnabled());

    // A category without a package-wide limit hides the bar.
    m_view.reload(data::arpeggioDataCategory());
    // Switching category keeps the same package; arpeggio also shows 100 rows here, but no bar.
    EXPECT_EQ(rows(), 100);
    EXPECT_FALSE(shown.last()[0].toBool());
}

// The bar is (bodies + 40 per empty area - 4000) x 100 / 126664, at least 1 once
// anything is used; a drop that would bring the phrase data to the limit is refused.
TEST_F(PackageEditorTest, MemoryBarAndThePhraseLimit)
{
    // The percent spy is made after newPackage, so only signals from the drops are recorded.
    newPackage(data::phraseDataCategory());
    QSignalSpy percent(&m_view, &DataPackageContentsTreeView::notifyCategoryCurrentMemory);
    // Body 45 with 99 empty rows: used = 45 + 3960 - 4000 = 5, which rounds down to 0 and is
    // raised to 1.
    ASSERT_TRUE(zqtest::dropOnPackageRow(m_view, &m_source, 0, {phraseFile(QStringLiteral("small.ZPF"), 45)}));
    EXPECT_EQ(fileName(0), QStringLiteral("small.ZPF"));
    EXPECT_EQ(percent.last()[0].toInt(), 1) << "5 bytes over the empty data still show";
    EXPECT_TRUE(m_view.isModified());

    QStringList big;
    for (int i = 0; i < 15; ++i)
        big.append(phraseFile(QStringLiteral("big%1.ZPF").arg(i, 2, 10, QLatin1Char('0')), 8222));
    // Rows 1 to 15 are filled, so 16 of 100 are filled. expectedPercent gives used = 123375 + 3360
    // - 4000 = 122735, which is 96 percent.
    ASSERT_TRUE(zqtest::dropOnPackageRow(m_view, &m_source, 1, big));
    EXPECT_EQ(percent.last()[0].toInt(), expectedPercent(45 + 15 * 8222, 16));
    EXPECT_TRUE(m_boxes.shown.isEmpty());

    // 45 + 15 x 8222 + 84 x 40 = 126735 so far; the limit is 130664.
    const qint64 sofar = 45 + 15 * 8222 + 84 * 40;
    // Row 20 stops counting as an empty area, so its 40 bytes come off: 130664 - 126695 = 3969
    // bytes make the total reach 130664 exactly.
    const int exact = int(130664 - (sofar - 40));
    ASSERT_TRUE(zqtest::dropOnPackageRow(m_view, &m_source, 20, {phraseFile(QStringLiteral("full.ZPF"), exact)}));
    // The refusal box is reported through the event loop, so events are processed before the
    // recorder is checked.
    QCoreApplication::processEvents();
    EXPECT_TRUE(fileName(20).isEmpty()) << "reaching the limit exactly is too much";
    EXPECT_EQ(m_boxes.texts(), QStringList{QStringLiteral("Memory Full")});
    m_boxes.shown.clear();
    ASSERT_TRUE(
        zqtest::dropOnPackageRow(m_view, &m_source, 20, {phraseFile(QStringLiteral("fits.ZPF"), exact - 1)}));
    QCoreApplication::processEvents();
    EXPECT_EQ(fileName(20), QStringLiteral("fits.ZPF"));
    EXPECT_TRUE(m_boxes.shown.isEmpty());
    // With 3968 bytes the total is 130663, so used = 126663 and 126663 x 100 / 126664 = 99.99,
    // truncated to 99.
    EXPECT_EQ(percent.last()[0].toInt(), 99);
}

// Two behaviours of a multi-file drop: files past row 99 are dropped silently with no new rows,
// and a refused file stops the rest of the drop.
TEST_F(PackageEditorTest, FilesPastTheLastRowAreIgnoredAndBadFilesStopTheDrop)
{
    newPackage(data::phraseDataCategory());
    const QStringList three = {phraseFile(QStringLiteral("a.ZPF"), 100), phraseFile(QStringLiteral("b.ZPF"), 100),
                               phraseFile(QStringLiteral("c.ZPF"), 100)};
    // Starting at row 98 only rows 98 and 99 remain, so c.ZPF is left out without a message.
    zqtest::dropOnPackageRow(m_view, &m_source, 98, three);
    QCoreApplication::processEvents();
    EXPECT_EQ(fileName(98), QStringLiteral("a.ZPF"));
    EXPECT_EQ(fileName(99), QStringLiteral("b.ZPF"));
    EXPECT_EQ(rows(), 100);
    EXPECT_TRUE(m_boxes.shown.isEmpty());

    const QString broken = m_dir.filePath(QStringLiteral("broken.ZPF"));
    zqtest::writeFile(broken, "garbage");
    // a.ZPF lands on row 0 before the broken file is read; the broken file and c.ZPF after it
    // leave rows 1 and 2 empty.
    zqtest::dropOnPackageRow(m_view, &m_source, 0, {three[0], broken, three[2]});
    QCoreApplication::processEvents();
    EXPECT_EQ(fileName(0), QStringLiteral("a.ZPF"));
    EXPECT_TRUE(fileName(1).isEmpty());
    EXPECT_TRUE(fileName(2).isEmpty()) << "files after a refused one are not placed";
    EXPECT_EQ(m_boxes.texts(), QStringList{QStringLiteral("File Format Error\nbroken.ZPF")});
}

// Covers the default name save proposes, how the title label is shortened, and that saving turns
// the local file reference into an archive entry.
TEST_F(PackageEditorTest, SaveProposalNameLabelAndReadBack)
{
    newPackage(data::phraseDataCategory());
    zqtest::dropOnPackageRow(m_view, &m_source, 3, {phraseFile(QStringLiteral("song.ZPF"), 300)});
    {
        // Answering with an empty path cancels, so save returns false; the answer object records
        // each proposal while it lives.
        zqtest::SaveDialogAnswer cancel{QString()};
        EXPECT_FALSE(m_view.save());
        // Once the default name is taken, the next proposal adds "(2)" before the extension.
        zqtest::writeFile(m_dir.filePath(QStringLiteral("ZQ-M4_%1.ZPK").arg(today())), "taken");
        EXPECT_FALSE(m_view.save());
        ASSERT_EQ(cancel.proposals.size(), 2);
        EXPECT_EQ(cancel.proposals[0], m_dir.filePath(QStringLiteral("ZQ-M4_%1.ZPK").arg(today())));
        EXPECT_EQ(cancel.proposals[1], m_dir.filePath(QStringLiteral("ZQ-M4_%1(2).ZPK").arg(today())));
        EXPECT_TRUE(m_view.isModified());
    }
    QSignalSpy names(&m_view, &DataPackageContentsTreeView::notifyPackageFileName);
    const QString longName = m_dir.filePath(QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZ.ZPK"));
    zqtest::SaveDialogAnswer answer{longName};
    ASSERT_TRUE(m_view.save());
    EXPECT_FALSE(m_view.isModified());
    EXPECT_EQ(m_view.filePath(), longName);
    // The 26-letter base name is cut to its first 20 characters plus "..."; the extension is not
    // shown.
    EXPECT_EQ(names.last()[0].toString(), QStringLiteral("ABCDEFGHIJKLMNOPQRST..."));
    // A name of exactly 20 characters is shown unchanged, so cutting starts at 21.
    EXPECT_EQ(DataPackageContentsTreeView::shortenedFileName(QStringLiteral("ABCDEFGHIJKLMNOPQRST")),
              QStringLiteral("ABCDEFGHIJKLMNOPQRST"));
    // Read back from the archive: the entry is there and no longer a local reference.
    const file::PackageFileDataCategory *phrase = m_view.m_package.getCategoryData(QStringLiteral("PHRASE"));
    ASSERT_TRUE(phrase);
    // After the save the editor has reloaded the package from the written archive, so element 3
    // now reads from it.
    EXPECT_TRUE(phrase->m_elements.at(3).m_inArchive);
    EXPECT_EQ(fileName(3), QStringLiteral("song.ZPF"));
    // The next save proposes the file itself.
    ASSERT_TRUE(m_view.save());
    EXPECT_EQ(answer.proposals.last(), longName);
}

// A name typed without extension gets ".ZPK" after the dialog; when that file exists the
// user is asked about it, and No keeps it and lets them choose again.
TEST_F(PackageEditorTest, ATypedNameAsksBeforeReplacingTheZpkFile)
{
    // The dialog answer has no extension; the editor appends ".ZPK" only after the dialog, so the
    // overwrite question has to come from the editor and not from the dialog.
    newPackage(data::phraseDataCategory());
    zqtest::dropOnPackageRow(m_view, &m_source, 0, {phraseFile(QStringLiteral("song.ZPF"), 300)});
    const QString existing = m_dir.filePath(QStringLiteral("Set.ZPK"));
    zqtest::writeFile(existing, "the user's older package");
    const QString typed = m_dir.filePath(QStringLiteral("Set"));
    m_boxes.shown.clear();
    {
        // Two answers: the typed name, then an empty path that cancels the dialog when it is shown
        // again.
        zqtest::SaveDialogAnswer answers{{typed, QString()}, gui::packageFileFilter()};
        // No to the replace question must leave the existing file untouched and show the dialog
        // again.
        m_boxes.answers = {QMessageBox::No};
        EXPECT_FALSE(m_view.save());
        ASSERT_EQ(m_boxes.shown.size(), 1);
        EXPECT_EQ(m_boxes.shown[0].text, QStringLiteral("\"Set.ZPK\" already exists.\nDo you want to replace it?"));
        EXPECT_EQ(m_boxes.shown[0].defaultButton, QMessageBox::No);
        // The second proposal is the completed path, not the name as typed.
        ASSERT_EQ(answers.proposals.size(), 2) << "No shows the dialog again";
        EXPECT_EQ(answers.proposals[1], existing);
        EXPECT_EQ(zqtest::readFile(existing), QByteArray("the user's older package"));
        EXPECT_TRUE(m_view.isModified());
    }
    m_boxes.shown.clear();
    // This time Yes replaces Set.ZPK, so the save succeeds and the editor takes Set.ZPK as its
    // path.
    zqtest::SaveDialogAnswer answer{{typed}, gui::packageFileFilter()};
    m_boxes.answers = {QMessageBox::Yes};
    ASSERT_TRUE(m_view.save());
    EXPECT_EQ(m_boxes.shown.size(), 1);
    EXPECT_EQ(m_view.filePath(), existing);
    file::PackageFile written;
    EXPECT_TRUE(written.load(existing));
    // Only the completed name is written; no extensionless file appears.
    EXPECT_FALSE(QFileInfo::exists(typed));
}

// A file that fails to parse as a package must not stay as the editor's path, or a later save
// would propose overwriting it.
TEST_F(PackageEditorTest, OpeningAFileThatIsNoPackageForgetsItsPath)
{
    newPackage(data::phraseDataCategory());
    zqtest::dropOnPackageRow(m_view, &m_source, 0, {phraseFile(QStringLiteral("song.ZPF"), 300)});
    const QString notPackage = m_dir.filePath(QStringLiteral("notes.ZPK"));
    zqtest::writeFile(notPackage, "just text");
    DataPackageContentsTreeView::setOpenDialog(
        [&](QWidget *, const QString &, const QString &, const QString &) { return notPackage; });
    // The changed package triggers a discard question first; answering No discards it, so the open
    // goes on.
    m_boxes.answers = {QMessageBox::No};  // discard the changed package
    m_view.openFileWithConfirm();
    DataPackageContentsTreeView::setOpenDialog({});
    QCoreApplication::processEvents();
    // Box 0 is the discard question and box 1 the format error.
    ASSERT_EQ(m_boxes.shown.size(), 2);
    EXPECT_EQ(m_boxes.shown[1].text, QStringLiteral("File Format Error\nnotes.ZPK"));
    EXPECT_TRUE(m_view.m_package.isEmpty());
    EXPECT_EQ(rows(), 100);
    EXPECT_TRUE(m_view.filePath().isEmpty());
    // So Save proposes a new name, never the file that is not a package.
    zqtest::SaveDialogAnswer cancel{QString()};
    // The result is not checked; only the proposal matters here.
    m_view.save();
    ASSERT_EQ(cancel.proposals.size(), 1);
    EXPECT_EQ(cancel.proposals[0], m_dir.filePath(QStringLiteral("ZQ-M4_%1.ZPK").arg(today())));

    // An unreadable file leaves everything as it was.
    m_boxes.shown.clear();
    // A missing file fails at reading, which leaves the editor and its empty path as they were.
    m_view.openSpecifiedFile(m_dir.filePath(QStringLiteral("missing.ZPK")));
    QCoreApplication::processEvents();
    EXPECT_EQ(m_boxes.texts(), QStringList{QStringLiteral("File Read Error\nmissing.ZPK")});
    EXPECT_TRUE(m_view.filePath().isEmpty());
}

// While it lives, no file of this process may grow past `bytes` (a disk that is full);
// a write beyond that fails instead of ending the process.
class PackageEditorFileSizeLimit
{
public:
    // Only the soft limit is lowered; the hard limit keeps its old value, so the destructor can
    // raise the soft limit back.
    explicit PackageEditorFileSizeLimit(rlim_t bytes)
    {
        // Ignoring SIGXFSZ comes before lowering the limit, so a write past the limit fails with
        // EFBIG instead of ending the process by the default action.
        m_oldHandler = std::signal(SIGXFSZ, SIG_IGN);
        getrlimit(RLIMIT_FSIZE, &m_old);
        rlimit limited = m_old;
        limited.rlim_cur = bytes;
        // isSet reports this result; tests assert it before relying on the limit.
        m_set = setrlimit(RLIMIT_FSIZE, &limited) == 0;
    }
    ~PackageEditorFileSizeLimit()
    {
        // The limit is restored before the handler, so no write between the two steps can raise
        // SIGXFSZ with the old handler active.
        setrlimit(RLIMIT_FSIZE, &m_old);
        std::signal(SIGXFSZ, m_oldHandler);
    }
    bool isSet() const { return m_set; }

private:
    // Limits in force before construction; the destructor restores them.
    rlimit m_old{};
    // Handler in force before construction; the destructor restores it after the limit.
    void (*m_oldHandler)(int) = nullptr;
    bool m_set = false;
};

// An Open whose working copy cannot be written (a full disk) leaves the package being
// edited whole: its archived entries stay readable, so it still saves, and the failure
// is told as a write, not as an unreadable file.
TEST_F(PackageEditorTest, AnOpenThatCannotWriteItsCopyKeepsTheEditedPackage)
{
    // Row 4 holds a 3000-byte phrase body that is saved to Edited.ZPK and then survives only in
    // the editor's working copy.
    newPackage(data::phraseDataCategory());
    const QString song = phraseFile(QStringLiteral("song.ZPF"), 3000);
    const QByteArray songBytes = zqtest::readFile(song);
    zqtest::dropOnPackageRow(m_view, &m_source, 4, {song});
    const QString edited = m_dir.filePath(QStringLiteral("Edited.ZPK"));
    {
        zqtest::SaveDialogAnswer answer{edited};
        ASSERT_TRUE(m_view.save());
    }
    // From here on the entry exists only in the editor's working copy.
    ASSERT_TRUE(QFile::remove(song));
    // With both the source file and the saved package gone, a later save can only succeed if the
    // working copy is intact.
    ASSERT_TRUE(QFile::remove(edited));

    const QString big = m_dir.filePath(QStringLiteral("Big.ZPK"));
    // 256 KiB is four times the 64 KiB limit below, so copying this package must fail partway.
    zqtest::writeFile(big, QByteArray(256 * 1024, 'z'));
    m_boxes.shown.clear();
    {
        // The limit is scoped to the open call alone, so the save below writes normally.
        PackageEditorFileSizeLimit fullDisk(64 * 1024);
        ASSERT_TRUE(fullDisk.isSet());
        m_view.openSpecifiedFile(big);
    }
    QCoreApplication::processEvents();
    EXPECT_EQ(m_boxes.texts(), QStringList{QStringLiteral("File Write Error\nBig.ZPK")});
    // The failed open keeps the earlier path and rows.
    EXPECT_EQ(m_view.filePath(), edited);
    EXPECT_EQ(fileName(4), QStringLiteral("song.ZPF"));

    const QString again = m_dir.filePath(QStringLiteral("Again.ZPK"));
    zqtest::SaveDialogAnswer answer{again};
    ASSERT_TRUE(m_view.save());
    file::PackageFile saved;
    ASSERT_TRUE(saved.load(again));
    QByteArray entry;
    // Area 4 in the saved package must still hold the original body bytes.
    ASSERT_EQ(saved.getData(data::phraseDataCategory()->id(), 4, entry), file::PackageFile::DataRead);
    EXPECT_EQ(entry, songBytes);
}

// A save the disk cannot hold names the file and the reason the writer met in its
// message, and leaves the earlier package as it was; the package stays modified.
TEST_F(PackageEditorTest, ASaveTheDiskCannotHoldNamesTheFile)
{
    // Row 2 gets a 3000-byte body, far above the 64-byte limit used below.
    newPackage(data::phraseDataCategory());
    zqtest::dropOnPackageRow(m_view, &m_source, 2, {phraseFile(QStringLiteral("song.ZPF"), 3000)});
    const QString target = m_dir.filePath(QStringLiteral("Full.ZPK"));
    zqtest::writeFile(target, "the earlier package");
    m_boxes.shown.clear();
    zqtest::SaveDialogAnswer answer{target};
    {
        // The limit covers only the save, so the recorder and the read-back below work normally.
        zqtest::FileSizeLimit full(64);
        ASSERT_TRUE(full.applied());
        EXPECT_FALSE(m_view.save());
    }
    QCoreApplication::processEvents();
    // The message is the error title, the file name and the system text for EFBIG, each on its own
    // line.
    EXPECT_EQ(m_boxes.texts(), QStringList{QStringLiteral("File Write Error\nFull.ZPK\n") + qt_error_string(EFBIG)});
    EXPECT_EQ(zqtest::readFile(target), QByteArray("the earlier package"));
    EXPECT_TRUE(m_view.isModified());
}

TEST_F(PackageEditorTest, RemovingTheLastEntryLeavesAnEmptyPackageAndTheDragPayload)
{
    newPackage(data::phraseDataCategory());
    zqtest::dropOnPackageRow(m_view, &m_source, 2, {phraseFile(QStringLiteral("a.ZPF"), 100)});
    // Rows 1 and 2 are selected, and row 2 appears twice through two columns; only filled areas
    // count, and each area counts once, so the areas are {2}.
    std::unique_ptr<data::MimeData> payload(
        m_view.createMimeData({m_view.model()->index(1, 0), m_view.model()->index(2, 0), m_view.model()->index(2, 1)}));
    ASSERT_TRUE(payload);
    EXPECT_EQ(payload->m_areas, QList<int>{2});
    EXPECT_EQ(payload->m_packageFile, &m_view.m_package);
    EXPECT_EQ(payload->m_category, data::phraseDataCategory());
    // A selection of empty rows only makes no payload.
    EXPECT_EQ(m_view.createMimeData({m_view.model()->index(1, 0)}), nullptr);

    m_view.selectionModel()->select(m_view.model()->index(2, 0),
                                    QItemSelectionModel::Select | QItemSelectionModel::Rows);
    // Removing the only filled area empties the package; an empty package needs no save prompt
    // even though it was edited.
    m_view.sendToTrash();
    EXPECT_TRUE(fileName(2).isEmpty());
    EXPECT_TRUE(m_view.m_package.isEmpty());
    EXPECT_TRUE(m_view.confirmModifiedPackageSave()) << "nothing to ask about";
    EXPECT_TRUE(m_boxes.shown.isEmpty());
}

// The overview follows the editor through its reloaded signal and keeps the collapsed state of a
// category across reloads.
TEST_F(PackageEditorTest, OverviewShowsFilledCategoriesAndKeepsCollapsedOnes)
{
    gui::DataPackageAllContentsTreeView overview;
    // qOverload picks the QVariant reload slot; reloaded must carry a QVariant for this
    // connection.
    QObject::connect(&m_view, &DataPackageContentsTreeView::reloaded, &overview,
                     qOverload<QVariant>(&gui::DataPackageAllContentsTreeView::reload));
    newPackage(data::phraseDataCategory());
    QStandardItemModel *items = overview.itemModel();
    // One root item per package, with no category children until something is placed.
    ASSERT_EQ(items->rowCount(), 1);
    EXPECT_EQ(items->item(0)->text(), QStringLiteral("ZQ-M4"));
    EXPECT_EQ(items->item(0)->rowCount(), 0);

    zqtest::dropOnPackageRow(m_view, &m_source, 1, {phraseFile(QStringLiteral("a.ZPF"), 100)});
    ASSERT_EQ(items->item(0)->rowCount(), 1);
    QStandardItem *phrase = items->item(0)->child(0);
    EXPECT_EQ(phrase->text(), QStringLiteral("Phrase"));
    ASSERT_EQ(phrase->rowCount(), 1);
    EXPECT_EQ(phrase->child(0, 1)->text(), QStringLiteral("a.ZPF"));
    // Collapses Phrase so the reload after the arpeggio drop can show that the state is kept.
    overview.collapse(phrase->index());

    m_view.reload(data::arpeggioDataCategory());
    zqtest::dropOnPackageRow(m_view, &m_source, 0,
                             {zqtest::makeDataFile(m_dir, data::arpeggioDataCategory(), QStringLiteral("r.ZAR"), 'r')});
    ASSERT_EQ(items->item(0)->rowCount(), 2);
    for (int row = 0; row < 2; ++row) {
        QStandardItem *category = items->item(0)->child(row);
        // The new Arpeggio category comes up expanded, while Phrase keeps the collapsed state set
        // earlier.
        EXPECT_EQ(overview.isExpanded(category->index()), category->text() != QStringLiteral("Phrase"))
            << category->text().toStdString();
    }
    // Nothing lands on the overview.
    overview.reload(QVariant());
    // Reloading with an empty QVariant disables the overview.
    EXPECT_FALSE(overview.isEnabled());
}

// The box keeps an answer given "to all" and stops asking; the injected asker counts how often a
// real question would be shown.
TEST(MultiYesNoMessageBox, RemembersTheToAllAnswers)
{
    QList<int> answers = {QMessageBox::No, QMessageBox::YesToAll};
    int asked = 0;
    // Answers are taken in order; a third ask would call takeFirst on an empty list, so asked == 2
    // also shows that no third question was shown.
    gui::MultiYesNoMessageBox::setAsker([&](QWidget *, const QString &, const QString &) {
        ++asked;
        return answers.takeFirst();
    });
    gui::MultiYesNoMessageBox box(nullptr);
    // No answers this question only.
    EXPECT_FALSE(box.show(QStringLiteral("t"), QStringLiteral("x")));
    EXPECT_TRUE(box.show(QStringLiteral("t"), QStringLiteral("x")));
    EXPECT_TRUE(box.show(QStringLiteral("t"), QStringLiteral("x")));
    // YesToAll answers the second question and every later one without asking.
    EXPECT_EQ(asked, 2);
    gui::MultiYesNoMessageBox::setAsker({});
}

}  // namespace

// Every kind of unreadable path helper yields must be reported by its file name and leave the
// saved package, path and rows as they were.
TEST_F(PackageEditorTest, OpeningWhatIsNoRegularFileOrTooLargeNamesItAndKeepsThePackage)
{
    newPackage(data::phraseDataCategory());
    const QString song = phraseFile(QStringLiteral("song.ZPF"), 3000);
    zqtest::dropOnPackageRow(m_view, &m_source, 4, {song});
    const QString edited = m_dir.filePath(QStringLiteral("Edited.ZPK"));
    {
        zqtest::SaveDialogAnswer answer{edited};
        ASSERT_TRUE(m_view.save());
    }
    // The helper makes four paths ending in ".ZPK" that cannot be read as regular package files;
    // the assert pins that count.
    const QList<zqtest::UnreadableFile> files = zqtest::makeUnreadableFiles(m_dir, QStringLiteral(".ZPK"));
    ASSERT_EQ(files.size(), 4);
    for (const zqtest::UnreadableFile &bad : files) {
        SCOPED_TRACE(bad.what);
        m_boxes.shown.clear();
        // Each bad open must show exactly one box, cleared before each iteration so the check
        // covers only this path.
        m_view.openSpecifiedFile(bad.path);
        QCoreApplication::processEvents();
        ASSERT_EQ(m_boxes.shown.size(), 1);
        EXPECT_TRUE(m_boxes.shown.first().text.contains(QFileInfo(bad.path).fileName()))
            << m_boxes.shown.first().text.toStdString();
        EXPECT_EQ(m_view.filePath(), edited);
        EXPECT_EQ(fileName(4), QStringLiteral("song.ZPF"));
    }
}
