#pragma once

#include <QTabWidget>

namespace kyv::vyro::gui {

// A tab widget whose other tabs can be disabled while one works; no page builds it.
class MainTabWidget : public QTabWidget
{
    Q_OBJECT

public:
    explicit MainTabWidget(QWidget *parent = nullptr);

    void initialize();

public slots:
    void disableTabWithoutCurrent();
    void enableAllTab();
};

}  // namespace kyv::vyro::gui
