/*
 * Exercises the folder-level helpers: numbered and random unique names, copying into a folder,
 * cleaning a folder, the per-user temporary folder, disk space figures, memory card discovery and
 * the numbered keyboard area list. The Folder fixture gives each test a fresh temporary directory
 * plus helpers to write, read and list entries in it. Table-driven tests build a separate
 * QTemporaryDir per case, so one case's files never affect the next. The temporary-folder and
 * settings tests touch process-wide state and restore it before they end.
 */
#include "base/common.h"
#include "base/directorymanager.h"
#include "base/diskinformation.h"
#include "base/keyboardareadatalist.h"
#include "base/sdcarddirectory.h"
#include "base/sdcardvolumename.h"
#include "base/settings.h"
#include "testenvironment.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using kyv::vyro::data::Common;
using kyv::vyro::data::KeyboardAreaData;
using kyv::vyro::data::KeyboardAreaDataList;
using kyv::vyro::etc::DirectoryManager;
using kyv::vyro::etc::DiskInformation;
using kyv::vyro::etc::SdCardDirectory;
using kyv::vyro::etc::SdCardVolumeName;
using kyv::vyro::etc::Settings;

namespace {

// Each test gets its own QTemporaryDir, removed with the fixture, so paths from path() are valid
// only inside that test.
class Folder : public ::testing::Test
{
protected:
    QString path(const QString &name) const { return m_dir.filePath(name); }
    QDir dir() const { return QDir(m_dir.path()); }

    // Parent folders are made first so nested names such as "sub/deeper/c.txt" work; a failed
    // ASSERT here only leaves this helper, and the calling test goes on.
    void write(const QString &name, const QByteArray &bytes = "x")
    {
        const QString p = path(name);
        QDir().mkpath(QFileInfo(p).absolutePath());
        QFile f(p);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
    }
    QByteArray read(const QString &name) const
    {
        QFile f(path(name));
        // A missing file reads as "<missing>" rather than empty, so a check that a file is empty
        // cannot pass on a file that was never made.
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
    }
    QStringList names(const QString &sub = QString()) const
    {
        // Hidden and system entries are included and the list is sorted by name, so dotfiles and
        // special entries show up in a fixed order.
        return QDir(path(sub)).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                                         QDir::Name);
    }

    QTemporaryDir m_dir;
};

// With create false, the path and name forms must pick the same name without touching the folder.
// A number is added only when the plain name is taken, and numbering starts at 2: with only
// "Song(2).ZPF" present the plain "Song.ZPF" is still free.
TEST_F(Folder, NumberedUniqueNames)
{
    struct Case {
        QStringList files, folders, links;
        const char *expected;
    } const cases[] = {
        {{}, {}, {}, "Song.ZPF"},
        {{"Song.ZPF", "Song(2).ZPF"}, {}, {}, "Song(3).ZPF"},
        {{"Song(2).ZPF"}, {}, {}, "Song.ZPF"},
        {{"Song.ZPF", "Song(3).ZPF"}, {}, {}, "Song(2).ZPF"},  // the first gap wins
        {{}, {"Song.ZPF"}, {}, "Song(2).ZPF"},                 // a folder takes the name too
        {{}, {}, {"Song.ZPF"}, "Song(2).ZPF"},                 // and so does a dangling link
        {{"song.ZPF"}, {}, {}, "Song.ZPF"},                    // names compare by case here
    };
    for (const Case &c : cases) {
        QTemporaryDir d;
        for (const QString &f : c.files)
            QFile(d.filePath(f)).open(QIODevice::WriteOnly);
        for (const QString &f : c.folders)
            QDir(d.path()).mkdir(f);
        // The link points at a path that does not exist, so only the link's own name occupies the
        // folder.
        for (const QString &f : c.links)
            QFile::link(d.filePath(QStringLiteral("nowhere")), d.filePath(f));
        const DirectoryManager dm(d.path());
        // The listing taken before the calls is compared afterwards to prove nothing was created.
        const QString before = QDir(d.path()).entryList(QDir::AllEntries | QDir::System).join('|');
        EXPECT_EQ(dm.getUniqueFilePath(QStringLiteral("Song"), QStringLiteral(".ZPF"), false),
                  QDir(d.path()).absoluteFilePath(QLatin1String(c.expected)));
        EXPECT_EQ(dm.getUniqueFileName(QStringLiteral("Song"), QStringLiteral(".ZPF"), false), QLatin1String(c.expected));
        EXPECT_EQ(QDir(d.path()).entryList(QDir::AllEntries | QDir::System).join('|'), before)
            << "create false writes nothing";
    }
}

