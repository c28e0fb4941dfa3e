#pragma once

#include "catalogue/psutility.h"
#include "psdata/psaddress.h"

#include <QString>
#include <QStringList>
#include <QVector>

#include <functional>
#include <memory>

class QMenu;
class QWidget;

namespace kyv::ted::data {
class PsDataContainer;
}

namespace kyv::ted::gui {

class EditorWidgetBase;

// What every parameter-bound widget ("part") of an editor page offers the page. A page
// binds the widget to one value of its parameter set by a typed address (bindAddress(),
// from a row of the page's binding table), which is the part's identity wherever a value
// is read, stored, sent, undone or synchronized; setPsBlock() and setPsIndex() rebind it.
// The address is mirrored into three dynamic properties on asWidget() for whoever reads
// them: "PSID" (unsigned int), "PSBLOCK" (list of ints) and "PSINDEX" (int). A widget no
// page bound is bound by those properties alone, and read from them on every use.
//
// Not a QObject: each concrete part class declares the Qt signal
// psDataChangeRequired(QString) itself, which the page connects by that signature. A
// part emits it with the new display string whenever its value changes.
class EditorPartsMixin
{
public:
    EditorPartsMixin();
    virtual ~EditorPartsMixin();
    EditorPartsMixin(const EditorPartsMixin &) = delete;
    EditorPartsMixin &operator=(const EditorPartsMixin &) = delete;

    // Shows a stored display string; throws the value as a QString when the widget
    // cannot show it.
    virtual void setValueFromString(QString value) = 0;
    virtual QWidget *asWidget() = 0;
    // The parameter's display strings (parts without a list ignore them).
    virtual void assignItemList(QStringList items) = 0;
    virtual QString getWidgetValueAsString() = 0;
    virtual void setupByPsAttribute(const kyv::vyro::sysex::PS::ParameterAttrib &attrib) = 0;
    virtual void setViewMode(bool viewMode);
    // Whether the page gives the part a "Default" context action.
    virtual bool defaultable();
    // The bound value in `container`: the stored string or the parameter's default; a
    // null string for a part that has no "PSID" (or no container).
    virtual QString getPsData(const kyv::ted::data::PsDataContainer *container);
    // Stores (and sends) the value under the bound key.
    virtual void setValueToPsData(kyv::ted::data::PsDataContainer *container, QString value);
    // Parts add actions of their own to the context menu here (addToContextMenu).
    virtual void setAppendixContextMenu();
    // False vetoes an undo step that lists the part.
    virtual bool undoBufferAppendable();
    // The value still stored for the bound key in the owner page's container.
    virtual QString getPreviousPsValue();
    // False keeps the part out of undo steps.
    virtual bool undoable() const;

    // Binds the part to `address` and sets the three properties.
    void bindAddress(const kyv::ted::data::PsAddress &address);
    // The address a page bound the part to; an invalid one for a part no page bound.
    const kyv::ted::data::PsAddress &address() const { return m_address; }
    // The stored string under the part's key in `container` (the parameter's default
    // when nothing is stored); a null string without a container.
    QString storedValueIn(const kyv::ted::data::PsDataContainer *container);

    QVector<unsigned short> getPsBlock();
    void setPsBlock(QVector<unsigned short> block);
    // Rebinds the part to another element of its parameter.
    void setPsIndex(uint index);

    // The part's own context menu (no parent; lives as long as the part). Made, with its
    // actions, the first time it is asked for: a page holds hundreds of parts and their
    // menus are seldom opened.
    QMenu *contextMenu() const;
    // Has `fill` add entries to the context menu when it is made (at once if it is).
    void addToContextMenu(std::function<void(QMenu *)> fill);
    EditorWidgetBase *ownerPage() const { return m_ownerPage; }
    void setOwnerPage(EditorWidgetBase *page) { m_ownerPage = page; }

private:
    mutable std::unique_ptr<QMenu> m_contextMenu;
    mutable QList<std::function<void(QMenu *)>> m_menuFillers;  // until the menu is made
    kyv::ted::data::PsAddress m_address;
    EditorWidgetBase *m_ownerPage = nullptr;
};

}  // namespace kyv::ted::gui
