// The layer-tone page and its oscillator units: the fine pitch conversion both ways, the
// key and velocity ranges kept in order, the pitch lock of each pair, copying one
// oscillator and the placement of the six.
#include "pagetesthelpers.h"

#include "editor/editorpartsdial2.h"
#include "editor/editorpartsilluminatedswitchbutton.h"
#include "editor/lookupcombobox.h"
#include "toneeditor/pages/layertoneeditorwidget.h"
#include "toneeditor/pages/layertoneoscunitwidget.h"

#include "catalogue/psids.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QScrollArea>

#include <gtest/gtest.h>

namespace {

using kyv::ted::gui::EditorPartsDial2;
using kyv::ted::gui::LayerToneEditorWidget;
using kyv::ted::gui::LayerToneOscUnitWidget;
using kyv::ted::gui::LookupComboBox;

class LayerTonePageTest : public pagetest::PageTest<LayerToneEditorWidget>
{
protected:
    LayerToneOscUnitWidget *unit(int n) const { return page->oscUnits().value(n); }
    template<class T> T *part(int n, const char *name) const
    {
        T *found = unit(n)->findChild<T *>(QString::fromLatin1(name));
        EXPECT_NE(found, nullptr) << name;
        return found;
    }
    QString key(int n, const char *name) const
    {
        return QStringLiteral("%1|LAYERTONE_OSC_%2|0").arg(n).arg(QLatin1String(name));
    }
};

// The stored value is twice the dial's distance from 256, wrapped into 16 bits, with two
// exceptions at the top: dial 511 stores 512, and stored 510 reads back as 511. For example, dial
// 1 gives 2 × (1 − 256) = −510, which wraps to 65536 − 510 = 65026.
TEST_F(LayerTonePageTest, FinePitchStoresAndShowsThroughTheConversion)
{
    build();
    auto *cent = part<EditorPartsDial2>(2, "pitchCent");
    EXPECT_EQ(cent->minimum(), 0);
    EXPECT_EQ(cent->maximum(), 511);
    const struct {
        int dial;
        const char *stored;
    } stores[] = {{0, "65024"}, {256, "0"}, {510, "508"}, {511, "512"}, {1, "65026"}};
    for (const auto &c : stores) {
        cent->setValue(c.dial == 256 ? 255 : 256);  // move away first, so the next is a change
        cent->setValue(c.dial);
        EXPECT_EQ(data(key(2, "PITCH_PITCH_CENT")), QString::fromLatin1(c.stored)) << c.dial;
    }
    const struct {
        const char *stored;
        int dial;
    } shows[] = {{"512", 511}, {"510", 511}, {"0", 256}, {"65024", 0}, {"508", 510}};
    // storeQuietly loads data without a user edit, so this half checks only the conversion back to
    // the dial.
    for (const auto &c : shows) {
        storeQuietly({{key(2, "PITCH_PITCH_CENT"), QString::fromLatin1(c.stored)}});
        EXPECT_EQ(cent->value(), c.dial) << c.stored;
    }
}

TEST_F(LayerTonePageTest, CoarsePitchIsNarrowedToTwoOctaves)
{
    build();
    auto *coarse = part<EditorPartsDial2>(0, "pitchKey");
    EXPECT_EQ(coarse->minimum(), 40);
    EXPECT_EQ(coarse->maximum(), 88);
    // With the offset of 64, the dial's range of 40 to 88 reads as −24 to +24.
    EXPECT_EQ(coarse->displayOffset(), 64);
    // Loaded data outside the narrowed range stays stored until the dial moves.
    storeQuietly({{key(0, "PITCH_PITCH_KEY"), QStringLiteral("30")}});
    // The dial clamps to its minimum for display, but the stored 30 is not rewritten.
    EXPECT_EQ(coarse->value(), 40);
    EXPECT_EQ(data(key(0, "PITCH_PITCH_KEY")), QStringLiteral("30"));
}

// Whichever value the user moves is corrected to one step from the other, and the other is kept.
// For example, velocity high 90 against low 100 becomes 101, and velocity low 30 against high 20
// becomes 19.
TEST_F(LayerTonePageTest, RangesKeepLowBelowHigh)
{
    build();
    auto *keyLow = part<LookupComboBox>(1, "keyRangeLow");
    auto *keyHigh = part<LookupComboBox>(1, "keyRangeHigh");
    auto *velLow = part<EditorPartsDial2>(1, "velocityRangeLow");
    auto *velHigh = part<EditorPartsDial2>(1, "velocityRangeHigh");
    // There is one item per key index from 0 to 127, and the item's index is the value checked
    // against getDataAsPsValue below.
    ASSERT_EQ(keyLow->count(), 128);

    struct Case {
        const char *what;
        int low, high;  // stored before
        bool lowAsked;  // which part the user moves
        int chosen;  // to what
        int shownLow, shownHigh;
        bool keys;
    };
    const Case cases[] = {
        {"key low onto high", 60, 61, true, 61, 60, 61, true},
        {"key high onto low", 60, 61, false, 60, 60, 61, true},
        {"key low below high", 60, 70, true, 65, 65, 70, true},
        {"velocity high below low", 100, 110, false, 90, 100, 101, false},
        {"velocity low above high", 10, 20, true, 30, 19, 20, false},
    };
    // Both tables are indexed by Case::keys, so false picks the velocity id and true the key id.
    const char *lowName[] = {"VELOCITY_RANGE_LOW", "KEY_RANGE_LOW"};
    const char *highName[] = {"VELOCITY_RANGE_HIGH", "KEY_RANGE_HIGH"};
    for (const Case &c : cases) {
        const QString lowKey = key(1, lowName[c.keys]);
        const QString highKey = key(1, highName[c.keys]);
        // Keys are stored as the box's item text and velocities as plain numbers; getDataAsPsValue
        // turns both back into the index or value.
        const QStringList notes = c.keys ? QStringList{keyLow->itemText(c.low), keyHigh->itemText(c.high)}
                                         : QStringList{QString::number(c.low), QString::number(c.high)};
        // The pair is loaded without a user edit so that the next move starts from exactly these
        // bounds.
        storeQuietly({{lowKey, notes[0]}, {highKey, notes[1]}});
        if (c.keys)
            (c.lowAsked ? keyLow : keyHigh)->setCurrentIndex(c.chosen);
        else
            (c.lowAsked ? velLow : velHigh)->setValue(c.chosen);
        const int low = c.keys ? keyLow->currentIndex() : velLow->value();
        const int high = c.keys ? keyHigh->currentIndex() : velHigh->value();
        EXPECT_EQ(low, c.shownLow) << c.what;
        EXPECT_EQ(high, c.shownHigh) << c.what;
        EXPECT_EQ(container->getDataAsPsValue(lowKey), unsigned(c.shownLow)) << c.what;
        EXPECT_EQ(container->getDataAsPsValue(highKey), unsigned(c.shownHigh)) << c.what;
    }
}

// With high at its lowest, no low value stays below it, so both moves must leave data, sends and
// shown values as they were.
TEST_F(LayerTonePageTest, ACorrectionLeavingTheRangeIsRefused)
{
    build();
    auto *keyLow = part<LookupComboBox>(4, "keyRangeLow");
    auto *keyHigh = part<LookupComboBox>(4, "keyRangeHigh");
    auto *velLow = part<EditorPartsDial2>(4, "velocityRangeLow");
    // High keys at the first note, high velocity at 0: no low value fits.
    storeQuietly({{key(4, "KEY_RANGE_LOW"), keyLow->itemText(0)},
                  {key(4, "KEY_RANGE_HIGH"), keyHigh->itemText(0)},
                  {key(4, "VELOCITY_RANGE_LOW"), QStringLiteral("0")},
                  {key(4, "VELOCITY_RANGE_HIGH"), QStringLiteral("0")}});
    // A snapshot is taken and the send count cleared so that any write or send caused by the two
    // moves shows up.
    const QMap<QString, QString> before = container->data();
    clearSent();
    keyLow->setCurrentIndex(5);
    velLow->setValue(5);
    EXPECT_EQ(container->data(), before);
    EXPECT_EQ(sendCount(), 0);
    EXPECT_EQ(keyLow->currentIndex(), 0);
    EXPECT_EQ(keyLow->currentText(), keyLow->itemText(0));
    EXPECT_EQ(velLow->value(), 0);
}

// Only odd units, the second of each pair, show the lock and bind it. The binding uses the
// PitchLock id with an empty block and the pair number as index, so unit 3 writes
// "|LAYERTONE_PITCH_LOCK|1".
TEST_F(LayerTonePageTest, PitchLockSitsOnTheSecondUnitOfEachPair)
{
    build();
    for (int n = 0; n < 6; ++n) {
        auto *lock = part<kyv::ted::gui::EditorPartsIlluminatedSwitchButton>(n, "pitchLock");
        const bool bound = n % 2 == 1;
        EXPECT_EQ(unit(n)->findChild<QWidget *>(QStringLiteral("pitchLockBase"))->isVisibleTo(unit(n)), bound)
            << n;
        const kyv::ted::gui::EditorWidgetBase::PartBinding *row = nullptr;
        // The loop looks for the binding whose part is this unit's lock button; the row stays null
        // for units that do not bind it.
        for (const auto &b : unit(n)->boundParts())
            if (b.row.part == lock)
                row = &b.row;
        ASSERT_EQ(row != nullptr, bound) << n;
        if (row) {
            EXPECT_EQ(row->id.id, kyv::PsId::LayerTone::PitchLock.id) << n;
            EXPECT_TRUE(row->block.isEmpty()) << n;
            EXPECT_EQ(row->index, n / 2) << n;
        }
    }
    // Osc 4 switches element 1.
    part<kyv::ted::gui::EditorPartsIlluminatedSwitchButton>(3, "pitchLock")->setOnOff(true);
    EXPECT_TRUE(container->existData(QStringLiteral("|LAYERTONE_PITCH_LOCK|1")));
    // Unit titles count from 1, so unit 3 is "Osc 4".
    EXPECT_EQ(unit(3)->findChild<QGroupBox *>(QStringLiteral("oscBase"))->title(), QStringLiteral("Osc 4"));

    // An oscillator copy takes the oscillator's block only.
    part<EditorPartsDial2>(1, "pan")->setValue(10);
    ASSERT_TRUE(QMetaObject::invokeMethod(unit(1), "copyOscBlock"));
    // The copy buffer named "Osc" holds only keys of block 1, and pasting onto unit 4 rewrites
    // them to block 4, moving pan 10 to "4|...PAN_OFFSET".
    const auto buffer = page->copyBuffer(QStringLiteral("Osc"));
    EXPECT_FALSE(buffer.isEmpty());
    for (const auto &entry : buffer)
        EXPECT_TRUE(entry.first.startsWith(QLatin1String("1|"))) << entry.first.toStdString();
    ASSERT_TRUE(QMetaObject::invokeMethod(unit(4), "pasteOscBlock"));
    EXPECT_EQ(data(key(4, "PAN_OFFSET")), QStringLiteral("10"));
    EXPECT_EQ(part<EditorPartsDial2>(4, "pan")->value(), 10);
}

TEST_F(LayerTonePageTest, SixUnitsInTwoRowsAndNothingSyncs)
{
    build();
    ASSERT_EQ(page->oscUnits().size(), 6);
    auto *grid =
        qobject_cast<QGridLayout *>(page->findChild<QWidget *>(QStringLiteral("oscillators"))->layout());
    ASSERT_NE(grid, nullptr);
    for (int n = 0; n < 6; ++n) {
        int row = -1, column = -1, rowSpan = 0, columnSpan = 0;
        // Unit n sits at row n / 3 and column n % 3; for example, unit 4 is at row 1, column 1.
        grid->getItemPosition(grid->indexOf(unit(n)), &row, &column, &rowSpan, &columnSpan);
        EXPECT_EQ(row, n / 3) << n;
        EXPECT_EQ(column, n % 3) << n;
    }
    EXPECT_FALSE(page->findChild<QScrollArea *>(QStringLiteral("scrollArea"))->isVisibleTo(page.get()));

    // The setting writes only unit 1's key, and no other unit gains one, so the page has no sync
    // between oscillators.
    part<EditorPartsDial2>(1, "volumeOffset")->setValue(200);
    EXPECT_EQ(data(key(1, "VOLUME_OFFSET")), QStringLiteral("200"));
    for (int n : {0, 2, 3, 4, 5})
        EXPECT_FALSE(container->existData(key(n, "VOLUME_OFFSET"))) << n;
}

}  // namespace
