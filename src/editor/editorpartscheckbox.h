#pragma once

#include "editor/editorpartsmixin.h"

#include <QCheckBox>

namespace kyv::ted::gui {

// A part whose value is "1" when checked and "0" otherwise. It accepts every value:
// "unchecked", "ng", "no", "0", "x", "false" and the empty text (any case) uncheck it,
// everything else checks it.
class EditorPartsCheckBox : public QCheckBox, public EditorPartsMixin
{
    Q_OBJECT

public:
    explicit EditorPartsCheckBox(QWidget *parent = nullptr);

    void setValueFromString(QString value) override;
    QWidget *asWidget() override { return this; }
    void assignItemList(QStringList items) override;
    QString getWidgetValueAsString() override;
    void setupByPsAttribute(const kyv::vyro::sysex::PS::ParameterAttrib &attrib) override;

signals:
    void psDataChangeRequired(QString value);

private slots:
    void emitPsDataChangeRequired(int state);
};

}  // namespace kyv::ted::gui
