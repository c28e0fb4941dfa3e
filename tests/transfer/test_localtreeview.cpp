#include "base/datacategories.h"
#include "base/settings.h"
#include "files/mimedata.h"
#include "files/zqdatafilefactory.h"
#include "messageboxrecorder.h"
#include "transfer/datapackagefiletreeview.h"
#include "transfer/localtreeviewdelegate.h"
#include "transfer/localtreeviewsortfilterproxymodel.h"
#include "transfer/pctreeview.h"
#include "transfertesthelpers.h"

#include <QDir>
#include <QDirIterator>
#include <QFutureWatcher>
#include <QIcon>
#include <QImage>
#include <QLineEdit>
#include <QSignalSpy>
#include <QStandardItemModel>
#include <QStandardPaths>
#include <QTest>
#include <QThread>
#include <QThreadPool>
#include <QUrl>

#include <gtest/gtest.h>

#include <atomic>
#include <memory>

#include <sys/stat.h>

using namespace kyv::vyro;
using gui::LocalTreeViewDelegate;
using gui::LocalTreeViewSortFilterProxyModel;
using gui::PcTreeView;
using zqtest::DragStep;
using zqtest::sendDrag;
using zqtest::writeFile;

namespace {

TEST(NaturalOrder, FileNames)
{
    LocalTreeViewSortFilterProxyModel proxy;
    struct Case {
        QString a, b;
        bool less;
    } const cases[] = {
        {"2.ZPF", "010.ZPF", true},  // 2 is shorter than 10
        {"010.ZPF", "10.ZPF", true},  // same number: the base names decide
        {"10.ZPF", "010.ZPF", false},
        {"2.ZPF", "10.ZPF", true},
        {"9 Song.ZPF", "10 Song.ZPF", true},
        {"0.ZPF", "000.ZPF", true},  // same number, the shorter base name first
        // 25 digits: chunks of 16 and 9
        {"1234567890123456000000001.ZPF", "1234567890123456000000002.ZPF", true},
        {"1234567890123457000000001.ZPF", "1234567890123456999999999.ZPF", false},
        {"file.ZPF", "file.zpf", false},  // equal: suffixes compare in upper case
        {"file.zpf", "file.ZPF", false},
        {"abc.ZPF", "abd.ZPF", true},
        {"Song.ZPF", "7.ZPF", false},
    };
    for (const Case &c : cases)
        EXPECT_EQ(proxy.fileNameCompare(c.a, c.b), c.less) << c.a.toStdString() << " < " << c.b.toStdString();
}

TEST(NaturalOrder, NewNameKeepsTheExtension)
{
    struct Case {
        QString typed, expected;
    } const cases[] = {
        {"B", "B.ZPF"},
        {"B.zpf", "B.zpf"},
        {"B.ZPF", "B.ZPF"},
        {"B.txt", "B.txt.ZPF"},
    };
    for (const Case &c : cases)
        EXPECT_EQ(LocalTreeViewDelegate::newFileName(QStringLiteral("A.ZPF"), c.typed), c.expected);
}

// A computer list over a temporary data folder, showing the arpeggio category.
class LocalListTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_dir.isValid());
        m_list.setDragDropMode(QAbstractItemView::DragDrop);
        m_list.setSelectionMode(QAbstractItemView::ExtendedSelection);
        m_list.setSortingEnabled(true);  // as the form does: the list then reads ascending
        m_list.resize(400, 300);
        m_list.show();
    }

    QStringList shownNames() const
    {
        QStringList names;
        for (int row = 0; row < m_list.model()->rowCount(); ++row)
            names.append(m_list.model()->index(row, 0).data().toString());
        return names;
    }
    QStringList folderNames() const { return QDir(m_dir.path()).entryList(QDir::Files, QDir::Name); }
    void selectRow(int row)
    {
        m_list.selectionModel()->select(m_list.model()->index(row, 0),
                                        QItemSelectionModel::Select | QItemSelectionModel::Rows);
    }

    zqtest::LibrarianFolder m_dir;
    PcTreeView m_list;
    zqtest::MessageBoxRecorder m_boxes;
};

