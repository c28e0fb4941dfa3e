#pragma once

#include "shell/standinpage.h"

namespace kyv::vyro::gui {

// Stand-in for the User Wave Convert page: the members the main window uses.
class UserWaveConvertWidget : public StandInPage
{
    Q_OBJECT

public:
    explicit UserWaveConvertWidget(QWidget *parent = nullptr) : StandInPage(tr("User wave conversion"), parent) {}

    // False when the user cancelled saving changed wave data; nothing is ever changed here.
    bool confirmModifiedDataSave() { return true; }

signals:
    void enablingModeChangeRequired();
    void disablingModeChangeRequired();
};

}  // namespace kyv::vyro::gui
