/*
 * Fills and restyles the set list. reload() rebuilds all rows in one batch and sizes the number
 * column to the widest index. The name-based changeState() finds rows by their column-1 text and
 * hands each to the item-based one, which paints or clears every column. A filter slot hides rows
 * by a lowercase substring test on the name.
 */
#include "toneeditor/shell/pslisttreewidget.h"

#include <QFontMetrics>
#include <QHeaderView>

namespace kyv::ted::gui {

PsListTreeWidget::PsListTreeWidget(QWidget *parent)
    : QTreeWidget(parent)
{
    header()->setSectionsMovable(false);
}

void PsListTreeWidget::reload(const QStringList &names, const QHash<QString, PsFileState> &states)
{
    // Painting stays off while rows are cleared and added, so the view redraws once when it is
    // turned back on at the end.
    setUpdatesEnabled(false);
    clear();
    QList<QTreeWidgetItem *> rows;
    rows.reserve(names.size());
    for (qsizetype i = 0; i < names.size(); ++i) {
        auto *row = new QTreeWidgetItem;
        row->setTextAlignment(0, Qt::AlignRight | Qt::AlignVCenter);
        row->setText(0, QString::number(i));
        row->setText(1, names.at(i));
        const auto state = states.constFind(names.at(i));
        // A name without an entry keeps the colours of a new item.
        if (state != states.constEnd())
            changeState(row, *state);
        rows.append(row);
    }
    addTopLevelItems(rows);
    // Digits of the row count: 120 names (indexes 0 to 119) give 3. The width below then holds
    // four '8' characters, one spare as margin.
    const int digits = int(QString::number(names.size()).size());
    const int width = fontMetrics().horizontalAdvance(QLatin1Char('8')) * (digits + 1);
    header()->setSectionResizeMode(0, QHeaderView::Fixed);
    // The header's own least width would widen a short number column.
    header()->setMinimumSectionSize(qMin(header()->minimumSectionSize(), width));
    setColumnWidth(0, width);
    header()->setSectionResizeMode(1, QHeaderView::Interactive);
    setUpdatesEnabled(true);
}

void PsListTreeWidget::changeState(const QString &name, PsFileState state)
{
    for (int i = 0; i < topLevelItemCount(); ++i) {
        QTreeWidgetItem *row = topLevelItem(i);
        if (row->text(1) == name)
            changeState(row, state);
    }
}

void PsListTreeWidget::changeState(QTreeWidgetItem *item, PsFileState state)
{
    if (!item)
        return;
    // A default item supplies the brushes to restore, so an unmodified row gets back exactly what
    // a fresh row has.
    const QTreeWidgetItem plain;
    for (int column = 0; column < qMax(columnCount(), item->columnCount()); ++column) {
        if (state.isModified()) {
            item->setBackground(column, QBrush(Qt::yellow, Qt::SolidPattern));
        } else {
            item->setBackground(column, plain.background(column));
            item->setForeground(column, plain.foreground(column));
        }
    }
}

void PsListTreeWidget::changeItemVisibleByName(const QString &text)
{
    const QString wanted = text.toLower();
    for (int i = 0; i < topLevelItemCount(); ++i) {
        QTreeWidgetItem *row = topLevelItem(i);
        // An empty filter shows every row, since every name contains the empty string.
        row->setHidden(!row->text(1).toLower().contains(wanted));
    }
}

void PsListTreeWidget::mouseMoveEvent(QMouseEvent *) { }

}  // namespace kyv::ted::gui

#include "moc_pslisttreewidget.cpp"
