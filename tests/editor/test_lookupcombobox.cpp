// The searching combo boxes: the candidate pop-up filters in any letter case, Return
// chooses, Escape restores; the set-editor action; the two unused combo boxes.
#include "editor/lookupcombobox.h"
#include "editor/obsoletelookupcombobox.h"
#include "editor/pslistcombobox.h"
#include "editor/pslookupcombobox.h"

#include <QAction>
#include <QApplication>
#include <QCompleter>
#include <QLineEdit>
#include <QListView>
#include <QSignalSpy>
#include <QSortFilterProxyModel>
#include <QStandardItemModel>
#include <QTest>
#include <QVBoxLayout>

#include <gtest/gtest.h>

using namespace kyv::ted::gui;

namespace {

// Three names contain "pian" in different letter cases, so a case-insensitive filter keeps three
// of them.
QStringList toneNames()
{
    return {QStringLiteral("Grand Piano"), QStringLiteral("Bright Piano"), QStringLiteral("Strings"),
            QStringLiteral("E.PIANO 1"), QStringLiteral("Organ")};
}

// Reads the candidate list's own model, so the result is the filtered rows in the order shown.
QStringList shownCandidates(LookupComboBox &combo)
{
    QStringList result;
    QAbstractItemModel *m = combo.candidateList()->model();
    for (int r = 0; r < m->rowCount(); ++r)
        result << m->index(r, 0).data().toString();
    return result;
}

// A shown, active window holding one combo box with the keyboard focus.
class LookupTest : public ::testing::Test
{
protected:
    // Index 2 ("Strings") is the value that closing without a choice must bring back. The window
    // is shown and active with the focus on the combo box, because the list opens only for a
    // focused box.
    void SetUp() override
    {
        combo = new LookupComboBox(&window);
        new QVBoxLayout(&window);
        window.layout()->addWidget(combo);
        combo->assignItemList(toneNames());
        combo->setCurrentIndex(2);
        window.show();
        QApplication::setActiveWindow(&window);
        combo->setFocus();
        ASSERT_TRUE(QTest::qWaitFor([&] { return combo->hasFocus(); }, 60000));
    }

    QWidget window;
    LookupComboBox *combo = nullptr;
};

}  // namespace

// Filtering is done by the combo box's own candidate list, not by a QCompleter, and NoInsert keeps
// typed text from becoming an item. The list opens on the first typed change, as wide as the combo
// box, 100 pixels high and directly below it in global coordinates. Choosing maps the filtered row
// back to the full list, so filtered row 2, "E.PIANO 1", becomes index 3.
TEST_F(LookupTest, TypingFiltersInAnyCaseAndReturnChooses)
{
    EXPECT_TRUE(combo->isEditable());
    EXPECT_EQ(combo->insertPolicy(), QComboBox::NoInsert);
    EXPECT_EQ(combo->completer(), nullptr);
    QSignalSpy requests(combo, SIGNAL(psDataChangeRequired(QString)));

    // Selecting all first makes the typed letter replace "Strings" instead of appending to it.
    combo->lineEdit()->selectAll();
    QTest::keyClick(combo, Qt::Key_P);  // the list opens on the first change
    ASSERT_TRUE(combo->isCandidateListShown());
    EXPECT_TRUE(combo->candidateList()->isVisible());
    EXPECT_EQ(combo->candidateList()->width(), combo->width());
    EXPECT_EQ(combo->candidateList()->height(), 100);
    EXPECT_EQ(combo->candidateList()->geometry().topLeft(), combo->mapToGlobal(QPoint(0, combo->height())));
    // Further typing reaches the list first (it is the pop-up) and goes on in the field.
    QTest::keyClicks(combo->candidateList(), QStringLiteral("IaN"));
    EXPECT_EQ(combo->lineEdit()->text(), QStringLiteral("pIaN"));
    EXPECT_EQ(shownCandidates(*combo),
              (QStringList{QStringLiteral("Grand Piano"), QStringLiteral("Bright Piano"), QStringLiteral("E.PIANO 1")}));
    EXPECT_EQ(requests.count(), 0) << "typing alone requests nothing";

    QTest::keyClick(combo->candidateList(), Qt::Key_Down);  // the list moves its own row
    // Row 1 after one Down key means the list started on row 0.
    EXPECT_EQ(combo->candidateList()->currentIndex().row(), 1);
    QTest::keyClick(combo, Qt::Key_Down);  // sent on from the combo box
    EXPECT_EQ(combo->candidateList()->currentIndex().row(), 2);
    QTest::keyClick(combo, Qt::Key_Return);
    EXPECT_FALSE(combo->candidateList()->isVisible());
    EXPECT_FALSE(combo->isCandidateListShown());
    // Return chooses the current filtered row, closes the list and emits one request carrying that
    // row's text.
    EXPECT_EQ(combo->currentIndex(), 3);
    EXPECT_EQ(combo->lineEdit()->text(), QStringLiteral("E.PIANO 1"));
    ASSERT_EQ(requests.count(), 1);
    EXPECT_EQ(requests.first().first().toString(), QStringLiteral("E.PIANO 1"));
}