TEST_F(LocalListTest, ListsTheCategorysFilesInNaturalOrder)
{
    m_list.reload(data::arpeggioDataCategory());
    EXPECT_EQ(shownNames(), QStringList{"No File"});
    EXPECT_FALSE(m_list.model()->index(0, 0).flags() & Qt::ItemIsSelectable);

    for (const char *name : {"10.ZAR", "2.zar", "010.ZAR", "x.ZPF", "b.ZAR"})
        writeFile(m_dir.filePath(QString::fromLatin1(name)), "12345");
    QDir(m_dir.path()).mkdir(QStringLiteral("folder.ZAR"));
    m_list.reload();
    EXPECT_EQ(shownNames(), (QStringList{"2.zar", "010.ZAR", "10.ZAR", "b.ZAR"}));
    EXPECT_EQ(m_list.model()->index(0, 1).data().toString(), m_list.dataSizeString(5));
    EXPECT_EQ(m_list.model()->index(0, 1).data(LocalTreeViewSortFilterProxyModel::SizeRole).toLongLong(), 5);
}

// The list's sorting proxy, counting the comparisons of its sorts.
class CountingProxy : public LocalTreeViewSortFilterProxyModel
{
public:
    mutable qint64 comparisons = 0;

protected:
    bool lessThan(const QModelIndex &left, const QModelIndex &right) const override
    {
        ++comparisons;
        return LocalTreeViewSortFilterProxyModel::lessThan(left, right);
    }
};

// A reload of a large folder fills the list and sorts it once: a merge sort of n rows
// compares at most n * ceil(log2 n) times (140,000 for 10,000 rows), where sorting anew
// for every row added or value set took millions.
TEST_F(LocalListTest, TenThousandFilesAreSortedOnce)
{
    constexpr int count = 10000;
    for (int i = 0; i < count; ++i) {
        // Leading numbers with and without zeros, names without one, both extension cases.
        QString name;
        switch (i % 3) {
        case 0:
            name = QString::number((i * 7919) % count) + QStringLiteral(" Take");
            break;
        case 1:
            name = QStringLiteral("00") + QString::number(i % 500) + QLatin1Char('_') + QString::number(i);
            break;
        default:
            name = QStringLiteral("Song ") + QString::number(i);
        }
        QFile file(m_dir.filePath(name + (i % 2 ? QStringLiteral(".ZAR") : QStringLiteral(".zar"))));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    }
    // The counting proxy replaces the list's own, sorted by the header's indicator as it was.
    auto *proxy = new CountingProxy;
    proxy->setParent(&m_list);
    proxy->setSourceModel(m_list.sourceModel());
    std::unique_ptr<QAbstractItemModel> replaced(m_list.model());
    m_list.setModel(proxy);
    replaced.reset();

    for (int reload = 0; reload < 2; ++reload) {
        SCOPED_TRACE(reload);
        proxy->comparisons = 0;
        m_list.reload(data::arpeggioDataCategory());
        EXPECT_LE(proxy->comparisons, 140000);
        EXPECT_GE(proxy->comparisons, count - 1);
        const QStringList names = shownNames();
        ASSERT_EQ(names.size(), count);
        for (int row = 1; row < count; ++row)
            ASSERT_FALSE(proxy->fileNameCompare(names.at(row), names.at(row - 1))) << row;
    }
}

