// Parameter-bound parts: combo box, check box and lamp switches.
#include "editor/editorpartscheckbox.h"
#include "editor/editorpartscombobox.h"
#include "editor/editorpartsilluminatedswitchbutton.h"
#include "editor/editorpartsswitchbutton.h"
#include "editor/illuminatedswitchbutton.h"
#include "editor/partssyncbutton.h"
#include "editor/pslistcombobox.h"
#include "editor/switchbutton.h"

#include <QMenu>
#include <QSignalSpy>
#include <QTest>
#include <QToolButton>

#include <gtest/gtest.h>

#include <functional>

using namespace kyv::ted::gui;
using kyv::IlluminatedSwitchButton;

namespace {

// The last item is the text "1", so the value "1" could select either that item or position 1; the
// combo box tests rely on this to show that a text match is tried before a position.
QStringList waveItems()
{
    return {QStringLiteral("Saw"), QStringLiteral("Square"), QStringLiteral("Sine"), QStringLiteral("1")};
}

// Runs setValueFromString and tells what it threw (a null string when nothing).
QString thrownBy(EditorPartsMixin &part, const QString &value)
{
    // Only a thrown QString is caught. A null thrown string is turned into "<null>" so that it
    // cannot be mistaken for the null string that means nothing was thrown.
    try {
        part.setValueFromString(value);
    } catch (const QString &thrown) {
        return thrown.isNull() ? QStringLiteral("<null>") : thrown;
    }
    // A null result means no throw. An empty but non-null thrown string comes back as it is, so
    // callers test with isNull rather than isEmpty.
    return QString();
}

}  // namespace

// The traced cases show the order of matching. " Square " is trimmed and found as text at row 1.
// "1" matches the text at row 3 before any position. "2" has no text match and selects position 2.
// "-1" clears the selection. "7" is past the four rows and throws "7", and " 9 " throws its
// trimmed form "9".
TEST(EditorPartsComboBoxTest, SelectsByTextFirstThenByPositionElseThrows)
{
    EditorPartsComboBox combo;
    combo.assignItemList(waveItems());
    struct Case {
        const char *value;
        int index;
        const char *thrown;
    };
    const Case cases[] = {
        {" Square ", 1, nullptr}, {"1", 3, nullptr},  // the item "1", not position 1
        {"2", 2, nullptr},        {"0", 0, nullptr},        {"-1", -1, nullptr}, {"7", -1, "7"},
        {" 9 ", -1, "9"},         {"square", -1, "square"},  // text matches are case-sensitive
    };
    for (const Case &c : cases) {
        // Each case starts from row 0, so a throw can be seen as the selection staying at 0.
        combo.setCurrentIndex(0);
        const QString thrown = thrownBy(combo, QString::fromLatin1(c.value));
        if (c.thrown) {
            EXPECT_EQ(thrown, QString::fromLatin1(c.thrown)) << c.value;
            EXPECT_EQ(combo.currentIndex(), 0) << c.value << ": a throw leaves the selection";
        } else {
            EXPECT_TRUE(thrown.isNull()) << c.value << " threw " << thrown.toStdString();
            EXPECT_EQ(combo.currentIndex(), c.index) << c.value;
        }
    }
}

// A request is sent only when the selection really moves, not on every call to setValueFromString.
TEST(EditorPartsComboBoxTest, EveryIndexChangeRequestsTheText)
{
    EditorPartsComboBox combo;
    combo.assignItemList(waveItems());
    combo.setCurrentIndex(1);
    QSignalSpy requests(&combo, SIGNAL(psDataChangeRequired(QString)));
    combo.setValueFromString(QStringLiteral("Sine"));
    combo.setValueFromString(QStringLiteral("Sine"));  // no change, no request
    // A null string clears the selection to -1. The request for this change carries an empty text,
    // not "Sine" and not a position.
    combo.setValueFromString(QString());
    // Two requests: one for "Sine" and one for the clearing. The repeated "Sine" adds none.
    ASSERT_EQ(requests.count(), 2);
    EXPECT_EQ(requests.at(0).at(0).toString(), QStringLiteral("Sine"));
    EXPECT_EQ(requests.at(1).at(0).toString(), QStringLiteral(""));
    EXPECT_EQ(combo.currentIndex(), -1);
    EXPECT_EQ(combo.getWidgetValueAsString(), QStringLiteral(""));
}

