/*
 * Tests CardAudioControlFile, the directory of audio files on a card, and its 32-byte
 * CardAudioInfo records. It covers the record layout and field limits, which names may become file
 * paths, and the plain and counted forms of the end-marker sentinel. It also covers loading and
 * saving whole directories, index helpers that split entries into play-only ones (types 1 and 2)
 * and recordable ones (type 0), unique display names, and deleting and saving through
 * SdAudioFileAttribute. CardFolder points SdAudioFileAttribute at a RecordingBackend, so attach
 * and detach calls are logged as strings instead of changing permissions.
 */
#include "files/cardaudiocontrolfile.h"
#include "files/sdaudiofileattribute.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include "cardtesthelpers.h"

#include <gtest/gtest.h>

using namespace kyv::vyro::file;
using kyv::vyro::etc::SdAudioFileAttribute;
using Error = AbstractFile::Error;

using zqtest::RecordingBackend;

namespace {

// Fixes the size at 1000 and the play time at 3, so cases differ only in name, type, display name
// and extension.
CardAudioInfo entry(const QString &name, int type, const QString &display, const QString &ext = QStringLiteral("WV7"))
{
    CardAudioInfo info;
    info.m_fileName = name;
    info.m_extension = ext;
    info.m_audioType = type;
    info.m_dataSize = 1000;
    info.m_playTime = 3;
    info.m_displayName = display;
    return info;
}

// The counted end marker is the plain sentinel with byte 20, the first of its last twelve 0xFF
// bytes, set to zero and byte 21 set to the count.
QByteArray counted(unsigned char count)
{
    QByteArray record = CardAudioInfoSentinel::sentinel073();
    record[20] = '\0';
    record[21] = char(count);
    return record;
}

class CardFolder : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_tmp.isValid());
        SdAudioFileAttribute::setBackend(&m_backend);
        m_dir = QDir(m_tmp.path());
    }
    // setBackend is static, so the recorder must be removed before m_backend is destroyed along
    // with the fixture.
    void TearDown() override { SdAudioFileAttribute::setBackend(nullptr); }

    void touch(const QString &name)
    {
        QFile f(m_dir.filePath(name));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        // One byte is enough, since only the file's existence matters to delete and cleanup.
        f.write("x");
    }

    QTemporaryDir m_tmp;
    QDir m_dir;
    RecordingBackend m_backend;
};

}  // namespace

TEST(CardAudioInfo, RecordLayoutAndShortFields)
{
    // A short name and a one-letter extension show how shorter fields are padded: NULs after the
    // name and extension, spaces after the display name.
    CardAudioInfo info = entry(QStringLiteral("_AB"), 2, QStringLiteral("PIANO"), QStringLiteral("W"));
    info.m_dataSize = 0x01020304;
    info.m_playTime = 61;
    const QByteArray record = info.toByteArray();
    // Layout traced below: bytes 0 to 7 name, 8 to 10 extension, 11 type, 12 to 15 size in
    // little-endian order (0x01020304 is stored as 04 03 02 01), 16 to 19 play time (61 is 0x3d),
    // 20 to 31 display name padded to twelve characters.
    ASSERT_EQ(record.size(), 32);
    EXPECT_EQ(record.left(8), QByteArray("_AB\0\0\0\0\0", 8));
    EXPECT_EQ(record.mid(8, 3), QByteArray("W\0\0", 3));
    EXPECT_EQ(quint8(record.at(11)), 2);
    EXPECT_EQ(record.mid(12, 4), QByteArray("\x04\x03\x02\x01", 4));
    EXPECT_EQ(record.mid(16, 4), QByteArray("\x3d\0\0\0", 4));
    EXPECT_EQ(record.mid(20), QByteArray("PIANO       "));

    CardAudioInfo back;
    ASSERT_TRUE(back.fromByteArray(record));
    EXPECT_EQ(back.m_fileName, QStringLiteral("_AB"));
    EXPECT_EQ(back.m_extension, QStringLiteral("W"));
    // The display name reads back with its padding, while the name and extension lose their
    // trailing NULs.
    EXPECT_EQ(back.m_displayName, QStringLiteral("PIANO       "));
    EXPECT_EQ(back.m_dataSize, 0x01020304);
    // A record one byte short of 32 is refused.
    EXPECT_FALSE(back.fromByteArray(record.left(31)));
}

