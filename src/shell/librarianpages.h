#pragma once

#include "ui/contentsonshow.h"

#include <QEvent>

#include <memory>

namespace Ui {
class BackupPage;
class PackageEditPage;
class PackageTransferPage;
}  // namespace Ui

namespace kyv::vyro::gui {

// A librarian page whose form is made when the page is first shown (or first asked for):
// the window builds every page, the musician sees one at a time.
template<typename Form>
class FormOnShowPage : public ContentsOnShowPage
{
public:
    // The page's form, made now if it was not yet.
    Form *form()
    {
        ensureContents();
        return m_form.get();
    }
    // The form if it has been made, else null: for work that a page not made yet skips.
    Form *formIfMade() const { return m_form.get(); }

protected:
    explicit FormOnShowPage(QWidget *parent) : ContentsOnShowPage(parent) {}
    ~FormOnShowPage() override;

    void makeContents() override;
    void changeEvent(QEvent *event) override;

private:
    std::unique_ptr<Form> m_form;
};

// The Backup page: the computer's backup files and the whole keyboard.
class BackupPage : public FormOnShowPage<Ui::BackupPage>
{
    Q_OBJECT

public:
    explicit BackupPage(QWidget *parent = nullptr);
    ~BackupPage() override;
};

// The Package Edit page: the computer's files and the package being edited.
class PackageEditPage : public FormOnShowPage<Ui::PackageEditPage>
{
    Q_OBJECT

public:
    explicit PackageEditPage(QWidget *parent = nullptr);
    ~PackageEditPage() override;
};

// The Package Transfer page: the computer's package files and the keyboard.
class PackageTransferPage : public FormOnShowPage<Ui::PackageTransferPage>
{
    Q_OBJECT

public:
    explicit PackageTransferPage(QWidget *parent = nullptr);
    ~PackageTransferPage() override;
};

}  // namespace kyv::vyro::gui
