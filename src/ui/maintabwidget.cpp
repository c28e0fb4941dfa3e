/*
 * A QTabWidget with slots that disable every tab except the current one and enable all tabs again.
 */
#include "ui/maintabwidget.h"

namespace kyv::vyro::gui {

MainTabWidget::MainTabWidget(QWidget *parent)
    : QTabWidget(parent)
{
}

void MainTabWidget::initialize()
{
    setDocumentMode(false);
}

void MainTabWidget::disableTabWithoutCurrent()
{
    for (int i = 0; i < count(); ++i)
        setTabEnabled(i, i == currentIndex());
}

void MainTabWidget::enableAllTab()
{
    for (int i = 0; i < count(); ++i)
        setTabEnabled(i, true);
}

}  // namespace kyv::vyro::gui

#include "moc_maintabwidget.cpp"
