/*
 * Tests the package file, a zip archive holding a control entry, package.dat, that lists each
 * category's elements, plus one entry per element named after its area. PackageFileDataCategory
 * turns one category line into its element list and back. PackageFile loads and checks the control
 * file, reads element bytes from the archive or from local files, and saves through a hidden
 * temporary so that a failed save leaves the target as it was. Most tests pair an operation that
 * must fail with a check that the target file or the package object is unchanged, using FIFOs
 * under a watchdog, a file-size limit and the external zip tools to reach real failure paths.
 */
#include "filesizelimit.h"
#include "specialfiles.h"
#include "ziptestutil.h"

#include "base/keyboardinfo.h"
#include "base/wholefilewriter.h"
#include "files/packagefile.h"
#include "files/ziphandler.h"

#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <functional>

#include <minizip/unzip.h>

#include <cerrno>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace kyv::vyro::file;
using kyv::vyro::etc::ZipHandler;

namespace {

// The control file's first line; StrictHeader shows the check is exact and case-sensitive.
const QString Title = QStringLiteral("VALKO KYV VYROSTATION PACKAGE FILE");

QByteArray controlFile(const QStringList &lines)
{
    return (lines.join(QLatin1Char('\n')) + QLatin1Char('\n')).toUtf8();
}

class PackageTest : public ::testing::Test
{
protected:
    void SetUp() override { ASSERT_TRUE(m_tmp.isValid()); }

    QString path(const QString &name) const { return m_tmp.filePath(name); }

    // Writes the bytes into the test folder and returns the path; a failed write is reported but
    // the path is still returned, so the test goes on and fails at its own checks.
    QString local(const QString &name, const QByteArray &bytes)
    {
        const QString p = path(name);
        EXPECT_TRUE(ziptest::writeAll(p, bytes));
        return p;
    }

    // Returns the bytes getData produced and, when asked, the code it returned, so a test can tell
    // an empty element (PackageFile::NoData) from other outcomes.
    static QByteArray data(const PackageFile &package, const QString &category, int area, int *code = nullptr)
    {
        QByteArray out;
        const int c = package.getData(category, area, out);
        if (code)
            *code = c;
        return out;
    }

    QTemporaryDir m_tmp;
};

}  // namespace

TEST(PackageFileDataCategory, ControlLineExampleAndParsing)
{
    PackageFileDataCategory patch;
    patch.m_name = QStringLiteral("PATCH");
    patch.m_elements = {PackageFileElement(), PackageFileElement(), PackageFileElement()};
    patch.m_elements[1].m_archiveName = QStringLiteral("1.ZPF");
    patch.m_elements[1].m_displayName = QStringLiteral("abc.ZPF");
    // Each element adds two colons: ":" + archive name + ":" + display name in hex. Three elements
    // with only the middle one set give "PATCH" + "::" + ":1.ZPF:6162632e5a5046" + "::".
    EXPECT_EQ(patch.toString(), QStringLiteral("PATCH:::1.ZPF:6162632e5a5046::"));

    PackageFileDataCategory back;
    ASSERT_TRUE(back.fromString(patch.toString()));
    EXPECT_EQ(back.m_name, QStringLiteral("PATCH"));
    ASSERT_EQ(back.m_elements.size(), 3);
    EXPECT_EQ(back.m_elements[1].m_archiveName, QStringLiteral("1.ZPF"));
    EXPECT_EQ(back.m_elements[1].m_displayName, QStringLiteral("abc.ZPF"));
    // A parsed element has size -1 until sizes are read from the archive, and counts as held in
    // the archive.
    EXPECT_EQ(back.m_elements[1].m_size, -1);
    EXPECT_TRUE(back.m_elements[1].m_inArchive);

    PackageFileDataCategory unchanged = back;
    // "PATCH:1.ZPF" leaves an odd number of fields after the name, so the line is refused and the
    // category keeps its previous contents.
    EXPECT_FALSE(unchanged.fromString(QStringLiteral("PATCH:1.ZPF")));
    EXPECT_EQ(unchanged, back);

    // Names that could lead out of a folder make their element empty; non-hex is skipped.
    PackageFileDataCategory hostile;
    ASSERT_TRUE(hostile.fromString(QStringLiteral("SYNTH:../x.ZSY:61:/etc/passwd:62:a\\b:63:2.ZSY:6z1")));
    ASSERT_EQ(hostile.m_elements.size(), 4);
    for (int i = 0; i < 3; ++i) {
        EXPECT_TRUE(hostile.m_elements[i].m_archiveName.isEmpty()) << i;
        EXPECT_TRUE(hostile.m_elements[i].m_displayName.isEmpty()) << i;
    }
    EXPECT_EQ(hostile.m_elements[3].m_displayName, QStringLiteral("a"));
}

TEST(PackageFileDataCategory, EntryNames)
{
    PackageFileDataCategory c;
    c.m_name = QStringLiteral("PATCH");
    PackageFileElement e;
    e.m_inArchive = false;
    e.m_localPath = QStringLiteral("/home/u/my.dir/README");
    // Assigning past the end grows the list, here to 4 so area 3 exists.
    c.assign(3, e);
    EXPECT_EQ(c.m_elements.size(), 4);
    // The archive name is "<area>." plus the local file's last suffix: README in a dotted folder
    // has none, giving "3."; "My.Song.zpf" gives "12.zpf" with its case kept; a colon in the
    // suffix becomes "_".
    EXPECT_EQ(c.getFileNameForArchive(3), QStringLiteral("3."));
    e.m_localPath = QStringLiteral("/x/My.Song.zpf");
    c.assign(12, e);
    EXPECT_EQ(c.getFileNameForArchive(12), QStringLiteral("12.zpf"));
    e.m_localPath = QStringLiteral("/x/odd.Z:F");
    c.assign(1, e);
    EXPECT_EQ(c.getFileNameForArchive(1), QStringLiteral("1.Z_F"));
    // Area 0 holds no element and area 40 lies past the end; both give an empty name.
    EXPECT_EQ(c.getFileNameForArchive(0), QString());
    EXPECT_EQ(c.getFileNameForArchive(40), QString());
    // A negative area changes nothing: the 13 elements made by assign(12, ...) remain.
    c.assign(-1, e);
    EXPECT_EQ(c.m_elements.size(), 13);
}