// Validity is the record's own rule (fields fit, type 0 to 2); whether a name may
// become a path is a separate question that only the safe names pass.
TEST(CardAudioInfo, ValidRecordsAndSafeFileNames)
{
    // A valid record has a name of at most 8 characters, an extension of at most 3, a display name
    // of at most 12 and a type from 0 to 2; an invalid record serialises to an empty array. A name
    // is unsafe when it is empty, holds a slash, a backslash, a tab or DEL, or is a lone dot with
    // no extension; '*', ':' and Latin-1 letters pass.
    struct Case {
        const char *name;
        const char *ext;
        int type;
        const char *display;
        bool valid;
        bool safe;
    } cases[] = {
        {"_1A2B3C4", "WV7", 1, "PIANO", true, true},
        {"REC1", "WAV", 0, "", true, true},
        {"NOEXT", "", 2, "x", true, true},
        {"*", "WV7", 1, "star", true, true},
        {"A:B", "WV7", 1, "", true, true},
        {"\xC4RGER", "WV7", 1, "\xC4rger", true, true},
        {".", "WV7", 1, "", true, true},
        {"", "WV7", 1, "", true, false},
        {"", "", 0, "", true, false},
        {".", "", 1, "", true, false},
        {"../../ab", "WV7", 1, "", true, false},
        {"A/B", "WV7", 1, "", true, false},
        {"A\\B", "WV7", 1, "", true, false},
        {"A", "/..", 1, "", true, false},
        {"A\tB", "WV7", 1, "", true, false},
        {"A\x7F", "WV7", 1, "", true, false},
        {"TOOLONGNM", "WV7", 1, "", false, true},
        {"A", "WAVE", 1, "", false, true},
        {"A", "WV7", 1, "THIRTEEN CHRS", false, true},
        {"A", "WV7", 3, "", false, true},
        {"A", "WV7", -1, "", false, true},
        {"A", "WV7", 0xFF, "", false, true},
    };
    for (const Case &c : cases) {
        const CardAudioInfo info = entry(QString::fromLatin1(c.name), c.type, QString::fromLatin1(c.display),
                                         QString::fromLatin1(c.ext));
        EXPECT_EQ(info.verifyData(), c.valid) << c.name << "." << c.ext;
        EXPECT_EQ(info.toByteArray().isEmpty(), !c.valid) << c.name;
        EXPECT_EQ(info.hasSafeFileName(), c.safe) << c.name << "." << c.ext;
        // audioFilePath gives an empty path exactly for the names that hasSafeFileName refuses.
        EXPECT_EQ(CardAudioControlFile::audioFilePath(QDir::temp(), info).isEmpty(), !c.safe) << c.name;
        // Valid records round-trip with the file name intact, including Latin-1 bytes such as
        // 0xC4.
        if (c.valid) {
            CardAudioInfo back;
            ASSERT_TRUE(back.fromByteArray(info.toByteArray()));
            EXPECT_EQ(back.m_fileName, info.m_fileName) << c.name;
        }
    }
}

TEST(CardAudioInfoSentinel, FormsAndRecognition)
{
    const QByteArray plain = CardAudioInfoSentinel::sentinel073();
    // Plain form: twelve 0xFF bytes, eight zero bytes, twelve 0xFF bytes.
    EXPECT_EQ(plain, QByteArray(12, char(0xFF)) + QByteArray(8, '\0') + QByteArray(12, char(0xFF)));
    EXPECT_TRUE(CardAudioInfoSentinel::isSentinelData(plain));
    EXPECT_TRUE(CardAudioInfoSentinel::isSentinelData(counted(0)));
    EXPECT_TRUE(CardAudioInfoSentinel::isSentinelData(counted(99)));
    // Count 100 is already outside the counted form, which accepts 0 to 99.
    EXPECT_FALSE(CardAudioInfoSentinel::isSentinelData(counted(100)));
    QByteArray ffOther = plain;
    // Byte 20 left at 0xFF with a count in byte 21 is neither the plain form nor the counted form.
    ffOther[21] = 5;
    EXPECT_FALSE(CardAudioInfoSentinel::isSentinelData(ffOther));
    QByteArray changed = plain;
    changed[3] = 0;
    // Any other changed byte, or a 33rd byte, also means the data is not a sentinel.
    EXPECT_FALSE(CardAudioInfoSentinel::isSentinelData(changed));
    EXPECT_FALSE(CardAudioInfoSentinel::isSentinelData(plain + QByteArray(1, '\xFF')));

    const CardAudioInfoSentinel c150(CardAudioInfoSentinel::Counted, 150);
    // A counted sentinel built with 150 is clamped to 99.
    EXPECT_EQ(c150.recordableFileCount(), 99u);
    EXPECT_EQ(c150.data(), counted(99));
    // A sentinel built from bytes keeps their form and count.
    EXPECT_EQ(CardAudioInfoSentinel(counted(7)).data(), counted(7));
    EXPECT_EQ(CardAudioInfoSentinel(plain).format(), CardAudioInfoSentinel::Plain);
}

