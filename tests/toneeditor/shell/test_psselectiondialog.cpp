/*
 * Tests the dialog that picks a memory type and a set number for one category. Each test builds a
 * dialog, reaches its controls by object name through Form, drives them and presses OK or Cancel.
 * Results are read from the dialog's result code and its public fields m_memType, m_number and
 * m_category, and refusals from the texts that MessageBoxRecorder records.
 */
#include "catalogue/psutility.h"
#include "editor/simplefader.h"
#include "toneeditor/shell/psselectiondialog.h"

#include "messageboxrecorder.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QLineEdit>
#include <QPushButton>
#include <QStandardItemModel>
#include <QTest>

#include <gtest/gtest.h>

namespace {

namespace PS = kyv::vyro::sysex::PS;
using kyv::ted::gui::PsSelectionDialog;

// The dialog's form, reached by object names.
struct Form {
    // Each use looks the controls up again by name, so these object names must match the dialog's
    // form.
    explicit Form(PsSelectionDialog &dialog)
        : category(dialog.findChild<QLineEdit *>(QStringLiteral("category")))
        , memType(dialog.findChild<QComboBox *>(QStringLiteral("memType")))
        , number(dialog.findChild<kyv::ted::gui::SimpleFader *>(QStringLiteral("number")))
        , buttonBox(dialog.findChild<QDialogButtonBox *>(QStringLiteral("buttonBox")))
    { }
    QLineEdit *category;
    QComboBox *memType;
    kyv::ted::gui::SimpleFader *number;
    QDialogButtonBox *buttonBox;
};

bool okEnabled(PsSelectionDialog &dialog)
{
    return Form(dialog).buttonBox->button(QDialogButtonBox::Ok)->isEnabled();
}

// Entries are read as QStandardItemModel items whose enabled flag marks a type as choosable; a
// model of another kind gives false.
bool typeSelectable(PsSelectionDialog &dialog, int index)
{
    auto *model = qobject_cast<QStandardItemModel *>(Form(dialog).memType->model());
    return model && model->item(index)->isEnabled();
}

TEST(PsSelectionDialog, OffersTheCountsOfEachMemoryTypeOfTheWaveParameterCategory)
{
    PsSelectionDialog dialog(PS::WaveParam);
    EXPECT_EQ(Form(dialog).category->text(), PS::PsUtility::categoryInfo(PS::WaveParam).name);
    EXPECT_TRUE(Form(dialog).category->isReadOnly());
    EXPECT_EQ(Form(dialog).memType->currentText(), QStringLiteral("Preset"));
    // Indices 0, 1 and 2 are Preset, User and Store; the last case returns to Preset to show that
    // its 1549 comes back after the others.
    const struct {
        int index;
        quint64 maximum;
    } cases[] = {{0, 1549}, {1, 19}, {2, 99}, {0, 1549}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.index);
        Form(dialog).memType->setCurrentIndex(c.index);
        EXPECT_EQ(Form(dialog).number->minimum(), 0u);
        EXPECT_EQ(Form(dialog).number->maximum(), c.maximum);
        EXPECT_TRUE(okEnabled(dialog));
        EXPECT_TRUE(typeSelectable(dialog, c.index));
    }
}

TEST(PsSelectionDialog, OkGivesTheMemoryTypeCodeAndNumber)
{
    // A fresh dialog per case keeps results from leaking; Preset 1549 and Store 0 try both ends of
    // a range.
    const struct {
        int index;
        quint64 number;
        int memType;
    } cases[] = {{1, 5, PS::User}, {0, 1549, PS::Preset}, {2, 0, PS::Store}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.index);
        PsSelectionDialog dialog(PS::WaveParam);
        Form(dialog).memType->setCurrentIndex(c.index);
        Form(dialog).number->setValue(c.number);
        Form(dialog).buttonBox->button(QDialogButtonBox::Ok)->click();
        EXPECT_EQ(dialog.result(), QDialog::Accepted);
        EXPECT_EQ(dialog.m_memType, c.memType);
        EXPECT_EQ(dialog.m_number, int(c.number));
        EXPECT_EQ(dialog.m_category, int(PS::WaveParam));
    }
}

