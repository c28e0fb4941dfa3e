#include "catalogue/psids.h"
#include "midi/devicehandler.h"
#include "midi/devicesearcher.h"
#include "midi/hbsdecoder.h"
#include "midi/hbsencoder.h"
#include "midi/iprencoder.h"
#include "midi/ipsdecoder.h"
#include "midi/ipsencoder.h"
#include "midi/scmencoder.h"
#include "midi/sim/simbackend.h"


#include <gtest/gtest.h>

using namespace kyv::vyro::sysex;
using namespace kyv::vyro::midi;
using namespace kyv::vyro::midi::sim;

namespace {

template<typename E>
QByteArray encoded(E &&encoder)
{
    QByteArray m;
    encoder.encode(m);
    return m;
}

QByteArray ipr(PS::Category c, unsigned short id, unsigned short index = 0, unsigned short countMinusOne = 0,
               PS::MemType m = PS::User, unsigned short set = 0)
{
    IPREncoder r(c, m);
    r.setParameterID(id);
    r.setDataIndexNumber(index);
    r.setDataLength(countMinusOne);
    r.setParameterSetNumber(set);
    return encoded(r);
}

QByteArray ips(PS::Category c, unsigned short id, unsigned int value, PS::MemType m = PS::User,
               const BlockNumber &blocks = {})
{
    IPSEncoder s(c, m);
    s.setParameterID(id);
    s.setBlockNumber(blocks);
    s.setData(value);
    return encoded(s);
}

QByteArray ipsToSet(PS::Category c, unsigned short id, unsigned int value, PS::MemType m, unsigned short set,
                    const BlockNumber &blocks)
{
    IPSEncoder s(c, m);
    s.setParameterID(id);
    s.setParameterSetNumber(set);
    s.setBlockNumber(blocks);
    s.setData(value);
    return encoded(s);
}

QByteArray hbs(PS::Category c, PS::MemType m, unsigned short n, const QByteArray &data)
{
    HBSEncoder e(c, m, n);
    e.setData(data);
    return encoded(e);
}

int actionOf(const QByteArray &m)
{
    return m.size() >= 6 ? static_cast<unsigned char>(m[5]) : -1;
}

// The computer's side for these tests: the real device layer over the sim backend.
class SimKeyboardTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        m_backend = SimBackend::installDefault();
        m_keyboard = m_backend->keyboard();
        ASSERT_TRUE(m_handler.open());
        m_keyboard->waitIdle(60000);
        m_handler.clear();
        m_keyboard->clearTranscript();
    }
    void TearDown() override
    {
        m_handler.close();
        MidiBackend::install(nullptr);
    }

    // Sends and returns the next message that arrives, empty after the timeout.
    QByteArray exchange(const QByteArray &message, int timeoutMs = 60000)
    {
        m_handler.send(message);
        return next(timeoutMs);
    }
    QByteArray next(int timeoutMs = 60000)
    {
        if (!m_handler.waitForMessage(timeoutMs))
            return {};
        return m_handler.get();
    }
    QVector<unsigned int> request(const QByteArray &iprMessage)
    {
        QByteArray req = iprMessage;
        IPSDecoder d;
        d.setIPRInfo(req);
        d.decode(exchange(iprMessage));
        return d.getData();
    }
    void select(PS::Category c, PS::MemType m, unsigned int n)
    {
        m_handler.send(ips(PS::System, 25, c));
        m_handler.send(ips(PS::System, 26, m));
        m_handler.send(ips(PS::System, 27, n));
    }
    unsigned int systemValue(unsigned short id)
    {
        const QVector<unsigned int> v = request(ipr(PS::System, id));
        return v.size() == 1 ? v[0] : 0xDEADBEEF;
    }
    // One area's data, received from the keyboard in a bulk session.
    QByteArray bulkReceive(PS::Category category, PS::MemType memType, quint16 number)
    {
        EXPECT_EQ(actionOf(exchange(encoded(SBSEncoder(KeyboardToComputer)))), ACK);
        QByteArray reply = exchange(encoded(HBREncoder(category, memType, number)));
        QByteArray collected;
        while (actionOf(reply) == HBS) {
            HBSDecoder d;
            d.decode(reply);
            collected += d.getData();
            reply = exchange(encoded(ACKEncoder(category, memType, number)));
        }
        EXPECT_EQ(actionOf(reply), ESS);
        m_handler.send(encoded(ACKEncoder(category, memType, number)));
        m_handler.send(encoded(EBSEncoder(category, memType, number)));
        EXPECT_TRUE(m_keyboard->waitIdle(60000));
        return collected;
    }
    // One area's data, sent to the keyboard in a bulk session.
    void bulkSend(PS::Category category, PS::MemType memType, quint16 number, const QByteArray &data)
    {
        EXPECT_EQ(actionOf(exchange(encoded(SBSEncoder(ComputerToKeyboard)))), ACK);
        for (qsizetype i = 0; i < data.size(); i += 128)
            EXPECT_EQ(actionOf(exchange(hbs(category, memType, number, data.mid(i, 128)))), ACK);
        EXPECT_EQ(actionOf(exchange(encoded(ESSEncoder(category, memType, number)))), ACK);
        m_handler.send(encoded(EBSEncoder(category, memType, number)));
        EXPECT_TRUE(m_keyboard->waitIdle(60000));
    }
    // Part 1's tone (or another part's) stored as the program stores it.
    void choosePartTone(unsigned int tone, unsigned short part = 0)
    {
        m_handler.send(ips(PS::Patch, kyv::PsId::Patch::SgPartToneNum.id, tone, PS::User, {part}));
        ASSERT_TRUE(m_keyboard->waitIdle(60000));
    }
    QList<int> actions(SimTranscriptEntry::Direction d) const
    {
        QList<int> out;
        for (const auto &e : m_keyboard->transcript())
            if (e.direction == d)
                out.append(e.action());
        return out;
    }

    DeviceHandler m_handler;
    std::shared_ptr<SimBackend> m_backend;
    std::shared_ptr<SimKeyboard> m_keyboard;
};

}  // namespace

