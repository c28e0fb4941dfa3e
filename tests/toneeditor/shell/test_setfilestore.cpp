// The set files of one category and the unsaved edits kept beside them, without a
// window: a set read with its checks (special and oversized files refused, values out
// of range fitted and noted, bytes without a value told), saves that replace nothing but
// a regular file, imports, list files and rows, and the temporary files of the edits with their
// due writes.
#include "../../psdata/psdatatesthelpers.h"
#include "editorformfixture.h"
#include "specialfiles.h"

#include "catalogue/psids.h"
#include "psdata/psdatalist.h"
#include "psdata/pstextfile.h"
#include "toneeditor/shell/psfilestore.h"
#include "toneeditor/shell/unsavededitbuffer.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

#include <functional>

#include <sys/stat.h>

namespace {

namespace PS = kyv::vyro::sysex::PS;
namespace ToneId = kyv::PsId::Tone;
using kyv::ted::data::PsDataContainer;
using kyv::ted::data::PsDataList;
using kyv::ted::data::PsTextFile;
using kyv::ted::data::Settings;
using kyv::ted::gui::PsFileStore;
using kyv::ted::gui::UnsavedEditBuffer;

QString setFileStoreLevelKey()
{
    return PsDataContainer::getKey(PS::Tone, ToneId::Level.id, {}, 0);
}

QByteArray setFileStoreSet(int level)
{
    return (setFileStoreLevelKey() + QStringLiteral("\t%1\n").arg(level)).toUtf8();
}

// The value a set file (or temporary file) holds under the level key.
QString setFileStoreLevelIn(const QString &path)
{
    for (const QByteArray &line : edtest::readAll(path).split('\n')) {
        const QList<QByteArray> fields = line.split('\t');
        if (fields.size() == 2 && QString::fromUtf8(fields.at(0)) == setFileStoreLevelKey())
            return QString::fromUtf8(fields.at(1));
    }
    return QString();
}

class SetFileStoreTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        (*Settings::s_current)[Settings::generatePsDataKey(PS::Tone, Settings::PsDataType::Directory)] = folder();
    }
    QString folder() const { return dir.filePath(QStringLiteral("Tone")); }
    QString setPath(const QString &name) const { return folder() + QLatin1Char('/') + name + QStringLiteral(".tone"); }
    // Each problem as "incident|unwritten".
    kyv::ted::gui::PsFileProblem recorder()
    {
        return [this](const QString &incident, const QString &unwritten) {
            problems.append(incident + QLatin1Char('|') + unwritten);
        };
    }
    static void setLevel(PsDataContainer &container, int level)
    {
        container.setData(QString::number(level), ToneId::Level.id, {}, 0, false);
    }

    zqtest::ProcessStateGuard guard;
    QTemporaryDir dir;
    QStringList problems;
};

// A listed set is read from its file, or from its buffered edits when it has them; what
// the file holds that no set can is fitted or told, with a note for the user.
TEST_F(SetFileStoreTest, ALoadReadsTheSetAndNotesWhatItHeld)
{
    struct Case
    {
        const char *what;
        QByteArray bytes;
        bool noValues;
        bool fitted;
        QString level;  // stored in the container after the load
        QString note;
        QString problem;
    };
    const QString path = setPath(QStringLiteral("A"));
    const Case cases[] = {
        {"values in range", setFileStoreSet(100), false, false, QStringLiteral("100"), QString(), QString()},
        {"an empty set", QByteArray(), false, false, QString(), QString(), QString()},
        {"a value out of range", setFileStoreSet(999), false, true, QStringLiteral("127"),
         QStringLiteral("A.tone: 1 value(s) lay outside their ranges and were set to the nearest value they "
                        "can take: TONE_LEVEL 999 -> 127."),
         QStringLiteral("Values Read Otherwise In: %1: TONE_LEVEL 999 -> 127 (outside its range)|").arg(path)},
        {"no line of a value", QByteArray(4096, 'x'), true, false, QString(),
         QStringLiteral("A.tone holds no set values; it is shown with the default values."),
         QStringLiteral("No Values In: %1|").arg(path)},
    };
    PsFileStore store(PS::Tone, recorder());
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        problems.clear();
        edtest::writeBytes(path, c.bytes);
        PsDataContainer container(PS::Tone);
        const PsFileStore::Reading reading = store.load(&container, QStringLiteral("A"), QString(), PS::Preset, 0);
        EXPECT_TRUE(reading.read);
        EXPECT_EQ(reading.noValues, c.noValues);
        EXPECT_EQ(reading.fitted, c.fitted);
        EXPECT_EQ(reading.note, c.note);
        EXPECT_EQ(container.data().value(setFileStoreLevelKey()), c.level);
        EXPECT_EQ(problems, c.problem.isEmpty() ? QStringList() : QStringList{c.problem});
    }

    // Buffered edits are read instead of the file.
    const QString buffered = dir.filePath(QStringLiteral("edits.tmp"));
    edtest::writeBytes(buffered, setFileStoreSet(42));
    PsDataContainer container(PS::Tone);
    EXPECT_TRUE(store.load(&container, QStringLiteral("A"), buffered, PS::Preset, 0).read);
    EXPECT_EQ(container.getData(setFileStoreLevelKey()), QStringLiteral("42"));
}

