// Single-value and whole-set exchange of containers with the simulated keyboard.
#include "psdatatesthelpers.h"
#include "simkeyboardtest.h"

#include "midi/sysex.h"
#include "psdata/bitplacecsvhandler.h"
#include "psdata/psallparameterhandler.h"
#include "psdata/psdatacontainer.h"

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
    keyboard->waitIdle(1000);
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
        keyboard->waitIdle(1000);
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