// With create true each call reserves its name as an empty file, so three calls after "Song.ZPF"
// yield 2, 3 and 4. The reserved files must read back empty and the existing file must keep its
// content.
TEST_F(Folder, ReservingCreatesEmptyFilesAndKeepsExistingOnes)
{
    write(QStringLiteral("Song.ZPF"), "keep me");
    const DirectoryManager dm(dir());
    QStringList got;
    for (int i = 0; i < 3; ++i)
        got << QFileInfo(dm.getUniqueFilePath(QStringLiteral("Song"), QStringLiteral(".ZPF"), true)).fileName();
    EXPECT_EQ(got, (QStringList{"Song(2).ZPF", "Song(3).ZPF", "Song(4).ZPF"}));
    for (const QString &name : got)
        EXPECT_EQ(read(name), QByteArray());
    EXPECT_EQ(read(QStringLiteral("Song.ZPF")), QByteArray("keep me"));
}

// The prefix is upper-cased, and hex digits fill the name up to eight characters: "_" gets 7
// digits, "" gets 8, "AB" gets 6 and "ABCDEFG" gets 1. A file exists afterwards only when create
// is true.
TEST_F(Folder, RandomNames)
{
    struct Case {
        const char *extension, *prefix, *pattern;
    } const cases[] = {
        {"WV7", "_", "^_[0-9A-F]{7}\\.WV7$"},
        {"tmp", "", "^[0-9A-F]{8}\\.tmp$"},
        {"dummy", "ab", "^AB[0-9A-F]{6}\\.dummy$"},
        {"x", "abcdefg", "^ABCDEFG[0-9A-F]\\.x$"},
    };
    const DirectoryManager dm(dir());
    for (const Case &c : cases) {
        for (bool create : {false, true}) {
            const QString p = dm.getRandomUniqueFilePath(QLatin1String(c.extension), create, QLatin1String(c.prefix));
            const QFileInfo info(p);
            EXPECT_EQ(info.absolutePath(), dir().absolutePath());
            EXPECT_TRUE(QRegularExpression(QLatin1String(c.pattern)).match(info.fileName()).hasMatch())
                << info.fileName().toStdString();
            EXPECT_EQ(info.exists(), create);
        }
        EXPECT_TRUE(QRegularExpression(QLatin1String(c.pattern))
                        .match(dm.getRandomUniqueFileName(QLatin1String(c.extension), false, QLatin1String(c.prefix)))
                        .hasMatch());
    }
}

// "LongPrefix" is ten characters, past the eight-character target, so the first name has no digits
// at all. The later call must still find a different free name.
TEST_F(Folder, RandomNamesEndForAnyPrefixLength)
{
    const DirectoryManager dm(dir());
    // A prefix that leaves no room for random digits still finds a free name once its
    // plain form is taken; so does a one-digit random part once all sixteen are taken.
    const QString first = dm.getRandomUniqueFileName(QStringLiteral("tmp"), true, QStringLiteral("LongPrefix"));
    EXPECT_EQ(first, QStringLiteral("LONGPREFIX.tmp"));
    const QString second = dm.getRandomUniqueFileName(QStringLiteral("tmp"), true, QStringLiteral("LongPrefix"));
    EXPECT_NE(second, first);
    EXPECT_TRUE(second.startsWith(QStringLiteral("LONGPREFIX")));

    // Range-for over the QByteArray yields the sixteen hex characters without the terminator, so
    // every one-digit name for "ABCDEFG" is taken and the next name needs at least two digits.
    for (const char digit : QByteArray("0123456789ABCDEF"))
        write(QStringLiteral("ABCDEFG%1.x").arg(QLatin1Char(digit)));
    const QString crowded = dm.getRandomUniqueFileName(QStringLiteral("x"), true, QStringLiteral("abcdefg"));
    EXPECT_TRUE(QRegularExpression(QStringLiteral("^ABCDEFG[0-9A-F]{2,}\\.x$")).match(crowded).hasMatch())
        << crowded.toStdString();
}

