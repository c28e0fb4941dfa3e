#pragma once

#include "editor/editorpartsmixin.h"
#include "editor/illuminatedswitchbutton.h"

namespace kyv::ted::gui {

// A lamp bound to an on/off parameter: the parameter's first display string means off,
// the second on ("0" and "1" for a parameter without a list). Every setOnOff, loads
// included, requests the text of the new state.
class EditorPartsIlluminatedSwitchButton : public kyv::IlluminatedSwitchButton, public EditorPartsMixin
{
    Q_OBJECT

public:
    explicit EditorPartsIlluminatedSwitchButton(QWidget *parent = nullptr);

    // The on text, else the off text, else on unless the value (any case) is one of
    // "", "off", "false", "x", "0", "no", "ng", "unchecked".
    void setValueFromString(QString value) override;
    QWidget *asWidget() override { return this; }
    void assignItemList(QStringList list) override;
    QString getWidgetValueAsString() override;
    // On when the parameter's default is not 0.
    void setupByPsAttribute(const kyv::vyro::sysex::PS::ParameterAttrib &attrib) override;

    QString offText() const { return m_offText; }
    QString onText() const { return m_onText; }

signals:
    void psDataChangeRequired(QString value);

private slots:
    void emitPsDataChangeRequired(bool on);

private:
    QString m_offText;
    QString m_onText;
};

}  // namespace kyv::ted::gui
