/*
 * Tests PsDataContainer, a keyed map of parameter texts with a lock count, a loading state, linked
 * containers, signals and watchers. The tests also cover fitValuesToRanges, which rewrites values
 * read from a file into one text every reader agrees on, and fittedValueLine and fittedValuesNote,
 * which report those rewrites. SignalLog and WatchLog gather signals and watcher calls into one
 * ordered list, so a test can compare a whole sequence at once. Many cases assign into the shared
 * PsItemStringTable::s_instance or set special attributes. Each fixture test holds a
 * zqtest::ProcessStateGuard while it runs.
 */
#include "psdatatesthelpers.h"

#include "psdata/psdatacontainer.h"
#include "psdata/psitemstringtable.h"
#include "psdata/setvaluefit.h"

#include <QDir>
#include <QFile>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTextStream>

#include <memory>
#include <optional>
#include <ostream>

#include <gtest/gtest.h>

using namespace kyv::ted::data;
namespace PS = kyv::vyro::sysex::PS;
using Block = QVector<unsigned short>;

// Readable failures: texts as texts.
void PrintTo(const QString &text, std::ostream *os)
{
    *os << '"' << text.toStdString() << '"';
}

namespace {

uint toneId(const char *name)
{
    return PS::PsUtility::stringToId(PS::Tone, QString::fromLatin1(name));
}

// Records every signal of a container, and every change it tells its watchers (as the
// key of the value), in the order they come.
class SignalLog : public QObject
{
public:
    // Each event is kept as text, so a test can compare a whole sequence of signals and watcher
    // calls with one EXPECT_EQ.
    explicit SignalLog(PsDataContainer *c)
    {
        connect(c, &PsDataContainer::loaded, this, [this] { events << "loaded"; });
        // The block argument is ignored: only the id and the index are logged, as "sent id/index".
        connect(c, &PsDataContainer::sent, this, [this](PS::Category, uint id, Block, uint index) {
            events << QStringLiteral("sent %1/%2").arg(id).arg(index);
        });
        connect(c, qOverload<>(&PsDataContainer::changed), this, [this] { events << "changed"; });
        connect(c, qOverload<QString>(&PsDataContainer::changed), this,
                [this](const QString &name) { events << "changed name=" + name; });
        // With this log as the context, the watcher lasts as long as the log. Being added in the
        // constructor, it is told before any watcher a test adds later.
        c->watchAll(this, [this, c](const PsDataContainer::Change &change) {
            events << QStringLiteral("told ") + c->getKey(change.id, change.block, change.index);
        });
    }
    QStringList events;
};

class ContainerTest : public ::testing::Test
{
protected:
    zqtest::ProcessStateGuard guard;
};

}  // namespace

TEST_F(ContainerTest, CreatedLockedAndLockCountsNest)
{
    PsDataContainer c(PS::Tone);
    const uint level = toneId("TONE_LEVEL");
    // A new container starts with lock count 1, so stores are dropped until the first unlock.
    EXPECT_EQ(c.lockCount(), 1);
    c.setData(QStringLiteral("5"), level, {}, 0, false);
    EXPECT_FALSE(c.existData(QStringLiteral("|TONE_LEVEL|0")));
    // A missing key reads as the catalogue's default, not as an empty text.
    EXPECT_EQ(c.getData(QStringLiteral("|TONE_LEVEL|0")), "127");  // the catalogue's default

    c.unlock();
    // unlock clamps at 0, so a single lock afterwards is enough to lock again.
    c.unlock();  // stays at 0
    EXPECT_EQ(c.lockCount(), 0);
    c.setData(QStringLiteral("5"), level, {}, 0, false);
    EXPECT_EQ(c.getData(QStringLiteral("|TONE_LEVEL|0")), "5");

    c.lock();
    c.lock();
    // Two locks need two unlocks: after one unlock the count is still 1, so the store of "6" is
    // dropped.
    c.unlock();
    c.setData(QStringLiteral("6"), level, {}, 0, false);
    EXPECT_EQ(c.getData(level, {}, 0), "5");
    c.unlock();
    c.setData(QStringLiteral("6"), level, {}, 0, false);
    EXPECT_EQ(c.getData(level, {}, 0), "6");
}

TEST_F(ContainerTest, ChangedStoreEmitsTwoSignalsAndTellsWatchersOnceInOrder)
{
    PsDataContainer c(PS::Drum);
    c.unlock();
    SignalLog log(&c);
    const uint id = PS::PsUtility::stringToId(PS::Drum, QStringLiteral("DRUM_INSTRUMENTS_SPLITS_NUMBER"));
    c.setData(QStringLiteral("7"), id, Block{0, 1}, 0, false);
    EXPECT_EQ(log.events,
              (QStringList{"changed", "changed name=", "told 0:1|DRUM_INSTRUMENTS_SPLITS_NUMBER|0"}));
    log.events.clear();
    c.setData(QStringLiteral("7"), id, Block{0, 1}, 0, false);  // same value: silent
    EXPECT_TRUE(log.events.isEmpty());
}

TEST_F(ContainerTest, LoadingKeepsStoresSilently)
{
    PsDataContainer c(PS::Tone);
    c.unlock();
    SignalLog log(&c);
    // While loading, a store is still kept, but it sends nothing, emits nothing and tells no
    // watcher.
    c.changeLoadingState(true);
    c.setData(QStringLiteral("|TONE_LEVEL|0"), QStringLiteral("9"));  // send requested, but loading
    EXPECT_EQ(c.getData(QStringLiteral("|TONE_LEVEL|0")), "9");
    EXPECT_TRUE(log.events.isEmpty());
}