TEST_F(SimKeyboardTest, ProbeAndRequestThroughTheDeviceLayer)
{
    m_handler.close();
    ASSERT_TRUE(m_handler.open());  // discovery: the probe is answered
    const QByteArray name = ipr(PS::System, 0, 0, 7);
    const QVector<unsigned int> chars = request(name);
    QString text;
    for (const unsigned int c : chars)
        text += QChar(c);
    EXPECT_EQ(text, "ZQ-M4   ");
    ASSERT_TRUE(m_keyboard->waitIdle(60000));
    const QList<SimTranscriptEntry> t = m_keyboard->transcript();
    ASSERT_EQ(t.size(), 4);
    EXPECT_EQ(t[0].bytes, DeviceSearcher::probeMessage());
    EXPECT_EQ(t[1].direction, SimTranscriptEntry::FromKeyboard);
    EXPECT_EQ(t[1].action(), IPS);
    EXPECT_EQ(t[1].bytes.left(5), t[0].bytes.left(5));
    EXPECT_EQ(t[2].bytes, name);
    EXPECT_EQ(t[3].bytes.size(), 24 + 8 + 1);
    EXPECT_TRUE(m_keyboard->violations().isEmpty());
}

TEST_F(SimKeyboardTest, SelectedSetQueries)
{
    const quint32 areaSize = m_keyboard->layout().areaSize(PS::Synth);
    m_keyboard->setArea(PS::Synth, PS::Store, 5, QByteArray(300, 'x'), QStringLiteral("My Synth"));
    m_keyboard->setArea(PS::Synth, PS::Store, 6, QByteArray(100, 'y'), QStringLiteral("Other"));
    m_keyboard->setArea(PS::Tone, PS::Store, 2, QByteArray(10, 't'));

    select(PS::Synth, PS::Store, 5);
    const struct { unsigned short id; unsigned int expected; } selected[] = {
        {29, 1}, {31, 300}, {36, areaSize}, {38, areaSize - 400}, {37, areaSize - 100},
        {35, 100}, {40, 1}, {24, 0},
    };
    for (const auto &q : selected)
        EXPECT_EQ(systemValue(q.id), q.expected) << "parameter " << q.id;
    QVector<unsigned int> name = request(ipr(PS::System, 33, 0, 7));
    name += request(ipr(PS::System, 33, 8, 7));
    // Padded with blanks, as the keyboard's name parameter holds them; NUL on request.
    const auto asText = [](const QVector<unsigned int> &values) {
        QString text;
        for (const unsigned int c : values)
            text += QChar(c);
        return text;
    };
    EXPECT_EQ(asText(name), QStringLiteral("My Synth        "));
    m_keyboard->setNamePadding(SimKeyboard::NamePadding::Nul);
    name = request(ipr(PS::System, 33, 0, 7)) + request(ipr(PS::System, 33, 8, 7));
    EXPECT_EQ(asText(name), QStringLiteral("My Synth") + QString(8, QChar(0)));
    m_keyboard->setNamePadding(SimKeyboard::NamePadding::Blank);

    select(PS::Synth, PS::Store, 7);
    EXPECT_EQ(systemValue(29), 0u);
    EXPECT_EQ(systemValue(31), 0u);
    EXPECT_EQ(request(ipr(PS::System, 33, 0, 7)), QVector<unsigned int>(8, 0));

    select(PS::All, PS::Store, 0);
    EXPECT_EQ(systemValue(35), 55u);
    EXPECT_EQ(systemValue(31), 167932u);
    m_handler.send(ips(PS::System, 27, 53));
    EXPECT_EQ(systemValue(31), 8188u);

    // Tone existence in Store memory is asked through the tone's own parameter.
    EXPECT_EQ(request(ipr(PS::Tone, 5, 0, 0, PS::Store, 2)), QVector<unsigned int>{1});
    EXPECT_EQ(request(ipr(PS::Tone, 5, 0, 0, PS::Store, 3)), QVector<unsigned int>{0});
}

TEST_F(SimKeyboardTest, ParametersAreKeptWithTheirWidths)
{
    m_handler.send(ips(PS::Patch, 105, 434, PS::User, {5}));
    ASSERT_TRUE(m_keyboard->waitIdle(60000));
    EXPECT_EQ(m_keyboard->parameter(PS::Patch, 105, 0, PS::User, 0, {5}), 434u);
    IPREncoder back(PS::Patch, PS::User);
    back.setParameterID(105);
    back.setBlockNumbers(5, 0, 0, 0);
    EXPECT_EQ(request(encoded(back)), QVector<unsigned int>{434});

    m_keyboard->setSyncMaster(true);
    EXPECT_EQ(request(ipr(PS::Spec, 63)), QVector<unsigned int>{1});

    SimFault keep;
    keep.kind = SimFault::KeepDifferentValue;
    keep.action = IPS;
    m_keyboard->injectFault(keep);
    m_handler.send(ips(PS::System, 68, 7));
    EXPECT_EQ(systemValue(68), 8u);
    m_handler.send(ips(PS::System, 68, 7));
    EXPECT_EQ(systemValue(68), 7u);

    m_keyboard->setRevision(QStringLiteral("26241"));
    QString rev;
    for (const unsigned int c : request(ipr(PS::System, 3, 0, 4)))
        rev += QChar(c);
    EXPECT_EQ(rev, "26241");
}

