// The drawbar page that plays its edits as control changes: one message per edit through
// the communicator (none as parameter messages), nothing for a reload, the undone value
// for an undo, the whole page in binding order, the bar table kept within its positions,
// and the tone page's controls taken in.
#include "pagetesthelpers.h"

#include "ui_drawbareditorwidget.h"

#include "editor/editorpartsdial2.h"
#include "editor/editorpartsilluminatedswitchbutton.h"
#include "editor/editorpartsslider.h"
#include "editor/lookupcombobox.h"
#include "editor/undobuffer.h"
#include "editors/dsp/tonedspeditorwidget.h"
#include "editors/tone/toneeditorwidget.h"
#include "midi/sysex.h"
#include "toneeditor/pages/drawbareditorwidgetforpublish.h"

#include <QDir>
#include <QVBoxLayout>

#include <gtest/gtest.h>

namespace {

using kyv::ted::gui::DrawbarEditorWidgetForPublish;
using kyv::ted::gui::EditorPartsIlluminatedSwitchButton;
using kyv::ted::gui::EditorPartsMixin;
using kyv::ted::gui::EditorPartsSlider;

// Fixture for the drawbar page that plays edits as control changes; tests compare played() against
// hex strings of the form "b0 <controller> <value>".
class DrawbarPublishTest : public pagetest::PageTest<DrawbarEditorWidgetForPublish>
{
public:
    // The edits of a table of cases reach the parts through this.
    template<class T> T *part(const char *name) const
    {
        T *found = page->findChild<T *>(QString::fromLatin1(name));
        EXPECT_NE(found, nullptr) << name;
        return found;
    }

protected:
    // The control changes the keyboard received since the last clear.
    QStringList played()
    {
        // drain() runs before the sent list is read; tests call clearSent() before each edit so
        // that only that edit's messages are counted.
        drain();
        return sentChannelMessages();
    }
};

TEST_F(DrawbarPublishTest, EachEditPlaysOneControlChangeAndSendsNoParameter)
{
    build();
    EXPECT_EQ(container->sendEnableCount(), -1);
    // Each case is one edit, the one control change it must play and the key and value it must
    // store.
    const struct {
        const char *what;
        std::function<void(DrawbarPublishTest *)> edit;
        const char *cc;
        const char *stored;  // key and value, or null
        const char *storedValue;
    } cases[] = {
        {"bar 8' pulled out", [](DrawbarPublishTest *t) { t->part<EditorPartsSlider>("bar8")->setValue(8); },
         "b0 48 72", "1|DRAWBAR_BAR_POSITION|0", "8"},
        {"bar 8' pushed in", [](DrawbarPublishTest *t) { t->part<EditorPartsSlider>("bar8")->setValue(0); },
         "b0 48 00", "1|DRAWBAR_BAR_POSITION|0", "0"},
        {"bar 16' halfway", [](DrawbarPublishTest *t) { t->part<EditorPartsSlider>("bar16")->setValue(4); },
         "b0 46 39", "0|DRAWBAR_BAR_POSITION|0", "4"},
        {"bar 1' first step", [](DrawbarPublishTest *t) { t->part<EditorPartsSlider>("bar1")->setValue(1); },
         "b0 4e 0f", "4|DRAWBAR_BAR_POSITION|0", "1"},
        {"bar 5 1/3'", [](DrawbarPublishTest *t) { t->part<EditorPartsSlider>("bar513")->setValue(7); },
         "b0 47 64", "5|DRAWBAR_BAR_POSITION|0", "7"},
        {"type Vintage",
         [](DrawbarPublishTest *t) { t->part<kyv::ted::gui::LookupComboBox>("type")->setCurrentIndex(1); },
         "b0 4f 7f", "|DRAWBAR_TYPE|0", "Vintage"},
        {"percussion 3rd on",
         [](DrawbarPublishTest *t) {
             t->part<EditorPartsIlluminatedSwitchButton>("percussion3rd")->setOnOff(true);
         },
         "b0 55 7f", "|DRAWBAR_PERCUSSION|0", "3rd"},
        {"percussion 2nd on beside 3rd",
         [](DrawbarPublishTest *t) {
             t->part<EditorPartsIlluminatedSwitchButton>("percussion2nd")->setOnOff(true);
         },
         "b0 54 7f", "|DRAWBAR_PERCUSSION|0", "2nd+3rd"},
        {"percussion 3rd off",
         [](DrawbarPublishTest *t) {
             t->part<EditorPartsIlluminatedSwitchButton>("percussion3rd")->setOnOff(false);
         },
         "b0 55 00", "|DRAWBAR_PERCUSSION|0", "2nd"},
        {"key-on click on",
         [](DrawbarPublishTest *t) {
             t->part<EditorPartsIlluminatedSwitchButton>("keyOnClick")->setOnOff(true);
         },
         "b0 57 7f", "|DRAWBAR_KEYON_CLICK|0", "ON"},
        {"vibrato rate",
         [](DrawbarPublishTest *t) {
             t->part<kyv::ted::gui::EditorPartsDial2>("vibratoRate")->setValue(100);
         },
         "b0 59 64", "|DRAWBAR_VIBRATO_RATE|0", "100"},
    };
    // The cases share one page and run in order. "percussion 2nd on beside 3rd" stores "2nd+3rd"
    // only because the case before turned the 3rd on, yet it plays only the 2nd's controller 0x54.
    for (const auto &c : cases) {
        clearSent();
        c.edit(this);
        EXPECT_EQ(played(), QStringList{QString::fromLatin1(c.cc)}) << c.what;
        // Zero IPS messages means that no edit goes out as a parameter message.
        EXPECT_EQ(sentWithAction(kyv::vyro::sysex::IPS), 0) << c.what;
        EXPECT_EQ(data(QString::fromLatin1(c.stored)), QString::fromLatin1(c.storedValue)) << c.what;
    }
}

// During a drag each value change plays its own control change and the release adds none: bar8
// through 1 to 4 plays 15, 29, 43 and 57. The whole drag is still one undo step.
TEST_F(DrawbarPublishTest, ADragPlaysOneControlChangePerChangeAndNoneAtTheRelease)
{
    build();
    const struct {
        const char *part;
        QList<int> values;
        QStringList cc;
    } cases[] = {
        {"bar8", {1, 2, 3, 4}, {"b0 48 0f", "b0 48 1d", "b0 48 2b", "b0 48 39"}},
        {"vibratoRate", {10, 11, 12}, {"b0 59 0a", "b0 59 0b", "b0 59 0c"}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.part);
        auto *slider = part<QAbstractSlider>(c.part);
        // The undo count before the drag is the base for the one-step check at the end.
        const int steps = page->getCurrentUndoBuffer()->count();
        clearSent();
        // Pressed, moved through the values and released, as a mouse drag does.
        if (auto *dial = dynamic_cast<kyv::ted::gui::EditorPartsDial2 *>(slider))
            dial->performSliderPress();
        else
            slider->setSliderDown(true);
        for (int value : c.values)
            slider->setValue(value);
        if (auto *dial = dynamic_cast<kyv::ted::gui::EditorPartsDial2 *>(slider))
            dial->performSliderRelease();
        else
            slider->setSliderDown(false);
        EXPECT_EQ(played(), c.cc);
        EXPECT_EQ(page->getCurrentUndoBuffer()->count(), steps + 1) << "the drag is one step";
    }
}

// Each case first moves the part away from its default, so that choosing the default changes the
// stored value and must play exactly one control change.
TEST_F(DrawbarPublishTest, DefaultStoresAndPlaysTheDefaultOnce)
{
    build();
    const struct {
        const char *part;
        std::function<void(DrawbarPublishTest *)> edit;
        const char *key;
        const char *stored;
        const char *cc;
    } cases[] = {
        {"bar8", [](DrawbarPublishTest *t) { t->part<EditorPartsSlider>("bar8")->setValue(5); },
         "1|DRAWBAR_BAR_POSITION|0", "0", "b0 48 00"},
        {"vibratoDepth",
         [](DrawbarPublishTest *t) {
             t->part<kyv::ted::gui::EditorPartsDial2>("vibratoDepth")->setValue(90);
         },
         "|DRAWBAR_VIBRATO_DEPTH|0", "0", "b0 5a 00"},
        {"type",
         [](DrawbarPublishTest *t) { t->part<kyv::ted::gui::LookupComboBox>("type")->setCurrentIndex(1); },
         "|DRAWBAR_TYPE|0", "Sine", "b0 4f 00"},
        {"keyOnClick",
         [](DrawbarPublishTest *t) {
             t->part<EditorPartsIlluminatedSwitchButton>("keyOnClick")->setOnOff(true);
         },
         "|DRAWBAR_KEYON_CLICK|0", "OFF", "b0 57 00"},
        // Only the switch asked takes its default; the other keeps its state and is not
        // played again.
        {"percussion3rd",
         [](DrawbarPublishTest *t) {
             t->part<EditorPartsIlluminatedSwitchButton>("percussion2nd")->setOnOff(true);
             t->part<EditorPartsIlluminatedSwitchButton>("percussion3rd")->setOnOff(true);
         },
         "|DRAWBAR_PERCUSSION|0", "2nd", "b0 55 00"},
    };
    for (const auto &c : cases) {
        c.edit(this);
        // The clear comes after the edit, so that only the messages of the default are checked.
        clearSent();
        // chooseDefault takes the part as an EditorPartsMixin, so the QWidget found by name is
        // cast across to it.
        pagetest::chooseDefault(dynamic_cast<EditorPartsMixin *>(part<QWidget>(c.part)));
        EXPECT_EQ(data(QString::fromLatin1(c.key)), QString::fromLatin1(c.stored)) << c.part;
        EXPECT_EQ(played(), QStringList{QString::fromLatin1(c.cc)}) << c.part;
        EXPECT_EQ(sentWithAction(kyv::vyro::sysex::IPS), 0) << c.part;
    }
}

// bar8 is set to 3 and then to 5, which leaves two undo steps. The undo then plays 0x2b (43), the
// same value as position 3 in a drag, and the redo plays 0x48 (72) for 5.
TEST_F(DrawbarPublishTest, AReloadPlaysNothingAnUndoPlaysWhatItWrites)
{
    build();
    auto *bar8 = part<EditorPartsSlider>("bar8");
    bar8->setValue(3);
    bar8->setValue(5);
    clearSent();

    // storeQuietly changes a value without any edit on the page, so the reload after it has
    // something new to show and still must play nothing.
    storeQuietly({{QStringLiteral("|DRAWBAR_VIBRATO_DEPTH|0"), QStringLiteral("90")}});
    page->reload();
    EXPECT_TRUE(played().isEmpty());

    page->undoCurrentData();
    EXPECT_EQ(bar8->value(), 3);
    EXPECT_EQ(played(), QStringList{QStringLiteral("b0 48 2b")});
    clearSent();
    page->redoCurrentData();
    EXPECT_EQ(played(), QStringList{QStringLiteral("b0 48 48")});
    EXPECT_EQ(sentWithAction(kyv::vyro::sysex::IPS), 0);

    // An undo of one percussion switch plays that switch; the other, shown again with
    // it, is not played.
    part<EditorPartsIlluminatedSwitchButton>("percussion2nd")->setOnOff(true);
    part<EditorPartsIlluminatedSwitchButton>("percussion3rd")->setOnOff(true);
    clearSent();
    // The undo takes back only the 3rd switch: the stored value goes back to "2nd" and only
    // controller 0x55 plays, with 00.
    page->undoCurrentData();
    EXPECT_EQ(data(QStringLiteral("|DRAWBAR_PERCUSSION|0")), QStringLiteral("2nd"));
    EXPECT_EQ(played(), QStringList{QStringLiteral("b0 55 00")});

    // Locked by anything but an undo, the page plays nothing.
    clearSent();
    // While the container is locked, a direct sendCcByParts plays nothing; it is unlocked again
    // before played() is read.
    container->lock();
    page->sendCcByParts(bar8, QStringLiteral("8"));
    container->unlock();
    EXPECT_TRUE(played().isEmpty());
}

// Bar positions past 8, up to 65535, all play 0x72, the same value as position 8; the vibrato
// depth at 200 is held to 0x7f (127).
TEST_F(DrawbarPublishTest, AValuePastTheBarTableOrAControllersRangeIsClamped)
{
    build();
    const struct {
        const char *part;
        const char *key;
        const char *stored;
        const char *cc;
    } cases[] = {
        {"bar8", "1|DRAWBAR_BAR_POSITION|0", "12", "b0 48 72"},
        {"bar16", "0|DRAWBAR_BAR_POSITION|0", "9", "b0 46 72"},
        {"bar16", "0|DRAWBAR_BAR_POSITION|0", "65535", "b0 46 72"},
        {"vibratoDepth", "|DRAWBAR_VIBRATO_DEPTH|0", "200", "b0 5a 7f"},
    };
    for (const auto &c : cases) {
        clearSent();
        // A value a file brought in, played as it stands.
        page->sendCcByParts(dynamic_cast<EditorPartsMixin *>(part<QWidget>(c.part)),
                            QString::fromLatin1(c.stored));
        EXPECT_EQ(played(), QStringList{QString::fromLatin1(c.cc)}) << c.part << " " << c.stored;
    }
}

// A full send plays all 17 controllers. The bars come from 78 down to 73, then 71, 72 and 70; then
// 89 and 90, 84 to 88, and 79 comes last.
TEST_F(DrawbarPublishTest, SendingThePagePlaysSeventeenControllersInBindingOrder)
{
    build();
    // The page must report that it does its own send of all data for publishing.
    EXPECT_TRUE(page->isUniqueSendAllDataToUserForPublish());
    part<EditorPartsSlider>("bar4")->setValue(6);
    part<EditorPartsIlluminatedSwitchButton>("percussion2nd")->setOnOff(true);
    part<kyv::ted::gui::EditorPartsDial2>("percussionDecayTime")->setValue(33);
    clearSent();

    page->sendAllDataToUserForPublish();
    const QStringList messages = played();
    ASSERT_EQ(messages.size(), 17);
    QList<int> controllers;
    for (const QString &m : messages) {
        // Each message splits into three hex byte strings; the first must be b0, and the second is
        // read in base 16 as the controller number.
        const QStringList bytes = m.split(QLatin1Char(' '));
        ASSERT_EQ(bytes.size(), 3) << m.toStdString();
        EXPECT_EQ(bytes.at(0), QStringLiteral("b0"));
        controllers.append(bytes.at(1).toInt(nullptr, 16));
    }
    EXPECT_EQ(controllers, (QList<int>{78, 77, 76, 75, 74, 73, 71, 72, 70, 89, 90, 84, 85, 86, 87, 88, 79}));
    // bar4 at 6 plays 0x56 (86), and the decay time of 33 goes out unscaled as 0x21.
    EXPECT_EQ(messages.at(5), QStringLiteral("b0 49 56"));  // 4' at position 6
    EXPECT_EQ(messages.at(11), QStringLiteral("b0 54 7f"));  // 2nd percussion on
    EXPECT_EQ(messages.at(12), QStringLiteral("b0 55 00"));  // 3rd off
    EXPECT_EQ(messages.at(13), QStringLiteral("b0 56 21"));  // decay time as it stands
    EXPECT_EQ(sentWithAction(kyv::vyro::sysex::IPS), 0);
}

TEST_F(DrawbarPublishTest, TheTonePagesCommonAndRotaryControlsMoveIn)
{
    build();
    // Asking qt_metacast for the mixin by class name must give the same pointer as a static_cast
    // of the page, so callers that know only the class name reach the same object.
    void *cast = page->qt_metacast("TimbreEditorWidgetForPublishMixin");
    ASSERT_EQ(cast, static_cast<kyv::ted::gui::TimbreEditorWidgetForPublishMixin *>(page.get()));

    kyv::ted::gui::ToneEditorWidget tone;
    QWidget *rotary = tone.dspEditor()->findChild<QWidget *>(QStringLiteral("rotaryGroupBox"));
    ASSERT_NE(rotary, nullptr);
    // After the assignment, the tone page's commonBase sits under toneBase and its rotary group
    // sits under rotSwBase. Each holder has a zero-margin vertical layout with exactly one item.
    static_cast<kyv::ted::gui::TimbreEditorWidgetForPublishMixin *>(cast)->assignToneEditorWidget(&tone);
    for (const char *holder : {"toneBase", "rotSwBase"}) {
        auto *column = qobject_cast<QVBoxLayout *>(part<QWidget>(holder)->layout());
        ASSERT_NE(column, nullptr) << holder;
        EXPECT_EQ(column->contentsMargins(), QMargins(0, 0, 0, 0)) << holder;
        EXPECT_EQ(column->count(), 1) << holder;
    }
    EXPECT_TRUE(part<QWidget>("toneBase")->isAncestorOf(tone.commonBase()));
    EXPECT_TRUE(part<QWidget>("rotSwBase")->isAncestorOf(rotary));

    // A screenshot is saved only when ZQ_GRAB_DIR is set; both pages are reloaded and shown first,
    // so the image holds stored values.
    const QString folder = qEnvironmentVariable("ZQ_GRAB_DIR");
    if (!folder.isEmpty()) {
        page->reload();
        tone.reload();
        page->show();
        EXPECT_TRUE(page->grab().save(QDir(folder).filePath(QStringLiteral("drawbarpublish.png"))));
    }
    // The tone page goes first: its controls go back to it.
    tone.commonBase()->setParent(&tone);
    // The rotary group goes back to the DSP editor it was found in, not to the tone page itself.
    rotary->setParent(tone.dspEditor());
}

}  // namespace
