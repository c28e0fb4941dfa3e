#pragma once

#include <QPointer>
#include <QStyledItemDelegate>

namespace kyv::vyro::gui {

// Draws every cell of a keyboard list as a progress bar (35 %, "test") in the view's
// style: a trial of per-row progress that no page installs.
class KeyboardTreeViewDelegate : public QStyledItemDelegate
{
    Q_OBJECT

public:
    KeyboardTreeViewDelegate(QWidget *view, QObject *parent = nullptr);

    QWidget *view() const { return m_view; }

    void paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override;

private:
    QPointer<QWidget> m_view;
};

}  // namespace kyv::vyro::gui
