#pragma once

#include "editor/editorpartscombobox.h"

class QStandardItemModel;
class QTreeView;

namespace kyv::ted::gui {

// A combo-box part listing numbered names in two columns ("   0:", name) with the name
// in the edit field and a pop-up completer on the names. No page builds it.
class PsListComboBox : public EditorPartsComboBox
{
    Q_OBJECT

public:
    explicit PsListComboBox(QWidget *parent = nullptr);

    void reload(QStringList names);

    QStandardItemModel *listModel() const { return m_model; }

private:
    QStandardItemModel *m_model;
    QTreeView *m_view;
};

}  // namespace kyv::ted::gui
