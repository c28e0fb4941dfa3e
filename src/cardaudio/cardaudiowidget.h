#pragma once

#include "base/types/commanderrorcode.h"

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
class CardAudioWidget : public QWidget
{
    Q_OBJECT

public:
    // While one lives, pages made leave their contents (form, lists, the card's first
    // reading) until they are first shown: for a window whose first paint shows another
    // page. Pages made without one are complete at once.
    class ContentsOnShow
    {
    public:
        ContentsOnShow();
        ~ContentsOnShow();
        ContentsOnShow(const ContentsOnShow &) = delete;
        ContentsOnShow &operator=(const ContentsOnShow &) = delete;

    private:
        bool m_previous;
    };

    explicit CardAudioWidget(QWidget *parent = nullptr);
    ~CardAudioWidget() override;

    // Whether the contents have been made (see ContentsOnShow).
    bool hasContents() const { return m_ui != nullptr; }
    void setKeyboardCommunicator(comm::KeyboardCommunicator *communicator);
    // The lists that run commands: the computer list, then the card list; empty until
    // the contents are made (contentsMade() tells when).
    QList<QObject *> commandWidgets() const;

signals:
    void notifyError(kyv::vyro::comm::CommandErrorCode::T code, QString text);
    // The contents were made (once).
    void contentsMade();

public slots:
    // Reloads as the Reload button does.
    void reload();
    // The main window calls this on entering the page; the page has no mode arrow.
    void setAudioModeArrowMarkPos() {}

private slots:
    void sdCardDirectoryChanged(QDir dir);

protected:
    void showEvent(QShowEvent *event) override;

private:
    void makeContents();

    std::unique_ptr<Ui::CardAudioWidget> m_ui;
    comm::KeyboardCommunicator *m_communicator = nullptr;
};

}  // namespace kyv::vyro::gui