// The number goes after the first dot-separated part of the source name: "a.b.ZPF" becomes
// "a(2).b.ZPF", and "README", which has no dot, becomes "README(2)".
TEST_F(Folder, CopyKeepsTheWholeName)
{
    struct Case {
        const char *source;
        QStringList present;  // already in the target folder
        const char *expected;
    } const cases[] = {
        {"Song.ZPF", {}, "Song.ZPF"},
        {"Song.ZPF", {"Song.ZPF", "Song(2).ZPF"}, "Song(3).ZPF"},
        {"My.Song.ZPF", {}, "My.Song.ZPF"},
        {"a.b.ZPF", {"a.b.ZPF"}, "a(2).b.ZPF"},
        {"README", {}, "README"},
        {"README", {"README"}, "README(2)"},
    };
    for (const Case &c : cases) {
        QTemporaryDir source, target;
        const QString src = source.filePath(QLatin1String(c.source));
        QFile f(src);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("new");
        f.close();
        for (const QString &p : c.present) {
            QFile old(target.filePath(p));
            ASSERT_TRUE(old.open(QIODevice::WriteOnly));
            old.write("old");
        }
        EXPECT_TRUE(DirectoryManager::copyFile(src, QDir(target.path()))) << c.source;
        QFile copy(target.filePath(QLatin1String(c.expected)));
        ASSERT_TRUE(copy.open(QIODevice::ReadOnly)) << c.expected;
        EXPECT_EQ(copy.readAll(), QByteArray("new"));
        // The file count proves exactly one file was added and nothing existing was overwritten.
        EXPECT_EQ(QDir(target.path()).entryList(QDir::Files).size(), c.present.size() + 1);
        for (const QString &p : c.present) {
            QFile old(target.filePath(p));
            ASSERT_TRUE(old.open(QIODevice::ReadOnly));
            EXPECT_EQ(old.readAll(), QByteArray("old")) << "existing files stay";
        }
    }
}

// A folder as the source, a missing source and a missing target folder each return false. The
// target stays empty, and the missing target is not created.
TEST_F(Folder, CopyRefusals)
{
    write(QStringLiteral("src/file.ZPF"));
    QDir().mkpath(path(QStringLiteral("src/folder.ZPF")));
    QDir().mkpath(path(QStringLiteral("target")));
    const QDir target(path(QStringLiteral("target")));
    EXPECT_FALSE(DirectoryManager::copyFile(path(QStringLiteral("src/folder.ZPF")), target));
    EXPECT_FALSE(DirectoryManager::copyFile(path(QStringLiteral("src/missing.ZPF")), target));
    EXPECT_FALSE(DirectoryManager::copyFile(path(QStringLiteral("src/file.ZPF")), QDir(path(QStringLiteral("none")))));
    EXPECT_TRUE(names(QStringLiteral("target")).isEmpty());
    EXPECT_FALSE(QFileInfo::exists(path(QStringLiteral("none"))));

    // The member forms: copyFileTo from the bound folder, copyFileFrom into it.
    const DirectoryManager src(path(QStringLiteral("src")));
    // copyFileTo takes a name relative to the manager's own folder.
    EXPECT_TRUE(src.copyFileTo(QStringLiteral("file.ZPF"), target));
    const DirectoryManager into(target);
    // The missing source adds nothing. The existing one becomes "file(2).ZPF" because copyFileTo
    // already placed "file.ZPF". It sorts first because '(' comes before '.'.
    into.copyFileFrom(QStringList{path(QStringLiteral("src/file.ZPF")), path(QStringLiteral("src/missing"))});
    EXPECT_EQ(names(QStringLiteral("target")), (QStringList{"file(2).ZPF", "file.ZPF"}));
}

// Plain files go, and so do folders whose whole content can go ("sub" with "deeper"). Dotfiles, a
// folder still holding a hidden file, and links stay, and the files the links point to are
// untouched.
TEST_F(Folder, CleanLeavesHiddenEntriesAndLinks)
{
    QTemporaryDir outside;
    QFile(outside.filePath(QStringLiteral("precious"))).open(QIODevice::WriteOnly);

    write(QStringLiteral("a.txt"));
    write(QStringLiteral("sub/b.txt"));
    write(QStringLiteral("sub/deeper/c.txt"));
    write(QStringLiteral("keep/.hidden"));
    write(QStringLiteral(".dotfile"));
    QFile::link(outside.path(), path(QStringLiteral("linkToFolder")));
    QFile::link(outside.filePath(QStringLiteral("precious")), path(QStringLiteral("linkToFile")));

    DirectoryManager::cleanDirectory(dir());
    EXPECT_EQ(names(), (QStringList{".dotfile", "keep", "linkToFile", "linkToFolder"}));
    EXPECT_EQ(names(QStringLiteral("keep")), QStringList{".hidden"});
    EXPECT_TRUE(QFile::exists(outside.filePath(QStringLiteral("precious")))) << "links are never followed";
}