// Before each new list the box shows "Square" at row 1. The selection follows that text, compared
// after trimming, into the new list, not the old row number.
TEST(EditorPartsComboBoxTest, AssignItemListKeepsTheCurrentText)
{
    struct Case {
        QStringList items;
        int index;
    };
    const Case cases[] = {
        {{"Sine", "Square ", "Saw"}, 1},  // trimmed Square is at index 1 again
        {{"Square", "Saw"}, 0},  // index 1 holds Saw: Square is found at 0
        {{"Saw", "Sine"}, -1},  // no Square: nothing selected
    };
    for (const Case &c : cases) {
        EditorPartsComboBox combo;
        combo.assignItemList(waveItems());
        combo.setCurrentIndex(1);
        combo.assignItemList(c.items);
        EXPECT_EQ(combo.currentIndex(), c.index) << c.items.join(',').toStdString();
        // Items are stored trimmed. In the first case "Square " reads back at row 1 without its
        // trailing blank.
        EXPECT_FALSE(combo.itemText(1).endsWith(' '));
    }
}

// Boxes given the same list may share it: a box whose items change afterwards changes
// alone, whichever way its items are changed, and the list given stays as it was.
TEST(EditorPartsComboBoxTest, BoxesShareAListUntilOneChangesItsItems)
{
    // A copy is held so the last check can show that assigning it to boxes and changing one box
    // leaves the caller's list untouched.
    const QStringList items = waveItems();
    struct Case {
        const char *change;
        std::function<void(QComboBox &)> apply;
        QStringList expected;
    };
    const Case cases[] = {
        {"removeItem", [](QComboBox &box) { box.removeItem(1); }, {"Saw", "Sine", "1"}},
        {"setItemText",
         [](QComboBox &box) { box.setItemText(0, QStringLiteral("Pulse")); },
         {"Pulse", "Square", "Sine", "1"}},
        {"addItem",
         [](QComboBox &box) { box.addItem(QStringLiteral("Noise")); },
         {"Saw", "Square", "Sine", "1", "Noise"}},
        {"insertItem",
         [](QComboBox &box) { box.insertItem(0, QStringLiteral("Noise"), 7); },
         {"Noise", "Saw", "Square", "Sine", "1"}},
        {"clear", [](QComboBox &box) { box.clear(); }, {}},
    };
    for (const Case &c : cases) {
        EditorPartsComboBox changed;
        EditorPartsComboBox other;
        changed.assignItemList(items);
        other.assignItemList(items);
        auto texts = [](const QComboBox &box) {
            QStringList list;
            for (int i = 0; i < box.count(); ++i)
                list << box.itemText(i);
            return list;
        };
        ASSERT_EQ(texts(other), items);
        // The change is made through the plain QComboBox interface, so every base-class way of
        // editing rows must split the changed box from the shared list.
        c.apply(changed);
        EXPECT_EQ(texts(changed), c.expected) << c.change;
        EXPECT_EQ(texts(other), items) << c.change;
        EXPECT_EQ(items, waveItems()) << c.change;
    }
    // Data other than the text stays with its item as rows come and go.
    EditorPartsComboBox box;
    box.assignItemList(items);
    box.setItemData(1, 42);
    box.insertItem(0, QStringLiteral("Noise"));
    box.removeItem(3);
    EXPECT_EQ(box.itemData(2), QVariant(42));
    EXPECT_EQ(box.itemText(2), QStringLiteral("Square"));
    EXPECT_FALSE(box.itemData(1).isValid());
    EXPECT_EQ(box.findText(QStringLiteral("1")), 3);
}