TEST(PackageFile, New852PackageControlFile)
{
    const auto *model = kyv::vyro::data::KeyboardInfo::sm_nowKeyboard.get();
    const PackageFile package =
        PackageFile::createInitialData(model->getCategoryNameAndAreaNumList(), model->unifiedModelName().trimmed());
    EXPECT_TRUE(package.isEmpty());
    const QStringList lines = QString::fromUtf8(package.getControlFileByteArray()).split(QLatin1Char('\n'));
    // 16 pieces: title, version, model name, one line per category of the current model, and the
    // empty piece after the final newline.
    ASSERT_EQ(lines.size(), 16);
    EXPECT_EQ(lines.last(), QString());
    EXPECT_EQ(lines[0], Title);
    EXPECT_EQ(lines[1], QStringLiteral("VERSION:1"));
    EXPECT_EQ(lines[2], QStringLiteral("MODELNAME:ZQ-M4"));
    const struct {
        const char *id;
        int count;
    } expected[] = {{"ALL", 1}, {"ARPEGGIO", 100}, {"DRUM", 10}, {"DSP", 100}, {"MELODY", 100}, {"PATCH", 100},
                    {"PHRASE", 100}, {"SAMPLING", 10}, {"SPEC", 1}, {"STEPSEQ", 100}, {"STEPSEQCHAIN", 100},
                    {"SYNTH", 100}};
    for (int i = 0; i < 12; ++i) {
        const QString id = QString::fromLatin1(expected[i].id);
        EXPECT_EQ(lines[3 + i], id + QString(2 * expected[i].count, QLatin1Char(':'))) << expected[i].id;
    }
    EXPECT_EQ(lines[3], QStringLiteral("ALL::"));
    EXPECT_EQ(lines[8].count(QLatin1Char(':')), 200);

    // Categories with zero or negative area counts are left out entirely.
    const PackageFile none = PackageFile::createInitialData({{QStringLiteral("X"), 0}, {QStringLiteral("Y"), -2}},
                                                            QStringLiteral("M"));
    EXPECT_TRUE(none.categories().isEmpty());
}

TEST(PackageFile, StrictHeader)
{
    const QString model = QStringLiteral("MODELNAME:ZQ-M4");
    const QString version = QStringLiteral("VERSION:1");
    // The header must be exactly three lines: the exact title, exactly "VERSION:1", and
    // "MODELNAME:" with a non-empty name containing no colon. Nothing is trimmed, and a refused
    // header leaves the model name empty.
    struct Case {
        const char *name;
        QStringList lines;
        bool ok;
    } cases[] = {
        {"valid", {Title, version, model}, true},
        {"version 2", {Title, QStringLiteral("VERSION:2"), model}, false},
        {"lower-case key", {Title, QStringLiteral("version:1"), model}, false},
        {"third field", {Title, QStringLiteral("VERSION:1:x"), model}, false},
        {"trailing blank", {Title, QStringLiteral("VERSION:1 "), model}, false},
        {"empty model", {Title, version, QStringLiteral("MODELNAME:")}, false},
        {"model with colon", {Title, version, QStringLiteral("MODELNAME:ZQ:M4")}, false},
        {"title case", {Title.toLower(), version, model}, false},
        {"two lines", {Title, version}, false},
    };
    for (const Case &c : cases) {
        PackageFile package;
        EXPECT_EQ(package.loadController(controlFile(c.lines)), c.ok) << c.name;
        EXPECT_EQ(package.modelName(), c.ok ? QStringLiteral("ZQ-M4") : QString()) << c.name;
    }

    // CR LF line ends; an empty line ends the file; an even line is skipped.
    PackageFile package;
    // CR LF endings are accepted. "SYNTH:x" has an odd field count and is dropped, and the blank
    // line stops reading, so DRUM never arrives. "PATCH:0.ZPF:61::" makes two PATCH elements.
    ASSERT_TRUE(package.loadController(QByteArray("VALKO KYV VYROSTATION PACKAGE FILE\r\nVERSION:1\r\nMODELNAME:ZQ-M4\r\n"
                                                  "PATCH:0.ZPF:61::\r\nSYNTH:x\r\nDSP::\r\n\r\nDRUM::\r\n")));
    EXPECT_EQ(package.categories().keys(), (QStringList{QStringLiteral("DSP"), QStringLiteral("PATCH")}));
    EXPECT_EQ(package.categories()[QStringLiteral("PATCH")].m_elements.size(), 2);
    // Trailing blanks in the argument do not matter, letter case does.
    EXPECT_TRUE(package.isModelMatched(QStringLiteral("ZQ-M4   ")));
    EXPECT_FALSE(package.isModelMatched(QStringLiteral("zq-m4")));
}

