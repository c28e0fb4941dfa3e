#pragma once

#include <QDialog>

#include <memory>

namespace Ui {
class UserWaveConvertGainDialog;
}

namespace kyv::vyro::gui {

// Asks for the gain, in percent (0.00 to 200.00), that the User Wave Convert page applies
// when it saves a tone file or exports WAV files. The page keeps one instance, so the last
// entry stays for the next use.
class UserWaveConvertGainDialog : public QDialog
{
    Q_OBJECT

public:
    explicit UserWaveConvertGainDialog(QWidget *parent = nullptr);
    ~UserWaveConvertGainDialog() override;

    // The entry as a factor: 0.00 to 2.00, 1.00 by default.
    double gain() const;

private slots:
    void on_buttonBox_accepted();
    void on_buttonBox_rejected();

private:
    std::unique_ptr<Ui::UserWaveConvertGainDialog> m_ui;
};

}  // namespace kyv::vyro::gui
