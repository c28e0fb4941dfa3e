#pragma once

#include "toneeditor/shell/psfilestate.h"

#include <QHash>
#include <QStringList>
#include <QTreeWidget>

namespace kyv::ted::gui {

// The list of an editor window's set files: one row per name of the window's name list,
// column 0 the position from 0, column 1 the name; sets with unsaved edits are painted
// yellow. Dragging the mouse neither extends the selection nor starts a drag.
class PsListTreeWidget : public QTreeWidget
{
    Q_OBJECT

public:
    explicit PsListTreeWidget(QWidget *parent = nullptr);

    // Rebuilds every row from `names`; a name with an entry in `states` gets that state.
    // No row is selected and every row is visible afterwards.
    void reload(const QStringList &names, const QHash<QString, PsFileState> &states);
    // Every row whose name equals `name` exactly.
    void changeState(const QString &name, PsFileState state);
    void changeState(QTreeWidgetItem *item, PsFileState state);

public slots:
    // Shows the rows whose name contains `text`, in any letter case; hides the others.
    void changeItemVisibleByName(const QString &text);

protected:
    void mouseMoveEvent(QMouseEvent *event) override;
};

}  // namespace kyv::ted::gui