// The notes of loads that go on together are told in one text, once.
TEST_F(SetFileStoreTest, TheNotesOfLoadsTogetherAreToldOnce)
{
    PsFileStore store(PS::Tone, recorder());
    edtest::writeBytes(setPath(QStringLiteral("A")), setFileStoreSet(999));
    edtest::writeBytes(setPath(QStringLiteral("B")), QByteArray(64, 'x'));
    edtest::writeBytes(setPath(QStringLiteral("C")), setFileStoreSet(10));
    PsDataContainer container(PS::Tone);
    store.holdNotes();
    QStringList notes;
    for (const QString &name : {QStringLiteral("A"), QStringLiteral("B"), QStringLiteral("C")})
        notes.append(store.load(&container, name, QString(), PS::Preset, 0).note);
    EXPECT_EQ(store.takeNotes(), QString()) << "held";
    store.releaseNotes();
    EXPECT_EQ(store.takeNotes(), notes.mid(0, 2).join(QLatin1Char('\n')));
    EXPECT_EQ(store.takeNotes(), QString()) << "told once";
    EXPECT_TRUE(notes.at(2).isEmpty());
}

// Names that are no file name are never read: the empty slot quietly, others told.
TEST_F(SetFileStoreTest, ANameThatIsNoFileNameIsNeverRead)
{
    PsFileStore store(PS::Tone, recorder());
    PsDataContainer container(PS::Tone);
    for (const QString &name : {PsDataList::naName(), QString(), QStringLiteral("..")})
        EXPECT_FALSE(store.load(&container, name, QString(), PS::Preset, 0).read) << name.toStdString();
    EXPECT_EQ(problems, QStringList{QStringLiteral("Not a File Name: ..|")});
}

