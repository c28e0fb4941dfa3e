/*
 * Supplies the shared mouse, drag and drop behaviour of the librarian lists over a
 * QStandardItemModel. A left press records its point in contents coordinates. Moving past the
 * start-drag distance either starts a drag, when the press fell on a handle column, or drives a
 * rubber band that selects whole rows and is painted over the viewport until release. During a
 * drag, the static s_lastDragSourceWidget marks the source so that a drag leaving it keeps its
 * selection. Drops coming from the same list are refused; other drops are handed to the subclass's
 * dropEventProc with the index under the cursor.
 */
#include "transfer/basetreeview.h"

#include "files/mimedata.h"

#include <QApplication>
#include <QDrag>
#include <QDragEnterEvent>
#include <QHeaderView>
#include <QLocale>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>
#include <QStandardItemModel>

#include <algorithm>

namespace kyv::vyro::gui {

// Set only while startDrag's exec runs, and cleared by the destructor so it does not outlive the
// list it names.
QWidget *BaseTreeView::s_lastDragSourceWidget = nullptr;

BaseTreeView::BaseTreeView(QWidget *parent)
    : QTreeView(parent)
{
    // Parented to the view, so it is freed with it even after a subclass sets another model.
    setModel(new QStandardItemModel(this));
    setUniformRowHeights(true);
    setIconSize(QSize(26, 26));
    header()->setSectionsMovable(false);
}

BaseTreeView::~BaseTreeView()
{
    if (s_lastDragSourceWidget == this)
        s_lastDragSourceWidget = nullptr;
}

void BaseTreeView::setHeaderTitles(const QStringList &titles)
{
    // Each column is resized to fit its new title and current content.
    for (int i = 0; i < titles.size(); ++i) {
        model()->setHeaderData(i, Qt::Horizontal, titles.at(i), Qt::EditRole);
        resizeColumnToContents(i);
    }
}

void BaseTreeView::setUnselectableToNotDragDropInterfaceColumn(QStandardItemModel *itemModel)
{
    if (!itemModel)
        return;
    const QAbstractItemModel *viewModel = model();
    // Rows and columns are counted on the view's model, while items are taken from itemModel.
    // Cells that itemModel lacks yield null and are skipped.
    for (int row = 0; row < viewModel->rowCount(); ++row) {
        for (int column = 0; column < viewModel->columnCount(); ++column) {
            // With the base rule, only the last column becomes unselectable, so a selected row
            // shows its selection on the handle columns.
            if (isDragDropInterfaceColumn(column))
                continue;
            if (QStandardItem *item = itemModel->item(row, column))
                item->setSelectable(false);
        }
    }
}

void BaseTreeView::storeCurrentVisualStatus()
{
    // Taken before a subclass clears and refills the model, and applied again by
    // recallPreviousVisualStatus afterwards.
    m_horizontalScrollValue = horizontalScrollBar()->value();
    m_verticalScrollValue = verticalScrollBar()->value();
    m_columnWidths.clear();
    for (int column = 0; column < model()->columnCount(); ++column)
        m_columnWidths.append(columnWidth(column));
}

void BaseTreeView::recallPreviousVisualStatus()
{
    // The last column keeps the width its content gives it.
    for (int column = 0; column + 1 < m_columnWidths.size(); ++column)
        setColumnWidth(column, m_columnWidths.at(column));
    // Scroll values are applied after the widths, since the widths change the horizontal range.
    horizontalScrollBar()->setValue(m_horizontalScrollValue);
    verticalScrollBar()->setValue(m_verticalScrollValue);
}

QPoint BaseTreeView::getPointOfView(const QPoint &contents) const
{
    // Subtracts the scroll offsets from the contents point. For example, contents (10,300) with a
    // vertical scroll of 250 gives view (10,50).
    return contents - QPoint(horizontalScrollBar()->value(), verticalScrollBar()->value());
}

QPoint BaseTreeView::getPointOfContents(const QPoint &view) const
{
    return view + QPoint(horizontalScrollBar()->value(), verticalScrollBar()->value());
}

QList<int> BaseTreeView::getRowsFromIndices(const QList<QModelIndex> &indexes) const
{
    QList<int> rows;
    for (const QModelIndex &index : indexes) {
        // Duplicates are removed because selectedIndexes returns one index per selected cell. For
        // example, two cells of row 3 and one of row 1 give [1, 3].
        if (!rows.contains(index.row()))
            rows.append(index.row());
    }
    std::sort(rows.begin(), rows.end());
    return rows;
}

QIcon BaseTreeView::dummyCategoryIcon()
{
    // Built once on first call and shared. Rows with no entry get it, so their name cell still
    // carries an icon.
    static const QIcon icon(QStringLiteral(":/images/space24.png"));
    return icon;
}

void BaseTreeView::assignAlternatingRowColors()
{
    // Stripes are shown only while the list is enabled; changeEvent calls this again on every
    // enable change.
    setAlternatingRowColors(isEnabled());
}

void BaseTreeView::assignSelectedRowColor() {}

QPixmap BaseTreeView::getDragPixmap(const QList<QModelIndex> &)
{
    return QPixmap();
}

bool BaseTreeView::isDragIgnoreIndex(const QModelIndex &) const
{
    return false;
}

QString BaseTreeView::dataSizeString(unsigned long long size) const
{
    return QLocale::system().toString(size) + QStringLiteral(" byte");
}

bool BaseTreeView::isDragDropInterfaceColumn(int column) const
{
    // An invalid index has column -1 and so counts as a handle. For example, with 3 columns, -1, 0
    // and 1 are handles and 2 is not.
    return column != model()->columnCount() - 1;
}

void BaseTreeView::disable()
{
    setDisabled(true);
}

void BaseTreeView::enable()
{
    setEnabled(true);
}

bool BaseTreeView::beginEditSelectedItem()
{
    const QModelIndexList selected = selectedIndexes();
    if (selected.isEmpty())
        return false;
    // Edits the first selected index, whichever cell that is.
    edit(selected.first());
    return true;
}

void BaseTreeView::clearView()
{
    // Only a QStandardItemModel is cleared; any other model is left as it is.
    if (auto *itemModel = qobject_cast<QStandardItemModel *>(model()))
        itemModel->clear();
}

void BaseTreeView::startDrag(Qt::DropActions)
{
    // The actions offered by Qt are ignored, and every drag is a copy.
    startDrag();
}

void BaseTreeView::startDrag()
{
    const QModelIndexList indexes = selectedIndexes();
    if (indexes.isEmpty())
        return;
    // The subclass builds the payload; nullptr means no drag starts.
    data::MimeData *payload = createMimeData(indexes);
    if (!payload)
        return;
    auto *drag = new QDrag(this);
    drag->setMimeData(payload);
    drag->setPixmap(getDragPixmap(indexes));
    emit dragStarted();
    // QDrag::exec runs its own event loop until the drop or cancel, so the marker is set for
    // exactly the drag's lifetime. dragLeaveEvent reads it to keep this list's selection.
    s_lastDragSourceWidget = this;
    drag->exec(Qt::CopyAction);
    s_lastDragSourceWidget = nullptr;
    // The selection that fed the drag is cleared once the drag ends, whatever the outcome.
    clearSelection();
    emit dragEnded();
    drag->deleteLater();
}

void BaseTreeView::mousePressEvent(QMouseEvent *event)
{
    // Only events with the left button held reach QTreeView; other presses change nothing.
    if (!(event->buttons() & Qt::LeftButton))
        return;
    QTreeView::mousePressEvent(event);
    const QPoint position = event->position().toPoint();
    // Stored in contents coordinates, so scrolling during a rubber band does not move the anchor.
    m_pressPoint = getPointOfContents(position);
    const QModelIndex index = indexAt(position);
    // A press on the last column clears the selection and focus that QTreeView just set.
    if (!isDragDropInterfaceColumn(index.column())) {
        clearSelection();
        clearFocus();
    }
}

void BaseTreeView::mouseMoveEvent(QMouseEvent *event)
{
    // QTreeView's own handling would start its drag or select by dragging.
    if (!(event->buttons() & Qt::LeftButton))
        return;
    const QPoint position = event->position().toPoint();
    // Moves within the platform's start-drag distance do nothing; the distance is measured as a
    // Manhattan length in contents coordinates. For example, with a distance of 10, a move of
    // (4,5) is ignored and a move of (6,5) is not.
    if ((getPointOfContents(position) - m_pressPoint).manhattanLength() <= QApplication::startDragDistance())
        return;
    // The cell under the original press decides: a valid handle cell starts a drag, and anything
    // else runs the rubber band.
    const QModelIndex pressed = indexAt(getPointOfView(m_pressPoint));
    if (pressed.isValid() && isDragDropInterfaceColumn(pressed.column())) {
        startDrag();
        return;
    }
    runRubberBand(position);
}

void BaseTreeView::runRubberBand(const QPoint &point)
{
    const QModelIndex under = indexAt(point);
    // Dragging above or below the viewport scrolls toward the cursor, to the row under it if there
    // is one, otherwise to the end.
    if (point.y() < 0) {
        if (under.isValid())
            scrollTo(under);
        else
            scrollToTop();
    } else if (point.y() > viewport()->height()) {
        if (under.isValid())
            scrollTo(under);
        else
            scrollToBottom();
    }
    // With no row under the cursor, the previous band and selection stay as they were.
    if (!under.isValid())
        return;
    clearSelection();
    const QPoint press = getPointOfView(m_pressPoint);
    // Normalised so the press may lie below or to the right of the cursor. The press is converted
    // back to view coordinates after any scroll above.
    m_rubberBandRect = QRect(QPoint(std::min(press.x(), point.x()), std::min(press.y(), point.y())),
                             QPoint(std::max(press.x(), point.x()), std::max(press.y(), point.y())));
    m_rubberBandActive = true;
    setSelection(m_rubberBandRect, QItemSelectionModel::Select);
    const QModelIndexList selected = selectedIndexes();
    // setSelection picks cells, and each one is widened to its whole row, so the band selects full
    // rows.
    for (const QModelIndex &index : selected)
        selectionModel()->select(index, QItemSelectionModel::Select | QItemSelectionModel::Rows);
    viewport()->update();
}

void BaseTreeView::mouseReleaseEvent(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton)
        return;
    QTreeView::mouseReleaseEvent(event);
    if (m_rubberBandActive) {
        m_rubberBandActive = false;
        const QItemSelection kept = selectionModel()->selection();
        // The selection is copied before reset() and applied again after it, so what the band
        // chose survives.
        reset();
        selectionModel()->select(kept, QItemSelectionModel::Select);
        viewport()->update();
    }
}

