/*
 * Tests that PsItemStringTable turns raw values into display strings and back, through fixed
 * lists, delegates with ranges, list files and list paths read from settings. Each test gets a
 * fresh table, built while in-memory Settings are current and with the previous Settings pointer
 * put back afterwards. Tests that need custom lookups hand the table a RangedDelegate or
 * CountingDelegate through assignDelegate. Replacing that delegate makes the table delete the old
 * one. Qt's message handler is swapped for a collector where a test must show that no file was
 * opened, since opening one would print a warning.
 */
#include "psdata/psitemstringtable.h"
#include "psdata/settings.h"

#include <QDir>
#include <QFile>
#include <QStringList>
#include <QTemporaryDir>
#include <QtGlobal>

#include <gtest/gtest.h>

#include <memory>

using namespace kyv::ted::data;
namespace PS = kyv::vyro::sysex::PS;
using Key = PsItemStringTable::Key;

namespace {

// A fresh table with the fixed lists, and in-memory settings made current for the test.
class StringTableTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The previous pointer is kept so TearDown can put it back; the test settings become
        // current before initialize() so the table is built against them.
        m_previous = Settings::s_current;
        m_settings = std::make_unique<Settings>(QString(), false);
        Settings::s_current = m_settings.get();
        table.initialize();
    }
    // TearDown runs before the fixture's members are destroyed, so s_current is pointed away from
    // m_settings before the unique_ptr frees it.
    void TearDown() override { Settings::s_current = m_previous; }

    // A plain member, so no list or delegate assigned in one test reaches another.
    PsItemStringTable table;

private:
    Settings *m_previous = nullptr;
    std::unique_ptr<Settings> m_settings;
};

// A delegate with values and (possibly overlapping) ranges.
class RangedDelegate : public PsItemStringTable::NormalDelegate
{
public:
    explicit RangedDelegate(QList<PsItemStringTable::Range> ranges)
        : m_ranges(std::move(ranges))
    {
    }
    // Ranges are returned in the order given; RangesFirstMatchWinsAndNeedValues shows the first
    // range holding a value decides its position.
    QList<PsItemStringTable::Range> getRangedPsValueList() override { return m_ranges; }

private:
    QList<PsItemStringTable::Range> m_ranges;
};

// Counts its own destruction, to see the table release replaced delegates.
class CountingDelegate : public PsItemStringTable::NormalDelegate
{
public:
    explicit CountingDelegate(int *destroyed)
        : m_destroyed(destroyed)
    {
    }
    // The counter is a local of the test, so the table must let go of this delegate before that
    // test ends; ReplacingADelegateReleasesTheOldOne does so by assigning a plain list.
    ~CountingDelegate() override { ++*m_destroyed; }

private:
    int *m_destroyed;
};

// Every message Qt prints while one lives.
class MessageLog
{
public:
    MessageLog()
    {
        // A Qt message handler is a plain function with no object, so the target list goes through
        // a static pointer; only one MessageLog may live at a time.
        s_lines = &m_lines;
        m_previous = qInstallMessageHandler(&MessageLog::handle);
    }
    ~MessageLog()
    {
        // The previous handler is put back before the pointer is cleared, so handle never writes
        // through a dangling pointer.
        qInstallMessageHandler(m_previous);
        s_lines = nullptr;
    }
    const QStringList &lines() const { return m_lines; }

private:
    static void handle(QtMsgType, const QMessageLogContext &, const QString &text)
    {
        if (s_lines)
            s_lines->append(text);
    }
    static inline QStringList *s_lines = nullptr;
    QStringList m_lines;
    QtMessageHandler m_previous = nullptr;
};

}  // namespace

