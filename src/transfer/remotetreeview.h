#pragma once

#include "transfer/basetreeview.h"

namespace kyv::vyro::gui {

// Base of the lists that stand for keyboard-side data: they never take files dragged
// from other applications, and a drop of their own rows is handed to a handler of its own.
class RemoteTreeView : public BaseTreeView
{
    Q_OBJECT

public:
    explicit RemoteTreeView(QWidget *parent = nullptr);

    bool acceptDropFromExternal() const override { return false; }

public slots:
    virtual void dropToSelfAreaEventProc(const QModelIndex &index, const QMimeData *mimeData) = 0;

protected:
    void dropEvent(QDropEvent *event) override;
};

}  // namespace kyv::vyro::gui