TEST(CardAudioControlFile, LoadCases)
{
    const QByteArray e1 = entry(QStringLiteral("REC1"), 0, QStringLiteral("REC1")).toByteArray();
    const QByteArray e2 = entry(QStringLiteral("_0000001"), 2, QStringLiteral("SONG")).toByteArray();
    QByteArray type3 = e2;
    type3[11] = 3;
    QByteArray typeFF = e2;
    typeFF[11] = char(0xFF);
    QByteArray counted100 = counted(100);
    QByteArray ffNotFF = CardAudioInfoSentinel::sentinel073();
    ffNotFF[21] = 1;
    // The eight characters of "../../ab" exactly fill the name field.
    QByteArray slip = e2;
    slip.replace(0, 8, "../../ab");
    // Names the keyboard may write that are no use as paths: still records.
    const auto named = [&](const QByteArray &name) {
        QByteArray r = e2;
        // Pads each name with NULs to the 8-byte field and writes it over the name in e2.
        r.replace(0, 8, name.leftJustified(8, '\0'));
        return r;
    };

    struct Case {
        const char *name;
        QByteArray bytes;
        Error::E result;
        int entries;
    } cases[] = {
        {"empty", QByteArray(), Error::None, 0},
        {"plain only", CardAudioInfoSentinel::sentinel073(), Error::None, 0},
        {"entries and counted 99", e1 + e2 + counted(99), Error::None, 2},
        {"counted 100 fails as an entry", e1 + counted100, Error::Format, 1},
        {"0xFF form with another count", ffNotFF, Error::Format, 0},
        {"records after the end marker", e1 + CardAudioInfoSentinel::sentinel073() + e2, Error::None, 1},
        {"no end marker", e1 + e2, Error::None, 2},
        {"33 bytes", CardAudioInfoSentinel::sentinel073() + QByteArray(1, '\0'), Error::Format, 0},
        {"type 3", e1 + type3, Error::Format, 1},
        {"type 0xFF", typeFF, Error::Format, 0},
        {"path in a name", e1 + slip + CardAudioInfoSentinel::sentinel073(), Error::None, 2},
        {"odd names", named("") + named(".") + named("*") + named("\xE9t\xE9") + named("a\x01") + e1,
         Error::None, 6},
    };
    // After a failed load, count() is the number of records read before the bad one, e.g. "type 3"
    // keeps e1 and reports 1. An empty input or a lone marker gives no entries and no error,
    // records after the marker are ignored, and a trailing partial record fails.
    for (const Case &c : cases) {
        CardAudioControlFile file;
        file.initialize();
        EXPECT_EQ(file.load(c.bytes), c.result) << c.name;
        EXPECT_EQ(file.count(), c.entries) << c.name;
    }
}

TEST(CardAudioControlFile, EndMarkerRoundTrips)
{
    CardAudioControlFile file;
    file.initialize();
    QByteArray out;
    // A file loaded from the plain marker alone saves back as that same marker.
    ASSERT_EQ(file.load(CardAudioInfoSentinel::sentinel073()), Error::None);
    ASSERT_EQ(file.save(out), Error::None);
    EXPECT_EQ(out, CardAudioInfoSentinel::sentinel073());

    const QByteArray e1 = entry(QStringLiteral("REC1"), 0, QStringLiteral("REC1")).toByteArray();
    // The counted form and its count of 12 survive a load and a save.
    ASSERT_EQ(file.load(e1 + counted(12)), Error::None);
    ASSERT_EQ(file.save(out), Error::None);
    EXPECT_EQ(out, e1 + counted(12));

    // Entries that are not valid are left out of a save.
    file.append(entry(QStringLiteral("TOOLONGNAME"), 1, QString()));
    // One invalid entry makes verifyData fail for the whole file, yet save still succeeds.
    EXPECT_FALSE(file.verifyData());
    ASSERT_EQ(file.save(out), Error::None);
    EXPECT_EQ(out, e1 + counted(12));
}