TEST_F(LocalListTest, RenamesInPlaceKeepingTheExtension)
{
    writeFile(m_dir.filePath(QStringLiteral("A.ZAR")), "a");
    writeFile(m_dir.filePath(QStringLiteral("Taken.ZAR")), "t");
    m_list.reload(data::arpeggioDataCategory());
    QSignalSpy renamed(&m_list, &gui::LocalTreeView::fileRenamed);
    struct Case {
        QString typed;
        QString expectedFile;  // the A file's name afterwards
    } const cases[] = {
        {"sub/B", "A.ZAR"},  // a folder in the name
        {"../B", "A.ZAR"},  {"Taken", "A.ZAR"},  // an existing name is never replaced
        {"B", "B.ZAR"},     {"C.txt", "C.txt.ZAR"},
    };
    QString current = QStringLiteral("A.ZAR");
    for (const Case &c : cases) {
        const int row = int(shownNames().indexOf(current));
        ASSERT_GE(row, 0);
        QLineEdit editor;
        editor.setText(c.typed);
        m_list.itemDelegate()->setModelData(&editor, m_list.model(), m_list.model()->index(row, 0));
        EXPECT_TRUE(QFile::exists(m_dir.filePath(c.expectedFile))) << c.typed.toStdString();
        EXPECT_TRUE(QFile::exists(m_dir.filePath(QStringLiteral("Taken.ZAR"))));
        current = c.expectedFile;
    }
    EXPECT_EQ(renamed.count(), 2);
    EXPECT_EQ(folderNames(), (QStringList{"C.txt.ZAR", "Taken.ZAR"}));
}

TEST_F(LocalListTest, DeletesToTheTrashAndReselects)
{
    for (const char *name : {"1.ZAR", "2.ZAR", "3.ZAR"})
        writeFile(m_dir.filePath(QString::fromLatin1(name)), "x");
    m_list.reload(data::arpeggioDataCategory());
    QSignalSpy deleted(&m_list, &gui::LocalTreeView::fileDeleted);
    selectRow(1);
    m_list.sendToTrash();
    EXPECT_EQ(folderNames(), (QStringList{"1.ZAR", "3.ZAR"}));
    EXPECT_EQ(shownNames(), (QStringList{"1.ZAR", "3.ZAR"}));
    EXPECT_EQ(deleted.count(), 1);
    EXPECT_EQ(m_list.selectionModel()->currentIndex().row(), 1)
        << "the row of the deleted file is current again";
    // In the desktop trash of the (temporary) user, not gone.
    const QString trash =
        QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) + "/Trash/files";
    EXPECT_TRUE(QFile::exists(trash + "/2.ZAR"));

    m_list.clearSelection();
    EXPECT_FALSE(m_list.deleteSelectedFile());
    m_list.sendToTrash();
    EXPECT_EQ(deleted.count(), 2) << "announced even when nothing was selected";
}

// Listed in the background, a reload changes nothing until the listing is ready, then
// fills the same rows in the same order as a reload on the spot, and says so; deleting a
// file still selects the row that took its place.
TEST_F(LocalListTest, ListsInTheBackgroundAndFillsWhenReady)
{
    for (const char *name : {"10.ZAR", "2.zar", "010.ZAR", "x.ZPF", "b.ZAR"})
        writeFile(m_dir.filePath(QString::fromLatin1(name)), "12345");
    m_list.reload(data::arpeggioDataCategory());
    const QStringList onTheSpot = shownNames();
    ASSERT_EQ(onTheSpot, (QStringList{"2.zar", "010.ZAR", "10.ZAR", "b.ZAR"}));

    m_list.setListingInBackground(true);
    writeFile(m_dir.filePath(QStringLiteral("3.ZAR")), "123");
    QSignalSpy reloaded(&m_list, &gui::LocalTreeView::reloaded);
    m_list.reload();
    EXPECT_TRUE(m_list.isListing());
    EXPECT_EQ(shownNames(), onTheSpot) << "nothing changes before the listing is ready";
    ASSERT_TRUE(QTest::qWaitFor([this] { return !m_list.isListing(); }, 60000));
    EXPECT_EQ(reloaded.count(), 1);
    EXPECT_EQ(shownNames(), (QStringList{"2.zar", "3.ZAR", "010.ZAR", "10.ZAR", "b.ZAR"}));
    EXPECT_EQ(m_list.model()->index(1, 1).data(LocalTreeViewSortFilterProxyModel::SizeRole).toLongLong(), 3);
    EXPECT_EQ(m_list.dataCategory(), data::arpeggioDataCategory());

    selectRow(1);
    m_list.sendToTrash();
    EXPECT_EQ(shownNames(), (QStringList{"2.zar", "010.ZAR", "10.ZAR", "b.ZAR"}));
    EXPECT_EQ(m_list.selectionModel()->currentIndex().row(), 1);
    EXPECT_FALSE(m_list.isListing());
}

