#pragma once

#include "base/types/commanderrorcode.h"
#include "ui/contentsonshow.h"

#include <QDir>
#include <QList>
#include <QString>
#include <QWidget>

#include <memory>

namespace kyv::vyro::comm {
class KeyboardCommunicator;
}

namespace Ui {
class CardAudioWidget;
}

namespace kyv::vyro::gui {

// The Audio page: the computer's WAV folder beside the play-only audio of an SD card
// mounted on the computer, with the card's capacity. Files are copied between the two
// lists by dragging and deleted by dragging them onto the trash; the lists run the work
// as commands on the communication worker. The page only places and wires the parts.
class CardAudioWidget : public ContentsOnShowPage
{
    Q_OBJECT

public:
    explicit CardAudioWidget(QWidget *parent = nullptr);
    ~CardAudioWidget() override;

    void setKeyboardCommunicator(comm::KeyboardCommunicator *communicator);
    // The lists that run commands: the computer list, then the card list; empty until
    // the contents are made (contentsMade() tells when).
    QList<QObject *> commandWidgets() const;

signals:
    void notifyError(kyv::vyro::comm::CommandErrorCode::T code, QString text);

public slots:
    // Reloads as the Reload button does.
    void reload();
    // The main window calls this on entering the page; the page has no mode arrow.
    void setAudioModeArrowMarkPos() {}

private slots:
    void sdCardDirectoryChanged(QDir dir);

private:
    // The form, the lists and the card's first reading.
    void makeContents() override;

    std::unique_ptr<Ui::CardAudioWidget> m_ui;
    comm::KeyboardCommunicator *m_communicator = nullptr;
};

}  // namespace kyv::vyro::gui
