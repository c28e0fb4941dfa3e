#pragma once

#include <QStackedWidget>

namespace kyv::vyro::gui {

// The stack of mode pages. It asks for the room of the page it shows, not of the
// largest page it holds: inside a scroll area, a large page scrolls while it is shown
// and leaves the other pages (and the window's minimum) as they were.
class PageStack : public QStackedWidget
{
    Q_OBJECT

public:
    explicit PageStack(QWidget *parent = nullptr);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    bool event(QEvent *event) override;

private:
    QSize withFrame(QSize size) const;
};

}  // namespace kyv::vyro::gui
