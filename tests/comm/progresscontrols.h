#pragma once

#include <QObject>

namespace zqtest {

// Stands in for a progress indicator: it asks to cancel and to suspend, and is told
// when cancelling is no longer allowed.
class ProgressControls : public QObject
{
    Q_OBJECT

public:
    int disableCalls = 0;

public slots:
    void disableCancel() { ++disableCalls; }

signals:
    void cancelClicked();
    void suspendToggled(bool on);
};

}  // namespace zqtest
