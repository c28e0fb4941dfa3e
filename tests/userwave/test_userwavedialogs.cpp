/*
 * Checks the gain dialog and the dialog that imports several wave files into five splits, finding
 * their children by object name and driving them with clicks and key presses. The multi-select
 * fixture replaces the dialog's static file chooser with a lambda that counts calls, records
 * caption and filter, and returns the list the test set last; TearDown installs an empty chooser
 * again so later tests do not call into a destroyed fixture. A message-box recorder collects the
 * messages the dialog raises, and most tests compare the tree's path column and selected rows
 * after each button.
 */
#include "userwave/userwaveconvertgaindialog.h"
#include "userwave/userwaveconvertwavmultiselectdialog.h"

#include "messageboxrecorder.h"

#include <gtest/gtest.h>

#include <QDialogButtonBox>
#include <QDoubleSpinBox>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <QToolButton>
#include <QTreeWidget>

using kyv::vyro::gui::UserWaveConvertGainDialog;
using kyv::vyro::gui::UserWaveConvertWavMultiSelectDialog;

TEST(UserWaveGainDialog, GainIsThePercentAsAFactor)
{
    // The gain is the spin box percent divided by 100, starting at 1.0 for 100 %.
    UserWaveConvertGainDialog dialog;
    EXPECT_EQ(dialog.windowTitle(), "Gain Setting");
    EXPECT_FALSE(dialog.windowFlags().testFlag(Qt::WindowContextHelpButtonHint));
    auto *gain = dialog.findChild<QDoubleSpinBox *>("gain");
    ASSERT_TRUE(gain);
    EXPECT_EQ(gain->decimals(), 2);
    EXPECT_DOUBLE_EQ(dialog.gain(), 1.0);
    struct Row {
        double percent;
        double factor;
    };
    // 250 % reads back as 2.0, so the spin box stops at 200 %; 0.01 % becomes 0.0001, which two
    // decimals allow.
    for (const Row &row : {Row{200.0, 2.0}, Row{0.0, 0.0}, Row{0.01, 0.0001}, Row{250.0, 2.0}}) {
        gain->setValue(row.percent);
        EXPECT_DOUBLE_EQ(dialog.gain(), row.factor) << row.percent;
    }
}

TEST(UserWaveGainDialog, OkAcceptsCancelAndEscapeReject)
{
    UserWaveConvertGainDialog dialog;
    auto *box = dialog.findChild<QDialogButtonBox *>("buttonBox");
    ASSERT_TRUE(box);
    // finished fires on each close, accepted or rejected, so three closes give a count of three.
    QSignalSpy finished(&dialog, &QDialog::finished);
    dialog.show();
    box->button(QDialogButtonBox::Ok)->click();
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    // Shown again before each button, since each press closes the dialog.
    dialog.show();
    box->button(QDialogButtonBox::Cancel)->click();
    EXPECT_EQ(dialog.result(), QDialog::Rejected);
    dialog.show();
    // Escape closes the dialog as rejected, like Cancel.
    QTest::keyClick(&dialog, Qt::Key_Escape);
    EXPECT_EQ(dialog.result(), QDialog::Rejected);
    EXPECT_EQ(finished.count(), 3);
}

