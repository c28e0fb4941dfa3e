#pragma once

#include <QStackedWidget>

namespace kyv::vyro::gui {

// The keyboard side's page stack: the normal list, the package list, the recorder list.
class RemoteTreeViewStackedWidget : public QStackedWidget
{
    Q_OBJECT

public:
    explicit RemoteTreeViewStackedWidget(QWidget *parent = nullptr) : QStackedWidget(parent) {}

public slots:
    void goToNormalPage() { setCurrentIndex(0); }
    void goToPackagePage() { setCurrentIndex(1); }
    void goToAudioRecorderPage() { setCurrentIndex(2); }
};

}  // namespace kyv::vyro::gui