TEST(TemporaryDirectory, PrivatePerUserFolder)
{
    // Cleaning first removes anything an earlier test left, so the non-existence checks below
    // hold.
    DirectoryManager::cleanTemporaryDirectory();
    const QDir tmp = DirectoryManager::getTemporaryDirectory();
    EXPECT_TRUE(tmp.absolutePath().startsWith(zqtest::fakeHome())) << "inside the runtime folder";
    EXPECT_EQ(tmp.dirName(), DirectoryManager::m_temporaryDirectoryName);
    EXPECT_FALSE(tmp.exists()) << "asking for it creates nothing";

    // Without the folder, a random temporary file is not created, but named all the same.
    const QString early = DirectoryManager::createTemporaryFile();
    EXPECT_TRUE(QRegularExpression(QStringLiteral("^[0-9A-F]{8}\\.tmp$")).match(QFileInfo(early).fileName()).hasMatch());
    EXPECT_FALSE(QFileInfo::exists(early));

    QTemporaryDir source;
    QFile f(source.filePath(QStringLiteral("Bass.ZTN")));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("tone");
    f.close();
    const DirectoryManager dm(source.path());
    // Only the file name of the argument counts; the result lands in the temporary folder, which
    // exists from here on.
    const QString copy = dm.createTemporaryFile(QStringLiteral("/any/folder/Bass.ZTN"));
    EXPECT_EQ(copy, tmp.absoluteFilePath(QStringLiteral("Bass.ZTN")));
    // 0x0077 covers every group and other bit of QFileDevice::Permissions, and all of them must be
    // clear.
    EXPECT_EQ(QFileInfo(tmp.absolutePath()).permissions() & 0x0077, QFileDevice::Permissions())
        << "only the owner may enter";
    // A second request for a name already in the folder returns an empty string, and so does a
    // source file missing from the manager's folder.
    EXPECT_EQ(dm.createTemporaryFile(QStringLiteral("Bass.ZTN")), QString()) << "the name is taken";
    EXPECT_EQ(dm.createTemporaryFile(QStringLiteral("Missing.ZTN")), QString());

    const QString random = DirectoryManager::createTemporaryFile();
    EXPECT_TRUE(QFileInfo(random).isFile());
    EXPECT_EQ(QFileInfo(random).absolutePath(), tmp.absolutePath());

    // Cleaning removes the folder itself, not only its content.
    DirectoryManager::cleanTemporaryDirectory();
    EXPECT_FALSE(tmp.exists());
}

// A real folder reports a positive total with available not above total, and a missing path
// reports zero for both. setQuery installs a function that fills the two figures; passing nullptr
// goes back to the real query, as the last check shows.
TEST(DiskInformationTest, ExistingMissingAndInjected)
{
    QTemporaryDir d;
    const DiskInformation here{QDir(d.path())};
    EXPECT_GT(here.m_totalBytes, 0u);
    EXPECT_LE(here.m_availableBytes, here.m_totalBytes);

    const DiskInformation missing{QDir(d.filePath(QStringLiteral("no/such/folder")))};
    EXPECT_EQ(missing.m_availableBytes, 0u);
    EXPECT_EQ(missing.m_totalBytes, 0u);

    DiskInformation::setQuery([](const QString &, quint64 *available, quint64 *total) {
        *available = 10;
        *total = 100;
        return true;
    });
    const DiskInformation injected{QDir(d.path())};
    // The stub is removed right after its single use, so the constructions below see the real disk
    // again.
    DiskInformation::setQuery(nullptr);
    EXPECT_EQ(injected.m_availableBytes, 10u);
    EXPECT_EQ(injected.m_totalBytes, 100u);
    EXPECT_EQ(DiskInformation{QDir(d.path())}.m_totalBytes, here.m_totalBytes);
}