TEST_F(SimKeyboardTest, BulkSessionToTheKeyboardStoresOnEss)
{
    const QByteArray image(280, '\x11');
    const QByteArray item = QByteArray::fromHex("00ff80") + QByteArray(200, '\x7f');
    EXPECT_EQ(actionOf(exchange(encoded(SBSEncoder(ComputerToKeyboard)))), ACK);
    for (const QByteArray &part : {image.left(152), image.mid(152)})
        EXPECT_EQ(actionOf(exchange(hbs(PS::LcdController, PS::User, 0, part))), ACK);
    EXPECT_EQ(actionOf(exchange(encoded(ESSEncoder(PS::LcdController, PS::User, 0)))), ACK);
    for (const QByteArray &part : {item.left(152), item.mid(152)})
        EXPECT_EQ(actionOf(exchange(hbs(PS::Synth, PS::Store, 9, part))), ACK);
    EXPECT_FALSE(m_keyboard->areaExists(PS::Synth, PS::Store, 9));  // not before ESS
    EXPECT_EQ(actionOf(exchange(encoded(ESSEncoder(PS::Synth, PS::Store, 9)))), ACK);
    m_handler.send(encoded(EXIEncoder()));
    EXPECT_TRUE(m_keyboard->sessionOpen());
    m_handler.send(encoded(EBSEncoder(PS::Synth, PS::Store, 9)));
    ASSERT_TRUE(m_keyboard->waitIdle(60000));

    EXPECT_EQ(m_keyboard->areaData(PS::Synth, PS::Store, 9), item);
    EXPECT_EQ(m_keyboard->receivedImages(), QList<QByteArray>{image});
    EXPECT_FALSE(m_keyboard->sessionOpen());
    EXPECT_EQ(m_keyboard->sessionEndCount(), 1);
    EXPECT_EQ(actions(SimTranscriptEntry::ToKeyboard),
              (QList<int>{SBS, HBS, HBS, ESS, HBS, HBS, ESS, EXI, EBS}));
    EXPECT_EQ(actions(SimTranscriptEntry::FromKeyboard), QList<int>(7, ACK));
    EXPECT_TRUE(m_keyboard->violations().isEmpty());
}

// Stored data is named by its own name field, as the keyboard names it; data of a
// category without one keeps the area's name.
TEST_F(SimKeyboardTest, StoredDataIsNamedByItsNameField)
{
    QByteArray patch(476, '\0');
    patch.replace(232, 16, "Groove          ");
    QByteArray phrase(40, '\0');
    phrase.replace(18, 12, "Verse");  // NUL after the name ends it
    const QByteArray synth(460, 's');
    m_keyboard->setArea(PS::Synth, PS::Store, 4, QByteArray(10, 'x'), QStringLiteral("Kept"));
    const struct {
        PS::Category category;
        quint16 number;
        QByteArray data;
    } blocks[] = {{PS::Patch, 3, patch}, {PS::PhraseDir, 7, phrase}, {PS::Synth, 4, synth}};
    EXPECT_EQ(actionOf(exchange(encoded(SBSEncoder(ComputerToKeyboard)))), ACK);
    for (const auto &block : blocks) {
        for (qsizetype at = 0; at < block.data.size(); at += 152)
            EXPECT_EQ(actionOf(exchange(hbs(block.category, PS::Store, block.number, block.data.mid(at, 152)))), ACK);
        EXPECT_EQ(actionOf(exchange(encoded(ESSEncoder(block.category, PS::Store, block.number)))), ACK);
    }
    m_handler.send(encoded(EBSEncoder(PS::Synth, PS::Store, 4)));
    ASSERT_TRUE(m_keyboard->waitIdle(60000));

    EXPECT_EQ(m_keyboard->areaName(PS::Patch, PS::Store, 3), QStringLiteral("Groove          "));
    EXPECT_EQ(m_keyboard->areaName(PS::PhraseDir, PS::Store, 7), QStringLiteral("Verse"));
    EXPECT_EQ(m_keyboard->areaName(PS::Synth, PS::Store, 4), QStringLiteral("Kept"));
    select(PS::PhraseDir, PS::Store, 7);
    QString asked;
    for (const unsigned int c : request(ipr(PS::System, 33, 0, 7)) + request(ipr(PS::System, 33, 8, 7)))
        asked += QChar(c);
    EXPECT_EQ(asked, QStringLiteral("Verse           "));
    EXPECT_TRUE(m_keyboard->violations().isEmpty());
}

