#pragma once

#include "editor/editorpartsmixin.h"

#include <QLineEdit>
#include <QVariant>

namespace kyv::ted::gui {

// Edits a text parameter whose elements hold one character code each (a data name).
// A commit (Return, focus loss, or text set from outside) writes every element as its own
// request with the part's index pointing at it; only the last request is undoable, and it
// carries the whole previous text, so the page records one undo step per commit. The
// text is grey from the first keystroke until it is committed.
//
// Without data-name mode a character above 127 cannot go into a 7-bit element: it is
// written (and shown) as "?".
class EditorPartsLineEdit : public QLineEdit, public EditorPartsMixin
{
    Q_OBJECT

public:
    explicit EditorPartsLineEdit(QWidget *parent = nullptr);

    void editTextFromExternal(QString text);

    void setValueFromString(QString value) override;
    QWidget *asWidget() override { return this; }
    void assignItemList(QStringList) override {}
    QString getWidgetValueAsString() override;
    QString getPsData(const kyv::ted::data::PsDataContainer *container) override;
    void setValueToPsData(kyv::ted::data::PsDataContainer *container, QString value) override;
    void setupByPsAttribute(const kyv::vyro::sysex::PS::ParameterAttrib &attrib) override;
    bool defaultable() override { return false; }
    QString getPreviousPsValue() override { return m_previousValue; }
    bool undoable() const override { return m_lastElement; }

    int elementCount() const { return m_elementCount; }

    bool m_dataNameMode = false;

    static const char *const NormalSS;   // "color:black"
    static const char *const EditingSS;  // "color:gray"

signals:
    void psDataChangeRequired(QString value);

protected:
    void focusInEvent(QFocusEvent *event) override;
    void focusOutEvent(QFocusEvent *event) override;

private slots:
    void onTextEdited(const QString &text);
    void emitPsDataChangeRequired();

private:
    void format();
    QString padded(QString text) const;
    // Replaces what a 7-bit element cannot hold, unless data-name mode already did.
    QString sevenBit(QString text) const;
    void showGuarded(const QString &text);
    // Points the binding back at the element it pointed at before a write or read.
    void restoreIndex(const QVariant &index);

    int m_elementCount = 1;
    bool m_edited = false;
    bool m_lastElement = false;
    QString m_previousValue;
    bool m_updateGuard = false;
};

}  // namespace kyv::ted::gui
