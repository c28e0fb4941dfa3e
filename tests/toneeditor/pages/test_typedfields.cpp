// Numbers typed into the pages' own fields that show a value converted: the coarse and
// fine faders of a pitch, the split's fine pitch in cents, the wave's hexadecimal
// addresses. A number past either end of what the field shows takes that end; each row
// compares what both faders of the value show, what the set stores and the one message
// the simulated keyboard received.
#include "pagetesthelpers.h"

#include "catalogue/psids.h"
#include "editor/simplefader.h"
#include "editor/undobuffer.h"
#include "toneeditor/pages/insteditorwidget.h"
#include "toneeditor/pages/pitchenvelopeeditorwindow.h"
#include "toneeditor/pages/spliteditorwidget.h"
#include "toneeditor/pages/waveparameditorwidget.h"

#include <QLineEdit>
#include <QTest>

#include <array>
#include <functional>

#include <gtest/gtest.h>

namespace typedfieldstest {

namespace PS = kyv::vyro::sysex::PS;
using kyv::ted::gui::EditorWidgetBase;
using kyv::ted::gui::SimpleFader;
using pagetest::envelopeStepLevelFaders;
using pagetest::fadersNamed;
using Faders = pagetest::StoredValueFaders;
using TypedValue = pagetest::FaderShownValue;

std::unique_ptr<EditorWidgetBase> typedFieldsInstPage()
{
    return std::make_unique<kyv::ted::gui::InstEditorWidget>();
}

std::unique_ptr<EditorWidgetBase> typedFieldsWavePage()
{
    return std::make_unique<kyv::ted::gui::WaveParamEditorWidget>();
}

const TypedValue &typedValue(const char *name)
{
    namespace WaveId = kyv::PsId::WaveParam;
    static const TypedValue values[] = {
        {"instrument pitch",
         typedFieldsInstPage,
         kyv::PsId::Inst::PitchKeycentPitchKeyCent,
         {},
         {},
         [](EditorWidgetBase &page) { return fadersNamed(page, "dcoCoarse", "dcoFine"); }},
        {"wave pitch",
         typedFieldsWavePage,
         WaveId::PitchKeycentPitchKeyCent,
         {},
         {},
         [](EditorWidgetBase &page) { return fadersNamed(page, "coarseWidget", "fineWidget"); }},
        {"instrument pitch envelope",
         typedFieldsInstPage,
         kyv::PsId::Inst::PitchEnvLevel,
         {1},
         {},
         envelopeStepLevelFaders},
        {"split fine pitch",
         [] { return std::make_unique<kyv::ted::gui::SplitEditorWidget>(); },
         kyv::PsId::Split::PitchKeycentPitchCent,
         {},
         {},
         [](EditorWidgetBase &page) { return fadersNamed(page, "dcoFine", nullptr); }},
        {"loop end PCM",
         typedFieldsWavePage,
         WaveId::LoopPointsEnd,
         {0},
         {{WaveId::WaveFormat, "PCM"}},
         [](EditorWidgetBase &page) { return fadersNamed(page, "loopEndWidget", nullptr); }},
        {"loop top DPCM",
         typedFieldsWavePage,
         WaveId::LoopPointsTop,
         {0},
         {{WaveId::WaveFormat, "DPCM"}},
         [](EditorWidgetBase &page) { return fadersNamed(page, "loopTopWidget", "loopTopDecWidget"); }},
    };
    return pagetest::namedRow(values, name);
}

class TypedFieldsTest : public pagetest::FaderValueTest
{
protected:
    void build(const TypedValue &shown, const char *value)
    {
        FaderValueTest::build(shown, QString::fromLatin1(value));
    }
    static QLineEdit *typingField(SimpleFader *fader) { return fader->findChild<QLineEdit *>(); }
    // What the faders show, one text each ("" where the value has one fader).
    std::array<QString, 2> shown() const
    {
        const Faders faders = described->faders(*page);
        return {faders[0] ? typingField(faders[0])->text() : QStringLiteral("?"),
                faders[1] ? typingField(faders[1])->text() : QString()};
    }
    QString stored() const { return container->getData(described->id.id, described->block, 0); }
    // The parameter messages the keyboard received since the last clear, but the request
    // drain() itself sends.
    QList<zqtest::ParamMessage> received()
    {
        drain();
        QList<zqtest::ParamMessage> messages = sentParams();
        messages.removeIf(
            [](const zqtest::ParamMessage &m) { return m.is(kyv::vyro::sysex::IPR, PS::System, 3); });
        return messages;
    }
};

TEST_F(TypedFieldsTest, TypedNumbersPastWhatAFieldShowsTakeItsEnds)
{
    const struct {
        const char *value;
        int fader;  // the one typed into: 0 the first (coarse, top), 1 the second
        const char *before;
        const char *typed;
        std::array<const char *, 2> shownAfter;
        const char *after;
    } cases[] = {
        // Coarse shows -63 .. +63, Fine -512 .. +511; the value is shown again from its
        // nearest semitone.
        {"instrument pitch", 0, "0", "-70", {"-63", "0"}, "33280"},
        {"instrument pitch", 0, "0", "-63", {"-63", "0"}, "33280"},
        {"instrument pitch", 0, "0", "70", {"63", "0"}, "32256"},
        {"instrument pitch", 0, "0", "-5", {"-5", "0"}, "62976"},
        {"instrument pitch", 1, "0", "-600", {"-1", "0"}, "65024"},
        {"instrument pitch", 1, "0", "-512", {"-1", "0"}, "65024"},
        {"instrument pitch", 1, "0", "600", {"1", "-1"}, "511"},
        {"instrument pitch", 1, "0", "-100", {"0", "-100"}, "65436"},
        // Coarse -64 .. +63: -64 semitones is shown from the semitone above.
        {"wave pitch", 0, "0", "-70", {"-63", "-512"}, "32768"},
        {"wave pitch", 0, "0", "99999999999999999999", {"63", "0"}, "32256"},
        {"wave pitch", 1, "0", "-600", {"-1", "0"}, "65024"},
        // A level around 32768, coarse -63 .. +63.
        {"instrument pitch envelope", 0, "32768", "-70", {"-63", "0"}, "512"},
        {"instrument pitch envelope", 0, "32768", "70", {"63", "0"}, "65024"},
        {"instrument pitch envelope", 1, "32768", "-600", {"-1", "0"}, "32256"},
        {"instrument pitch envelope", 1, "32768", "600", {"1", "-1"}, "33279"},
        // Cents -512 .. +511 stored as a signed 16-bit number.
        {"split fine pitch", 0, "0", "-600", {"-512", ""}, "65024"},
        {"split fine pitch", 0, "0", "600", {"511", ""}, "511"},
        {"split fine pitch", 0, "0", "-20", {"-20", ""}, "65516"},
        // Hexadecimal addresses 0 .. 7FFFFF, stored doubled under PCM.
        {"loop end PCM", 0, "512", "-5", {"0", ""}, "0"},
        {"loop end PCM", 0, "512", "FFFFFFFFFFFFFFFFFFFF", {"7FFFFF", ""}, "16777214"},
        {"loop end PCM", 0, "512", "1f", {"1F", ""}, "62"},
        // The loop top's Dec holds its low byte, 0 .. FF.
        {"loop top DPCM", 1, "74565", "-1", {"123", "0"}, "74496"},
        {"loop top DPCM", 1, "74565", "100", {"123", "FF"}, "74751"},
        {"loop top DPCM", 0, "74565", "-1", {"0", "45"}, "69"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(std::string(c.value) + (c.fader == 0 ? " first" : " second") + ": typed \"" + c.typed +
                     "\"");
        build(typedValue(c.value), c.before);
        SimpleFader *typedInto = described->faders(*page)[size_t(c.fader)];
        ASSERT_NE(typedInto, nullptr);
        const int steps = page->getCurrentUndoBuffer()->count();

        QLineEdit *edit = typingField(typedInto);
        edit->selectAll();
        QTest::keyClicks(edit, QString::fromLatin1(c.typed));
        QTest::keyClick(edit, Qt::Key_Return);

        EXPECT_EQ(shown()[0], QString::fromLatin1(c.shownAfter[0]));
        EXPECT_EQ(shown()[1], QString::fromLatin1(c.shownAfter[1]));
        EXPECT_EQ(stored(), QString::fromLatin1(c.after));
        const QList<zqtest::ParamMessage> sent = received();
        EXPECT_EQ(sent.size(), 1) << "one message for the change";
        if (!sent.isEmpty()) {
            EXPECT_TRUE(sent.first().is(kyv::vyro::sysex::IPS, described->id.category, described->id.id));
            EXPECT_EQ(QString::number(sent.first().value), QString::fromLatin1(c.after));
        }
        EXPECT_EQ(page->getCurrentUndoBuffer()->count(), steps + 1) << "one step for the change";

        // What is stored reads back as what was shown.
        page->reload();
        EXPECT_EQ(shown()[0], QString::fromLatin1(c.shownAfter[0]));
        EXPECT_EQ(shown()[1], QString::fromLatin1(c.shownAfter[1]));
    }
}

}  // namespace typedfieldstest
