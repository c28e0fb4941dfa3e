#pragma once

#include "cardaudio/cardaudiotreeview.h"
#include "comm/keyboardcommunicator.h"

namespace kyv::vyro::gui {

// The play-only audio of the card (what this program copied there). WAV files dragged
// from the computer list are copied onto the card, one command per file on the
// communication worker; rows dragged to the computer list are exported by it; rows
// dropped on the trash are deleted from the card, also as a command on the worker, so the
// card's directory file is never written by a deletion and a copy at once.
class CardAudioPlayOnlyTreeView : public CardAudioTreeView
{
    Q_OBJECT

public:
    explicit CardAudioPlayOnlyTreeView(QWidget *parent = nullptr);
    ~CardAudioPlayOnlyTreeView() override;

    // Not owned; set by the page before any drop.
    comm::KeyboardCommunicator *m_communicator = nullptr;

    void dropEventProc(const QModelIndex &index, const QMimeData *mimeData) override;
    bool isDisplayingItem(const file::CardAudioInfo &info) const override { return info.m_audioType != 0; }
    bool isRecordable() const override { return false; }
    QIcon icon(const file::CardAudioInfo &info) const override;

public slots:
    void sendToTrash() override;

private slots:
    void onFinishCommand(QVariant result);
    void onFinishDeleteCommand(QVariant result);

private:
    comm::KeyboardCommunicator::ConnectInfo connectInfo(const char *finishedSlot);
};

}  // namespace kyv::vyro::gui