TEST(CardAudioControlFile, IndexHelpers)
{
    CardAudioControlFile file;
    file.initialize();
    file.append(entry(QStringLiteral("P0"), 1, QStringLiteral("P0")));
    file.append(entry(QStringLiteral("R0"), 0, QStringLiteral("R0")));
    file.append(entry(QStringLiteral("P1"), 2, QStringLiteral("P1")));
    file.append(entry(QStringLiteral("R1"), 0, QStringLiteral("R1")));

    // Each helper maps an index within one kind to the position in entries(): play-only 1 is P1 at
    // 2, recordable 1 is R1 at 3, and an index out of range gives -1.
    EXPECT_EQ(file.getGlobalIndexFromPlayOnlyDataIndex(0), 0);
    EXPECT_EQ(file.getGlobalIndexFromPlayOnlyDataIndex(1), 2);
    EXPECT_EQ(file.getGlobalIndexFromPlayOnlyDataIndex(2), -1);
    EXPECT_EQ(file.getGlobalIndexFromRecordableDataIndex(1), 3);
    EXPECT_EQ(file.getGlobalIndexFromRecordableDataIndex(-1), -1);
    ASSERT_NE(file.getRecordableData(0), nullptr);
    EXPECT_EQ(file.getRecordableData(0)->m_fileName, QStringLiteral("R0"));
    EXPECT_EQ(file.getPlayOnlyData(5), nullptr);
    // The directory and extension of the path are ignored, but the name comparison is
    // case-sensitive, so "p1" finds nothing.
    EXPECT_EQ(file.searchIndexByFileName(QStringLiteral("/card/MUSICDAT/P1.WV7")), 2);
    EXPECT_EQ(file.searchIndexByFileName(QStringLiteral("p1.WV7")), -1);

    // Play-only index 1 is the second play-only entry, P1 at global index 2.
    file.replacePlayOnlyData(1, entry(QStringLiteral("P9"), 2, QStringLiteral("P9")));
    EXPECT_EQ(file.entries().at(2).m_fileName, QStringLiteral("P9"));
    file.replaceData(1, entry(QStringLiteral("XX"), 2, QString()));   // recordable: kept
    file.remove(3);                                                    // recordable: kept
    file.remove(17);
    // Index 17 is out of range and ignored, and the two recordable entries are kept, so the count
    // stays at 4.
    EXPECT_EQ(file.count(), 4);
    // Removing play-only 0 drops P0, which leaves R0 first.
    file.removePlayOnlyData(0);
    EXPECT_EQ(file.count(), 3);
    EXPECT_EQ(file.entries().first().m_fileName, QStringLiteral("R0"));
}

TEST(CardAudioControlFile, UniqueDisplayNames)
{
    CardAudioControlFile file;
    file.initialize();
    file.append(entry(QStringLiteral("A"), 1, QStringLiteral("PIANO       ")));
    file.append(entry(QStringLiteral("B"), 1, QStringLiteral("ABCDEFGHIJKL")));
    file.append(entry(QStringLiteral("C"), 1, QStringLiteral("ABCDEFGHI(2)")));
    file.append(entry(QStringLiteral("D"), 1, QStringLiteral("            ")));

    // A taken name gets "(2)". A twelve-character name is cut to nine characters to make room for
    // the suffix, and because "ABCDEFGHI(2)" is already taken, the next free number, 3, is used.
    EXPECT_EQ(file.getUniqueDisplayName(QStringLiteral("PIANO")), QStringLiteral("PIANO(2)"));
    EXPECT_EQ(file.getUniqueDisplayName(QStringLiteral("ABCDEFGHIJKL")), QStringLiteral("ABCDEFGHI(3)"));
    EXPECT_EQ(file.getUniqueDisplayName(QStringLiteral("ORGAN")), QStringLiteral("ORGAN"));
    // " " matches the all-space display name, but an empty string matches nothing.
    EXPECT_TRUE(file.isExistSameDisplayName(QStringLiteral(" ")));
    EXPECT_FALSE(file.isExistSameDisplayName(QString()));

    CardAudioControlFile second;
    second.append(entry(QStringLiteral("B"), 1, QStringLiteral("ABCDEFGHIJKL")));
    // A file that was never initialised gives the same result, and with a single clash the suffix
    // is "(2)".
    EXPECT_EQ(second.getUniqueDisplayName(QStringLiteral("ABCDEFGHIJKL")), QStringLiteral("ABCDEFGHI(2)"));
}

