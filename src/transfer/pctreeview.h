#pragma once

#include "transfer/localtreeview.h"

namespace kyv::vyro::gui {

// The computer file list bound to the user data folder of the settings.
class PcTreeView : public LocalTreeView
{
    Q_OBJECT

public:
    explicit PcTreeView(QWidget *parent = nullptr);

    QDir dataDirecotry() const override;
};

}  // namespace kyv::vyro::gui
