/*
 * Tests the DSP algorithm list, the per-algorithm parameter files it loads, and the shared
 * registry of parameter types. A list file gives each algorithm an id, names and a parameter file
 * name, and that file's lines fill the algorithm's parameters. Each parameter refers to a type by
 * id, fetched from the registry. The type tests cover the value strings and the mapping between
 * values and controller positions 0..127 for each registered type, and that every thread gets the
 * same instance on first use.
 */
#include "psdata/dspalgorithmlist.h"
#include "psdata/dspparametertype.h"
#include "psdata/dspparametertypecontainer.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <thread>
#include <vector>

using namespace kyv::ted::data;

namespace {

// Collects the names of a parameter set's parameters7() entries in stored order, so one comparison
// checks both which entries survived and their order.
QStringList names(const DspParameters &p)
{
    QStringList out;
    for (const DspParameter7 &q : p.parameters7())
        out << q.name();
    return out;
}

// Asks for strings from value 0 upward and stops at the first empty one, so the result relies on
// getString returning an empty string past the last value. A type with no strings gives an empty
// list.
QStringList typeStrings(const DspParameterType *t)
{
    QStringList out;
    for (int v = 0; !t->getString(v).isEmpty(); ++v)
        out << t->getString(v);
    return out;
}

// Loads the compiled-in list once for the whole suite. Every test of this fixture shares the same
// instance and only reads it, which the suite teardown deletes.
class CompiledInList : public ::testing::Test
{
protected:
    static void SetUpTestSuite()
    {
        s_list = new DspAlgorithmList;
        s_list->loadFromFile(QStringLiteral(":/dsp/dsp.lst"));
    }
    static void TearDownTestSuite()
    {
        delete s_list;
        s_list = nullptr;
    }
    static DspAlgorithmList *s_list;
};
DspAlgorithmList *CompiledInList::s_list = nullptr;

}  // namespace

TEST_F(CompiledInList, AlgorithmsInFileOrder)
{
    const DspAlgorithmList &list = *s_list;
    // The count includes the bypass entry, which has no parameters.
    ASSERT_EQ(list.size(), 53);
    EXPECT_EQ(list.first().id(), 0x01);
    EXPECT_EQ(list.first().name(), QStringLiteral("Wah"));
    // Index 46 is the bypass (id 0x80). The entries after it have ids 0x82 then 0x81, so the list
    // keeps file order rather than sorting by id.
    const DspAlgorithm &through = list.at(46);
    EXPECT_EQ(through.id(), 0x80);
    EXPECT_EQ(through.fileName(), QStringLiteral("Through.pls"));
    EXPECT_EQ(through.shortName(), QStringLiteral("Bypass"));
    EXPECT_TRUE(through.parameters().parameters7().isEmpty());
    EXPECT_EQ(list.at(47).id(), 0x82);
    EXPECT_EQ(list.at(48).id(), 0x81);
    EXPECT_EQ(list.last().name(), QStringLiteral("Solo-Synth Ring Modulator"));

    // An id that is not in the file gives nullptr, not a null algorithm.
    EXPECT_EQ(list.searchById(0x52), nullptr);
    ASSERT_NE(list.searchByName(QStringLiteral("Delay")), nullptr);
    EXPECT_EQ(list.searchByName(QStringLiteral("Delay"))->id(), 0x0A);
    // Name lookup is case-sensitive: "delay" does not find "Delay".
    EXPECT_EQ(list.searchByName(QStringLiteral("delay")), nullptr);

    const DspAlgorithm *wahCmp = list.searchById(0x41);
    ASSERT_NE(wahCmp, nullptr);
    EXPECT_EQ(wahCmp->shortName(), QStringLiteral("WahCmp"));
    EXPECT_EQ(list.searchByName(QStringLiteral("Wah-Auto Pan"))->fileName(), QStringLiteral("Wah_Pan.pls"));
    EXPECT_EQ(list.searchById(0x82)->fileName(), QStringLiteral("Pan(SoloSynth).pls"));

    // Every algorithm but the bypass has parameters, none 16-bit, each with a type.
    for (const DspAlgorithm &a : list) {
        SCOPED_TRACE(a.name().toStdString());
        // Emptiness must match the bypass id exactly, so any other parameterless algorithm, or a
        // bypass with parameters, fails.
        EXPECT_EQ(a.parameters().parameters7().isEmpty(), a.id() == 0x80);
        EXPECT_TRUE(a.parameters().parameters16().isEmpty());
        for (const DspParameter7 &p : a.parameters().parameters7()) {
            ASSERT_NE(p.type(), nullptr) << p.name().toStdString();
            // Example: Wah's LFOWaveform runs 0..3, and its type has the four strings OFF, SIN,
            // TRI and RND, so 3 - 0 + 1 == 4.
            if (p.type()->hasStringValue()) {
                // An enumerated parameter has one value per string of its type.
                EXPECT_EQ(p.maximum() - p.minimum() + 1, static_cast<const DspEnumParameterType *>(p.type())->count())
                    << p.name().toStdString();
            }
        }
    }
}

