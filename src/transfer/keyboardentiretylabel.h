#pragma once

#include <QLabel>
#include <QPoint>

class QDropEvent;
class QMimeData;

namespace kyv::vyro::gui {

// The picture of the whole keyboard on the Backup and Package Transfer pages. One
// backup (".ZAL") or package (".ZPK") file dragged from a file list and dropped on it is
// announced for sending, whatever the letter case of its extension. With m_dragEnabled
// set, the picture itself can be dragged onto the backup file list to start a backup.
class KeyboardEntiretyLabel : public QLabel
{
    Q_OBJECT

public:
    explicit KeyboardEntiretyLabel(QWidget *parent = nullptr);

    // Set by the owner after construction.
    bool m_dragEnabled = false;

    static bool isSingleSelection(const QDropEvent *event);
    // Builds the payload a drag of the picture carries (the list it lands on reads only
    // its source); the caller owns it.
    QMimeData *createMimeData();

signals:
    void backupFileDropped(QString filePath);
    void packageFileDropped(QString filePath);

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void dragEnterEvent(QDragEnterEvent *event) override;
    void dragMoveEvent(QDragMoveEvent *event) override;
    void dragLeaveEvent(QDragLeaveEvent *event) override;
    void dropEvent(QDropEvent *event) override;

    virtual void startDrag();

private:
    QPoint m_pressPosition;
};

}  // namespace kyv::vyro::gui
