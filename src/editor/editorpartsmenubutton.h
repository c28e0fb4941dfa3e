#pragma once

#include "editor/editorpartsmixin.h"

#include <QToolButton>

class QAction;
class QMenu;

namespace kyv::ted::gui {

class EditorPartsMenu;

// A tool button that pops up a page-built menu of values and shows the path of the
// current choice ("Sub > Leaf"); the value handling is its EditorPartsMenu's.
class EditorPartsMenuButton : public QToolButton, public EditorPartsMixin
{
    Q_OBJECT

public:
    explicit EditorPartsMenuButton(QWidget *parent = nullptr);

    void assignMenu(QMenu *menu);
    EditorPartsMenu *partsMenu() const { return m_partsMenu; }

    void setValueFromString(QString value) override;
    QWidget *asWidget() override { return this; }
    void assignItemList(QStringList items) override;
    QString getWidgetValueAsString() override;
    void setupByPsAttribute(const kyv::vyro::sysex::PS::ParameterAttrib &attrib) override;

signals:
    void psDataChangeRequired(QString value);
    void currentActionChanged(QAction *action);

private slots:
    void setTextByAction(QAction *action);

private:
    EditorPartsMenu *m_partsMenu;
};

}  // namespace kyv::ted::gui
