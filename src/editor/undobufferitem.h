#pragma once

#include "base/scopedcount.h"
#include "editor/editorwidgetbase.h"
#include "psdata/psdatacontainer.h"

#include <QComboBox>
#include <QDateTime>
#include <QList>
#include <QPointer>
#include <QString>
#include <QWidget>

#include <functional>

namespace kyv {

// Three strings; in a copy-and-paste step: the key, the previous value, the new value.
struct StringTrio {
    QString first;
    QString second;
    QString third;
};

}  // namespace kyv

namespace kyv::ted::gui {

class EditorPartsMixin;
class UndoBuffer;

// One undo step. A buffer appends a clone of it, stamps the clone with the time and
// makes itself its owner.
class UndoBufferItem
{
public:
    UndoBufferItem() = default;
    virtual ~UndoBufferItem() = default;

    virtual UndoBufferItem *clone() const = 0;
    // Writes the step's "after" values (redo) or its "before" values (undo) back.
    virtual void assignToCurrent(bool redo) const = 0;
    virtual bool bufferAppendable() const { return true; }

    QDateTime timeStamp() const { return m_timeStamp; }
    UndoBuffer *ownerBuffer() const { return m_ownerBuffer; }

    // What the edit repeated into the sets linked to the page's set, each with that set's
    // own value before and after (PsDataContainer::LinkRecord).
    QList<kyv::ted::data::PsDataContainer::LinkedValue> linkedValues;

protected:
    UndoBufferItem(const UndoBufferItem &) = default;
    UndoBufferItem &operator=(const UndoBufferItem &) = default;

    // Runs `assignCurrent`, which writes the step into `container`, with the container's
    // links held off, so that the linked sets do not take the current set's values; then
    // gives each linked set that is still linked its own values of the step.
    void assignWithLinkedValues(kyv::ted::data::PsDataContainer *container, bool redo,
                                const std::function<void()> &assignCurrent) const;
    // Whether the step changed a value of a linked set.
    bool changesLinkedValues() const;

private:
    friend class UndoBuffer;
    QDateTime m_timeStamp;
    UndoBuffer *m_ownerBuffer = nullptr;
};

// The start marker at index 0 of every buffer; applying it does nothing.
class NullUndoBufferItem : public UndoBufferItem
{
public:
    NullUndoBufferItem() = default;
    UndoBufferItem *clone() const override { return new NullUndoBufferItem(*this); }
    void assignToCurrent(bool) const override {}

private:
    NullUndoBufferItem(const NullUndoBufferItem &) = default;
};

// One part's value before and after an edit. The step may outlive the part (a unit
// rebuilt while its history lives): the part's widget is watched, and a part whose
// widget is gone is skipped.
struct EditorPartsValueTransition {
    EditorPartsValueTransition() = default;
    EditorPartsValueTransition(EditorPartsMixin *part, QString previousValue, QString newValue);

    // The part, or null once its widget has been destroyed.
    EditorPartsMixin *livePart() const { return widget ? part : nullptr; }

    EditorPartsMixin *part = nullptr;
    QString previousValue;
    QString newValue;
    QPointer<QWidget> widget;
};

// The values of bound parts before and after one edit.
class EditorPartsUndoBufferItem : public UndoBufferItem
{
public:
    EditorPartsUndoBufferItem() = default;
    UndoBufferItem *clone() const override { return new EditorPartsUndoBufferItem(*this); }
    // Each part's value stored (and sent) through the part, then shown.
    void assignToCurrent(bool redo) const override;
    // At least one transition, every part agrees, and at least one value changed.
    bool bufferAppendable() const override;

    // True while a step of this kind writes its values, so pages can skip the side
    // effects they attach to a user's change.
    static bool isAssigning();
    // The step writing its values now, or null: a page that answers one value by
    // writing others can tell which of them the step brings itself.
    static const EditorPartsUndoBufferItem *assigningStep();

    QList<EditorPartsValueTransition> transitions;

private:
    EditorPartsUndoBufferItem(const EditorPartsUndoBufferItem &) = default;
};

// A paste: each key's value before and after; applying it reloads the page.
class CopyAndPasteUndoBufferItem : public UndoBufferItem
{
public:
    explicit CopyAndPasteUndoBufferItem(EditorWidgetBase *page = nullptr)
        : page(page)
    {
    }
    UndoBufferItem *clone() const override { return new CopyAndPasteUndoBufferItem(*this); }
    void assignToCurrent(bool redo) const override;

    // True while a paste, or the undo or redo of one, writes its values, so a page that
    // answers one value by writing others (a new algorithm's defaults) leaves them to the
    // values that follow.
    static bool isAssigning();
    // Marks a paste writing its values for as long as it lives.
    class Assigning
    {
    public:
        Assigning();

    private:
        kyv::vyro::etc::ScopedFlag m_mark;
    };

    QPointer<EditorWidgetBase> page;
    QList<kyv::StringTrio> entries;

private:
    CopyAndPasteUndoBufferItem(const CopyAndPasteUndoBufferItem &) = default;
};

// The drum page's choice of key in its key combo box.
class DrumAssignKeyUndoBufferItem : public UndoBufferItem
{
public:
    DrumAssignKeyUndoBufferItem(QComboBox *comboBox = nullptr, int previousIndex = -1, int newIndex = -1)
        : comboBox(comboBox)
        , previousIndex(previousIndex)
        , newIndex(newIndex)
    {
    }
    UndoBufferItem *clone() const override { return new DrumAssignKeyUndoBufferItem(*this); }
    void assignToCurrent(bool redo) const override;

    QPointer<QComboBox> comboBox;
    int previousIndex = -1;
    int newIndex = -1;

private:
    DrumAssignKeyUndoBufferItem(const DrumAssignKeyUndoBufferItem &) = default;
};

}  // namespace kyv::ted::gui
