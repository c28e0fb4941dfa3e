/*
 * A top-level window that adopts a tab page's layout in setup() and, when the user closes it,
 * emits closing() with that layout and its tab index so the owner can return both.
 */
#include "ui/detachablewindow.h"

#include "base/keyboardinfo.h"
#include "ui/panellook.h"

#include <QCloseEvent>
#include <QLayout>

namespace kyv::vyro::gui {

DetachableWindow::DetachableWindow(QWidget *parent) : QWidget(parent, Qt::Window)
{
}

void DetachableWindow::setup(QLayout *layout, int tabIndex)
{
    m_layout = layout;
    m_tabIndex = tabIndex;
    if (layout)
        setLayout(layout);  // takes the layout off the page, with its widgets
    // This dereferences sm_nowKeyboard, so a keyboard must be set before setup() runs.
    applyPanelLook(this, data::KeyboardInfo::sm_nowKeyboard->panelStyleSheet(QStringLiteral("QGroupBox")));
}

void DetachableWindow::closeEvent(QCloseEvent *event)
{
    emit closing(m_layout, m_tabIndex);
    event->accept();
}

}  // namespace kyv::vyro::gui

#include "moc_detachablewindow.cpp"