// A box asked about an item it does not have (no current item, a row past the end)
// answers with nothing and prints nothing, as a box over the standard model does.
TEST(EditorPartsComboBoxTest, ABoxAskedAboutNoItemPrintsNothing)
{
    // The handler must be a capture-less lambda to convert to a QtMessageHandler function pointer,
    // so the collected messages live in a static. It is cleared in case the test body runs more
    // than once.
    static QStringList printed;
    printed.clear();
    const QtMessageHandler previous = qInstallMessageHandler(
        [](QtMsgType, const QMessageLogContext &, const QString &message) { printed << message; });
    {
        EditorPartsComboBox box;
        box.assignItemList(waveItems());
        box.setCurrentIndex(-1);
        EXPECT_EQ(box.currentText(), QString());
        EXPECT_FALSE(box.currentData().isValid());
        EXPECT_EQ(box.itemText(9), QString());
        // A model index past the last row is invalid, and setData on it must report failure rather
        // than print a warning.
        EXPECT_FALSE(box.model()->setData(box.model()->index(9, 0), QStringLiteral("Noise")));
        box.setItemText(9, QStringLiteral("Noise"));
        // Sizing and grabbing paint the box. This covers painting with no current item and, after
        // clear, with no items at all.
        box.resize(box.sizeHint());
        box.grab();
        box.clear();
        box.grab();
    }
    // The old handler is restored before the assertion, so later tests print normally whatever the
    // outcome here.
    qInstallMessageHandler(previous);
    EXPECT_TRUE(printed.isEmpty()) << printed.join('\n').toStdString();
}

// A new list asks for the texts in the same order as a box that fills itself item by
// item: cleared (no text), then the first item, then the kept text at its old place (there
// as its row's number: the first row holds the same text).
TEST(EditorPartsComboBoxTest, AssigningAListRequestsAsFillingTheBoxDoes)
{
    // Trace: the box shows "Sine" at row 2. The new list trims to Sine, Saw, Sine, and its
    // requests are "" when cleared and "Sine" when row 0 becomes current. It then sends "2",
    // because row 2 is selected again and its text is already held by row 0.
    EditorPartsComboBox combo;
    combo.assignItemList(waveItems());
    combo.setCurrentIndex(2);
    QSignalSpy requests(&combo, SIGNAL(psDataChangeRequired(QString)));
    combo.assignItemList({QStringLiteral("Sine"), QStringLiteral(" Saw"), QStringLiteral("Sine ")});
    QStringList asked;
    for (const QList<QVariant> &request : requests)
        asked << request.at(0).toString();
    EXPECT_EQ(asked, QStringList({"", "Sine", "2"}));
    EXPECT_EQ(combo.itemText(1), QStringLiteral("Saw"));
    EXPECT_EQ(combo.itemText(2), QStringLiteral("Sine"));
    EXPECT_EQ(combo.currentIndex(), 2);
}