TEST(PackageFile, ControlFileRoundTripsOrIsRefused)
{
    const QByteArray header("VALKO KYV VYROSTATION PACKAGE FILE\nVERSION:1\nMODELNAME:ZQ-M4\n");
    // A PATCH line with an element for each of its 100 areas.
    const QByteArray patch100 = "PATCH" + QByteArray(200, ':') + "\n";
    // Refusals covered here: a CR beyond the one CR LF allows, a category the model lacks or one
    // given twice, 202 colons (101 elements) against 100 areas, two elements for the one-area ALL
    // category, and an unknown model with an unknown category. An unknown model still accepts a
    // known category.
    const struct {
        const char *name;
        QByteArray text;
        bool ok;
    } cases[] = {
        {"a line of a single CR before the categories", header + "\r\r\nPATCH::\nSYNTH::\n", false},
        {"a category name ending in CR", header + "PATCH\r\r\nSYNTH::\n", false},
        {"a model name ending in CR", QByteArray("VALKO KYV VYROSTATION PACKAGE FILE\nVERSION:1\nMODELNAME:ZQ-M4\r\r\nPATCH::\n"),
         false},
        {"a category the model does not have", header + "DRAWBAR::\n", false},
        {"a category twice", header + "PATCH::\nDSP::\nPATCH:0.ZPF:61\n", false},
        {"more elements than areas", header + "PATCH" + QByteArray(202, ':') + "\n", false},
        {"a million elements", header + "SYNTH" + QByteArray(2000000, ':') + "\n", false},
        {"two elements of the single all-data area", header + "ALL::::\n", false},
        {"every area of a category", header + patch100 + "ALL::\n", true},
        {"an unknown model with a known category", QByteArray("VALKO KYV VYROSTATION PACKAGE FILE\nVERSION:1\n"
                                                              "MODELNAME:ZQ-X9\n") + patch100, true},
        {"an unknown model with an unknown category", QByteArray("VALKO KYV VYROSTATION PACKAGE FILE\nVERSION:1\n"
                                                                 "MODELNAME:ZQ-X9\nFOO::\n"), false},
    };
    for (const auto &c : cases) {
        PackageFile package;
        EXPECT_EQ(package.loadController(c.text), c.ok) << c.name;
        if (!c.ok) {
            // A refused control file leaves no categories behind, not even those parsed before the
            // bad line.
            EXPECT_TRUE(package.categories().isEmpty()) << c.name;
            continue;
        }
        PackageFile again;
        ASSERT_TRUE(again.loadController(package.getControlFileByteArray())) << c.name;
        // An accepted control file, printed and parsed again, gives an equal package.
        EXPECT_EQ(again, package) << c.name;
    }

    // Every category of a new package, filled with odd display names, comes back whole.
    PackageFile full = PackageFile::createInitialData(kyv::vyro::data::KeyboardInfo::fromName(QStringLiteral("ZQ-M4"))
                                                          ->getCategoryNameAndAreaNumList(),
                                                      QStringLiteral("ZQ-M4"));
    ASSERT_EQ(full.categories().size(), 12);
    for (const QString &id : full.categories().keys()) {
        PackageFileElement &last = full.getCategoryData(id)->m_elements.last();
        last.m_archiveName = QStringLiteral("x.ZDT");
        last.m_displayName = QStringLiteral("end\r");
    }
    PackageFile back;
    ASSERT_TRUE(back.loadController(full.getControlFileByteArray()));
    EXPECT_EQ(back.categories().keys(), full.categories().keys());
    for (const PackageFileDataCategory &category : back.categories())
        EXPECT_EQ(category.m_elements.last().m_displayName, QStringLiteral("end\r")) << category.m_name.toStdString();
}

