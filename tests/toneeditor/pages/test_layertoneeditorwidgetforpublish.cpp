// The embeddable layer-tone page: its tabs and sync buttons, the model's split list read
// once per process, the wave box that edits the split UI number with its fallbacks, the
// common tab and the cast by the timbre-page mixin's name.
#include "pagetesthelpers.h"

#include "ui_layertoneeditorwidget.h"

#include "base/keyboardinfo.h"
#include "base/mx851info.h"
#include "base/mx852info.h"
#include "catalogue/psids.h"
#include "editor/editorpartsdial2.h"
#include "editor/partssyncbutton.h"
#include "editor/pslookupcombobox.h"
#include "editors/tone/toneeditorwidget.h"
#include "toneeditor/pages/layertoneeditorwidgetforpublish.h"
#include "toneeditor/pages/layertoneoscunitwidget.h"
#include "ui/detachabletabwidget.h"

#include <QBuffer>
#include <QDir>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QTabBar>

#include <gtest/gtest.h>

namespace {

using kyv::ted::gui::EditorPartsDial2;
using kyv::ted::gui::LayerToneEditorWidgetForPublish;
using kyv::ted::gui::LayerToneSplitList;
using kyv::ted::gui::LayerToneSplitRow;
using kyv::ted::gui::PsLookupComboBox;

// sm_nowKeyboard is a static, so every test starts on the mx852 model and is put back to it
// afterwards. One test switches to mx851, and later tests would otherwise build against that
// model.
class LayerTonePublishTest : public pagetest::PageTest<LayerToneEditorWidgetForPublish>
{
protected:
    void SetUp() override
    {
        PageTest::SetUp();
        kyv::vyro::data::KeyboardInfo::sm_nowKeyboard = kyv::vyro::data::mx852Info();
    }
    void TearDown() override
    {
        kyv::vyro::data::KeyboardInfo::sm_nowKeyboard = kyv::vyro::data::mx852Info();
        PageTest::TearDown();
    }
    template<class T> T *part(int osc, const char *name) const
    {
        // The unit's controls live on its tab now.
        T *found = page->oscUnits().value(osc)->contentsWidget()->findChild<T *>(QString::fromLatin1(name));
        EXPECT_NE(found, nullptr) << name;
        return found;
    }
    PsLookupComboBox *wave(int osc) const { return part<PsLookupComboBox>(osc, "splitNumber"); }
    static QString key(int osc, const char *name)
    {
        return QStringLiteral("%1|LAYERTONE_OSC_%2|0").arg(osc).arg(QLatin1String(name));
    }
};

// The six layer tabs, then ETC and Common, are each checked for their title, the button on their
// right side and the widget they hold.
TEST_F(LayerTonePublishTest, LayersEtcAndCommonOnTabsWithOneSyncButtonPerLayer)
{
    build();
    kyv::vyro::gui::DetachableTabWidget *tabs = page->tabWidget();
    ASSERT_NE(tabs, nullptr);
    EXPECT_EQ(tabs->property("ID").toString(), QStringLiteral("VornLayerEdit"));
    QStringList titles;
    for (int i = 0; i < tabs->count(); ++i)
        titles.append(tabs->tabText(i));
    EXPECT_EQ(
        titles,
        (QStringList{"Layer 1", "Layer 2", "Layer 3", "Layer 4", "Layer 5", "Layer 6", "ETC", "Common"}));

    const QList<kyv::ted::gui::PartsSyncButton *> buttons = page->syncButtons();
    ASSERT_EQ(buttons.size(), 6);
    for (int i = 0; i < tabs->count(); ++i) {
        QWidget *button = tabs->tabBar()->tabButton(i, QTabBar::RightSide);
        if (i < 6) {
            EXPECT_EQ(button, buttons.at(i)) << i;
            // Each button's group is its layer index as text, "0" to "5", and all start switched
            // off.
            EXPECT_EQ(buttons.at(i)->group(), QString::number(i));
            EXPECT_FALSE(buttons.at(i)->isOn()) << i;
            // Each layer's controls sit on its own tab.
            EXPECT_TRUE(tabs->widget(i)->isAncestorOf(page->oscUnits().at(i)->contentsWidget())) << i;
        } else {
            // Only the six layer tabs carry a sync button; ETC and Common have none.
            EXPECT_EQ(button, nullptr) << i;
        }
    }
    EXPECT_TRUE(tabs->widget(6)->isAncestorOf(page->findChild<QWidget *>(QStringLiteral("etcWidget"))));
    EXPECT_EQ(tabs->widget(7), page->commonPage());
    EXPECT_FALSE(page->findChild<QWidget *>(QStringLiteral("root"))->isVisibleTo(page.get()));

    // "Sync All On" from any button's menu switches all six.
    ASSERT_TRUE(QMetaObject::invokeMethod(buttons.at(4), "syncAllOn"));
    for (auto *button : buttons)
        EXPECT_TRUE(button->isOn());
    ASSERT_TRUE(QMetaObject::invokeMethod(buttons.at(0), "syncAllOff"));
    for (auto *button : buttons)
        EXPECT_FALSE(button->isOn());
}

// Layers 0 and 2 are synced, so a turn on either one writes and shows the same value on both,
// while layers 1, 3, 4 and 5 never gain a key.
TEST_F(LayerTonePublishTest, SyncedLayersFollowEachOtherOthersStay)
{
    build();
    const QList<kyv::ted::gui::PartsSyncButton *> buttons = page->syncButtons();
    buttons.at(0)->setOnOff(true);
    buttons.at(2)->setOnOff(true);
    const struct {
        int turned;
        int value;
    } cases[] = {{0, 40}, {2, 90}};
    for (const auto &c : cases) {
        part<EditorPartsDial2>(c.turned, "cutoffOffset")->setValue(c.value);
        for (int osc = 0; osc < 6; ++osc) {
            const bool synced = osc == 0 || osc == 2;
            if (synced) {
                EXPECT_EQ(data(key(osc, "CUTOFF_OFFSET")), QString::number(c.value)) << osc;
                EXPECT_EQ(part<EditorPartsDial2>(osc, "cutoffOffset")->value(), c.value) << osc;
            } else {
                EXPECT_FALSE(container->existData(key(osc, "CUTOFF_OFFSET"))) << osc;
            }
        }
    }
    // Switching a sync button is no step of its own: one undo takes the last turn back.
    page->undoCurrentData();
    // Both layers return to 40, so the mirrored write to layer 0 belongs to the same undo step as
    // the turn on layer 2.
    EXPECT_EQ(data(key(0, "CUTOFF_OFFSET")), QStringLiteral("40"));
    EXPECT_EQ(data(key(2, "CUTOFF_OFFSET")), QStringLiteral("40"));
}

TEST_F(LayerTonePublishTest, TheWaveBoxOffersTheModelsSplitListByUiNumber)
{
    build();
    // The committed list of the connectable model: 607 rows, UI numbers 781 to 1387.
    ASSERT_EQ(LayerToneSplitList::uiNumbers().size(), 607);
    EXPECT_EQ(LayerToneSplitList::names().size(), 607);
    EXPECT_EQ(LayerToneSplitList::uiNumbers().first(), 781u);
    EXPECT_EQ(LayerToneSplitList::uiNumbers().last(), 1387u);
    // The first and last oscillators both offer the full list, with row 0's name first.
    for (int osc : {0, 5}) {
        EXPECT_EQ(wave(osc)->count(), 607) << osc;
        EXPECT_EQ(wave(osc)->itemText(0), LayerToneSplitList::names().first()) << osc;
    }

    // Choosing the first stores its name as the UI number of that oscillator only.
    wave(3)->setCurrentIndex(1);
    wave(3)->setCurrentIndex(0);
    EXPECT_EQ(data(key(3, "SPLIT_UI_NUMBER")), LayerToneSplitList::names().first());
    // The stored text is the row's name, while its numeric value is that row's UI number, 781. The
    // actual split number is not written, and neither is any other oscillator.
    EXPECT_EQ(container->getDataAsPsValue(key(3, "SPLIT_UI_NUMBER")), 781u);
    EXPECT_FALSE(container->existData(key(3, "SPLIT_NUMBER")));
    EXPECT_FALSE(container->existData(key(2, "SPLIT_UI_NUMBER")));
}

TEST_F(LayerTonePublishTest, AnUnlistedUiNumberShowsTheSplitOfTheActualNumber)
{
    build();
    // Actual 7 is played by two rows; the first of them stands for it.
    const qint64 firstOfSeven = LayerToneSplitList::uiNumberOf(7);
    // uiNumberOf returns the first row that plays an actual number, here 781 for 7, and −1 for a
    // number that no row plays.
    ASSERT_EQ(firstOfSeven, 781);
    EXPECT_EQ(LayerToneSplitList::uiNumberOf(100000), -1);
    const QStringList &names = LayerToneSplitList::names();
    const QList<unsigned int> &numbers = LayerToneSplitList::uiNumbers();
    const QString nameOf1000 = names.at(numbers.indexOf(1000u));
    // actualNumbers is keyed by UI number, so this is the actual number that row 1000 plays.
    const unsigned int actualOf1000 = LayerToneSplitList::actualNumbers().value(1000u);

    const struct {
        const char *what;
        QString storedUi;
        QString storedActual;
        // A listed name is shown as it stands. Otherwise the shown row comes from the stored
        // actual number through uiNumberOf, falling back to the first row. Name matching is
        // case-sensitive, so the upper-cased name counts as unlisted.
        QString shown;
    } cases[] = {
        {"listed name", nameOf1000, QStringLiteral("300"), nameOf1000},
        {"unlisted, actual of a row", QStringLiteral("Gone"), QString::number(actualOf1000),
         names.at(numbers.indexOf(unsigned(LayerToneSplitList::uiNumberOf(actualOf1000))))},
        {"unlisted, shared actual", QStringLiteral("Gone"), QStringLiteral("7"), names.first()},
        {"unlisted, actual no row plays", QStringLiteral("Gone"), QStringLiteral("5000"), names.first()},
        {"a name in another case", nameOf1000.toUpper(), QStringLiteral("5000"), names.first()},
    };
    for (const auto &c : cases) {
        // Moving the box to row 10 before each load makes every expected display a change of row.
        wave(1)->setCurrentIndex(10);
        clearSent();
        storeQuietly({{key(1, "SPLIT_UI_NUMBER"), c.storedUi}, {key(1, "SPLIT_NUMBER"), c.storedActual}});
        EXPECT_EQ(wave(1)->currentText(), c.shown) << c.what;
        // A reload shows the replacement without storing it.
        EXPECT_EQ(data(key(1, "SPLIT_UI_NUMBER")), c.storedUi) << c.what;
        EXPECT_EQ(data(key(1, "SPLIT_NUMBER")), c.storedActual) << c.what;
        EXPECT_EQ(sendCount(), 0) << c.what;
    }
}

TEST_F(LayerTonePublishTest, TheListIsReadOnceAndKeptWhenTheModelChanges)
{
    build();
    const QStringList first = LayerToneSplitList::names();
    ASSERT_EQ(first.size(), 607);
    // The other model's list has 789 rows; a page built after the change keeps the first.
    kyv::vyro::data::KeyboardInfo::sm_nowKeyboard = kyv::vyro::data::mx851Info();
    // The second page gets its own container and is set up by hand in the order setPsData,
    // reloadListItems, initialize, after the model has already changed.
    kyv::ted::data::PsDataContainer secondData(kyv::vyro::sysex::PS::LayerTone);
    LayerToneEditorWidgetForPublish second;
    second.setPsData(&secondData);
    second.reloadListItems();
    second.initialize();
    // The split list is not read again for the new model, so names() and the new page's box still
    // hold the first model's 607 rows.
    EXPECT_EQ(LayerToneSplitList::names(), first);
    EXPECT_EQ(second.oscUnits()
                  .at(0)
                  ->contentsWidget()
                  ->findChild<PsLookupComboBox *>(QStringLiteral("splitNumber"))
                  ->count(),
              607);
}

// Each line is trimmed first and split on tabs. Lines with fewer than three fields are dropped,
// and fields after the third are ignored. Text is read as 8-bit, and a field that is not a number
// reads as 0.
TEST(LayerToneSplitRows, RowsAreReadByTheirFirstThreeFields)
{
    const struct {
        const char *what;
        QByteArray text;
        QList<LayerToneSplitRow> rows;
    } cases[] = {
        {"shipped shape",
         "781\tPiano 1\t7\t0\t0\n782\tPiano 2\t7\t0\t0\n",
         {{781, QStringLiteral("Piano 1"), 7}, {782, QStringLiteral("Piano 2"), 7}}},
        {"short rows skipped", "10\tOnly two\n\n11\tThree\t5\n12\n", {{11, QStringLiteral("Three"), 5}}},
        {"empty fields count", "20\t\t9\n\t\t\n", {{20, QString(), 9}}},
        {"surrounding space trimmed, no final line feed",
         "  30\tStrings\t12\t0\t0  \r\n31\tBrass\t13",
         {{30, QStringLiteral("Strings"), 12}, {31, QStringLiteral("Brass"), 13}}},
        {"8-bit text", "40\tCaf\xe9\t1\n", {{40, QStringLiteral("Caf\u00e9"), 1}}},
        {"not a number", "x\tOdd\ty\n", {{0, QStringLiteral("Odd"), 0}}},
    };
    for (const auto &c : cases) {
        QByteArray text = c.text;
        QBuffer buffer(&text);
        ASSERT_TRUE(buffer.open(QIODevice::ReadOnly));
        const QList<LayerToneSplitRow> rows = LayerToneSplitList::readRows(&buffer);
        ASSERT_EQ(rows.size(), c.rows.size()) << c.what;
        for (qsizetype i = 0; i < rows.size(); ++i) {
            EXPECT_EQ(rows.at(i).uiNumber, c.rows.at(i).uiNumber) << c.what;
            EXPECT_EQ(rows.at(i).name, c.rows.at(i).name) << c.what;
            EXPECT_EQ(rows.at(i).actualNumber, c.rows.at(i).actualNumber) << c.what;
        }
    }
    // A null device yields no rows.
    EXPECT_TRUE(LayerToneSplitList::readRows(nullptr).isEmpty());
}

TEST_F(LayerTonePublishTest, TheCommonTabTakesTheTonePagesCommonControls)
{
    build();
    // A host finds the mixin through the meta-object by its class name.
    void *cast = page->qt_metacast("TimbreEditorWidgetForPublishMixin");
    ASSERT_EQ(cast, static_cast<kyv::ted::gui::TimbreEditorWidgetForPublishMixin *>(page.get()));
    EXPECT_EQ(page->qt_metacast("NoSuchMixin"), nullptr);

    kyv::ted::gui::ToneEditorWidget tone;
    // Assigning the tone page moves its commonBase under the page's Common tab. Both the enclosing
    // group box and the Common tab have zero margins.
    static_cast<kyv::ted::gui::TimbreEditorWidgetForPublishMixin *>(cast)->assignToneEditorWidget(&tone);
    EXPECT_TRUE(page->commonPage()->isAncestorOf(tone.commonBase()));
    auto *group = qobject_cast<QGroupBox *>(tone.commonBase()->parentWidget());
    ASSERT_NE(group, nullptr);
    EXPECT_EQ(group->layout()->contentsMargins(), QMargins(0, 0, 0, 0));
    EXPECT_EQ(page->commonPage()->layout()->contentsMargins(), QMargins(0, 0, 0, 0));

    // Screenshots of the first tab, ETC and Common are saved only when ZQ_GRAB_DIR is set;
    // otherwise this block is skipped.
    const QString folder = qEnvironmentVariable("ZQ_GRAB_DIR");
    if (!folder.isEmpty()) {
        page->reload();
        page->resize(page->sizeHint());
        page->show();
        EXPECT_TRUE(page->grab().save(QDir(folder).filePath(QStringLiteral("layertonepublish.png"))));
        page->tabWidget()->setCurrentIndex(6);
        EXPECT_TRUE(page->grab().save(QDir(folder).filePath(QStringLiteral("layertonepublish-etc.png"))));
        page->tabWidget()->setCurrentIndex(7);
        EXPECT_TRUE(page->grab().save(QDir(folder).filePath(QStringLiteral("layertonepublish-common.png"))));
    }
    // The tone page goes first: its controls go back to it.
    tone.commonBase()->setParent(&tone);
}

}  // namespace
