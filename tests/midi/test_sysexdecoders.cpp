/*
 * Tests the SysEx decoders: the frame checks all decoders share, IPS answers matched against a
 * stored IPR request, and HBS bulk messages with their 7-bit packing and CRC. Each message is
 * built with the encoders, then changed at known offsets: 4 device, 5 action, 6 category, 18–19
 * parameter id, 20 data index and 10–11 HBS length. failureOf turns each decode into the code it
 * raises: 1 for framing, length or lookup failures, 2 for a CRC mismatch. The property tests use
 * fixed seeds, so a failing length repeats on every run.
 */
#include "midi/hbsdecoder.h"
#include "midi/crc32.h"
#include "midi/hbsencoder.h"
#include "midi/iprencoder.h"
#include "midi/ipsdecoder.h"
#include "midi/ipsencoder.h"

#include <QRandomGenerator>

#include "sysextesthelpers.h"

#include <gtest/gtest.h>

#include <functional>
#include <optional>

using namespace kyv::vyro::sysex;

using zqtest::hex;

namespace {

// The code a decode raises, or nothing when it passes.
std::optional<int> failureOf(const std::function<void()> &f)
{
    // Only msg_error is caught; any other exception escapes and gtest reports it as a failure.
    try {
        f();
    } catch (const msg_error &e) {
        return int(e.code());
    }
    return std::nullopt;
}

// The length field holds the count minus one, so ipr(0, 0, 7) asks for eight values.
QByteArray ipr(unsigned short id, unsigned short index, unsigned short countMinusOne)
{
    IPREncoder r(PS::System, PS::User);
    r.setParameterID(id);
    r.setDataIndexNumber(index);
    r.setDataLength(countMinusOne);
    QByteArray m;
    r.encode(m);
    return m;
}

// The IPS answer to a request: its header with action 1, the values, F7.
QByteArray answerTo(const QByteArray &request, const QByteArray &valueBytes)
{
    // The first 24 bytes run up to and including the length field, so the answer keeps the
    // request's category, id, index and length; byte 5 is the action, 0 for IPR and 1 for IPS.
    QByteArray a = request.left(24);
    a[5] = 1;
    return a + valueBytes + hex("f7");
}

QByteArray hbs(const QByteArray &data)
{
    // Fixed category, memory and number 12, so decodes can check category() and number() against
    // them.
    HBSEncoder e(PS::Synth, PS::Store, 12);
    e.setData(data);
    QByteArray m;
    e.encode(m);
    return m;
}

}  // namespace

TEST(Decoder, FrameChecks)
{
    // Four bytes fail the header check; five pass both header and footer, yet getAction still
    // fails because there is no byte 5.
    EXPECT_EQ(failureOf([] { Decoder::checkMsgHeader(hex("f07d1603")); }), 1);
    const QByteArray five = hex("f07d1603f7");
    EXPECT_EQ(failureOf([&] { Decoder::checkMsgHeader(five); Decoder::checkMsgFooter(five); }), std::nullopt);
    EXPECT_EQ(failureOf([&] { Decoder::getAction(five); }), 1);
    EXPECT_EQ(failureOf([] { Decoder::checkMsgHeader(hex("f07d160300")); }), std::nullopt);  // device byte free
    EXPECT_EQ(failureOf([] { Decoder::checkMsgHeader(hex("f07e16037f")); }), 1);           // other maker
    EXPECT_EQ(failureOf([] { Decoder::checkMsgFooter(hex("f07d16037f09")); }), 1);
    EXPECT_EQ(failureOf([] { Decoder::checkMsgFooter(QByteArray()); }), 1);
    // Action byte 0x0a reads as ACK, the byte ACKEncoder writes.
    EXPECT_EQ(Decoder::getAction(hex("f07d16037f0af7")), ACK);
}

