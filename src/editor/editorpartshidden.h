#pragma once

#include "editor/editorpartsmixin.h"

#include <QWidget>

namespace kyv::ted::gui {

// An invisible part that only holds a value string, so a parameter without a control of
// its own still takes part in a page's binding, reloading and undo.
class EditorPartsHidden : public QWidget, public EditorPartsMixin
{
    Q_OBJECT

public:
    explicit EditorPartsHidden(QWidget *parent = nullptr);

    void setValueFromString(QString value) override { m_value = value; }
    QWidget *asWidget() override { return this; }
    void assignItemList(QStringList) override {}
    QString getWidgetValueAsString() override { return m_value; }
    void setupByPsAttribute(const kyv::vyro::sysex::PS::ParameterAttrib &) override {}

signals:
    void psDataChangeRequired(QString value);

public slots:
    void setData(QString value);

private:
    QString m_value;
};

}  // namespace kyv::ted::gui