TEST_F(PackageTest, SaveLoadRoundTripWithLocalAndArchivedElements)
{
    PackageFile package = PackageFile::createInitialData({{QStringLiteral("PATCH"), 3}, {QStringLiteral("SYNTH"), 2}},
                                                         QStringLiteral("ZQ-M4"));
    const QByteArray a(5000, 'a');
    const QByteArray b = QByteArray("\x00\x01\x02 bytes", 9);
    package.setLocalFileData(QStringLiteral("PATCH"), 1, local(QStringLiteral("Grüße Klavier.ZPF"), a));
    package.setLocalFileData(QStringLiteral("SYNTH"), 0, local(QStringLiteral("lead.ZSY"), b));
    package.setLocalFileData(QStringLiteral("ARPEGGIO"), 2, local(QStringLiteral("empty.ZAR"), QByteArray()));
    EXPECT_FALSE(package.isEmpty());
    EXPECT_EQ(package.getDisplayFileName(QStringLiteral("PATCH"), 1), path(QStringLiteral("Grüße Klavier.ZPF")));

    const QString target = path(QStringLiteral("first.ZPK"));
    ASSERT_TRUE(package.save(target));
    // The saved package is readable by others, and no ".zq" temporary is left in the folder.
    EXPECT_EQ(QFileInfo(target).permissions() & QFileDevice::ReadOther, QFileDevice::ReadOther);
    EXPECT_TRUE(QDir(m_tmp.path()).entryList({QStringLiteral(".zq*")}, QDir::Files | QDir::Hidden).isEmpty());

    PackageFile loaded;
    ASSERT_TRUE(loaded.load(target));
    EXPECT_EQ(loaded.filePath(), target);
    EXPECT_EQ(loaded.modelName(), QStringLiteral("ZQ-M4"));
    EXPECT_EQ(loaded.getDisplayFileName(QStringLiteral("PATCH"), 1), QStringLiteral("Grüße Klavier.ZPF"));
    // In the archive the element is stored as "<area>.<suffix>", here "1.ZPF".
    EXPECT_EQ(loaded.categories()[QStringLiteral("PATCH")].m_elements[1].m_archiveName, QStringLiteral("1.ZPF"));
    EXPECT_EQ(loaded.categories()[QStringLiteral("ARPEGGIO")].m_elements.size(), 3);
    // Returns false because areas without an element are never found in the archive, but the sizes
    // of the found entries are still filled in, including 0 for the empty file.
    EXPECT_FALSE(loaded.updateFileSizeInfoFromZip());  // empty elements are never found
    EXPECT_EQ(loaded.categories()[QStringLiteral("PATCH")].m_elements[1].m_size, 5000);
    EXPECT_EQ(loaded.categories()[QStringLiteral("ARPEGGIO")].m_elements[2].m_size, 0);
    EXPECT_EQ(data(loaded, QStringLiteral("PATCH"), 1), a);
    EXPECT_EQ(data(loaded, QStringLiteral("SYNTH"), 0), b);
    int code = -1;
    EXPECT_TRUE(data(loaded, QStringLiteral("PATCH"), 0, &code).isEmpty());
    EXPECT_EQ(code, PackageFile::NoData);

    // Archived elements move with the archive; a new local element joins them, and a
    // second save onto the package's own file keeps everything.
    const QByteArray c("third");
    // Saving onto the package's own file means the archived entries must be read from the old
    // archive while the new one is written; all three elements must come back.
    loaded.setLocalFileData(QStringLiteral("PATCH"), 2, local(QStringLiteral("c.ZPF"), c));
    ASSERT_TRUE(loaded.save(target));
    PackageFile again;
    ASSERT_TRUE(again.load(target));
    EXPECT_EQ(data(again, QStringLiteral("PATCH"), 1), a);
    EXPECT_EQ(data(again, QStringLiteral("PATCH"), 2), c);
    EXPECT_EQ(data(again, QStringLiteral("SYNTH"), 0), b);
    EXPECT_EQ(again.getDisplayFileName(QStringLiteral("PATCH"), 1), QStringLiteral("Grüße Klavier.ZPF"));

    // Elements sit by area even when the archive's own names differ from "<area>.<ext>".
    PackageFile moved = again;
    PackageFileElement e = moved.getSamePosElement(&again, QStringLiteral("PATCH"), 1);
    moved.getCategoryData(QStringLiteral("PATCH"))->assign(0, e);
    moved.getCategoryData(QStringLiteral("PATCH"))->assign(1, PackageFileElement());
    const QString second = path(QStringLiteral("second.ZPK"));
    ASSERT_TRUE(moved.save(second));
    PackageFile movedBack;
    ASSERT_TRUE(movedBack.load(second));
    EXPECT_EQ(data(movedBack, QStringLiteral("PATCH"), 0), a);
    EXPECT_EQ(data(movedBack, QStringLiteral("PATCH"), 1, &code), QByteArray());
    EXPECT_EQ(code, PackageFile::NoData);
}

// Every entry of a saved package is dated when it was written (a zeroed date would read
// as day 0 of January 1980).
TEST_F(PackageTest, EntriesCarryTheSaveTime)
{
    PackageFile package = PackageFile::createInitialData({{QStringLiteral("PATCH"), 2}}, QStringLiteral("ZQ-M4"));
    package.setLocalFileData(QStringLiteral("PATCH"), 1, local(QStringLiteral("p.ZPF"), "patch"));
    const QString target = path(QStringLiteral("dated.ZPK"));
    const QDateTime before = QDateTime::currentDateTime().addSecs(-2);
    ASSERT_TRUE(package.save(target));
    const QDateTime after = QDateTime::currentDateTime().addSecs(2);

    // Walks every entry in the saved archive with minizip and checks its stored modification time.
    unzFile zip = unzOpen(QFile::encodeName(target).constData());
    ASSERT_TRUE(zip);
    int entries = 0;
    for (int at = unzGoToFirstFile(zip); at == UNZ_OK; at = unzGoToNextFile(zip)) {
        unz_file_info info{};
        char name[256] = {};
        ASSERT_EQ(unzGetCurrentFileInfo(zip, &info, name, sizeof name, nullptr, 0, nullptr, 0), UNZ_OK);
        const tm_unz &t = info.tmu_date;
        // tm_mon in minizip's tm_unz counts from 0, hence the +1.
        const QDateTime written(QDate(int(t.tm_year), int(t.tm_mon) + 1, int(t.tm_mday)),
                                QTime(int(t.tm_hour), int(t.tm_min), int(t.tm_sec)));
        EXPECT_TRUE(written.isValid()) << name;
        // Zip times are kept to two seconds.
        EXPECT_GE(written, before) << name;
        EXPECT_LE(written, after) << name;
        ++entries;
    }
    unzClose(zip);
    // Exactly two entries: package.dat and the one patch; empty areas write none.
    EXPECT_EQ(entries, 2) << "the control file and the patch";
}

TEST_F(PackageTest, LocalElementsAndCleanUp)
{
    PackageFile package = PackageFile::createInitialData({{QStringLiteral("PATCH"), 2}}, QStringLiteral("ZQ-M4"));
    const QString file = local(QStringLiteral("x.ZPF"), "xx");
    package.setLocalFileData(QStringLiteral("NOPE"), 4, path(QStringLiteral("missing.ZPF")));
    EXPECT_EQ(package.getCategoryData(QStringLiteral("NOPE")), nullptr);
    package.setLocalFileData(QStringLiteral("PATCH"), 5, file);
    EXPECT_EQ(package.categories()[QStringLiteral("PATCH")].m_elements.size(), 6);
    EXPECT_EQ(package.categories()[QStringLiteral("PATCH")].m_elements[5].m_size, 2);
    EXPECT_EQ(package.getDisplayFileName(QStringLiteral("PATCH"), 9), QString());

    ASSERT_TRUE(QFile::remove(file));
    package.cleanInvalidLocalFile();
    EXPECT_TRUE(package.isEmpty());
    EXPECT_EQ(package.categories()[QStringLiteral("PATCH")].m_elements[5], PackageFileElement());
}

