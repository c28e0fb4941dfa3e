// The set-file list of an editor window: rows, modified marks, the name filter and the
// width of the number column.
#include "toneeditor/shell/pslisttreewidget.h"

#include <QFontMetrics>
#include <QHeaderView>
#include <QMouseEvent>

#include <gtest/gtest.h>

namespace {

using kyv::ted::gui::PsFileState;
using kyv::ted::gui::PsListTreeWidget;

// Fixture around one list widget given its two column labels up front; the helpers read rows back
// through the hidden flag and the background brushes.
class PsListTreeTest : public ::testing::Test
{
protected:
    PsListTreeTest() { tree.setHeaderLabels({QStringLiteral("No"), QStringLiteral("File Name")}); }

    // Gathers the column-1 text of each row that is not hidden, in row order, so a filter result
    // compares as one list.
    QStringList visibleNames() const
    {
        QStringList names;
        for (int i = 0; i < tree.topLevelItemCount(); ++i)
            if (!tree.topLevelItem(i)->isHidden())
                names.append(tree.topLevelItem(i)->text(1));
        return names;
    }
    // Marked means both columns are yellow and the name column's brush is solid, so a yellow brush
    // with another pattern does not pass.
    bool isYellow(int row) const
    {
        const QTreeWidgetItem *item = tree.topLevelItem(row);
        return item->background(0).color() == QColor(Qt::yellow) &&
            item->background(1).color() == QColor(Qt::yellow) &&
            item->background(1).style() == Qt::SolidPattern;
    }
    // Unmarked means no brush on either column, not just no yellow.
    bool isPlain(int row) const
    {
        const QTreeWidgetItem *item = tree.topLevelItem(row);
        return item->background(0).style() == Qt::NoBrush && item->background(1).style() == Qt::NoBrush;
    }

    PsListTreeWidget tree;
};

TEST_F(PsListTreeTest, RowsAreNumberedFromZeroInListOrder)
{
    tree.reload({QStringLiteral("B"), QStringLiteral("/NA"), QStringLiteral("A")}, {});
    ASSERT_EQ(tree.topLevelItemCount(), 3);
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(tree.topLevelItem(i)->text(0), QString::number(i));
        EXPECT_TRUE(tree.topLevelItem(i)->textAlignment(0) & Qt::AlignRight);
    }
    EXPECT_EQ(tree.topLevelItem(1)->text(1), QStringLiteral("/NA"));
    EXPECT_TRUE(tree.selectedItems().isEmpty());
}

TEST_F(PsListTreeTest, FilterIgnoresLetterCaseAndAReloadShowsEveryRowAgain)
{
    tree.reload({QStringLiteral("Piano"), QStringLiteral("Grand Piano"), QStringLiteral("Organ")}, {});
    // The cases run in sequence on the same rows, so each must also undo the hiding left by the
    // one before; an empty text shows every row.
    const struct {
        const char *text;
        QStringList visible;
    } cases[] = {
        {"PIANO", {QStringLiteral("Piano"), QStringLiteral("Grand Piano")}},
        {"gRaNd", {QStringLiteral("Grand Piano")}},
        {"", {QStringLiteral("Piano"), QStringLiteral("Grand Piano"), QStringLiteral("Organ")}},
        {"xyz", {}},
    };
    for (const auto &c : cases) {
        tree.changeItemVisibleByName(QString::fromLatin1(c.text));
        EXPECT_EQ(visibleNames(), c.visible) << c.text;
    }
    // After filtering to "organ", a reload with the same names must show all three, so a reload
    // drops the filter.
    tree.changeItemVisibleByName(QStringLiteral("organ"));
    tree.reload({QStringLiteral("Piano"), QStringLiteral("Grand Piano"), QStringLiteral("Organ")}, {});
    EXPECT_EQ(visibleNames().size(), 3);
}

TEST_F(PsListTreeTest, NumberColumnIsAsWideAsOneDigitMoreThanTheCountHas)
{
    const int eight = tree.fontMetrics().horizontalAdvance(QLatin1Char('8'));
    // Each case's digits are the decimal digits of the name count plus one: 0 and 9 give 2, 12
    // gives 3, 100 gives 4, so 100 rows are sized for four digits though their highest number, 99,
    // has two.
    const struct {
        int names;
        int digits;
    } cases[] = {{0, 2}, {9, 2}, {12, 3}, {100, 4}};
    for (const auto &c : cases) {
        QStringList names;
        for (int i = 0; i < c.names; ++i)
            names.append(QStringLiteral("n%1").arg(i));
        tree.reload(names, {});
        EXPECT_EQ(tree.columnWidth(0), eight * c.digits) << c.names;
        EXPECT_EQ(tree.header()->sectionResizeMode(0), QHeaderView::Fixed);
        EXPECT_EQ(tree.header()->sectionResizeMode(1), QHeaderView::Interactive);
    }
}

TEST_F(PsListTreeTest, StatesPaintEveryRowOfTheNameAndOnlyThose)
{
    // "NotListed" has no row and must paint nothing, while "Lead" appears twice, so both its rows
    // must turn yellow.
    QHash<QString, PsFileState> states;
    states.insert(QStringLiteral("Lead"), PsFileState(PsFileState::Modified));
    states.insert(QStringLiteral("NotListed"), PsFileState(PsFileState::Modified));
    tree.reload({QStringLiteral("Lead"), QStringLiteral("Bass"), QStringLiteral("Lead")}, states);
    EXPECT_TRUE(isYellow(0));
    EXPECT_TRUE(isPlain(1));
    EXPECT_TRUE(isYellow(2));

    tree.changeState(QStringLiteral("Bass"), PsFileState(7));  // any non-zero state is modified
    EXPECT_TRUE(isYellow(1));
    // A default-constructed state is unmodified and clears both Lead rows.
    tree.changeState(QStringLiteral("Lead"), PsFileState());
    EXPECT_TRUE(isPlain(0));
    EXPECT_TRUE(isPlain(2));
    tree.changeState(QStringLiteral("lead"), PsFileState(PsFileState::Modified));  // names match exactly
    tree.changeState(QStringLiteral("Nobody"), PsFileState(PsFileState::Modified));
    EXPECT_TRUE(isPlain(0));
    EXPECT_TRUE(isPlain(2));
}

TEST_F(PsListTreeTest, DraggingTheMouseDoesNotExtendTheSelection)
{
    tree.setSelectionMode(QAbstractItemView::ExtendedSelection);
    tree.reload({QStringLiteral("A"), QStringLiteral("B"), QStringLiteral("C")}, {});
    // Shown and sized so the rows get real rectangles to aim the event at.
    tree.resize(300, 300);
    tree.show();
    tree.setCurrentItem(tree.topLevelItem(0));
    const QPoint over = tree.visualItemRect(tree.topLevelItem(2)).center();
    // The event changes no button but reports the left one as held, which is a drag move from row
    // 0 over row 2 in extended selection mode.
    QMouseEvent move(QEvent::MouseMove, over, tree.viewport()->mapToGlobal(over), Qt::NoButton,
                     Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(tree.viewport(), &move);
    EXPECT_EQ(tree.selectedItems().size(), 1);
}

}  // namespace
