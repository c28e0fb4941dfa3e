// The piano page: the blocks of its layers and splits, the layer enable switch and the
// key names of the layer's key selector.
#include "pagetesthelpers.h"

#include "ui_pianolayerwidget.h"

#include "editor/editorpartscheckbox.h"
#include "editor/simplefader.h"
#include "toneeditor/pages/pianoeditorwidget.h"
#include "toneeditor/pages/pianolayerwidget.h"
#include "toneeditor/pages/pianosplitwidget.h"

#include <QComboBox>
#include <QGroupBox>
#include <QSignalSpy>

#include <gtest/gtest.h>

namespace {

using kyv::ted::gui::PianoEditorWidget;
using kyv::ted::gui::PianoLayerWidget;
using kyv::ted::gui::PianoSplitWidget;
using kyv::ted::gui::SimpleFader;

// Fixture for the piano page, with lookups for layers and splits and a diff of the stored data.
class PianoPageTest : public pagetest::PageTest<PianoEditorWidget>
{
protected:
    // Matches on the layer's own number, not on child order. When no layer matches, it records a
    // failure and returns null.
    PianoLayerWidget *layer(int n) const
    {
        const QList<PianoLayerWidget *> layers = page->findChildren<PianoLayerWidget *>();
        for (PianoLayerWidget *l : layers)
            if (l->layer() == n)
                return l;
        ADD_FAILURE() << "no layer " << n;
        return nullptr;
    }
    // Expects four splits inside the layer and returns the nth in findChildren order, or null when
    // out of range.
    PianoSplitWidget *split(int layerNumber, int n) const
    {
        const QList<PianoSplitWidget *> splits = layer(layerNumber)->findChildren<PianoSplitWidget *>();
        EXPECT_EQ(splits.size(), 4);
        return splits.value(n);
    }
    // Compares the container's data before and after the edit. Only keys present afterwards are
    // reported, and a new key counts when its value differs from the empty string.
    QStringList keysChangedBy(const std::function<void()> &edit)
    {
        const QMap<QString, QString> before = container->data();
        edit();
        QStringList changed;
        const QMap<QString, QString> after = container->data();
        for (auto it = after.cbegin(); it != after.cend(); ++it)
            if (before.value(it.key()) != it.value())
                changed.append(it.key());
        return changed;
    }
};

// In the split keys, the block begins with layer 1 and ends with split 2. Each fader edit must
// change exactly that one key.
TEST_F(PianoPageTest, SplitPartsWriteTheirLayerAndSplitBlocks)
{
    build();
    struct Case {
        const char *fader;
        quint64 value;
        const char *key;
    };
    const Case cases[] = {
        {"splitLevel", 200, "1:0:2|PIANO_PIANO_LAYER_KEY_SPLITS_PIANO_SPLITS_LEVEL|0"},
        {"velocityRangeTop", 60, "1:0:2|PIANO_PIANO_LAYER_KEY_SPLITS_PIANO_SPLITS_RANGE_TOP|0"},
    };
    for (const Case &c : cases) {
        auto *fader = split(1, 2)->findChild<SimpleFader *>(QString::fromLatin1(c.fader));
        ASSERT_NE(fader, nullptr) << c.fader;
        const QStringList changed = keysChangedBy([&] { fader->setValue(c.value); });
        EXPECT_EQ(changed, QStringList{QString::fromLatin1(c.key)}) << c.fader;
        EXPECT_EQ(data(QString::fromLatin1(c.key)), QString::number(c.value)) << c.fader;
    }
    // Layer 0's split 2 kept its defaults.
    EXPECT_FALSE(
        container->existData(QStringLiteral("0:0:2|PIANO_PIANO_LAYER_KEY_SPLITS_PIANO_SPLITS_LEVEL|0")));
    // A layer part writes the layer's block only.
    auto *volume = layer(1)->findChild<SimpleFader *>(QStringLiteral("layerVolume"));
    EXPECT_EQ(keysChangedBy([&] { volume->setValue(10); }),
              QStringList{QStringLiteral("1|PIANO_PIANO_LAYER_VOLUME|0")});
}

// Key names follow octave = key/12 − 1, with sharps for C# and F# and flats for Eb, Ab and Bb. For
// example, 61 gives 5 − 1 = 4 and remainder 1, which is "C#4", and 127 gives "G9".
TEST_F(PianoPageTest, KeySelectorNamesEveryKey)
{
    build();
    auto *keys = layer(0)->findChild<QComboBox *>(QStringLiteral("keySelectComboBox"));
    ASSERT_NE(keys, nullptr);
    ASSERT_EQ(keys->count(), 128);
    const struct {
        int key;
        const char *name;
    } cases[] = {{0, "C-1"}, {1, "C#-1"}, {3, "Eb-1"}, {8, "Ab-1"}, {11, "B-1"}, {12, "C0"},
                 {60, "C4"}, {61, "C#4"}, {63, "Eb4"}, {66, "F#4"}, {70, "Bb4"}, {127, "G9"}};
    for (const auto &c : cases)
        EXPECT_EQ(keys->itemText(c.key), QString::fromLatin1(c.name)) << c.key;
    // Choosing a key stores nothing.
    EXPECT_TRUE(keysChangedBy([&] { keys->setCurrentIndex(60); }).isEmpty());
}

// Layer boxes are titled from layer 0. Unchecking layer 0 stores "0" and disables that layer's box
// and its split 3.
TEST_F(PianoPageTest, LayerEnableEnablesItsLayerBoxOnly)
{
    build();
    auto *box0 = layer(0)->findChild<QGroupBox *>(QStringLiteral("layerGroupBox"));
    auto *box1 = layer(1)->findChild<QGroupBox *>(QStringLiteral("layerGroupBox"));
    auto *enable0 = layer(0)->findChild<kyv::ted::gui::EditorPartsCheckBox *>(QStringLiteral("layerEnable"));
    EXPECT_EQ(box0->title(), QStringLiteral("Layer 0"));
    EXPECT_EQ(box1->title(), QStringLiteral("Layer 1"));

    // A reload that finds the layers enabled enables both boxes.
    QMap<QString, QString> values = container->data();
    values.insert(QStringLiteral("0|PIANO_PIANO_LAYER_ENABLE|0"), QStringLiteral("1"));
    values.insert(QStringLiteral("1|PIANO_PIANO_LAYER_ENABLE|0"), QStringLiteral("1"));
    container->setDumpedDataWithChangedSignal(values);
    page->reload();
    EXPECT_TRUE(enable0->isChecked());
    EXPECT_TRUE(box0->isEnabled());
    EXPECT_TRUE(box1->isEnabled());

    enable0->setChecked(false);
    EXPECT_EQ(data(QStringLiteral("0|PIANO_PIANO_LAYER_ENABLE|0")), QStringLiteral("0"));
    EXPECT_FALSE(box0->isEnabled());
    EXPECT_FALSE(split(0, 3)->isEnabledTo(page.get()));
    // The enable checkbox stays usable while its layer's box is disabled, and layer 1 with its
    // split is left enabled.
    EXPECT_TRUE(enable0->isEnabled());
    EXPECT_TRUE(box1->isEnabled());
    EXPECT_TRUE(split(1, 3)->isEnabledTo(page.get()));
}

// Triggers every action on every child widget of the page. The request signal must still never be
// emitted.
TEST_F(PianoPageTest, NeverAsksForAnotherEditor)
{
    build();
    QSignalSpy other(page.get(), &PianoEditorWidget::otherEditorRequired);
    for (QWidget *w : page->findChildren<QWidget *>())
        for (QAction *action : w->actions())
            action->trigger();
    EXPECT_EQ(other.count(), 0);
}

}  // namespace
