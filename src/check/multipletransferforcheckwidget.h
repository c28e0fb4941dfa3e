#pragma once

#include "base/types/commandrecords.h"
#include "catalogue/psutility.h"
#include "check/multiplecheck.h"
#include "comm/commandhooks.h"
#include "ui/contentsonshow.h"

#include <QList>
#include <QString>
#include <QVariant>
#include <QWidget>

#include <memory>

namespace kyv::vyro::comm {
class KeyboardCommunicator;
}

namespace Ui {
class MultipleTransferForCheckWidget;
}

namespace kyv::vyro::gui {

// A service page for checking bulk transfers in series: items received one at a time
// gather in a send list, whose entries the user retargets or marks to be received again;
// the list then runs as one queued command per entry, and what the marked entries bring
// back gathers in a second list ("Send2") that can be sent in turn. Every step is written
// to the debug output; the page raises no dialogs.
class MultipleTransferForCheckWidget : public ContentsOnShowPage
{
    Q_OBJECT

public:
    explicit MultipleTransferForCheckWidget(QWidget *parent = nullptr);
    ~MultipleTransferForCheckWidget() override;

    // The communicator the transfers go through; null (the default) means the process's one.
    void setKeyboardCommunicator(comm::KeyboardCommunicator *communicator) { m_communicator = communicator; }

signals:
    void receiveSuspend(bool suspended);
    void sendSuspend(bool suspended);

private slots:
    void receiveCategoryChange(int index);
    void receiveMemTypeChanged(int index);
    void receivePsNumberChanged(quint64 value);
    void sendIndexChanged(int index);
    void sendMemTypeChanged(int index);
    void sendPsNumberChanged(quint64 value);
    void on_receiveButton_clicked();
    void receiveStart(QVariant info);
    void receiveFinish(QVariant result);
    void receiveProgress(int current, int total);
    void on_sendButton_clicked();
    void sendStart(QVariant info);
    void sendFinish(QVariant result);
    void sendProgress(int current, int total);
    void sendReceiveFinish(QVariant result);
    void on_receiveSuspend_clicked();
    void on_sendSuspend_clicked();
    void on_dispSendList_clicked();
    void on_setSendList_clicked();
    void on_clearSendList_clicked();
    void on_dispSendReceiveList_clicked();
    void on_clearSendReceiveList_clicked();
    void on_setSendReceiveList_clicked();
    void on_sendReceiveButton_clicked();
    void sendReceiveIndexChanged(int index);
    void sendReceiveMemTypeChanged(int index);
    void sendReceivePsNumberChanged(quint64 value);

private:
    // The form and its pickers' first state.
    void makeContents() override;
    void setReceivePsNumMax();
    void setSendPsNumMax();
    void setSendReceivePsNumMax();
    void dispReceiveList();
    void dispSendList();
    void dispSendReceiveList();

    comm::KeyboardCommunicator *communicator() const;

    std::unique_ptr<Ui::MultipleTransferForCheckWidget> m_ui;
    QList<MultipleCheck> m_sendList;
    int m_sendIndex = 0;
    sysex::PS::MemType m_sendMemType = sysex::PS::User;
    quint32 m_sendPsNumber = 0;
    QList<comm::BulkDumpData> m_sendReceiveList;
    int m_sendReceiveIndex = 0;
    sysex::PS::MemType m_sendReceiveMemType = sysex::PS::User;
    quint32 m_sendReceivePsNumber = 0;
    QList<QString> m_receiveTextList;
    sysex::PS::Category m_receiveCategory = sysex::PS::Tone;
    sysex::PS::MemType m_receiveMemType = sysex::PS::User;
    quint32 m_receivePsNumber = 0;
    comm::KeyboardCommunicator *m_communicator = nullptr;
    // Each side's cancel button and suspend signal, passed with its commands.
    comm::CommandHooks m_receiveHooks;
    comm::CommandHooks m_sendHooks;
};

}  // namespace kyv::vyro::gui
