/*
 * Builds the lazily made librarian pages. Each page's constructor asks the base to make its
 * contents unless they wait for the first show; makeContents() then creates and owns the uic form.
 * A language change retranslates a form once it exists.
 */
#include "shell/librarianpages.h"

#include "ui_backuppage.h"
#include "ui_packageeditpage.h"
#include "ui_packagetransferpage.h"

namespace kyv::vyro::gui {

template<typename Form>
FormOnShowPage<Form>::~FormOnShowPage() = default;

template<typename Form>
void FormOnShowPage<Form>::makeContents()
{
    auto form = std::make_unique<Form>();
    form->setupUi(this);
    // The form is stored only after setupUi() returns, so formIfMade() stays null while it is
    // being built.
    m_form = std::move(form);
}

template<typename Form>
void FormOnShowPage<Form>::changeEvent(QEvent *event)
{
    ContentsOnShowPage::changeEvent(event);
    // The base class handles the event first; a page whose form was never made has nothing to
    // retranslate.
    if (event->type() == QEvent::LanguageChange && m_form)
        m_form->retranslateUi(this);
}

// The member bodies are defined only in this file, so each form type used by a page is
// instantiated here.
template class FormOnShowPage<Ui::BackupPage>;
template class FormOnShowPage<Ui::PackageEditPage>;
template class FormOnShowPage<Ui::PackageTransferPage>;

BackupPage::BackupPage(QWidget *parent) : FormOnShowPage(parent)
{
    makeContentsUnlessOnShow();
}

BackupPage::~BackupPage() = default;

PackageEditPage::PackageEditPage(QWidget *parent) : FormOnShowPage(parent)
{
    makeContentsUnlessOnShow();
}

PackageEditPage::~PackageEditPage() = default;

PackageTransferPage::PackageTransferPage(QWidget *parent) : FormOnShowPage(parent)
{
    makeContentsUnlessOnShow();
}

PackageTransferPage::~PackageTransferPage() = default;

}  // namespace kyv::vyro::gui

#include "moc_librarianpages.cpp"
