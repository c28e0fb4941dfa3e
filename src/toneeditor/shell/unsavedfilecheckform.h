#pragma once

#include "catalogue/psutility.h"

#include <QDialog>
#include <QList>
#include <QPair>
#include <QString>

#include <memory>

class QCheckBox;

namespace Ui {
class UnsavedFileCheckForm;
}

namespace kyv::ted::gui {

// Lists sets with unsaved edits, one check box each ("<base name>.<category>"), so that
// the user ticks those to be saved. The form saves nothing itself: after an accepted
// exec() the caller saves what selectedFileList() names.
class UnsavedFileCheckForm : public QDialog
{
    Q_OBJECT

public:
    using Category = kyv::vyro::sysex::PS::Category;
    using FileList = QList<QPair<QString, Category>>;

    explicit UnsavedFileCheckForm(QWidget *parent = nullptr);
    ~UnsavedFileCheckForm() override;

    // Replaces the list; the new boxes start unticked.
    void setFileList(const FileList &files);
    // The ticked pairs, in list order.
    FileList selectedFileList() const;
    const QList<QCheckBox *> &checkBoxList() const { return m_checkBoxList; }

private slots:
    void on_invertCheck_clicked();
    void on_allUncheck_clicked();
    void on_allCheck_clicked();
    void on_buttonBox_rejected();
    void on_buttonBox_accepted();

private:
    std::unique_ptr<Ui::UnsavedFileCheckForm> m_ui;
    QWidget *m_listWidget = nullptr;  // owned by the scroll area
    QList<QCheckBox *> m_checkBoxList;
};

}  // namespace kyv::ted::gui