// A set file that is a FIFO, a link to one, a folder, larger than any set or missing is
// refused at once with its reason; the container is left with its initial values.
TEST_F(SetFileStoreTest, ASetFileThatIsNoRegularFileOrTooLargeIsRefused)
{
    struct Case
    {
        const char *what;
        std::function<bool(const QString &path, QList<zqtest::SpecialFile> &fifos)> make;
        QString reason;
    };
    const Case cases[] = {
        {"a FIFO",
         [](const QString &path, QList<zqtest::SpecialFile> &fifos) {
             fifos.append({"fifo", path});
             return ::mkfifo(QFile::encodeName(path).constData(), 0600) == 0;
         },
         QStringLiteral(" (not a regular file)")},
        {"a link to a FIFO",
         [](const QString &path, QList<zqtest::SpecialFile> &fifos) {
             const QString target = path + QStringLiteral(".fifo");
             fifos.append({"fifo", target});
             return ::mkfifo(QFile::encodeName(target).constData(), 0600) == 0 && QFile::link(target, path);
         },
         QStringLiteral(" (not a regular file)")},
        {"a folder", [](const QString &path, QList<zqtest::SpecialFile> &) { return QDir().mkpath(path); },
         QStringLiteral(" (not a regular file)")},
        {"a file larger than any set",
         [](const QString &path, QList<zqtest::SpecialFile> &) {
             QFile file(path);
             return file.open(QIODevice::WriteOnly) && file.write(setFileStoreSet(10)) > 0 &&
                 file.write(QByteArray(PsTextFile::MaxSetFileBytes, '\n')) > 0;
         },
         QStringLiteral(" (larger than 1 MiB)")},
        {"no file", [](const QString &, QList<zqtest::SpecialFile> &) { return true; }, QString()},
    };
    ASSERT_TRUE(QDir().mkpath(folder()));
    PsFileStore store(PS::Tone, recorder());
    int n = 0;
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        problems.clear();
        const QString name = QStringLiteral("S%1").arg(++n);
        const QString path = setPath(name);
        QList<zqtest::SpecialFile> fifos;
        ASSERT_TRUE(c.make(path, fifos));
        zqtest::FifoWatchdog watchdog(fifos);
        PsDataContainer container(PS::Tone);
        container.setInitialValues({{setFileStoreLevelKey(), QStringLiteral("5")}});
        container.unlock();
        setLevel(container, 10);
        const PsFileStore::Reading reading = store.load(&container, name, QString(), PS::Preset, 0);
        watchdog.stop();
        EXPECT_FALSE(watchdog.fired()) << "the read blocked";
        EXPECT_FALSE(reading.read);
        EXPECT_EQ(container.getData(setFileStoreLevelKey()), QStringLiteral("5")) << "not cleared";
        // A file that is there is not said to be missing, and the user is told why it was
        // not read; a missing one is only logged.
        if (c.reason.isEmpty()) {
            EXPECT_EQ(problems, QStringList{QStringLiteral("File Not Found: ") + path + QLatin1Char('|')});
            EXPECT_EQ(PsFileStore::readRefusal(path), QStringLiteral("no such file"));
            EXPECT_TRUE(reading.note.isEmpty());
            EXPECT_TRUE(store.takeNotes().isEmpty());
        } else {
            EXPECT_EQ(problems, QStringList{QStringLiteral("Cannot Read: ") + path + c.reason + QLatin1Char('|')});
            EXPECT_EQ(QStringLiteral(" (") + PsFileStore::readRefusal(path) + QLatin1Char(')'), c.reason);
            const QString note = name + QStringLiteral(".tone cannot be read") + c.reason +
                QStringLiteral("; it is shown greyed with the default values, which are not sent.");
            EXPECT_EQ(reading.note, note);
            EXPECT_EQ(store.takeNotes(), note);
        }
    }
}