// Listed on the spot or in the background, the list shows the category's regular files
// and links to them, whatever the case of the extension; hidden files, folders, broken
// links, pipes and other categories' files stay out.
TEST_F(LocalListTest, ListsRegularFilesAndLinksToThemOnly)
{
    for (const char *name : {"a.ZAR", "b.zar", ".hidden.ZAR", "c.ZARX", "d.ZPF", "ZAR"})
        writeFile(m_dir.filePath(QString::fromLatin1(name)), "12345");
    QDir folder(m_dir.path());
    ASSERT_TRUE(folder.mkdir(QStringLiteral("folder.ZAR")));
    ASSERT_TRUE(
        QFile::link(m_dir.filePath(QStringLiteral("a.ZAR")), m_dir.filePath(QStringLiteral("link.ZAR"))));
    ASSERT_TRUE(
        QFile::link(m_dir.filePath(QStringLiteral("gone")), m_dir.filePath(QStringLiteral("broken.ZAR"))));
    ASSERT_EQ(mkfifo(QFile::encodeName(m_dir.filePath(QStringLiteral("pipe.ZAR"))).constData(), 0600), 0);
    for (const bool background : {false, true}) {
        SCOPED_TRACE(background ? "in the background" : "on the spot");
        m_list.setListingInBackground(background);
        m_list.reload(data::arpeggioDataCategory());
        ASSERT_TRUE(QTest::qWaitFor([this] { return !m_list.isListing(); }, 60000));
        EXPECT_EQ(shownNames(), (QStringList{"a.ZAR", "b.zar", "link.ZAR"}));
        for (int row = 0; row < m_list.model()->rowCount(); ++row)
            EXPECT_EQ(
                m_list.model()->index(row, 1).data(LocalTreeViewSortFilterProxyModel::SizeRole).toLongLong(),
                5);
    }
}

// A listing overtaken by a later reload never fills the list, whether the later one is
// listed in the background too or filled on the spot.
TEST_F(LocalListTest, ABackgroundListingOvertakenByALaterReloadIsDropped)
{
    writeFile(m_dir.filePath(QStringLiteral("Arp.ZAR")), "x");
    writeFile(m_dir.filePath(QStringLiteral("Perf.ZPF")), "x");
    m_list.setListingInBackground(true);
    const auto settle = [this] {
        // Every listing has reported (its watcher is gone) and the last one filled.
        return QTest::qWaitFor(
            [this] { return !m_list.isListing() && m_list.findChildren<QFutureWatcherBase *>().isEmpty(); },
            60000);
    };
    QSignalSpy reloaded(&m_list, &gui::LocalTreeView::reloaded);
    m_list.reload(data::arpeggioDataCategory());
    m_list.reload(data::patchDataCategory());
    ASSERT_TRUE(settle());
    EXPECT_EQ(reloaded.count(), 1);
    EXPECT_EQ(shownNames(), QStringList{"Perf.ZPF"});

    m_list.reload(data::arpeggioDataCategory());
    m_list.reload(QFileInfoList{QFileInfo(m_dir.filePath(QStringLiteral("Perf.ZPF")))}, QIcon());
    ASSERT_TRUE(settle());
    EXPECT_EQ(reloaded.count(), 2);
    EXPECT_EQ(shownNames(), QStringList{"Perf.ZPF"});
}

// A list closed while its folder is being listed is never touched by the listing.
TEST(LocalListLifetime, AListGoneBeforeItsListingIsReadyIsLeftAlone)
{
    zqtest::LibrarianFolder dir;
    ASSERT_TRUE(dir.isValid());
    for (int i = 0; i < 200; ++i)
        writeFile(dir.filePath(QString::number(i) + QStringLiteral(".ZAR")), "x");
    for (int round = 0; round < 5; ++round) {
        auto list = std::make_unique<PcTreeView>();
        list->setListingInBackground(true);
        list->reload(data::arpeggioDataCategory());
        ASSERT_TRUE(list->isListing());
        list.reset();
        QThreadPool::globalInstance()->waitForDone(10000);
        QCoreApplication::sendPostedEvents();
    }
}

