#pragma once

#include "ui/contentsonshow.h"

#include <QList>
#include <QString>
#include <QTimer>
#include <QWidget>
#include <memory>

class QAbstractButton;

namespace Ui {
class PreferenceWidget;
}

namespace kyv::vyro::comm {
class KeyboardCommunicator;
}
namespace kyv::vyro::midi {
class DeviceHandler;
}
namespace kyv::vyro::etc {
class Settings;
}

namespace kyv::vyro::gui {

// The Preference page: how the keyboard is found (automatic search or fixed MIDI
// ports), the data folders and the phrase converter's defaults. Every change is written
// to the settings at once; changes of the MIDI choice ask the main window to reconnect,
// once the user has stopped changing things for a moment.
class PreferenceWidget : public ContentsOnShowPage
{
    Q_OBJECT

public:
    explicit PreferenceWidget(QWidget *parent = nullptr);
    ~PreferenceWidget() override;

    // The communicator whose device handler lists the MIDI ports; set by the main window.
    void setKeyboardCommunicator(comm::KeyboardCommunicator *communicator);
    // The settings the page shows and writes; Settings::get() unless replaced.
    void setSettings(etc::Settings *settings);

    // Why no keyboard can be connected at all (no MIDI system on this machine); when set,
    // the failure line shows it instead of the plain failure text.
    void setUnavailableReason(const QString &reason);
    // The connection state line as shown.
    QString stateText() const;

    // Delays the reconnect request after the last MIDI change (single shot, 800 ms).
    QTimer m_deviceSearchTimer;

signals:
    void midiDeviceConnectionRequired();

public slots:
    // Shows the stored settings; writes nothing and requests no reconnect.
    void reload();
    void onSuccessMidiDeviceConnection();
    void onFailMidiDeviceConnection();

private slots:
    void setMainDataDirectory(const QString &dir);
    void setWaveDataDirectory(const QString &dir);
    void setMidiDeviceAutoSearch(bool on);
    void setMidiInDeviceName(const QString &name);
    void setMidiOutDeviceName(const QString &name);
    void setPhraseConvertSetting();
    void reloadMidiDeviceList();
    void startMidiDeviceSearch();
    void on_midiDeviceReload_clicked();

private:
    // The form, with the connection state line told before it.
    void makeContents() override;
    void setStateLine(const QString &line);
    midi::DeviceHandler *deviceHandler() const;
    bool guarded() const { return m_reloading || !m_listReady; }
    void selectStoredPorts();

    std::unique_ptr<Ui::PreferenceWidget> m_ui;
    comm::KeyboardCommunicator *m_communicator = nullptr;
    etc::Settings *m_settings = nullptr;
    // False while the port lists are rebuilt: the temporary selections are not choices.
    bool m_listReady = true;
    // True while reload() runs: setting the controls is not a change.
    bool m_reloading = false;
    QString m_unavailableReason;
    // The connection state line last set; null until the first.
    QString m_stateLine;
    QList<QAbstractButton *> m_startButtons;
    QList<QAbstractButton *> m_endButtons;
    QList<QAbstractButton *> m_eventBoxes;
};

}  // namespace kyv::vyro::gui
