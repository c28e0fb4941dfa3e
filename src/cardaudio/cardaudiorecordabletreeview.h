#pragma once

#include "cardaudio/cardaudiotreeview.h"

namespace kyv::vyro::gui {

// The keyboard's own recordings on the card (no page places it). Five rows high; it
// takes no drops and deletes nothing.
class CardAudioRecordableTreeView : public CardAudioTreeView
{
    Q_OBJECT

public:
    explicit CardAudioRecordableTreeView(QWidget *parent = nullptr);

    void dropEventProc(const QModelIndex &, const QMimeData *) override {}
    bool isDisplayingItem(const file::CardAudioInfo &info) const override { return info.m_audioType == 0; }
    bool isRecordable() const override { return true; }
    QIcon icon(const file::CardAudioInfo &info) const override;

public slots:
    void sendToTrash() override {}
    void reload(QDir sdDir) override;
    void reload() override;

protected:
    void changeEvent(QEvent *event) override;

private:
    // Header plus five rows plus 10 pixels, as minimum and maximum height.
    void fixHeight();
};

}  // namespace kyv::vyro::gui