// Escape, Tab and a press outside the pop-up (-1 in the loop) each close the list, put back index
// 2 and its text, and emit nothing.
TEST_F(LookupTest, EscapeTabAndOutsidePressCloseAndRestore)
{
    for (int key : {int(Qt::Key_Escape), int(Qt::Key_Tab), -1}) {
        QSignalSpy requests(combo, SIGNAL(psDataChangeRequired(QString)));
        combo->lineEdit()->selectAll();
        QTest::keyClicks(combo, QStringLiteral("or"));
        ASSERT_TRUE(combo->isCandidateListShown()) << key;
        // Of the five names, only "Organ" contains "or" in any case.
        EXPECT_EQ(shownCandidates(*combo), QStringList{QStringLiteral("Organ")}) << key;
        if (key >= 0)
            QTest::keyClick(combo->candidateList(), Qt::Key(key));
        else  // a press outside the pop-up reaches the list widget itself
            QTest::mouseClick(combo->candidateList(), Qt::LeftButton, {}, QPoint(-5, -5));
        EXPECT_FALSE(combo->candidateList()->isVisible()) << key;
        EXPECT_FALSE(combo->isCandidateListShown()) << key;
        EXPECT_EQ(combo->currentIndex(), 2) << key;
        EXPECT_EQ(combo->lineEdit()->text(), QStringLiteral("Strings")) << key;
        EXPECT_EQ(requests.count(), 0) << key;
    }
}

// A click on a row chooses it just as Return does. With the field reading "Organ", typing "x"
// makes "Organx", which matches nothing: the list opens empty, and Return then only closes it
// while the text reverts to "Organ". Opening the normal drop-down while the candidate list is
// shown hides the candidate list.
TEST_F(LookupTest, ClickChoosesAndTheDropDownClosesTheList)
{
    combo->lineEdit()->selectAll();
    QTest::keyClicks(combo, QStringLiteral("ORG"));
    ASSERT_TRUE(combo->isCandidateListShown());
    QListView *list = combo->candidateList();
    QSignalSpy requests(combo, SIGNAL(psDataChangeRequired(QString)));
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualRect(list->model()->index(0, 0)).center());
    EXPECT_EQ(combo->currentText(), QStringLiteral("Organ"));
    ASSERT_EQ(requests.count(), 1);
    EXPECT_FALSE(list->isVisible());

    QTest::keyClicks(combo, QStringLiteral("x"));
    ASSERT_TRUE(combo->isCandidateListShown());
    EXPECT_TRUE(shownCandidates(*combo).isEmpty());
    QTest::keyClick(combo, Qt::Key_Return);  // no candidate: only closes
    EXPECT_EQ(combo->currentText(), QStringLiteral("Organ"));
    EXPECT_EQ(requests.count(), 1);

    QTest::keyClicks(combo, QStringLiteral("s"));
    ASSERT_TRUE(combo->isCandidateListShown());
    combo->showPopup();
    EXPECT_FALSE(list->isVisible());
    combo->hidePopup();
}