// A number typed into the box but not confirmed with Return is the number OK takes; one
// that names no set of the memory type keeps the dialog open and says why.
TEST(PsSelectionDialog, OkTakesATypedNumberOrIsRefusedWithTheRange)
{
    // Store takes 0 to 99: " 99 " is taken despite its spaces, while 100, "-1", "x" and an empty
    // box are refused with a text quoting what was typed, e.g. (typed: "100").
    const struct {
        const char *typed;
        int number;  // -1: refused
    } cases[] = {{"1", 1}, {" 99 ", 99}, {"0", 0}, {"100", -1}, {"-1", -1}, {"x", -1}, {"", -1}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.typed);
        zqtest::MessageBoxRecorder boxes;
        PsSelectionDialog dialog(PS::WaveParam);
        Form(dialog).memType->setCurrentIndex(2);  // Store: 0 to 99
        // The fader holds 5 while m_number must stay 0, so a refusal cannot pass for an accepted
        // 5.
        Form(dialog).number->setValue(5);
        QLineEdit *box = Form(dialog).number->findChild<QLineEdit *>();
        ASSERT_NE(box, nullptr);
        // Cleared so the typed text replaces the 5.
        box->clear();
        QTest::keyClicks(box, QString::fromLatin1(c.typed));
        box->setModified(true);  // also when nothing was typed into the emptied box
        Form(dialog).buttonBox->button(QDialogButtonBox::Ok)->click();
        if (c.number >= 0) {
            EXPECT_EQ(dialog.result(), QDialog::Accepted);
            EXPECT_EQ(dialog.m_number, c.number);
            EXPECT_EQ(dialog.m_memType, int(PS::Store));
            EXPECT_TRUE(boxes.shown.isEmpty());
        } else {
            EXPECT_NE(dialog.result(), QDialog::Accepted);
            EXPECT_EQ(dialog.m_number, 0) << "the results stay untouched";
            ASSERT_EQ(boxes.shown.size(), 1);
            EXPECT_EQ(boxes.shown.first().text,
                      QStringLiteral("Choose a Store set number from 0 to 99 (typed: \"%1\").")
                          .arg(QString::fromLatin1(c.typed)));
        }
    }
}

TEST(PsSelectionDialog, ATypeChangePutsTheNumberBackToZero)
{
    PsSelectionDialog dialog(PS::WaveParam);
    Form(dialog).memType->setCurrentIndex(2);
    Form(dialog).number->setValue(50);
    ASSERT_EQ(Form(dialog).number->value(), 50u);
    Form(dialog).memType->setCurrentIndex(0);
    EXPECT_EQ(Form(dialog).number->value(), 0u);
}

// m_category stays 0 though the dialog is for WaveParam, and m_memType stays Preset though User
// was chosen: the fields change only on an accepted OK.
TEST(PsSelectionDialog, CancelLeavesTheResultsUntouched)
{
    PsSelectionDialog dialog(PS::WaveParam);
    Form(dialog).memType->setCurrentIndex(1);
    Form(dialog).number->setValue(7);
    Form(dialog).buttonBox->button(QDialogButtonBox::Cancel)->click();
    EXPECT_EQ(dialog.result(), QDialog::Rejected);
    EXPECT_EQ(dialog.m_memType, int(PS::Preset));
    EXPECT_EQ(dialog.m_number, 0);
    EXPECT_EQ(dialog.m_category, 0);
}

// A type that holds no set must not turn into a huge number or a transfer to nowhere.
TEST(PsSelectionDialog, AMemoryTypeWithoutSetsCannotBeChosen)
{
    // Asserted first, since without an empty User type beside a filled Preset type the rest would
    // prove nothing.
    const PS::PsCategoryInfo info = PS::PsUtility::categoryInfo(PS::Piano);
    ASSERT_EQ(info.userCount, 0);
    ASSERT_GT(info.presetCount, 0);
    PsSelectionDialog dialog(PS::Piano);
    EXPECT_TRUE(typeSelectable(dialog, 0));
    EXPECT_FALSE(typeSelectable(dialog, 1));

    Form(dialog).memType->setCurrentIndex(1);  // as a program could
    EXPECT_FALSE(okEnabled(dialog));
    EXPECT_EQ(Form(dialog).number->maximum(), 0u);
    // Emitting accepted directly bypasses the disabled OK button, so the dialog itself must refuse
    // the empty type.
    emit Form(dialog).buttonBox->accepted();
    EXPECT_NE(dialog.result(), QDialog::Accepted);
    EXPECT_EQ(dialog.m_memType, int(PS::Preset));

    Form(dialog).memType->setCurrentIndex(0);
    EXPECT_TRUE(okEnabled(dialog));
    // Back on Preset, the range is its count less one.
    EXPECT_EQ(Form(dialog).number->maximum(), quint64(info.presetCount - 1));
}

}  // namespace