// A list may hold one text at many rows (every empty set is "/NA"); the text reads back as
// its first row. A later row is asked for, and read as the part's value, by its number,
// which the box shows at that row again; the first row of a text keeps the text. The same
// in a box over a model of its own.
TEST(EditorPartsComboBoxTest, ARowWhoseTextAnEarlierRowHoldsIsRequestedByItsNumber)
{
    // Trace of the request list: rows 0 and 1 are the first "/NA" and "Saved" and keep their text.
    // Rows 2 and 3 repeat "/NA" and row 4 repeats "Saved", so they are asked for as "2", "3" and
    // "4". "Other" is unique.
    const QStringList items{"/NA", "Saved", "/NA", "/NA", "Saved", "Other"};
    const QStringList requested{"/NA", "Saved", "2", "3", "4", "Other"};
    EditorPartsComboBox plain;
    plain.assignItemList(items);
    PsListComboBox numbered;
    numbered.reload(items);
    // The cast gives both pointers one type so the braced list can be iterated, and the
    // PsListComboBox is exercised through the base-class interface.
    for (EditorPartsComboBox *box : {&plain, static_cast<EditorPartsComboBox *>(&numbered)}) {
        SCOPED_TRACE(box->metaObject()->className());
        ASSERT_EQ(box->count(), items.size());
        // Both boxes start on the unique last row before the loop.
        box->setCurrentIndex(5);
        QSignalSpy requests(box, SIGNAL(psDataChangeRequired(QString)));
        for (int row = 0; row < items.size(); ++row) {
            SCOPED_TRACE(row);
            requests.clear();
            box->setCurrentIndex(row);
            ASSERT_EQ(requests.count(), 1);
            const QString value = requested.at(row);
            EXPECT_EQ(requests.at(0).at(0).toString(), value);
            EXPECT_EQ(box->rowValue(row), value);
            EXPECT_EQ(box->getWidgetValueAsString(), value);
            // Moving away to row 5 first means that, for every other row, setValueFromString must
            // find the row again from the requested value.
            box->setCurrentIndex(5);
            box->setValueFromString(value);
            EXPECT_EQ(box->currentIndex(), row) << "shown again";
        }
        // Rows outside the list, on either side, read as an empty value.
        EXPECT_EQ(box->rowValue(-1), QString());
        EXPECT_EQ(box->rowValue(int(items.size())), QString());
    }
}

// The traced cases show the rule. When low is not below high, the box that was changed is moved
// next to the other. Low 5, high 5, low changed gives low 4; high changed gives high 6. Low 6,
// high 2, low changed gives low 1. An ordered pair, or a changed box that is neither, returns
// false and moves nothing.
TEST(EditorPartsComboBoxTest, ModifyLowHighRelationMovesTheChangedBox)
{
    const QStringList keys{"0", "1", "2", "3", "4", "5", "6", "7"};
    struct Case {
        int low, high;
        int changed;  // 0 low, 1 high, 2 neither
        bool result;
        int lowAfter, highAfter;
    };
    const Case cases[] = {
        {5, 5, 0, true, 4, 5},  {5, 5, 1, true, 5, 6},  {6, 2, 0, true, 1, 2},
        {3, 5, 0, false, 3, 5}, {5, 5, 2, false, 5, 5},
    };
    for (const Case &c : cases) {
        EditorPartsComboBox low, high, other;
        low.addItems(keys);
        high.addItems(keys);
        low.setCurrentIndex(c.low);
        high.setCurrentIndex(c.high);
        // The third box is never filled. Passing it checks that an unrelated box moves neither low
        // nor high.
        EditorPartsComboBox *changed = c.changed == 0 ? &low : c.changed == 1 ? &high : &other;
        EXPECT_EQ(EditorPartsComboBox::modifyLowHighRelation(changed, &low, &high), c.result);
        EXPECT_EQ(low.currentIndex(), c.lowAfter);
        EXPECT_EQ(high.currentIndex(), c.highAfter);
    }
}

// Whatever word sets the state, the value always reads back as "0" or "1". "OFF" and " 0" still
// check the box, so these words are not matched case-insensitively against "off", and the leading
// blank is not trimmed.
TEST(EditorPartsCheckBoxTest, WordsMeaningUncheckedAndEverythingElse)
{
    EditorPartsCheckBox box;
    for (const char *value : {"FALSE", "No", "x", "", "0", "unchecked", "NG"}) {
        box.setChecked(true);
        box.setValueFromString(QString::fromLatin1(value));
        EXPECT_FALSE(box.isChecked()) << value;
        EXPECT_EQ(box.getWidgetValueAsString(), QStringLiteral("0"));
    }
    for (const char *value : {"1", "true", "OFF", "yes", " 0"}) {
        box.setChecked(false);
        box.setValueFromString(QString::fromLatin1(value));
        EXPECT_TRUE(box.isChecked()) << value;
        EXPECT_EQ(box.getWidgetValueAsString(), QStringLiteral("1"));
    }
    box.setTristate(true);
    box.setCheckState(Qt::PartiallyChecked);
    // Only a fully checked box reads as "1". A partial state reads as "0".
    EXPECT_EQ(box.getWidgetValueAsString(), QStringLiteral("0"));
}