// Saves write the set whole; over a FIFO or a folder nothing is written, and the user is
// to be shown the file.
TEST_F(SetFileStoreTest, SavesReplaceOnlyARegularFile)
{
    PsFileStore store(PS::Tone, recorder());
    PsDataContainer container(PS::Tone);
    container.unlock();
    setLevel(container, 77);
    ASSERT_TRUE(store.save(container, QStringLiteral("A")));
    EXPECT_EQ(setFileStoreLevelIn(setPath(QStringLiteral("A"))), QStringLiteral("77"));
    ASSERT_TRUE(store.saveBytes(QStringLiteral("B"), setFileStoreSet(12)));
    EXPECT_EQ(edtest::readAll(setPath(QStringLiteral("B"))), setFileStoreSet(12));
    EXPECT_TRUE(problems.isEmpty()) << problems.join(QLatin1Char('\n')).toStdString();

    const QString fifo = setPath(QStringLiteral("F"));
    ASSERT_EQ(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    const QString folderSet = setPath(QStringLiteral("D"));
    ASSERT_TRUE(QDir().mkpath(folderSet));
    zqtest::FifoWatchdog watchdog({{"fifo", fifo}});
    for (const QString &name : {QStringLiteral("F"), QStringLiteral("D")}) {
        problems.clear();
        EXPECT_FALSE(store.saveBytes(name, setFileStoreSet(1))) << name.toStdString();
        EXPECT_EQ(problems, QStringList{QStringLiteral("Cannot Write: %1 (not a regular file)|%1").arg(setPath(name))});
        problems.clear();
        EXPECT_FALSE(store.save(container, name)) << name.toStdString();
        ASSERT_EQ(problems.size(), 1);
        EXPECT_TRUE(problems.first().endsWith(QLatin1Char('|') + setPath(name))) << problems.first().toStdString();
    }
    watchdog.stop();
    EXPECT_FALSE(watchdog.fired());
    EXPECT_TRUE(QFileInfo(fifo).exists() && !QFileInfo(fifo).isFile());
    EXPECT_TRUE(QFileInfo(folderSet).isDir());

    problems.clear();
    EXPECT_FALSE(store.save(container, QStringLiteral("a/b")));
    EXPECT_EQ(problems, QStringList{QStringLiteral("Not a File Name: a/b|")});
}

// An import saves a file from elsewhere into the set folder; a file of its name there is
// replaced only when the question agrees, and the question knows whether the two differ.
TEST_F(SetFileStoreTest, AnImportSavesIntoTheSetFolderAndAsksBeforeReplacing)
{
    struct Asked
    {
        QString baseName;
        QString fileName;
        bool differs;
    };
    QList<Asked> asked;
    bool agree = false;
    const auto replace = [&](const QString &baseName, const QString &fileName, bool differs) {
        asked.append({baseName, fileName, differs});
        return agree;
    };
    PsFileStore store(PS::Tone, recorder());
    const QString outside = dir.filePath(QStringLiteral("Elsewhere/New.tone"));
    edtest::writeBytes(outside, setFileStoreSet(33));
    bool noValues = false;

    EXPECT_EQ(store.import(outside, PS::Preset, 0, replace, &noValues), PsFileStore::Import::Saved);
    EXPECT_EQ(setFileStoreLevelIn(setPath(QStringLiteral("New"))), QStringLiteral("33"));
    EXPECT_TRUE(asked.isEmpty());

    // The same bytes again: asked, told that nothing differs.
    agree = true;
    EXPECT_EQ(store.import(outside, PS::Preset, 0, replace, &noValues), PsFileStore::Import::Saved);
    ASSERT_EQ(asked.size(), 1);
    EXPECT_EQ(asked.first().baseName, QStringLiteral("New"));
    EXPECT_EQ(asked.first().fileName, QStringLiteral("New.tone"));
    EXPECT_FALSE(asked.first().differs);

    // Different bytes, and the user keeps the set folder's file.
    edtest::writeBytes(outside, setFileStoreSet(44));
    agree = false;
    EXPECT_EQ(store.import(outside, PS::Preset, 0, replace, &noValues), PsFileStore::Import::Canceled);
    ASSERT_EQ(asked.size(), 2);
    EXPECT_TRUE(asked.last().differs);
    EXPECT_EQ(setFileStoreLevelIn(setPath(QStringLiteral("New"))), QStringLiteral("33"));

    // The set folder's own file is listed as it is.
    EXPECT_EQ(store.import(setPath(QStringLiteral("New")), PS::Preset, 0, replace, &noValues),
              PsFileStore::Import::InPlace);
    EXPECT_EQ(asked.size(), 2);
    EXPECT_FALSE(noValues);
    EXPECT_TRUE(problems.isEmpty()) << problems.join(QLatin1Char('\n')).toStdString();

    // A FIFO is refused before it is opened; bytes without a value are no set.
    const QString fifo = dir.filePath(QStringLiteral("Elsewhere/Pipe.tone"));
    ASSERT_EQ(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    zqtest::FifoWatchdog watchdog({{"fifo", fifo}});
    EXPECT_EQ(store.import(fifo, PS::Preset, 0, replace, &noValues), PsFileStore::Import::Refused);
    watchdog.stop();
    EXPECT_FALSE(watchdog.fired());
    const QString noise = dir.filePath(QStringLiteral("Elsewhere/Noise.tone"));
    edtest::writeBytes(noise, QByteArray(512, 'x'));
    EXPECT_EQ(store.import(noise, PS::Preset, 0, replace, &noValues), PsFileStore::Import::Refused);
    EXPECT_TRUE(noValues);
    EXPECT_EQ(problems, (QStringList{QStringLiteral("Cannot Import: %1 (not a regular file)|").arg(fifo),
                                     QStringLiteral("No Values In: %1|").arg(noise)}));
    EXPECT_FALSE(QFileInfo::exists(setPath(QStringLiteral("Pipe"))));
    EXPECT_FALSE(QFileInfo::exists(setPath(QStringLiteral("Noise"))));
}

// Copy From reads another file as the set's values, fitted into range; bytes without a
// value are only reported back.
TEST_F(SetFileStoreTest, CopyFromFitsTheValuesAndReportsAFileWithoutValues)
{
    PsFileStore store(PS::Tone, recorder());
    const QString source = dir.filePath(QStringLiteral("Elsewhere/Loud.tone"));
    edtest::writeBytes(source, setFileStoreSet(500));
    PsDataContainer container(PS::Tone);
    const PsFileStore::Reading copied = store.copyFrom(&container, source, QStringLiteral("A"), PS::Preset, 0);
    EXPECT_TRUE(copied.read);
    EXPECT_TRUE(copied.fitted);
    EXPECT_EQ(container.getData(setFileStoreLevelKey()), QStringLiteral("127"));
    EXPECT_TRUE(copied.note.startsWith(QStringLiteral("Loud.tone: 1 value(s)"))) << copied.note.toStdString();

    problems.clear();
    const QString noise = dir.filePath(QStringLiteral("Elsewhere/Noise.tone"));
    edtest::writeBytes(noise, QByteArray(512, 'x'));
    const PsFileStore::Reading none = store.copyFrom(&container, noise, QStringLiteral("A"), PS::Preset, 0);
    EXPECT_FALSE(none.read);
    EXPECT_TRUE(none.noValues);
    EXPECT_TRUE(problems.isEmpty()) << problems.join(QLatin1Char('\n')).toStdString();
}

// A name goes into a row of the list and its file; a list file that cannot be written
// leaves the list as it was.
TEST_F(SetFileStoreTest, AListRowIsWrittenOrLeftAsItWas)
{
    PsFileStore store(PS::Tone, recorder());
    PsDataList list;
    list.names() = {QStringLiteral("A"), PsDataList::naName()};
    const QString listPath = dir.filePath(QStringLiteral("List/preset.lst"));
    ASSERT_TRUE(QDir().mkpath(QFileInfo(listPath).absolutePath()));
    ASSERT_TRUE(store.list(list, 1, QStringLiteral("B"), listPath));
    EXPECT_EQ(list.names(), (QStringList{"A", "B"}));
    EXPECT_TRUE(edtest::readAll(listPath).contains("B\n")) << edtest::readAll(listPath).toStdString();

    const QString folderList = dir.filePath(QStringLiteral("List/folder.lst"));
    ASSERT_TRUE(QDir().mkpath(folderList));
    EXPECT_FALSE(store.list(list, 0, QStringLiteral("C"), folderList));
    EXPECT_EQ(list.names(), (QStringList{"A", "B"}));
    EXPECT_FALSE(store.list(list, -1, QStringLiteral("C"), listPath));
    EXPECT_FALSE(store.list(list, 0, PsDataList::naName(), listPath));
    EXPECT_EQ(problems, (QStringList{QStringLiteral("Cannot Write the List: %1|%1").arg(folderList),
                                     QStringLiteral("Cannot List: C|"), QStringLiteral("Cannot List: /NA|")}));
}

// A list file is read with the rows its setting gives, never more than the category has;
// one that is no list is not read and leaves the list read-only; a missing one is written.
TEST_F(SetFileStoreTest, AListFileIsReadWithItsRowsOrRefused)
{
    PsFileStore store(PS::Tone, recorder());
    const Settings::PsDataType::E countKind = Settings::PsDataType::PresetNumber;
    const QString countKey = Settings::generatePsDataKey(PS::Tone, countKind);
    const uint limit = Settings::rowLimit(PS::Tone, countKind);
    const QString listPath = dir.filePath(QStringLiteral("List/preset.lst"));
    edtest::writeBytes(listPath, "A\nB\nC\n");

    struct Case
    {
        const char *what;
        uint count;
        int rows;
        QStringList names;
    };
    const Case cases[] = {
        {"padded to the count", 4, 4, {"A", "B", "C", "/NA"}},
        {"longer than the count", 2, 2, {"A", "B", "C", "/NA"}},
        {"no rows", 0, 0, {"A", "B", "C"}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        (*Settings::s_current)[countKey] = c.count;
        PsDataList list;
        const PsFileStore::Listing listing = store.readList(list, listPath, countKind);
        EXPECT_EQ(listing.rows, c.rows);
        EXPECT_FALSE(listing.readOnly);
        EXPECT_EQ(list.names(), c.names);
    }
    EXPECT_TRUE(problems.isEmpty()) << problems.join(QLatin1Char('\n')).toStdString();

    (*Settings::s_current)[countKey] = limit + 1;
    PsDataList list;
    EXPECT_EQ(store.readList(list, listPath, countKind).rows, int(limit));
    EXPECT_EQ(problems,
              QStringList{QStringLiteral("Too Many Rows: %1 is %2; this category has at most %3, "
                                         "and the list shows %3 rows|")
                              .arg(countKey)
                              .arg(limit + 1)
                              .arg(limit)});

    // A FIFO is neither read nor written over.
    problems.clear();
    (*Settings::s_current)[countKey] = 2;
    const QString fifo = dir.filePath(QStringLiteral("List/fifo.lst"));
    ASSERT_EQ(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    zqtest::FifoWatchdog watchdog({{"fifo", fifo}});
    const PsFileStore::Listing refused = store.readList(list, fifo, countKind);
    store.writeMissingList(list, fifo, true);
    watchdog.stop();
    EXPECT_FALSE(watchdog.fired());
    EXPECT_TRUE(refused.readOnly);
    EXPECT_EQ(list.names(), (QStringList{"/NA", "/NA"}));
    EXPECT_EQ(problems, QStringList{QStringLiteral("Cannot Read the List: %1 (not a regular file)|").arg(fifo)});

    // A missing list is written; one that cannot be is told, shown to the user only when asked.
    const QString missing = dir.filePath(QStringLiteral("List/user.lst"));
    store.writeMissingList(list, missing, true);
    EXPECT_EQ(edtest::readAll(missing), QByteArray("/NA\n/NA\n"));
    problems.clear();
    const QString blocked = dir.filePath(QStringLiteral("List/user.lst/inner.lst"));
    store.writeMissingList(list, blocked, false);
    store.writeMissingList(list, blocked, true);
    EXPECT_EQ(problems, (QStringList{QStringLiteral("Cannot Write the List: %1|").arg(blocked),
                                     QStringLiteral("Cannot Write the List: %1|%1").arg(blocked)}));
}

// A row count that is no whole number from 0 up gives no rows, and says so as a count
// beyond the category's does; an absent or empty one is no rows without a word.
TEST_F(SetFileStoreTest, ARowCountThatIsNoNumberIsTold)
{
    PsFileStore store(PS::Tone, recorder());
    const Settings::PsDataType::E countKind = Settings::PsDataType::PresetNumber;
    const QString countKey = Settings::generatePsDataKey(PS::Tone, countKind);
    const uint limit = Settings::rowLimit(PS::Tone, countKind);
    const QString listPath = dir.filePath(QStringLiteral("List/preset.lst"));
    edtest::writeBytes(listPath, "A\nB\n");
    const QString noCount = QStringLiteral("Not a Row Count: %1 is \"%2\"; the list shows no rows|");
    struct Case {
        const char *what;
        QVariant count;
        int rows;
        QString problem;  // empty: none
    };
    const Case cases[] = {
        {"absent", QVariant(), 0, {}},
        {"empty", QStringLiteral(""), 0, {}},
        {"zero", QStringLiteral("0"), 0, {}},
        {"a number", QStringLiteral("3"), 3, {}},
        {"a number with spaces", QStringLiteral(" 3 "), 3, {}},
        {"a number as a number", 3, 3, {}},
        {"negative", QStringLiteral("-1"), 0, noCount.arg(countKey, QStringLiteral("-1"))},
        {"negative as a number", -1, 0, noCount.arg(countKey, QStringLiteral("-1"))},
        {"letters", QStringLiteral("abc"), 0, noCount.arg(countKey, QStringLiteral("abc"))},
        {"an exponent", QStringLiteral("1e9"), 0, noCount.arg(countKey, QStringLiteral("1e9"))},
        {"a fraction", QStringLiteral("2.5"), 0, noCount.arg(countKey, QStringLiteral("2.5"))},
        {"past 64 bits", QStringLiteral("99999999999999999999"), 0,
         noCount.arg(countKey, QStringLiteral("99999999999999999999"))},
        {"past the category", QString::number(limit + 1), int(limit),
         QStringLiteral("Too Many Rows: %1 is %2; this category has at most %3, and the list shows %3 rows|")
             .arg(countKey)
             .arg(limit + 1)
             .arg(limit)},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        problems.clear();
        (*Settings::s_current)[countKey] = c.count;
        PsDataList list;
        EXPECT_EQ(store.readList(list, listPath, countKind).rows, c.rows);
        EXPECT_EQ(problems, c.problem.isEmpty() ? QStringList() : QStringList{c.problem});
    }
}

// A list longer than its rows shows all of its names and a free slot, says so when the
// rows were capped, and keeps its length however often a name is put into it.
TEST_F(SetFileStoreTest, ALongListKeepsItsLengthAcrossRegistrations)
{
    PsFileStore store(PS::Tone, recorder());
    const Settings::PsDataType::E countKind = Settings::PsDataType::PresetNumber;
    const QString countKey = Settings::generatePsDataKey(PS::Tone, countKind);
    const uint limit = Settings::rowLimit(PS::Tone, countKind);
    ASSERT_LT(limit, 999u);
    (*Settings::s_current)[countKey] = 999;
    const QString listPath = dir.filePath(QStringLiteral("List/preset.lst"));
    QStringList names;
    for (int i = 0; i < 999; ++i)
        names.append(QStringLiteral("S%1").arg(i));
    edtest::writeBytes(listPath, (names.join('\n') + '\n').toUtf8());
    for (int round = 0; round < 3; ++round) {
        SCOPED_TRACE(round);
        problems.clear();
        PsDataList list;
        const PsFileStore::Listing listing = store.readList(list, listPath, countKind);
        EXPECT_EQ(listing.rows, int(limit));
        ASSERT_EQ(list.names().size(), 1000);
        EXPECT_EQ(list.names().last(), PsDataList::naName());
        EXPECT_EQ(problems,
                  QStringList{QStringLiteral("Too Many Rows: %1 is 999; this category has at most %2, "
                                             "and the list shows 1000 rows|")
                                  .arg(countKey)
                                  .arg(limit)});
        const QString name = QStringLiteral("R%1").arg(round);
        ASSERT_TRUE(store.list(list, round, name, listPath));
        names[round] = name;
        EXPECT_EQ(edtest::readAll(listPath), (names.join('\n') + '\n').toUtf8());
    }
}

class UnsavedEditBufferTest : public SetFileStoreTest
{
protected:
    UnsavedEditBufferTest()
    {
        container.unlock();
    }
    PsDataContainer container{PS::Tone};
};

// An edit is written to a temporary file at once (beside the caller, as the event loop
// next runs) and read back as a set file's bytes; a name that is no file name keeps
// nothing; removing drops the file.
TEST_F(UnsavedEditBufferTest, AnEditIsWrittenAndReadBack)
{
    UnsavedEditBuffer buffer(recorder());
    QSignalSpy added(&buffer, &UnsavedEditBuffer::added);
    QSignalSpy written(&buffer, &UnsavedEditBuffer::written);
    setLevel(container, 64);
    EXPECT_TRUE(buffer.edit(QStringLiteral("A"), &container));
    EXPECT_TRUE(buffer.edit(QStringLiteral("a/b"), &container));
    EXPECT_EQ(buffer.names(), QStringList{QStringLiteral("A")});
    EXPECT_EQ(added.size(), 1);
    QTRY_COMPARE_WITH_TIMEOUT(written.size(), 1, 60000);
    EXPECT_EQ(buffer.writeCount(), 1);
    const QString path = buffer.path(QStringLiteral("A"));
    ASSERT_FALSE(path.isEmpty());
    EXPECT_EQ(setFileStoreLevelIn(path), QStringLiteral("64"));

    QByteArray bytes;
    ASSERT_TRUE(buffer.read(QStringLiteral("A"), bytes));
    EXPECT_EQ(bytes, edtest::readAll(path));
    EXPECT_FALSE(buffer.read(QStringLiteral("B"), bytes));

    // Saved over the set file, the edit is what the set holds.
    PsFileStore store(PS::Tone, recorder());
    ASSERT_TRUE(store.saveBytes(QStringLiteral("A"), bytes));
    PsDataContainer loaded(PS::Tone);
    EXPECT_TRUE(store.load(&loaded, QStringLiteral("A"), QString(), PS::Preset, 0).read);
    EXPECT_EQ(loaded.getData(setFileStoreLevelKey()), QStringLiteral("64"));

    buffer.remove(QStringLiteral("A"));
    EXPECT_TRUE(buffer.names().isEmpty());
    EXPECT_TRUE(buffer.path(QStringLiteral("A")).isEmpty());
    EXPECT_FALSE(QFileInfo::exists(path));
    EXPECT_TRUE(problems.isEmpty()) << problems.join(QLatin1Char('\n')).toStdString();
}

// An edit close after a write waits for the interval, then is written by itself; a
// flush writes it at once.
TEST_F(UnsavedEditBufferTest, AnEditWithinTheIntervalIsWrittenWhenDueOrFlushed)
{
    UnsavedEditBuffer buffer(recorder());
    QSignalSpy written(&buffer, &UnsavedEditBuffer::written);
    buffer.setWriteInterval(300);
    setLevel(container, 10);
    buffer.edit(QStringLiteral("A"), &container);
    QTRY_COMPARE_WITH_TIMEOUT(buffer.writeCount(), 1, 60000);
    setLevel(container, 20);
    buffer.edit(QStringLiteral("A"), &container);
    QTRY_COMPARE_WITH_TIMEOUT(buffer.writeCount(), 2, 60000);
    EXPECT_EQ(setFileStoreLevelIn(buffer.path(QStringLiteral("A"))), QStringLiteral("20"));
    QTRY_COMPARE_WITH_TIMEOUT(written.size(), 2, 60000);  // told on this thread after the writer's count

    // Within an interval no test outlasts, only a flush writes.
    buffer.setWriteInterval(3600 * 1000);
    setLevel(container, 30);
    buffer.edit(QStringLiteral("A"), &container);
    EXPECT_EQ(setFileStoreLevelIn(buffer.path(QStringLiteral("A"))), QStringLiteral("20"));
    QByteArray bytes;
    ASSERT_TRUE(buffer.read(QStringLiteral("A"), bytes));
    EXPECT_TRUE(bytes.contains("\t30\n")) << bytes.toStdString();
    setLevel(container, 40);
    buffer.edit(QStringLiteral("A"), &container);
    buffer.flushAll();
    EXPECT_EQ(setFileStoreLevelIn(buffer.path(QStringLiteral("A"))), QStringLiteral("40"));
    EXPECT_EQ(buffer.writeCount(), 4);
}

// A temporary file that cannot be written is told with its path.
TEST_F(UnsavedEditBufferTest, ATemporaryFileThatCannotBeWrittenIsTold)
{
    UnsavedEditBuffer buffer(recorder());
    buffer.edit(QStringLiteral("A"), &container);
    const QString path = buffer.path(QStringLiteral("A"));
    ASSERT_TRUE(QFile::remove(path));
    ASSERT_TRUE(QDir().mkpath(path));
    buffer.setWriteInterval(0);
    setLevel(container, 5);
    buffer.edit(QStringLiteral("A"), &container);
    QTRY_COMPARE_WITH_TIMEOUT(
        problems, QStringList{QStringLiteral("Cannot Keep the Edits of A: %1|%1").arg(path)}, 60000);
    EXPECT_TRUE(QFileInfo(path).isDir());
    QDir(path).removeRecursively();
}

// The names with edits in the list's order, those not listed after them by name.
TEST_F(UnsavedEditBufferTest, NamesComeInListOrder)
{
    UnsavedEditBuffer buffer(recorder());
    for (const char *name : {"Z", "C", "B", "A"})
        buffer.edit(QString::fromLatin1(name), &container);
    EXPECT_EQ(buffer.orderedNames({"C", "X", "A", "C"}), (QStringList{"C", "A", "B", "Z"}));
}

}  // namespace