// A store is repeated into the linked containers, which keep it without sending it: the
// keyboard holds one set of the edit, the one stored into.
TEST_F(ContainerTest, StoresReachLinkedContainersUnsentAndCyclesEnd)
{
    PsDataContainer a(PS::Tone), b(PS::Tone), c(PS::Tone);
    a.unlock();
    b.unlock();
    c.unlock();
    // a -> b -> c -> a, and a linked to itself: the store visits each container once.
    a.linkedContainers() << &a << &b;
    b.linkedContainers() << &c;
    c.linkedContainers() << &a;
    SignalLog logA(&a), logB(&b), logC(&c);
    const uint level = toneId("TONE_LEVEL");
    // Only the container stored into gets the send request; the linked containers store the value
    // unsent.
    a.setData(QStringLiteral("3"), level, {}, 0, true);
    for (PsDataContainer *container : {&a, &b, &c})
        EXPECT_EQ(container->getData(QStringLiteral("|TONE_LEVEL|0")), "3");
    // Exactly one send, even though a is also linked to itself and is reached again through c.
    EXPECT_EQ(logA.events.count(QStringLiteral("sent %1/0").arg(level)), 1);
    for (SignalLog *log : {&logA, &logB, &logC})
        EXPECT_EQ(log->events.count("changed"), 1);
    EXPECT_FALSE(logB.events.join(' ').contains(QStringLiteral("sent")));
    EXPECT_FALSE(logC.events.join(' ').contains(QStringLiteral("sent")));

    // The loading state reaches direct links only.
    a.changeLoadingState(true);
    EXPECT_TRUE(b.isLoading());
    EXPECT_FALSE(c.isLoading());
}

// A locked container is being shown again, not edited: what its parts request then
// reaches neither the keyboard nor the linked containers.
TEST_F(ContainerTest, ALockedContainerPassesNothingOn)
{
    PsDataContainer a(PS::Tone), b(PS::Tone);
    b.unlock();
    a.linkedContainers() << &b;
    SignalLog logA(&a), logB(&b);
    // The store is dropped on the locked container itself and is not passed to b, although b is
    // unlocked.
    a.setData(QStringLiteral("3"), toneId("TONE_LEVEL"), {}, 0, true);
    a.setData(QStringLiteral("|TONE_DSP_REV_SEND|0"), QStringLiteral("5"));
    EXPECT_TRUE(a.data().isEmpty());
    EXPECT_TRUE(b.data().isEmpty());
    EXPECT_TRUE(logA.events.isEmpty());
    EXPECT_TRUE(logB.events.isEmpty());
}

TEST_F(ContainerTest, KeysBuildAndParse)
{
    PsDataContainer tone(PS::Tone);
    // Keys take the form block|NAME|index; an empty block leaves the leading field empty.
    EXPECT_EQ(PsDataContainer::getKey(PS::Tone, toneId("TONE_NAME"), {}, 3), "|TONE_NAME|3");
    // Block levels are joined with ':' in the key's first field.
    EXPECT_EQ(PsDataContainer::getKey(PS::Drum, 5, Block{0, 1, 2, 3}, 0).section('|', 0, 0), "0:1:2:3");

    struct Case {
        const char *key;
        uint id;
        Block block;
        uint index;
    };
    const Case cases[] = {
        {"|TONE_NAME|3", toneId("TONE_NAME"), {}, 3},
        {"1|TONE_DSP_PANEL_SW_ASSIGN_ON_VALUE|0", toneId("TONE_DSP_PANEL_SW_ASSIGN_ON_VALUE"), {1}, 0},
        {"0:x:2|TONE_LEVEL|1", toneId("TONE_LEVEL"), {0, 2}, 1},
        {"|NO_SUCH_NAME|4", 0, {}, 4},
        {"|TONE_LEVEL|x", toneId("TONE_LEVEL"), {}, 0},
        {"5", 0, {5}, 0},  // fewer fields read as empty
        {"", 0, {}, 0},
    };
    for (const Case &t : cases) {
        SCOPED_TRACE(t.key);
        PsDataSpecifier s;
        // Pre-filled with {9, 9} to show that parsing replaces the block even when the key has
        // none.
        s.psBlock = {9, 9};
        tone.extractPsInfoFromKey(QString::fromLatin1(t.key), s);
        EXPECT_EQ(s, (PsDataSpecifier{t.id, t.block, t.index}));
        // The id-only parser must agree with the full parse in every case.
        EXPECT_EQ(tone.extractPsIdFromKey(QString::fromLatin1(t.key)), t.id);
    }
}

TEST_F(ContainerTest, ConversionThroughListsDecimalsAndDefaults)
{
    const uint lineSelect = toneId("TONE_LINE_SELECT");
    PsItemStringTable::s_instance.assign({PS::Tone, lineSelect}, {"Normal", "DSP"});
    PsDataContainer c(PS::Tone);
    const uint level = toneId("TONE_LEVEL");
    EXPECT_EQ(c.stringToPsValue(QStringLiteral("12"), level, {}, 0), 12u);
    // A text that is not a number, on a parameter without a list, converts to the parameter's
    // default.
    EXPECT_EQ(c.stringToPsValue(QStringLiteral("loud"), level, {}, 0), 127u);  // default
    EXPECT_EQ(c.stringToPsValue(QStringLiteral("DSP"), lineSelect, {}, 0), 1u);
    // A word the list lacks converts to the default value 0.
    EXPECT_EQ(c.stringToPsValue(QStringLiteral("Bypass"), lineSelect, {}, 0), 0u);  // default
    EXPECT_EQ(c.psValueToString(PS::Tone, lineSelect, 1, {}, 0), "DSP");
    // A value with no list item is rendered as its decimal number.
    EXPECT_EQ(c.psValueToString(PS::Tone, lineSelect, 7, {}, 0), "7");  // no string: decimal
    // With nothing stored, the default is rendered through the list, so it reads as "Normal"
    // rather than "0".
    EXPECT_EQ(c.getData(QStringLiteral("|TONE_LINE_SELECT|0")), "Normal");
    EXPECT_EQ(c.getDataAsUInt(level, {}, 0), 127u);
    EXPECT_EQ(c.getDataAsUInt(lineSelect, {}, 0), 0u);  // "Normal" is no number
}