// The requests carry the normalised "1" or "0", not the words that were given.
TEST(EditorPartsCheckBoxTest, StateChangesRequestOneOrZero)
{
    EditorPartsCheckBox box;
    QSignalSpy requests(&box, SIGNAL(psDataChangeRequired(QString)));
    box.setValueFromString(QStringLiteral("1"));
    box.setValueFromString(QStringLiteral("no"));
    ASSERT_EQ(requests.count(), 2);
    EXPECT_EQ(requests.at(0).at(0).toString(), QStringLiteral("1"));
    EXPECT_EQ(requests.at(1).at(0).toString(), QStringLiteral("0"));
}

// The block is stored in the "PSBLOCK" property as a variant list. 65535, the largest unsigned
// short, survives the round trip. With an empty block, getPsData returns a null string even for a
// null argument, and the context menu exists but has no actions.
TEST(EditorPartsMixinTest, BlockPropertyRoundTripsAndUnboundPartReadsNothing)
{
    EditorPartsCheckBox box;
    box.setPsBlock({0, 2, 65535});
    EXPECT_EQ(box.property("PSBLOCK").toList(), (QVariantList{0, 2, 65535}));
    EXPECT_EQ(box.getPsBlock(), (QVector<unsigned short>{0, 2, 65535}));
    box.setPsBlock({});
    EXPECT_TRUE(box.getPsBlock().isEmpty());
    EXPECT_TRUE(box.getPsData(nullptr).isNull());
    EXPECT_TRUE(box.defaultable());
    EXPECT_TRUE(box.undoable());
    EXPECT_TRUE(box.undoBufferAppendable());
    ASSERT_NE(box.contextMenu(), nullptr);
    EXPECT_TRUE(box.contextMenu()->actions().isEmpty());
}

// A new lamp shows the off sheet without any setOnOff call. A single press is enough to turn it
// on.
TEST(IlluminatedSwitchButtonTest, FreshLampIsOffWithTheOffSheetAndPressToggles)
{
    IlluminatedSwitchButton lamp;
    EXPECT_TRUE(lamp.isOff());
    EXPECT_EQ(lamp.styleSheet(), QString::fromLatin1(IlluminatedSwitchButton::s_styleSheetOff));
    QTest::mousePress(&lamp, Qt::LeftButton);
    EXPECT_TRUE(lamp.isOn());
    EXPECT_EQ(lamp.styleSheet(), QString::fromLatin1(IlluminatedSwitchButton::s_styleSheetOn));
    QTest::mouseRelease(&lamp, Qt::LeftButton);
    EXPECT_TRUE(lamp.isOn()) << "the state changes on press, not on release";
}

// The sheets are compared by exact substrings, so any reformatting of their blanks breaks these
// checks.
TEST(IlluminatedSwitchButtonTest, StyleSheetsKeepTheirRunsOfBlanks)
{
    const QString on = QString::fromLatin1(IlluminatedSwitchButton::s_styleSheetOn);
    const QString off = QString::fromLatin1(IlluminatedSwitchButton::s_styleSheetOff);
    EXPECT_TRUE(on.startsWith(QStringLiteral("QToolButton {     border: 1px solid gray;")));
    EXPECT_TRUE(on.contains(QStringLiteral("y2:0,            stop:0.0 #80A0FF,")));
    EXPECT_TRUE(off.contains(QStringLiteral("stop:0.5 #90b0f0,")));
    EXPECT_TRUE(off.endsWith(QStringLiteral("font: normal bold;}")));
}

