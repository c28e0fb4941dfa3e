// The wave-parameter page: the block selectors, the PCM address rule, the loop top on two
// faders, the pitch on two faders and the block copy, against the simulated keyboard.
#include "pagetesthelpers.h"

#include "catalogue/psids.h"
#include "editor/editorpartscombobox.h"
#include "editor/simplefader.h"
#include "toneeditor/pages/waveparameditorwidget.h"
#include "widgetgrab.h"

#include <QComboBox>
#include <QDir>
#include <QLineEdit>

#include <gtest/gtest.h>

using kyv::ted::gui::SimpleFader;
using kyv::ted::gui::WaveParamEditorWidget;
namespace PS = kyv::vyro::sysex::PS;
namespace WaveId = kyv::PsId::WaveParam;

namespace {

class WaveParamPageTest : public pagetest::PageTest<WaveParamEditorWidget>
{
protected:
    // The base set-up runs first, so the page is built on a fixture that is already ready.
    void SetUp() override
    {
        PageTest::SetUp();
        build();
    }
    // A control of the page, found by its object name as a user's tool would.
    template<typename Control = SimpleFader> Control *control(const char *name) const
    {
        // A missing control fails the test with its name, but null is still returned to the
        // caller.
        auto *found = page->findChild<Control *>(QLatin1String(name));
        EXPECT_NE(found, nullptr) << name;
        return found;
    }
    // A value put into the set as a loaded file would, then shown.
    void store(PS::ParamId id, QVector<unsigned short> block, const QString &value)
    {
        // After the value is stored, the page reloads to show it, and the record of sent values is
        // cleared. Later send counts then cover only the edit under test.
        container->setData(value, id.id, block, 0, false);
        page->reload();
        clearSent();
    }
    QString stored(PS::ParamId id, QVector<unsigned short> block) const
    {
        return container->getData(id.id, block, 0);
    }
    // A user's edit of a fader to `value` (its stored number, before any page rule).
    static void move(SimpleFader *fader, quint64 value) { pagetest::moveFader(fader, value); }
    void chooseFormat(const QString &format)
    {
        auto *box = control<QComboBox>("waveFormatWidget");
        // The box asks for its new text itself, once.
        box->setCurrentIndex(box->findText(format));
    }
    // This reads the first line edit inside the fader, which holds the text the fader shows.
    static QString shownText(SimpleFader *fader) { return fader->findChild<QLineEdit *>()->text(); }
};

// The page is under PCM, so start address 1001 in block 0 is shown halved as 500 (1001 >> 1; "1F4"
// in hex). The selectors then show block 2's 64 as 32, loop end 3 as 1, and blocks with nothing
// stored as 0. Switching blocks must not write back the halved number: 500 doubled would store
// 1000, so the unchanged data and the disabled undo show that the odd address keeps its low bit.
TEST_F(WaveParamPageTest, PcmAddressShowsHalfAndBlockSwitchesWriteNothing)
{
    store(WaveId::WaveFormat, {}, QStringLiteral("PCM"));
    store(WaveId::StartPointsPoint, {0}, QStringLiteral("1001"));
    store(WaveId::StartPointsPoint, {2}, QStringLiteral("64"));
    store(WaveId::LoopPointsEnd, {1}, QStringLiteral("3"));
    EXPECT_TRUE(page->addressBitShiftRequired());
    EXPECT_EQ(control("startAddressWidget")->value(), 500u);
    EXPECT_EQ(shownText(control("startAddressWidget")), QStringLiteral("1F4"));

    const QMap<QString, QString> before = container->data();
    // Blocks 2 and 0 have stored values, block 3 has none, and block 0 is revisited to check that
    // its 500 is still shown.
    for (int block : {2, 0, 3, 0}) {
        control<QComboBox>("startTypeWidget")->setCurrentIndex(block);
        EXPECT_EQ(control("startAddressWidget")->value(), block == 2 ? 32u : block == 0 ? 500u : 0u) << block;
    }
    for (int block : {1, 0}) {
        control<QComboBox>("loopTypeWidget")->setCurrentIndex(block);
        EXPECT_EQ(control("loopEndWidget")->value(), block == 1 ? 1u : 0u) << block;
    }
    EXPECT_EQ(sendCount(), 0);
    EXPECT_EQ(container->data(), before) << "an odd address keeps its low bit";
    EXPECT_FALSE(page->undoEnabled());
}

TEST_F(WaveParamPageTest, AddressEditsAreStoredDoubledOnlyUnderThePcmFormats)
{
    // Doubled, an address still fits the parameter's 24 bits: what is stored is what the
    // keyboard receives, and the fader shows no address past it.
    const struct {
        // Each row gives the format, the number typed on the fader, the text expected in the set
        // and the fader's maximum. Under PCM and PCM Reverse the maximum is 0x7FFFFF and the store
        // doubles. So 0xFFFFFF is clamped to 0x7FFFFF and stored as 0xFFFFFE = 16777214. DPCM and
        // NDPCM store the number unchanged, up to 0xFFFFFF.
        const char *format;
        quint64 shown;
        const char *stored;
        quint64 maximum;
    } cases[] = {
        {"PCM", 1000, "2000", 0x7FFFFF},          {"PCM Reverse", 0x1F4, "1000", 0x7FFFFF},
        {"DPCM", 1000, "1000", 0xFFFFFF},         {"NDPCM", 7, "7", 0xFFFFFF},
        {"PCM", 0xFFFFFF, "16777214", 0x7FFFFF},  {"PCM Reverse", 0x800000, "16777214", 0x7FFFFF},
        {"DPCM", 0xFFFFFF, "16777215", 0xFFFFFF},
    };
    for (const auto &c : cases) {
        store(WaveId::WaveFormat, {}, QString::fromLatin1(c.format));
        // Both the start address and the loop end follow the same format rule, and both write to
        // block 0.
        const struct {
            SimpleFader *fader;
            PS::ParamId id;
        } faders[] = {{control("startAddressWidget"), WaveId::StartPointsPoint},
                      {control("loopEndWidget"), WaveId::LoopPointsEnd}};
        for (const auto &f : faders) {
            clearSent();
            move(f.fader, c.shown);
            EXPECT_EQ(f.fader->maximum(), c.maximum) << c.format;
            EXPECT_EQ(stored(f.id, {0}), QString::fromLatin1(c.stored)) << c.format << " " << c.shown;
            // One edit gives exactly one send, and any IPS message in it must carry the stored
            // number, not the shown one.
            ASSERT_EQ(sendCount(), 1) << c.format;
            for (const zqtest::ParamMessage &m : sentParams()) {
                if (m.action == kyv::vyro::sysex::IPS) {
                    EXPECT_EQ(QString::number(m.value), QString::fromLatin1(c.stored)) << c.format;
                }
            }
        }
    }
    // An address edit sends what an edit of any other one value sends.
    store(WaveId::WaveFormat, {}, QStringLiteral("PCM"));
    // A sampling-rate edit gives the baseline count of sends for one value, with whatever
    // surrounds the edit included.
    move(control("samplingRateWidget"), 22050);
    const int oneValue = sendCount();
    ASSERT_GT(oneValue, 0);
    clearSent();
    move(control("startAddressWidget"), 1000);
    EXPECT_EQ(sendCount(), oneValue);
}

// Changing the format rereads the stored addresses. Under DPCM they are shown whole: the loop top
// 2050 splits into 2050 >> 8 = 8 on the top fader and 2050 & 255 = 2 on the lower one. Under PCM
// Reverse they are halved again: 1001 shows as 500 and 4000 as 2000.
TEST_F(WaveParamPageTest, ChangingTheFormatRereadsTheAddressFaders)
{
    store(WaveId::WaveFormat, {}, QStringLiteral("PCM"));
    store(WaveId::StartPointsPoint, {0}, QStringLiteral("1001"));
    store(WaveId::LoopPointsTop, {0}, QStringLiteral("2050"));
    store(WaveId::LoopPointsEnd, {0}, QStringLiteral("4000"));
    chooseFormat(QStringLiteral("DPCM"));
    EXPECT_EQ(stored(WaveId::WaveFormat, {}), QStringLiteral("DPCM"));
    EXPECT_EQ(control("startAddressWidget")->value(), 1001u);
    EXPECT_EQ(control("loopEndWidget")->value(), 4000u);
    EXPECT_EQ(control("loopTopWidget")->value(), 2050u >> 8);
    EXPECT_EQ(control("loopTopDecWidget")->value(), 2050u & 255);
    EXPECT_EQ(control("loopTopWidget")->maximum(), 0xFFFFFFu);
    chooseFormat(QStringLiteral("PCM Reverse"));
    EXPECT_EQ(control("startAddressWidget")->value(), 500u);
    EXPECT_EQ(control("loopEndWidget")->value(), 2000u);
    EXPECT_EQ(control("loopTopWidget")->maximum(), 0x7FFFFFu);
    // The addresses themselves are untouched by the format.
    EXPECT_EQ(stored(WaveId::StartPointsPoint, {0}), QStringLiteral("1001"));
    EXPECT_EQ(stored(WaveId::LoopPointsEnd, {0}), QStringLiteral("4000"));
}

// Under DPCM the loop top splits into top = value >> 8 and lower = value & 255. Under the PCM
// formats the value is halved first: 1675 >> 1 = 837 = 0x345, which gives 3 and 0x45. Text that is
// not a number shows as 0 on both faders.
TEST_F(WaveParamPageTest, LoopTopIsComposedFromTwoFadersWithinThirtyTwoBits)
{
    const struct {
        const char *format;
        const char *stored;
        quint64 top;
        quint64 dec;
    } reads[] = {
        {"DPCM", "837", 3, 0x45},  // hex 345
        {"DPCM", "4294967295", 0xFFFFFF, 0xFF},
        {"PCM Reverse", "1675", 3, 0x45},  // (hex 345 << 1) + 1: the low bit is dropped
        {"PCM", "not a number", 0, 0},
    };
    for (const auto &r : reads) {
        store(WaveId::WaveFormat, {}, QString::fromLatin1(r.format));
        store(WaveId::LoopPointsTop, {0}, QString::fromLatin1(r.stored));
        EXPECT_EQ(control("loopTopWidget")->value(), r.top) << r.stored;
        EXPECT_EQ(control("loopTopDecWidget")->value(), r.dec) << r.stored;
    }
    // Written back under PCM Reverse the odd value loses only its low bit.
    store(WaveId::WaveFormat, {}, QStringLiteral("PCM Reverse"));
    store(WaveId::LoopPointsTop, {0}, QStringLiteral("1675"));
    // The write composes the two faders and, under PCM Reverse, doubles them: (3 << 8 | 0x45) << 1
    // = 1674. So the original low bit of 1675 is gone.
    move(control("loopTopDecWidget"), 0x45);
    EXPECT_EQ(stored(WaveId::LoopPointsTop, {0}), QStringLiteral("1674"));

    // The largest Top the fader takes composes within 32 bits under either rule.
    const struct {
        const char *format;
        quint64 maximum;
        const char *stored;
    } limits[] = {{"DPCM", 0xFFFFFF, "4294967295"}, {"PCM", 0x7FFFFF, "4294967294"}};
    // With the lower fader at 255, the top fader's maximum gives 0xFFFFFF << 8 | 0xFF = 4294967295
    // under DPCM. Under PCM it gives (0x7FFFFF << 8 | 0xFF) << 1 = 4294967294. Both fit in 32
    // bits.
    for (const auto &l : limits) {
        store(WaveId::WaveFormat, {}, QString::fromLatin1(l.format));
        EXPECT_EQ(control("loopTopWidget")->maximum(), l.maximum) << l.format;
        move(control("loopTopDecWidget"), 255);
        move(control("loopTopWidget"), 0xFFFFFFFFull);  // clamped by the fader
        EXPECT_EQ(control("loopTopWidget")->value(), l.maximum) << l.format;
        EXPECT_EQ(stored(WaveId::LoopPointsTop, {0}), QString::fromLatin1(l.stored)) << l.format;
    }
}

// The numbers fit stored = (coarse − 64) × 512 + (fine − 512). Stored 812 shows as coarse 66 and
// fine 300, since 2 × 512 − 212 = 812. Moving fine to 512 stores 2 × 512 = 1024.
TEST_F(WaveParamPageTest, PitchIsShownAndStoredOnTwoFaders)
{
    EXPECT_EQ(control("coarseWidget")->maximum(), 127u);
    EXPECT_EQ(control("coarseWidget")->displayOffset(), 64u);
    EXPECT_EQ(control("fineWidget")->maximum(), 1023u);
    EXPECT_EQ(control("fineWidget")->displayOffset(), 512u);
    store(WaveId::PitchKeycentPitchKeyCent, {}, QStringLiteral("812"));
    EXPECT_EQ(control("coarseWidget")->value(), 66u);
    EXPECT_EQ(control("fineWidget")->value(), 300u);
    move(control("fineWidget"), 512);
    EXPECT_EQ(stored(WaveId::PitchKeycentPitchKeyCent, {}), QStringLiteral("1024"));
    // Undo restores both the stored value and what the faders show.
    page->undoCurrentData();
    EXPECT_EQ(stored(WaveId::PitchKeycentPitchKeyCent, {}), QStringLiteral("812"));
    EXPECT_EQ(control("fineWidget")->value(), 300u);
    // Default on either fader centres both.
    page->partsToDefault(control("fineWidget"));
    EXPECT_EQ(stored(WaveId::PitchKeycentPitchKeyCent, {}), QStringLiteral("0"));
    EXPECT_EQ(control("coarseWidget")->value(), 64u);
    EXPECT_EQ(control("fineWidget")->value(), 512u);
}

// The display after undo follows the restored DPCM format and shows 1001 whole, not the halved 500
// shown under PCM.
TEST_F(WaveParamPageTest, UndoShowsTheAddressesUnderTheFormatRestored)
{
    store(WaveId::WaveFormat, {}, QStringLiteral("DPCM"));
    store(WaveId::StartPointsPoint, {0}, QStringLiteral("1001"));

    // Undoing a format change shows the addresses under the format restored.
    chooseFormat(QStringLiteral("PCM"));
    EXPECT_EQ(control("startAddressWidget")->value(), 500u);
    page->undoCurrentData();
    EXPECT_EQ(stored(WaveId::WaveFormat, {}), QStringLiteral("DPCM"));
    EXPECT_EQ(control("startAddressWidget")->value(), 1001u);
    EXPECT_EQ(stored(WaveId::StartPointsPoint, {0}), QStringLiteral("1001"));
}

// Block 1 is copied while it is selected and pasted after block 3 is selected, so the copy and the
// paste each act on whichever block is current. The methods are called by name, so the assertion
// also fails if no invokable method has that name. The loop buffer is never filled, so pasting it
// must leave the data as it was.
TEST_F(WaveParamPageTest, CurrentBlockCopiesIntoAnotherBlock)
{
    store(WaveId::StartPointsBank, {1}, QStringLiteral("5"));
    store(WaveId::StartPointsIntegralWave, {1}, QStringLiteral("1234"));
    control<QComboBox>("startTypeWidget")->setCurrentIndex(1);
    ASSERT_TRUE(QMetaObject::invokeMethod(page.get(), "copyCurrentStartBlock"));
    control<QComboBox>("startTypeWidget")->setCurrentIndex(3);
    ASSERT_TRUE(QMetaObject::invokeMethod(page.get(), "pasteCurrentStartBlock"));
    EXPECT_EQ(stored(WaveId::StartPointsBank, {3}), QStringLiteral("5"));
    EXPECT_EQ(stored(WaveId::StartPointsIntegralWave, {3}), QStringLiteral("1234"));
    EXPECT_EQ(control("startBankWidget")->value(), 5u);
    // An empty loop buffer changes nothing.
    const QMap<QString, QString> before = container->data();
    ASSERT_TRUE(QMetaObject::invokeMethod(page.get(), "pasteCurrentLoopBlock"));
    EXPECT_EQ(container->data(), before);
}

// The page is drawn with a PCM address and a loop top stored, and the image is saved under the
// given file name.
TEST_F(WaveParamPageTest, PageGrab)
{
    store(WaveId::WaveFormat, {}, QStringLiteral("PCM"));
    store(WaveId::StartPointsPoint, {0}, QStringLiteral("1001"));
    store(WaveId::LoopPointsTop, {0}, QStringLiteral("2050"));
    page->resize(page->sizeHint());
    zqtest::grabWidget(page.get(), QStringLiteral("waveparam_editor_page.png"));
}

}  // namespace