TEST(IpsDecoder, AcceptanceAgainstTheRequest)
{
    QByteArray request = ipr(0, 0, 7);  // eight 7-bit characters
    const QByteArray values = QByteArray(8, 'A');
    const QByteArray good = answerTo(request, values);
    QByteArray otherIndex = good;
    // Byte 20 is the low group of the data index, so this answers index 1 instead of the requested
    // 0.
    otherIndex[20] = 1;
    QByteArray otherDevice = good;
    otherDevice[4] = 0x10;
    QByteArray ipr0 = good;
    ipr0[5] = 0;  // not an IPS at all

    // Mismatches against a stored request fail with code 1, but the same wrong index passes when
    // no request is stored, so comparison happens only after setIPRInfo.
    const struct { const char *name; QByteArray message; bool withRequest; std::optional<int> failure; } cases[] = {
        {"matching answer", good, true, std::nullopt},
        {"other data index", otherIndex, true, 1},
        {"other device byte", otherDevice, true, 1},
        {"IPR action", ipr0, true, 1},
        {"no request stored", otherIndex, false, std::nullopt},
        {"shorter than 24", good.left(20) + hex("f7"), true, 1},
    };
    for (const auto &c : cases) {
        IPSDecoder d;
        if (c.withRequest)
            d.setIPRInfo(request);
        EXPECT_EQ(failureOf([&] { d.decode(c.message); }), c.failure) << c.name;
    }
    IPSDecoder d;
    d.setIPRInfo(request);
    d.decode(good);
    EXPECT_EQ(d.getData(), QVector<unsigned int>(8, 'A'));
    // After clearing, the decoder checks the message alone again.
    d.clearIPRInfo();
    EXPECT_EQ(failureOf([&] { d.decode(otherIndex); }), std::nullopt);
}

TEST(IpsDecoder, ExactLengthRule)
{
    // Three values of a 7-bit parameter: exactly 28 bytes.
    const QByteArray request = ipr(0, 0, 2);
    // With no stored request the length field decides: 2 means three one-byte values, so 24 + 3 +
    // F7 = 28 bytes, and two or four value bytes fail.
    for (const int valueBytes : {2, 3, 4}) {
        const QByteArray m = answerTo(request, QByteArray(valueBytes, 'x'));
        IPSDecoder d;
        EXPECT_EQ(failureOf([&] { d.decode(m); }), valueBytes == 3 ? std::nullopt : std::optional<int>(1))
            << m.size() << " bytes";
    }
}

TEST(IpsDecoder, UnknownCategoryOrIdIsMalformed)
{
    QByteArray unknownId = answerTo(ipr(0, 0, 0), hex("41"));
    // Two 7F groups read as the 14-bit id 127 + 127·128 = 16383.
    unknownId[18] = 0x7F;  // id 127 + ... past the System table
    unknownId[19] = 0x7F;
    QByteArray unknownCategory = answerTo(ipr(0, 0, 0), hex("41"));
    unknownCategory[6] = 0x2B;  // 43: no such category
    for (const QByteArray &m : {unknownId, unknownCategory}) {
        IPSDecoder d;
        EXPECT_EQ(failureOf([&] { d.decode(m); }), 1) << m.toHex().constData();
    }
}

TEST(IpsDecoder, ValuesAreNotMasked)
{
    // Two 7-bit groups per value of a 14-bit parameter, read as they come.
    IPSEncoder s(PS::System, PS::User);
    // Parameter 27 is 14 bits wide, so each value travels as two 7-bit groups, low group first.
    s.setParameterID(27);
    s.setData(QVector<unsigned int>{200, 16383});
    QByteArray m;
    s.encode(m);
    IPSDecoder d;
    d.decode(m);
    EXPECT_EQ(d.getData(), (QVector<unsigned int>{200, 16383}));
    EXPECT_EQ(d.header().id, 27u);
}

