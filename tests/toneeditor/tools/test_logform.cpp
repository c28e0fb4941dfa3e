// The log window: hexadecimal lines, the include/exclude filter, following new lines and
// Clear.
#include "toneeditor/tools/logform.h"
#include "ui/sharedstyle.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QScrollBar>

#include <gtest/gtest.h>

namespace {

using kyv::ted::gui::LogForm;

// Fixture holding the log form with its filter field, behaviour combo box, list and follow box,
// found by object name once the form is built.
class LogFormTest : public ::testing::Test
{
protected:
    LogFormTest()
        : filter(form.findChild<QLineEdit *>(QStringLiteral("filter")))
        , behavior(form.findChild<QComboBox *>(QStringLiteral("filterBehavior")))
        , log(form.findChild<QListWidget *>(QStringLiteral("log")))
        , follow(form.findChild<QCheckBox *>(QStringLiteral("followNewLogCheckBox")))
    { }

    // The text of every row, hidden or not.
    QStringList lines() const
    {
        QStringList all;
        for (int i = 0; i < log->count(); ++i)
            all.append(log->item(i)->text());
        return all;
    }
    // The text of only the rows the filter leaves visible, in list order.
    QStringList visible() const
    {
        QStringList shown;
        for (int i = 0; i < log->count(); ++i)
            if (!log->item(i)->isHidden())
                shown.append(log->item(i)->text());
        return shown;
    }
    // As the user does it: the field's edit signal refilters.
    void type(const QString &pattern)
    {
        // The field is seeded with "x" and selected, so key events replace it and fire the edit
        // signal. An empty pattern is made with Backspace, because typing nothing would leave the
        // "x".
        filter->setText(QStringLiteral("x"));
        filter->selectAll();
        if (pattern.isEmpty())
            QTest::keyClick(filter, Qt::Key_Backspace);
        else
            QTest::keyClicks(filter, pattern);
        ASSERT_EQ(filter->text(), pattern);
    }

