#pragma once

#include <QWidget>

class QLayout;

namespace kyv::vyro::gui {

// The top-level window that holds the contents of a detached tab page. It takes over
// the page's layout (and with it the page's widgets); closing it hands both back.
class DetachableWindow : public QWidget
{
    Q_OBJECT

public:
    explicit DetachableWindow(QWidget *parent = nullptr);

    // Makes `layout` this window's layout, moving its widgets here, and remembers the
    // tab the layout came from.
    void setup(QLayout *layout, int tabIndex);

    int tabIndex() const { return m_tabIndex; }

signals:
    // The user closed the window: the layout and the tab it belongs to.
    void closing(QLayout *layout, int tabIndex);

protected:
    void closeEvent(QCloseEvent *event) override;

private:
    QLayout *m_layout = nullptr;
    int m_tabIndex = -1;
};

}  // namespace kyv::vyro::gui