TEST(HbsDecoder, CrcAndLengthChecks)
{
    const QByteArray data = QByteArray::fromHex("00ff7f80010203");
    const QByteArray good = hbs(data);
    QByteArray badCrc = good;
    // The CRC's five groups sit just before F7, so size − 6 is its first group.
    badCrc[badCrc.size() - 6] = char(badCrc[badCrc.size() - 6] ^ 1);
    QByteArray badData = good;
    // Byte 12 is the first packed data byte, after the 12-byte header.
    badData[12] = char(badData[12] ^ 1);
    QByteArray longerL = good;
    longerL[10] = char(longerL[10] + 1);  // L no longer matches the packed bytes

    const struct { const char *name; QByteArray message; std::optional<int> failure; } cases[] = {
        {"intact", good, std::nullopt},
        {"flipped CRC byte", badCrc, 2},
        {"flipped data byte", badData, 2},
        {"17 bytes", good.left(16) + hex("f7"), 1},
        {"length field not matching", longerL, 2},  // the CRC covers L as well
    };
    for (const auto &c : cases) {
        HBSDecoder d;
        EXPECT_EQ(failureOf([&] { d.decode(c.message); }), c.failure) << c.name;
    }
    HBSDecoder d;
    d.decode(good);
    EXPECT_EQ(d.getData(), data);
    EXPECT_EQ(d.category(), PS::Synth);
    EXPECT_EQ(d.number(), 12u);
    // The same decoder is reused, so an empty payload must replace the earlier data.
    d.decode(hbs(QByteArray()));
    EXPECT_TRUE(d.getData().isEmpty());
}

TEST(HbsDecoder, LengthFieldMustMatchThePackedBytesEvenWithAValidCrc)
{
    // A sender that announces more bytes than it packs, with a CRC over what it sent.
    QByteArray m = hex("f07d16037f05") + hex("0902") + hex("0c00") + hex("0a00");  // L = 10
    m += pack8to7(QByteArray(3, 'z'));
    // The CRC covers everything after F0, as the encoder's does, so it matches and only the L
    // check can fail; that raises code 1, not 2.
    encodeTo7bit(m, 32, CRC32::crc32(m.mid(1)));
    m += hex("f7");
    HBSDecoder d;
    EXPECT_EQ(failureOf([&] { d.decode(m); }), 1);
}

TEST(Properties, PackUnpackRoundTrip)
{
    QRandomGenerator rng(1234);
    for (int round = 0; round < 300; ++round) {
        // Round 0 checks empty data and round 1 the maximum; the other rounds draw lengths up to
        // and including the maximum.
        const int length = round == 0 ? 0 : round == 1 ? HBS_MAX_DATA_LENGTH : int(rng.bounded(HBS_MAX_DATA_LENGTH + 1));
        QByteArray data(length, Qt::Uninitialized);
        for (char &c : data)
            c = char(rng.bounded(256));
        const QByteArray packed = pack8to7(data);
        // Eight bits per byte in 7-bit groups, rounded up: 7 bytes give (56 + 6) / 7 = 8 groups,
        // and 1 byte gives 2.
        ASSERT_EQ(packed.size(), (8 * length + 6) / 7);
        for (const char c : packed)
            ASSERT_LT(static_cast<unsigned char>(c), 0x80);
        // The original length is passed because the last group can carry padding bits.
        ASSERT_EQ(unpack7to8(packed.constData(), int(packed.size()), length), data) << length;
    }
}

TEST(Properties, HbsEncodeDecodeRoundTrip)
{
    QRandomGenerator rng(99);
    for (int round = 0; round < 200; ++round) {
        const int length = round == 0 ? 0 : round == 1 ? HBS_MAX_DATA_LENGTH : int(rng.bounded(HBS_MAX_DATA_LENGTH + 1));
        QByteArray data(length, Qt::Uninitialized);
        for (char &c : data)
            c = char(rng.bounded(256));
        const unsigned short number = quint16(rng.bounded(16384));
        HBSEncoder e(PS::All, PS::Store, number);
        e.setData(data);
        QByteArray m;
        e.encode(m);
        ASSERT_EQ(m.size(), hbsMessageLength(length));
        HBSDecoder d;
        d.decode(m);
        ASSERT_EQ(d.getData(), data);
        ASSERT_EQ(d.number(), number);
    }
}
