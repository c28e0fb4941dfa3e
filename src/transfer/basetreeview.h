#pragma once

#include "comm/commandhooks.h"

#include <QIcon>
#include <QList>
#include <QModelIndex>
#include <QPixmap>
#include <QPoint>
#include <QRect>
#include <QTreeView>

class QMimeData;
class QStandardItemModel;

namespace kyv::vyro::data {
class DataCategory;
class MimeData;
}  // namespace kyv::vyro::data

namespace kyv::vyro::gui {

// Base of every data list of the librarian pages. Every column but the last is a drag
// handle: a press there starts a drag of the selected rows, a press in the last column
// or on empty space starts a rubber-band selection. Drags carry the in-process payload
// (data::MimeData) and no MIME formats; a receiving list decides by the payload's
// source widget what a drop means.
class BaseTreeView : public QTreeView
{
    Q_OBJECT

public:
    explicit BaseTreeView(QWidget *parent = nullptr);
    ~BaseTreeView() override;

    // The object and signal that cancel, and that suspend and resume, the list's keyboard
    // commands; copied into every command the list starts. Set by the main window.
    comm::CommandHooks m_commandHooks;

    void setHeaderTitles(const QStringList &titles);
    void setUnselectableToNotDragDropInterfaceColumn(QStandardItemModel *model);
    void storeCurrentVisualStatus();
    void recallPreviousVisualStatus();
    QPoint getPointOfView(const QPoint &contents) const;
    QPoint getPointOfContents(const QPoint &view) const;
    static QIcon dummyCategoryIcon();
    void assignAlternatingRowColors();
    void assignSelectedRowColor();
    // Starts a drag of the selected rows; returns when the drag has ended.
    void startDrag();

    bool rubberBandActive() const { return m_rubberBandActive; }
    const data::DataCategory *dataCategory() const { return m_dataCategory; }

signals:
    void dragEnded();
    void dragStarted();
    void allReloadRequired();

public slots:
    void disable();
    void enable();
    virtual bool beginEditSelectedItem();
    virtual void sendToTrash() = 0;
    void clearView();

public:
    virtual void dropEventProc(const QModelIndex &index, const QMimeData *mimeData) = 0;
    virtual data::MimeData *createMimeData(const QList<QModelIndex> &indexes) = 0;
    virtual QList<int> getRowsFromIndices(const QList<QModelIndex> &indexes) const;
    virtual QPixmap getDragPixmap(const QList<QModelIndex> &indexes);
    virtual bool isDragIgnoreIndex(const QModelIndex &index) const;
    virtual QString dataSizeString(unsigned long long size) const;
    virtual bool acceptDropFromExternal() const = 0;
    virtual bool isDragDropInterfaceColumn(int column) const;

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void wheelEvent(QWheelEvent *event) override;
    void paintEvent(QPaintEvent *event) override;
    void dragEnterEvent(QDragEnterEvent *event) override;
    void dragMoveEvent(QDragMoveEvent *event) override;
    void dragLeaveEvent(QDragLeaveEvent *event) override;
    void dropEvent(QDropEvent *event) override;
    void changeEvent(QEvent *event) override;
    void drawRow(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override;
    // QTreeView's own drag start is replaced by ours.
    void startDrag(Qt::DropActions supportedActions) override;

    // True when the drag or drop of the event comes from this same list.
    bool isFromSelf(const QDropEvent *event) const;

    // A drop must land on a handle column of an existing row, and the rows it would fill
    // are highlighted; lists that take a drop anywhere clear it.
    bool m_dropToItem = true;
    int m_horizontalScrollValue = 0;
    int m_verticalScrollValue = 0;
    QList<int> m_columnWidths;
    QRect m_rubberBandRect;
    bool m_rubberBandActive = false;
    const data::DataCategory *m_dataCategory = nullptr;
    QPoint m_pressPoint;

private:
    void runRubberBand(const QPoint &viewPoint);

    static QWidget *s_lastDragSourceWidget;
};

}  // namespace kyv::vyro::gui