TEST_F(StringTableTest, FixedListsConvertBothWays)
{
    struct Case {
        PS::Category category;
        unsigned id;
        const char *text;
        unsigned value;
    };
    // Each case pairs a string with its raw value, e.g. WaveParam 4 maps "Store" to 1, so that
    // list carries explicit values, while Melody 1 shows "1" for raw 0.
    const Case cases[] = {
        {PS::WaveParam, 4, "Store", 1},
        {PS::WaveParam, 4, "PCM", 2},
        {PS::WaveParam, 4, "NDPCM", 8},
        {PS::Split, 4, "-64 (-inf dB)", 0},
        {PS::Split, 4, "0 (-3 dB)", 64},
        {PS::Inst, 4, "48 (+12 dB)", 112},
        {PS::Drum, 1, "Thru", 0},
        {PS::Drum, 1, "Common", 2},
        {PS::Split, 26, "3", 3},
        {PS::Inst, 14, "0", 0},
        {PS::Split, 27, "1", 1},
        {PS::Inst, 13, "0", 0},
        {PS::Split, 25, "2", 2},
        {PS::Split, 24, "1", 1},
        {PS::Melody, 1, "1", 0},
        {PS::Melody, 1, "2", 1},
        {PS::Melody, 26, "Square", 3},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.text);
        const Key key(c.category, c.id);
        bool ok = false;
        // Both directions are checked on the same case, and ok must come back true each time.
        EXPECT_EQ(table.psValue(key, QString::fromLatin1(c.text), &ok), c.value);
        EXPECT_TRUE(ok);
        EXPECT_EQ(table.psValueToString(key, c.value, &ok), QString::fromLatin1(c.text));
        EXPECT_TRUE(ok);
    }
    // Split 4 and Inst 4 share one list, which is why the Inst case for 112 reads like a Split
    // level.
    EXPECT_EQ(table.getList(Key(PS::Split, 4)), table.getList(Key(PS::Inst, 4)));
    EXPECT_EQ(table.getList(Key(PS::WaveParam, 4)).size(), 8);
}

TEST_F(StringTableTest, ValuesWithoutStringFail)
{
    struct Case {
        PS::Category category;
        unsigned id;
        unsigned value;
    };
    const Case cases[] = {
        {PS::WaveParam, 4, 0},        // "Store" stands for 1, nothing for 0
        {PS::Split, 4, 65},           // values list without ranges: exact match only
        {PS::Drum, 1, 3},             // past the last position
        {PS::Melody, 26, 0x80000000}, // a negative position
        {PS::Melody, 26, 0xFFFFFFFF},
        {PS::System, 0, 0},           // no delegate at all
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.value);
        // ok starts true so the test proves a failed lookup clears it, not just leaves it.
        bool ok = true;
        EXPECT_EQ(table.psValueToString(Key(c.category, c.id), c.value, &ok), QString());
        EXPECT_FALSE(ok);
    }
    bool ok = true;
    // Without a delegate psValue gives 0, and 0 alone cannot tell failure from a real value, hence
    // the ok check.
    EXPECT_EQ(table.psValue(Key(PS::System, 0), QStringLiteral("1"), &ok), 0u);
    EXPECT_FALSE(ok);
    EXPECT_EQ(table.psValue(Key(PS::Drum, 1), QStringLiteral("Bogus"), &ok), 0u);
    EXPECT_FALSE(ok);
    // ok may be null
    EXPECT_EQ(table.psValueToString(Key(PS::Drum, 1), 2), QStringLiteral("Common"));
}

// The container keeps a value without a string as its decimal text; that text must
// give the same raw value back, or saving or sending would change the data.
TEST_F(StringTableTest, RawValueOutsideListSurvivesDisplayAndBack)
{
    struct Case {
        PS::Category category;
        unsigned id;
        unsigned value;
    };
    const Case cases[] = {
        {PS::Split, 4, 65}, {PS::Split, 4, 192}, {PS::WaveParam, 4, 0}, {PS::WaveParam, 4, 15},
        {PS::Drum, 1, 3},   {PS::Melody, 26, 0x80000000}, {PS::Melody, 26, 0xFFFFFFFF},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.value);
        const Key key(c.category, c.id);
        bool ok = true;
        // The table's answer is thrown away: the container's display of such a value is its
        // decimal text, which is what must read back.
        QString shown = table.psValueToString(key, c.value, &ok);
        ASSERT_FALSE(ok);
        shown = QString::number(c.value);
        // For example 0xFFFFFFFF is shown as "4294967295" and must parse back to the full 32-bit
        // value, although the key has a list.
        EXPECT_EQ(table.psValue(key, shown, &ok), c.value);
        EXPECT_TRUE(ok);
    }
    // Only plain decimal digits count as a number.
    for (const char *text : {"-1", " 5", "5 ", "+5", "0x10", "4294967296", ""}) {
        SCOPED_TRACE(text);
        bool ok = true;
        // Signs, spaces, hex and "4294967296" (one past 32 bits) are all refused with 0 and ok
        // false, as is the empty string.
        EXPECT_EQ(table.psValue(Key(PS::Split, 4), QString::fromLatin1(text), &ok), 0u);
        EXPECT_FALSE(ok);
    }
}

