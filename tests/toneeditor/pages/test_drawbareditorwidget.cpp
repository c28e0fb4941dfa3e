// The drawbar page: the bars' blocks, the percussion switches folded into one value and
// unfolded again, the item lists and the copy groups.
#include "pagetesthelpers.h"

#include "ui_drawbareditorwidget.h"

#include "editor/editorpartsilluminatedswitchbutton.h"
#include "editor/editorpartsslider.h"
#include "editor/lookupcombobox.h"
#include "toneeditor/pages/drawbareditorwidget.h"

#include <QComboBox>

#include <gtest/gtest.h>

namespace {

using kyv::ted::gui::DrawbarEditorWidget;
using kyv::ted::gui::EditorPartsIlluminatedSwitchButton;
using kyv::ted::gui::EditorPartsSlider;

// Fixture for the plain drawbar page; every test calls build() before it touches a part, and
// data() reads the stored text of one key.
class DrawbarPageTest : public pagetest::PageTest<DrawbarEditorWidget>
{
protected:
    // Looks a part up by object name; a missing part is recorded as a failure naming it, but the
    // test goes on with a null pointer.
    template<class T> T *part(const char *name) const
    {
        T *found = page->findChild<T *>(QString::fromLatin1(name));
        EXPECT_NE(found, nullptr) << name;
        return found;
    }
    EditorPartsIlluminatedSwitchButton *second() const
    {
        return part<EditorPartsIlluminatedSwitchButton>("percussion2nd");
    }
    EditorPartsIlluminatedSwitchButton *third() const
    {
        return part<EditorPartsIlluminatedSwitchButton>("percussion3rd");
    }
    // Both percussion switches read and write this one key, block prefix empty and index 0.
    QString percussion() const { return data(QStringLiteral("|DRAWBAR_PERCUSSION|0")); }
};

TEST_F(DrawbarPageTest, PercussionSwitchesStoreTheirPairAsOneValue)
{
    build();
    struct Step {
        const char *sw;
        bool on;
        const char *stored;
    };
    // The steps run in order because each stored value depends on the other switch's state from
    // the step before: 2nd on gives "2nd", 3rd on gives "2nd+3rd", 2nd off leaves "3rd", 3rd off
    // gives "OFF", 3rd on again gives "3rd".
    const Step steps[] = {
        {"percussion2nd", true, "2nd"},  {"percussion3rd", true, "2nd+3rd"}, {"percussion2nd", false, "3rd"},
        {"percussion3rd", false, "OFF"}, {"percussion3rd", true, "3rd"},
    };
    for (const Step &s : steps) {
        part<EditorPartsIlluminatedSwitchButton>(s.sw)->setOnOff(s.on);
        EXPECT_EQ(percussion(), QString::fromLatin1(s.stored)) << s.sw << " " << s.on;
    }
    // Both switches stayed as set: the reload after a store does not unfold a stale value.
    EXPECT_FALSE(second()->isOn());
    // The last stored value, "3rd", must match what the two switches still show.
    EXPECT_TRUE(third()->isOn());
}

TEST_F(DrawbarPageTest, StoredPercussionShowsOnBothSwitches)
{
    build();
    struct Case {
        const char *stored;
        bool second;
        bool third;
    };
    // "4th" is not one of the four folded values, and it must leave both switches off.
    const Case cases[] = {
        {"OFF", false, false},   {"2nd", true, false},  {"3rd", false, true},
        {"2nd+3rd", true, true}, {"4th", false, false},
    };
    for (const Case &c : cases) {
        // Start from the opposite look, so a switch left alone would show.
        second()->setOnOff(!c.second);
        third()->setOnOff(!c.third);
        // A file may hold a value outside the list; it is taken as it stands.
        QMap<QString, QString> values = container->data();
        values.insert(QStringLiteral("|DRAWBAR_PERCUSSION|0"), QString::fromLatin1(c.stored));
        // The whole data map goes back with the one key changed, and the reload that follows
        // unfolds it onto the switches.
        container->setDumpedDataWithChangedSignal(values);
        page->reload();
        EXPECT_EQ(second()->isOn(), c.second) << c.stored;
        EXPECT_EQ(third()->isOn(), c.third) << c.stored;
    }
}

TEST_F(DrawbarPageTest, EachBarWritesItsFootagesBlock)
{
    build();
    // Left to right across the form.
    const struct {
        const char *bar;
        int block;
    } bars[] = {{"bar16", 0}, {"bar513", 5}, {"bar8", 1},   {"bar4", 2}, {"bar223", 6},
                {"bar2", 3},  {"bar135", 7}, {"bar113", 8}, {"bar1", 4}};
    // Values cycle 1 to 8 through value % 8 + 1: after 8 comes 1, so the ninth bar, bar1, gets 1
    // again.
    int value = 1;
    for (const auto &b : bars) {
        part<EditorPartsSlider>(b.bar)->setValue(value);
        // Each bar's key carries its own block number. The block order differs from the form's
        // order: 16', 8', 4', 2' and 1' take blocks 0 to 4, the other four take 5 to 8.
        EXPECT_EQ(data(QStringLiteral("%1|DRAWBAR_BAR_POSITION|0").arg(b.block)), QString::number(value))
            << b.bar;
        value = value % 8 + 1;
    }
    // bar513 held 2 from the loop, and setting the top position 8 must still land in block 5.
    part<EditorPartsSlider>("bar513")->setValue(8);
    EXPECT_EQ(data(QStringLiteral("5|DRAWBAR_BAR_POSITION|0")), QStringLiteral("8"));
}

TEST_F(DrawbarPageTest, SwitchesAndTypeShowTheirLists)
{
    build();
    auto *type = part<kyv::ted::gui::LookupComboBox>("type");
    QStringList items;
    for (int i = 0; i < type->count(); ++i)
        items.append(type->itemText(i));
    // The type list must hold exactly these two items, in this order.
    EXPECT_EQ(items, (QStringList{QStringLiteral("Sine"), QStringLiteral("Vintage")}));

    for (const char *name : {"keyOnClick", "keyOffClick"}) {
        // The stored key is built from the part's name: keyOnClick gives KEYON, any other name
        // gives KEYOFF.
        const QString key =
            QStringLiteral("|DRAWBAR_%1_CLICK|0")
                .arg(QString::fromLatin1(name) == QLatin1String("keyOnClick") ? QStringLiteral("KEYON")
                                                                              : QStringLiteral("KEYOFF"));
        part<EditorPartsIlluminatedSwitchButton>(name)->setOnOff(true);
        EXPECT_EQ(data(key), QStringLiteral("ON")) << name;
        // Beside its text "ON", the key must give 1 as its numeric value.
        EXPECT_EQ(container->getDataAsPsValue(key), 1u) << name;
        part<EditorPartsIlluminatedSwitchButton>(name)->setOnOff(false);
        EXPECT_EQ(data(key), QStringLiteral("OFF")) << name;
    }
}

// Each switch edit is its own undo step. Undoing the 3rd leaves the folded "2nd" and shows it
// again on both switches, and redo restores both.
TEST_F(DrawbarPageTest, UndoOfAPercussionSwitchRestoresThePair)
{
    build();
    second()->setOnOff(true);
    third()->setOnOff(true);
    ASSERT_EQ(percussion(), QStringLiteral("2nd+3rd"));
    page->undoCurrentData();
    EXPECT_EQ(percussion(), QStringLiteral("2nd"));
    EXPECT_TRUE(second()->isOn());
    EXPECT_FALSE(third()->isOn());
    page->redoCurrentData();
    EXPECT_EQ(percussion(), QStringLiteral("2nd+3rd"));
    EXPECT_TRUE(second()->isOn());
    EXPECT_TRUE(third()->isOn());
}

}  // namespace
