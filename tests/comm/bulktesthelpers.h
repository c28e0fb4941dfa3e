/*
 * Shared helpers for the bulk transfer tests: a renderer that turns each transcript entry into a
 * short token, a seeded random byte generator and a replace confirmation that answers as it was
 * told. Tokens let a test compare a whole exchange as a list of strings; the direction chooses the
 * '<' prefix, and the action byte chooses how the rest of the message is decoded.
 */
#pragma once

#include "simkeyboardtest.h"

#include "base/genericchecker.h"
#include "comm/bulkdumpcommand.h"
#include "comm/finishwaiter.h"
#include "midi/hbsdecoder.h"
#include "midi/ipsdecoder.h"
#include "midi/msgerror.h"

#include <QBuffer>
#include <QRandomGenerator>
#include <QStringList>

namespace zqtest {

// Renders a transcript as short tokens, so that tests can assert whole exchanges:
//   computer: "IPR 0/40", "IPS 0/25=2", "SBS3", "HBS 48,0,0:152", "ESS 48,0,0",
//             "HBR 31,2,0", "ACK 2,0,5", "RJC 3,2,7", "EBS 31,2,54", "ERR0", "EXI"
//   keyboard: the same with a leading '<'; its IPS answers are "<IPS", its ACKs "<ACK".
inline QString token(const kyv::vyro::midi::sim::SimTranscriptEntry &e)
{
    using namespace kyv::vyro::sysex;
    using E = kyv::vyro::midi::sim::SimTranscriptEntry;
    const bool mine = e.direction == E::ToKeyboard;
    const QByteArray &m = e.bytes;
    const QString prefix = mine ? QString() : QStringLiteral("<");
    if (!e.isSysEx())
        return prefix + QStringLiteral("MIDI ") + QString::fromLatin1(m.toHex());
    // Past the end of the message, at gives -1, so a truncated message produces -1 fields instead
    // of reading beyond the bytes.
    const auto at = [&](int i) { return i < m.size() ? int(static_cast<unsigned char>(m[i])) : -1; };
    // Two 7-bit bytes, low one first: bytes 5 and 1 give 5 + (1 << 7) = 133.
    const auto number14 = [&](int i) { return at(i) + (at(i + 1) << 7); };
    const auto scm = [&](const char *name) {
        // Keyboard ACKs are rendered bare, with no fields.
        if (!mine && (e.action() == ACK))
            return prefix + QString::fromLatin1(name);
        return prefix + QStringLiteral("%1 %2,%3,%4").arg(QLatin1String(name)).arg(at(6)).arg(at(7)).arg(number14(8));
    };
    switch (e.action()) {
    case IPR:
        // IPR shows byte 6 as its category and the 14-bit number at bytes 18 and 19 as its id.
        return prefix + QStringLiteral("IPR %1/%2").arg(at(6)).arg(number14(18));
    case IPS: {
        // The keyboard's IPS answers are not decoded.
        if (!mine)
            return QStringLiteral("<IPS");
        IPSDecoder d;
        try {
            d.decode(m);
        } catch (const msg_error &) {
            // A computer IPS that fails to decode becomes "IPS ?" instead of ending the test with
            // an exception.
            return QStringLiteral("IPS ?");
        }
        QStringList values;
        for (unsigned int v : d.getData())
            values << QString::number(v);
        return QStringLiteral("IPS %1/%2=%3").arg(d.header().category).arg(d.header().id).arg(values.join(','));
    }
    case HBS: {
        HBSDecoder d;
        try {
            d.decode(m);
        } catch (const msg_error &err) {
            // A header that fails to decode is shown with its error code number.
            return prefix + QStringLiteral("HBS bad%1").arg(int(err.code()));
        }
        // The last field is the header's data size in bytes.
        return prefix + QStringLiteral("HBS %1,%2,%3:%4").arg(d.category()).arg(d.memType()).arg(d.number())
            .arg(d.getData().size());
    }
    case SBS: return prefix + QStringLiteral("SBS%1").arg(at(6));
    case ERR: return prefix + QStringLiteral("ERR%1").arg(at(6));
    case EXI: return prefix + QStringLiteral("EXI");
    case ACK: return scm("ACK");
    case RJC: return scm("RJC");
    case ESS: return scm("ESS");
    case EBS: return scm("EBS");
    case HBR: return scm("HBR");
    default: return prefix + QStringLiteral("?%1").arg(e.action());
    }
}

inline QStringList tokens(const QList<kyv::vyro::midi::sim::SimTranscriptEntry> &transcript, bool withQueries = true)
{
    QStringList out;
    for (const auto &e : transcript) {
        // Without queries, IPR and IPS entries are dropped in both directions.
        if (!withQueries && (e.action() == kyv::vyro::sysex::IPR || e.action() == kyv::vyro::sysex::IPS))
            continue;
        out << token(e);
    }
    return out;
}

inline QByteArray randomBytes(qsizetype n, quint32 seed)
{
    // The seed fixes the sequence, so the same seed always gives the same bytes; bounded(256)
    // yields 0 to 255.
    QRandomGenerator rng(seed);
    // Left uninitialized, since the loop overwrites every byte.
    QByteArray b(n, Qt::Uninitialized);
    for (qsizetype i = 0; i < n; ++i)
        b[i] = char(rng.bounded(256));
    return b;
}

// A replace confirmation that answers as told, counts its calls and asks for
// `keepAlives` keep-alives while it "waits for the user".
class FakeChecker : public kyv::vyro::etc::GenericChecker
{
    Q_OBJECT

public:
    explicit FakeChecker(bool answer, int keepAlives = 0) : m_answer(answer), m_keepAlives(keepAlives) {}
    bool execute(QVariant item) override
    {
        ++calls;
        lastItem = item;
        // Emits waitRequired keepAlives times before returning the fixed answer.
        for (int i = 0; i < m_keepAlives; ++i)
            emit waitRequired();
        return m_answer;
    }
    // Atomic, so the count can be read from another thread while execute runs.
    std::atomic<int> calls{0};
    QVariant lastItem;

private:
    bool m_answer;
    int m_keepAlives;
};

}  // namespace zqtest
