#include "editor/pslookupcombobox.h"

#include "catalogue/psutility.h"

#include <QAbstractItemView>
#include <QAction>
#include <QSizeGrip>

namespace kyv::ted::gui {

PsLookupComboBox::PsLookupComboBox(QWidget *parent)
    : LookupComboBox(parent)
{
    setContextMenuPolicy(Qt::ActionsContextMenu);
    auto *action = new QAction(QStringLiteral("Open Editor"), this);
    connect(action, &QAction::triggered, this, &PsLookupComboBox::onTrigger);
    addAction(action);
}

void PsLookupComboBox::preparePopupView()
{
    LookupComboBox::preparePopupView();
    view()->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    view()->setCornerWidget(new QSizeGrip(view()));
}

void PsLookupComboBox::onTrigger()
{
    // No category, no editor to open.
    if (m_category == kyv::vyro::sysex::PS::NoCategory)
        return;
    emit psFileSpecified(m_category, currentText());
}

void PsLookupComboBox::connectSlot(QObject *receiver, const char *slot)
{
    connect(this, SIGNAL(psFileSpecified(int,QString)), receiver, slot);
}

void PsLookupComboBox::disconnectSlot(QObject *receiver, const char *slot)
{
    disconnect(this, SIGNAL(psFileSpecified(int,QString)), receiver, slot);
}

}  // namespace kyv::ted::gui