// Each failed save must report its reason in why and leave the previous bytes of the target in
// place.
TEST_F(PackageTest, FailedSaveLeavesTheTargetUntouched)
{
    const QString target = path(QStringLiteral("keep.ZPK"));
    const QByteArray previous("previous package bytes");
    ASSERT_TRUE(ziptest::writeAll(target, previous));

    // A local element whose file went away after it was put in.
    PackageFile package = PackageFile::createInitialData({{QStringLiteral("PATCH"), 2}}, QStringLiteral("ZQ-M4"));
    const QString gone = local(QStringLiteral("gone.ZPF"), "data");
    package.setLocalFileData(QStringLiteral("PATCH"), 0, gone);
    ASSERT_TRUE(QFile::remove(gone));
    QString why;
    EXPECT_FALSE(package.save(target, &why));
    // The reason names the local file by its file name only.
    EXPECT_EQ(why, QStringLiteral("gone.ZPF cannot be read"));
    EXPECT_EQ(ziptest::readAll(target), previous);

    // An archived element whose entry is missing from the package's archive now.
    const QString source = path(QStringLiteral("source.ZPK"));
    ASSERT_TRUE(ziptest::writeZip(source, {{QStringLiteral("package.dat"),
                                            controlFile({Title, QStringLiteral("VERSION:1"),
                                                         QStringLiteral("MODELNAME:ZQ-M4"),
                                                         QStringLiteral("PATCH:0.ZPF:61")})},
                                           {QStringLiteral("0.ZPF"), QByteArray("zero")}}));
    PackageFile archived;
    ASSERT_TRUE(archived.load(source));
    // The package's source archive is overwritten with one that lacks 0.ZPF, so the archived
    // element can no longer be read when saving.
    ASSERT_TRUE(ziptest::writeZip(source, {{QStringLiteral("package.dat"), QByteArray("x")}}));
    EXPECT_FALSE(archived.save(target, &why));
    EXPECT_EQ(why, QStringLiteral("a cannot be read from the package"));  // its display name, "61" in hex
    EXPECT_EQ(ziptest::readAll(target), previous);

    // The package's own archive is gone.
    ASSERT_TRUE(QFile::remove(source));
    EXPECT_FALSE(archived.save(target, &why));
    // The source archive is gone altogether, which gives a different reason than a single missing
    // entry.
    EXPECT_EQ(why, QStringLiteral("the package's own entries cannot be read"));
    EXPECT_EQ(ziptest::readAll(target), previous);

    // A folder as target, a target in a missing folder.
    EXPECT_FALSE(PackageFile().save(m_tmp.path(), &why));
    // A folder as the target is refused before anything is written; a missing parent folder
    // reports the system text for ENOENT, and no temporary is left either way.
    EXPECT_EQ(why, QStringLiteral("not a regular file"));
    EXPECT_FALSE(PackageFile().save(path(QStringLiteral("no/such/dir.ZPK")), &why));
    EXPECT_EQ(why, qt_error_string(ENOENT));
    EXPECT_EQ(QDir(m_tmp.path()).entryList({QStringLiteral(".zq*")}, QDir::Files | QDir::Hidden).size(), 0);
}

TEST_F(PackageTest, LoadFailuresLeaveThePackageUnchanged)
{
    const PackageFile before = PackageFile::createInitialData({{QStringLiteral("PATCH"), 1}}, QStringLiteral("M"));
    const QString badHeader = path(QStringLiteral("bad.ZPK"));
    ASSERT_TRUE(ziptest::writeZip(badHeader, {{QStringLiteral("package.dat"), QByteArray("NOT A PACKAGE\n")}}));
    const QString noControl = path(QStringLiteral("nocontrol.ZPK"));
    ASSERT_TRUE(ziptest::writeZip(noControl, {{QStringLiteral("0.ZPF"), QByteArray("x")}}));
    const QString emptyControl = path(QStringLiteral("empty.ZPK"));
    ASSERT_TRUE(ziptest::writeZip(emptyControl, {{QStringLiteral("package.dat"), QByteArray()}}));
    const QString notZip = local(QStringLiteral("notzip.ZPK"), "hello");

    // Bad header, no package.dat, an empty package.dat, a file that is not a zip, and a missing
    // file: each load fails and the package still equals the one it was copied from.
    for (const QString &p : {badHeader, noControl, emptyControl, notZip, path(QStringLiteral("missing.ZPK"))}) {
        PackageFile package = before;
        EXPECT_FALSE(package.load(p)) << p.toStdString();
        EXPECT_EQ(package, before) << p.toStdString();
    }
}

