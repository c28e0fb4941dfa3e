#pragma once

#include "editor/editorpartsmixin.h"

#include <QAction>
#include <QHash>
#include <QMenu>
#include <QPointer>
#include <QSet>
#include <QWidget>

class QAction;
class QMenu;

namespace kyv::ted::gui {

// Binds a tree of menu actions to one parameter: each action's "VALUE" property is the
// value it selects. The selection is shown by check marks on the chosen action and on
// the submenu actions on its path; the value read back is the one the check marks show.
// Has no look of its own; EditorPartsMenuButton shows it.
class EditorPartsMenu : public QWidget, public EditorPartsMixin
{
    Q_OBJECT

public:
    explicit EditorPartsMenu(QWidget *parent = nullptr);

    void assignMenu(QMenu *menu);
    void setupAllAction(QMenu *menu);
    // The texts naming the action from below the assigned menu down to it; "/ERROR"
    // for no action.
    QStringList getActionPath(QAction *action) const;

    void setValueFromString(QString value) override;
    QWidget *asWidget() override { return this; }
    void assignItemList(QStringList) override {}
    QString getWidgetValueAsString() override;
    void setupByPsAttribute(const kyv::vyro::sysex::PS::ParameterAttrib &) override {}

    QAction *currentAction() const { return m_currentAction; }

signals:
    void psDataChangeRequired(QString value);
    void currentActionChanged(QAction *action);

private slots:
    void emitPsDataChangeRequired();

private:
    QPointer<QMenu> m_menu;
    QHash<QString, QAction *> m_valueTable;
    QSet<QAction *> m_checked;
    QPointer<QAction> m_currentAction;
};

}  // namespace kyv::ted::gui
