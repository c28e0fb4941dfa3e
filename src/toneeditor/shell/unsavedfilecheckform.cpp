/*
 * Builds the dialog's list of check boxes from (base name, category) pairs and reads the ticked
 * ones back. setFileList() puts a fresh content widget into the scroll area. Each box keeps its
 * pair as the dynamic properties "baseName" and "category", which selectedFileList() turns back
 * into pairs, so the label text is never parsed. The three buttons change every box at once, and
 * the button box ends the dialog with accept() or reject().
 */
#include "toneeditor/shell/unsavedfilecheckform.h"

#include "ui_unsavedfilecheckform.h"

#include <QCheckBox>
#include <QVBoxLayout>

namespace kyv::ted::gui {

namespace PS = kyv::vyro::sysex::PS;

UnsavedFileCheckForm::UnsavedFileCheckForm(QWidget *parent)
    : QDialog(parent)
    , m_ui(std::make_unique<Ui::UnsavedFileCheckForm>())
{
    m_ui->setupUi(this);
}

UnsavedFileCheckForm::~UnsavedFileCheckForm() = default;

void UnsavedFileCheckForm::setFileList(const FileList &files)
{
    // Only the pointers go here; the old boxes are children of the old content widget and are
    // deleted with it when the scroll area takes the new one.
    m_checkBoxList.clear();
    // The scroll area deletes the content it held (the form's own empty one the first
    // time) when it is given a new one.
    m_listWidget = new QWidget;
    auto *layout = new QVBoxLayout(m_listWidget);
    for (const auto &[baseName, category] : files) {
        auto *box = new QCheckBox(
            baseName + QLatin1Char('.') + PS::PsUtility::categoryInfo(category).name.toLower(), m_listWidget);
        box->setProperty("baseName", baseName);
        // Stored as int because the property holds a QVariant; selectedFileList() casts it back to
        // Category.
        box->setProperty("category", int(category));
        layout->addWidget(box);
        m_checkBoxList.append(box);
    }
    layout->addStretch();
    m_ui->scrollArea->setWidget(m_listWidget);
}

UnsavedFileCheckForm::FileList UnsavedFileCheckForm::selectedFileList() const
{
    FileList selected;
    for (const QCheckBox *box : m_checkBoxList)
        if (box->checkState() == Qt::Checked)
            selected.append({box->property("baseName").toString(),
                             static_cast<Category>(box->property("category").toInt())});
    return selected;
}

void UnsavedFileCheckForm::on_invertCheck_clicked()
{
    // Each box flips on its own: a ticked box becomes unticked, and any other state becomes
    // ticked.
    for (QCheckBox *box : std::as_const(m_checkBoxList))
        box->setChecked(box->checkState() != Qt::Checked);
}

void UnsavedFileCheckForm::on_allUncheck_clicked()
{
    for (QCheckBox *box : std::as_const(m_checkBoxList))
        box->setChecked(false);
}

void UnsavedFileCheckForm::on_allCheck_clicked()
{
    for (QCheckBox *box : std::as_const(m_checkBoxList))
        box->setChecked(true);
}

void UnsavedFileCheckForm::on_buttonBox_rejected()
{
    reject();
}

void UnsavedFileCheckForm::on_buttonBox_accepted()
{
    accept();
}

}  // namespace kyv::ted::gui

#include "moc_unsavedfilecheckform.cpp"