// The package reads only regular files: a FIFO, or a link to one, given as the package,
// its control file or an element's local file is refused at once instead of blocking the
// reader until a writer comes; a folder is refused too. Each read has a watchdog of its
// own, which plays the writer once should the read block.
TEST_F(PackageTest, AnythingButARegularFileIsRefusedWithoutBlocking)
{
    // makeFifoAndLink gives the FIFO and the link to it; both are used as targets below.
    const auto fifos = zqtest::makeFifoAndLink(QDir(m_tmp.path()), QStringLiteral("pipe.ZPK"),
                                               QStringLiteral("pipelink.ZPK"));
    ASSERT_EQ(fifos.size(), 2);
    const QString entry = local(QStringLiteral("entry.ZPF"), "patch");
    const PackageFile before = PackageFile::createInitialData({{QStringLiteral("PATCH"), 2}}, QStringLiteral("ZQ-M4"));
    PackageFile withEntry = before;
    withEntry.setLocalFileData(QStringLiteral("PATCH"), 0, entry);
    // The element's local file becomes a FIFO after it was put in.
    ASSERT_TRUE(QFile::remove(entry));
    ASSERT_EQ(::mkfifo(QFile::encodeName(entry).constData(), 0600), 0);

    // Runs one read under a watchdog on the given files and fails the test if the watchdog had to
    // fire, which would mean the read blocked; returns the read's own result.
    const auto refusedAtOnce = [](const QList<zqtest::SpecialFile> &files,
                                  const std::function<bool()> &read) {
        zqtest::FifoWatchdog watchdog(files);
        const bool refused = read();
        watchdog.stop();
        EXPECT_FALSE(watchdog.fired()) << "the read blocked on the FIFO";
        return refused;
    };
    QList<zqtest::SpecialFile> targets = fifos;
    // A folder is added to the targets; it must be refused by the same three calls.
    targets.append({"a folder", m_tmp.path()});
    for (const zqtest::SpecialFile &target : targets) {
        SCOPED_TRACE(target.what);
        PackageFile package = before;
        // The whole-package load, the control-file load by path and ZipHandler::open must each
        // refuse every target, and a refused load must leave the package unchanged.
        EXPECT_TRUE(refusedAtOnce(fifos, [&] { return !package.load(target.path); }));
        EXPECT_EQ(package, before);
        EXPECT_TRUE(refusedAtOnce(fifos, [&] { return !package.loadController(target.path); }));
        EXPECT_TRUE(refusedAtOnce(fifos, [&] { return ZipHandler::open(target.path) == nullptr; }));
    }

    const QList<zqtest::SpecialFile> entryFifo{{"an element's FIFO", entry}};
    // Reading the element whose local file is now a FIFO yields no bytes, and saving fails with
    // the same reason as for a missing local file.
    EXPECT_TRUE(refusedAtOnce(entryFifo, [&] { return data(withEntry, QStringLiteral("PATCH"), 0).isEmpty(); }));
    QString why;
    EXPECT_TRUE(refusedAtOnce(entryFifo, [&] { return !withEntry.save(path(QStringLiteral("out.ZPK")), &why); }));
    EXPECT_EQ(why, QStringLiteral("entry.ZPF cannot be read"));
}

TEST_F(PackageTest, HostileArchivesAreRefused)
{
    // An entry declaring 4 GiB is never allocated.
    const QString huge = path(QStringLiteral("huge.ZPK"));
    ASSERT_TRUE(ziptest::writeZip(huge, {{QStringLiteral("package.dat"),
                                          controlFile({Title, QStringLiteral("VERSION:1"),
                                                       QStringLiteral("MODELNAME:ZQ-M4"),
                                                       QStringLiteral("PATCH:0.ZPF:61")})},
                                         {QStringLiteral("0.ZPF"), QByteArray("small")}}));
    // Every declared uncompressed size is set to 0xFFFFFFFF; load fails, and unzipOne returns
    // Error::Read while leaving its output buffer untouched.
    ASSERT_TRUE(ziptest::writeAll(huge, ziptest::patchUncompressedSizes(ziptest::readAll(huge), 0xFFFFFFFFu)));
    PackageFile package;
    EXPECT_FALSE(package.load(huge));
    QByteArray out("unchanged");
    EXPECT_EQ(ZipHandler::unzipOne(huge, QStringLiteral("0.ZPF"), out), ZipHandler::Error::Read);
    EXPECT_EQ(out, QByteArray("unchanged"));

    // An entry that holds more than it declares is refused as well.
    const QString liar = path(QStringLiteral("liar.zip"));
    ASSERT_TRUE(ziptest::writeZip(liar, {{QStringLiteral("a"), QByteArray(100, 'a')}}));
    // The entry holds 100 bytes but declares 10, and reading it must fail too.
    ASSERT_TRUE(ziptest::writeAll(liar, ziptest::patchUncompressedSizes(ziptest::readAll(liar), 10)));
    EXPECT_EQ(ZipHandler::unzipOne(liar, QStringLiteral("a"), out), ZipHandler::Error::Read);

    // Zip slip: entry names with a way out of the folder are never written.
    QTemporaryDir outDir;
    const QString slip = path(QStringLiteral("slip.zip"));
    ASSERT_TRUE(ziptest::writeZip(slip, {{QStringLiteral("ok.txt"), QByteArray("fine")},
                                         {QStringLiteral("../escaped.txt"), QByteArray("evil")}}));
    // unzipAll fails on the bad name but has already written the entry before it, so ok.txt exists
    // while nothing appears outside the folder.
    EXPECT_EQ(ZipHandler::unzipAll(slip, QDir(outDir.path())), ZipHandler::Error::Read);
    EXPECT_TRUE(QFile::exists(outDir.filePath(QStringLiteral("ok.txt"))));
    EXPECT_FALSE(QFile::exists(QDir(outDir.path()).absoluteFilePath(QStringLiteral("../escaped.txt"))));
    // Names refused: a parent reference, an absolute path, any forward or back slash, "." and
    // "..", an empty name and a drive-letter prefix; a plain "12.ZPF" passes.
    for (const char *name : {"../a", "/abs", "a/b", "a\\b", "..", ".", "", "C:x"})
        EXPECT_FALSE(ZipHandler::isSafeEntryName(QString::fromLatin1(name))) << name;
    EXPECT_TRUE(ZipHandler::isSafeEntryName(QStringLiteral("12.ZPF")));

    // A control file naming a way out: the element is empty, nothing is looked up.
    const QString named = path(QStringLiteral("named.ZPK"));
    ASSERT_TRUE(ziptest::writeZip(named, {{QStringLiteral("package.dat"),
                                           controlFile({Title, QStringLiteral("VERSION:1"),
                                                        QStringLiteral("MODELNAME:ZQ-M4"),
                                                        QStringLiteral("PATCH:../../0.ZPF:61")})}}));
    // The control file itself loads; the element pointing outside is emptied, so reading area 0
    // reports NoData.
    ASSERT_TRUE(package.load(named));
    int code = -1;
    EXPECT_TRUE(data(package, QStringLiteral("PATCH"), 0, &code).isEmpty());
    EXPECT_EQ(code, PackageFile::NoData);
}

