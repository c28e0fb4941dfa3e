// Switches that share one stored value (the drawbar's percussion code, a zone's MIDI-out
// flags, the system settings' performance filter): "Default" on each switch, its undo and
// redo, a reload of one switch and the next press, each with every switch compared with
// the stored value and one parameter message where the page sends one.
#include "pagetesthelpers.h"

#include "catalogue/psids.h"
#include "editor/editorpartsilluminatedswitchbutton.h"
#include "editors/mixer/speceditorwidget.h"
#include "midi/sysex.h"
#include "toneeditor/pages/drawbareditorwidget.h"
#include "toneeditor/pages/patchzonemidioutunitwidget.h"

#include <functional>

#include <gtest/gtest.h>

namespace sharedswitchestest {

namespace PS = kyv::vyro::sysex::PS;
using kyv::ted::gui::EditorPartsIlluminatedSwitchButton;
using kyv::ted::gui::EditorWidgetBase;

// One page whose switches share a value: how it is made, the value, its switches in row
// order and which of them a stored raw value lights.
struct SharedSwitchesPage {
    const char *name;
    std::function<std::unique_ptr<EditorWidgetBase>()> make;
    PS::ParamId id;
    QVector<unsigned short> block;
    QStringList switches;
    std::function<QList<bool>(unsigned int raw)> lit;
};

const SharedSwitchesPage &sharedSwitchesPage(const char *name)
{
    static const SharedSwitchesPage pages[] = {
        {"drawbar",
         [] { return std::make_unique<kyv::ted::gui::DrawbarEditorWidget>(); },
         kyv::PsId::Drawbar::Percussion,
         {},
         {QStringLiteral("percussion2nd"), QStringLiteral("percussion3rd")},
         // "OFF", "2nd", "3rd", "2nd+3rd"
         [](unsigned int raw) {
             return QList<bool>{raw == 1 || raw == 3, raw == 2 || raw == 3};
         }},
        {"zone MIDI out",
         [] { return std::make_unique<kyv::ted::gui::PatchZoneMidiOutUnitWidget>(); },
         kyv::PsId::Patch::EtcMultifunckeyKeysettingTarget,
         {0},
         {QStringLiteral("mixer"), QStringLiteral("bank"), QStringLiteral("programChange")},
         // Bit 2 the mixer; the mode in bits 0-1: 1 program change, 2 bank select with it.
         [](unsigned int raw) {
             const unsigned int mode = raw & 3;
             return QList<bool>{(raw & 4) != 0, mode == 2, mode == 1 || mode == 2};
         }},
        {"performance filter",
         [] { return std::make_unique<kyv::ted::gui::SpecEditorWidget>(); },
         kyv::PsId::Spec::PatchFilter,
         {},
         {QStringLiteral("performanceFilterStepSequncer"), QStringLiteral("performanceFilterArpeggio"),
          QStringLiteral("performanceFilterPhrase"), QStringLiteral("performanceFilterTempo"),
          QStringLiteral("performanceFilterReverb"), QStringLiteral("performanceFilterChorus"),
          QStringLiteral("performanceFilterEq"), QStringLiteral("performanceFilterLooper"),
          QStringLiteral("performanceFilterMfk")},
         [](unsigned int raw) {
             QList<bool> bits;
             for (int bit = 0; bit < 9; ++bit)
                 bits << (((raw >> bit) & 1u) != 0);
             return bits;
         }},
    };
    for (const SharedSwitchesPage &page : pages)
        if (qstrcmp(page.name, name) == 0)
            return page;
    ADD_FAILURE() << "no page " << name;
    return pages[0];
}

class SharedSwitchesTest : public zqtest::EditorKeyboardTest
{
protected:
    void SetUp() override
    {
        EditorKeyboardTest::SetUp();
        kyv::ted::data::PsItemStringTable::s_instance.initialize();
    }
    void TearDown() override
    {
        page.reset();
        EditorKeyboardTest::TearDown();
    }
    // As an editor window builds its page: a container that starts locked, the lists,
    // initialize, then unlocked.
    void build(const SharedSwitchesPage &shown)
    {
        described = &shown;
        page = shown.make();
        container = new kyv::ted::data::PsDataContainer(page->category(), page.get());
        page->setPsData(container);
        page->reloadListItems();
        page->initialize();
        container->unlock();
        clearSent();
    }
    EditorPartsIlluminatedSwitchButton *lamp(const QString &name) const
    {
        auto *found = page->findChild<EditorPartsIlluminatedSwitchButton *>(name);
        EXPECT_NE(found, nullptr) << name.toStdString();
        return found;
    }
    unsigned int storedRaw() const
    {
        return container->getDataAsPsValue(described->id.id, described->block, 0);
    }
    // A value as a received set brings it: kept, not sent, no step.
    void keepQuietly(unsigned int raw)
    {
        container->setData(raw, described->id.id, described->block, 0, false);
    }
    QList<bool> litNow() const
    {
        QList<bool> lit;
        for (const QString &name : described->switches)
            lit << lamp(name)->isOn();
        return lit;
    }
    // The values of the messages for the shared value that reached the keyboard.
    QList<unsigned int> sentValues()
    {
        drain();
        QList<unsigned int> values;
        for (const zqtest::ParamMessage &m : sentParams())
            if (m.is(kyv::vyro::sysex::IPS, described->id.category, described->id.id))
                values << m.value;
        return values;
    }