// A set read from a file holds each value as one text its readers agree on: a number past
// the range, one written otherwise than plainly and a word where a number belongs become
// the one value every reader takes, told in one line each with how it was read. A list's
// item stays; a number of a list becomes the item the list has for that value (a box
// reads a number as a position, the keyboard as the value), unless position and value
// coincide; a word or a number a list lacks becomes the default. A list whose file was not
// read keeps a number as the value it is.
TEST_F(ContainerTest, FittingLeavesOneTextPerValue)
{
    const uint lineSelect = toneId("TONE_LINE_SELECT");
    const uint level = toneId("TONE_LEVEL");
    const uint algorithm = toneId("TONE_DSP_ALGORITHM");  // default 10
    const uint modulation = toneId("TONE_MODULATION_SW_TYPE");
    const uint override = toneId("TONE_SYS_FX_SEND_OVERRIDE");
    PsItemStringTable &table = PsItemStringTable::s_instance;
    table.assign({PS::Tone, lineSelect}, {"Normal", "DSP"});
    // Items with explicit values 1, 2, 10 and 11, so an item's position and its value differ; the
    // default 10 is "Delay".
    table.assign({PS::Tone, algorithm}, {"Wah", "Compressor", "Delay", "Reflection"}, {1, 2, 10, 11});
    // A list holding only errorName marks a list whose file could not be read.
    table.assign({PS::Tone, modulation}, {PsDataList::errorName()});  // its file was not read
    // An empty list behaves like no list: the case "on" below is handled as a word where a number
    // belongs.
    table.assign({PS::Tone, override}, QStringList());                 // a list without items
    using How = SetValueReading;
    const struct {
        const char *what;
        uint id;
        const char *stored;
        const char *kept;
        std::optional<How> how;  // none: kept as stored, nothing told
    } cases[] = {
        {"a plain number in range", level, "64", "64", {}},
        {"past the maximum", level, "128", "127", How::Nearest},
        {"past 32 bits", level, "99999999999999999999", "127", How::Nearest},
        {"below the minimum", level, "-1", "0", How::Nearest},
        {"minus zero", level, "-0", "0", How::Plain},
        {"a sign, blanks and zeros", level, " +007 ", "7", How::Plain},
        {"no whole number", level, "12.5", "127", How::NotANumber},
        {"an empty text", level, "", "127", How::NotANumber},
        {"a list's item", lineSelect, "DSP", "DSP", {}},
        {"a plain number of a list at its item's position", lineSelect, "1", "1", {}},
        {"minus zero of a list", lineSelect, "-0", "Normal", How::ListItem},
        {"a number past a list's items", lineSelect, "5", "Normal", How::NotAnItem},
        {"a word the list lacks", lineSelect, "Bypass", "Normal", How::NotAnItem},
        {"an empty text of a list", lineSelect, "", "Normal", How::NotAnItem},
        {"a value of a list away from its position", algorithm, "10", "Delay", How::ListItem},
        {"the value of the first item", algorithm, "1", "Wah", How::ListItem},
        {"a value at another item's position", algorithm, "2", "Compressor", How::ListItem},
        {"a number the list lacks", algorithm, "999", "Delay", How::NotAnItem},
        {"a number below zero", algorithm, "-1", "Delay", How::NotAnItem},
        {"a number past 32 bits", algorithm, "4294967306", "Delay", How::NotAnItem},
        {"a word the values' list lacks", algorithm, "Chorus", "Delay", How::NotAnItem},
        {"an item of the values' list", algorithm, "Reflection", "Reflection", {}},
        {"a number of a list not read", modulation, "1", "1", {}},
        {"a signed number of a list not read", modulation, "+1", "1", How::Plain},
        {"a number of a list without items", override, "1", "1", {}},
        {"a word of a list without items", override, "on", "0", How::NotANumber},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        PsDataContainer set(PS::Tone);
        set.unlock();
        const QString key = set.getKey(c.id, {}, 0);
        set.assign({{key, QString::fromLatin1(c.stored)}});
        // ByItems reads list numbers as the values of items; the returned lines list each rewrite
        // once.
        const QStringList told = fitValuesToRanges(&set, SetValueLists::ByItems);
        EXPECT_EQ(set.getData(key), QString::fromLatin1(c.kept));
        EXPECT_EQ(told, c.how ? QStringList{fittedValueLine(PS::PsUtility::idToString(PS::Tone, c.id),
                                                            QString::fromLatin1(c.stored),
                                                            QString::fromLatin1(c.kept), *c.how)}
                              : QStringList());
        // A second pass reports nothing, so fitting a set twice changes no text.
        EXPECT_EQ(fitValuesToRanges(&set, SetValueLists::ByItems), QStringList()) << "read once for all";
        // What the keyboard is sent: the item's value, or the number.
        EXPECT_FALSE(set.listLacks(set.getData(key), c.id, {}, 0));
    }
    // A body's values read as numbers: a list's number is fitted as any number, a word stays
    // (the page variants settle what their lists lack).
    const struct {
        uint id;
        const char *stored;
        const char *kept;
    } asNumbers[] = {
        {algorithm, "10", "10"}, {algorithm, "999", "999"}, {lineSelect, "5", "DSP"}, {lineSelect, "Bypass", "Bypass"},
        {level, "+5", "5"},
    };
    for (const auto &c : asNumbers) {
        SCOPED_TRACE(c.stored);
        PsDataContainer set(PS::Tone);
        set.unlock();
        const QString key = set.getKey(c.id, {}, 0);
        set.assign({{key, QString::fromLatin1(c.stored)}});
        // Called without ByItems. Compare with the ByItems cases above, where "10" became "Delay"
        // and "5" of the line select became "Normal".
        fitValuesToRanges(&set);
        EXPECT_EQ(set.getData(key), QString::fromLatin1(c.kept));
    }
    // A report line is "NAME stored -> kept" followed by the reason in parentheses.
    EXPECT_EQ(fittedValueLine(QStringLiteral("TONE_LEVEL"), QStringLiteral("+5"), QStringLiteral("5"), How::Plain),
              QStringLiteral("TONE_LEVEL +5 -> 5 (not written plainly)"));
}