TEST_F(PackageTest, InteroperatesWithZipAndUnzip)
{
    const QString zip = QStandardPaths::findExecutable(QStringLiteral("zip"));
    const QString unzip = QStandardPaths::findExecutable(QStringLiteral("unzip"));
    // The test needs the external zip and unzip tools and is skipped when either is absent.
    if (zip.isEmpty() || unzip.isEmpty())
        GTEST_SKIP() << "zip and unzip are installed by scripts/setup.sh";

    // A package made by the zip tool.
    QDir work(m_tmp.path());
    ASSERT_TRUE(work.mkdir(QStringLiteral("src")));
    const QString src = work.filePath(QStringLiteral("src"));
    ASSERT_TRUE(ziptest::writeAll(src + QStringLiteral("/package.dat"),
                                  controlFile({Title, QStringLiteral("VERSION:1"), QStringLiteral("MODELNAME:ZQ-M4"),
                                               QStringLiteral("DSP::"),
                                               QStringLiteral("PATCH::") + QStringLiteral(":1.ZPF:")
                                                   + QString::fromLatin1(QByteArray("Pad ä.ZPF").toHex())})));
    const QByteArray patch(3000, 'p');
    ASSERT_TRUE(ziptest::writeAll(src + QStringLiteral("/1.ZPF"), patch));
    const QString made = work.filePath(QStringLiteral("tool.ZPK"));
    ASSERT_EQ(ziptest::run(zip, {QStringLiteral("-q"), made, QStringLiteral("package.dat"), QStringLiteral("1.ZPF")}, src),
              0);
    PackageFile package;
    ASSERT_TRUE(package.load(made));
    EXPECT_EQ(package.getDisplayFileName(QStringLiteral("PATCH"), 1), QStringLiteral("Pad ä.ZPF"));
    EXPECT_EQ(data(package, QStringLiteral("PATCH"), 1), patch);

    // Ours, read back by unzip.
    const QString ours = work.filePath(QStringLiteral("ours.ZPK"));
    ASSERT_TRUE(package.save(ours));
    // unzip -t tests the whole archive; -p then prints an entry to standard output, captured in
    // listed.
    EXPECT_EQ(ziptest::run(unzip, {QStringLiteral("-tq"), ours}, m_tmp.path()), 0);
    QByteArray listed;
    ASSERT_EQ(ziptest::run(unzip, {QStringLiteral("-p"), ours, QStringLiteral("1.ZPF")}, m_tmp.path(), &listed), 0);
    EXPECT_EQ(listed, patch);
    ASSERT_EQ(ziptest::run(unzip, {QStringLiteral("-p"), ours, QStringLiteral("package.dat")}, m_tmp.path(), &listed), 0);
    // The control entry that was written matches what getControlFileByteArray returns.
    EXPECT_EQ(listed, package.getControlFileByteArray());
}

// Temporaries that killed saves left behind go with the next save in that folder; a
// temporary that a running save holds, and every file not of our making, stay.
TEST_F(PackageTest, NextSaveRemovesStaleTemporaries)
{
    // Stale temporaries are ".zqsave-", six letters or digits, then ".part"; each foreign name
    // breaks that pattern (an extra suffix, eight characters, no leading dot, a different name)
    // and must survive.
    const QStringList stale{QStringLiteral(".zqsave-a1B2c3.part"), QStringLiteral(".zqsave-ZZZZZZ.part")};
    const QStringList foreign{QStringLiteral(".zqsave-a1B2c3.part.keep"), QStringLiteral(".zqsave-toolong1.part"),
                              QStringLiteral("zqsave-a1B2c3.part"), QStringLiteral("song.part")};
    for (const QString &name : stale + foreign)
        local(name, QByteArray(1000, 'x'));
    // A stale-looking link to a user file: neither the link's target nor the link goes.
    const QString userFile = local(QStringLiteral("user.ZPK"), "mine");
    ASSERT_TRUE(QFile::link(userFile, path(QStringLiteral(".zqsave-link00.part"))));
    // A save in progress elsewhere holds its temporary locked.
    const QString busy = local(QStringLiteral(".zqsave-busy00.part"), "in progress");
    const int fd = ::open(QFile::encodeName(busy).constData(), O_RDONLY);
    ASSERT_GE(fd, 0);
    // The exclusive lock stands for a save still running; the cleanup must skip a locked
    // temporary. The descriptor stays open until after the save.
    ASSERT_EQ(::flock(fd, LOCK_EX | LOCK_NB), 0);

    PackageFile package = PackageFile::createInitialData({{QStringLiteral("PATCH"), 2}}, QStringLiteral("ZQ-M4"));
    ASSERT_TRUE(package.save(path(QStringLiteral("new.ZPK"))));
    ::close(fd);

    // QDir::System makes links and special files show up in the listing too.
    const QStringList left = QDir(m_tmp.path()).entryList(QDir::Files | QDir::Hidden | QDir::System);
    for (const QString &name : stale)
        EXPECT_FALSE(left.contains(name)) << name.toStdString();
    for (const QString &name : foreign + QStringList{QStringLiteral(".zqsave-busy00.part"),
                                                     QStringLiteral(".zqsave-link00.part"), QStringLiteral("user.ZPK"),
                                                     QStringLiteral("new.ZPK")})
        EXPECT_TRUE(left.contains(name)) << name.toStdString();
    EXPECT_EQ(ziptest::readAll(userFile), QByteArray("mine"));
    PackageFile back;
    EXPECT_TRUE(back.load(path(QStringLiteral("new.ZPK"))));
}

