#pragma once

#include "editor/illuminatedswitchbutton.h"

#include <QString>

namespace kyv::ted::gui {

class PartsSynchronizer;

// The "S" lamp of one unit: on activates the unit's sync group. Its context menu asks
// the page to switch every sync button on or off.
class PartsSyncButton : public kyv::IlluminatedSwitchButton
{
    Q_OBJECT

public:
    PartsSyncButton(PartsSynchronizer *synchronizer, QString group, QWidget *parent = nullptr);

    PartsSynchronizer *synchronizer() const { return m_synchronizer; }
    QString group() const { return m_group; }

signals:
    void allSyncStateChangeRequired(bool on);

protected:
    bool event(QEvent *e) override;

private slots:
    void setSyncState(bool on);
    void showContextMenu(QPoint pos);
    void syncAllOn();
    void syncAllOff();

private:
    void applyLampColors();

    PartsSynchronizer *m_synchronizer;
    QString m_group;
};

}  // namespace kyv::ted::gui