    LogForm form;
    QLineEdit *filter;
    QComboBox *behavior;
    QListWidget *log;
    QCheckBox *follow;
};

TEST_F(LogFormTest, MessagesBecomeUpperCaseHexadecimalBytes)
{
    // Each byte becomes two upper-case hexadecimal digits, separated by single spaces. An empty
    // array gives an empty line, and a string is logged as it is.
    form.append(QByteArray::fromHex("F07FF7"));
    form.append(QByteArray());
    form.append(QByteArray::fromHex("0a"));
    form.append(QStringLiteral("text as it is"));
    EXPECT_EQ(lines(),
              (QStringList{QStringLiteral("F0 7F F7"), QString(), QStringLiteral("0A"),
                           QStringLiteral("text as it is")}));
    // The same fixed-pitch font as every other hexadecimal view of the programs.
    const QFont fixed = kyv::vyro::gui::fixedPitchFont();
    EXPECT_EQ(log->font().family(), fixed.family());
    EXPECT_EQ(log->font().styleHint(), fixed.styleHint());
    // The defaults are the include filter with following switched on.
    EXPECT_EQ(behavior->currentText(), QStringLiteral("include"));
    EXPECT_TRUE(follow->isChecked());
}

TEST_F(LogFormTest, FilterIncludesOrExcludesMatchingLines)
{
    const QString sysex = QStringLiteral("F0 7F F7");
    const QString note = QStringLiteral("90 3C 7F");
    const QString text = QStringLiteral("Bank select");
    // Each case sets a behaviour, types a pattern and lists the lines left visible. An empty
    // pattern matches every line, so include shows all and exclude hides all.
    const struct {
        const char *pattern;
        int behavior;  // 0 include, 1 exclude
        QStringList shown;
    } cases[] = {
        {"", 0, {sysex, note, text}},
        {"", 1, {}},
        {"f7", 0, {sysex}},  // letter case is ignored
        {"f7", 1, {note, text}},
        {"^9.*7f$", 0, {note}},
        {"BANK", 0, {text}},
        {"(", 0, {}},  // not a valid expression: matches nothing
        {"(", 1, {sysex, note, text}},
        {"[", 1, {sysex, note, text}},
    };
    form.append(QByteArray::fromHex("F07FF7"));
    form.append(QByteArray::fromHex("903C7F"));
    form.append(text);
    // All the cases run one after another on the same three lines, so each case sets both the
    // behaviour and the pattern itself.
    for (const auto &c : cases) {
        behavior->setCurrentIndex(c.behavior);
        type(QString::fromLatin1(c.pattern));
        EXPECT_EQ(visible(), c.shown) << c.pattern << " " << c.behavior;
    }
}

TEST_F(LogFormTest, NewLinesPassTheCurrentFilter)
{
    // The exclude filter on "fe" is in force before any line arrives.
    behavior->setCurrentIndex(1);
    type(QStringLiteral("fe"));
    // Each appended line is checked against the current filter: "FE" is added to the list but
    // hidden.
    form.append(QByteArray::fromHex("FE"));
    form.append(QByteArray::fromHex("F07FF7"));
    EXPECT_EQ(visible(), QStringList{QStringLiteral("F0 7F F7")});
    // Two rows are counted although one is hidden, so hiding never removes a line.
    EXPECT_EQ(log->count(), 2);
}

TEST_F(LogFormTest, TextSetByProgramWaitsForAnEditOrABehaviourChange)
{
    form.append(QStringLiteral("alpha"));
    form.append(QStringLiteral("beta"));
    // setText from code does not send the edit signal, so both lines stay visible until something
    // refilters.
    filter->setText(QStringLiteral("alpha"));
    EXPECT_EQ(visible().size(), 2);
    // Changing the behaviour refilters with the text already in the field, so "alpha" is excluded,
    // and switching back shows only it.
    behavior->setCurrentIndex(1);
    EXPECT_EQ(visible(), QStringList{QStringLiteral("beta")});
    behavior->setCurrentIndex(0);
    EXPECT_EQ(visible(), QStringList{QStringLiteral("alpha")});
}

TEST_F(LogFormTest, ClearRemovesHiddenLinesAndKeepsTheFilter)
{
    form.append(QStringLiteral("alpha"));
    form.append(QStringLiteral("beta"));
    behavior->setCurrentIndex(1);
    type(QStringLiteral("alpha"));
    // Clear empties the whole list, hidden rows included, and leaves the filter text and behaviour
    // as they were.
    QTest::mouseClick(form.findChild<QPushButton *>(QStringLiteral("clear")), Qt::LeftButton);
    EXPECT_EQ(log->count(), 0);
    EXPECT_EQ(filter->text(), QStringLiteral("alpha"));
    EXPECT_EQ(behavior->currentIndex(), 1);
    // A line appended after Clear is filtered at once, so "alpha 2" stays hidden.
    form.append(QStringLiteral("alpha 2"));
    EXPECT_TRUE(visible().isEmpty());
}

TEST_F(LogFormTest, FollowKeepsTheLastLineInView)
{
    // A fixed size and a shown window give the viewport real geometry for visualItemRect.
    form.resize(652, 315);
    form.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
    for (int i = 0; i < 200; ++i)
        form.append(QStringLiteral("line %1").arg(i));
    // The viewport's rect and visualItemRect share the viewport's coordinates, so intersecting
    // them tells whether a row is in view.
    const QRect viewport = log->viewport()->rect();
    EXPECT_TRUE(viewport.intersects(log->visualItemRect(log->item(199))));
    EXPECT_FALSE(viewport.intersects(log->visualItemRect(log->item(0))));

    // Unchecked: new lines leave the view where the user put it.
    follow->setChecked(false);
    // The view is moved to the top after following is switched off; the 200 appends that follow
    // must leave the scroll bar's value unchanged.
    log->scrollToTop();
    const int top = log->verticalScrollBar()->value();
    for (int i = 200; i < 400; ++i)
        form.append(QStringLiteral("line %1").arg(i));
    EXPECT_EQ(log->verticalScrollBar()->value(), top);
    EXPECT_TRUE(viewport.intersects(log->visualItemRect(log->item(0))));
    EXPECT_FALSE(viewport.intersects(log->visualItemRect(log->item(399))));
}

}  // namespace