// A list closed while its listing still runs waits for the listing before its watcher
// goes: the listing thread may still be handing its result over to the watcher's share.
TEST(LocalListLifetime, AListClosedDuringItsListingWaitsForIt)
{
    zqtest::LibrarianFolder dir;
    ASSERT_TRUE(dir.isValid());
    writeFile(dir.filePath(QStringLiteral("a.ZAR")), "x");
    std::atomic<bool> started{false};
    std::atomic<bool> ended{false};
    gui::LocalTreeView::setListingStartHook([&] {
        started = true;
        QThread::msleep(300);
        ended = true;
    });
    const std::shared_ptr<void> unhook(nullptr, [](void *) { gui::LocalTreeView::setListingStartHook({}); });
    auto list = std::make_unique<PcTreeView>();
    list->setListingInBackground(true);
    list->reload(data::arpeggioDataCategory());
    ASSERT_TRUE(QTest::qWaitFor([&] { return started.load(); }, 60000));
    list.reset();
    EXPECT_TRUE(ended) << "the list went while its listing was held back";
    QThreadPool::globalInstance()->waitForDone(10000);
    QCoreApplication::sendPostedEvents();
}

// The start lists the folder ahead of announcing the category: the announcement that
// follows takes that listing, and only that one reload.
TEST_F(LocalListTest, AReloadAheadTakesTheNextReloadOfItsCategory)
{
    writeFile(m_dir.filePath(QStringLiteral("Arp.ZAR")), "x");
    m_list.setListingInBackground(true);
    QSignalSpy reloaded(&m_list, &gui::LocalTreeView::reloaded);
    const auto settle = [this] {
        return QTest::qWaitFor(
            [this] { return !m_list.isListing() && m_list.findChildren<QFutureWatcherBase *>().isEmpty(); },
            60000);
    };
    m_list.reloadAhead(data::arpeggioDataCategory());
    m_list.reload(data::arpeggioDataCategory());
    ASSERT_TRUE(settle());
    EXPECT_EQ(reloaded.count(), 1);
    EXPECT_EQ(shownNames(), QStringList{"Arp.ZAR"});

    // Taken once: the next reload lists again.
    writeFile(m_dir.filePath(QStringLiteral("Later.ZAR")), "x");
    m_list.reload(data::arpeggioDataCategory());
    ASSERT_TRUE(settle());
    EXPECT_EQ(reloaded.count(), 2);
    EXPECT_EQ(shownNames(), (QStringList{"Arp.ZAR", "Later.ZAR"}));

    // Another category's reload is not taken.
    writeFile(m_dir.filePath(QStringLiteral("Perf.ZPF")), "x");
    m_list.reloadAhead(data::arpeggioDataCategory());
    m_list.reload(data::patchDataCategory());
    ASSERT_TRUE(settle());
    EXPECT_EQ(shownNames(), QStringList{"Perf.ZPF"});
    EXPECT_EQ(m_list.dataCategory(), data::patchDataCategory());
}