TEST_F(CardFolder, DeleteLiftsProtectionAndStaysInsideTheFolder)
{
    touch(QStringLiteral("_0000001.WV7"));
    touch(QStringLiteral("REC1.WAV"));
    CardAudioControlFile file;
    file.initialize();
    file.append(entry(QStringLiteral("REC1"), 0, QStringLiteral("REC1"), QStringLiteral("WAV")));
    file.append(entry(QStringLiteral("_0000001"), 2, QStringLiteral("SONG")));
    file.append(entry(QStringLiteral("../../ab"), 2, QStringLiteral("EVIL")));

    // Only play-only entries may be deleted: the recordable REC1 and the entry with a path in its
    // name are refused, as is index 9, and none of these reaches the backend.
    EXPECT_FALSE(file.deleteDataFile(m_dir, 0));          // recordable
    EXPECT_TRUE(m_dir.exists(QStringLiteral("REC1.WAV")));
    EXPECT_FALSE(file.deleteDataFile(m_dir, 2));          // refused name
    EXPECT_FALSE(file.deleteDataFile(m_dir, 9));
    EXPECT_TRUE(m_backend.calls.isEmpty());

    // Play-only 0 is global entry 1. Its protection is lifted with detach before the file is
    // removed, and the entry stays in the list.
    EXPECT_TRUE(file.deletePlayOnlyDataFile(m_dir, 0));
    EXPECT_FALSE(m_dir.exists(QStringLiteral("_0000001.WV7")));
    EXPECT_EQ(m_backend.calls, QStringList{QStringLiteral("detach _0000001.WV7")});
    EXPECT_EQ(file.count(), 3);

    // Drops play-only entries without a file: _0000001 was just deleted and the "../../ab" entry
    // goes too, which leaves only the recordable REC1.
    file.clearNoExistPlayOnlyFileInfos(m_dir);
    ASSERT_EQ(file.count(), 1);
    EXPECT_EQ(file.entries().first().m_fileName, QStringLiteral("REC1"));
}

TEST_F(CardFolder, SymbolicLinkOutOfTheFolderIsRefused)
{
    QTemporaryDir outside;
    QFile target(outside.filePath(QStringLiteral("KEEP.WV7")));
    ASSERT_TRUE(target.open(QIODevice::WriteOnly));
    target.close();
    // A link with an audio file's name that points outside the folder makes audioFilePath return
    // empty, so delete refuses the entry and the target survives.
    ASSERT_TRUE(QFile::link(target.fileName(), m_dir.filePath(QStringLiteral("LINK.WV7"))));
    EXPECT_TRUE(CardAudioControlFile::audioFilePath(m_dir, entry(QStringLiteral("LINK"), 1, QString())).isEmpty());
    // An ordinary name gives an absolute path inside the folder even though no such file exists.
    EXPECT_EQ(CardAudioControlFile::audioFilePath(m_dir, entry(QStringLiteral("PLAIN"), 1, QString())),
              m_dir.absoluteFilePath(QStringLiteral("PLAIN.WV7")));
    CardAudioControlFile file;
    file.append(entry(QStringLiteral("LINK"), 1, QString()));
    EXPECT_FALSE(file.deleteDataFile(m_dir, 0));
    EXPECT_TRUE(target.exists());
}