// Each overload fires on every call, even for a repeated state. The two-argument form carries the
// lamp and the state it had before, giving false, true, true for the calls on, on, off.
TEST(IlluminatedSwitchButtonTest, EverySetOnOffEmitsBothSignals)
{
    IlluminatedSwitchButton lamp;
    QSignalSpy state(&lamp, qOverload<bool>(&IlluminatedSwitchButton::stateChanged));
    QSignalSpy withPrevious(&lamp, qOverload<QWidget *, bool>(&IlluminatedSwitchButton::stateChanged));
    lamp.setOnOff(true);
    lamp.setOnOff(true);
    lamp.setOnOff(false);
    ASSERT_EQ(state.count(), 3);
    ASSERT_EQ(withPrevious.count(), 3);
    const bool expectedState[] = {true, true, false};
    const bool expectedPrevious[] = {false, true, true};
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(state.at(i).at(0).toBool(), expectedState[i]);
        EXPECT_EQ(withPrevious.at(i).at(0).value<QWidget *>(), &lamp);
        EXPECT_EQ(withPrevious.at(i).at(1).toBool(), expectedPrevious[i]);
    }
}

namespace {
// Counts the events of one type a widget receives.
class LampEventCounter : public QObject
{
public:
    // The count lives with the caller, which reads it after each step. The filter is installed
    // here, so counting starts at construction.
    LampEventCounter(QWidget *watched, QEvent::Type type, int *count)
        : m_type(type)
        , m_count(count)
    {
        watched->installEventFilter(this);
    }
    bool eventFilter(QObject *, QEvent *event) override
    {
        if (event->type() == m_type)
            ++*m_count;
        // Returning false passes every event on, so the lamp behaves as it would with no counter.
        return false;
    }

private:
    QEvent::Type m_type;
    int *m_count;
};
}  // namespace

// A page's reload sets every lamp again: a lamp already showing its state is not
// re-styled (each re-style is a polish of the button), one that changes is.
TEST(IlluminatedSwitchButtonTest, ALampAlreadyShowingItsStateIsNotRestyled)
{
    IlluminatedSwitchButton lamp;
    lamp.show();
    int restyles = 0;
    LampEventCounter counter(&lamp, QEvent::StyleChange, &restyles);
    // The lamp is already off, so this call must cause no style change. One is counted only for
    // the switch to on.
    lamp.setOnOff(false);
    EXPECT_EQ(restyles, 0);
    lamp.setOnOff(true);
    EXPECT_EQ(restyles, 1);
    EXPECT_EQ(lamp.styleSheet(), QString::fromLatin1(IlluminatedSwitchButton::s_styleSheetOn));
    lamp.setOnOff(true);
    EXPECT_EQ(restyles, 1);
}

// With inverse set, the lit state shows the off sheet and the dark state the on sheet, while isOn
// still reports the logical state.
TEST(IlluminatedSwitchButtonTest, InverseAndPaletteMode)
{
    IlluminatedSwitchButton lamp;
    lamp.setInverse(true);
    lamp.setOnOff(true);
    EXPECT_TRUE(lamp.isOn());
    EXPECT_EQ(lamp.styleSheet(), QString::fromLatin1(IlluminatedSwitchButton::s_styleSheetOff));
    lamp.setOnOff(false);
    EXPECT_EQ(lamp.styleSheet(), QString::fromLatin1(IlluminatedSwitchButton::s_styleSheetOn));

    lamp.setInverse(false);
    // Leaving style sheet mode clears the sheet, and the look then comes from the palette's Button
    // colour.
    lamp.setStyleSheetMode(false);
    EXPECT_TRUE(lamp.styleSheet().isEmpty());
    QSignalSpy state(&lamp, qOverload<bool>(&IlluminatedSwitchButton::stateChanged));
    // The on colour is stored while the lamp is off, and it shows when the lamp next turns on.
    lamp.setOnColor(QColor(10, 20, 30));  // off: no look change, no signal
    EXPECT_EQ(state.count(), 0);
    lamp.setOnOff(true);
    EXPECT_EQ(lamp.palette().color(QPalette::Button), QColor(10, 20, 30));
    // The off colour is stored for later. Step 418 shows it applied when the lamp turns off.
    lamp.setOffColor(QColor(1, 2, 3));  // on: nothing re-applied
    EXPECT_EQ(state.count(), 1);
    lamp.setOnColor(QColor(40, 50, 60));  // on: re-applied, both signals again
    EXPECT_EQ(state.count(), 2);
    EXPECT_EQ(lamp.palette().color(QPalette::Button), QColor(40, 50, 60));
    lamp.setOnOff(false);
    EXPECT_EQ(lamp.palette().color(QPalette::Button), QColor(1, 2, 3));
}