// A list may hold one text at many rows: every empty row of a set list is "/NA", the
// touch tables repeat "dummy". Such a text reads back as its first row, so a number whose
// item is one of them stays the number it is (a plain number in range: kept, not told);
// a number becomes its item only when the item reads back as that number.
TEST_F(ContainerTest, FittingKeepsANumberWhoseItemReadsBackAsAnotherRow)
{
    // Four parameters, each given a different kind of list in every case: a set list, a table
    // list, a list with a repeated item and a ranged delegate.
    const PS::ParamId split{PS::Melody, PS::PsUtility::stringToId(PS::Melody, "MELODY_MELODY_SPLITS_NUMBER")};
    const PS::ParamId touch{PS::Inst, PS::PsUtility::stringToId(PS::Inst, "INST_TVF_TOUCH_TBL")};
    const PS::ParamId algorithm{PS::Tone, toneId("TONE_DSP_ALGORITHM")};
    const PS::ParamId effect{PS::Tone, toneId("TONE_DSP_PARAMETER7")};
    // A list whose items stand for ranges of values, each read back as its own value.
    class RangedDelegate : public PsItemStringTable::Delegate
    {
    public:
        QStringList getStringList() override { return {"Off", "Slow", "Fast"}; }
        QList<unsigned int> getPsValueList() override { return {0, 43, 86}; }
        QList<PsItemStringTable::Range> getRangedPsValueList() override
        {
            // Each range reads back as its start, so the three items stand for the values 0, 43
            // and 86.
            return {{0, 42}, {43, 85}, {86, 127}};
        }
        void setMode(const PsDataContainer *, QVector<unsigned short>, int) override { }
    };
    // A first start: all 600 rows are empty, and all of them read back as row 0's text.
    const QStringList firstStart(600, PsDataList::naName());
    // Rows 0 and 3 are named; rows 1 and 2 are empty and share one text.
    const QStringList named{"Saved", PsDataList::naName(), PsDataList::naName(), "Other"};
    using How = SetValueReading;
    const struct {
        const char *what;
        PS::ParamId id;
        const QStringList *names;  // the set list; none: the parameter's own list
        const char *stored;
        const char *kept;
        uint value;  // what the kept text reads as
        std::optional<How> how;  // none: kept as stored, nothing told
    } cases[] = {
        {"a first start's first row", split, &firstStart, "0", "0", 0, {}},
        {"a first start's row 4", split, &firstStart, "4", "4", 4, {}},
        {"a first start's row 5", split, &firstStart, "5", "5", 5, {}},
        {"a first start's last row", split, &firstStart, "599", "599", 599, {}},
        {"a first start's row not written plainly", split, &firstStart, "+4", "4", 4, How::Plain},
        {"a first start's empty name", split, &firstStart, "/NA", "/NA", 0, {}},
        {"a number past a first start's rows", split, &firstStart, "600", "/NA", 0, How::NotAnItem},
        {"a name at its row", split, &named, "0", "0", 0, {}},
        {"the first empty row", split, &named, "1", "1", 1, {}},
        {"an empty row after an empty row", split, &named, "2", "2", 2, {}},
        {"an empty row not written plainly", split, &named, "002", "2", 2, How::Plain},
        {"a name after empty rows", split, &named, "3", "3", 3, {}},
        {"a name", split, &named, "Other", "Other", 3, {}},
        {"a number past the names", split, &named, "4", "Saved", 0, How::NotAnItem},
        {"the first dummy table", touch, nullptr, "12", "12", 12, {}},
        {"a dummy table after the first", touch, nullptr, "13", "13", 13, {}},
        {"the last of the first dummies", touch, nullptr, "15", "15", 15, {}},
        {"a dummy table not written plainly", touch, nullptr, "+13", "13", 13, How::Plain},
        {"a dummy of the second run", touch, nullptr, "109", "109", 109, {}},
        {"the dummy name", touch, nullptr, "dummy", "dummy", 12, {}},
        {"a value whose item names an earlier value", algorithm, nullptr, "11", "11", 11, {}},
        {"a value whose item reads back as it", algorithm, nullptr, "10", "Delay", 10, How::ListItem},
        {"the value the repeated item reads as", algorithm, nullptr, "1", "Wah", 1, How::ListItem},
        // A range's item stands for every number of its range: the box shows it at its row.
        {"a range's own value at its row", effect, nullptr, "0", "0", 0, {}},
        {"a number inside the first range", effect, nullptr, "5", "Off", 0, How::ListItem},
        {"a number inside a later range", effect, nullptr, "50", "Slow", 43, How::ListItem},
        {"a later range's own value", effect, nullptr, "86", "Fast", 86, How::ListItem},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        PsItemStringTable &table = PsItemStringTable::s_instance;
        // Resets the shared table for every case, so no list from an earlier case lingers.
        table = PsItemStringTable();
        table.assign({split.category, split.id}, c.names ? *c.names : QStringList());
        table.assignTableList({touch.category, touch.id});
        table.assign({algorithm.category, algorithm.id}, {"Wah", "Delay", "Wah"}, {1, 10, 11});
        table.assignDelegate({effect.category, effect.id}, new RangedDelegate);
        PsDataContainer set(c.id.category);
        set.unlock();
        // Melody keys take one block level, here {0}; Tone and Inst keys take none.
        const Block block = c.id.category == PS::Melody ? Block{0} : Block{};
        const QString key = set.getKey(c.id.id, block, 0);
        set.assign({{key, QString::fromLatin1(c.stored)}});
        const QStringList told = fitValuesToRanges(&set, SetValueLists::ByItems);
        EXPECT_EQ(set.getData(key), QString::fromLatin1(c.kept));
        EXPECT_EQ(told,
                  c.how ? QStringList{fittedValueLine(PS::PsUtility::idToString(c.id.category, c.id.id),
                                                      QString::fromLatin1(c.stored),
                                                      QString::fromLatin1(c.kept), *c.how)}
                        : QStringList());
        // Checks the value the kept text reads back as, which can differ from the stored number
        // when a range is applied.
        EXPECT_EQ(set.getDataAsPsValue(key), c.value) << "read back";
        EXPECT_EQ(fitValuesToRanges(&set, SetValueLists::ByItems), QStringList()) << "read once for all";
    }

    // A set saved while the split list could not be read keeps its number, and keeps it
    // once the list is back.
    PsItemStringTable &table = PsItemStringTable::s_instance;
    // The unread list keeps the number, and assigning the real list afterwards still leaves "4" as
    // it is.
    table.assign({split.category, split.id}, {PsDataList::errorName()});
    PsDataContainer set(PS::Melody);
    set.unlock();
    const QString key = set.getKey(split.id, {0}, 0);
    set.assign({{key, QStringLiteral("4")}});
    EXPECT_EQ(fitValuesToRanges(&set, SetValueLists::ByItems), QStringList());
    table.assign({split.category, split.id}, firstStart);
    EXPECT_EQ(fitValuesToRanges(&set, SetValueLists::ByItems), QStringList());
    EXPECT_EQ(set.getData(key), QStringLiteral("4"));
    EXPECT_EQ(set.getDataAsPsValue(key), 4u);
}