TEST_F(CompiledInList, ParameterFields)
{
    const DspAlgorithm *wah = s_list->searchById(0x01);
    ASSERT_NE(wah, nullptr);
    EXPECT_EQ(names(wah->parameters()),
              QStringList({"Resonance", "Manual", "LFO Rate", "LFO Depth", "LFOWaveform"}));
    const DspParameter7 &res = wah->parameters().parameters7().at(0);
    EXPECT_EQ(res.defaultValue(), 111);
    // Type 28 has no strings (see the registry cases), so Resonance is a plain number up to 127.
    EXPECT_EQ(res.typeId(), 28);
    EXPECT_EQ(res.maximum(), 127);
    const DspParameter7 &wave = wah->parameters().parameters7().at(4);
    EXPECT_EQ(wave.minimum(), 0);
    EXPECT_EQ(wave.maximum(), 3);
    EXPECT_EQ(wave.rr(), 1);
    EXPECT_EQ(typeStrings(wave.type()), QStringList({"OFF", "SIN", "TRI", "RND"}));

    const DspAlgorithm *delay = s_list->searchByName(QStringLiteral("Delay"));
    const DspParameter7 &sync = delay->parameters().parameters7().last();
    EXPECT_EQ(sync.name(), QStringLiteral("Tempo Sync"));
    // Tempo Sync's maximum of 10 gives eleven values, the same as the eleven strings of type 30.
    EXPECT_EQ(sync.rr(), 255);
    EXPECT_EQ(sync.maximum(), 10);
    const DspParameter7 &manual = s_list->searchById(0x05)->parameters().parameters7().last();
    EXPECT_EQ(manual.name(), QStringLiteral("Manual"));
    EXPECT_EQ(manual.offset(), 64);
    EXPECT_EQ(manual.typeId(), 4);
}

// An algorithm whose parameter file name is refused (a folder in it, or none) has no
// parameters, and no file is opened for it: nothing is written to the log.
TEST(DspFiles, ARefusedParameterFileNameOpensNothing)
{
    QTemporaryDir dir;
    QFile lst(dir.filePath(QStringLiteral("my.lst")));
    ASSERT_TRUE(lst.open(QIODevice::WriteOnly));
    // The first line's file column has a folder in it, and the second line has no file column at
    // all.
    lst.write("0011 Escaping                         Esc              ../Test\n"
              "0012 Missing                          Miss\n");
    lst.close();
    // Static because the handler is a captureless lambda converted to a QtMessageHandler function
    // pointer, so it cannot capture a local list.
    static QStringList messages;
    messages.clear();
    const QtMessageHandler previous = qInstallMessageHandler(
        [](QtMsgType, const QMessageLogContext &, const QString &text) { messages.append(text); });
    DspAlgorithmList list;
    list.loadFromFile(lst.fileName());
    // The previous handler is restored before any assertion, so a failing check does not leave the
    // collector installed for later tests.
    qInstallMessageHandler(previous);
    ASSERT_EQ(list.size(), 2);
    for (int i = 0; i < list.size(); ++i)
        EXPECT_TRUE(names(list.at(i).parameters()).isEmpty()) << i;
    EXPECT_TRUE(messages.isEmpty()) << messages.join(QLatin1Char('\n')).toStdString();
}