    const SharedSwitchesPage *described = nullptr;
    std::unique_ptr<EditorWidgetBase> page;
    kyv::ted::data::PsDataContainer *container = nullptr;
};

TEST_F(SharedSwitchesTest, DefaultUndoAndReloadShowEverySwitchAsStored)
{
    // "Default" on a switch sets that switch as the value's default shows it; the others
    // keep what they showed, as an edit of the one switch would.
    const struct {
        const char *page;
        const char *sw;
        unsigned int before;
        unsigned int after;
    } cases[] = {
        // Default "OFF": 2nd+3rd loses only the switch asked.
        {"drawbar", "percussion2nd", 3, 2},
        {"drawbar", "percussion3rd", 3, 1},
        {"drawbar", "percussion2nd", 1, 0},
        // Default 0: the mixer alone; the bank select alone, the program change staying;
        // the program change, which takes the bank select with it.
        {"zone MIDI out", "mixer", 6, 2},
        {"zone MIDI out", "bank", 6, 5},
        {"zone MIDI out", "programChange", 6, 4},
        {"zone MIDI out", "programChange", 5, 4},
        // Default 48 (reverb and chorus on) from 0x1CF, every switch the other way.
        {"performance filter", "performanceFilterStepSequncer", 0x1CF, 0x1CE},
        {"performance filter", "performanceFilterArpeggio", 0x1CF, 0x1CD},
        {"performance filter", "performanceFilterPhrase", 0x1CF, 0x1CB},
        {"performance filter", "performanceFilterTempo", 0x1CF, 0x1C7},
        {"performance filter", "performanceFilterReverb", 0x1CF, 0x1DF},
        {"performance filter", "performanceFilterChorus", 0x1CF, 0x1EF},
        {"performance filter", "performanceFilterEq", 0x1CF, 0x18F},
        {"performance filter", "performanceFilterLooper", 0x1CF, 0x14F},
        {"performance filter", "performanceFilterMfk", 0x1CF, 0x0CF},
    };
    for (const auto &c : cases) {
        const std::string what = std::string(c.page) + " " + c.sw + " from " + std::to_string(c.before);
        SCOPED_TRACE(what);
        const SharedSwitchesPage &shown = sharedSwitchesPage(c.page);
        build(shown);
        keepQuietly(c.before);
        page->reload();
        ASSERT_EQ(litNow(), shown.lit(c.before));
        clearSent();

        pagetest::chooseDefault(lamp(QString::fromLatin1(c.sw)));
        EXPECT_EQ(storedRaw(), c.after);
        EXPECT_EQ(litNow(), shown.lit(c.after));
        EXPECT_EQ(sentValues(), QList<unsigned int>{c.after});

        clearSent();
        page->undoCurrentData();
        EXPECT_EQ(storedRaw(), c.before);
        EXPECT_EQ(litNow(), shown.lit(c.before));
        EXPECT_EQ(sentValues(), QList<unsigned int>{c.before});

        clearSent();
        page->redoCurrentData();
        EXPECT_EQ(storedRaw(), c.after);
        EXPECT_EQ(litNow(), shown.lit(c.after));
        EXPECT_EQ(sentValues(), QList<unsigned int>{c.after});

        // A reload of the one switch shows the whole value again, and sends nothing.
        clearSent();
        keepQuietly(c.before);
        page->reloadSpecificWidget(lamp(QString::fromLatin1(c.sw)));
        EXPECT_EQ(litNow(), shown.lit(c.before));
        EXPECT_TRUE(sentValues().isEmpty());

        // The next press turns the switch the other way from what it shows, and what is
        // stored and sent is what all the switches then show.
        const bool wasOn = lamp(QString::fromLatin1(c.sw))->isOn();
        lamp(QString::fromLatin1(c.sw))->click();
        EXPECT_NE(lamp(QString::fromLatin1(c.sw))->isOn(), wasOn);
        EXPECT_EQ(litNow(), shown.lit(storedRaw()));
        EXPECT_EQ(sentValues(), QList<unsigned int>{storedRaw()});

        // Its undo writes the one value back, once, and shows it in every switch.
        clearSent();
        page->undoCurrentData();
        EXPECT_EQ(storedRaw(), c.before);
        EXPECT_EQ(litNow(), shown.lit(c.before));
        EXPECT_EQ(sentValues(), QList<unsigned int>{c.before});
    }
}

TEST_F(SharedSwitchesTest, AfterDefaultTheNextPressStoresWhatTheSwitchesShow)
{
    // With "2nd+3rd" stored, "Default" on 2nd leaves 3rd lit and stored; pressing 2nd
    // again brings both back.
    build(sharedSwitchesPage("drawbar"));
    keepQuietly(3);
    page->reload();
    pagetest::chooseDefault(lamp(QStringLiteral("percussion2nd")));
    EXPECT_EQ(container->getData(kyv::PsId::Drawbar::Percussion.id, {}, 0), QStringLiteral("3rd"));
    EXPECT_FALSE(lamp(QStringLiteral("percussion2nd"))->isOn());
    EXPECT_TRUE(lamp(QStringLiteral("percussion3rd"))->isOn());
    lamp(QStringLiteral("percussion3rd"))->click();
    EXPECT_EQ(container->getData(kyv::PsId::Drawbar::Percussion.id, {}, 0), QStringLiteral("OFF"));
    lamp(QStringLiteral("percussion2nd"))->click();
    EXPECT_EQ(container->getData(kyv::PsId::Drawbar::Percussion.id, {}, 0), QStringLiteral("2nd"));
    EXPECT_EQ(litNow(), (QList<bool>{true, false}));
}

}  // namespace sharedswitchestest
