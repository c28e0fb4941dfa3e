#include "editor/partssyncbutton.h"

#include "editor/partssynchronizer.h"

#include <QEvent>
#include <QMenu>

namespace kyv::ted::gui {

PartsSyncButton::PartsSyncButton(PartsSynchronizer *synchronizer, QString group, QWidget *parent)
    : IlluminatedSwitchButton(parent)
    , m_synchronizer(synchronizer)
    , m_group(std::move(group))
{
    setStyleSheetMode(false);
    // The colours are set again on every palette change; set here too, since a button
    // that never meets a palette change (its style sheet keeps the parent's palette
    // from reaching it) would otherwise never show them.
    applyLampColors();
    setText(QStringLiteral("S"));
    setMaximumSize(16, 16);
    setContextMenuPolicy(Qt::CustomContextMenu);
    connect(this, qOverload<bool>(&IlluminatedSwitchButton::stateChanged), this, &PartsSyncButton::setSyncState);
    connect(this, &QWidget::customContextMenuRequested, this, &PartsSyncButton::showContextMenu);
}

bool PartsSyncButton::event(QEvent *e)
{
    if (e->type() == QEvent::PaletteChange)
        applyLampColors();
    return IlluminatedSwitchButton::event(e);
}

void PartsSyncButton::applyLampColors()
{
    setOnColor(QColor(173, 255, 47));
    setOffColor(QColor(80, 112, 16));
}

void PartsSyncButton::setSyncState(bool on)
{
    if (m_synchronizer)
        m_synchronizer->setActive(m_group, on);
}

void PartsSyncButton::showContextMenu(QPoint pos)
{
    QMenu menu;
    menu.addAction(QStringLiteral("Sync All On"), this, &PartsSyncButton::syncAllOn);
    menu.addAction(QStringLiteral("Sync All Off"), this, &PartsSyncButton::syncAllOff);
    menu.exec(mapToGlobal(pos));
}

void PartsSyncButton::syncAllOn()
{
    emit allSyncStateChangeRequired(true);
}

void PartsSyncButton::syncAllOff()
{
    emit allSyncStateChangeRequired(false);
}

}  // namespace kyv::ted::gui

#include "moc_partssyncbutton.cpp"