// Setting the edit text on an unfocused box by code leaves the list closed. setWidgetFont applies
// the font to the box, its candidate list and its line edit.
TEST(LookupComboBoxTest, NoListWithoutFocusAndFontReachesEveryPart)
{
    LookupComboBox combo;
    combo.assignItemList(toneNames());
    combo.setEditText(QStringLiteral("pi"));  // set by code, not typed into a focused box
    EXPECT_FALSE(combo.isCandidateListShown());
    QFont font(QStringLiteral("Monospace"), 17);
    combo.setWidgetFont(font);
    EXPECT_EQ(combo.font().pointSize(), 17);
    EXPECT_EQ(combo.candidateList()->font().pointSize(), 17);
    EXPECT_EQ(combo.lineEdit()->font().pointSize(), 17);
}

TEST(LookupComboBoxTest, TheCandidateListIsMadeOnFirstUseAndFollowsLaterFonts)
{
    LookupComboBox combo;
    combo.assignItemList(toneNames());
    // No proxy model exists before the first candidateList call. That call builds the list, later
    // calls return the same list, and the list holds all five unfiltered rows.
    EXPECT_EQ(combo.findChildren<QSortFilterProxyModel *>().size(), 0);
    QListView *list = combo.candidateList();
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(combo.candidateList(), list);
    EXPECT_EQ(list->model()->rowCount(), 5);
    QFont font(QStringLiteral("Monospace"), 15);
    combo.setWidgetFont(font);
    // A font set after the list exists is still passed on to it.
    EXPECT_EQ(list->font().pointSize(), 15);
}

// The pop-up list is made when it first opens; it must then look and behave as the
// list of a combo box made editable the usual way.
TEST(LookupComboBoxTest, TheListMadeOnFirstOpenIsThatOfAnEditableBox)
{
    // A plain QComboBox made editable serves as the reference that the lookup box must match.
    QWidget window;
    auto *layout = new QVBoxLayout(&window);
    auto *lookup = new LookupComboBox(&window);
    auto *plain = new QComboBox(&window);
    plain->setEditable(true);
    for (QComboBox *box : {static_cast<QComboBox *>(lookup), plain}) {
        box->addItems(toneNames());
        layout->addWidget(box);
    }
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    EXPECT_TRUE(lookup->isEditable());
    EXPECT_EQ(lookup->focusPolicy(), plain->focusPolicy());
    // The line edit already shows the first added item.
    EXPECT_EQ(lookup->lineEdit()->text(), QStringLiteral("Grand Piano"));

    lookup->showPopup();
    plain->showPopup();
    // After showPopup, both boxes use the same delegate class and scroll bar policy. The lookup
    // view shows the combo box's own model, not a filtered one.
    EXPECT_STREQ(lookup->itemDelegate()->metaObject()->className(), plain->itemDelegate()->metaObject()->className());
    EXPECT_EQ(lookup->view()->verticalScrollBarPolicy(), plain->view()->verticalScrollBarPolicy());
    EXPECT_EQ(lookup->view()->model(), lookup->model());
    // The minimum height is three font lines plus 10 pixels; for example, a 17-pixel font height
    // gives 61.
    EXPECT_EQ(lookup->view()->minimumHeight(), QFontMetrics(lookup->font()).height() * 3 + 10);
    lookup->hidePopup();
    plain->hidePopup();
}