// A package is saved as every other file is: through a link (a package kept in a synced
// folder through a link), or a link whose file is not there yet, the linked file gets
// the package and the link stays; a FIFO, or a link to one, is refused without being
// opened and stays.
TEST_F(PackageTest, ASaveWritesThroughLinksAndRefusesAFifo)
{
    QTemporaryDir synced;
    ASSERT_TRUE(synced.isValid());
    const QString kept = synced.filePath(QStringLiteral("kept.ZPK"));
    ASSERT_TRUE(ziptest::writeAll(kept, "the previous package"));
    ASSERT_TRUE(QFile::link(kept, path(QStringLiteral("link.ZPK"))));
    const QString notYet = synced.filePath(QStringLiteral("new.ZPK"));
    ASSERT_TRUE(QFile::link(notYet, path(QStringLiteral("dangling.ZPK"))));
    const auto fifos = zqtest::makeFifoAndLink(QDir(m_tmp.path()), QStringLiteral("pipe.ZPK"),
                                               QStringLiteral("pipelink.ZPK"));
    ASSERT_EQ(fifos.size(), 2);

    PackageFile package = PackageFile::createInitialData({{QStringLiteral("PATCH"), 2}}, QStringLiteral("ZQ-M4"));
    package.setLocalFileData(QStringLiteral("PATCH"), 1, local(QStringLiteral("p.ZPF"), "patch"));
    const struct {
        const char *target;
        QString written;  // the file that gets the package; empty: refused
    } cases[] = {
        {"link.ZPK", kept},
        {"dangling.ZPK", notYet},
        {"pipe.ZPK", QString()},
        {"pipelink.ZPK", QString()},
    };
    zqtest::FifoWatchdog watchdog(fifos);
    for (const auto &c : cases) {
        SCOPED_TRACE(c.target);
        const QString target = path(QString::fromLatin1(c.target));
        // Saving must not replace a link with a regular file: whatever was a link stays one.
        const bool isLink = QFileInfo(target).isSymLink();
        EXPECT_EQ(package.save(target), !c.written.isEmpty());
        EXPECT_EQ(QFileInfo(target).isSymLink(), isLink);
        if (c.written.isEmpty())
            continue;
        PackageFile back;
        // The package is read back from the file the link points to, not from the link.
        ASSERT_TRUE(back.load(c.written));
        EXPECT_EQ(data(back, QStringLiteral("PATCH"), 1), QByteArray("patch"));
    }
    watchdog.stop();
    EXPECT_FALSE(watchdog.fired()) << "a save blocked on the FIFO";
    struct stat st;
    // The FIFO is still a FIFO, so the save never replaced it.
    EXPECT_TRUE(::lstat(QFile::encodeName(path(QStringLiteral("pipe.ZPK"))).constData(), &st) == 0
                && S_ISFIFO(st.st_mode));
    for (const QString &folder : {m_tmp.path(), synced.path()}) {
        for (const QString &name : QDir(folder).entryList(QDir::Files | QDir::Hidden | QDir::System))
            EXPECT_FALSE(kyv::vyro::etc::WholeFileWriter::isTemporaryName(name)) << name.toStdString();
    }
}

// A disk that fills up while the archive is written fails the save: the previous package
// stays whole and no temporary is left.
TEST_F(PackageTest, AFullDiskKeepsThePreviousPackage)
{
    const QString target = path(QStringLiteral("keep.ZPK"));
    PackageFile previous = PackageFile::createInitialData({{QStringLiteral("PATCH"), 2}}, QStringLiteral("ZQ-M4"));
    previous.setLocalFileData(QStringLiteral("PATCH"), 0, local(QStringLiteral("small.ZPF"), "small"));
    ASSERT_TRUE(previous.save(target));
    const QByteArray before = ziptest::readAll(target);

    PackageFile package = PackageFile::createInitialData({{QStringLiteral("PATCH"), 2}}, QStringLiteral("ZQ-M4"));
    // Bytes that do not compress, so the archive outgrows the disk.
    QByteArray noise(256 * 1024, '\0');
    QRandomGenerator random(7);
    for (char &byte : noise)
        byte = char(random.bounded(256));
    package.setLocalFileData(QStringLiteral("PATCH"), 1, local(QStringLiteral("big.ZPF"), noise));
    QString why;
    {
        // The size limit holds only inside this block, so the reads that follow are not limited;
        // applied() is asserted so the test cannot pass without the limit in force.
        zqtest::FileSizeLimit full(64 * 1024);
        ASSERT_TRUE(full.applied());
        EXPECT_FALSE(package.save(target, &why));
    }
    // The reason the writer met, as the other saves tell it.
    EXPECT_EQ(why, qt_error_string(EFBIG));
    // The earlier package is unchanged and no temporary is left behind.
    EXPECT_EQ(ziptest::readAll(target), before);
    for (const QString &name : QDir(m_tmp.path()).entryList(QDir::Files | QDir::Hidden | QDir::System))
        EXPECT_FALSE(kyv::vyro::etc::WholeFileWriter::isTemporaryName(name)) << name.toStdString();
}
