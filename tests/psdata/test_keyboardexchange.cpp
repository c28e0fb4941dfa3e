// Single-value and whole-set exchange of containers with the simulated keyboard.
#include "psdatatesthelpers.h"
#include "simkeyboardtest.h"

#include "midi/sysex.h"
#include "psdata/bitplacecsvhandler.h"
#include "psdata/csourcegenerator.h"
#include "psdata/psallparameterhandler.h"
#include "psdata/psdatacontainer.h"
#include "psdata/psdatalist.h"

#include <QBuffer>
#include <QSignalSpy>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace kyv::ted::data;
namespace PS = kyv::vyro::sysex::PS;
namespace sim = kyv::vyro::midi::sim;
using Block = QVector<unsigned short>;

namespace {

// A fresh simulated keyboard behind the process's one communicator, which the
// containers send through, for each test.
class KeyboardExchangeTest : public zqtest::SimKeyboardTest
{
protected:
    KeyboardExchangeTest()
        : SimKeyboardTest(Communicator::Process)
    { }
    void SetUp() override
    {
        SimKeyboardTest::SetUp();
        keyboard = m_keyboard;
        ASSERT_EQ(PsDataContainer::keyComm(), m_comm);
    }
    // IPS messages the keyboard received so far, once everything queued has arrived
    // (at least `atLeast` of them, or a minute passed).
    int ipsCount(int atLeast)
    {
        const auto count = [](const QList<sim::SimTranscriptEntry> &t) {
            int n = 0;
            for (const auto &e : t)
                if (e.direction == sim::SimTranscriptEntry::ToKeyboard && e.action() == kyv::vyro::sysex::IPS)
                    ++n;
            return n;
        };
        keyboard->waitForTranscript([&](const auto &t) { return count(t) >= atLeast; }, 60000);
        drain();
        return count(keyboard->transcript());
    }
    static uint toneId(const char *name) { return PS::PsUtility::stringToId(PS::Tone, QString::fromLatin1(name)); }

    zqtest::ProcessStateGuard guard;
    std::shared_ptr<sim::SimKeyboard> keyboard;
};

}  // namespace

TEST_F(KeyboardExchangeTest, RepeatedStoreSendsAgainWithoutChangeSignals)
{
    PsDataContainer tone(PS::Tone);
    tone.unlock();
    QSignalSpy sent(&tone, &PsDataContainer::sent);
    QSignalSpy changed(&tone, qOverload<>(&PsDataContainer::changed));
    const uint level = toneId("TONE_LEVEL");
    tone.setData(QStringLiteral("|TONE_LEVEL|0"), QStringLiteral("99"));
    tone.setData(QStringLiteral("|TONE_LEVEL|0"), QStringLiteral("99"));
    EXPECT_EQ(sent.count(), 2);
    EXPECT_EQ(changed.count(), 1);
    EXPECT_EQ(ipsCount(2), 2);
    EXPECT_EQ(keyboard->parameter(PS::Tone, level), 99u);

    // Sending disabled: stored and signalled, not sent.
    tone.disableSend();
    tone.setData(QStringLiteral("|TONE_LEVEL|0"), QStringLiteral("98"));
    tone.enableSend();
    EXPECT_EQ(sent.count(), 2);
    EXPECT_EQ(changed.count(), 2);
    EXPECT_EQ(ipsCount(2), 2);
    EXPECT_EQ(keyboard->parameter(PS::Tone, level), 99u);
}