TEST_F(StringTableTest, EmptyStringListReadsDecimal)
{
    const Key key(PS::Tone, 1);
    // An empty list is still assigned, so the key has strings to look in, just none.
    table.assign(key, QStringList());
    bool ok = false;
    EXPECT_EQ(table.psValue(key, QStringLiteral("12"), &ok), 12u);
    EXPECT_TRUE(ok);
    // Unlike a key with a list, text that is no number here still gives ok true, with value 0.
    EXPECT_EQ(table.psValue(key, QStringLiteral("abc"), &ok), 0u);
    EXPECT_TRUE(ok);
}

TEST_F(StringTableTest, RepeatedStringsGiveFirstPosition)
{
    const Key key(PS::Synth, 50);
    // The fixture's settings give no table list file, so this is the compiled-in list of 119
    // names.
    table.assignTableList(key);
    const QStringList list = table.getList(key);
    ASSERT_EQ(list.size(), 119);
    EXPECT_EQ(list.first(), QStringLiteral("linear_up"));
    EXPECT_EQ(list.last(), QStringLiteral("ScaleTune_3vel_Ptune"));
    EXPECT_EQ(list.indexOf(QStringLiteral("dummy")), 12);
    // "dummy" occurs more than once (12 and 15 at least), and reading it back always gives the
    // first, 12.
    EXPECT_EQ(table.psValue(key, QStringLiteral("dummy")), 12u);
    EXPECT_EQ(table.psValueToString(key, 15), QStringLiteral("dummy"));
    // Each value keeps its own row, though its string reads back as the first one.
    EXPECT_EQ(table.row(key, 13), 13);
    EXPECT_EQ(table.row(key, 118), 118);
    // 119 is one past the last row, so there is no row; a key with no list gives -1 as well.
    EXPECT_EQ(table.row(key, 119), -1);
    EXPECT_EQ(table.row(Key(PS::Synth, 51), 0), -1);  // no list
    // A row's string stands for its value only at the string's first row.
    const struct {
        unsigned value;
        const char *text;  // none: no string of its own row
    } rows[] = {{12, "dummy"}, {13, nullptr}, {15, nullptr}, {16, "flat_10"}, {109, nullptr}, {119, nullptr}};
    for (const auto &r : rows) {
        // ok starts as the opposite of the expected result so both setting and clearing are
        // checked.
        bool ok = !r.text;
        EXPECT_EQ(table.rowString(key, r.value, &ok), r.text ? QString::fromLatin1(r.text) : QString())
            << r.value;
        EXPECT_EQ(ok, r.text != nullptr) << r.value;
    }
    EXPECT_EQ(table.psValue(key, QStringLiteral("flat_10")), 16u);
    // Lookup goes by the whole string, so "scaletune0" finds its own row 112.
    EXPECT_EQ(table.psValue(key, QStringLiteral("scaletune0")), 112u);
}

TEST_F(StringTableTest, RangesFirstMatchWinsAndNeedValues)
{
    const Key key(PS::Tone, 2);
    // The first two ranges overlap on 5..10; each range maps to the string at the same position.
    auto *d = new RangedDelegate({{0, 10}, {5, 20}, {30, 40}});
    d->assign({QStringLiteral("low"), QStringLiteral("mid"), QStringLiteral("high")}, {0, 11, 30});
    table.assignDelegate(key, d);
    struct Case {
        unsigned value;
        const char *text;
        qsizetype row;
    };
    // Ends are inclusive: 10 is "low", 40 is "high"; 7 lies in both first ranges and gets "low";
    // 25 and 41 lie in none and fail with row -1.
    const Case cases[] = {{0, "low", 0},  {7, "low", 0},   {10, "low", 0},    {11, "mid", 1},
                          {20, "mid", 1}, {40, "high", 2}, {25, nullptr, -1}, {41, nullptr, -1}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.value);
        bool ok = false;
        const QString s = table.psValueToString(key, c.value, &ok);
        EXPECT_EQ(ok, c.text != nullptr);
        EXPECT_EQ(s, c.text ? QString::fromLatin1(c.text) : QString());
        EXPECT_EQ(table.row(key, c.value), c.row);
        // With no repeated strings, rowString always agrees with psValueToString.
        EXPECT_EQ(table.rowString(key, c.value), s);
    }
    // Ranges are ignored when the delegate has no values: the position is the value.
    auto *plain = new RangedDelegate({{5, 9}});
    plain->assign({QStringLiteral("a"), QStringLiteral("b")}, {});
    table.assignDelegate(key, plain);
    EXPECT_EQ(table.psValueToString(key, 1), QStringLiteral("b"));
}