void BaseTreeView::mouseDoubleClickEvent(QMouseEvent *event)
{
    // Double clicks without the left button held are not passed to QTreeView.
    if (event->buttons() & Qt::LeftButton)
        QTreeView::mouseDoubleClickEvent(event);
}

void BaseTreeView::wheelEvent(QWheelEvent *event)
{
    // Wheel scrolling is refused while a band runs, because the band's rectangle is kept in view
    // coordinates.
    if (m_rubberBandActive) {
        event->ignore();
        return;
    }
    QTreeView::wheelEvent(event);
}

void BaseTreeView::paintEvent(QPaintEvent *event)
{
    QTreeView::paintEvent(event);
    if (!m_rubberBandActive)
        return;
    QPainter painter(viewport());
    painter.setPen(Qt::NoPen);
    // Painted after the rows, so the dotted highlight lies over them.
    painter.setBrush(QBrush(palette().color(QPalette::Active, QPalette::Highlight), Qt::Dense5Pattern));
    painter.drawRect(m_rubberBandRect);
}

bool BaseTreeView::isFromSelf(const QDropEvent *event) const
{
    // The payload names its list too, so a drop is recognised whoever delivers it.
    const auto *payload = qobject_cast<const data::MimeData *>(event->mimeData());
    return event->source() == this || (payload && payload->m_sourceWidget == this);
}