TEST(DspFiles, ParameterFileGrammar)
{
    QTemporaryDir dir;
    QFile pls(dir.filePath(QStringLiteral("Test.pls")));
    ASSERT_TRUE(pls.open(QIODevice::WriteOnly));
    // Indices out of order and with a gap, lower-case letters, a repeated index, a
    // 16-bit line, an unknown type id, a malformed number and stray lines.
    pls.write("#legend\r\n"
              "  S03 Third            00 7F 00 10 00 03\r\n"
              "s00 First            01 02 03 04 14 05\r\n"
              "S01\r\n"
              "S05 Fifth            00 7F 00 zz 05 01\r\n"
              "S05 Fifth again      00 7F 00 20 00 01\r\n"
              "L00 Long             0000 FFFF 0000 0000\r\n"
              "X00 Ignored          00 7F 00 10 00 03\r\n"
              "\r\n"
              "S\r\n"
              "S-1 Negative         00 7F 00 10 00 03\r\n"
              "Szz Zero             00 05 00 00 00 00\r\n");
    pls.close();
    QFile lst(dir.filePath(QStringLiteral("my.lst")));
    ASSERT_TRUE(lst.open(QIODevice::WriteOnly));
    lst.write("# ruler\n"
              "  0010 Test algorithm                   TestShort        Test  \n"
              "----\n"
              "0011 Escaping                         Esc              ../Test\n"
              "zz   Missing                          Miss\n");
    lst.close();

    DspAlgorithmList list;
    list.loadFromFile(lst.fileName());
    // The "# ruler" line is skipped, but "----" and the "zz" line each count as entries with id 0,
    // giving four.
    ASSERT_EQ(list.size(), 4);
    const DspAlgorithm &a = list.at(0);
    EXPECT_EQ(a.id(), 0x10);
    EXPECT_EQ(a.name(), QStringLiteral("Test algorithm"));
    EXPECT_EQ(a.shortName(), QStringLiteral("TestShort"));
    // The file column "Test  " gains the ".pls" suffix, with its surrounding blanks dropped.
    EXPECT_EQ(a.fileName(), QStringLiteral("Test.pls"));
    // "S-1" and "Szz" read as index 0 and overwrite "First"; gaps and nameless entries go.
    EXPECT_EQ(names(a.parameters()), QStringList({"Zero", "Third", "Fifth again"}));
    // "Szz Zero 00 05 ..." reads the second number column as the maximum, 5.
    EXPECT_EQ(a.parameters().parameters7().at(0).maximum(), 5);
    EXPECT_TRUE(a.parameters().parameters16().isEmpty());
    // The separator line is an algorithm line of its own with nothing in it.
    EXPECT_EQ(list.at(1).id(), 0);
    EXPECT_TRUE(list.at(1).parameters().parameters7().isEmpty());
    // A file column that points elsewhere loads nothing.
    EXPECT_EQ(list.at(2).fileName(), QStringLiteral("../Test.pls"));
    EXPECT_TRUE(list.at(2).parameters().parameters7().isEmpty());
    EXPECT_EQ(list.at(3).id(), 0);

    DspParameters p;
    p.loadFromFile(pls.fileName());
    ASSERT_EQ(p.parameters7().size(), 3);
    const DspParameter7 &fifth = p.parameters7().at(2);
    // The fourth number column is the default: "Fifth again ... 00 7F 00 20" gives 0x20.
    EXPECT_EQ(fifth.defaultValue(), 0x20);

    // An unknown type id leaves the parameter without type; a bad number reads as 0.
    QFile other(dir.filePath(QStringLiteral("Other.pls")));
    ASSERT_TRUE(other.open(QIODevice::WriteOnly));
    other.write("S00 Odd              00 7F 00 zz 05 01\n");
    other.close();
    // Loading again replaces the previous three entries rather than adding to them, hence a size
    // of 1.
    p.loadFromFile(other.fileName());
    ASSERT_EQ(p.parameters7().size(), 1);
    EXPECT_EQ(p.parameters7().at(0).defaultValue(), 0);
    EXPECT_EQ(p.parameters7().at(0).type(), nullptr);

    // A missing file leaves the list empty, even though it held four entries just before.
    list.loadFromFile(dir.filePath(QStringLiteral("missing.lst")));
    EXPECT_TRUE(list.isEmpty());
    p.loadFromFile(dir.filePath(QStringLiteral("missing.pls")));
    EXPECT_TRUE(p.parameters7().isEmpty());

    const DspAlgorithm null = DspAlgorithm::createNull();
    EXPECT_EQ(null.id(), 0);
    EXPECT_EQ(null.name(), QStringLiteral("/NA"));
    EXPECT_EQ(null.shortName(), QStringLiteral("/NA"));
    EXPECT_TRUE(null.fileName().isEmpty());
}

