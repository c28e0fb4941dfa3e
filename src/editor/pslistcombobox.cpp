/*
 * Builds a two-column combo box on its own item model: column 0 holds a row number and column 1
 * holds the name, which both the edit field and the completer use. reload() replaces every row
 * from a list of names.
 */
#include "editor/pslistcombobox.h"

#include <QCompleter>
#include <QHeaderView>
#include <QStandardItemModel>
#include <QTreeView>

namespace kyv::ted::gui {

PsListComboBox::PsListComboBox(QWidget *parent)
    : EditorPartsComboBox(parent)
    , m_model(new QStandardItemModel(0, 2, this))
    , m_view(new QTreeView(this))
{
    m_view->setHeaderHidden(true);
    m_view->setRootIsDecorated(false);
    m_view->setSelectionBehavior(QAbstractItemView::SelectRows);
    setModel(m_model);
    setView(m_view);
    setEditable(true);
    setInsertPolicy(QComboBox::NoInsert);
    // Column 1 makes the edit field and the current text show the name, not the number.
    setModelColumn(1);
    auto *completer = new QCompleter(m_model, this);
    completer->setCompletionColumn(1);
    completer->setCaseSensitivity(Qt::CaseInsensitive);
    completer->setCompletionMode(QCompleter::PopupCompletion);
    setCompleter(completer);
}

void PsListComboBox::reload(QStringList names)
{
    // Updates are switched off while the rows are replaced, so the box is not repainted once per
    // row.
    setUpdatesEnabled(false);
    m_model->removeRows(0, m_model->rowCount());
    for (int i = 0; i < names.size(); ++i) {
        // Numbers start at 0 and are padded to four characters; e.g. index 7 reads "   7:".
        auto *number = new QStandardItem(QString::asprintf("%4d:", i));
        // Only the name cell of a row can be selected.
        number->setSelectable(false);
        m_model->appendRow({number, new QStandardItem(names.at(i))});
    }
    m_view->header()->setSectionResizeMode(0, QHeaderView::ResizeToContents);
    setUpdatesEnabled(true);
}

}  // namespace kyv::ted::gui

#include "moc_pslistcombobox.cpp"
