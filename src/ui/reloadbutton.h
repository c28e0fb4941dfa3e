#pragma once

#include <QToolButton>

namespace kyv::vyro::gui {

// The pages' reload button. A click emits requested() (connected first, so before any
// slot attached to clicked() later); request() lets a program ask for a reload without
// a click.
class ReloadButton : public QToolButton
{
    Q_OBJECT

public:
    explicit ReloadButton(QWidget *parent = nullptr);

signals:
    void requested();

public slots:
    void request();
};

}  // namespace kyv::vyro::gui