// The librarian clears an area by sending its category's empty set in its place: a Store
// area given it holds no data afterwards, so its existence, size and name read as an
// empty area's; other data, and an Edit area given the empty set, are kept.
TEST_F(SimKeyboardTest, AStoreAreaGivenTheEmptySetIsCleared)
{
    const QByteArray empty(120, '\x01');
    const QByteArray other = QByteArray(119, '\x01') + '\x02';
    QMultiHash<int, QByteArray> sets;
    sets.insert(PS::ArpeggioDir, empty);
    sets.insert(PS::ArpeggioDir, QByteArray(60, '\x03'));  // a category may have several
    sets.insert(PS::Synth, other);
    m_keyboard->setEmptySets(sets);
    for (quint32 number : {1u, 2u, 3u})
        m_keyboard->setArea(PS::ArpeggioDir, PS::Store, number, QByteArray(200, 'x'), QStringLiteral("Old"));
    m_keyboard->setArea(PS::ArpeggioDir, PS::User, 0, QByteArray(200, 'x'));
    const struct {
        PS::MemType memType;
        quint16 number;
        QByteArray data;
        bool holdsData;
    } blocks[] = {
        {PS::Store, 1, empty, false},
        {PS::Store, 2, other, true},  // the empty set of another category
        {PS::Store, 3, QByteArray(60, '\x03'), false},
        {PS::User, 0, empty, true},
    };
    EXPECT_EQ(actionOf(exchange(encoded(SBSEncoder(ComputerToKeyboard)))), ACK);
    for (const auto &block : blocks) {
        for (qsizetype at = 0; at < block.data.size(); at += 100)
            EXPECT_EQ(actionOf(exchange(
                          hbs(PS::ArpeggioDir, block.memType, block.number, block.data.mid(at, 100)))),
                      ACK);
        EXPECT_EQ(actionOf(exchange(encoded(ESSEncoder(PS::ArpeggioDir, block.memType, block.number)))), ACK);
    }
    m_handler.send(encoded(EBSEncoder(PS::ArpeggioDir, PS::Store, 3)));
    ASSERT_TRUE(m_keyboard->waitIdle(60000));

    for (const auto &block : blocks) {
        EXPECT_EQ(m_keyboard->areaExists(PS::ArpeggioDir, block.memType, block.number), block.holdsData)
            << block.number;
        EXPECT_EQ(m_keyboard->areaData(PS::ArpeggioDir, block.memType, block.number),
                  block.holdsData ? block.data : QByteArray())
            << block.number;
    }
    select(PS::ArpeggioDir, PS::Store, 1);
    EXPECT_EQ(systemValue(29), 0u);
    EXPECT_EQ(systemValue(31), 0u);
    EXPECT_EQ(request(ipr(PS::System, 33, 0, 7)), QVector<unsigned int>(8, 0));
    select(PS::ArpeggioDir, PS::Store, 2);
    EXPECT_EQ(systemValue(29), 1u);
    EXPECT_EQ(systemValue(31), 120u);
    EXPECT_TRUE(m_keyboard->violations().isEmpty());
}

TEST_F(SimKeyboardTest, BulkSessionFromTheKeyboardAnswersHbr)
{
    const QByteArray data = QByteArray(300, '\x5a') + QByteArray::fromHex("ff");
    m_keyboard->setArea(PS::Melody, PS::Store, 4, data, QStringLiteral("Tune"));
    m_keyboard->setChunkSize(7);  // replies arrive in small pieces
    EXPECT_EQ(actionOf(exchange(encoded(SBSEncoder(KeyboardToComputer)))), ACK);
    QByteArray reply = exchange(encoded(HBREncoder(PS::Melody, PS::Store, 4)));
    QByteArray collected;
    int packets = 0;
    while (actionOf(reply) == HBS) {
        HBSDecoder d;
        d.decode(reply);
        collected += d.getData();
        ++packets;
        reply = exchange(encoded(ACKEncoder(PS::Melody, PS::Store, 4)));
    }
    EXPECT_EQ(actionOf(reply), ESS);
    EXPECT_EQ(reply, encoded(ESSEncoder(PS::Melody, PS::Store, 4)));
    m_handler.send(encoded(ACKEncoder(PS::Melody, PS::Store, 4)));
    EXPECT_EQ(collected, data);
    EXPECT_EQ(packets, 3);  // 128 + 128 + 45

    // A backup block always comes in its fixed size.
    EXPECT_EQ(actionOf(exchange(encoded(SBSEncoder(KeyboardToComputer)))), ACK);
    reply = exchange(encoded(HBREncoder(PS::All, PS::Store, 53)));
    collected.clear();
    while (actionOf(reply) == HBS) {
        HBSDecoder d;
        d.decode(reply);
        collected += d.getData();
        reply = exchange(encoded(ACKEncoder(PS::All, PS::Store, 53)));
    }
    EXPECT_EQ(collected.size(), 8188);
    EXPECT_TRUE(m_keyboard->violations().isEmpty());
}