TEST(PsLookupComboBoxTest, OpenEditorReportsCategoryAndText)
{
    // Index 4 is "Organ". Triggering the single "Open Editor" action emits psFileSpecified with
    // m_category and the current text.
    PsLookupComboBox combo;
    combo.assignItemList(toneNames());
    combo.setCurrentIndex(4);
    combo.m_category = 12;
    EXPECT_EQ(combo.contextMenuPolicy(), Qt::ActionsContextMenu);
    ASSERT_EQ(combo.actions().size(), 1);
    EXPECT_EQ(combo.actions().first()->text(), QStringLiteral("Open Editor"));
    // The list is shaped when it first opens.
    combo.showPopup();
    // On first opening, the list is given an always-on vertical scroll bar and a corner widget.
    EXPECT_EQ(combo.view()->verticalScrollBarPolicy(), Qt::ScrollBarAlwaysOn);
    EXPECT_NE(combo.view()->cornerWidget(), nullptr);
    EXPECT_EQ(combo.view()->minimumHeight(), QFontMetrics(combo.font()).height() * 3 + 10);
    combo.hidePopup();

    QSignalSpy reported(&combo, &PsLookupComboBox::psFileSpecified);
    combo.actions().first()->trigger();
    ASSERT_EQ(reported.count(), 1);
    EXPECT_EQ(reported.first().at(0).toInt(), 12);
    EXPECT_EQ(reported.first().at(1).toString(), QStringLiteral("Organ"));

    // connectSlot / disconnectSlot forward to a receiver's own signal, as pages do.
    PsLookupComboBox receiver;
    QSignalSpy forwarded(&receiver, &PsLookupComboBox::psFileSpecified);
    // connectSlot with a SIGNAL string chains this box's psFileSpecified to the receiver's signal
    // of the same signature, and onTrigger emits it. disconnectSlot cuts the chain, so the count
    // stays at 1.
    combo.connectSlot(&receiver, SIGNAL(psFileSpecified(int,QString)));
    combo.onTrigger();
    EXPECT_EQ(forwarded.count(), 1);
    combo.disconnectSlot(&receiver, SIGNAL(psFileSpecified(int,QString)));
    combo.onTrigger();
    EXPECT_EQ(forwarded.count(), 1);
    // The same by member pointer.
    const QMetaObject::Connection byPointer =
        combo.connectSlot(&receiver, &PsLookupComboBox::psFileSpecified);
    combo.onTrigger();
    ASSERT_EQ(forwarded.count(), 2);
    EXPECT_EQ(forwarded.last().at(0).toInt(), 12);
    EXPECT_EQ(forwarded.last().at(1).toString(), QStringLiteral("Organ"));
    // The member-pointer overload returns its Connection, so QObject::disconnect alone ends the
    // forwarding.
    QObject::disconnect(byPointer);
    combo.onTrigger();
    EXPECT_EQ(forwarded.count(), 2);
}

TEST(UnusedComboBoxTest, CompletersAndNumberedList)
{
    // ObsoleteLookupComboBox relies on a QCompleter, which is case-insensitive and shown as a
    // pop-up.
    ObsoleteLookupComboBox obsolete;
    EXPECT_TRUE(obsolete.isEditable());
    EXPECT_EQ(obsolete.insertPolicy(), QComboBox::NoInsert);
    ASSERT_NE(obsolete.completer(), nullptr);
    EXPECT_EQ(obsolete.completer()->caseSensitivity(), Qt::CaseInsensitive);
    EXPECT_EQ(obsolete.completer()->completionMode(), QCompleter::PopupCompletion);

    PsListComboBox list;
    // reload replaces the earlier list, so three rows remain, not five.
    list.reload({QStringLiteral("Alpha"), QStringLiteral("Beta")});
    list.reload({QStringLiteral("One"), QStringLiteral("Two"), QStringLiteral("Three")});
    ASSERT_EQ(list.listModel()->rowCount(), 3);
    // Column 0 holds each row's number as a padded, unselectable label, and column 1 holds the
    // name. modelColumn 1 makes the name the shown text, and the completer matches on that column.
    EXPECT_EQ(list.listModel()->item(0, 0)->text(), QStringLiteral("   0:"));
    EXPECT_EQ(list.listModel()->item(2, 1)->text(), QStringLiteral("Three"));
    EXPECT_FALSE(list.listModel()->item(1, 0)->isSelectable());
    EXPECT_EQ(list.modelColumn(), 1);
    list.setCurrentIndex(1);
    EXPECT_EQ(list.currentText(), QStringLiteral("Two"));
    ASSERT_NE(list.completer(), nullptr);
    EXPECT_EQ(list.completer()->completionColumn(), 1);
}
