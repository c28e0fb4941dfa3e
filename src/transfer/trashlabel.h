#pragma once

#include <QLabel>
#include <QPixmap>

class QMimeData;

namespace kyv::vyro::gui {

// A trash can: rows dragged from a data list and dropped on it are deleted by that
// list, in its own way (files to the desktop trash, keyboard areas cleared ...).
class TrashLabel : public QLabel
{
    Q_OBJECT

public:
    explicit TrashLabel(QWidget *parent = nullptr);

    bool isOpen() const { return m_open; }

protected:
    void dragEnterEvent(QDragEnterEvent *event) override;
    void dragLeaveEvent(QDragLeaveEvent *event) override;
    void dropEvent(QDropEvent *event) override;

private:
    void showCan(bool open);

    QPixmap m_closed;
    QPixmap m_opened;
    bool m_open = false;
};

// Hands a drop of deletable list rows to the list that was dragged from.
void sendDroppedRowsToTrash(const QMimeData *mimeData);
// Whether a drag may be dropped in the trash: the librarian's payload, deletable.
bool isTrashablePayload(const QMimeData *mimeData);

}  // namespace kyv::vyro::gui