// A fresh keyboard's edit areas hold the initial sets it is given, so that they can be
// received before anything was sent; areas that already hold data, other memory types
// and categories without an initial set are left as they are.
TEST_F(SimKeyboardTest, EditAreasHoldTheirInitialSetsUntilWritten)
{
    const QByteArray patch = QByteArray(232, '\0') + QByteArray("Init") + QByteArray(268, '\0');
    const QByteArray tone(64, 't');
    m_keyboard->setArea(PS::Tone, PS::User, 1, QByteArray(10, 'k'), QStringLiteral("Kept"));
    QList<int> asked;
    m_keyboard->fillEditAreas([&](PS::Category category) {
        asked.append(category);
        return category == PS::Patch ? patch : category == PS::Tone ? tone : QByteArray();
    });
    EXPECT_TRUE(asked.contains(PS::Patch));
    EXPECT_FALSE(asked.contains(PS::Piano)) << "a category without edit areas is not asked";

    EXPECT_EQ(bulkReceive(PS::Patch, PS::User, 0), patch);
    EXPECT_EQ(bulkReceive(PS::Tone, PS::User, 2), tone);
    EXPECT_EQ(bulkReceive(PS::Tone, PS::User, 1), QByteArray(10, 'k'));

    select(PS::Patch, PS::User, 0);
    EXPECT_EQ(systemValue(29), 1u);
    EXPECT_EQ(systemValue(31), unsigned(patch.size()));
    EXPECT_EQ(m_keyboard->areaName(PS::Patch, PS::User, 0), QStringLiteral("Init"));
    EXPECT_EQ(m_keyboard->areaName(PS::Tone, PS::User, 1), QStringLiteral("Kept"));

    const int toneAreas = m_keyboard->layout().areaCount(PS::Tone, PS::User);
    EXPECT_TRUE(m_keyboard->areaExists(PS::Tone, PS::User, quint32(toneAreas - 1)));
    EXPECT_FALSE(m_keyboard->areaExists(PS::Tone, PS::User, quint32(toneAreas)));
    EXPECT_FALSE(m_keyboard->areaExists(PS::Patch, PS::Store, 0));
    EXPECT_FALSE(m_keyboard->areaExists(PS::Melody, PS::User, 0));

    // What is sent replaces the initial set.
    m_keyboard->setArea(PS::Patch, PS::User, 0, QByteArray(8, 'n'));
    m_keyboard->fillEditAreas([&](PS::Category) { return patch; });
    EXPECT_EQ(m_keyboard->areaData(PS::Patch, PS::User, 0), QByteArray(8, 'n'));
    EXPECT_TRUE(m_keyboard->violations().isEmpty());
}

TEST_F(SimKeyboardTest, FaultsAndRepeats)
{
    m_keyboard->setArea(PS::Drum, PS::Store, 1, QByteArray(20, 'd'));
    // A broken CRC: the computer asks again with ERR and gets the packet intact.
    SimFault crc;
    crc.kind = SimFault::WrongCrc;
    m_keyboard->injectFault(crc);
    EXPECT_EQ(actionOf(exchange(encoded(SBSEncoder(KeyboardToComputer)))), ACK);
    const QByteArray broken = exchange(encoded(HBREncoder(PS::Drum, PS::Store, 1)));
    HBSDecoder d;
    EXPECT_THROW(d.decode(broken), msg_error);
    const QByteArray repeated = exchange(encoded(ERREncoder(CrcMismatch)));
    EXPECT_NO_THROW(d.decode(repeated));
    EXPECT_EQ(d.getData(), QByteArray(20, 'd'));
    EXPECT_EQ(actionOf(exchange(encoded(ACKEncoder(PS::Drum, PS::Store, 1)))), ESS);
    m_handler.send(encoded(ACKEncoder(PS::Drum, PS::Store, 1)));

    const struct { SimFault::Kind kind; int action; QByteArray expected; } replies[] = {
        {SimFault::Err, SBS, encoded(ERREncoder(Malformed))},
        {SimFault::Rjc, SBS, encoded(RJCEncoder(PS::Drum, PS::Store, 1))},  // names the last block
        {SimFault::Short, -1, QByteArray::fromHex("f07d1603f7")},
        {SimFault::NoAnswer, SBS, QByteArray()},
    };
    for (const auto &r : replies) {
        SimFault f;
        f.kind = r.kind;
        f.action = r.action;
        m_keyboard->injectFault(f);
        EXPECT_EQ(exchange(encoded(SBSEncoder(ComputerToKeyboard)), 300).toHex(), r.expected.toHex()) << r.kind;
    }
    // Faults are used up: the keyboard answers normally again.
    EXPECT_EQ(actionOf(exchange(encoded(SBSEncoder(ComputerToKeyboard)))), ACK);
}

TEST_F(SimKeyboardTest, BulkDisabledRejectsSessions)
{
    m_keyboard->setBulkSessionEnabled(0);
    EXPECT_EQ(systemValue(40), 0u);
    EXPECT_EQ(actionOf(exchange(encoded(SBSEncoder(ComputerToKeyboard)))), RJC);
}

TEST_F(SimKeyboardTest, ChannelMessagesAndLatency)
{
    m_handler.send(QByteArray::fromHex("b90005"));
    m_handler.send(QByteArray::fromHex("b92001"));
    m_handler.send(QByteArray::fromHex("c92a"));
    ASSERT_TRUE(m_keyboard->waitIdle(60000));
    EXPECT_EQ(m_keyboard->controller(9, 0), 5);
    EXPECT_EQ(m_keyboard->controller(9, 32), 1);
    EXPECT_EQ(m_keyboard->program(9), 42);
    EXPECT_EQ(m_keyboard->program(0), -1);

    // With latency the answer is not there at once, but arrives.
    m_keyboard->setLatency(300);
    m_handler.send(ipr(PS::System, 24));
    EXPECT_FALSE(m_handler.waitForMessage(50));
    EXPECT_FALSE(next(60000).isEmpty());
}