TEST_F(KeyboardExchangeTest, EditsGoToTheLoadedMemoryAndSet)
{
    QTemporaryDir dir;
    const QString file = dir.filePath("x.tone");
    PsDataContainer tone(PS::Tone);
    tone.unlock();
    tone.save(file);
    tone.load(file, QStringLiteral("x"), PS::Preset, 5);
    tone.setData(QStringLiteral("1:1|TONE_DSP_PANEL_SW_ASSIGN_ON_VALUE|0"), QStringLiteral("33"));
    tone.sendCurrentData(QStringLiteral("|TONE_DSP_ALGORITHM|0"));  // nothing stored: the default
    ASSERT_EQ(ipsCount(2), 2);
    EXPECT_EQ(keyboard->parameter(PS::Tone, toneId("TONE_DSP_PANEL_SW_ASSIGN_ON_VALUE"), 0, PS::Preset, 5, Block{1, 1}),
              33u);
    EXPECT_EQ(keyboard->parameter(PS::Tone, toneId("TONE_DSP_ALGORITHM"), 0, PS::Preset, 5), 10u);
}

TEST_F(KeyboardExchangeTest, ReadStoresWithoutSendingAndAFailedReadKeepsTheValue)
{
    const uint lineSelect = toneId("TONE_LINE_SELECT");
    PsItemStringTable::s_instance.assign({PS::Tone, lineSelect}, {"Normal", "DSP"});
    keyboard->setParameter(PS::Tone, lineSelect, 1, 0, PS::Store, 2);
    PsDataContainer tone(PS::Tone);
    tone.unlock();
    QSignalSpy sent(&tone, &PsDataContainer::sent);
    QSignalSpy changed(&tone, qOverload<>(&PsDataContainer::changed));
    EXPECT_TRUE(tone.setDataFromKeyboard(QStringLiteral("|TONE_LINE_SELECT|0"), PS::Store, 2));
    EXPECT_EQ(tone.getData(QStringLiteral("|TONE_LINE_SELECT|0")), "DSP");
    EXPECT_EQ(sent.count(), 0);
    EXPECT_EQ(changed.count(), 1);

    // Requests that get no answer: the stored string stays, it does not become "0".
    PsDataContainer::keyComm()->lock_receiveParameter();
    EXPECT_FALSE(tone.setDataFromKeyboard(lineSelect, PS::Store, 2, {}, 0));
    EXPECT_FALSE(PsAllParameterHandler::receiveAll(&tone, PS::Store, 2));
    PsDataContainer::keyComm()->unlock_receiveParameter();
    EXPECT_EQ(tone.getData(QStringLiteral("|TONE_LINE_SELECT|0")), "DSP");
    EXPECT_EQ(tone.data().size(), 1);
    EXPECT_EQ(changed.count(), 1);
}

TEST_F(KeyboardExchangeTest, SendAllThenReceiveAllCarryEveryValue)
{
    PsDataContainer source(PS::Tone);
    source.unlock();
    source.disableSend();
    source.setData(QStringLiteral("|TONE_LEVEL|0"), QStringLiteral("55"));
    source.setData(QStringLiteral("|TONE_NAME|0"), QStringLiteral("65"));
    source.enableSend();
    PsAllParameterHandler::sendAll(&source);  // defaults included, in body order
    ASSERT_EQ(ipsCount(59), 59);
    EXPECT_EQ(keyboard->parameter(PS::Tone, toneId("TONE_LEVEL")), 55u);
    EXPECT_EQ(keyboard->parameter(PS::Tone, toneId("TONE_SYS_FX_SEND_REV_SEND")), 40u);

    PsDataContainer target(PS::Tone);
    target.unlock();
    EXPECT_TRUE(PsAllParameterHandler::receiveAll(&target, PS::User, 0));
    EXPECT_EQ(target.data().size(), 59);
    EXPECT_EQ(PsAllParameterHandler::psDataToBinary(&target), PsAllParameterHandler::psDataToBinary(&source));
}

TEST_F(KeyboardExchangeTest, BulkSendRefusesASetWithoutBody)
{
    PsDataContainer tone(PS::Tone), system(PS::System);
    const bool result = PsAllParameterHandler::sendAllByBulkDump(
        {{&tone, PS::User, 0}, {&system, PS::User, 0}, {&tone, PS::User, 1}});
    EXPECT_FALSE(result);
    PsAllParameterHandler::sendAllByBulkDump(&system, PS::User, 0);  // nothing to send
    keyboard->waitIdle(200);
    EXPECT_TRUE(keyboard->transcript().isEmpty());
}

