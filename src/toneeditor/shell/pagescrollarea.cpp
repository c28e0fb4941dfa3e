#include "toneeditor/shell/pagescrollarea.h"

#include <QEvent>
#include <QVBoxLayout>

namespace kyv::ted::gui {

namespace {

// Keeps a hosted page at least as large as its contents ask.
class PageScrollAreaSizeKeeper : public QObject
{
public:
    explicit PageScrollAreaSizeKeeper(QWidget *page)
        : QObject(page)
        , m_page(page)
    {
        keep();
    }

    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (watched == m_page && event->type() == QEvent::LayoutRequest)
            keep();
        return false;
    }

private:
    void keep()
    {
        // A page without a layout asks no size (-1 x -1); it keeps the size it has.
        const QSize size = m_page->sizeHint().expandedTo(m_page->minimumSizeHint()).expandedTo(QSize(0, 0));
        if (size == m_page->minimumSize())
            return;
        m_page->setMinimumSize(size);
        // The page sits in the scroll area's viewport; the area's own hint is what changes.
        for (QWidget *holder = m_page->parentWidget(); holder; holder = holder->parentWidget()) {
            if (qobject_cast<QScrollArea *>(holder)) {
                holder->updateGeometry();
                break;
            }
        }
    }

    QWidget *m_page;
};

}  // namespace

PageScrollArea *PageScrollArea::host(QWidget *holder, QWidget *page)
{
    auto *layout = new QVBoxLayout(holder);
    layout->setContentsMargins(0, 0, 0, 0);
    auto *scroll = new PageScrollArea(holder);
    scroll->setObjectName(QStringLiteral("editorScrollArea"));
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidgetResizable(true);
    scroll->setWidget(page);
    layout->addWidget(scroll);
    return scroll;
}

void PageScrollArea::keepSize(QWidget *page)
{
    page->installEventFilter(new PageScrollAreaSizeKeeper(page));
}

QSize PageScrollArea::sizeHint() const
{
    const int frame = 2 * frameWidth();
    return widget() ? widget()->minimumSize() + QSize(frame, frame) : QScrollArea::sizeHint();
}

}  // namespace kyv::ted::gui