TEST(DspTypes, RegistryAndStrings)
{
    struct Case {
        int id;
        bool strings;
        QStringList list;
    };
    // Lists each registered type id with whether it has strings and its strings in value order.
    // Ids 1, 5–15 and above 31 are not registered, as the loop below checks.
    const Case cases[] = {
        {0, false, {}},
        {2, true, {"SL", "FS"}},
        {3, true, {"ROT", "STP"}},
        {4, false, {}},
        {16, true, {"OFF", "SIN", "TRI", "RND"}},
        {17, true, {"SIN", "TRI", "RND"}},
        {18, true, {"SIN", "TRI"}},
        {19, true, {"MO", "ST", "TRI"}},
        {20, true, {"0", "1"}},
        {21, true, {"1", "2", "3"}},
        {22, true, {"0", "1", "2", "3"}},
        {23, true, {"0", "1", "2", "3", "4", "5"}},
        {24, true, {"1", "2", "3", "4", "5", "6", "7", "8"}},
        {25, true, {"1", "2"}},
        {26, true, {"0", "1", "2", "3", "4", "5"}},
        {27, true, {"0", "1", "2", "3", "4", "5"}},
        {28, false, {}},
        {29, true, {"0", "1", "2", "3", "4", "5"}},
        {30, true, {"OFF", "1/4", "1/3", "3/8", "1/2", "2/3", "3/4", "1", "4/3", "3/2", "2"}},
        {31, false, {}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.id);
        const DspParameterType *t = DspParameterTypeContainer::get(c.id);
        ASSERT_NE(t, nullptr);
        EXPECT_EQ(t->hasStringValue(), c.strings);
        EXPECT_EQ(typeStrings(t), c.list);
        EXPECT_TRUE(t->getString(-1).isEmpty());
        if (c.strings)
            EXPECT_EQ(static_cast<const DspEnumParameterType *>(t)->count(), c.list.size());
        else
            EXPECT_EQ(t->midiValueRange(5), qMakePair(0, 0));
        // Repeated lookups return the same pointer, so a type is created once and shared.
        EXPECT_EQ(DspParameterTypeContainer::get(c.id), t);  // shared
    }
    for (int id : {1, 5, 15, 32, -1, 255})
        EXPECT_EQ(DspParameterTypeContainer::get(id), nullptr) << id;
    // Type 19 has three strings, so value 4 is past the end and gives an empty string.
    EXPECT_EQ(DspParameterTypeContainer::get(19)->getString(4), QString());
}

TEST(DspTypes, ControllerMappings)
{
    const DspParameterType *two = DspParameterTypeContainer::get(20);
    for (int m = 0; m < 128; ++m)
        EXPECT_EQ(two->midiValueToUserValue(m), m < 64 ? 0 : 1) << m;
    EXPECT_EQ(two->userValueToMidiValue(0), 0);
    EXPECT_EQ(two->userValueToMidiValue(1), 127);
    // Ranges are half-open: (0, 64) covers controller values 0..63.
    EXPECT_EQ(two->midiValueRange(0), qMakePair(0, 64));
    EXPECT_EQ(two->midiValueRange(1), qMakePair(64, 128));

    const auto *tempo = static_cast<const DspEnumParameterType *>(DspParameterTypeContainer::get(30));
    // Value 0 of type 30 ends at 11, so controller value 10 still reads "OFF" and 11 reads "1/4".
    EXPECT_EQ(tempo->getMidiValueBound(0), 11);
    EXPECT_EQ(tempo->getString(tempo->midiValueToUserValue(10)), QStringLiteral("OFF"));
    EXPECT_EQ(tempo->getString(tempo->midiValueToUserValue(11)), QStringLiteral("1/4"));
    EXPECT_EQ(tempo->userValueToMidiValue(5), 64);
    // A controller value past 127 reads as the last value, 10.
    EXPECT_EQ(tempo->midiValueToUserValue(500), 10);

    // For every enumerated type: the controller ranges tile 0..127, and each value's
    // controller position lies in its own range.
    for (int id = 0; id < 32; ++id) {
        // dynamic_cast skips unregistered ids and types without strings, since get returns nullptr
        // or a non-enum type for them.
        const auto *t = dynamic_cast<const DspEnumParameterType *>(DspParameterTypeContainer::get(id));
        if (!t)
            continue;
        SCOPED_TRACE(id);
        int next = 0;
        for (int v = 0; v < t->count(); ++v) {
            const auto range = t->midiValueRange(v);
            EXPECT_EQ(range.first, next);
            next = range.second;
            const int midi = t->userValueToMidiValue(v);
            EXPECT_EQ(t->midiValueToUserValue(midi), v);
            for (int m = range.first; m < range.second; ++m)
                ASSERT_EQ(t->midiValueToUserValue(m), v) << m;
        }
        // The last range must end at 128, so together the ranges cover every controller value
        // 0..127 exactly once.
        EXPECT_EQ(next, 128);
    }
    // Type 31 passes values through unchanged in both directions.
    EXPECT_EQ(DspParameterTypeContainer::get(31)->midiValueToUserValue(77), 77);
    EXPECT_EQ(DspParameterTypeContainer::get(31)->userValueToMidiValue(77), 77);
}

TEST(DspTypes, FirstUseFromManyThreads)
{
    std::vector<std::thread> threads;
    std::vector<const DspParameterType *> seen(8, nullptr);
    for (int i = 0; i < 8; ++i)
        threads.emplace_back([&seen, i] { seen[i] = DspParameterTypeContainer::get(16); });
    for (std::thread &t : threads)
        t.join();
    // Every thread must get the same instance of type 16.
    for (const DspParameterType *t : seen)
        EXPECT_EQ(t, seen.front());
}