TEST_F(KeyboardExchangeTest, BulkSendStoresEachPackedSet)
{
    PsDataContainer drum(PS::Drum), tone(PS::Tone);
    drum.unlock();
    tone.unlock();
    drum.disableSend();
    tone.disableSend();
    drum.setData(QStringLiteral("0|DRUM_INSTRUMENTS_VOLUME|0"), QStringLiteral("99"));
    tone.setData(QStringLiteral("|TONE_LEVEL|0"), QStringLiteral("55"));
    ASSERT_TRUE(PsAllParameterHandler::sendAllByBulkDump({{&drum, PS::User, 1}, {&tone, PS::User, 2}}));
    keyboard->waitIdle(60000);
    EXPECT_EQ(keyboard->areaData(PS::Drum, PS::User, 1), PsAllParameterHandler::psDataToBinary(&drum));
    EXPECT_EQ(keyboard->areaData(PS::Tone, PS::User, 2), PsAllParameterHandler::psDataToBinary(&tone));
}

TEST_F(KeyboardExchangeTest, PlacementsComeFromTheKeyboardsAnswers)
{
    // The simulated keyboard answers the placement query with what it was told to
    // answer: the same two values for every key here.
    keyboard->setParameter(PS::System, 59, 40, 0);
    keyboard->setParameter(PS::System, 59, 47, 1);
    const QStringList lines = PsAllParameterHandler::getParameterPlacement(PS::WaveData);
    ASSERT_EQ(lines.size(), 3);
    EXPECT_EQ(lines.first(), PsAllParameterHandler::makeAllKeyList(PS::WaveData).first() + ",40,47");
    // Aimed with category, id and index before each pair of requests.
    EXPECT_EQ(keyboard->parameter(PS::System, 25), uint(PS::WaveData));

    PsDataContainer::keyComm()->lock_receiveParameter();
    EXPECT_TRUE(PsAllParameterHandler::getParameterPlacement(PS::WaveData).isEmpty());
    PsDataContainer::keyComm()->unlock_receiveParameter();
}

// A raw value that its parameter's list has no item for is kept as its decimal text; every
// way back to a raw value (reading the store, sending one value, sending the whole set,
// saving and loading the file) must give that value, not the parameter's default.
TEST_F(KeyboardExchangeTest, RawValuesWithoutListItemSurviveEveryRoundTrip)
{
    struct Case {
        PS::Category category;
        uint id;
        Block block;
        QStringList list;
        uint raw;      // a value past the list's end that the parameter can hold
        uint outside;  // past what its place in the packed data holds: not a value of it
    };
    const QStringList lfoWaves{"Sin", "Tri", "SawUp", "SawDown", "Puls_1:3", "Puls_2:2", "Puls_3:1", "Random"};
    const Case cases[] = {
        {PS::Synth, 91, Block{1}, lfoWaves, 8, 16},
        {PS::Synth, 91, Block{0}, lfoWaves, 15, 99},
        {PS::Synth, 99, Block{7}, {"OFF", "Control Change 000"}, 127, 256},
        {PS::Tone, toneId("TONE_TIMBRE_NUM"), Block{}, {"Piano", "Organ", "Strings"}, 200, 65536},
    };
    QTemporaryDir dir;
    for (const Case &c : cases) {
        SCOPED_TRACE(QStringLiteral("%1/%2 raw %3").arg(int(c.category)).arg(c.id).arg(c.raw).toStdString());
        PsItemStringTable::s_instance.assign({c.category, c.id}, c.list);
        keyboard->setParameter(c.category, c.id, c.raw, 0, PS::User, 3, c.block);
        PsDataContainer source(c.category);
        source.unlock();
        source.setPsRelationship(PS::User, 3);
        ASSERT_TRUE(source.setDataFromKeyboard(c.id, PS::User, 3, c.block, 0));
        const QString shown = source.getData(c.id, c.block, 0);
        EXPECT_EQ(shown, QString::number(c.raw));
        EXPECT_EQ(source.getDataAsPsValue(c.id, c.block, 0), c.raw);

        // Stored back from a part (as a page does) and sent.
        keyboard->setParameter(c.category, c.id, 0, 0, PS::User, 3, c.block);
        keyboard->waitIdle(60000);
        keyboard->clearTranscript();
        source.setData(shown, c.id, c.block, 0, true);
        ASSERT_EQ(ipsCount(1), 1);
        EXPECT_EQ(keyboard->parameter(c.category, c.id, 0, PS::User, 3, c.block), c.raw);

        // The whole set packed for the keyboard, and the file saved and loaded.
        PsDataContainer unpacked(c.category);
        unpacked.unlock();
        PsAllParameterHandler::assignBinaryToPsData(&unpacked, PsAllParameterHandler::psDataToBinary(&source));
        EXPECT_EQ(unpacked.getDataAsPsValue(c.id, c.block, 0), c.raw);
        const QString file = dir.filePath(QStringLiteral("set%1").arg(c.raw));
        source.save(file);
        PsDataContainer loaded(c.category);
        loaded.load(file, QStringLiteral("x"), PS::User, 3);
        EXPECT_EQ(loaded.getDataAsPsValue(c.id, c.block, 0), c.raw);

        // A number the parameter cannot hold is no value of it: the default stands.
        const uint fallback = source.defaultPsValue(source.getKey(c.id, c.block, 0));
        EXPECT_EQ(source.stringToPsValue(QString::number(c.outside), c.id, c.block, 0), fallback);
    }
}