void BaseTreeView::dragEnterEvent(QDragEnterEvent *event)
{
    QAbstractItemView::dragEnterEvent(event);
    // Every drag is accepted on entry so that move events follow; dragMoveEvent then decides per
    // position.
    event->accept();
    // A drag from elsewhere clears this list's selection, which dragMoveEvent then uses to show
    // the target rows.
    if (!isFromSelf(event))
        clearSelection();
}

void BaseTreeView::dragMoveEvent(QDragMoveEvent *event)
{
    QTreeView::dragMoveEvent(event);
    const QMimeData *mimeData = event->mimeData();
    // Only the in-process payload, or URLs when the subclass accepts external drops, go further.
    // Anything else keeps whatever QTreeView decided.
    if (!qobject_cast<const data::MimeData *>(mimeData)) {
        if (!(acceptDropFromExternal() && mimeData && mimeData->hasUrls()))
            return;
    }
    // A drag over its own source list is refused here, and a drop on it is refused again in
    // dropEvent.
    if (isFromSelf(event)) {
        event->ignore();
        return;
    }
    const QPoint position = event->position().toPoint();
    const QModelIndex under = indexAt(position);
    // Lists that take a drop anywhere accept it at every position, without a highlight.
    if (!m_dropToItem) {
        event->accept();
        return;
    }
    // Over the last column the highlight is cleared and QTreeView's decision stands. An invalid
    // index passes this test and is refused just below.
    if (!isDragDropInterfaceColumn(under.column())) {
        clearSelection();
        return;
    }
    if (!under.isValid()) {
        event->ignore();
        return;
    }
    event->accept();
    // Highlight the rows the dropped items would fill, one per carried file.
    const int count = mimeData ? int(mimeData->urls().size()) : 0;
    QRect rows;
    QModelIndex row = under;
    for (int i = 0; i < count && row.isValid(); ++i) {
        // An ignored row rejects the drop, but the loop still adds that row to the highlight.
        if (isDragIgnoreIndex(row))
            event->ignore();
        rows = rows.united(visualRect(row));
        row = indexBelow(row);
    }
    clearSelection();
    if (!rows.isNull())
        setSelection(rows, QItemSelectionModel::Select | QItemSelectionModel::Rows);
}

