#pragma once

#include "transfer/remotetreeview.h"

namespace kyv::vyro::gui {

// Placeholder of a keyboard-side recorder list: one empty row; nothing can be dropped on
// it or deleted from it, and its drags carry an empty payload.
class AudioRecorderDataTreeView : public RemoteTreeView
{
    Q_OBJECT

public:
    explicit AudioRecorderDataTreeView(QWidget *parent = nullptr);

    void dropEventProc(const QModelIndex &, const QMimeData *) override {}
    data::MimeData *createMimeData(const QList<QModelIndex> &indexes) override;

public slots:
    void dropToSelfAreaEventProc(const QModelIndex &, const QMimeData *) override {}
    void sendToTrash() override {}
};

}  // namespace kyv::vyro::gui
