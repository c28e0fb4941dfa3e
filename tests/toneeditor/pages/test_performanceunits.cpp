// The three performance units: the zone unit and its container of four (blocks, titles,
// the key range kept in order, the switches' fallbacks), the common unit (its mute
// switches lit while the strip is muted, its scales and lists) and the zone MIDI-out
// unit (three switches folded into one flags value, the program shown one higher).
#include "pagetesthelpers.h"

#include "catalogue/psids.h"
#include "editor/editorpartscombobox.h"
#include "editor/editorpartsdial2.h"
#include "editor/editorpartsilluminatedswitchbutton.h"
#include "editor/editorpartsslider.h"
#include "editor/illuminatedswitchbutton.h"
#include "editor/lookupcombobox.h"
#include "editors/performance/patcheditorwidget.h"
#include "toneeditor/pages/patchcommonunitwidget.h"
#include "toneeditor/pages/patchetczoneunitwidget.h"
#include "toneeditor/pages/patchzonemidioutunitwidget.h"

#include <QDir>
#include <QGroupBox>
#include <QVBoxLayout>

#include <gtest/gtest.h>

namespace {

namespace PS = kyv::vyro::sysex::PS;
using kyv::ted::gui::EditorPartsDial2;
using kyv::ted::gui::EditorPartsIlluminatedSwitchButton;
using kyv::ted::gui::EditorPartsMixin;
using kyv::ted::gui::LookupComboBox;
using kyv::ted::gui::PatchCommonUnitWidget;
using kyv::ted::gui::PatchEtcZoneUnitContainerWidget;
using kyv::ted::gui::PatchEtcZoneUnitWidget;
using kyv::ted::gui::PatchZoneMidiOutUnitWidget;

// Adds two helpers to the shared page fixture for the three unit pages below: finding a named part
// and, when asked, saving a picture of the page.
template<class Page> class UnitTest : public pagetest::PageTest<Page>
{
protected:
    // Finds a named child of type T anywhere under the given widget. A missing part records a
    // non-fatal failure naming it, and the lookup still returns null, so the test goes on to its
    // next check.
    template<class T> T *part(QWidget *in, const char *name) const
    {
        T *found = in->findChild<T *>(QString::fromLatin1(name));
        EXPECT_NE(found, nullptr) << name;
        return found;
    }
    // Does nothing unless ZQ_GRAB_DIR is set and non-empty. Otherwise it reloads the page, sizes
    // it to its size hint and shows it before grabbing, so the picture holds the current stored
    // values at the page's natural size. A failed save counts as a failed expectation.
    void grab(const QString &file)
    {
        const QString folder = qEnvironmentVariable("ZQ_GRAB_DIR");
        if (folder.isEmpty())
            return;
        this->page->reload();
        this->page->resize(this->page->sizeHint());
        this->page->show();
        EXPECT_TRUE(this->page->grab().save(QDir(folder).filePath(file)));
    }
};

// --- zones ---

class ZoneUnitsTest : public UnitTest<PatchEtcZoneUnitContainerWidget>
{
protected:
    // QList::value gives null for an index outside 0–3, so a missing zone turns into a null unit
    // rather than an out-of-range access.
    PatchEtcZoneUnitWidget *zone(int n) const { return page->zoneUnits().value(n); }
    // Zones are numbered from 0 in the key's block. For example, key(2, "BENDRANGE_HI") gives
    // "2|PATCH_ETC_ZONE_BENDRANGE_HI|0", which belongs to the unit titled "Zone 3".
    static QString key(int zone, const char *name)
    {
        return QStringLiteral("%1|PATCH_ETC_ZONE_%2|0").arg(zone).arg(QLatin1String(name));
    }
};

// Checks that zones 0–3 sit at layout positions 0–3 and are titled n+1. Each zone must have
// exactly 15 bound parts, every one connected and bound to the block holding only its own zone
// number.
TEST_F(ZoneUnitsTest, FourZonesTopToBottomEachOnItsBlock)
{
    build();
    ASSERT_EQ(page->zoneUnits().size(), 4);
    auto *column = qobject_cast<QVBoxLayout *>(page->layout());
    ASSERT_NE(column, nullptr);
    for (int n = 0; n < 4; ++n) {
        EXPECT_EQ(column->indexOf(zone(n)), n);
        EXPECT_EQ(part<QGroupBox>(zone(n), "zoneBase")->title(), QStringLiteral("Zone %1").arg(n + 1));
        EXPECT_EQ(zone(n)->boundParts().size(), 15) << n;
        for (const auto &bound : zone(n)->boundParts()) {
            EXPECT_EQ(bound.row.block, (QVector<unsigned short>{ushort(n)})) << n;
            EXPECT_TRUE(bound.connected);
        }
        EXPECT_EQ(zone(n)->category(), PS::Patch);
    }
    // An edit in zone 3 writes block 2 only.
    part<EditorPartsDial2>(zone(2), "bendRangeHigh")->setValue(12);
    EXPECT_EQ(data(key(2, "BENDRANGE_HI")), QStringLiteral("12"));
    // The other zones must hold no key at all, not merely a different value, so nothing was
    // written outside block 2.
    for (int n : {0, 1, 3})
        EXPECT_FALSE(container->existData(key(n, "BENDRANGE_HI"))) << n;
    grab(QStringLiteral("zones.png"));
}

// In each row, one dial of zone 1 is turned to "to", starting from a stored pair. The dial being
// moved is clamped to the other one. For example, with low 40 and high 60, turning low to 80
// leaves both at 60; turning low to 50 is in order and is kept as it is.
TEST_F(ZoneUnitsTest, TheKeyRangeKeepsLowAtOrBelowHigh)
{
    build();
    auto *low = part<EditorPartsDial2>(zone(1), "keyRangeLow");
    auto *high = part<EditorPartsDial2>(zone(1), "keyRangeHigh");
    const struct {
        const char *what;
        int storedLow, storedHigh;
        bool turnLow;
        int to;
        int low, high;
    } cases[] = {
        {"low above high", 40, 60, true, 80, 60, 60}, {"high below low", 60, 90, false, 50, 60, 60},
        {"low onto high", 30, 70, true, 70, 70, 70},  {"high onto low", 30, 70, false, 30, 30, 30},
        {"low below high", 30, 70, true, 50, 50, 70}, {"high above low", 30, 70, false, 127, 30, 127},
    };
    for (const auto &c : cases) {
        // Each row starts from its own stored pair, so a clamp in one row does not carry into the
        // next.
        storeQuietly({{key(1, "KEYRANGE_LOW"), QString::number(c.storedLow)},
                      {key(1, "KEYRANGE_HI"), QString::number(c.storedHigh)}});
        (c.turnLow ? low : high)->setValue(c.to);
        EXPECT_EQ(low->value(), c.low) << c.what;
        EXPECT_EQ(high->value(), c.high) << c.what;
        // The stored values must equal the clamped dials, so the correction is written to the
        // container and not only shown.
        EXPECT_EQ(container->getDataAsPsValue(key(1, "KEYRANGE_LOW")), unsigned(c.low)) << c.what;
        EXPECT_EQ(container->getDataAsPsValue(key(1, "KEYRANGE_HI")), unsigned(c.high)) << c.what;
    }
    // The corrected edit is one step: its undo puts the stored low key back.
    storeQuietly(
        {{key(1, "KEYRANGE_LOW"), QStringLiteral("40")}, {key(1, "KEYRANGE_HI"), QStringLiteral("60")}});
    // Emptying the undo buffer makes the single undo reach only this edit.
    page->clearUndoBuffer();
    low->setValue(80);
    // Turning low to 80 against a stored high of 60 stores 60. One undo must give back 40, with no
    // in-between value left behind.
    page->undoCurrentData();
    EXPECT_EQ(container->getDataAsPsValue(key(1, "KEYRANGE_LOW")), 40u);
    EXPECT_EQ(low->value(), 40);
}

// The fallback depends on the zone. The enable switches fall back to "1" in zone 0 and to "0" in
// the other zones. The octave shift falls back to "64" in zone 0 and zone 2 alike, and the key
// range high to "127".
TEST_F(ZoneUnitsTest, SwitchesFallBackOnInZoneOneOffElsewhere)
{
    build();
    const struct {
        int zone;
        const char *part;
        const char *fallback;
    } cases[] = {
        {2, "knob2Enable", "0"},    {0, "knob2Enable", "1"},    {3, "zoneEnable", "0"},
        {0, "arpeggioEnable", "1"}, {1, "wheelEnable", "0"},    {0, "octaveShift", "64"},
        {2, "octaveShift", "64"},   {1, "keyRangeHigh", "127"},
    };
    for (const auto &c : cases) {
        // The lookup is by name only, and the cast gives the mixin type that
        // getDefaultValueFromParts takes.
        auto *p = dynamic_cast<EditorPartsMixin *>(part<QWidget>(zone(c.zone), c.part));
        EXPECT_EQ(zone(c.zone)->getDefaultValueFromParts(p), QString::fromLatin1(c.fallback))
            << c.part << " in zone " << c.zone;
    }
}

// With offset 64, the octave shift range 62–66 spans two below and two above the offset, and
// transpose 52–76 spans twelve below and twelve above.
TEST_F(ZoneUnitsTest, ShiftAndTransposeScalesAndTheUnboundSwitches)
{
    build();
    const struct {
        const char *part;
        int minimum, maximum, offset;
    } scales[] = {{"octaveShift", 62, 66, 64}, {"transpose", 52, 76, 64}};
    for (const auto &s : scales) {
        auto *dial = part<EditorPartsDial2>(zone(0), s.part);
        EXPECT_EQ(dial->minimum(), s.minimum) << s.part;
        EXPECT_EQ(dial->maximum(), s.maximum) << s.part;
        EXPECT_EQ(dial->displayOffset(), s.offset) << s.part;
    }
    // The dial at its minimum stores the raw 62, not a value shifted by the display offset.
    part<EditorPartsDial2>(zone(0), "octaveShift")->setValue(62);
    EXPECT_EQ(data(key(0, "OCTAVESHIFT")), QStringLiteral("62"));

    // The whole container and the send log are snapshotted, so the two clicks must light the
    // switches in zone 3 while changing no stored value and sending no message.
    const QMap<QString, QString> before = container->data();
    clearSent();
    for (const char *name : {"funcSwEnable", "sliderEnable"}) {
        auto *sw = part<EditorPartsIlluminatedSwitchButton>(zone(3), name);
        sw->click();
        EXPECT_TRUE(sw->isOn()) << name;
    }
    EXPECT_EQ(container->data(), before);
    EXPECT_EQ(sendCount(), 0);
}

// --- common ---

class CommonUnitTest : public UnitTest<PatchCommonUnitWidget>
{
};

// The two mute switches are inverse. A stored enable of 0 lights the switch, and each click flips
// the stored value: 0 becomes "1" and unlit, then "0" and lit again. A switch counts as lit only
// when its style sheet equals the shared "on" style sheet.
TEST_F(CommonUnitTest, MuteSwitchesAreLitWhileTheStripIsMuted)
{
    build();
    const struct {
        const char *mute;
        const char *key;
    } mutes[] = {{"extinMute", "|PATCH_SG_ANALOG_INPUT_PART_ENABLE|0"},
                 {"dspMute", "|PATCH_SG_DSP_OUTPUT_PART_ENABLE|0"}};
    const auto lit = [](kyv::IlluminatedSwitchButton *sw) {
        return sw->styleSheet() == QLatin1String(kyv::IlluminatedSwitchButton::s_styleSheetOn);
    };
    for (const auto &m : mutes) {
        auto *sw = part<EditorPartsIlluminatedSwitchButton>(page.get(), m.mute);
        EXPECT_TRUE(sw->isInverse()) << m.mute;
        storeQuietly({{QString::fromLatin1(m.key), QStringLiteral("0")}});
        EXPECT_TRUE(lit(sw)) << m.mute;
        const struct {
            const char *stored;
            bool lit;
        } presses[] = {{"1", false}, {"0", true}};
        for (const auto &p : presses) {
            sw->click();
            EXPECT_EQ(data(QString::fromLatin1(m.key)), QString::fromLatin1(p.stored)) << m.mute;
            EXPECT_EQ(lit(sw), p.lit) << m.mute << " " << p.stored;
        }
    }
    // The DSP switches keep the plain look.
    auto *dsp = part<EditorPartsIlluminatedSwitchButton>(page.get(), "masterDsp");
    // A plain switch is lit by a stored 1.
    EXPECT_FALSE(dsp->isInverse());
    storeQuietly({{QStringLiteral("|PATCH_SG_MASTER_LINE_SELECT|0"), QStringLiteral("1")}});
    EXPECT_TRUE(lit(dsp));
    grab(QStringLiteral("common.png"));
}

// Checks that the common unit has 19 bound parts, each with an empty block because it belongs to
// no zone.
TEST_F(CommonUnitTest, BindingsScalesListAndCopyGroups)
{
    build();
    EXPECT_EQ(page->boundParts().size(), 19);
    for (const auto &bound : page->boundParts())
        EXPECT_TRUE(bound.row.block.isEmpty());
    const struct {
        const char *part;
        int minimum, maximum, offset;
    } scales[] = {{"masterCoarse", 40, 88, 64}, {"masterFine", 0, 1023, 512}, {"extinPan", 0, 127, 64}};
    for (const auto &s : scales) {
        auto *dial = part<EditorPartsDial2>(page.get(), s.part);
        EXPECT_EQ(dial->minimum(), s.minimum) << s.part;
        EXPECT_EQ(dial->maximum(), s.maximum) << s.part;
        EXPECT_EQ(dial->displayOffset(), s.offset) << s.part;
    }
    auto *autoLevel = part<kyv::ted::gui::EditorPartsComboBox>(page.get(), "extinAutoLevelControl");
    QStringList items;
    for (int i = 0; i < autoLevel->count(); ++i)
        items.append(autoLevel->itemText(i));
    EXPECT_EQ(items, (QStringList{"OFF", "1", "2", "3"}));

    // The part-block key "0|PATCH_SG_PART_VOLUME|0" is stored beside four common keys, so the
    // group patterns are tested against a key they must leave out.
    storeQuietly({{QStringLiteral("|PATCH_SG_ANALOG_INPUT_LEVEL|0"), QStringLiteral("90")},
                  {QStringLiteral("|PATCH_SG_DSP_OUTPUT_PAN|0"), QStringLiteral("70")},
                  {QStringLiteral("|PATCH_SG_CARD_AUDIO_LEVEL|0"), QStringLiteral("100")},
                  {QStringLiteral("|PATCH_SG_MASTER_VOLUME|0"), QStringLiteral("110")},
                  {QStringLiteral("0|PATCH_SG_PART_VOLUME|0"), QStringLiteral("50")}});
    // Each group is copied by its regular expression. The "Common" pattern's lookahead rejects
    // PART keys, and "Master" matches both MASTER_ and CARD_AUDIO_ keys. The comparison depends on
    // order, and the expected lists are in alphabetical key order.
    const struct {
        const char *group;
        const char *pattern;
        QStringList keys;
    } groups[] = {
        {"Common",
         "PATCH_SG_(?!PART)",
         {"|PATCH_SG_ANALOG_INPUT_LEVEL|0", "|PATCH_SG_CARD_AUDIO_LEVEL|0", "|PATCH_SG_DSP_OUTPUT_PAN|0",
          "|PATCH_SG_MASTER_VOLUME|0"}},
        {"AnalogInput", "PATCH_SG_ANALOG_INPUT_", {"|PATCH_SG_ANALOG_INPUT_LEVEL|0"}},
        {"Dsp", "PATCH_SG_DSP_", {"|PATCH_SG_DSP_OUTPUT_PAN|0"}},
        {"Master",
         "PATCH_SG_((MASTER)|(CARD_AUDIO))_",
         {"|PATCH_SG_CARD_AUDIO_LEVEL|0", "|PATCH_SG_MASTER_VOLUME|0"}},
    };
    for (const auto &g : groups) {
        copyGroup(page.get(), QString::fromLatin1(g.group), QString::fromLatin1(g.pattern));
        QStringList copied;
        for (const auto &entry : page->copyBuffer(QString::fromLatin1(g.group)))
            copied.append(entry.first);
        EXPECT_EQ(copied, g.keys) << g.group;
    }
}

// --- zone MIDI out ---

class ZoneMidiOutTest : public UnitTest<PatchZoneMidiOutUnitWidget>
{
protected:
    EditorPartsIlluminatedSwitchButton *sw(const char *name) const
    {
        return part<EditorPartsIlluminatedSwitchButton>(page.get(), name);
    }
    // The default zone is 0, which gives "0|PATCH_ETC_MULTIFUNCKEY_KEYSETTING_TARGET|0".
    static QString flagsKey(int zone = 0)
    {
        return QStringLiteral("%1|PATCH_ETC_MULTIFUNCKEY_KEYSETTING_TARGET|0").arg(zone);
    }
    unsigned int flags() const { return container->getDataAsPsValue(flagsKey()); }
    void showFlags(unsigned int value) { storeQuietly({{flagsKey(), QString::number(value)}}); }
};

// Bit value 4 is the mixer and is kept apart from the low two bits. In those low bits, 1 means
// program only and 2 means bank with program. For example, pressing bank from 6 clears bank but
// keeps program and the mixer, which gives 5. Pressing program from mode 3 gives 1.
TEST_F(ZoneMidiOutTest, TheSwitchesFoldIntoTheFlags)
{
    build();
    const struct {
        const char *what;
        unsigned int before;
        const char *pressed;
        unsigned int after;
        bool bank, program;
    } cases[] = {
        {"bank on turns program on", 0, "bank", 2, true, true},
        {"bank on with the mixer", 4, "bank", 6, true, true},
        {"program off turns bank off", 2, "programChange", 0, false, false},
        {"program off with the mixer", 6, "programChange", 4, false, false},
        {"bank off leaves program on", 2, "bank", 1, false, true},
        {"bank off with the mixer", 6, "bank", 5, false, true},
        {"program on alone", 0, "programChange", 1, false, true},
        {"mixer on keeps the mode", 1, "mixer", 5, false, true},
        {"mixer off keeps the mode", 6, "mixer", 2, true, true},
        {"from the unwritten mode 3", 3, "programChange", 1, false, true},
    };
    for (const auto &c : cases) {
        showFlags(c.before);
        sw(c.pressed)->click();
        EXPECT_EQ(flags(), c.after) << c.what;
        EXPECT_EQ(sw("bank")->isOn(), c.bank) << c.what;
        EXPECT_EQ(sw("programChange")->isOn(), c.program) << c.what;
        // The mixer switch is expected to follow the 4 bit of the resulting flags.
        EXPECT_EQ(sw("mixer")->isOn(), (c.after & 4) != 0) << c.what;
    }
    // The one stored value went to the keyboard.
    clearSent();
    showFlags(0);
    sw("bank")->click();
    drain();
    int flagSends = 0;
    for (const zqtest::ParamMessage &m : sentParams())
        if (m.is(kyv::vyro::sysex::IPS, PS::Patch, kyv::PsId::Patch::EtcMultifunckeyKeysettingTarget.id)) {
            ++flagSends;
            EXPECT_EQ(m.value, 2u);
        }
    EXPECT_EQ(flagSends, 1);

    // An undo puts all three switches back.
    page->undoCurrentData();
    // The undo restores the stored 0, and that turns both bank and program off.
    EXPECT_EQ(flags(), 0u);
    EXPECT_FALSE(sw("bank")->isOn());
    EXPECT_FALSE(sw("programChange")->isOn());
}

// Each stored value 0–7 is decoded onto the three switches. Mode 3 shows neither bank nor program,
// so 7 shows the mixer alone.
TEST_F(ZoneMidiOutTest, StoredFlagsShowOnTheSwitches)
{
    build();
    const struct {
        unsigned int stored;
        bool mixer, bank, program;
    } cases[] = {
        {0, false, false, false}, {1, false, false, true}, {2, false, true, true}, {3, false, false, false},
        {4, true, false, false},  {5, true, false, true},  {6, true, true, true},  {7, true, false, false},
    };
    for (const auto &c : cases) {
        showFlags(c.stored);
        EXPECT_EQ(sw("mixer")->isOn(), c.mixer) << c.stored;
        EXPECT_EQ(sw("bank")->isOn(), c.bank) << c.stored;
        EXPECT_EQ(sw("programChange")->isOn(), c.program) << c.stored;
        // Showing a value must leave it as stored, even for modes 3 and 7, which no press writes.
        EXPECT_EQ(flags(), c.stored) << "a reload stores nothing";
    }
}

// Builds the unit for zone index 1 by hand, with the same container setup the fixture's pages use.
TEST_F(ZoneMidiOutTest, BankAndProgramListsAndTheZonesBlock)
{
    kyv::ted::gui::PatchEditorWidget performance;
    page = std::make_unique<PatchZoneMidiOutUnitWidget>(1, &performance);
    EXPECT_EQ(page->parentWidget(), &performance);
    // The fixture owns the unit past the performance page.
    page->setParent(nullptr);
    container = new kyv::ted::data::PsDataContainer(PS::Patch, page.get());
    page->setPsData(container);
    page->reloadListItems();
    page->initialize();
    container->unlock();

    // Zone index 1 is titled "Zone 2".
    EXPECT_EQ(part<QGroupBox>(page.get(), "base")->title(), QStringLiteral("Zone 2"));
    const struct {
        const char *box;
        const char *first;
        const char *last;
        const char *key;
    } lists[] = {
        {"bankMsb", "0", "127", "1|PATCH_ETC_MULTIFUNCKEY_KEYSETTING_INDEX2|0"},
        {"bankLsb", "0", "127", "1|PATCH_ETC_MULTIFUNCKEY_KEYSETTING_INDEX1|0"},
        {"programNumber", "1", "128", "1|PATCH_ETC_MULTIFUNCKEY_KEYSETTING_INDEX3|0"},
    };
    // Each list has 128 items. Bank MSB and LSB show 0–127, while the program list shows 1–128 for
    // raw 0–127.
    for (const auto &l : lists) {
        auto *box = part<LookupComboBox>(page.get(), l.box);
        ASSERT_EQ(box->count(), 128) << l.box;
        EXPECT_EQ(box->itemText(0), QString::fromLatin1(l.first)) << l.box;
        EXPECT_EQ(box->itemText(127), QString::fromLatin1(l.last)) << l.box;
        // Raw 0 shows the first item; the last item stores raw 127.
        storeQuietly({{QString::fromLatin1(l.key), QString::fromLatin1(l.first)}});
        EXPECT_EQ(container->getDataAsPsValue(QString::fromLatin1(l.key)), 0u) << l.box;
        EXPECT_EQ(box->currentText(), QString::fromLatin1(l.first)) << l.box;
        box->setCurrentIndex(127);
        EXPECT_EQ(data(QString::fromLatin1(l.key)), QString::fromLatin1(l.last)) << l.box;
        EXPECT_EQ(container->getDataAsPsValue(QString::fromLatin1(l.key)), 127u) << l.box;
    }
    // The mixer writes 4 into block 1's flags and leaves zone 0's key absent.
    sw("mixer")->click();
    EXPECT_EQ(container->getDataAsPsValue(flagsKey(1)), 4u);
    EXPECT_FALSE(container->existData(flagsKey(0)));
    grab(QStringLiteral("zonemidiout.png"));
}

}  // namespace