// Each case starts in the opposite state, so a value that changed nothing cannot pass. "3" and
// "yes" turn the lamp on; "Off", "FALSE", "NG" and the empty string turn it off.
TEST(EditorPartsIlluminatedSwitchButtonTest, ValuesToStates)
{
    EditorPartsIlluminatedSwitchButton lamp;
    struct Case {
        const char *value;
        bool on;
    };
    const Case cases[] = {{"NG", false}, {"unchecked", false}, {"3", true}, {"Off", false}, {"FALSE", false},
                          {"", false},   {"yes", true},        {"1", true}, {"0", false}};
    for (const Case &c : cases) {
        lamp.setOnOff(!c.on);
        lamp.setValueFromString(QString::fromLatin1(c.value));
        EXPECT_EQ(lamp.isOn(), c.on) << c.value;
    }
}

TEST(EditorPartsIlluminatedSwitchButtonTest, ListTextsAreWrittenAndShortListsFallBack)
{
    EditorPartsIlluminatedSwitchButton lamp;
    // The spy starts before the list is assigned. The two requests counted below show that
    // assigning a list while the lamp is off requested nothing.
    QSignalSpy requests(&lamp, SIGNAL(psDataChangeRequired(QString)));
    // Row 0 is the off text and row 1 the on text. The third item has no role.
    lamp.assignItemList({QStringLiteral("Off"), QStringLiteral("On"), QStringLiteral("Extra")});
    lamp.setOnOff(true);
    EXPECT_EQ(lamp.getWidgetValueAsString(), QStringLiteral("On"));
    lamp.setValueFromString(QStringLiteral("Off"));
    EXPECT_TRUE(lamp.isOff());
    ASSERT_EQ(requests.count(), 2);
    EXPECT_EQ(requests.at(0).at(0).toString(), QStringLiteral("On"));
    EXPECT_EQ(requests.at(1).at(0).toString(), QStringLiteral("Off"));

    // A list shorter than two items falls back to "0" and "1". The lamp is still off, so it reads
    // "0".
    lamp.assignItemList({QStringLiteral("On")});
    EXPECT_EQ(lamp.offText(), QStringLiteral("0"));
    EXPECT_EQ(lamp.onText(), QStringLiteral("1"));
    EXPECT_EQ(lamp.getWidgetValueAsString(), QStringLiteral("0"));

    // The lamp follows the attribute's default value: 1 turns it on and 0 turns it off.
    kyv::vyro::sysex::PS::ParameterAttrib attrib{1, 1, 0, 1, 1, 0, {}};
    lamp.setupByPsAttribute(attrib);
    EXPECT_TRUE(lamp.isOn());
    attrib.defaultValue = 0;
    lamp.setupByPsAttribute(attrib);
    EXPECT_TRUE(lamp.isOff());
}

