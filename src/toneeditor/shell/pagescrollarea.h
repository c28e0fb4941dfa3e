#pragma once

#include <QScrollArea>

namespace kyv::ted::gui {

// The scroll area an editor page is hosted in. It asks for the whole page, so that a
// window opened at its size hint shows the page unscrolled where the screen has room;
// a window narrower than the page scrolls it, as a page squeezed below its size lays its
// units over each other.
class PageScrollArea : public QScrollArea
{
public:
    using QScrollArea::QScrollArea;

    // Puts `page` into a new scroll area that fills `holder`.
    static PageScrollArea *host(QWidget *holder, QWidget *page);
    // From now on keeps the hosted `page` at least as large as its contents ask, also when
    // a tab made on its first show grows them; the scroll area then scrolls instead.
    static void keepSize(QWidget *page);

    QSize sizeHint() const override;
};

}  // namespace kyv::ted::gui