TEST_F(CardFolder, SaveWithPermissionControlWrapsTheWrite)
{
    CardAudioControlFile file;
    file.initialize();
    file.append(entry(QStringLiteral("_0000001"), 2, QStringLiteral("SONG")));
    const QString path = m_dir.filePath(CardAudioControlFile::fileName);
    // The directory file is detached before the write and attached after it, in that order.
    ASSERT_EQ(file.saveToFileWithPermissionControl(path), Error::None);
    EXPECT_EQ(m_backend.calls, (QStringList{QStringLiteral("detach VALKOWAV.DIR"), QStringLiteral("attach VALKOWAV.DIR")}));

    CardAudioControlFile back;
    ASSERT_EQ(back.loadFromFile(path), Error::None);
    ASSERT_EQ(back.count(), 1);
    EXPECT_EQ(back.entries().first().toByteArray(), file.entries().first().toByteArray());

    // A folder that cannot be written: the write fails, protection is restored anyway.
    m_backend.calls.clear();
    // The open fails because the subfolder does not exist.
    const QString missing = m_dir.filePath(QStringLiteral("nowhere/VALKOWAV.DIR"));
    EXPECT_EQ(file.saveToFileWithPermissionControl(missing), Error::Write);
    // There are two calls, just as in the successful save.
    EXPECT_EQ(m_backend.calls.size(), 2);
}

TEST(SdAudioFileAttribute, SystemBackendTogglesWritePermissions)
{
    QTemporaryDir tmp;
    const QString path = tmp.filePath(QStringLiteral("A.WV7"));
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.close();
    // A null backend selects the system one, which changes real file permissions.
    SdAudioFileAttribute::setBackend(nullptr);
    SdAudioFileAttribute::attach(path);
    // WriteUser says whether this process may write, which is always so for root.
    const auto writeBits = QFileDevice::WriteOwner | QFileDevice::WriteGroup | QFileDevice::WriteOther;
    // attach clears every write bit, and detach gives write permission back to the owner.
    EXPECT_EQ(QFile::permissions(path) & writeBits, QFileDevice::Permissions());
    SdAudioFileAttribute::detach(path);
    EXPECT_TRUE(QFile::permissions(path) & QFileDevice::WriteOwner);
    EXPECT_TRUE(QFile::remove(path));
}

// The keyboard keeps at most 999 entries: a directory file with more is refused, one
// larger than 999 entries and the end marker before any of it is read.
TEST(CardAudioControlFile, MoreEntriesThanTheKeyboardKeepsAreRefused)
{
    QTemporaryDir tmp;
    const QString path = QDir(tmp.path()).filePath(CardAudioControlFile::fileName);
    // Names run from _0000000 upward: the number, zero-padded to seven digits after '_', fills the
    // eight-character name field.
    const auto records = [](int n) {
        QByteArray bytes;
        for (int i = 0; i < n; ++i)
            bytes +=
                entry(QStringLiteral("_%1").arg(i, 7, 10, QLatin1Char('0')), 2, QStringLiteral("S%1").arg(i))
                    .toByteArray();
        return bytes;
    };
    const QByteArray marker = CardAudioInfoSentinel::sentinel073();
    struct Case {
        const char *name;
        QByteArray bytes;
        Error::E result;
        int entries;
    } const cases[] = {
        {"999 entries and the end marker", records(999) + marker, Error::None, 999},
        {"999 entries without end marker", records(999), Error::None, 999},
        {"1000 entries", records(1000), Error::Format, 999},
        {"1000 entries and the end marker", records(1000) + marker, Error::Format, 0},
        {"999 entries, end marker, one record more", records(999) + marker + records(1), Error::Format, 0},
    };
    // 999 records plus the marker and 1000 records are both 32000 bytes, so the latter is read and
    // fails on its 1000th record, keeping 999. The other two Format cases are 32032 bytes and are
    // refused by size before anything is read.
    for (const Case &c : cases) {
        // Each case writes a fresh file under the same directory file name.
        QFile::remove(path);
        {
            QFile f(path);
            ASSERT_TRUE(f.open(QIODevice::WriteOnly));
            // Leaving the inner block closes the file, so loadFromFile sees every byte.
            ASSERT_EQ(f.write(c.bytes), c.bytes.size());
        }
        CardAudioControlFile file;
        file.initialize();
        EXPECT_EQ(file.loadFromFile(path), c.result) << c.name;
        EXPECT_EQ(file.count(), c.entries) << c.name;
    }

    // A huge file is refused by its size alone.
    QFile::remove(path);
    {
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        // resize sets the length to 3 GiB without writing any data.
        ASSERT_TRUE(f.resize(qint64(3) * 1024 * 1024 * 1024));
    }
    CardAudioControlFile file;
    file.initialize();
    EXPECT_EQ(file.loadFromFile(path), Error::Format);
    EXPECT_EQ(file.count(), 0);
}
