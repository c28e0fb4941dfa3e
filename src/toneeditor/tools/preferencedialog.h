#pragma once

#include <QDialog>

#include <functional>
#include <memory>

namespace Ui {
class PreferenceDialog;
}

namespace kyv::ted::gui {

// The MIDI connection of the tone editor: input and output device, software MIDI thru
// and the logging of sent messages, kept in the tone-editor settings. OK saves them,
// opens the chosen device pair and applies the thru choice.
//
// When either device list is empty, OK keeps the current devices and the user is told
// that no device is there; a pair that cannot be opened is reported as well.
class PreferenceDialog : public QDialog
{
    Q_OBJECT

public:
    explicit PreferenceDialog(QWidget *parent = nullptr);
    ~PreferenceDialog() override;

    void loadFromSettings();
    void saveToSettings();

    // Tells the user what went wrong on OK (one OK button). Tests install their own; an
    // empty function restores the real box.
    using WarningBox = std::function<void(QWidget *parent, const QString &text)>;
    static void setWarningBox(WarningBox box);

private slots:
    void onAccept();

private:
    void warn(const QString &text);

    std::unique_ptr<Ui::PreferenceDialog> m_ui;
};

}  // namespace kyv::ted::gui
