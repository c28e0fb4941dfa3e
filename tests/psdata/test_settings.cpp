/*
 * Tests the editor Settings and the PsDataList name-list files. For Settings they cover key names
 * built from category and data type, in-memory use without files, and the split of keys between a
 * main and a user ini. For PsDataList they cover the list file grammar, padding with "/NA" slots,
 * when a free slot gets written, saving into new folders, CR LF input, and exceptions on files
 * that cannot be opened. The two file helpers return an empty path or empty bytes on failure, so
 * setup trouble shows as a mismatch.
 */
#include "psdata/psdatalist.h"
#include "psdata/settings.h"

#include <QDir>
#include <QFile>
#include <QSettings>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace kyv::ted::data;
namespace PS = kyv::vyro::sysex::PS;

namespace {

QString writeFile(const QTemporaryDir &dir, const QString &name, const QByteArray &bytes)
{
    // The QFile closes when it leaves scope at return, so the bytes are on disk before the caller
    // loads the path.
    QFile f(dir.filePath(name));
    if (!f.open(QIODevice::WriteOnly))
        return QString();
    f.write(bytes);
    return f.fileName();
}

QByteArray readFile(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

}  // namespace

TEST(EditorSettings, PsDataKeys)
{
    struct Case {
        PS::Category category;
        int type;
        const char *key;
    };
    // The key is the category name, an underscore and the type's name. Types 0 to 6 map to
    // Directory, PresetList, UserList, PresetNumber, UserNumber, GenerateSource and
    // ConstPresetData. Types 7 and -1 have no name, so only "Tone_" is left.
    const Case cases[] = {
        {PS::Tone, 1, "Tone_PresetList"},     {PS::Tone, 7, "Tone_"},          {PS::Tone, -1, "Tone_"},
        {PS::WaveParam, 0, "WaveParam_Directory"}, {PS::LayerTone, 2, "LayerTone_UserList"},
        {PS::System, 3, "System_PresetNumber"}, {PS::Patch, 4, "Patch_UserNumber"},
        {PS::Dsp, 5, "Dsp_GenerateSource"},  {PS::Spec, 6, "Spec_ConstPresetData"},
    };
    for (const Case &c : cases)
        EXPECT_EQ(Settings::generatePsDataKey(c.category, Settings::PsDataType::E(c.type)), QLatin1String(c.key));
}

TEST(EditorSettings, WithoutFilesValuesLiveInMemory)
{
    // An empty path with false means no ini files at all. Values start empty, and save() and
    // load() leave the in-memory values as they were.
    Settings s(QString(), false);
    EXPECT_TRUE(s.values().isEmpty());
    // Reading a key through operator[] adds it to values(), and an unset key reads as 0 or as an
    // empty string.
    EXPECT_EQ(s[QStringLiteral("ToneSyncPart")].toInt(), 0);
    EXPECT_TRUE(s.values().contains(QStringLiteral("ToneSyncPart")));
    EXPECT_TRUE(s[QStringLiteral("LfoWaveListPath")].toString().isEmpty());
    s[QStringLiteral("ToneSyncPart")] = 3;
    s.save();
    s.load();
    EXPECT_EQ(s[QStringLiteral("ToneSyncPart")].toInt(), 3);
    EXPECT_TRUE(s.mainIniPath().isEmpty());
}

TEST(EditorSettings, FilesGetDefaultsAndKeepValues)
{
    QTemporaryDir dir;
    // The main ini starts empty; the Settings built from it supply defaults such as "Source" and
    // 426 and place the user ini next to it.
    const QString main = writeFile(dir, QStringLiteral("ted.conf.ini"), "");
    {
        Settings s(main, true);
        EXPECT_EQ(s.mainIniPath(), main);
        EXPECT_EQ(s.userIniPath(), dir.filePath(QStringLiteral("ted.user.ini")));
        EXPECT_EQ(s[QStringLiteral("SourceOutputPath")].toString(), QStringLiteral("Source"));
        EXPECT_EQ(s[QStringLiteral("Tone_PresetList")].toString(), QStringLiteral("List/PresetTone.lst"));
        EXPECT_EQ(s[QStringLiteral("Tone_PresetNumber")].toInt(), 426);
        EXPECT_TRUE(s[QStringLiteral("Dsp_GenerateSource")].toBool());
        // ToneSyncPart is saved to the user ini, not the main one, as the checks after the block
        // show.
        s[QStringLiteral("ToneSyncPart")] = 2;
        s.save();
    }
    // Each key sits in its own file.
    EXPECT_TRUE(QSettings(main, QSettings::IniFormat).contains(QStringLiteral("Tone_Directory")));
    EXPECT_FALSE(QSettings(main, QSettings::IniFormat).contains(QStringLiteral("ToneSyncPart")));
    EXPECT_EQ(QSettings(dir.filePath(QStringLiteral("ted.user.ini")), QSettings::IniFormat)
                  .value(QStringLiteral("ToneSyncPart"))
                  .toInt(),
              2);
    // A fresh Settings on the same main path reads the user value back.
    Settings again(main, true);
    EXPECT_EQ(again[QStringLiteral("ToneSyncPart")].toInt(), 2);
}

TEST(NameList, GrammarOfCommentsGroupsAndNames)
{
    QTemporaryDir dir;
    // In this text, "# comment" is dropped, and "$group   Pianos  " opens group "Pianos" at index
    // 0. The blank line stays as "". " #x" stays because its # is not at the line start. "$groupX"
    // stays as a name because no space follows "$group". "$group Organs" opens a group at index 5,
    // the number of names read so far. "/NA" stays as a name.
    const QString path = writeFile(dir, QStringLiteral("a.lst"),
                                   "# comment\n$group   Pianos  \nGrand\n\nUpright\n #x\n$groupX\n$group Organs\n/NA\n");
    PsDataList list;
    list.load(path);
    EXPECT_EQ(list.names(), QStringList({"Grand", "", "Upright", " #x", "$groupX", "/NA"}));
    ASSERT_EQ(list.groups().size(), 2);
    EXPECT_EQ(list.groups().at(0), qMakePair(0, QStringLiteral("Pianos")));
    EXPECT_EQ(list.groups().at(1), qMakePair(5, QStringLiteral("Organs")));
    EXPECT_TRUE(list.isMarked());

    // A marked list is never written back; a copy carries the names only.
    const QString out = dir.filePath(QStringLiteral("out.lst"));
    // Saving a marked list writes no file and throws nothing.
    list.save(out);
    EXPECT_FALSE(QFile::exists(out));
    PsDataList copy(list);
    EXPECT_FALSE(copy.isMarked());
    EXPECT_TRUE(copy.groups().isEmpty());
    EXPECT_EQ(copy.names(), list.names());
}

TEST(NameList, PaddingOfALongerListAddsOneSlotOnlyWhenAsked)
{
    using Overflow = PsDataList::Overflow;
    const struct {
        int names;
        int count;
        Overflow overflow;
        int size;
    } cases[] = {
        {3, 5, Overflow::AppendOneNa, 5}, {6, 5, Overflow::AppendOneNa, 7}, {5, 5, Overflow::AppendOneNa, 5},
        {0, 0, Overflow::AppendOneNa, 0}, {6, 5, Overflow::Keep, 6},        {3, 5, Overflow::Keep, 5},
    };
    for (const auto &c : cases) {
        PsDataList list;
        for (int i = 0; i < c.names; ++i)
            list.names().append(QStringLiteral("n%1").arg(i));
        list.appendNa(c.count, c.overflow);
        EXPECT_EQ(list.names().size(), c.size) << c.names << " names, count " << c.count;
        // Only the slots added by padding are checked; the original names are left as they were.
        for (int i = c.names; i < c.size; ++i)
            EXPECT_EQ(list.names().at(i), PsDataList::naName());
    }
}

// The free slot a longer list is given is written only once a name took it: a list read
// and saved again is the list that was read, its own "/NA" lines included.
TEST(NameList, TheFreeSlotOfALongerListIsSavedOnlyWhenTaken)
{
    QTemporaryDir dir;
    const QString path = writeFile(dir, QStringLiteral("long.lst"), "A\n/NA\nC\n");
    const struct {
        const char *what;
        int takenRow;  // -1: none
        QByteArray saved;
    } cases[] = {
        {"nothing taken", -1, "A\n/NA\nC\n"},
        {"a listed row taken", 1, "A\nX\nC\n"},
        {"the free slot taken", 3, "A\n/NA\nC\nX\n"},
    };
    for (const auto &c : cases) {
        PsDataList list;
        list.load(path);
        // Three names read, count 2: AppendOneNa adds the one free slot at row 3.
        list.appendNa(2, PsDataList::Overflow::AppendOneNa);
        ASSERT_EQ(list.names(), QStringList({"A", "/NA", "C", "/NA"}));
        if (c.takenRow >= 0)
            list.names()[c.takenRow] = QStringLiteral("X");
        const QString out = dir.filePath(QStringLiteral("out.lst"));
        list.save(out);
        EXPECT_EQ(readFile(out), c.saved) << c.what;
        // Read again, a list never grows by itself.
        PsDataList again;
        again.load(out);
        // The re-read list takes a fresh free slot again, but since that slot is untouched, saving
        // gives the same bytes.
        again.appendNa(2, PsDataList::Overflow::AppendOneNa);
        again.save(out);
        EXPECT_EQ(readFile(out), c.saved) << c.what;
    }
}

TEST(NameList, SavesIntoNewFoldersAndReloads)
{
    QTemporaryDir dir;
    PsDataList list;
    list.names() = {"One", "", "Three"};
    list.appendNa(5);
    EXPECT_EQ(list.names(), QStringList({"One", "", "Three", "/NA", "/NA"}));
    // With the default overflow, repeating count 5 or asking for 2 adds nothing to a list of 5
    // names.
    list.appendNa(5);
    list.appendNa(2);
    EXPECT_EQ(list.names().size(), 5);

    // The folders "deep/er" do not exist yet; save creates them.
    const QString path = dir.filePath(QStringLiteral("deep/er/list.lst"));
    list.save(path);
    // Each name, the empty one included, ends with a single LF.
    EXPECT_EQ(readFile(path), QByteArray("One\n\nThree\n/NA\n/NA\n"));
    PsDataList back;
    back.load(path);
    EXPECT_EQ(back.names(), list.names());
    EXPECT_FALSE(back.isMarked());
    // CR LF files read the same.
    PsDataList crlf;
    crlf.load(writeFile(dir, QStringLiteral("crlf.lst"), "One\r\n\r\nThree\r\n/NA\r\n/NA\r\n"));
    EXPECT_EQ(crlf.names(), list.names());
}

TEST(NameList, UnopenableFilesThrowAndKeepTheList)
{
    QTemporaryDir dir;
    PsDataList list;
    list.names() = {"Keep"};
    try {
        // A missing file throws QFile::ReadError and leaves the names as they were.
        list.load(dir.filePath(QStringLiteral("missing.lst")));
        ADD_FAILURE() << "no exception";
    } catch (QFile::FileError e) {
        EXPECT_EQ(e, QFile::ReadError);
    }
    EXPECT_EQ(list.names(), QStringList({"Keep"}));

    // A path below a regular file cannot be written; the file itself stays intact.
    const QString blocker = writeFile(dir, QStringLiteral("file"), "x");
    try {
        // A path below a regular file cannot be written, so save throws QFile::WriteError.
        list.save(blocker + QStringLiteral("/sub/list.lst"));
        ADD_FAILURE() << "no exception";
    } catch (QFile::FileError e) {
        EXPECT_EQ(e, QFile::WriteError);
    }
    EXPECT_EQ(readFile(blocker), QByteArray("x"));
}
