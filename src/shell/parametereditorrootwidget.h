#pragma once

#include "shell/standinpage.h"

namespace kyv::ped::gui {

// Stand-in for the Parameter Edit page: the members the main window uses.
class ParameterEditorRootWidget : public kyv::vyro::gui::StandInPage
{
    Q_OBJECT

public:
    explicit ParameterEditorRootWidget(QWidget *parent = nullptr)
        : StandInPage(tr("The parameter editor"), parent)
    {
    }

    // Prepares the editors, reporting its progress from 0.0 to 1.0.
    void initialize()
    {
        emit signalInitializeProgress(0.0);
        emit signalInitializeProgress(1.0);
    }
    bool detachedWindowsVisible() const { return m_detachedVisible; }

signals:
    void signalInitializeProgress(double fraction);
    void midiDeviceConnectionSucceeded();

public slots:
    // No detached windows yet; remembered for the mode switching.
    void setDetachedWindowVisibles(bool visible) { m_detachedVisible = visible; }

private:
    bool m_detachedVisible = false;
};

}  // namespace kyv::ped::gui
