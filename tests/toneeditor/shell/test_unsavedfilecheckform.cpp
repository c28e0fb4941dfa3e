// The check list of files with unsaved edits: its boxes, its three buttons and what it
// hands back.
#include "toneeditor/shell/unsavedfilecheckform.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QLabel>
#include <QPushButton>
#include <QScrollArea>

#include <gtest/gtest.h>

namespace {

namespace PS = kyv::vyro::sysex::PS;
using kyv::ted::gui::UnsavedFileCheckForm;
using FileList = UnsavedFileCheckForm::FileList;

// Collects each check box's text in the order checkBoxList gives it, so a test can compare all the
// labels with one list.
QStringList boxTexts(const UnsavedFileCheckForm &form)
{
    QStringList texts;
    for (const QCheckBox *box : form.checkBoxList())
        texts.append(box->text());
    return texts;
}

// Joins the selected entries into "name/category" items separated by commas, with the category
// printed as its integer value. An empty selection gives an empty string, so one EXPECT_EQ checks
// both the contents and their order.
QString selected(const UnsavedFileCheckForm &form)
{
    QStringList names;
    for (const auto &[name, category] : form.selectedFileList())
        names.append(name + QLatin1Char('/') + QString::number(int(category)));
    return names.join(',');
}

// Presses a form button by its object name ("allCheck", "invertCheck" or "allUncheck"), going
// through the same clicked path a user's click takes.
void click(UnsavedFileCheckForm &form, const char *button)
{
    form.findChild<QPushButton *>(QString::fromLatin1(button))->click();
}

TEST(UnsavedFileCheckForm, ShowsBaseNameDotCategoryAndStartsUnticked)
{
    UnsavedFileCheckForm form;
    EXPECT_EQ(form.windowTitle(), QStringLiteral("Unsaved Files"));
    EXPECT_EQ(form.findChild<QLabel *>(QStringLiteral("label"))->text(),
              QStringLiteral("Unsaved Files Exist. Please Check Saving File."));
    // Each box is labelled with the base name, a dot and the lower-case category name, in the
    // order the list gives.
    form.setFileList({{QStringLiteral("Strings1"), PS::Tone}, {QStringLiteral("Lead"), PS::WaveParam}});
    EXPECT_EQ(boxTexts(form), (QStringList{"Strings1.tone", "Lead.waveparam"}));
    // A fresh list starts with every box unticked, so nothing is selected until a button or the
    // user ticks a box.
    EXPECT_EQ(selected(form), QString());
    click(form, "allCheck");
    EXPECT_EQ(selected(form), QStringLiteral("Strings1/3,Lead/14"));
    // Each box must sit inside the scroll area's content widget, so a long list scrolls instead of
    // stretching the dialog.
    for (const QCheckBox *box : form.checkBoxList())
        EXPECT_TRUE(form.findChild<QScrollArea *>(QStringLiteral("scrollArea"))->widget()->isAncestorOf(box));
}

TEST(UnsavedFileCheckForm, ButtonsTickUntickAndInvert)
{
    const FileList files = {
        {QStringLiteral("A"), PS::Tone}, {QStringLiteral("B"), PS::Tone}, {QStringLiteral("C"), PS::Drum}};
    // Each case sets a starting tick pattern, presses one button and gives the selection expected
    // afterwards. The three inverts cover a mixed pattern, nothing ticked and everything ticked.
    const struct {
        QList<bool> before;
        const char *button;
        const char *after;
    } cases[] = {
        {{true, false, false}, "invertCheck", "B/3,C/6"},
        {{false, false, false}, "invertCheck", "A/3,B/3,C/6"},
        {{true, true, true}, "invertCheck", ""},
        {{true, false, true}, "allUncheck", ""},
        {{false, true, false}, "allCheck", "A/3,B/3,C/6"},
    };
    for (const auto &c : cases) {
        // A fresh form for each case keeps one case's ticks out of the next.
        UnsavedFileCheckForm form;
        form.setFileList(files);
        for (int i = 0; i < 3; ++i)
            form.checkBoxList().at(i)->setChecked(c.before.at(i));
        click(form, c.button);
        EXPECT_EQ(selected(form), QString::fromLatin1(c.after)) << c.button;
    }
}

TEST(UnsavedFileCheckForm, EmptyListSelectsNothingWhateverTheButtons)
{
    UnsavedFileCheckForm form;
    form.setFileList({});
    EXPECT_TRUE(form.checkBoxList().isEmpty());
    // invertCheck comes both before and after allUncheck, so inverting an empty list is tried from
    // both states.
    for (const char *button : {"allCheck", "invertCheck", "allUncheck", "invertCheck"}) {
        click(form, button);
        EXPECT_TRUE(form.selectedFileList().isEmpty()) << button;
    }
}

TEST(UnsavedFileCheckForm, ASecondListReplacesTheFirstAndItsTicks)
{
    UnsavedFileCheckForm form;
    form.setFileList({{QStringLiteral("Old1"), PS::Tone}, {QStringLiteral("Old2"), PS::Tone}});
    click(form, "allCheck");
    // setFileList replaces the earlier boxes instead of appending to them, and the new box starts
    // unticked even though the old ones were all ticked.
    form.setFileList({{QStringLiteral("New"), PS::Synth}});
    EXPECT_EQ(boxTexts(form), QStringList{QStringLiteral("New.synth")});
    // Counting the boxes under the scroll widget shows the old ones are gone from the widget tree,
    // not only from checkBoxList.
    EXPECT_EQ(form.findChild<QScrollArea *>(QStringLiteral("scrollArea"))
                  ->widget()
                  ->findChildren<QCheckBox *>()
                  .size(),
              1);
    EXPECT_EQ(selected(form), QString());
}

TEST(UnsavedFileCheckForm, OkAcceptsAndCancelRejectsLeavingTheTicks)
{
    for (const auto button : {QDialogButtonBox::Ok, QDialogButtonBox::Cancel}) {
        UnsavedFileCheckForm form;
        form.setFileList({{QStringLiteral("A"), PS::Tone}});
        form.checkBoxList().first()->setChecked(true);
        // The dialog is shown first, so the isVisible check afterwards proves the button closed
        // it.
        form.show();
        form.findChild<QDialogButtonBox *>(QStringLiteral("buttonBox"))->button(button)->click();
        EXPECT_EQ(form.result(), button == QDialogButtonBox::Ok ? QDialog::Accepted : QDialog::Rejected);
        EXPECT_FALSE(form.isVisible());
        // Neither button clears the ticks, so the selection can still be read after the dialog
        // closes, whatever its result.
        EXPECT_EQ(selected(form), QStringLiteral("A/3"));
    }
}

}  // namespace
