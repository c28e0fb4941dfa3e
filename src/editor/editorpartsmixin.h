#pragma once

#include "catalogue/psutility.h"

#include <QString>
#include <QStringList>
#include <QVector>

#include <memory>

class QMenu;
class QWidget;

namespace kyv::ted::data {
class PsDataContainer;
}

namespace kyv::ted::gui {

class EditorWidgetBase;

// What every parameter-bound widget ("part") of an editor page offers the page. The
// widget is bound to one value of the page's parameter set by three dynamic properties
// on asWidget(): "PSID" (unsigned int), "PSBLOCK" (list of ints) and "PSINDEX" (int);
// they are read afresh on every use, so a page may rebind a part at any time.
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
    // Parts add actions of their own to contextMenu() here.
    virtual void setAppendixContextMenu();
    // False vetoes an undo step that lists the part.
    virtual bool undoBufferAppendable();
    // The value still stored for the bound key in the owner page's container.
    virtual QString getPreviousPsValue();
    // False keeps the part out of undo steps.
    virtual bool undoable() const;

    QVector<unsigned short> getPsBlock();
    void setPsBlock(QVector<unsigned short> block);

    // The part's own context menu (no parent; lives as long as the part).
    QMenu *contextMenu() const { return m_contextMenu.get(); }
    EditorWidgetBase *ownerPage() const { return m_ownerPage; }
    void setOwnerPage(EditorWidgetBase *page) { m_ownerPage = page; }

private:
    std::unique_ptr<QMenu> m_contextMenu;
    EditorWidgetBase *m_ownerPage = nullptr;
};

}  // namespace kyv::ted::gui
