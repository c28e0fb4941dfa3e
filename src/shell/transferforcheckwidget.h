#pragma once

#include "shell/standinpage.h"

namespace kyv::vyro::gui {

// Stand-ins for the two check pages; the main window only builds them.
class TransferForCheckWidget : public StandInPage
{
    Q_OBJECT

public:
    explicit TransferForCheckWidget(QWidget *parent = nullptr) : StandInPage(tr("Transfer check"), parent) {}
};

class MultipleTransferForCheckWidget : public StandInPage
{
    Q_OBJECT

public:
    explicit MultipleTransferForCheckWidget(QWidget *parent = nullptr)
        : StandInPage(tr("Multiple transfer check"), parent)
    {
    }
};

}  // namespace kyv::vyro::gui
