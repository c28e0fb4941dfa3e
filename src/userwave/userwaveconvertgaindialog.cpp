/*
 * Sets up the gain dialog as a fixed-size, application-modal window and turns its percent entry
 * into a factor.
 */
#include "userwave/userwaveconvertgaindialog.h"

#include "ui_userwaveconvertgaindialog.h"

namespace kyv::vyro::gui {

UserWaveConvertGainDialog::UserWaveConvertGainDialog(QWidget *parent)
    : QDialog(parent)
    , m_ui(std::make_unique<Ui::UserWaveConvertGainDialog>())
{
    m_ui->setupUi(this);
    // Application modality blocks every window of the program while the dialog is open, not only
    // its parent.
    setWindowModality(Qt::ApplicationModal);
    setWindowFlags(Qt::Dialog);
    setWindowFlag(Qt::WindowContextHelpButtonHint, false);
    setWindowTitle(tr("Gain Setting"));
    // The size is fixed at the layout's minimum, so the dialog cannot be resized.
    setFixedSize(minimumSizeHint());
}

UserWaveConvertGainDialog::~UserWaveConvertGainDialog() = default;

double UserWaveConvertGainDialog::gain() const
{
    // An entry of 150.00 gives 1.5.
    return m_ui->gain->value() / 100.0;
}

void UserWaveConvertGainDialog::on_buttonBox_accepted()
{
    accept();
}

void UserWaveConvertGainDialog::on_buttonBox_rejected()
{
    reject();
}

}  // namespace kyv::vyro::gui

#include "moc_userwaveconvertgaindialog.cpp"
