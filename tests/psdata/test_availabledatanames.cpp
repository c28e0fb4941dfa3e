#include "psdata/availabledatanames.h"

#include "base/bitstreamhandler.h"
#include "catalogue/psids.h"
#include "psdata/bitplacecsvhandler.h"
#include "psdata/psdatacontainer.h"

#include <gtest/gtest.h>

#include <QSet>

using namespace kyv::ted::data;
namespace PS = kyv::vyro::sysex::PS;

namespace {

// A body of the category filled with a byte pattern (no value of it is a default, bits
// no line holds included), with `text` written over the name's places, blanks after it;
// the category's other names say "Other".
QByteArray patternBody(PS::Category category, const PS::ParamId &name, const QByteArray &text)
{
    QByteArray body(BitPlaceCsvHandler::bodySize(category), '\0');
    for (qsizetype i = 0; i < body.size(); ++i)
        body[i] = char((i * 37 + 11) & 0xff);
    const QString tested = PS::PsUtility::idToString(category, name.id);
    for (const BitPlaceCsvHandler::Line &line : BitPlaceCsvHandler::lines(category)) {
        const QString parameter = line.key.section(QLatin1Char('|'), 1, 1);
        if (!parameter.endsWith(QStringLiteral("_NAME")))
            continue;
        const QByteArray own = parameter == tested ? text : QByteArray("Other");
        const int i = line.key.section(QLatin1Char('|'), 2, 2).toInt();
        kyv::BitStreamHandler::write(body, i < own.size() ? uint(quint8(own.at(i))) : uint(' '), line.first,
                                     line.last);
    }
    return body;
}

QByteArray nameOf(PS::Category category, const PS::ParamId &name, const QByteArray &body)
{
    const QHash<QString, uint> values = BitPlaceCsvHandler::binaryToPsTableHash(category, body);
    QByteArray text;
    for (int i = 0; i < 16; ++i)
        text.append(char(values.value(PsDataContainer::getKey(category, name.id, {}, uint(i)))));
    return text;
}

}  // namespace

// Each name of every category with names: the characters the keyboard's name rules do not
// allow become "_", and nothing else in the body changes.
TEST(AvailableDataNames, ReplacesOnlyDisallowedCharactersOfEveryName)
{
    struct Case {
        const char *what;
        QByteArray name;
        QByteArray expected;
    };
    const QList<Case> cases = {
        {"printable ASCII", " !Warm Pad~09Zz", " !Warm Pad~09Zz"},
        {"control characters", QByteArray("A\0B\x01\t\n\x1f", 7), "A_B____"},
        {"DEL", "Pad\x7f", "Pad_"},
        {"non-ASCII", "\x80\xa0\xe9\xff", "____"},
    };
    const QList<QPair<PS::Category, PS::ParamId>> names = {
        {PS::Patch, kyv::PsId::Patch::EtcName},
        {PS::Tone, kyv::PsId::Tone::Name},
        {PS::Tone, kyv::PsId::Tone::DspName},
        {PS::Dsp, kyv::PsId::Dsp::DspName},
    };
    for (const auto &[category, name] : names) {
        for (const Case &c : cases) {
            SCOPED_TRACE(::testing::Message() << category << ":" << name.id << " " << c.what);
            const QByteArray body = patternBody(category, name, c.name);
            ASSERT_EQ(nameOf(category, name, body).left(c.name.size()), c.name);
            const QByteArray cleaned = AvailableDataNames::toAvailable(category, body);
            EXPECT_EQ(nameOf(category, name, cleaned).left(c.expected.size()), c.expected);
            // Every other byte as it was: the expected body is the original with the
            // expected name packed in.
            EXPECT_EQ(cleaned, patternBody(category, name, c.expected));
            if (c.name == c.expected) {
                EXPECT_EQ(cleaned, body);
            }
        }
    }
}

// Every name the bit-placement tables hold is among the cleaned ones, and a category
// without names is passed through, whatever its bytes.
TEST(AvailableDataNames, CoversEveryNameOfTheTablesAndLeavesOtherCategories)
{
    const PS::Category categories[] = {PS::Patch,     PS::Tone,  PS::Melody,   PS::Drum, PS::Drawbar,
                                       PS::LayerTone, PS::Synth, PS::Sampling, PS::Inst, PS::WaveParam,
                                       PS::WaveData,  PS::Dsp,   PS::Spec};
    for (const PS::Category category : categories) {
        SCOPED_TRACE(category);
        QSet<QString> cleaned;
        for (const PS::ParamId &name : AvailableDataNames::nameParameters(category)) {
            EXPECT_EQ(name.category, category);
            cleaned.insert(PS::PsUtility::idToString(category, name.id));
        }
        for (const BitPlaceCsvHandler::Line &line : BitPlaceCsvHandler::lines(category)) {
            const QString parameter = line.key.section(QLatin1Char('|'), 1, 1);
            if (parameter.endsWith(QStringLiteral("_NAME"))) {
                EXPECT_TRUE(cleaned.contains(parameter)) << parameter.toStdString();
            }
        }
        if (cleaned.isEmpty()) {
            const QByteArray body(BitPlaceCsvHandler::bodySize(category), '\x7f');
            EXPECT_EQ(AvailableDataNames::toAvailable(category, body), body);
        }
    }
}

// A body that ends before a name's places gains nothing and loses nothing.
TEST(AvailableDataNames, ShortBodyIsNotGrown)
{
    const QByteArray full = patternBody(PS::Patch, kyv::PsId::Patch::EtcName, "\x01\x01\x01");
    // Cut after the name's first element.
    const BitPlaceCsvHandler::Line *first = nullptr;
    for (const BitPlaceCsvHandler::Line &line : BitPlaceCsvHandler::lines(PS::Patch))
        if (line.key == QStringLiteral("|PATCH_ETC_NAME|1"))
            first = &line;
    ASSERT_NE(first, nullptr);
    const QByteArray cut = full.left(first->first / 8);
    const QByteArray cleaned = AvailableDataNames::toAvailable(PS::Patch, cut);
    ASSERT_EQ(cleaned.size(), cut.size());
    EXPECT_EQ(cleaned.left(cleaned.size() - 1), cut.left(cut.size() - 1));
    EXPECT_EQ(cleaned.at(cleaned.size() - 1), '_') << "the one element inside the body is replaced";
}
