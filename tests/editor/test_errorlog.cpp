// The error log: one debug line per report, and the window nothing shows.
#include "editortesthelpers.h"

#include "editor/errorlogform.h"

#include <QApplication>
#include <QClipboard>
#include <QPushButton>
#include <QTreeWidget>

#include <gtest/gtest.h>

using kyv::ted::gui::ErrorLogForm;

// Each append call emits exactly one debug line, shaped like QDebug's form of a list of pairs:
// quotes around each string, the inner quote and newline left raw, an empty QString shown as "",
// and an empty list as "()". The two-string overload logs as a one-pair list.
TEST(ErrorLogFormTest, ReportsAreOneDebugLineWithoutEscaping)
{
    zqtest::DebugCapture capture;
    ErrorLogForm::append(QStringLiteral("Tone<User>(0: Lead) |TONE_LEVEL|0"), QStringLiteral("Failed to Set Value: x"));
    ErrorLogForm::append({{QStringLiteral("a\"b"), QStringLiteral("line\nbreak")}, {QString(), QStringLiteral("2")}});
    ErrorLogForm::append(QList<QPair<QString, QString>>{});
    // Asserting exactly three lines below also proves that showForm writes no debug output.
    ErrorLogForm::showForm();
    ASSERT_EQ(capture.lines().size(), 3);
    EXPECT_EQ(capture.lines().at(0),
              QStringLiteral("(QPair(\"Tone<User>(0: Lead) |TONE_LEVEL|0\",\"Failed to Set Value: x\"))"));
    EXPECT_EQ(capture.lines().at(1), QStringLiteral("(QPair(\"a\"b\",\"line\nbreak\"), QPair(\"\",\"2\"))"));
    EXPECT_EQ(capture.lines().at(2), QStringLiteral("()"));
}

// Copy writes only the selected rows, each as its columns joined by a tab and ended by a newline.
// With nothing selected it still replaces the clipboard, with empty text.
TEST(ErrorLogFormTest, WindowCopiesSelectedRowsAndClears)
{
    ErrorLogForm form;
    EXPECT_EQ(form.windowTitle(), QStringLiteral("Error Log"));
    QTreeWidget *log = form.findChild<QTreeWidget *>(QStringLiteral("log"));
    auto *copyButton = form.findChild<QPushButton *>(QStringLiteral("copyButton"));
    auto *clearButton = form.findChild<QPushButton *>(QStringLiteral("clearButton"));
    ASSERT_TRUE(log && copyButton && clearButton);
    EXPECT_EQ(copyButton->text(), QStringLiteral("Copy to Clipboard"));
    EXPECT_EQ(log->headerItem()->text(0), QStringLiteral("At"));
    EXPECT_EQ(log->headerItem()->text(1), QStringLiteral("Incident"));
    EXPECT_EQ(log->selectionMode(), QAbstractItemView::ExtendedSelection);

    // Pre-filling the clipboard makes the empty result show that the copy overwrote it rather than
    // doing nothing.
    QApplication::clipboard()->setText(QStringLiteral("old"));
    copyButton->click();
    EXPECT_EQ(QApplication::clipboard()->text(), QString()) << "no selection copies an empty text";

    auto *first = new QTreeWidgetItem(log, {QStringLiteral("here"), QStringLiteral("this")});
    // Left unselected, so the expected text shows that this row is not copied.
    new QTreeWidgetItem(log, {QStringLiteral("there"), QStringLiteral("that")});
    first->setSelected(true);
    copyButton->click();
    EXPECT_EQ(QApplication::clipboard()->text(), QStringLiteral("here\tthis\n"));
    clearButton->click();
    EXPECT_EQ(log->topLevelItemCount(), 0);
    // instance() hands back the same object on each call.
    EXPECT_EQ(ErrorLogForm::instance(), ErrorLogForm::instance());
}
