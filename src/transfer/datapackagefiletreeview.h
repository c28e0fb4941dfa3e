#pragma once

#include "transfer/pctreeview.h"

namespace kyv::vyro::gui {

// The package files (.ZPK) of the user data folder, every row under the package icon.
class DataPackageFileTreeView : public PcTreeView
{
    Q_OBJECT

public:
    explicit DataPackageFileTreeView(QWidget *parent = nullptr);

    QPixmap getDragPixmap(const QList<QModelIndex> &indexes) override;

public slots:
    void reload() override;

private:
    QIcon m_packageIcon;
};

}  // namespace kyv::vyro::gui