// The dialog as a state table: each step acts on the rows (paths, selection) and the
// expected rows follow.
class UserWaveMultiSelectTable : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The lambda captures this, so it is cleared in TearDown before the fixture goes away.
        UserWaveConvertWavMultiSelectDialog::setFilesChooser(
            [this](QWidget *, const QString &caption, const QString &, const QString &filter) {
                ++chooserCalls;
                lastCaption = caption;
                lastFilter = filter;
                // Returns whatever add() stored last, so the test decides what the open button
                // brings in.
                return nextFiles;
            });
        tree = dialog.findChild<QTreeWidget *>("splits");
        ASSERT_TRUE(tree);
    }
    void TearDown() override { UserWaveConvertWavMultiSelectDialog::setFilesChooser({}); }

    // Column 1 holds the path; rows without a path read as empty strings.
    QStringList paths() const
    {
        QStringList list;
        for (int i = 0; i < tree->topLevelItemCount(); ++i)
            list.append(tree->topLevelItem(i)->text(1));
        return list;
    }
    QList<int> selectedRows() const
    {
        QList<int> rows;
        for (int i = 0; i < tree->topLevelItemCount(); ++i)
            if (tree->topLevelItem(i)->isSelected())
                rows.append(i);
        return rows;
    }
    // Clears first, so after a call exactly the listed rows are selected.
    void select(const QList<int> &rows)
    {
        tree->clearSelection();
        for (int row : rows)
            tree->topLevelItem(row)->setSelected(true);
    }
    void click(const char *name) { dialog.findChild<QAbstractButton *>(name)->click(); }
    // Stores the chooser's answer, then presses the open button, which calls the chooser once.
    void add(const QStringList &files)
    {
        nextFiles = files;
        click("openWav");
    }

    // Declared before the dialog, so it is constructed first and destroyed after it.
    zqtest::MessageBoxRecorder boxes;
    UserWaveConvertWavMultiSelectDialog dialog;
    QTreeWidget *tree = nullptr;
    QStringList nextFiles;
    int chooserCalls = 0;
    QString lastCaption;
    QString lastFilter;
};

TEST_F(UserWaveMultiSelectTable, FreshDialog)
{
    EXPECT_EQ(dialog.windowTitle(), "Import Multiple Wave Files");
    EXPECT_EQ(dialog.result(), QDialog::Rejected);
    // The five rows exist from the start, labelled Split 1 to Split 5, each with an empty path.
    ASSERT_EQ(tree->topLevelItemCount(), 5);
    EXPECT_EQ(tree->headerItem()->text(0), "Target Split");
    EXPECT_EQ(tree->headerItem()->text(1), "Wave File Path");
    for (int i = 0; i < 5; ++i) {
        EXPECT_EQ(tree->topLevelItem(i)->text(0), QString("Split %1").arg(i + 1));
        EXPECT_FALSE(tree->topLevelItem(i)->icon(0).isNull());
    }
    EXPECT_EQ(tree->selectionMode(), QAbstractItemView::ExtendedSelection);
    EXPECT_EQ(paths(), QStringList(5, QString()));
    // emptyRow is the first row without a path: 0 here, and −1 once all five are filled.
    EXPECT_EQ(dialog.emptyRow(), 0);
    EXPECT_TRUE(dialog.wavePathList().isEmpty());
}

TEST_F(UserWaveMultiSelectTable, AddFilesFillsFromTheFirstEmptyRow)
{
    // The chooser receives the caption and filter checked below.
    add({"/w/1.wav", "/w/2.wav"});
    EXPECT_EQ(lastCaption, "Select Wave Files (Up to 5 Files)");
    EXPECT_EQ(lastFilter, "Wave Files (*.WAV)");
    EXPECT_EQ(paths(), (QStringList{"/w/1.wav", "/w/2.wav", "", "", ""}));
    EXPECT_TRUE(boxes.shown.isEmpty());
    // Seven more: three fit, and the user is told which files were left out.
    add({"/w/3.wav", "/w/4.wav", "/w/5.wav", "/w/6.wav", "/w/7.wav", "/w/8.wav", "/w/9.wav"});
    // Only three of the seven files fit, into rows 3 to 5; the four left out are listed by file
    // name alone in one message.
    EXPECT_EQ(dialog.wavePathList(), (QStringList{"/w/1.wav", "/w/2.wav", "/w/3.wav", "/w/4.wav", "/w/5.wav"}));
    EXPECT_EQ(dialog.emptyRow(), -1);
    EXPECT_EQ(boxes.texts(),
              QStringList{"Up to 5 files are imported, one for each split. Left out:\n6.wav\n7.wav\n8.wav\n9.wav"});
    // Full: the chooser still shows, nothing changes, and the chosen file is named.
    add({"/w/x.wav"});
    // Three calls, one per add, since the chooser opens even when no row is empty.
    EXPECT_EQ(chooserCalls, 3);
    EXPECT_EQ(dialog.wavePathList().last(), "/w/5.wav");
    EXPECT_EQ(boxes.texts().value(1), "Up to 5 files are imported, one for each split. Left out:\nx.wav");
}

