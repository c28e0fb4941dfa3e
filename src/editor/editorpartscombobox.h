#pragma once

#include "editor/editorpartsmixin.h"

#include <QComboBox>

namespace kyv::ted::gui {

class ItemListModel;

// A part whose value is the text of its current item. Every change of the current item,
// by the user or by code, requests the new value (an empty text when no item is current).
// A text the list holds at an earlier row too (every empty set's "/NA", a repeated table
// name) is read back, by the box and by the set, as that earlier row: an item at a later
// row is requested as its position instead, which the box shows at that row again.
class EditorPartsComboBox : public QComboBox, public EditorPartsMixin
{
    Q_OBJECT

public:
    explicit EditorPartsComboBox(QWidget *parent = nullptr);

    // Selects the item of that text (trimmed, exact), else the item at that decimal
    // position; throws the trimmed value when neither exists. Empty: no item.
    void setValueFromString(QString value) override;
    QWidget *asWidget() override { return this; }
    // Replaces the items by the trimmed strings and keeps the current item's text
    // current where the new list has it.
    void assignItemList(QStringList items) override;
    QString getWidgetValueAsString() override;
    // The value the item at `row` stands for: its text, or its position when an earlier
    // row holds the same text; empty for no row.
    QString rowValue(int row) const;
    void setupByPsAttribute(const kyv::vyro::sysex::PS::ParameterAttrib &attrib) override;

    // Keeps a low/high pair strictly ordered by moving the box the user changed; true
    // when it moved one.
    static bool modifyLowHighRelation(EditorPartsComboBox *changed, EditorPartsComboBox *low,
                                      EditorPartsComboBox *high);

    // The pop-up list is made and shaped when it first opens: a page holds a hundred
    // boxes, most never opened, and making a list costs more than the rest of a box.
    void showPopup() override;

protected:
    // Shapes the pop-up list, once, just before it first opens.
    virtual void preparePopupView();

signals:
    void psDataChangeRequired(QString value);

private slots:
    void relayCurrentIndexChanged(int index);

private:
    ItemListModel *m_items;  // the box's model unless a subclass sets its own
    bool m_popupViewPrepared = false;
};

}  // namespace kyv::ted::gui