// A list may hold one name at many rows: every empty row of a set list is "/NA" (after a
// first start every row is), the touch tables repeat "dummy". Such a name reads back as its
// first row, so a value of a later row, received in a body or as one parameter, is held as
// its number: unpacked and packed again, sent, and written to the set file and the C
// source, it is the value the keyboard gave. A name that reads back as its own row stays
// the name.
TEST_F(KeyboardExchangeTest, AValueOfARowWhoseNameRepeatsKeepsItsRowOnEveryWay)
{
    const PS::ParamId split{PS::Melody, PS::PsUtility::stringToId(PS::Melody, "MELODY_MELODY_SPLITS_NUMBER")};
    const PS::ParamId touch{PS::Inst, PS::PsUtility::stringToId(PS::Inst, "INST_TVF_TOUCH_TBL")};
    const PS::ParamId algorithm{PS::Tone, toneId("TONE_DSP_ALGORITHM")};
    const QStringList firstStart(600, PsDataList::naName());
    const QStringList named{"Saved", PsDataList::naName(), PsDataList::naName(), "Other"};
    const struct {
        const char *what;
        PS::ParamId id;
        Block block;
        const QStringList *names;  // the set list; none: the parameter's own list
        uint value;
        const char *held;
    } cases[] = {
        {"a first start's first row", split, {0}, &firstStart, 0, "/NA"},
        {"a first start's second row", split, {0}, &firstStart, 1, "1"},
        {"a first start's row 4 of another split", split, {5}, &firstStart, 4, "4"},
        {"a first start's last row", split, {7}, &firstStart, 599, "599"},
        {"a name", split, {0}, &named, 0, "Saved"},
        {"the first empty row", split, {0}, &named, 1, "/NA"},
        {"an empty row after an empty row", split, {0}, &named, 2, "2"},
        {"a name after empty rows", split, {0}, &named, 3, "Other"},
        {"a value past the list", split, {0}, &named, 4, "4"},
        {"the first dummy table", touch, {}, nullptr, 12, "dummy"},
        {"a dummy table after the first", touch, {}, nullptr, 13, "13"},
        {"the last of the first dummies", touch, {}, nullptr, 15, "15"},
        {"a table after the dummies", touch, {}, nullptr, 16, "flat_10"},
        {"a dummy of the second run", touch, {}, nullptr, 109, "109"},
        {"a value whose name an earlier value has", algorithm, {}, nullptr, 11, "11"},
        {"the value that name reads as", algorithm, {}, nullptr, 1, "Wah"},
    };
    QTemporaryDir dir;
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        PsItemStringTable &table = PsItemStringTable::s_instance;
        table = PsItemStringTable();
        table.assign({split.category, split.id}, c.names ? *c.names : QStringList());
        table.assignTableList({touch.category, touch.id});
        table.assign({algorithm.category, algorithm.id}, {"Wah", "Delay", "Wah"}, {1, 10, 11});
        const PS::Category category = c.id.category;
        const QString key = PsDataContainer::getKey(category, c.id.id, c.block, 0);
        const QString held = QString::fromLatin1(c.held);

        // A body from the keyboard holding the value, every other field 0.
        const QByteArray body =
            BitPlaceCsvHandler::psTableToBinary(category, QHash<QString, uint>{{key, c.value}},
                                                PsAllParameterHandler::getDefaultAlignment(category));
        PsDataContainer set(category);
        set.unlock();
        PsAllParameterHandler::assignBinaryToPsData(&set, body);
        EXPECT_EQ(set.getData(key), held) << "unpacked";
        EXPECT_EQ(set.getDataAsPsValue(key), c.value) << "unpacked";
        EXPECT_EQ(PsAllParameterHandler::psDataToBinary(&set).toHex(), body.toHex()) << "packed again";

        // One parameter read from the keyboard.
        keyboard->setParameter(category, c.id.id, c.value, 0, PS::User, 3, c.block);
        PsDataContainer read(category);
        read.unlock();
        ASSERT_TRUE(read.setDataFromKeyboard(c.id.id, PS::User, 3, c.block, 0));
        EXPECT_EQ(read.getData(key), held) << "read";

        // Sent back, alone and with the whole set.
        keyboard->setParameter(category, c.id.id, 9999, 0, PS::User, 0, c.block);
        keyboard->waitIdle(60000);
        keyboard->clearTranscript();
        read.sendCurrentData(key);
        ASSERT_EQ(ipsCount(1), 1);
        EXPECT_EQ(keyboard->parameter(category, c.id.id, 0, PS::User, 0, c.block), c.value) << "sent";
        keyboard->setParameter(category, c.id.id, 9999, 0, PS::User, 0, c.block);
        keyboard->clearTranscript();
        PsAllParameterHandler::sendAll(&set);
        const int all = int(PsAllParameterHandler::allKeyEntries(category).size());
        ASSERT_EQ(ipsCount(all), all);
        EXPECT_EQ(keyboard->parameter(category, c.id.id, 0, PS::User, 0, c.block), c.value)
            << "sent with the set";

        // The set file, and the C source written from it in every way it is asked for, as
        // from a file that holds the number itself.
        const QString file = dir.filePath(QStringLiteral("set"));
        set.save(file);
        PsDataContainer loaded(category);
        loaded.load(file, QStringLiteral("set"), PS::User, 0);
        EXPECT_EQ(loaded.getDataAsPsValue(key), c.value) << "saved";
        const QString number = dir.filePath(QStringLiteral("number"));
        PsDataContainer plain(category);
        plain.assign(&set);
        plain.assign({{key, QString::number(c.value)}});
        plain.save(number);
        using Values = CSourceGenerator::Values;
        for (const Values values : {Values::FittedToRanges, Values::ReadAsSetFiles, Values::AsStored}) {
            QBuffer written;
            QBuffer expected;
            CSourceGenerator::generate(category, PS::Preset, {file}, &written, true, false, values);
            CSourceGenerator::generate(category, PS::Preset, {number}, &expected, true, false, values);
            EXPECT_EQ(QString::fromLatin1(written.data()), QString::fromLatin1(expected.data()))
                << "C source " << int(values);
        }
    }
}