// One memory for the settings: a value stored alone lands in the data a bulk receive of
// the settings area returns, and data stored in bulk is what the values read back. Places
// from the settings' bit-placement table.
TEST_F(SimKeyboardTest, SettingValuesStoredAloneAndTheSettingsAreaAreOneMemory)
{
    namespace Spec = kyv::PsId::Spec;
    const QByteArray blank(256, '\0');
    m_keyboard->setArea(PS::Spec, PS::User, 0, blank);
    struct Case {
        unsigned short id;
        unsigned int value;
    };
    const Case cases[] = {{Spec::DeviceId.id, 0x5A}, {Spec::BasicCh.id, 0x3}, {Spec::PatchNumber.id, 0x65}};
    for (const Case &c : cases) {
        m_handler.send(ips(PS::Spec, c.id, c.value));
        ASSERT_TRUE(m_keyboard->waitIdle(60000));
        EXPECT_EQ(m_keyboard->parameter(PS::Spec, c.id), c.value) << c.id;
    }
    const QByteArray edited = m_keyboard->areaData(PS::Spec, PS::User, 0);
    ASSERT_EQ(edited.size(), blank.size());
    EXPECT_NE(edited, blank);

    // The same data stored in bulk on a fresh area reads back the same values; blank data
    // reads back zeros.
    m_keyboard->setArea(PS::Spec, PS::User, 0, blank);
    for (const Case &c : cases)
        EXPECT_EQ(request(ipr(PS::Spec, c.id)), QVector<unsigned int>{0}) << c.id;
    m_keyboard->setArea(PS::Spec, PS::User, 0, edited);
    for (const Case &c : cases)
        EXPECT_EQ(request(ipr(PS::Spec, c.id)), QVector<unsigned int>{c.value}) << c.id;
}

// A tone chosen for part 1 becomes the edit tone: the edit tone's timbre type reads as
// the kind of that tone, in the second set for the user sampled tones 426 to 428; another
// part's tone leaves it alone.
TEST_F(SimKeyboardTest, PartOnesToneGivesTheEditTonesTimbreType)
{
    const unsigned short toneNumber = kyv::PsId::Patch::SgPartToneNum.id;
    const unsigned short timbreType = kyv::PsId::Tone::TimbreType.id;
    struct Case {
        unsigned int tone;
        unsigned short set;
        unsigned int type;
    };
    const Case cases[] = {{0, 0, 5}, {100, 0, 0}, {400, 0, 2}, {629, 0, 6}, {427, 1, 6}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.tone);
        m_handler.send(ips(PS::Patch, toneNumber, c.tone, PS::User, {0}));
        ASSERT_TRUE(m_keyboard->waitIdle(60000));
        EXPECT_EQ(request(ipr(PS::Tone, timbreType, 0, 0, PS::User, c.set)), QVector<unsigned int>{c.type});
    }
    m_handler.send(ips(PS::Patch, toneNumber, 100, PS::User, {1}));
    ASSERT_TRUE(m_keyboard->waitIdle(60000));
    EXPECT_EQ(m_keyboard->parameter(PS::Tone, timbreType, 0, PS::User, 0), 6u);
    EXPECT_EQ(m_keyboard->parameter(PS::Tone, timbreType, 0, PS::User, 1), 6u);
}

// Bank select and program change (banks 112 for presets, 113 for user performances), or
// the performance NRPN 36/0, on the basic channel select the current performance; on
// another channel they select nothing.
TEST_F(SimKeyboardTest, ProgramAndBankChangesSelectTheCurrentPerformance)
{
    const unsigned short current = kyv::PsId::Spec::PatchNumber.id;
    m_handler.send(ips(PS::Spec, kyv::PsId::Spec::BasicCh.id, 2));
    struct Case {
        const char *messages;
        unsigned int performance;
    };
    const Case cases[] = {
        {"b20070b22000c205", 5},           // preset 5
        {"b20071b22000c203", 103},         // user 3
        {"b36324b36200b30640b32607", 103},  // another channel: nothing
        {"b26324b26200b20640b22609b2657fb2647f", 109},  // NRPN: user 9
        {"b26324b26200b20600b2262ab2657fb2647f", 42},   // NRPN: preset 42
        {"b20070b22000c27f", 127},
    };
    for (const Case &c : cases) {
        const QByteArray bytes = QByteArray::fromHex(c.messages);
        for (int i = 0; i < bytes.size();) {
            const int length = (quint8(bytes[i]) & 0xF0) == 0xC0 ? 2 : 3;
            m_handler.send(bytes.mid(i, length));
            i += length;
        }
        ASSERT_TRUE(m_keyboard->waitIdle(60000));
        EXPECT_EQ(request(ipr(PS::Spec, current)), QVector<unsigned int>{c.performance}) << c.messages;
    }
}

