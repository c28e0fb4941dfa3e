// Set files, name lists and the editor settings' ini files where the user's folder holds
// something else: a FIFO, a folder, a link to a device, a file larger than any set.
#include "specialfiles.h"

#include "catalogue/psids.h"
#include "psdata/psdatacontainer.h"
#include "psdata/psdatalist.h"
#include "psdata/pstextfile.h"
#include "psdata/settings.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <sys/stat.h>

using namespace kyv::ted::data;
namespace PS = kyv::vyro::sysex::PS;

namespace {

enum class Kind { Fifo, LinkToFifo, Folder, LinkToDevZero, TooLarge };

struct KindCase {
    const char *what;
    Kind kind;
    bool writeTried;  // whether a save may be tried over it in a test
};

const KindCase kKinds[] = {
    {"a FIFO", Kind::Fifo, true},
    {"a link to a FIFO", Kind::LinkToFifo, true},
    {"a folder", Kind::Folder, true},
    {"a link to /dev/zero", Kind::LinkToDevZero, false},
    {"a file larger than any set or list", Kind::TooLarge, true},
};

bool make(Kind kind, const QString &path, QList<zqtest::SpecialFile> &fifos)
{
    switch (kind) {
    case Kind::Fifo:
        fifos.append({"fifo", path});
        return ::mkfifo(QFile::encodeName(path).constData(), 0600) == 0;
    case Kind::LinkToFifo:
        fifos.append({"fifo", path + QStringLiteral(".target")});
        return ::mkfifo(QFile::encodeName(path + QStringLiteral(".target")).constData(), 0600) == 0 &&
            QFile::link(path + QStringLiteral(".target"), path);
    case Kind::Folder:
        return QDir().mkpath(path);
    case Kind::LinkToDevZero:
        return QFile::link(QStringLiteral("/dev/zero"), path);
    case Kind::TooLarge: {
        QFile file(path);
        return file.open(QIODevice::WriteOnly) &&
            file.write(QByteArray(PsTextFile::MaxSetFileBytes + 1, '\n')) == PsTextFile::MaxSetFileBytes + 1;
    }
    }
    return false;
}

// A fingerprint of what is at path, without opening it: type and size.
QString shape(const QString &path)
{
    struct stat st;
    if (::lstat(QFile::encodeName(path).constData(), &st) != 0)
        return QStringLiteral("none");
    return QStringLiteral("%1/%2").arg(st.st_mode & S_IFMT).arg(S_ISREG(st.st_mode) ? qint64(st.st_size) : 0);
}

}  // namespace

// The readers refuse each thing before opening it, and the writers leave it as it was.
TEST(OutsideTextFiles, SetAndListFilesAreReadAndReplacedOnlyWhenTheyAreRegularFiles)
{
    int round = 0;
    for (const KindCase &c : kKinds) {
        SCOPED_TRACE(c.what);
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("x%1").arg(++round));
        QList<zqtest::SpecialFile> fifos;
        ASSERT_TRUE(make(c.kind, path, fifos));
        zqtest::FifoWatchdog watchdog(fifos);
        EXPECT_FALSE(PsTextFile::readRefusal(path, PsTextFile::MaxSetFileBytes).isEmpty());
        const QString before = shape(path);

        PsDataContainer set(PS::Tone);
        set.unlock();
        set.setData(55u, kyv::PsId::Tone::Level.id, {}, 0, false);
        const QMap<QString, QString> values = set.data();
        EXPECT_THROW(set.load(path, QStringLiteral("x"), PS::User, 0), QFile::FileError);
        EXPECT_EQ(set.data(), values) << "a refused load changes nothing";
        PsDataList list;
        list.names() = QStringList{QStringLiteral("Kept")};
        EXPECT_THROW(list.load(path), QFile::FileError);
        EXPECT_EQ(list.names(), QStringList{QStringLiteral("Kept")});
        if (c.writeTried) {
            EXPECT_THROW(set.save(path), QFile::FileError);
            EXPECT_THROW(list.save(path), QFile::FileError);
        }
        EXPECT_EQ(shape(path), before);
        watchdog.stop();
        EXPECT_FALSE(watchdog.fired()) << "a read blocked on the FIFO";
    }

    // A link to a regular file is read and written through, as before.
    QTemporaryDir dir;
    const QString real = dir.filePath(QStringLiteral("real.lst"));
    const QString link = dir.filePath(QStringLiteral("link.lst"));
    PsDataList list;
    list.names() = QStringList{QStringLiteral("A"), QStringLiteral("B")};
    list.save(real);
    ASSERT_TRUE(QFile::link(real, link));
    list.names().append(QStringLiteral("C"));
    list.save(link);
    PsDataList again;
    again.load(real);
    EXPECT_EQ(again.names(), (QStringList{"A", "B", "C"}));
    EXPECT_TRUE(QFileInfo(link).isSymLink());
}

// Either ini file of the settings may be something else than a file, or far larger than
// any settings file: it is neither read (its keys get their defaults, and nothing blocks)
// nor replaced, and the settings say so.
TEST(OutsideTextFiles, SettingsFilesThatAreNotRegularOrTooLargeAreNeitherReadNorReplaced)
{
    for (const bool userFile : {false, true}) {
        for (const KindCase &c : kKinds) {
            // The settings write their files: no link to a device comes near them, in case
            // a regression writes over it (as root it would replace the device).
            if (c.kind == Kind::LinkToDevZero)
                continue;
            SCOPED_TRACE(std::string(userFile ? "user ini is " : "main ini is ") + c.what);
            QTemporaryDir dir;
            const QString main = dir.filePath(QStringLiteral("ted.ini"));
            const QString user = dir.filePath(QStringLiteral("ted.user.ini"));
            {
                QFile plain(userFile ? main : user);
                ASSERT_TRUE(plain.open(QIODevice::WriteOnly));
                plain.write("[General]\nTone_PresetNumber=9\nToneSyncPart=4\n");
            }
            QList<zqtest::SpecialFile> fifos;
            if (c.kind == Kind::TooLarge) {
                // Settings keys over the bound; sparse, so that no blocks are written.
                QFile large(userFile ? user : main);
                ASSERT_TRUE(large.open(QIODevice::WriteOnly));
                large.write("[General]\nTone_PresetNumber=5\nToneSyncPart=5\n");
                large.close();
                ASSERT_TRUE(large.resize(Settings::MaxFileBytes + 1));
            } else {
                ASSERT_TRUE(make(c.kind, userFile ? user : main, fifos));
            }
            const QString before = shape(userFile ? user : main);
            zqtest::FifoWatchdog watchdog(fifos);
            {
                Settings settings(main, true);
                EXPECT_EQ(settings.mainIniPath(), main);
                EXPECT_EQ(settings.refusedFiles(), QStringList{userFile ? user : main});
                // The regular file is read; the other's keys have their defaults.
                if (userFile) {
                    EXPECT_EQ(settings[QStringLiteral("Tone_PresetNumber")].toInt(), 9);
                    EXPECT_EQ(settings[QStringLiteral("ToneSyncPart")].toInt(), 0);
                } else {
                    EXPECT_EQ(settings[QStringLiteral("Tone_PresetNumber")].toInt(), 426);
                    EXPECT_EQ(settings[QStringLiteral("ToneSyncPart")].toInt(), 4);
                }
                settings[QStringLiteral("ToneSyncPart")] = 7;
                settings.save();
            }
            EXPECT_EQ(shape(userFile ? user : main), before) << "replaced";
            watchdog.stop();
            EXPECT_FALSE(watchdog.fired()) << "a read blocked on the FIFO";
        }
    }
}