void BaseTreeView::dragLeaveEvent(QDragLeaveEvent *event)
{
    QAbstractItemView::dragLeaveEvent(event);
    // The source of a running drag keeps its selection: a drop target may act on it.
    if (s_lastDragSourceWidget != this)
        clearSelection();
}

void BaseTreeView::dropEvent(QDropEvent *event)
{
    QAbstractItemView::dropEvent(event);
    if (isFromSelf(event))
        return;
    const QModelIndex index = indexAt(event->position().toPoint());
    // With m_dropToItem set, a drop on the last column is refused. An invalid index passes this
    // test and reaches dropEventProc.
    if (m_dropToItem && !isDragDropInterfaceColumn(index.column())) {
        event->ignore();
        return;
    }
    // The selection that showed the target rows is cleared after dropEventProc has used the index.
    dropEventProc(index, event->mimeData());
    clearSelection();
    event->accept();
}

void BaseTreeView::changeEvent(QEvent *event)
{
    QTreeView::changeEvent(event);
    // Keeps the striping in step with disable() and enable().
    if (event->type() == QEvent::EnabledChange)
        assignAlternatingRowColors();
}

void BaseTreeView::drawRow(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const
{
    QTreeView::drawRow(painter, option, index);
}

}  // namespace kyv::vyro::gui

#include "moc_basetreeview.cpp"