// One memory for the edit sets of every category with a bit placement: a value stored
// alone lands in the data a bulk receive of its edit area returns, and data sent in bulk
// is what the values read back. Values of a Store area, and of an edit area given a block
// too short to hold them (a stand-in), stay apart from its data.
TEST_F(SimKeyboardTest, EditAreaValuesAndBulkDumpsAreOneMemory)
{
    const QByteArray blank(512, '\0');
    struct Case {
        PS::Category category;
        unsigned short set;
        unsigned short id;
        BlockNumber blocks;
        unsigned int value;
    };
    const Case cases[] = {
        {PS::Patch, 0, kyv::PsId::Patch::SgPartVolume.id, {1}, 77},
        {PS::Tone, 1, kyv::PsId::Tone::SysFxSendRevSend.id, {}, 40},
        {PS::Dsp, 0, kyv::PsId::Dsp::DspRevSend.id, {}, 55},
        {PS::Melody, 0, kyv::PsId::Melody::EditVibratoDepth.id, {}, 33},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.category);
        const auto valueOn = [&](PS::MemType memType) {
            return m_keyboard->parameter(c.category, c.id, 0, memType, c.set, c.blocks);
        };
        m_keyboard->setArea(c.category, PS::User, c.set, blank);
        m_handler.send(ipsToSet(c.category, c.id, c.value, PS::User, c.set, c.blocks));
        ASSERT_TRUE(m_keyboard->waitIdle(60000));
        EXPECT_EQ(valueOn(PS::User), c.value);
        const QByteArray dumped = bulkReceive(c.category, PS::User, c.set);
        EXPECT_EQ(dumped.size(), blank.size());
        EXPECT_NE(dumped, blank) << "the value is part of the dump";

        bulkSend(c.category, PS::User, c.set, blank);
        EXPECT_EQ(valueOn(PS::User), 0u) << "read from the data sent";
        bulkSend(c.category, PS::User, c.set, dumped);
        EXPECT_EQ(valueOn(PS::User), c.value);

        m_keyboard->setArea(c.category, PS::Store, c.set, blank);
        m_handler.send(ipsToSet(c.category, c.id, c.value, PS::Store, c.set, c.blocks));
        ASSERT_TRUE(m_keyboard->waitIdle(60000));
        EXPECT_EQ(m_keyboard->areaData(c.category, PS::Store, c.set), blank);
        EXPECT_EQ(valueOn(PS::Store), c.value);

        const QByteArray standIn(1, '\0');
        m_keyboard->setArea(c.category, PS::User, c.set, standIn);
        m_handler.send(ipsToSet(c.category, c.id, c.value + 1, PS::User, c.set, c.blocks));
        ASSERT_TRUE(m_keyboard->waitIdle(60000));
        EXPECT_EQ(m_keyboard->areaData(c.category, PS::User, c.set), standIn);
        EXPECT_EQ(valueOn(PS::User), c.value + 1);
    }
    EXPECT_TRUE(m_keyboard->violations().isEmpty());
}

// A tone chosen for part 1 is loaded into the edit sets where the keyboard holds its
// sets (a user tone's Store areas, or Preset areas a test gives it): the timbre
// category's set, the tone set, and for a sampled tone its wave, wave-parameter and
// instrument sets. A tone it does not hold leaves the edit sets as they were, but the
// edit tone's timbre type follows it all the same; another part's tone loads nothing.
TEST_F(SimKeyboardTest, AChosenToneTheKeyboardHoldsIsLoadedIntoTheEditTone)
{
    const QByteArray editTimbre(512, 'e');
    // A tone set whose timbre type (bits 35 to 38) is `type`, named by its name field.
    const auto toneSet = [](unsigned int type, const QByteArray &name) {
        QByteArray set(64, '\0');
        set[4] = char(type << 3);
        set.replace(5, name.size(), name);
        return set;
    };
    struct Case {
        unsigned int tone;
        PS::Category timbre;
        PS::MemType memType;  // where the keyboard holds the tone's sets; User: nowhere
        int timbreArea;
        int toneArea;
        unsigned int type;
    };
    const Case cases[] = {
        {429, PS::Synth, PS::Store, 0, 0, 5},  // the first user synth tone
        {529, PS::Melody, PS::Store, 0, 100, 0},  // the first user melody tone
        {648, PS::Drum, PS::Store, 9, 219, 2},  // the last user drum tone
        {630, PS::Sampling, PS::Store, 1, 201, 6},  // the second user sampled tone
        {3, PS::Synth, PS::Preset, 3, 3, 5},  // a preset the keyboard was given
        {101, PS::Melody, PS::User, 0, 0, 0},  // a preset it does not hold
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.tone);
        m_keyboard->clearAllAreas();
        m_keyboard->setArea(c.timbre, PS::User, 0, editTimbre);
        m_keyboard->setArea(PS::Tone, PS::User, 0, toneSet(7, "Edit"), QStringLiteral("Edit"));
        const QByteArray timbre(512, char('a' + c.timbreArea));
        const QByteArray tone = toneSet(c.type, "Chosen");
        if (c.memType != PS::User) {
            m_keyboard->setArea(c.timbre, c.memType, quint32(c.timbreArea), timbre);
            m_keyboard->setArea(PS::Tone, c.memType, quint32(c.toneArea), tone, QStringLiteral("Chosen"));
            for (int k = 0; k < 10 && c.timbre == PS::Sampling; ++k) {
                for (PS::Category unit : {PS::WaveParam, PS::Inst})
                    m_keyboard->setArea(unit, c.memType, quint32(10 * c.timbreArea + k),
                                        QByteArray(40, char('0' + k)));
            }
        }
        choosePartTone(c.tone, 1);
        EXPECT_EQ(m_keyboard->areaData(c.timbre, PS::User, 0), editTimbre) << "part 2's tone";

        choosePartTone(c.tone);
        const bool held = c.memType != PS::User;
        EXPECT_EQ(bulkReceive(c.timbre, PS::User, 0), held ? timbre : editTimbre);
        EXPECT_EQ(bulkReceive(PS::Tone, PS::User, 0), held ? tone : toneSet(c.type, "Edit"));
        EXPECT_EQ(m_keyboard->areaName(PS::Tone, PS::User, 0),
                  held ? QStringLiteral("Chosen") : QStringLiteral("Edit"));
        EXPECT_EQ(m_keyboard->parameter(PS::Tone, kyv::PsId::Tone::TimbreType.id), c.type);
        if (c.timbre == PS::Sampling) {
            EXPECT_EQ(m_keyboard->areaData(PS::WaveParam, PS::User, 3), QByteArray(40, '3'));
            EXPECT_EQ(m_keyboard->areaData(PS::Inst, PS::User, 9), QByteArray(40, '9'));
        }
    }
    EXPECT_TRUE(m_keyboard->violations().isEmpty());
}