TEST_F(UserWaveMultiSelectTable, SevenFilesFillRowsOneToFive)
{
    add({"/a1", "/a2", "/a3", "/a4", "/a5", "/a6", "/a7"});
    EXPECT_EQ(paths(), (QStringList{"/a1", "/a2", "/a3", "/a4", "/a5"}));
}

TEST_F(UserWaveMultiSelectTable, Steps)
{
    struct Step {
        const char *what;
        QList<int> select;       // rows selected before the button
        const char *button;
        QStringList paths;       // rows afterwards
        QList<int> selected;     // selection afterwards
    };
    // Three paths fill rows 0 to 2, and each step acts on the rows the previous step left.
    add({"/a", "/b", "/c"});
    // Remove closes the remaining paths up and clears the selection; up and down move a selected
    // path one row within the filled rows and the selection follows, while a move at either edge
    // of the filled rows changes nothing.
    const Step steps[] = {
        {"remove the middle of three compacts", {1}, "remove", {"/a", "/c", "", "", ""}, {}},
        {"remove of empty rows changes only the selection", {3, 4}, "remove", {"/a", "/c", "", "", ""}, {}},
        {"up with the first row selected stays", {0}, "upItem", {"/a", "/c", "", "", ""}, {0}},
        {"down with the last filled row selected stays", {1}, "downItem", {"/a", "/c", "", "", ""}, {1}},
        {"up moves a path one row and the selection follows", {1}, "upItem", {"/c", "/a", "", "", ""}, {0}},
        {"down moves it back", {0}, "downItem", {"/a", "/c", "", "", ""}, {1}},
    };
    for (const Step &step : steps) {
        select(step.select);
        click(step.button);
        EXPECT_EQ(paths(), step.paths) << step.what;
        EXPECT_EQ(selectedRows(), step.selected) << step.what;
    }
}

TEST_F(UserWaveMultiSelectTable, BlocksMoveTogether)
{
    add({"/a", "/b", "/c", "/d", "/e"});
    // Two adjacent selected paths move down past the unselected one below them.
    select({1, 2});
    // Rows 1 and 2 move as one block past /d, and the selection moves with them to rows 2 and 3.
    click("downItem");
    EXPECT_EQ(paths(), (QStringList{"/a", "/d", "/b", "/c", "/e"}));
    EXPECT_EQ(selectedRows(), (QList<int>{2, 3}));
    // And up again, as a block.
    click("upItem");
    // Moving up swaps the block back with /d, and the selection returns to rows 1 and 2.
    EXPECT_EQ(paths(), (QStringList{"/a", "/b", "/c", "/d", "/e"}));
    EXPECT_EQ(selectedRows(), (QList<int>{1, 2}));
    // A block at the top stays; a path under it that is also selected stays behind it.
    select({0, 1, 3});
    // Rows 0 and 1 cannot rise; row 3 rises to row 2, swapping with /c and joining the selected
    // block.
    click("upItem");
    EXPECT_EQ(paths(), (QStringList{"/a", "/b", "/d", "/c", "/e"}));
    EXPECT_EQ(selectedRows(), (QList<int>{0, 1, 2}));
}

TEST_F(UserWaveMultiSelectTable, RemoveKeepsOnlyTheFirstRowsSelection)
{
    add({"/a", "/b", "/c", "/d"});
    // Removing rows 0 and 2 moves /b and /d up to rows 0 and 1, and of the selection only row 0 is
    // kept.
    select({0, 2});
    click("remove");
    EXPECT_EQ(paths(), (QStringList{"/b", "/d", "", "", ""}));
    EXPECT_EQ(selectedRows(), (QList<int>{0}));
}

TEST_F(UserWaveMultiSelectTable, OkAndCancel)
{
    auto *box = dialog.findChild<QDialogButtonBox *>("buttonBox");
    dialog.show();
    // OK accepts even with no paths, and wavePathList is then empty.
    box->button(QDialogButtonBox::Ok)->click();
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    EXPECT_TRUE(dialog.wavePathList().isEmpty());
    dialog.show();
    box->button(QDialogButtonBox::Cancel)->click();
    EXPECT_EQ(dialog.result(), QDialog::Rejected);
}