// The switch is 40 wide. A click at x 30 falls in the right half and gives State1, and a click at
// x 5 in the left half gives State0. Only one of the two clicks emits side2Pushed.
TEST(UnusedSwitchesTest, SwitchButtonAndStandardSwitchFollowTheirSides)
{
    kyv::SwitchButton sw;
    sw.resize(40, 20);
    QSignalSpy side2(&sw, &kyv::SwitchButton::side2Pushed);
    QTest::mouseClick(&sw, Qt::LeftButton, {}, QPoint(30, 10));
    EXPECT_EQ(sw.state(), kyv::SwitchButton::State1);
    QTest::mouseClick(&sw, Qt::LeftButton, {}, QPoint(5, 10));
    EXPECT_EQ(sw.state(), kyv::SwitchButton::State0);
    EXPECT_EQ(side2.count(), 1);

    EditorPartsSwitchButton part;
    part.assignItemList({QStringLiteral("Mono"), QStringLiteral("Poly")});
    QSignalSpy requests(&part, SIGNAL(psDataChangeRequired(QString)));
    part.setValueFromString(QStringLiteral("Poly"));
    EXPECT_EQ(part.state(), 1);
    EXPECT_TRUE(part.underButton()->isChecked());
    // An unknown text falls back to state 0 and reads back as the first item, "Mono". ASSERT_GE is
    // used because only the last request is checked.
    part.setValueFromString(QStringLiteral("whatever"));
    EXPECT_EQ(part.state(), 0);
    EXPECT_EQ(part.getWidgetValueAsString(), QStringLiteral("Mono"));
    ASSERT_GE(requests.count(), 2);
    EXPECT_EQ(requests.last().at(0).toString(), QStringLiteral("Mono"));
    // In horizontal layout the right button shows state 1 and the under button is hidden.
    part.setOrientation(Qt::Horizontal);
    part.setState(1);
    EXPECT_TRUE(part.rightButton()->isChecked());
    EXPECT_TRUE(part.underButton()->isHidden());
}

// A sync button starts in palette mode with its dark colour, and turning it on switches to its lit
// colour. The pixel two rows below the top, at mid-width, checks that the lit colour is really
// painted.
TEST(PartsSyncButtonTest, AFreshButtonShowsItsLampColours)
{
    PartsSyncButton button(nullptr, QStringLiteral("0"));
    EXPECT_TRUE(button.isOff());
    EXPECT_FALSE(button.isStyleSheetMode());
    EXPECT_EQ(button.palette().color(QPalette::Button), QColor(80, 112, 16));
    button.setOnOff(true);
    EXPECT_EQ(button.palette().color(QPalette::Button), QColor(173, 255, 47));
    const QImage image = button.grab().toImage();
    EXPECT_EQ(QColor(image.pixel(image.width() / 2, 2)).green() > 200, true) << "the on lamp is drawn green";
}

TEST(IlluminatedSwitchButtonTest, LooksAreDrawn)
{
    // The lit lamps are drawn in their on colours; the row is also saved for a look by
    // eye when ZQ_GRAB_DIR is set.
    QWidget row;
    row.resize(200, 40);
    IlluminatedSwitchButton off(&row), on(&row);
    off.setText(QStringLiteral("Off"));
    on.setText(QStringLiteral("On"));
    off.setGeometry(10, 5, 60, 30);
    on.setGeometry(80, 5, 60, 30);
    on.setOnOff(true);
    PartsSyncButton syncOff(nullptr, QStringLiteral("0"), &row), syncOn(nullptr, QStringLiteral("1"), &row);
    syncOff.move(150, 12);
    syncOn.move(172, 12);
    syncOn.setOnOff(true);
    // Grabbing the parent paints all its children together. Child geometry is relative to the row,
    // so it indexes the row image directly.
    const QImage image = row.grab().toImage();
    const auto lampColour = [&image](const QWidget &lamp) {
        return QColor(image.pixel(lamp.geometry().center().x(), lamp.geometry().top() + 2));
    };
    EXPECT_NE(lampColour(on), lampColour(off)) << "a lit lamp looks different from a dark one";
    EXPECT_GT(lampColour(syncOn).green(), 200) << "the lit sync lamp is green";
    EXPECT_LT(lampColour(syncOff).green(), 200) << "the dark sync lamp is not lit";
    // The image is saved only when the variable is set, and this does not affect the result of the
    // test.
    const QByteArray dir = qgetenv("ZQ_GRAB_DIR");
    if (!dir.isEmpty())
        row.grab().save(QString::fromLocal8Bit(dir) + QStringLiteral("/lamps.png"));
}