// A performance selected by bank select and program change (or the NRPN) is loaded into
// the edit performance where the keyboard holds it, and its part 1's tone into the edit
// tone; a performance it does not hold leaves the edit performance as it was.
TEST_F(SimKeyboardTest, ASelectedPerformanceTheKeyboardHoldsIsLoadedIntoTheEditPerformance)
{
    const QByteArray edit(512, 'e');
    // A performance whose part 1 plays the first user synth tone (tone number in bits
    // 49 to 62).
    QByteArray user3(512, 'u');
    user3[6] = char((quint8(user3[6]) & 0x01) | ((429 << 1) & 0xFE));
    user3[7] = char((quint8(user3[7]) & 0x80) | ((429 >> 7) & 0x7F));
    const QByteArray preset5(512, 'p');
    const QByteArray synth(512, 's');
    m_keyboard->setArea(PS::Patch, PS::Store, 3, user3);
    m_keyboard->setArea(PS::Patch, PS::Preset, 5, preset5);
    m_keyboard->setArea(PS::Synth, PS::Store, 0, synth);
    m_keyboard->setArea(PS::Patch, PS::User, 0, edit);
    m_keyboard->setArea(PS::Synth, PS::User, 0, edit);
    m_handler.send(ips(PS::Spec, kyv::PsId::Spec::BasicCh.id, 2));
    struct Case {
        const char *messages;
        QByteArray loaded;
    };
    const Case cases[] = {
        {"b26324b26200b20600b22605b2657fb2647f", preset5},  // NRPN: preset 5
        {"b20070b22000c206", preset5},  // preset 6, not held
        {"b20071b22000c203", user3},  // user 3
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.messages);
        const QByteArray bytes = QByteArray::fromHex(c.messages);
        for (int i = 0; i < bytes.size();) {
            const int length = (quint8(bytes[i]) & 0xF0) == 0xC0 ? 2 : 3;
            m_handler.send(bytes.mid(i, length));
            i += length;
        }
        ASSERT_TRUE(m_keyboard->waitIdle(60000));
        EXPECT_EQ(bulkReceive(PS::Patch, PS::User, 0), c.loaded);
        if (c.loaded != user3) {
            EXPECT_EQ(m_keyboard->areaData(PS::Synth, PS::User, 0), edit);
        }
    }
    EXPECT_EQ(m_keyboard->parameter(PS::Patch, kyv::PsId::Patch::SgPartToneNum.id, 0, PS::User, 0, {0}),
              429u);
    EXPECT_EQ(m_keyboard->areaData(PS::Synth, PS::User, 0), synth) << "part 1's tone came along";
    EXPECT_EQ(m_keyboard->parameter(PS::Tone, kyv::PsId::Tone::TimbreType.id), 5u);
    EXPECT_TRUE(m_keyboard->violations().isEmpty());
}

// A keyboard left running keeps only its latest messages: the transcript stops growing
// at its limit, and what it holds is the newest, in order; a test may ask for more.
TEST_F(SimKeyboardTest, TranscriptKeepsOnlyTheLatestMessages)
{
    const auto sendAndCount = [this](qsizetype count) {
        for (qsizetype i = 0; i < count; ++i)
            m_keyboard->receive(QByteArray::fromHex("c900"));
        EXPECT_TRUE(m_keyboard->waitIdle(60000));
        return m_keyboard->transcript().size();
    };
    m_keyboard->setTranscriptLimit(10);
    EXPECT_EQ(sendAndCount(25), 10);
    m_keyboard->setTranscriptLimit(0);
    EXPECT_EQ(sendAndCount(25), 35) << "no limit: every message is kept";
    m_keyboard->setTranscriptLimit(20);
    EXPECT_EQ(m_keyboard->transcript().size(), 20) << "a lower limit drops the oldest at once";
    m_keyboard->setTranscriptLimit(SimKeyboard::DefaultTranscriptLimit);
    m_keyboard->clearTranscript();

    const auto message = [](qsizetype i) { return QByteArray::fromHex("b9") + char(i % 128) + char((i / 128) % 128); };
    const qsizetype total = SimKeyboard::DefaultTranscriptLimit + 300;
    for (qsizetype i = 0; i < total; ++i)
        m_keyboard->receive(message(i));
    ASSERT_TRUE(m_keyboard->waitIdle(60000));
    const auto transcript = m_keyboard->transcript();
    ASSERT_EQ(transcript.size(), SimKeyboard::DefaultTranscriptLimit);
    EXPECT_EQ(transcript.first().bytes, message(total - SimKeyboard::DefaultTranscriptLimit));
    EXPECT_EQ(transcript.last().bytes, message(total - 1));
    m_keyboard->clearTranscript();
    EXPECT_TRUE(m_keyboard->transcript().isEmpty());
}