TEST_F(LocalListTest, FilesFromOtherApplicationsAreCopiedWhenTheyAreDataFiles)
{
    QTemporaryDir outside;
    const QStringList names{"Song.ZPF", "Pack.zpk", "notes.txt", "Arp.ZAR"};
    QList<QUrl> urls;
    for (const QString &name : names) {
        writeFile(outside.filePath(name), name.toLatin1());
        urls.append(QUrl::fromLocalFile(outside.filePath(name)));
    }
    writeFile(m_dir.filePath(QStringLiteral("Song.ZPF")), "older");
    m_list.reload(data::arpeggioDataCategory());

    QMimeData textOnly;
    textOnly.setUrls({QUrl::fromLocalFile(outside.filePath("notes.txt"))});
    EXPECT_FALSE(sendDrag(m_list.viewport(), DragStep::Enter, QPoint(10, 10), &textOnly));

    QMimeData drop;
    drop.setUrls(urls);
    EXPECT_TRUE(sendDrag(m_list.viewport(), DragStep::Enter, QPoint(10, 10), &drop));
    EXPECT_TRUE(sendDrag(m_list.viewport(), DragStep::Move, QPoint(10, 10), &drop));
    EXPECT_TRUE(sendDrag(m_list.viewport(), DragStep::Drop, QPoint(10, 10), &drop));
    EXPECT_EQ(folderNames(), (QStringList{"Arp.ZAR", "Pack.zpk", "Song(2).ZPF", "Song.ZPF"}));
    EXPECT_EQ(zqtest::readFile(m_dir.filePath("Song.ZPF")), "older");
    EXPECT_EQ(shownNames(), QStringList{"Arp.ZAR"});
}

TEST_F(LocalListTest, DragsOutFilePathsAndUrls)
{
    for (const char *name : {"1.ZAR", "2.ZAR"})
        writeFile(m_dir.filePath(QString::fromLatin1(name)), "x");
    m_list.reload(data::arpeggioDataCategory());
    selectRow(0);
    selectRow(1);
    QSignalSpy selected(&m_list, &gui::LocalTreeView::selected);
    std::unique_ptr<data::MimeData> payload(
        m_list.createMimeData(m_list.selectionModel()->selectedIndexes()));
    EXPECT_EQ(payload->m_filePaths, (QStringList{m_dir.filePath("1.ZAR"), m_dir.filePath("2.ZAR")}));
    EXPECT_EQ(payload->urls().size(), 2);
    EXPECT_EQ(payload->urls().first(), QUrl::fromLocalFile(m_dir.filePath("1.ZAR")));
    EXPECT_EQ(payload->m_category, data::arpeggioDataCategory());
    EXPECT_FALSE(m_list.getDragPixmap({}).isNull());

    // Another computer list's payload carries no areas: dropping it does nothing.
    PcTreeView other;
    other.setDragDropMode(QAbstractItemView::DragDrop);
    other.reload(data::arpeggioDataCategory());
    other.show();
    EXPECT_TRUE(sendDrag(other.viewport(), DragStep::Enter, QPoint(5, 5), payload.get()));
    sendDrag(other.viewport(), DragStep::Drop, QPoint(5, 5), payload.get());
    EXPECT_EQ(folderNames(), (QStringList{"1.ZAR", "2.ZAR"}));
}

}  // namespace

namespace {

// The package list shows the files whose names end in ".ZPK" in any case, and no folder
// or other file; every row under the package icon.
TEST(DataPackageFileTreeViewTest, ListsPackageFilesOfAnyCaseUnderThePackageIcon)
{
    zqtest::LibrarianFolder dir;
    ASSERT_TRUE(dir.isValid());
    for (const char *name : {"Live.ZPK", "old.zpk", "Mixed.Zpk", "song.ZPF", "notes.ZPK.txt", "ZPK"})
        writeFile(dir.filePath(QString::fromLatin1(name)), "x");
    ASSERT_TRUE(QDir(dir.path()).mkdir(QStringLiteral("Folder.ZPK")));
    gui::DataPackageFileTreeView list;
    list.reload();
    QStringList names;
    const QImage packageIcon = QIcon(QStringLiteral(":/images/package.png")).pixmap(24, 24).toImage();
    ASSERT_FALSE(packageIcon.isNull());
    for (int row = 0; row < list.model()->rowCount(); ++row) {
        const QModelIndex index = list.model()->index(row, 0);
        names << index.data().toString();
        const QIcon icon = index.data(Qt::DecorationRole).value<QIcon>();
        EXPECT_EQ(icon.pixmap(24, 24).toImage(), packageIcon) << names.last().toStdString();
    }
    names.sort();
    EXPECT_EQ(names, (QStringList{"Live.ZPK", "Mixed.Zpk", "old.zpk"}));
}

}  // namespace