// A list that follows another value of the set is read after that value: a tone number
// stored before its tone type is read by the list of the type the set keeps.
TEST_F(ContainerTest, FittingReadsAListAfterTheValueItFollows)
{
    const uint type = toneId("TONE_TIMBRE_TYPE");
    const uint number = toneId("TONE_TIMBRE_NUM");  // before the type in the key list
    class FollowingDelegate : public PsItemStringTable::Delegate
    {
    public:
        QStringList getStringList() override
        {
            // The list depends on the tone type: type B gives two items with values 0 and 11, any
            // other type three items with values 0, 21 and 22.
            return m_second ? QStringList{"b0", "b1"} : QStringList{"a0", "a1", "a2"};
        }
        QList<unsigned int> getPsValueList() override
        {
            return m_second ? QList<unsigned int>{0, 11} : QList<unsigned int>{0, 21, 22};
        }
        void setMode(const PsDataContainer *container, QVector<unsigned short>, int) override
        {
            // setMode reads the type from the set being fitted, which is why the type must be
            // fitted first.
            m_second = container && container->getData(QStringLiteral("|TONE_TIMBRE_TYPE|0")) == "B";
        }

    private:
        bool m_second = false;
    };
    PsItemStringTable &table = PsItemStringTable::s_instance;
    // Type items "A" = 0 and "B" = 7.
    table.assign({PS::Tone, type}, {"A", "B"}, {0, 7});  // the type's default is 0
    table.assignDelegate({PS::Tone, number}, new FollowingDelegate);
    const struct {
        const char *what;
        const char *type;
        const char *number;
        const char *keptType;
        const char *keptNumber;
    } cases[] = {
        {"both as numbers", "7", "11", "B", "b1"},
        {"a number by a type's item", "B", "11", "B", "b1"},
        {"an item of the type read anew", "7", "b0", "B", "b0"},
        {"an item of the list of a type the set does not keep", "7", "a2", "B", "b0"},
        {"a type the list lacks", "9", "b1", "A", "a0"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        PsDataContainer set(PS::Tone);
        set.unlock();
        set.assign({{set.getKey(type, {}, 0), QString::fromLatin1(c.type)},
                    {set.getKey(number, {}, 0), QString::fromLatin1(c.number)}});
        fitValuesToRanges(&set, SetValueLists::ByItems);
        EXPECT_EQ(set.getData(type, {}, 0), QString::fromLatin1(c.keptType));
        EXPECT_EQ(set.getData(number, {}, 0), QString::fromLatin1(c.keptNumber));
        EXPECT_EQ(fitValuesToRanges(&set, SetValueLists::ByItems), QStringList()) << "read once for all";
    }
}

// One note tells what was read of a file, each kind of reading in its own true words.
TEST_F(ContainerTest, FittedValuesNoteTellsEachKindInItsOwnWords)
{
    using How = SetValueReading;
    // Builds lines the same way fitValuesToRanges reports them.
    const auto line = [](const char *name, const char *stored, const char *read, How how) {
        return fittedValueLine(QString::fromLatin1(name), QString::fromLatin1(stored), QString::fromLatin1(read), how);
    };
    const struct {
        const char *what;
        QStringList lines;
        const char *note;
    } cases[] = {
        {"nothing read otherwise", {}, ""},
        {"values past their ranges",
         {line("L", "1", "2", How::Nearest), line("L", "3", "4", How::Nearest), line("L", "5", "6", How::Nearest),
          line("L", "7", "8", How::Nearest)},
         "A%1.tone: 4 value(s) lay outside their ranges and were set to the nearest value they can take: "
         "L 1 -> 2, L 3 -> 4, L 5 -> 6, ...."},
        {"numbers not written plainly", {line("L", "+5", "5", How::Plain), line("L", " 50", "50", How::Plain)},
         "A%1.tone: 2 value(s) were numbers not written plainly and are written plainly: L +5 -> 5, L  50 -> 50."},
        {"a word where a number belongs", {line("L", "abc", "127", How::NotANumber)},
         "A%1.tone: 1 value(s) were no whole numbers and were set to their defaults: L abc -> 127."},
        {"a word a list lacks", {line("S", "abc", "Normal", How::NotAnItem)},
         "A%1.tone: 1 value(s) were not items of their lists and were set to their defaults: S abc -> Normal."},
        {"a number of a list", {line("G", "10", "Delay", How::ListItem)},
         "A%1.tone: 1 value(s) were numbers of items of their lists and were set to those items: G 10 -> Delay."},
        {"every kind, and a line of no kind known",
         {line("G", "10", "Delay", How::ListItem), line("L", "999", "127", How::Nearest), QStringLiteral("X 1 -> 2"),
          line("L", "+5", "5", How::Plain), line("S", "abc", "Normal", How::NotAnItem),
          line("L", "abc", "127", How::NotANumber)},
         "A%1.tone: 6 value(s) were read otherwise than the file writes them. 1 value(s) lay outside their ranges "
         "and were set to the nearest value they can take: L 999 -> 127. 1 value(s) were numbers not written "
         "plainly and are written plainly: L +5 -> 5. 1 value(s) were no whole numbers and were set to their "
         "defaults: L abc -> 127. 1 value(s) were not items of their lists and were set to their defaults: S abc "
         "-> Normal. 1 value(s) were numbers of items of their lists and were set to those items: G 10 -> Delay. 1 "
         "value(s) were changed as they were read: X 1 -> 2."},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(fittedValuesNote(QStringLiteral("A%1.tone"), c.lines), QString::fromLatin1(c.note));
    }
}

TEST_F(ContainerTest, SpecialAttributeOverridesDefaultInEveryContainer)
{
    const QString key = QStringLiteral("|TONE_MODULATION_SW_TYPE|0");
    PsDataContainer tone(PS::Tone), synth(PS::Synth);
    EXPECT_EQ(tone.defaultPsValue(key), 0u);
    PS::ParameterAttrib attribute = PsGetParameterAttrib(PS::Tone, toneId("TONE_MODULATION_SW_TYPE"));
    attribute.defaultValue = 1;
    // Static and keyed by the key text: the Synth container gets the overridden Tone default too.
    PsDataContainer::setSpecialAttribute(key, attribute);
    EXPECT_EQ(tone.defaultPsValue(key), 1u);
    EXPECT_EQ(synth.defaultPsValue(key), 1u);
    ASSERT_NE(PsDataContainer::specialAttribute(key), nullptr);
    EXPECT_EQ(PsDataContainer::specialAttribute(key)->defaultValue, 1);
    // A key with no special attribute returns nullptr.
    EXPECT_EQ(PsDataContainer::specialAttribute(QStringLiteral("|TONE_LEVEL|0")), nullptr);
}

TEST_F(ContainerTest, ClearAboutAndFileNames)
{
    PsDataContainer c(PS::Tone);
    c.unlock();
    c.setData(QStringLiteral("1"), toneId("TONE_LEVEL"), {}, 0, false);
    QSignalSpy changed(&c, qOverload<>(&PsDataContainer::changed));
    // clear(false) empties the data without the changed signal; clear(true) emits it once.
    c.clear(false);
    EXPECT_TRUE(c.data().isEmpty());
    EXPECT_EQ(changed.count(), 0);
    c.clear(true);
    EXPECT_EQ(changed.count(), 1);
    // about() reads Category<memory type>(number: name); a fresh container is User, number 0, with
    // an empty name.
    EXPECT_EQ(c.about(), "Tone<User>(0: )");
    // The extension is the category name in lower case.
    EXPECT_EQ(PsDataContainer::baseNameToFileName(PS::Tone, QStringLiteral("Lead")), "Lead.tone");
    EXPECT_EQ(PsDataContainer::baseNameToFileName(PS::LayerTone, QStringLiteral("A")), "A.layertone");
    c.setData(QStringLiteral("2"), toneId("TONE_LEVEL"), {}, 0, false);
    // Only TONE_LEVEL is stored, so the substring "LEV" matches one line.
    EXPECT_EQ(c.searchLine(QStringLiteral("LEV")).size(), 1);
    EXPECT_TRUE(c.searchLine(QStringLiteral("lev")).isEmpty());  // case-sensitive
}

namespace {

class ContainerFileTest : public ContainerTest
{
protected:
    QString path(const QString &name) const { return dir.filePath(name); }
    void write(const QString &name, const QByteArray &bytes) const
    {
        QFile f(path(name));
        // A failed ASSERT here leaves only write(); the calling test continues.
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
    }
    // QTemporaryDir removes its files when the fixture is destroyed, so tests never see each
    // other's files.
    QTemporaryDir dir;
};

}  // namespace

TEST_F(ContainerFileTest, SaveThenLoadGivesTheSameMapAndState)
{
    PsDataContainer source(PS::Drum);
    source.unlock();
    source.disableSend();  // stays on the computer
    source.setData(QStringLiteral("0:1|DRUM_INSTRUMENTS_SPLITS_NUMBER|0"), QStringLiteral("17"));
    source.setData(QStringLiteral("|DRUM_NAME|0"), QStringLiteral("A b"));
    // An empty value is saved and loaded like any other.
    source.setData(QStringLiteral("|DRUM_NAME|1"), QString());
    const QString file = path(QStringLiteral("new/folder/Kit.drum"));
    source.save(file);  // creates the folders

    PsDataContainer target(PS::Drum);  // locked: a load ignores the lock
    SignalLog log(&target);
    target.load(file, QStringLiteral("Kit"), PS::Preset, 5);
    // The whole map must match, including block prefixes and the empty name.
    EXPECT_EQ(target.data(), source.data());
    EXPECT_EQ(target.name(), "Kit");
    EXPECT_EQ(target.memType(), PS::Preset);
    EXPECT_EQ(target.number(), 5);
    EXPECT_FALSE(target.isLoading());
    // A load emits only "loaded": no per-value changed signal and no watcher call.
    EXPECT_EQ(log.events, QStringList{"loaded"});
    EXPECT_EQ(target.about(), "Drum<Preset>(5: Kit)");
}

TEST_F(ContainerFileTest, MalformedLinesAreSkipped)
{
    // Tab-separated "key value" lines. A line without a tab, a line with two tabs and an empty
    // line are skipped; an empty value is kept; the later TONE_LEVEL wins; the trailing "\r" is
    // dropped.
    write(QStringLiteral("t.tone"),
          "|TONE_LEVEL|0\t100\nno tab here\n|TONE_NAME|0\ta\tb\n\n|TONE_NAME|1\t\n|TONE_LEVEL|0\t101\r\n");
    PsDataContainer c(PS::Tone);
    c.load(path(QStringLiteral("t.tone")), QString(), PS::User, 0);
    const QMap<QString, QString> expected{{"|TONE_LEVEL|0", "101"}, {"|TONE_NAME|1", ""}};
    EXPECT_EQ(c.data(), expected);
}

TEST_F(ContainerFileTest, FailuresThrowAndChangeNothing)
{
    write(QStringLiteral("good.tone"), "|TONE_LEVEL|0\t1\n");
    PsDataContainer c(PS::Tone);
    c.load(path(QStringLiteral("good.tone")), QStringLiteral("Good"), PS::Store, 2);
    try {
        c.load(path(QStringLiteral("missing.tone")), QStringLiteral("X"), PS::Preset, 9);
        FAIL() << "no exception";
    } catch (QFile::FileError e) {
        // The failed load throws QFile::ReadError. Name, memory type, loading state and data below
        // all stay as the earlier good load left them.
        EXPECT_EQ(e, QFile::ReadError);
    }
    EXPECT_EQ(c.name(), "Good");
    EXPECT_EQ(c.memType(), PS::Store);
    EXPECT_FALSE(c.isLoading());
    EXPECT_EQ(c.data().value("|TONE_LEVEL|0"), "1");

    // A path below a plain file cannot be written.
    const QString blocked = path(QStringLiteral("blocked"));
    // A plain file where a folder is needed makes the save fail with QFile::WriteError.
    write(QStringLiteral("blocked"), "");  // a file where the folder should be
    try {
        c.save(blocked + QStringLiteral("/x.tone"));
        FAIL() << "no exception";
    } catch (QFile::FileError e) {
        EXPECT_EQ(e, QFile::WriteError);
    }
}

TEST_F(ContainerFileTest, InitialDataIsWhatClearRestores)
{
    write(QStringLiteral("init.tone"), "|TONE_LEVEL|0\t50\n");
    PsDataContainer c(PS::Tone);
    // Setting the initial data leaves the current data untouched; only clear puts it in place.
    c.setInitialData(path(QStringLiteral("init.tone")));
    EXPECT_TRUE(c.data().isEmpty());
    c.clear(false);
    EXPECT_EQ(c.getData(QStringLiteral("|TONE_LEVEL|0")), "50");
    c.setInitialData(path(QStringLiteral("missing.tone")));  // unreadable: empty initial data
    c.clear(false);
    EXPECT_TRUE(c.data().isEmpty());
}

// --- typed addresses and watchers ---------------------------------------------------

TEST_F(ContainerTest, AnAddressReadsAndStoresUnderTheKeyItsIdBlockAndIndexMake)
{
    const uint splits = PS::PsUtility::stringToId(PS::Drum, QStringLiteral("DRUM_INSTRUMENTS_SPLITS_NUMBER"));
    struct Case {
        const char *name;
        PS::Category category;
        uint id;
        Block block;
        uint index;
        bool exact;
    };
    const Case cases[] = {
        {"no block", PS::Tone, toneId("TONE_NAME"), {}, 3, true},
        {"two block levels", PS::Drum, splits, {0, 1}, 0, true},
        {"the highest block numbers", PS::Drum, splits, {65535, 65535}, 0, true},
        // No name: filed under a key that reads back as another id.
        {"an id the category does not name", PS::Tone, 60000, {2}, 1, false},
    };
    for (const Case &t : cases) {
        SCOPED_TRACE(t.name);
        const PsAddress address(t.category, t.id, t.block, t.index);
        const QString key = PsDataContainer::getKey(t.category, t.id, t.block, t.index);
        EXPECT_TRUE(address.isValid());
        EXPECT_EQ(address.key(), key);
        // The key without its block is everything after the first '|'.
        EXPECT_EQ(address.keyWithoutBlock(), key.mid(key.indexOf(QLatin1Char('|')) + 1));
        EXPECT_EQ(address.isExact(), t.exact);

        PsDataContainer c(t.category);
        c.unlock();
        // Before any store, the address reads the same default as the id, block and index it was
        // made from.
        EXPECT_EQ(c.getData(address), c.getData(t.id, t.block, t.index)) << "the default";
        c.setData(QStringLiteral("5"), address, false);
        EXPECT_EQ(c.data().value(key), QStringLiteral("5"));
        EXPECT_EQ(c.getData(address), QStringLiteral("5"));
    }
    EXPECT_FALSE(PsAddress().isValid());

    // Rebinding makes the keys anew.
    PsAddress address(PS::Drum, splits, {0, 1}, 0);
    // Changing the block or the index rebuilds both keys.
    address.setBlock({3, 4});
    EXPECT_EQ(address.key(), PsDataContainer::getKey(PS::Drum, splits, {3, 4}, 0));
    address.setIndex(2);
    EXPECT_EQ(address.key(), PsDataContainer::getKey(PS::Drum, splits, {3, 4}, 2));
    EXPECT_EQ(address.keyWithoutBlock(), QStringLiteral("DRUM_INSTRUMENTS_SPLITS_NUMBER|2"));

    // An address of another category is read and stored as its id, block and index say.
    PsDataContainer tone(PS::Tone);
    tone.unlock();
    const PsAddress level(PS::Tone, toneId("TONE_LEVEL"), {}, 0);
    PsDataContainer synth(PS::Synth);
    synth.unlock();
    // The address's key is built from its own category, id, block and index, so a Synth container
    // files the value under that key.
    synth.setData(QStringLiteral("9"), level, false);
    EXPECT_EQ(synth.getData(toneId("TONE_LEVEL"), {}, 0), QStringLiteral("9"));
    EXPECT_EQ(synth.getData(level), QStringLiteral("9"));
}

TEST_F(ContainerTest, AStoreThroughAnAddressSendsAndTellsAsOneThroughItsKey)
{
    const uint splits = PS::PsUtility::stringToId(PS::Drum, QStringLiteral("DRUM_INSTRUMENTS_SPLITS_NUMBER"));
    PsDataContainer byKey(PS::Drum), byAddress(PS::Drum);
    byKey.unlock();
    byAddress.unlock();
    SignalLog keyLog(&byKey), addressLog(&byAddress);
    byKey.setData(PsDataContainer::getKey(PS::Drum, splits, {0, 1}, 0), QStringLiteral("7"));
    byAddress.setData(QStringLiteral("7"), PsAddress(PS::Drum, splits, {0, 1}, 0), true);
    // Storing by key text requests a send, so it matches a store by address with send set to true.
    EXPECT_EQ(addressLog.events, keyLog.events);
    EXPECT_EQ(byAddress.data(), byKey.data());
}

namespace {

// Records what a container's watchers and its signals are told, in one list.
class WatchLog : public SignalLog
{
public:
    explicit WatchLog(PsDataContainer *c)
        : SignalLog(c)
    { }
    PsDataContainer::Watcher record(const QString &name)
    {
        // Each call is logged as "name id:block:index", with the block in blockToString form.
        return [this, name](const PsDataContainer::Change &change) {
            events << QStringLiteral("%1 %2:%3:%4")
                          .arg(name)
                          .arg(change.id)
                          .arg(PsDataContainer::blockToString(change.block))
                          .arg(change.index);
        };
    }
};

}  // namespace

TEST_F(ContainerTest, WatchersAreToldOfTheirValuesOnlyInTheOrderAdded)
{
    const auto drumId = [](const char *name) {
        return PS::ParamId{PS::Drum, PS::PsUtility::stringToId(PS::Drum, QString::fromLatin1(name))};
    };
    const PS::ParamId splits = drumId("DRUM_INSTRUMENTS_SPLITS_NUMBER");
    const PS::ParamId toneLevel{PS::Tone, toneId("TONE_LEVEL")};
    PsDataContainer c(PS::Drum);
    c.unlock();
    QObject context;
    // Made before the watchers are added: its signals come first, its own watcher is the first told.
    WatchLog log(&c);
    c.watchAll(&context, log.record("all"));
    // Told for this parameter in any block.
    c.watch({splits}, &context, log.record("any block"));
    // Told only for block {0, 1}, at any index.
    c.watch({splits}, Block{0, 1}, &context, log.record("block 0:1"));
    c.watch(PsAddress(PS::Drum, splits.id, {0, 1}, 2), &context, log.record("element 2"));
    // Told for any block whose first level is 0.
    c.watchBlock({0}, &context, log.record("blocks from 0"));
    // Neither Tone watcher appears in any case: no store here reaches them.
    c.watch({toneLevel}, &context, log.record("another category"));
    c.watch(PsAddress(PS::Tone, toneLevel.id, {}, 0), &context, log.record("another category's address"));

    struct Case {
        const char *name;
        Block block;
        uint index;
        QStringList told;
    };
    const Case cases[] = {
        {"every filter", {0, 1}, 2, {"all", "any block", "block 0:1", "element 2", "blocks from 0"}},
        {"another element", {0, 1}, 0, {"all", "any block", "block 0:1", "blocks from 0"}},
        {"another block of the first", {0, 3}, 2, {"all", "any block", "blocks from 0"}},
        {"another first block", {1, 1}, 2, {"all", "any block"}},
    };
    for (const Case &t : cases) {
        SCOPED_TRACE(t.name);
        log.events.clear();
        c.setData(QStringLiteral("5"), splits.id, t.block, t.index, false);
        const QString at = QStringLiteral("%1:%2:%3")
                               .arg(splits.id)
                               .arg(PsDataContainer::blockToString(t.block))
                               .arg(t.index);
        // Expected order: the two signals, the log's own watcher from its constructor, then the
        // filtered watchers in the order they were added.
        QStringList expected{"changed", "changed name=",
                             QStringLiteral("told ") +
                                 PsDataContainer::getKey(PS::Drum, splits.id, t.block, t.index)};
        for (const QString &name : t.told)
            expected << name + QLatin1Char(' ') + at;
        EXPECT_EQ(log.events, expected);
    }

    log.events.clear();
    c.setData(QStringLiteral("5"), splits.id, {0, 1}, 2, false);
    EXPECT_TRUE(log.events.isEmpty()) << "an equal value is no change";
    c.lock();
    // Locking after the unlock drops the store, so no signal and no watcher call follow.
    c.setData(QStringLiteral("6"), splits.id, {0, 1}, 2, false);
    EXPECT_TRUE(log.events.isEmpty()) << "a locked container stores nothing";
}

TEST_F(ContainerTest, AWatcherLivesWithItsContextAndOneAddedWhileTellingHearsTheNextChange)
{
    const uint level = toneId("TONE_LEVEL");
    const PS::ParamId levelId{PS::Tone, level};
    PsDataContainer c(PS::Tone);
    c.unlock();
    QStringList told;
    auto first = std::make_unique<QObject>();
    auto second = std::make_unique<QObject>();
    QObject late;
    bool added = false;
    // The first watcher ends the second's context and adds a watcher, both while a change
    // is told.
    c.watch({levelId}, first.get(), [&](const PsDataContainer::Change &) {
        told << "first";
        second.reset();
        if (!added) {
            added = true;
            c.watch({levelId}, &late, [&](const PsDataContainer::Change &) { told << "late"; });
        }
    });
    c.watch({levelId}, second.get(), [&](const PsDataContainer::Change &) { told << "second"; });
    c.setData(QStringLiteral("1"), level, {}, 0, false);
    // The second watcher is not told once its context is gone, even within the same pass, and the
    // watcher added during that pass does not hear it.
    EXPECT_EQ(told, QStringList{"first"});

    told.clear();
    c.setData(QStringLiteral("2"), level, {}, 0, false);
    // The watcher added during the previous change hears the next one, after the first watcher.
    EXPECT_EQ(told, (QStringList{"first", "late"}));

    told.clear();
    first.reset();
    c.setData(QStringLiteral("3"), level, {}, 0, false);
    // Destroying the first watcher's context removes it as well.
    EXPECT_EQ(told, QStringList{"late"});
    // A watcher without a context or a call is never added.
    c.watch({levelId}, nullptr, [&](const PsDataContainer::Change &) { told << "no context"; });
    // An empty function is not added either, so only "late" is told.
    c.watch({levelId}, &late, {});
    told.clear();
    c.setData(QStringLiteral("4"), level, {}, 0, false);
    EXPECT_EQ(told, QStringList{"late"});
}