// Under each root, only visible folders count, including links that resolve to folders. Plain
// files, hidden folders, dangling links and missing roots are skipped. A second path to a volume
// already listed is dropped, so "mnt/again" is left out after "media/CARD". The volume name of a
// linked card is the link's own name ("LINKED"), not its target's.
TEST_F(Folder, SdCardVolumesUnderMountRoots)
{
    for (const char *folder : {"media/NO NAME", "media/CARD", "media/.hidden", "mnt/usb", "elsewhere-card"})
        QDir().mkpath(path(QLatin1String(folder)));
    write(QStringLiteral("media/a-file"));
    QFile::link(path(QStringLiteral("elsewhere-card")), path(QStringLiteral("media/LINKED")));
    QFile::link(path(QStringLiteral("nowhere")), path(QStringLiteral("media/DANGLING")));
    QFile::link(path(QStringLiteral("media/CARD")), path(QStringLiteral("mnt/again")));  // the same volume

    const QList<QFileInfo> cards = SdCardDirectory::get(
        {path(QStringLiteral("media")), path(QStringLiteral("missing")), path(QStringLiteral("mnt"))});
    QStringList got;
    for (const QFileInfo &card : cards)
        got << SdCardVolumeName::get(card.absoluteFilePath());
    EXPECT_EQ(got, (QStringList{"CARD", "LINKED", "NO NAME", "usb"}));

    EXPECT_TRUE(SdCardDirectory::get({path(QStringLiteral("missing"))}).isEmpty());

    // Without arguments the mount folders come from the settings.
    Settings *settings = Settings::get();
    const QStringList saved = settings->m_sdCardMountRoots;
    settings->m_sdCardMountRoots = {path(QStringLiteral("mnt"))};
    const QList<QFileInfo> fromSettings = SdCardDirectory::get();
    settings->m_sdCardMountRoots = saved;
    // With "mnt" as the only root, "again" counts because "CARD" was not listed first.
    ASSERT_EQ(fromSettings.size(), 2);
    EXPECT_EQ(fromSettings[0].fileName(), QStringLiteral("again"));
    EXPECT_EQ(fromSettings[1].fileName(), QStringLiteral("usb"));
    // A root whose only content is files or nothing yields no cards.
    EXPECT_TRUE(SdCardDirectory::get({path(QStringLiteral("media/CARD"))}).isEmpty());
}

TEST(SdCardVolumeNameTest, LastComponent)
{
    EXPECT_EQ(SdCardVolumeName::get(QStringLiteral("/media/user/NO NAME")), QStringLiteral("NO NAME"));
    // A trailing slash is ignored when taking the last component.
    EXPECT_EQ(SdCardVolumeName::get(QStringLiteral("/mnt/card/")), QStringLiteral("card"));
}

TEST_F(Folder, CommonFolders)
{
    EXPECT_EQ(Common::musicDatDirName, QStringLiteral("MUSICDAT"));
    // setupDir creates every missing level of the path.
    const QDir made = Common::setupDir(path(QStringLiteral("x/y/z")));
    EXPECT_TRUE(made.exists());
}

// Only files named by a bare decimal index and matching a pattern fill an entry. "05.ZPF" does not
// land at 5, and the ".ZTN" file is ignored. An entry's name is the content before the first CRLF.
// The 25 in entry 5 is the length in bytes of the written content (7 + 2 + 16).
TEST_F(Folder, KeyboardAreasFromNumberedFiles)
{
    write(QStringLiteral("RemoteDir/5.ZPF"), "My Song\r\nrest of the data");
    write(QStringLiteral("RemoteDir/7.ZTN"), "other category");
    write(QStringLiteral("RemoteDir/05.ZPF"), "leading zero is another name");
    KeyboardAreaDataList list;
    // An upper index of 99 gives 100 entries, one for each index from 0 to 99.
    list.reload({QStringLiteral("*.ZPF")}, 99, path(QStringLiteral("RemoteDir")));
    ASSERT_EQ(list.size(), 100);
    for (int i = 0; i < list.size(); ++i) {
        if (i == 5)
            EXPECT_EQ(list[i], KeyboardAreaData(true, QStringLiteral("My Song"), 25));
        else
            EXPECT_EQ(list[i], KeyboardAreaData(false, QString(), 0)) << i;
    }

    // An upper index of -1 leaves the list empty.
    list.reload({QStringLiteral("*.ZPF")}, -1, path(QStringLiteral("RemoteDir")));
    EXPECT_TRUE(list.isEmpty());

    // A folder that does not exist is created, and the list still holds index + 1 empty entries.
    list.reload({QStringLiteral("*.ZDR")}, 1, path(QStringLiteral("NewRemote")));
    EXPECT_EQ(list.size(), 2);
    EXPECT_TRUE(QDir(path(QStringLiteral("NewRemote"))).exists()) << "the folder is created";
}

}  // namespace
