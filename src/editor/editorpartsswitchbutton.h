#pragma once

#include "editor/editorpartsmixin.h"
#include "editor/standardguiswitchbutton.h"

namespace kyv::ted::gui {

// A two-way switch part: the parameter's first display string is side 1, the second
// side 2.
class EditorPartsSwitchButton : public kyv::StandardGuiSwitchButton, public EditorPartsMixin
{
    Q_OBJECT

public:
    explicit EditorPartsSwitchButton(QWidget *parent = nullptr);

    void setValueFromString(QString value) override;
    QWidget *asWidget() override { return this; }
    void assignItemList(QStringList items) override;
    QString getWidgetValueAsString() override;
    void setupByPsAttribute(const kyv::vyro::sysex::PS::ParameterAttrib &attrib) override;

signals:
    void psDataChangeRequired(QString value);

private slots:
    void emitPsDataChangeRequired(int state);

private:
    QString m_offText;
    QString m_onText;
};

}  // namespace kyv::ted::gui
