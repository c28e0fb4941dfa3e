#include "shell/pagestack.h"

#include <QEvent>
#include <QLayout>

namespace kyv::vyro::gui {

PageStack::PageStack(QWidget *parent)
    : QStackedWidget(parent)
{
    connect(this, &QStackedWidget::currentChanged, this, [this] { updateGeometry(); });
}

QSize PageStack::withFrame(QSize size) const
{
    const int frame = 2 * frameWidth();
    return size.expandedTo(QSize(0, 0)) + QSize(frame, frame);
}

QSize PageStack::sizeHint() const
{
    const QWidget *page = currentWidget();
    if (!page)
        return QStackedWidget::sizeHint();
    return withFrame(page->sizeHint().expandedTo(page->minimumSize()).expandedTo(minimumSizeHint()));
}

QSize PageStack::minimumSizeHint() const
{
    const QWidget *page = currentWidget();
    if (!page)
        return QStackedWidget::minimumSizeHint();
    // As a layout takes a widget's minimum: its hint, unless a minimum size is set.
    QSize size = page->minimumSizeHint();
    if (page->minimumWidth() > 0)
        size.setWidth(page->minimumWidth());
    if (page->minimumHeight() > 0)
        size.setHeight(page->minimumHeight());
    return withFrame(size);
}

bool PageStack::event(QEvent *event)
{
    // The shown page's contents changed (a page made on its first show, a tab built
    // later): the scroll area around the stack reads the new hint.
    if (event->type() == QEvent::LayoutRequest)
        updateGeometry();
    return QStackedWidget::event(event);
}

}  // namespace kyv::vyro::gui

#include "moc_pagestack.cpp"