TEST_F(StringTableTest, ReplacingADelegateReleasesTheOldOne)
{
    int destroyed = 0;
    const Key key(PS::Tone, 3);
    table.assignDelegate(key, new CountingDelegate(&destroyed));
    // The second assignment deletes the first delegate, so the count is 1.
    table.assignDelegate(key, new CountingDelegate(&destroyed));
    EXPECT_EQ(destroyed, 1);
    // Assigning a plain list also deletes the delegate in place, bringing the count to 2.
    table.assign(key, {QStringLiteral("x")});
    EXPECT_EQ(destroyed, 2);
    EXPECT_TRUE(table.isValid(key));
    EXPECT_FALSE(table.existPsValueList(key));
    // Tone 4 was never assigned; each query on it gives the empty answer rather than failing.
    EXPECT_FALSE(table.existDelegate(Key(PS::Tone, 4)));
    EXPECT_TRUE(table.getList(Key(PS::Tone, 4)).isEmpty());
    EXPECT_FALSE(table.hasDelegateSpecialDefaultValue(Key(PS::Tone, 4)));
    EXPECT_EQ(table.delegateSpecialDefaultValue(Key(PS::Tone, 4)), 0u);
}

TEST_F(StringTableTest, ListFilesReadTheSameWithEitherLineEnd)
{
    const Key lfo(PS::Synth, 1), filter(PS::Synth, 2);
    table.assignLfoWaveList(lfo);
    table.assignFilterTableList(filter);
    EXPECT_EQ(table.getList(lfo), QStringList({"Sin", "Tri", "SawUp", "SawDown", "Puls_1:3", "Puls_2:2", "Puls_3:1"}));
    QStringList tables;
    for (int i = 1; i <= 9; ++i)
        tables << QStringLiteral("table%1").arg(i);
    EXPECT_EQ(table.getList(filter), tables);

    // The same lines written with LF and with CR LF, an empty line kept.
    QTemporaryDir dir;
    for (const char *ending : {"\n", "\r\n"}) {
        // One path for both rounds; Truncate overwrites the LF file with the CR LF one.
        const QString path = dir.filePath(QStringLiteral("l.lst"));
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(QByteArray("a b") + ending + ending + "c" + ending);
        f.close();
        // The empty middle line is kept as "", the final line end adds no entry, and the space
        // inside "a b" stays.
        EXPECT_EQ(PsItemStringTable::loadStringListFromFile(path), QStringList({"a b", "", "c"}));
    }
}

TEST_F(StringTableTest, ListPathSettingsAndUnreadableFiles)
{
    const Key key(PS::Synth, 3);
    (*Settings::s_current)[QStringLiteral("TableListPath")] = QStringLiteral("/nonexistent/table.lst");
    table.assignTableList(key);
    // A path that cannot be read gives the single entry "/ERROR" instead of the compiled-in list.
    EXPECT_EQ(table.getList(key), QStringList({"/ERROR"}));

    // With no settings at all the compiled-in list is used.
    Settings *saved = Settings::s_current;
    Settings::s_current = nullptr;
    table.assignTableList(key);
    EXPECT_EQ(table.getList(key).size(), 119);
    // The test settings are made current again so the rest of the test and TearDown see a valid
    // pointer.
    Settings::s_current = saved;
}

