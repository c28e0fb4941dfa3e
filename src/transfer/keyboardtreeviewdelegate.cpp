/*
 * Paints every cell as a fixed progress bar at 35 % labelled "test", ignoring the index, in the
 * view's style when a view is set and the application's style otherwise.
 */
#include "transfer/keyboardtreeviewdelegate.h"

#include <QApplication>
#include <QStyle>
#include <QStyleOptionProgressBar>

namespace kyv::vyro::gui {

KeyboardTreeViewDelegate::KeyboardTreeViewDelegate(QWidget *view, QObject *parent)
    : QStyledItemDelegate(parent)
    , m_view(view)
{
}

void KeyboardTreeViewDelegate::paint(QPainter *painter, const QStyleOptionViewItem &option,
                                     const QModelIndex &) const
{
    QStyleOptionProgressBar bar;
    // With a view, its palette, state and direction drive the bar; otherwise the option's own base
    // fields are copied.
    if (m_view)
        bar.initFrom(m_view);
    else
        bar.QStyleOption::operator=(option);
    bar.rect = option.rect;
    bar.minimum = 0;
    bar.maximum = 100;
    bar.progress = 35;
    bar.text = QStringLiteral("test");
    bar.textVisible = true;
    // m_view is a QPointer, so once the view is deleted it reads null and the application style is
    // used.
    QStyle *style = m_view ? m_view->style() : QApplication::style();
    style->drawControl(QStyle::CE_ProgressBar, &bar, painter, m_view);
}

}  // namespace kyv::vyro::gui

#include "moc_keyboardtreeviewdelegate.cpp"
