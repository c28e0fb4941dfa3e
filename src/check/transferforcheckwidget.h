#pragma once

#include "catalogue/psutility.h"
#include "comm/commandhooks.h"
#include "ui/contentsonshow.h"

#include <QByteArray>
#include <QVariant>
#include <QWidget>

#include <memory>
#include <optional>

namespace kyv::vyro::comm {
class KeyboardCommunicator;
}

namespace kyv::ted::gui {
class SimpleFader;
}

namespace Ui {
class TransferForCheckWidget;
}

namespace kyv::vyro::gui {

// A service page for checking bulk transfers by hand: receive one area (or the whole
// backup) from the keyboard, look at its bytes, and send it back to an area of choice.
// Every step is written to the debug output; the page raises no dialogs.
class TransferForCheckWidget : public ContentsOnShowPage
{
    Q_OBJECT

public:
    explicit TransferForCheckWidget(QWidget *parent = nullptr);
    ~TransferForCheckWidget() override;

    // The communicator the transfers go through; null (the default) means the process's one.
    void setKeyboardCommunicator(comm::KeyboardCommunicator *communicator) { m_communicator = communicator; }

signals:
    void receiveSuspend(bool suspended);
    void sendSuspend(bool suspended);

private slots:
    void receiveCategoryChange(int index);
    void receiveMemTypeChanged(int index);
    void receivePsNumberChanged(quint64 value);
    void sendMemTypeChanged(int index);
    void sendPsNumberChanged(quint64 value);
    void on_receiveButton_clicked();
    void allReceiveStart(QVariant info);
    void allReceiveFinish(QVariant result);
    void allReceiveProgress(int current, int total);
    void on_sendButton_clicked();
    void allSendStart(QVariant info);
    void allSendFinish(QVariant result);
    void allSendProgress(int current, int total);
    void on_receiveCancel_clicked();
    void on_sendCancel_clicked();
    void on_receiveSuspend_clicked();
    void on_sendSuspend_clicked();
    void on_sendEnable_clicked();
    void on_allReceiveButton_clicked();
    void on_allSendButton_clicked();
    void receiveStart(QVariant info);
    void receiveFinish(QVariant result);
    void receiveProgress(int current, int total);
    void sendStart(QVariant info);
    void sendFinish(QVariant result);
    void sendProgress(int current, int total);

private:
    // The form and its pickers' first state.
    void makeContents() override;
    void setReceivePsNumMax();
    void setSendPsNumMax();
    void receiveBulkNormal();
    void sendBulkNormal();
    void receiveBulkAll();
    void sendBulkAll();

    comm::KeyboardCommunicator *communicator() const;
    // Takes the send side to a category after a successful receive.
    void setSendCategory(sysex::PS::Category category);
    void updateSendButton();

    std::unique_ptr<Ui::TransferForCheckWidget> m_ui;
    sysex::PS::Category m_receiveCategory = sysex::PS::Tone;
    // Unset until a receive succeeded; the send side offers nothing before that.
    std::optional<sysex::PS::Category> m_sendCategory;
    sysex::PS::MemType m_receiveMemType = sysex::PS::User;
    sysex::PS::MemType m_sendMemType = sysex::PS::User;
    quint32 m_receivePsNumber = 0;
    quint32 m_sendPsNumber = 0;
    sysex::PS::PsCategoryInfo m_receiveCategoryInfo;
    std::optional<sysex::PS::PsCategoryInfo> m_sendCategoryInfo;
    QByteArray m_itemData;
    QByteArray m_allData;
    // Whether the chosen memory type of the send category has any area.
    bool m_sendAreaAvailable = false;
    comm::KeyboardCommunicator *m_communicator = nullptr;
    // Each side's cancel button and suspend signal, passed with its commands.
    comm::CommandHooks m_receiveHooks;
    comm::CommandHooks m_sendHooks;
};

}  // namespace kyv::vyro::gui