// A category whose list setting is empty gets the error list without any file being
// opened: no warning is written.
TEST_F(StringTableTest, AnEmptyListPathOpensNoFile)
{
    // Static so that a lambda with no captures can be passed as a plain QtMessageHandler.
    static QStringList warnings;
    warnings.clear();
    const QtMessageHandler previous = qInstallMessageHandler(
        [](QtMsgType, const QMessageLogContext &, const QString &text) { warnings.append(text); });
    for (const QString &setting : {QStringLiteral("Split_PresetList"), QStringLiteral("Tone_PresetList")})
        (*Settings::s_current)[setting] = QString();
    const QStringList split = PsItemStringTable::getPresetPsList(PS::Split).names();
    const QStringList tone = PsItemStringTable::getPresetPsList(PS::Tone).names();
    // The previous handler is back right after the calls under test, so only their messages are
    // counted.
    qInstallMessageHandler(previous);
    EXPECT_EQ(split, QStringList({"/ERROR"}));
    EXPECT_EQ(tone, QStringList({"/ERROR"}));
    EXPECT_TRUE(warnings.isEmpty()) << warnings.join(QLatin1Char('\n')).toStdString();
}

TEST_F(StringTableTest, NameListsComeFromTheCategorySetting)
{
    // Settings without files: every name list is the single "/ERROR".
    EXPECT_EQ(PsItemStringTable::getPresetPsList(PS::Tone).names(), QStringList({"/ERROR"}));
    EXPECT_EQ(PsItemStringTable::getUserPsList(PS::Patch).names(), QStringList({"/ERROR"}));
    // Reading a preset list leaves its setting key among the settings values.
    EXPECT_TRUE(Settings::s_current->values().contains(QStringLiteral("Tone_PresetList")));

    QTemporaryDir dir;
    // f closes when the lambda returns, so the text is on disk before the table reads the file.
    const auto write = [&](const QString &name, const QByteArray &text) {
        QFile f(dir.filePath(name));
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(text);
        return f.fileName();
    };
    (*Settings::s_current)[QStringLiteral("Tone_PresetList")] = write("tone.lst", "# c\nPiano\n/NA\nOrgan\n");
    (*Settings::s_current)[QStringLiteral("Drum_PresetList")] = write("drum.lst", "Kit\n");

    const Key key(PS::Patch, 105);
    // The "# c" line is dropped, while "/NA" is kept as an ordinary entry, so "Organ" sits at
    // position 2.
    table.assignPsList(key, PS::Tone);
    EXPECT_EQ(table.getList(key), QStringList({"Piano", "/NA", "Organ"}));
    EXPECT_EQ(table.psValue(key, QStringLiteral("Organ")), 2u);

    // Each name gets its category's suffix, and raw values restart at 0 for each category: {0, 1,
    // 2, 0}.
    table.assignMultiPsList(key, {PS::Tone, PS::Drum});
    EXPECT_EQ(table.getList(key), QStringList({"Piano.tone", "/NA.tone", "Organ.tone", "Kit.drum"}));
    EXPECT_EQ(table.getPsValueList(key), QList<unsigned>({0, 1, 2, 0}));
}

TEST_F(StringTableTest, ListsWithoutAPathAreMissingAndNotOpened)
{
    (*Settings::s_current)[QStringLiteral("Tone_PresetList")] = QString();
    (*Settings::s_current)[QStringLiteral("Patch_UserList")] = QString();
    // The log starts after the settings are changed, so only messages from the lookups below are
    // collected.
    const MessageLog log;
    EXPECT_EQ(PsItemStringTable::getPresetPsList(PS::Tone).names(), QStringList({"/ERROR"}));
    EXPECT_EQ(PsItemStringTable::getUserPsList(PS::Patch).names(), QStringList({"/ERROR"}));
    EXPECT_EQ(PsItemStringTable::loadStringListFromFile(QString()), QStringList({"/ERROR"}));
    const Key key(PS::Patch, 105);
    table.assignMultiPsList(key, {PS::Tone, PS::Drum});
    // Each category without a path adds its own "/ERROR" entry with its suffix, and nothing is
    // logged for either.
    EXPECT_EQ(table.getList(key), QStringList({"/ERROR.tone", "/ERROR.drum"}));
    EXPECT_EQ(log.lines(), QStringList());
}
