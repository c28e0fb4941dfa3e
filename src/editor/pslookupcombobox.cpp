#include "editor/pslookupcombobox.h"

#include "catalogue/psutility.h"
#include "editor/editorwidgetbase.h"

#include <QAbstractItemView>
#include <QAction>
#include <QMenu>
#include <QMetaMethod>
#include <QSizeGrip>

namespace kyv::ted::gui {

PsLookupComboBox::PsLookupComboBox(QWidget *parent)
    : LookupComboBox(parent)
{
    setContextMenuPolicy(Qt::ActionsContextMenu);
    m_openEditor = new QAction(QStringLiteral("Open Editor"), this);
    connect(m_openEditor, &QAction::triggered, this, &PsLookupComboBox::onTrigger);
    addAction(m_openEditor);
}

void PsLookupComboBox::setAppendixContextMenu()
{
    // Binding gives the box the part's menu in place of its own actions; a box bound
    // again keeps the one entry.
    if (m_openEditorInPartMenu)
        return;
    m_openEditorInPartMenu = true;
    addToContextMenu([this](QMenu *menu) {
        menu->addAction(m_openEditor);
        connect(menu, &QMenu::aboutToShow, m_openEditor, [this] { m_openEditor->setVisible(opensEditor()); });
    });
}

bool PsLookupComboBox::opensEditor() const
{
    if (m_category == kyv::vyro::sysex::PS::NoCategory ||
        !isSignalConnected(QMetaMethod::fromSignal(&PsLookupComboBox::psFileSpecified)))
        return false;
    // A box no page bound is heard by whoever connected it.
    const EditorWidgetBase *page = ownerPage();
    return !page || page->otherEditorRequestHeard();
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

#include "moc_pslookupcombobox.cpp"
